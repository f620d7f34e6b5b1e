// A chain's branches on one database against a store of one branch: the
// same branch (the same history and board) in both, so that what a branch's
// actions cost beyond the one-branch store is what the other branches' rows
// cost it. Through the exported functions: board refresh, departure of 1 and
// of 10 orders, arrival of the 10 and closing of their sales, the delivery
// slip of an open order (its items and their observations; its customer has
// an order under the same numbers in every branch), the couriers'
// day-end report. On SQLite, and on PostgreSQL when DELIVERY_POSTGRES names
// a server (run it as `scripts/with-postgres.sh build/bin/bench_chain`). The
// stores take turns round by round; the orders are put back outside the
// timing.
//
//   bench_chain [--others-writing] [branches [closed tickets a branch [open orders a branch [rounds]]]]
//
// With --others-writing another terminal writes to the SQLite file before
// each timed action, as the other terminals of a store do all day: SQLite
// then drops the connection's page cache, and the action reads its pages
// from the file again.
// Prints each action's median on both stores and chain ÷ one branch. The
// slip takes turns with the slip by customer and numbers alone, so each has
// half the rounds. With
// BENCH_CHAIN_KEEP naming a folder, the SQLite files are written there and
// the server's databases (chain_1, chain_<branches>) stay, so that their
// plans can be read after the run.
#include "BenchSupport.h"
#include "ChainBench.h"
#include "db/ChainGenerator.h"
#include "db/DemoDatabase.h"
#include "platform/DataPacket.h"
#include "platform/Database.h"
#include "server/MarkedOrdersFields.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBench = "bench_chain";

[[noreturn]] void die(const char* what, const QString& detail)
{
    benchDie(kBench, what, detail);
}

void exec(QSqlDatabase db, const QString& sql)
{
    benchSqlExec(kBench, db, sql);
}

QVariant single(QSqlDatabase db, const QString& sql)
{
    return benchSqlValue(kBench, db, sql);
}

const QString kLoja = QStringLiteral("01");
const QString kCourier = QStringLiteral("0007");
const QString kDay = QStringLiteral("2025-03-13"); // the history's last day
const char* const kActions[] = {"board refresh",           "departure, 1 order", "departure, 10 orders",
                                "arrival + closing of 10", "slip of an order",   "day-end report",
                                "slip by customer alone"};

// One store and the data service connected to it, timing its branch.
struct Store {
    QString name;   // "SQLite, 1 branch", …
    QString branch; // the branch timed: the chain's last
    std::unique_ptr<TrdmControlEntradaSaida> rdm;
    QString slipCaixa, slipCliente, slipConsumidor, slipSeqVenda, slipVendaRest;
    std::map<std::string, std::vector<double>> ms;
    QString otherTerminal; // the connection that writes between actions, if any

    QSqlDatabase db() const { return rdm->adcControlEntradaSaida.database(); }
};

// Another terminal's write to the file: what it writes does not matter,
// only that the file changed under the timed connection.
void otherTerminalWrites(const Store& s)
{
    if (!s.otherTerminal.isEmpty())
        exec(QSqlDatabase::database(s.otherTerminal),
             QStringLiteral("UPDATE BENCH_OUTRO_TERMINAL SET ESCRITAS = ESCRITAS + 1"));
}

void addOtherTerminal(Store& s, const QString& file)
{
    s.otherTerminal = QStringLiteral("outro terminal ") + file;
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), s.otherTerminal);
    other.setDatabaseName(file);
    if (!other.open())
        die("other terminal", other.lastError().text());
    exec(other, QStringLiteral("CREATE TABLE BENCH_OUTRO_TERMINAL (ESCRITAS INTEGER)"));
    exec(other, QStringLiteral("INSERT INTO BENCH_OUTRO_TERMINAL VALUES (0)"));
}

std::unique_ptr<TrdmControlEntradaSaida> service(const QString& connection)
{
    qputenv("DELIVERY_CONNECTION", connection.toUtf8());
    auto rdm = std::make_unique<TrdmControlEntradaSaida>();
    rdm->adcControlEntradaSaida.open();
    return rdm;
}

// The timed orders: E1 (the single departure) and D1..D10, register "009",
// on the branch's board.
void addTimedOrders(Store& s)
{
    const QString b = s.branch;
    exec(s.db(),
         QStringLiteral("INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES ('C1', '1', 'Ana')"));
    QStringList names{QStringLiteral("E1")};
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("D%1").arg(i);
    for (const QString& n : names) {
        exec(s.db(),
             QStringLiteral("INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, "
                            "DSCOMANDAVND, IDSITUVENDA, IDIMPVENDA, CDCLIENTE, CDCONSUMIDOR) VALUES ('%1', '009', "
                            "'%2', '01', 'R%2', '%2', 'DLV_%2', 'O', 'S', 'C1', '1')")
                 .arg(b, n));
        exec(s.db(), QStringLiteral("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA) VALUES ('%1', 'R%2', '01')")
                         .arg(b, n));
        exec(s.db(),
             QStringLiteral("INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) "
                            "VALUES ('%1', 'R%2', '%2', '01', 'DLV_%2', 'P')")
                 .arg(b, n));
    }
    QSqlQuery q(s.db());
    if (!q.exec(QStringLiteral("SELECT CDCLIENTE, CDCONSUMIDOR, NRSEQVENDA, NRVENDAREST, CDCAIXA FROM VENDA WHERE "
                               "CDFILIAL = '%1' AND NRVENDAREST = '2000001004'")
                    .arg(b))
        || !q.next())
        die("slip sale", q.lastError().text());
    s.slipCliente = q.value(0).toString();
    s.slipConsumidor = q.value(1).toString();
    s.slipSeqVenda = q.value(2).toString();
    s.slipVendaRest = q.value(3).toString();
    s.slipCaixa = q.value(4).toString();
    // A slip is printed for an order still open: its items and their
    // observations are on it. Its customer buys from every branch of the
    // chain, and every branch numbers its sales and restaurant sales alike:
    // each branch has that customer's open order under the same numbers.
    exec(s.db(), QStringLiteral("UPDATE VENDA SET IDSITUVENDA = 'O', CDCONSUMIDOR = '%1' WHERE NRSEQVENDA = '%2' AND "
                                "NRVENDAREST = '%3'")
                     .arg(s.slipConsumidor, s.slipSeqVenda, s.slipVendaRest));
}

void putBack(Store& s)
{
    const QString b = s.branch;
    exec(s.db(), QStringLiteral(
                     "UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, DTCHEGAVENDA = NULL, CDVENDEDOR = NULL, "
                     "NRENTREGAPEDVND = NULL WHERE CDFILIAL = '%1' AND CDCAIXA = '009'")
                     .arg(b));
    exec(s.db(), QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL, DTCHEGACMD = NULL, "
                                "IDSITUPEDROT = NULL WHERE CDFILIAL = '%1' AND NRVENDAREST LIKE 'R%'")
                     .arg(b));
    exec(s.db(),
         QStringLiteral("UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE CDFILIAL = '%1' AND NRVENDAREST LIKE 'R%'")
             .arg(b));
}

QVariant marked(const QStringList& orders, const QString& delivery = QString())
{
    QList<QVariantList> rows;
    for (const QString& n : orders)
        rows << QVariantList{
            n, n, QStringLiteral("Ana"), QString(), delivery, QStringLiteral("DLV_") + n, QStringLiteral("009")};
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

void check(int status, const QVariant& outcome, const char* what, bool packet = false)
{
    const bool ok = packet ? (status == 0 && outcome.typeId() != QMetaType::QString)
                           : (status == 0 && outcome.typeId() == QMetaType::Bool && outcome.toBool());
    if (!ok)
        die(what, QStringLiteral("status %1: %2").arg(status).arg(outcome.toString()));
}

// The slip's array must be the order's own: one ticket and its four items;
// what the other branches hold never reaches it.
void slipRows(const QVariant& slip)
{
    const QVariantList packets = slip.toList();
    const int header = platform::DataPacket::fromVariant(packets.value(0)).rowCount();
    const int items = platform::DataPacket::fromVariant(packets.value(1)).rowCount();
    if (header != 1 || items != 4)
        die("GetImpPedidoFilial", QStringLiteral("%1 header rows, %2 items").arg(header).arg(items));
}

void round(Store& s, int number, bool timed)
{
    rdmControlEntradaSaida = s.rdm.get();
    const QString b = s.branch;
    const auto time = [&](const char* action, auto&& run) {
        otherTerminalWrites(s);
        const auto start = Clock::now();
        run();
        if (timed)
            s.ms[action].push_back(msSince(start));
    };
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("D%1").arg(i);
    QVariant r;
    time(kActions[0], [&] { check(Srv_trk04510::GetCarregaGrid(b, kLoja, r), r, "GetCarregaGrid", true); });
    time(kActions[1], [&] {
        check(Srv_trk04510::SetGravaOper(b, "", "", "", "", "", kCourier, marked({"E1"}), true, "", r), r,
              "departure of 1");
    });
    time(kActions[2], [&] {
        check(Srv_trk04510::SetGravaOper(b, "", "", "", "", "", kCourier, marked(ten), true, "", r), r,
              "departure of 10");
    });
    const QString delivery =
        single(s.db(),
               QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE CDFILIAL = '%1' AND NRSEQVENDA = 'D1'").arg(b))
            .toString();
    time(kActions[3], [&] {
        check(Srv_trk04510::SetGravaOper(b, "", "", "", "", "", "", marked(ten, delivery), false, "", r), r, "arrival");
        for (const QString& n : ten) {
            Srv_trk04510::setFechaVenda(b, n, QStringLiteral("R") + n, QString(), r);
            if (!r.toString().isEmpty())
                die("setFechaVenda", r.toString());
        }
    });
    // The slip as the print command fetches it, led by the sale's branch and
    // register, or by customer and numbers alone, as other callers of the
    // suite may still fetch it: one of them a round, in turns, at the same
    // place (the first read after the closing's writes costs more).
    if (number % 2 == 0) {
        time(kActions[4], [&] {
            check(Srv_trk04510::GetImpPedidoFilial(b, s.slipCaixa, s.slipCliente, s.slipConsumidor, s.slipSeqVenda,
                                                   s.slipVendaRest, r),
                  r, "GetImpPedidoFilial", true);
        });
        slipRows(r);
    } else {
        time(kActions[6], [&] {
            check(Srv_trk04510::GetImpPedido(s.slipCliente, s.slipConsumidor, s.slipSeqVenda, s.slipVendaRest, r), r,
                  "GetImpPedido", true);
        });
    }
    time(kActions[5],
         [&] { check(Srv_trk04510::getRelEntregadores(b, kLoja, kDay, kDay, r), r, "getRelEntregadores", true); });
    putBack(s);
    rdmControlEntradaSaida = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool othersWriting = args.removeAll(QStringLiteral("--others-writing")) > 0;
    const int branches = args.size() > 1 ? args[1].toInt() : 50;
    const int tickets = args.size() > 2 ? args[2].toInt() : 20000;
    const int open = args.size() > 3 ? args[3].toInt() : 200;
    const int rounds = args.size() > 4 ? args[4].toInt() : 15;
    const QString server = qEnvironmentVariable("DELIVERY_POSTGRES").trimmed();
    const QString keep = qEnvironmentVariable("BENCH_CHAIN_KEEP").trimmed();
    QTemporaryDir folder;
    if (!folder.isValid())
        die("temporary folder", folder.errorString());
    const QString files = keep.isEmpty() ? folder.path() : keep;

    std::vector<std::unique_ptr<Store>> stores;
    QStringList databases;
    int status = 0;
    try {
        for (const int n : {1, branches}) {
            const auto made = Clock::now();
            auto s = std::make_unique<Store>();
            s->name = QStringLiteral("SQLite, %1 branch%2").arg(n).arg(n > 1 ? "es" : "");
            s->branch = QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
            const QString file = QDir(files).filePath(QStringLiteral("chain-%1.db").arg(n));
            QFile::remove(file);
            DemoDb::generateChain(file, n, tickets, open);
            s->rdm = service(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
            addTimedOrders(*s);
            if (othersWriting)
                addOtherTerminal(*s, file);
            std::printf("# %s: %d × %d closed tickets, %d open orders each, made in %.1f s%s\n", qPrintable(s->name), n,
                        tickets, open, msSince(made) / 1000,
                        othersWriting ? "; another terminal writes before each action" : "");
            std::fflush(stdout);
            stores.push_back(std::move(s));
        }
        if (!server.isEmpty()) {
            for (const int n : {1, branches}) {
                const auto made = Clock::now();
                auto s = std::make_unique<Store>();
                s->name = QStringLiteral("PostgreSQL, %1 branch%2").arg(n).arg(n > 1 ? "es" : "");
                s->branch = QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
                const QString database = keep.isEmpty()
                                             ? QStringLiteral("chain_") + QUuid::createUuid().toString(QUuid::Id128)
                                             : QStringLiteral("chain_%1").arg(n);
                if (!keep.isEmpty())
                    adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
                adminExec(server, QStringLiteral("CREATE DATABASE %1").arg(database));
                if (keep.isEmpty())
                    databases << database;
                s->rdm = service(withDatabase(server, database));
                DemoDb::generateChainOnPostgres(s->db(), n, tickets, open);
                addTimedOrders(*s);
                exec(s->db(), QStringLiteral("ANALYZE"));
                std::printf("# %s: made in %.1f s\n", qPrintable(s->name), msSince(made) / 1000);
                std::fflush(stdout);
                stores.push_back(std::move(s));
            }
        }

        // The first two rounds warm caches and first-open hooks.
        for (int r = 0; r < rounds + 2; ++r)
            for (auto& s : stores)
                round(*s, r, r > 1);

        std::printf("\n%-26s", "action (median ms)");
        for (size_t p = 0; p < stores.size(); p += 2)
            std::printf(
                " %13s %13s %7s", qPrintable(stores[p]->name.section(u',', 0, 0) + QStringLiteral(" 1")),
                qPrintable(stores[p]->name.section(u',', 0, 0) + QStringLiteral(" ") + QString::number(branches)),
                "ratio");
        std::printf("\n");
        for (const char* action : kActions) {
            std::printf("%-26s", action);
            for (size_t p = 0; p < stores.size(); p += 2) {
                const double one = median(stores[p]->ms[action]), chain = median(stores[p + 1]->ms[action]);
                std::printf(" %13.2f %13.2f %7.2f", one, chain, chain / one);
            }
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_chain: %s\n", e.what());
        status = 1;
    }
    stores.clear();
    for (const QString& database : databases) {
        try {
            adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_chain: the database %s stays: %s\n", qPrintable(database), e.what());
        }
    }
    return status;
}
