// PostgreSQL beside SQLite on the same rows: the board tick (GetCarregaGrid
// and the screen's load of its packet) at 1,000 open orders, and a departure
// of 100 marked orders (SetGravaOper). The rows are generated once into a
// SQLite file and copied table by table into a fresh database on the server
// DELIVERY_POSTGRES names (run it as `scripts/with-postgres.sh
// build/bin/bench_postgres`). Two data services stay connected, one per
// product, and take turns run by run; the orders are put back outside the
// timing. Prints the medians and PostgreSQL/SQLite per operation.
#include "BenchSupport.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/PostgresSchema.h"
#include "platform/DataPacket.h"
#include "platform/Database.h"
#include "platform/MemTable.h"
#include "server/MarkedOrdersFields.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Loads the same rows into a SQLite file and a throwaway PostgreSQL database, then times two
// operations on each in turn. main seeds SQLite first, and copyRows carries everything across, so
// the two sides start from equal data. In every round main points the global
// rdmControlEntradaSaida at one service before calling boardTick, putBack, departure and departed.
// The last of these, like the final row comparison, stops the run through die when the work done
// differs, so no figures are printed for unequal work.
const QString kFilial = QStringLiteral("0001");
const QString kLoja = QStringLiteral("01");
constexpr int kBoardOrders = 1000;
constexpr int kDeparture = 100;

// Marked noreturn because callers go straight on to use the value they just checked, with no
// branch for failure.
[[noreturn]] void die(const char* what, const QString& detail)
{
    std::fprintf(stderr, "bench_postgres: %s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

// The QSqlDatabase is a handle to a shared connection, so passing it by value opens nothing new. A
// failing statement ends the run with its own text in the message.
void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        die("statement", q.lastError().text() + QStringLiteral(" in ") + sql);
}

// Takes the server string by value because QString::replace edits in place.
// "Host=h;database=x;Port=1" with bench_1 becomes "Host=h;Database=bench_1;Port=1", while "Host=h"
// becomes "Host=h;Database=bench_1;".
QString withDatabase(QString server, const QString& database)
{
    // The captured start or semicolon is put back by \1, so the neighbouring keys stay separated.
    // It also keeps a key that merely ends in Database, such as MyDatabase, from matching.
    static const QRegularExpression key(QStringLiteral(R"((^|;)\s*Database\s*=[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return server.contains(key) ? server.replace(key, QStringLiteral("\\1Database=%1").arg(database))
                                : server + QStringLiteral(";Database=%1;").arg(database);
}

// Connects with the server string as given, not to the bench database, because PostgreSQL cannot
// drop the database a session is connected to.
void adminExec(const QString& server, const QString& sql)
{
    platform::Connection admin(QStringLiteral("adcAdmin"));
    admin.setConnectionString(server);
    admin.open();
    admin.executeDirect(sql);
}

// The departure's orders: tickets and sales D1..D100 of another store.
void addDepartureOrders(QSqlDatabase db)
{
    exec(db, QStringLiteral("INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES ('C1', '1', 'Ana')"));
    for (int i = 1; i <= kDeparture; ++i) {
        // One arg call fills every %1, so order 7 gets sale D7, restaurant sale RD7 and ticket
        // DLV_D7. putBack and departed find these rows by the D and RD prefixes, and markedOrders
        // repeats the same values; change them together.
        exec(db, QStringLiteral("INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, "
                                "DSCOMANDAVND, IDSITUVENDA, IDIMPVENDA, CDCLIENTE, CDCONSUMIDOR) VALUES ('0001', '009', "
                                "'D%1', '02', 'RD%1', 'D%1', 'DLV_D%1', 'O', 'S', 'C1', '1')")
                     .arg(i));
        exec(db, QStringLiteral("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA) VALUES ('0001', 'RD%1', '02')").arg(i));
        exec(db, QStringLiteral("INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) "
                                "VALUES ('0001', 'RD%1', 'D%1', '02', 'DLV_D%1', 'P')")
                     .arg(i));
    }
}

// Every row of every table of the SQLite file into the server's tables.
void copyRows(QSqlDatabase from, QSqlDatabase to)
{
    QSqlQuery tables(from);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        die("tables", tables.lastError().text());
    // One transaction spans all tables, which saves a commit per row and leaves nothing half
    // copied if a row fails.
    if (!to.transaction())
        die("transaction", to.lastError().text());
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery rows(from);
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            die("read", rows.lastError().text());
        // The column names come from the result itself, so the copy does not depend on both
        // schemas listing columns in the same order. Columns A and B of table T give INSERT INTO T
        // (A,B) VALUES (?,?).
        const QSqlRecord record = rows.record();
        QStringList names, marks;
        for (int c = 0; c < record.count(); ++c) {
            names << record.fieldName(c);
            marks << QStringLiteral("?");
        }
        QSqlQuery insert(to);
        // The names go in unquoted, so PostgreSQL folds them to lower case. A table or column the
        // server's schema lacks fails here, before any of that table's rows are sent.
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u','))))
            die("prepare", insert.lastError().text());
        while (rows.next()) {
            for (int c = 0; c < record.count(); ++c)
                insert.bindValue(c, rows.value(c));
            if (!insert.exec())
                die("copy", table + QStringLiteral(": ") + insert.lastError().text());
        }
    }
    if (!to.commit())
        die("commit", to.lastError().text());
}

// The departure's orders as the board shows them before it.
void putBack(QSqlDatabase db)
{
    // Runs before each departure. Without it, departed would still count the orders written in the
    // previous round.
    exec(db, QStringLiteral("UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, "
                            "NRENTREGAPEDVND = NULL WHERE NRSEQVENDA LIKE 'D%'"));
    exec(db, QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL WHERE NRCOMANDA LIKE 'D%'"));
    exec(db, QStringLiteral("UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE NRVENDAREST LIKE 'RD%'"));
}

// The environment holds one DELIVERY_CONNECTION, so each call overwrites the last. The variable is
// therefore set before the service is built and opened, and the connection is already open when
// the next call changes it.
std::unique_ptr<TrdmControlEntradaSaida> service(const QString& connection)
{
    qputenv("DELIVERY_CONNECTION", connection.toUtf8());
    auto rdm = std::make_unique<TrdmControlEntradaSaida>();
    rdm->adcControlEntradaSaida.open();
    return rdm;
}

int boardTick()
{
    QVariant result;
    // A status of 0 is not enough: a string in place of the packet also counts as failure, and its
    // text goes into the message.
    if (Srv_trk04510::GetCarregaGrid(kFilial, kLoja, result) != 0 || result.typeId() == QMetaType::QString)
        die("GetCarregaGrid", result.toString());
    // Loading and freeing the table happen inside this function, so both fall within the caller's
    // timing.
    platform::MemTable table;
    table.setData(result);
    return table.recordCount();
}

void departure(const QVariant& packet)
{
    QVariant outcome;
    const int status = Srv_trk04510::SetGravaOper(kFilial, QString(), QString(), QString(), QString(), QString(),
                                                  QStringLiteral("0007"), packet, true, QString(), outcome);
    // Success is status 0 together with a Boolean true. Any other type is taken as a failure and
    // printed as text.
    if (status != 0 || outcome.typeId() != QMetaType::Bool || !outcome.toBool())
        die("SetGravaOper", outcome.toString());
}

QVariant markedOrders()
{
    QList<QVariantList> rows;
    // Values are matched to markedOrdersFields by position, so their order must follow that list.
    // Register 009 is the one addDepartureOrders gave the sales.
    for (int i = 1; i <= kDeparture; ++i)
        rows << QVariantList{QStringLiteral("D%1").arg(i), QStringLiteral("D%1").arg(i), QStringLiteral("Ana"), QString(),
                             QString(), QStringLiteral("DLV_D%1").arg(i), QStringLiteral("009")};
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

int departed(QSqlDatabase db)
{
    QSqlQuery q(db);
    // COUNT(*) yields a row even when nothing matches, so a missing row is an error, not a zero.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRSEQVENDA LIKE 'D%' AND NRENTREGAPEDVND IS NOT NULL "
                               "AND IDIMPVENDA = 'A'"))
        || !q.next())
        die("count", q.lastError().text());
    return q.value(0).toInt();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before it can load its SQL driver plugins.
    QCoreApplication app(argc, argv);
    const QString server = qEnvironmentVariable("DELIVERY_POSTGRES").trimmed();
    if (server.isEmpty())
        die("DELIVERY_POSTGRES", QStringLiteral("not set; run as scripts/with-postgres.sh build/bin/bench_postgres"));
    QTemporaryDir folder;
    if (!folder.isValid())
        die("temporary folder", folder.errorString());

    const QString file = folder.filePath(QStringLiteral("bench.db"));
    const QString sqlite = QStringLiteral("Provider=SQLite;Data Source=%1").arg(file);
    // Id128 gives 32 lower-case hex digits without braces or dashes. The name thus needs no quotes
    // in CREATE DATABASE and reads the same in the connection string, where no case folding takes
    // place.
    const QString database = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString postgres = withDatabase(server, database);
    int status = 0;
    try {
        DemoDb::createSchemaDatabase(file);
        DemoDb::generateOpenOrders(file, kBoardOrders, kFilial, kLoja);
        // The database must exist before service(postgres) below can connect to it.
        adminExec(server, QStringLiteral("CREATE DATABASE %1").arg(database));

        auto lite = service(sqlite);
        auto pg = service(postgres);
        // Added to SQLite alone and before copyRows, which then brings the same orders to
        // PostgreSQL.
        addDepartureOrders(lite->adcControlEntradaSaida.database());
        DemoDb::applySql(pg->adcControlEntradaSaida.database(), DemoDb::postgresSchemaSql());
        copyRows(lite->adcControlEntradaSaida.database(), pg->adcControlEntradaSaida.database());
        // Freshly filled tables have no planner statistics yet; gathering them now keeps the query
        // plans from resting on defaults.
        exec(pg->adcControlEntradaSaida.database(), QStringLiteral("ANALYZE"));

        // Borrowed pointers; lite and pg stay the owners. Index 0 is SQLite and 1 PostgreSQL in
        // every array below.
        TrdmControlEntradaSaida* const products[] = {lite.get(), pg.get()};
        const char* const names[] = {"SQLite", "PostgreSQL"};
        const QVariant packet = markedOrders();
        std::vector<double> tick[2], depart[2];
        int rows[2] = {};
        // Twelve rounds less the untimed first leave 11 samples per operation, an odd number with
        // a true middle.
        for (int round = 0; round < 12; ++round) {
            for (int p = 0; p < 2; ++p) {
                rdmControlEntradaSaida = products[p];
                auto start = Clock::now();
                rows[p] = boardTick();
                if (round > 0)   // the first round warms caches and first-open hooks
                    tick[p].push_back(msSince(start));
                const QSqlDatabase db = products[p]->adcControlEntradaSaida.database();
                putBack(db);
                start = Clock::now();
                departure(packet);
                if (round > 0)
                    depart[p].push_back(msSince(start));
                // Checked after the clock has been read, in the first round too.
                if (departed(db) != kDeparture)
                    die("departure", QString::fromLatin1(names[p]));
            }
        }
        // Cleared while both services still exist, so the global never points at a destroyed one.
        rdmControlEntradaSaida = nullptr;
        // Each round overwrites rows, so this compares the counts of the last one.
        if (rows[0] != rows[1])
            die("board rows", QStringLiteral("SQLite %1, PostgreSQL %2").arg(rows[0]).arg(rows[1]));

        std::printf("%-28s %12s %14s %8s\n", "operation", "a SQLite ms", "b PostgreSQL ms", "b/a");
        std::printf("%-28s %12.2f %14.2f %8.2f\n", qPrintable(QStringLiteral("board tick, %1 rows").arg(rows[0])),
                    median(tick[0]), median(tick[1]), median(tick[1]) / median(tick[0]));
        std::printf("%-28s %12.2f %14.2f %8.2f\n", "departure of 100 orders", median(depart[0]), median(depart[1]),
                    median(depart[1]) / median(depart[0]));
        // Both connections close before the database is dropped and before the temporary folder
        // goes.
        lite.reset();
        pg.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_postgres: %s\n", e.what());
        status = 1;
    }
    // Reached after success and after an exception alike; by then lite and pg are gone, since they
    // live inside the first try. A failed drop is reported but leaves the exit status as it was.
    try {
        // IF EXISTS covers an exception thrown before the database was created, and FORCE ends
        // sessions still connected to it.
        adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_postgres: the database %s stays: %s\n", qPrintable(database), e.what());
    }
    return status;
}
