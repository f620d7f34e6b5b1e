// The server path against a bare libpq program, side by side on the same
// PostgreSQL server and the same store: 4,000 open orders beside 2,000 and
// 200,000 closed tickets (db/HistoryGenerator), generated into a SQLite file
// and copied onto a fresh database of the server DELIVERY_POSTGRES names
// (run it as `scripts/with-postgres.sh build/bin/bench_postgres`).
//
// One terminal, module and libpq on both stores in turn (which of the four
// goes first changes each round), orders put back outside the timing:
//   - departure of 1, 10 and 100 orders (SetGravaOper);
//   - arrival and closing of a 20-sale delivery (getEntregaVend, SetGravaOper,
//     then getValVenda and setFechaVendaEntrega per sale, as the screen does);
//   - board refresh, 4,000 rows (GetCarregaGrid), and the board statement's
//     own time on the server (EXPLAIN ANALYZE of the prepared statement).
// The module runs through its exported functions; libpq runs the same
// statements in the same order, each prepared once, one transaction per
// write, every column of every row read.
//
// Then 8 and 32 terminal processes at once on the 200,000-ticket store, 40
// departures of 4 orders each: departures a second and the time of one, wait
// included (median, 99th percentile), for the module, for the module with
// the driver sending each array's sets one by one, for libpq in the module's
// order (delivery number drawn last) and for libpq drawing it first; with
// the processor time a terminal, and its server process, spend on a departure.
//
//   bench_postgres                 the whole run
//   bench_postgres --plans         also prints the board's plan on each store
//   bench_postgres --keep          one terminal only; the stores' databases stay
//   bench_postgres --board [N]     the board refresh only, N rounds (21)
//   bench_postgres --terminals     the terminals only
//   bench_postgres --rounds N      each side's runs of the terminals (2)
//   bench_postgres --terminal …    one terminal (started by the run)
#include "BenchSupport.h"
#include "DeliveryBench.h"
#include "DepartureBench.h"
#include "PgBare.h"
#include "PgBareActions.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "db/PostgresCopy.h"
#include "db/PostgresSchema.h"
#include "platform/Database.h"
#include "server/BoardStatements.h"
#include "server/ClosingStatements.h"
#include "server/RecordingStatements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kOpenOrders = 4000;
constexpr int kLargestDeparture = 100;
// Each terminal cycles through 20 orders of its own, 4 a departure.
constexpr int kTerminalOrders = 20;
constexpr int kTerminalDepartures = 40;
constexpr int kOrdersPerDeparture = 4;
constexpr int kMostTerminals = 32;

QString withDatabase(QString server, const QString& database)
{
    static const QRegularExpression key(QStringLiteral(R"((^|;)\s*Database\s*=[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (server.contains(key))
        return server.replace(key, QStringLiteral("\\1Database=%1").arg(database));
    if (!server.endsWith(u';'))
        server += u';';
    return server + QStringLiteral("Database=%1;").arg(database);
}

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// --- the store --------------------------------------------------------------

struct Store {
    int history = 0;
    QString database;
    QString odbc;
    std::string libpq;
    std::vector<Order> orders; // departures first, then the delivery's sales, then the terminals'
    std::vector<Order> sales;
    std::unique_ptr<TrdmControlEntradaSaida> service;
    std::unique_ptr<BarePg> admin; // puts orders back, reads plans
};

void putBackDepartures(BarePg& pg)
{
    pg.exec("BEGIN");
    pg.exec("UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, NRENTREGAPEDVND = NULL "
            "WHERE CDFILIAL = '0001' AND CDCAIXA = '001' AND NRSEQVENDA IN (SELECT NRSEQVENDA FROM BENCHORDERS)");
    pg.exec("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL WHERE CDFILIAL = '0001' "
            "AND NRVENDAREST IN (SELECT NRVENDAREST FROM BENCHORDERS)");
    pg.exec("UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE CDFILIAL = '0001' "
            "AND NRVENDAREST IN (SELECT NRVENDAREST FROM BENCHORDERS)");
    pg.exec("COMMIT");
}

void putBackDelivery(BarePg& pg)
{
    pg.exec("BEGIN");
    pg.exec("UPDATE VENDA SET DTCHEGAVENDA = NULL WHERE NRENTREGAPEDVND = '0001999999'");
    pg.exec("UPDATE COMANDAVEN SET DTCHEGACMD = NULL, IDSTCOMANDA = '5', IDSITUPEDROT = NULL WHERE CDFILIAL = '0001' "
            "AND NRVENDAREST IN (SELECT NRVENDAREST FROM VENDA WHERE NRENTREGAPEDVND = '0001999999')");
    pg.exec("COMMIT");
}

void makeStore(Store& store, const QString& server, const QTemporaryDir& folder)
{
    QElapsedTimer made;
    made.start();
    const QString file = folder.filePath(QStringLiteral("store-%1.db").arg(store.history));
    DemoDb::createSchemaDatabase(file);
    DemoDb::generateHistory(file, store.history);
    DemoDb::generateOpenOrders(file, kOpenOrders);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        benchDie("open", sqlite3_errmsg(raw));
    store.orders = openOrders(raw);
    const size_t needed = kLargestDeparture + kDeliverySales + size_t(kMostTerminals) * kTerminalOrders;
    if (store.orders.size() < needed)
        benchDie("open orders", "too few");
    store.orders.resize(needed);
    store.sales.assign(store.orders.begin() + kLargestDeparture,
                       store.orders.begin() + kLargestDeparture + kDeliverySales);
    prepareDelivery(raw, store.orders, kLargestDeparture);
    sqlite3_close(raw);

    store.database = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        platform::Connection admin(QStringLiteral("adcAdmin"));
        admin.setConnectionString(server);
        admin.open();
        admin.executeDirect(QStringLiteral("CREATE DATABASE %1").arg(store.database));
    }
    store.odbc = withDatabase(server, store.database);
    {
        platform::Connection schema(QStringLiteral("adcSchema"));
        schema.setConnectionString(store.odbc);
        schema.open();
        DemoDb::applySql(schema.database(), DemoDb::postgresSchemaSql());
    }
    DemoDb::copyToPostgres(file, store.odbc);
    QFile::remove(file);
    store.libpq = DemoDb::libpqConnectionInfo(store.odbc).toStdString();
    store.admin = std::make_unique<BarePg>(store.libpq);

    // The orders the bench moves, in a table of their own.
    BarePg& pg = *store.admin;
    pg.exec("CREATE TABLE BENCHORDERS (SEQ INTEGER PRIMARY KEY, NRSEQVENDA VARCHAR(10), NRCOMANDA VARCHAR(10), "
            "NRVENDAREST VARCHAR(10))");
    auto& insert = pg.prepare("INSERT INTO BENCHORDERS VALUES (:P_SEQ, :P_S, :P_C, :P_R)");
    pg.exec("BEGIN");
    for (size_t i = 0; i < store.orders.size(); ++i)
        if (i < kLargestDeparture || i >= kLargestDeparture + kDeliverySales)
            insert.bind(":P_SEQ", std::to_string(i))
                .bind(":P_S", store.orders[i].nrSeqVenda)
                .bind(":P_C", store.orders[i].nrComanda)
                .bind(":P_R", store.orders[i].nrVendaRest)
                .run();
    pg.exec("COMMIT");
    pg.exec("VACUUM ANALYZE");

    qputenv("DELIVERY_CONNECTION", store.odbc.toUtf8());
    store.service = std::make_unique<TrdmControlEntradaSaida>();
    store.service->adcControlEntradaSaida.open();
    std::printf("# %d closed tickets and %d open orders on PostgreSQL in %.1f s\n", store.history, kOpenOrders,
                double(made.elapsed()) / 1000.0);
    std::fflush(stdout);
}

void dropStore(const QString& server, Store& store)
{
    store.service.reset();
    store.admin.reset();
    try {
        platform::Connection admin(QStringLiteral("adcAdmin"));
        admin.setConnectionString(server);
        admin.open();
        admin.executeDirect(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(store.database));
        store.database.clear();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_postgres: the database %s stays: %s\n", qPrintable(store.database), e.what());
    }
}

// The bare side: PgBareActions.h.

// --- the module's side ----------------------------------------------------------

void arriveService(const std::vector<Order>& sales)
{
    const QString filial = QString::fromStdString(kFilial);
    QVariant result;
    if (Srv_trk04510::getEntregaVend(QString::fromStdString(kDelivery), result) != 0
        || platform::DataPacket::fromVariant(result).rowCount() != kDeliverySales)
        benchDie("getEntregaVend", qPrintable(result.toString()));
    QVariant outcome;
    if (Srv_trk04510::SetGravaOper(filial, QString(), QString(), QString(), QString(), QString(), QString(),
                                   markedOrders(sales, 1, QString::fromStdString(kDelivery)), false, QString(), outcome)
            != 0
        || !outcome.toBool())
        benchDie("SetGravaOper arrival", qPrintable(outcome.toString()));
    for (const Order& o : sales) {
        const QString comanda = QString::fromStdString(o.nrComanda);
        if (Srv_trk04510::getValVenda(filial, comanda, result) != 0
            || platform::DataPacket::fromVariant(result).rowCount() != 1)
            benchDie("getValVenda", qPrintable(result.toString()));
        if (Srv_trk04510::setFechaVendaEntrega(filial, comanda, result) != 0 || result.typeId() != QMetaType::Bool
            || !result.toBool())
            benchDie("setFechaVendaEntrega", qPrintable(result.toString()));
    }
}

int boardService()
{
    QVariant result;
    if (Srv_trk04510::GetCarregaGrid(QString::fromStdString(kFilial), QStringLiteral("01"), result) != 0
        || result.typeId() == QMetaType::QString)
        benchDie("GetCarregaGrid", qPrintable(result.toString()));
    return platform::DataPacket::fromVariant(result).rowCount();
}

// The board statement's time on the server, as the module's prepared
// statement runs it: EXPLAIN ANALYZE of EXECUTE, in ms.
struct ServerBoard {
    BarePg& pg;
    explicit ServerBoard(BarePg& connection) : pg(connection)
    {
        std::string text = BoardStatements::kCarregaGridPostgres;
        for (const auto& [name, number] : {std::pair{":P_CDLOJA", "$1"}, std::pair{":P_CDFILIAL", "$2"}})
            for (size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, std::string(name).size(), number);
        pg.exec("PREPARE quadro (varchar, varchar) AS " + text);
    }
    std::string plan()
    {
        PGresult* r = PQexec(pg.connection(), "EXPLAIN (ANALYZE, BUFFERS, COSTS OFF) EXECUTE quadro('01', '0001')");
        std::string out;
        for (int i = 0; i < PQntuples(r); ++i)
            out += std::string("    ") + PQgetvalue(r, i, 0) + "\n";
        PQclear(r);
        return out;
    }
    double ms()
    {
        PGresult* r = PQexec(pg.connection(), "EXPLAIN (ANALYZE, TIMING OFF) EXECUTE quadro('01', '0001')");
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            benchDie("EXPLAIN", PQerrorMessage(pg.connection()));
        double ms = -1;
        for (int i = 0; i < PQntuples(r); ++i)
            if (std::sscanf(PQgetvalue(r, i, 0), "Execution Time: %lf ms", &ms) == 1)
                break;
        PQclear(r);
        return ms;
    }
};

struct Figure {
    std::vector<double> module, bare;
};

// One way of running an action on one store, and what puts the store back
// before it.
struct Side {
    std::function<void()> run, reset;
    std::vector<double>* times;
};

// Every side count times plus a warm-up, the side that goes first moving on
// each round, so that a busy moment of the machine falls on all of them.
void rotate(int count, const std::vector<Side>& sides)
{
    for (int i = 0; i <= count; ++i) {
        for (size_t k = 0; k < sides.size(); ++k) {
            const Side& side = sides[(size_t(i) + k) % sides.size()];
            side.reset();
            const auto start = Clock::now();
            side.run();
            const double ms = msSince(start);
            if (i > 0)
                side.times->push_back(ms);
        }
    }
}

// The store's connection string on the other of psqlODBC's drivers (the
// Unicode one, which stores name, or the ANSI one); empty when it names neither.
QString onOtherDriver(const QString& odbc)
{
    QString other = odbc;
    if (other.contains(QLatin1String("{PostgreSQL Unicode}")))
        return other.replace(QLatin1String("{PostgreSQL Unicode}"), QLatin1String("{PostgreSQL ANSI}"));
    if (other.contains(QLatin1String("{PostgreSQL ANSI}")))
        return other.replace(QLatin1String("{PostgreSQL ANSI}"), QLatin1String("{PostgreSQL Unicode}"));
    return {};
}

QString driverOf(const QString& odbc)
{
    return odbc.contains(QLatin1String("ANSI")) ? QStringLiteral("ANSI") : QStringLiteral("Unicode");
}

// The board refresh, module (through both of psqlODBC's drivers) and libpq
// on both stores in turn.
void boardRounds(Store (&stores)[2], std::map<std::string, std::map<int, Figure>>& figures, bool plans, int rounds)
{
    std::unique_ptr<BarePg> bare[2];
    BarePg::Statement* board[2] = {};
    std::unique_ptr<TrdmControlEntradaSaida> other[2];
    for (int s = 0; s < 2; ++s) {
        bare[s] = std::make_unique<BarePg>(stores[s].libpq);
        board[s] = &bare[s]->prepare(BoardStatements::kCarregaGridPostgres);
        const QString otherDriver = onOtherDriver(stores[s].odbc);
        if (!otherDriver.isEmpty()) {
            qputenv("DELIVERY_CONNECTION", otherDriver.toUtf8());
            other[s] = std::make_unique<TrdmControlEntradaSaida>();
            other[s]->adcControlEntradaSaida.open();
        }
    }
    const auto on = [&](TrdmControlEntradaSaida* service, std::function<void()> call) {
        return [service, call] {
            rdmControlEntradaSaida = service;
            call();
        };
    };
    const std::string action = "board, " + driverOf(stores[0].odbc).toStdString();
    const std::string otherAction = "board, " + driverOf(onOtherDriver(stores[0].odbc)).toStdString();

    // Earlier rounds leave dead rows behind the open orders; the server's
    // own vacuum reaches a small table within the minute and a large one
    // much later, so each store is measured as vacuumed.
    // Each driver's figure beside libpq's of the same rounds.
    std::vector<Side> sides;
    int rows[2][3] = {};
    for (int s = 0; s < 2; ++s) {
        Store& store = stores[s];
        putBackDelivery(*store.admin);
        for (const char* table : {"VENDA", "COMANDAVEN", "VENDAREST"})
            store.admin->exec(std::string("VACUUM ANALYZE ") + table);
        Figure& f = figures[action][store.history];
        sides.push_back({on(store.service.get(), [&rows, s] { rows[s][0] = boardService(); }), [] {}, &f.module});
        sides.push_back(
            {[&board, &rows, s] { board[s]->bind(":P_CDLOJA", "01").bind(":P_CDFILIAL", kFilial).run(&rows[s][1]); },
             [] {}, &f.bare});
        if (other[s]) {
            Figure& o = figures[otherAction][store.history];
            sides.push_back({on(other[s].get(), [&rows, s] { rows[s][2] = boardService(); }), [] {}, &o.module});
        }
    }
    rotate(rounds, sides);
    for (int s = 0; s < 2; ++s) {
        if (other[s])
            figures[otherAction][stores[s].history].bare = figures[action][stores[s].history].bare;
        if (rows[s][0] != rows[s][1] || rows[s][0] < kOpenOrders / 2 || (other[s] && rows[s][2] != rows[s][1]))
            benchDie("board rows",
                     qPrintable(
                         QStringLiteral("module %1 and %2, libpq %3").arg(rows[s][0]).arg(rows[s][2]).arg(rows[s][1])));
    }

    if (plans)
        for (Store& store : stores) {
            ServerBoard onServer(*store.admin);
            std::printf("# board plan, %d closed tickets:\n%s", store.history, onServer.plan().c_str());
            store.admin->exec("DEALLOCATE quadro");
        }
    rdmControlEntradaSaida = nullptr;
}

// One terminal's actions, module and libpq on both stores in turn.
void singleTerminal(Store (&stores)[2], std::map<std::string, std::map<int, Figure>>& figures, bool plans)
{
    struct Bare {
        std::unique_ptr<BarePg> pg;
        std::unique_ptr<PgDeparture> departure;
        std::unique_ptr<PgArrival> arrival;
    } bare[2];
    for (int s = 0; s < 2; ++s) {
        bare[s].pg = std::make_unique<BarePg>(stores[s].libpq);
        bare[s].departure = std::make_unique<PgDeparture>(*bare[s].pg);
        bare[s].arrival = std::make_unique<PgArrival>(*bare[s].pg);
    }
    // The module's side talks to the store's own data service.
    const auto on = [&](int s, std::function<void()> call) {
        return [&stores, s, call] {
            rdmControlEntradaSaida = stores[s].service.get();
            call();
        };
    };

    for (const int size : {1, 10, kLargestDeparture}) {
        std::vector<Side> sides;
        for (int s = 0; s < 2; ++s) {
            Store& store = stores[s];
            Figure& f = figures["departure " + std::to_string(size)][store.history];
            const QVariant packet = markedOrders(store.orders, size);
            const auto reset = [&store] { putBackDepartures(*store.admin); };
            sides.push_back({on(s, [packet] { departService(packet); }), reset, &f.module});
            sides.push_back(
                {[&bare, &store, s, size] { bare[s].departure->run(store.orders, 0, size); }, reset, &f.bare});
        }
        rotate(size >= 100 ? 11 : 21, sides);
    }
    std::vector<Side> sides;
    for (int s = 0; s < 2; ++s) {
        Store& store = stores[s];
        putBackDepartures(*store.admin);
        Figure& f = figures["arrival+closing 20"][store.history];
        const auto reset = [&store] { putBackDelivery(*store.admin); };
        sides.push_back({on(s, [&store] { arriveService(store.sales); }), reset, &f.module});
        sides.push_back({[&bare, &store, s] { bare[s].arrival->run(store.sales); }, reset, &f.bare});
    }
    rotate(11, sides);

    rdmControlEntradaSaida = nullptr;
    boardRounds(stores, figures, plans, 21);
}

// The board statement's own time on the server, the two stores in turn.
void serverBoardTimes(Store (&stores)[2], std::map<int, std::vector<double>>& serverMs)
{
    ServerBoard small(*stores[0].admin), large(*stores[1].admin);
    for (int i = 0; i <= 30; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bool smallNow = (side == 0) == (i % 2 == 0);
            const double ms = (smallNow ? small : large).ms();
            if (i > 0)
                serverMs[stores[smallNow ? 0 : 1].history].push_back(ms);
        }
    }
    stores[0].admin->exec("DEALLOCATE quadro");
    stores[1].admin->exec("DEALLOCATE quadro");
}

void printSingleTerminal(const std::map<std::string, std::map<int, Figure>>& figures,
                         const std::map<int, std::vector<double>>& serverMs, int small, int large)
{
    std::printf("\none terminal, medians in ms\n");
    std::printf("%-20s %9s %11s %10s %8s %12s %12s\n", "action", "history", "module", "libpq", "mod/pq",
                "module 200k/2k", "libpq 200k/2k");
    for (const auto& [action, byHistory] : figures) {
        for (const auto& [history, f] : byHistory) {
            const double m = median(f.module), b = median(f.bare);
            std::printf("%-20s %9d %11.2f %10.2f %8.2f", action.c_str(), history, m, b, m / b);
            if (history == large) {
                const Figure& fewer = byHistory.at(small);
                std::printf(" %12.2f %12.2f", m / median(fewer.module), b / median(fewer.bare));
            }
            std::printf("\n");
        }
    }
    std::printf("%-20s %9s %11.2f %10.2f (server's own time, EXPLAIN ANALYZE; 200k/2k %.2f)\n", "board on the server",
                "2k/200k", median(serverMs.at(small)), median(serverMs.at(large)),
                median(serverMs.at(large)) / median(serverMs.at(small)));
    std::fflush(stdout);
}

// --- terminals ----------------------------------------------------------------

// Processor time this process has used, user and system.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The same of another process of this machine (a server process), in the
// system's ticks; 0 when it cannot be read.
double processCpuMs(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// One terminal: its own orders, one departure after another. Prints its start,
// "ok <ms>" or "refused <text>" per departure, and its end.
int terminal(const QStringList& args)
{
    const QString side = args.at(2);
    const QString odbc = args.at(3);
    const QString go = args.at(4);
    const int index = args.at(5).toInt();

    const std::string libpq = DemoDb::libpqConnectionInfo(odbc).toStdString();
    BarePg pg(libpq);
    std::vector<Order> orders;
    {
        PGresult* r = PQexec(pg.connection(),
                             ("SELECT NRCOMANDA, NRSEQVENDA, NRVENDAREST FROM BENCHORDERS WHERE SEQ >= "
                              + std::to_string(kLargestDeparture + kDeliverySales + index * kTerminalOrders)
                              + " ORDER BY SEQ LIMIT " + std::to_string(kTerminalOrders))
                                 .c_str());
        for (int i = 0; i < PQntuples(r); ++i)
            orders.push_back({PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), PQgetvalue(r, i, 2)});
        PQclear(r);
    }
    if (orders.size() != size_t(kTerminalOrders))
        benchDie("terminal orders", "too few");

    // module-1by1: the driver sends the sets of each array one by one
    // (psqlODBC's BatchSize=1), as before the statements went as arrays.
    const bool module = side.startsWith(QLatin1String("module"));
    int backend = PQbackendPID(pg.connection()); // the server process that runs the departures
    std::unique_ptr<PgDeparture> bare;
    std::vector<QVariant> packets;
    if (module) {
        qputenv("DELIVERY_CONNECTION",
                (side == QLatin1String("module-1by1") ? odbc + QStringLiteral(";BatchSize=1;") : odbc).toUtf8());
        rdmControlEntradaSaida = new TrdmControlEntradaSaida;
        rdmControlEntradaSaida->adcControlEntradaSaida.open();
        platform::Query pid(rdmControlEntradaSaida->adcControlEntradaSaida, QStringLiteral("adqPid"));
        pid.setSql(QStringLiteral("SELECT pg_backend_pid() AS PID"));
        pid.open();
        backend = pid.fieldValue(QStringLiteral("PID")).toInt();
        for (int g = 0; g < kTerminalOrders / kOrdersPerDeparture; ++g)
            packets.push_back(markedOrders(orders, kOrdersPerDeparture, {}, size_t(g) * kOrdersPerDeparture));
    } else {
        bare = std::make_unique<PgDeparture>(pg);
    }
    const bool numberFirst = side == QLatin1String("libpq-first");

    while (!QFile::exists(go))
        QThread::usleep(200);
    std::printf("start %lld\n", monotonicNs());
    const double cpuBefore = cpuMs(), serverBefore = processCpuMs(backend);
    for (int d = 0; d < kTerminalDepartures; ++d) {
        const int group = d % (kTerminalOrders / kOrdersPerDeparture);
        const auto start = Clock::now();
        QString refusal;
        const bool ok = module
                            ? departService(packets[size_t(group)], &refusal)
                            : (bare->run(orders, size_t(group) * kOrdersPerDeparture, kOrdersPerDeparture, numberFirst),
                               true);
        const double ms = msSince(start);
        if (ok)
            std::printf("ok %.3f\n", ms);
        else
            std::printf("refused %s\n", qPrintable(refusal.simplified()));
    }
    std::printf("cpu %.3f\n", cpuMs() - cpuBefore);
    std::printf("server %.3f\n", processCpuMs(backend) - serverBefore);
    std::printf("end %lld\n", monotonicNs());
    std::fflush(stdout);
    bare.reset();
    delete rdmControlEntradaSaida;
    return 0;
}

struct TerminalRun {
    std::vector<double> times;
    double seconds = 0;
    double cpuMs = 0;    // the terminals' own processor time (user and system)
    double serverMs = 0; // their server processes' (the server on this machine)
    int done = 0, refused = 0;
    QString example;
};

void runTerminals(Store& store, const QString& side, int count, const QTemporaryDir& folder, TerminalRun& run)
{
    putBackDepartures(*store.admin);
    store.admin->exec("VACUUM ANALYZE VENDA");
    store.admin->exec("VACUUM ANALYZE COMANDAVEN");
    store.admin->exec("VACUUM ANALYZE VENDAREST");
    static int runs = 0;
    const QString go = folder.filePath(QStringLiteral("go-%1").arg(++runs));
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int t = 0; t < count; ++t) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--terminal"), side, store.odbc, go, QString::number(t)});
        if (!p->waitForStarted())
            benchDie("terminal", "did not start");
        terminals.push_back(std::move(p));
    }
    QThread::msleep(2500); // every terminal connected and waiting
    QFile(go).open(QIODevice::WriteOnly);

    long long first = 0, last = 0;
    for (auto& p : terminals) {
        if (!p->waitForFinished(600000) || p->exitCode() != 0)
            benchDie("terminal", qPrintable(QString::fromUtf8(p->readAllStandardError())));
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("ok ")) {
                run.times.push_back(line.mid(3).toDouble());
                ++run.done;
            } else if (line.startsWith("refused ")) {
                ++run.refused;
                run.example = QString::fromUtf8(line.mid(8));
            } else if (line.startsWith("cpu ")) {
                run.cpuMs += line.mid(4).toDouble();
            } else if (line.startsWith("server ")) {
                run.serverMs += line.mid(7).toDouble();
            } else if (line.startsWith("start ")) {
                const long long at = line.mid(6).toLongLong();
                first = first == 0 ? at : std::min(first, at);
            } else if (line.startsWith("end ")) {
                last = std::max(last, line.mid(4).toLongLong());
            }
        }
    }
    run.seconds += double(last - first) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--terminal"))
        return terminal(args);
    const bool plans = args.contains(QStringLiteral("--plans"));
    const bool keep = args.contains(QStringLiteral("--keep"));
    const bool terminalsOnly = args.contains(QStringLiteral("--terminals"));
    // Each side's runs at each count of terminals (on a shared machine,
    // more rounds steady the figures).
    const qsizetype roundsAt = args.indexOf(QStringLiteral("--rounds"));
    const int terminalRounds = roundsAt > 0 && roundsAt + 1 < args.size() ? qMax(1, args.at(roundsAt + 1).toInt()) : 2;
    const qsizetype boardAt = args.indexOf(QStringLiteral("--board"));
    const int boardOnly = boardAt < 0 ? 0 : qMax(1, args.value(boardAt + 1, QStringLiteral("21")).toInt());

    const QString server = qEnvironmentVariable("DELIVERY_POSTGRES").trimmed();
    if (server.isEmpty())
        benchDie("DELIVERY_POSTGRES", "not set; run as scripts/with-postgres.sh build/bin/bench_postgres");
    QTemporaryDir folder;
    if (!folder.isValid())
        benchDie("temporary folder", qPrintable(folder.errorString()));

    Store stores[2];
    stores[0].history = 2000;
    stores[1].history = 200000;
    int status = 0;
    try {
        std::map<std::string, std::map<int, Figure>> figures;
        std::map<int, std::vector<double>> serverMs;
        if (terminalsOnly) {
            makeStore(stores[1], server, folder);
        } else {
            for (Store& store : stores)
                makeStore(store, server, folder);
            if (boardOnly)
                boardRounds(stores, figures, plans, boardOnly);
            else
                singleTerminal(stores, figures, plans);
            serverBoardTimes(stores, serverMs);
            printSingleTerminal(figures, serverMs, stores[0].history, stores[1].history);
            if (boardOnly) {
                for (Store& store : stores)
                    dropStore(server, store);
                return 0;
            }
            if (keep) {
                for (Store& store : stores) {
                    std::printf("# kept: %s\n", qPrintable(store.odbc));
                    store.database.clear();
                }
                return 0;
            }
            dropStore(server, stores[0]);
        }

        std::printf("\n%d departures of %d orders per terminal, 200,000 closed tickets; wait included\n",
                    kTerminalDepartures, kOrdersPerDeparture);
        std::printf("%9s %-12s %6s %8s %12s %9s %9s %14s %14s\n", "terminals", "side", "done", "refused",
                    "departures/s", "p50 ms", "p99 ms", "client cpu ms", "server cpu ms");
        const QStringList sides{QStringLiteral("module"), QStringLiteral("libpq"), QStringLiteral("libpq-first"),
                                QStringLiteral("module-1by1")};
        for (const int count : {8, kMostTerminals}) {
            std::map<QString, TerminalRun> runs;
            for (int round = 0; round < terminalRounds; ++round)
                for (int s = 0; s < sides.size(); ++s) {
                    const QString& side = sides[round % 2 == 0 ? s : sides.size() - 1 - s];
                    runTerminals(stores[1], side, count, folder, runs[side]);
                }
            for (const QString& side : sides) {
                const TerminalRun& r = runs[side];
                std::printf("%9d %-12s %6d %8d %12.1f %9.2f %9.2f %14.3f %14.3f\n", count, qPrintable(side), r.done,
                            r.refused, r.seconds > 0 ? r.done / r.seconds : 0.0, percentile(r.times, 0.5),
                            percentile(r.times, 0.99), r.done > 0 ? r.cpuMs / r.done : 0.0,
                            r.done > 0 ? r.serverMs / r.done : 0.0);
                if (!r.example.isEmpty())
                    std::printf("          refusal: %s\n", qPrintable(r.example));
            }
            const TerminalRun &m = runs[sides[0]], &b = runs[sides[1]], &o = runs[sides[3]];
            std::printf("%9d module ÷ libpq: departures/s %.2f, p99 %.2f\n", count,
                        (m.done / m.seconds) / (b.done / b.seconds),
                        percentile(m.times, 0.99) / percentile(b.times, 0.99));
            std::printf("%9d module-1by1 ÷ libpq: departures/s %.2f, p99 %.2f\n", count,
                        (o.done / o.seconds) / (b.done / b.seconds),
                        percentile(o.times, 0.99) / percentile(b.times, 0.99));
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_postgres: %s\n", e.what());
        status = 1;
    }
    for (Store& store : stores)
        if (!store.database.isEmpty())
            dropStore(server, store);
    return status;
}
