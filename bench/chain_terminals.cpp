// A chain's terminals on one PostgreSQL server: first the terminals of one
// branch alone, then as many terminals in every branch of the chain, each a
// process of its own (bench_chain_terminal) that refreshes its branch's
// board and departs one order, again and again, all at once. Prints, for
// each run, the terminals that could not connect, the departures refused or
// lost, p50 and p99 of a departure and of a board refresh, and departures a
// second; and how often, sampled while the terminals ran, a session waited
// on a lock held by a session of its own branch or of another one (every
// terminal names its branch as its application_name). Run it as
// `scripts/with-postgres.sh build/bin/bench_chain_terminals`.
//
//   bench_chain_terminals [branches [terminals a branch [departures a terminal [closed tickets a branch]]]]
#include "BenchSupport.h"
#include "ChainBench.h"
#include "db/ChainGenerator.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr const char* kBench = "bench_chain_terminals";

[[noreturn]] void die(const char* what, const QString& detail)
{
    benchDie(kBench, what, detail);
}

void exec(QSqlDatabase db, const QString& sql)
{
    benchSqlExec(kBench, db, sql);
}

int single(QSqlDatabase db, const QString& sql)
{
    return benchSqlValue(kBench, db, sql).toInt();
}

// The code is padded to four digits, so 7 becomes "0007". The fixed width makes text order follow
// number order, which the CDFILIAL <= comparison in run() depends on.
QString branchCode(int b)
{
    return QStringLiteral("%1").arg(b, 4, 10, QChar(u'0'));
}

// Takes the values by copy, so sorting them leaves the caller's order alone. Without values it
// gives 0, which is also what a run with no departures prints.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest position instead of interpolating. With 100 values and p = 0.99, 0.99
    // × 99 + 0.5 = 98.51 gives index 98, the 99th smallest; std::min keeps the index inside the
    // vector.
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Orders T1 … T<count> of register "009" on every branch's board.
void addTerminalOrders(QSqlDatabase db, int count)
{
    // One consumer serves all these sales: each VENDA row below refers to customer C1, consumer 1.
    exec(db,
         QStringLiteral("INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES ('C1', '1', 'Ana')"));
    // The cross join yields one row for each store '01' and each number up to count. With one such
    // store in each of 50 branches and a count of 100, each insert below writes 5,000 rows.
    const QString series = QStringLiteral("FROM LOJA L, generate_series(1, %1) G(N) WHERE L.CDLOJA = '01'").arg(count);
    // The three inserts share their keys: order T5 of a branch has the sale T5 in VENDA, and RT5
    // links that sale to its VENDAREST and COMANDAVEN rows. putBack() finds the rows by register
    // '009' and by the RT prefix, so these values must change together.
    exec(db, QStringLiteral(
                 "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, "
                 "IDSITUVENDA, IDIMPVENDA, CDCLIENTE, CDCONSUMIDOR) SELECT L.CDFILIAL, '009', 'T' || G.N, '01', "
                 "'RT' || G.N, 'T' || G.N, 'DLV_T' || G.N, 'O', 'S', 'C1', '1' ")
                 + series);
    exec(db,
         QStringLiteral("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA) SELECT L.CDFILIAL, 'RT' || G.N, '01' ")
             + series);
    exec(db, QStringLiteral("INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) "
                            "SELECT L.CDFILIAL, 'RT' || G.N, 'T' || G.N, '01', 'DLV_T' || G.N, 'P' ")
                 + series);
    // Gives the planner statistics that include the rows just inserted, before the first run is
    // timed.
    exec(db, QStringLiteral("ANALYZE"));
}

// Undoes the departures of a run in every branch. The second run uses the first branch's orders
// again, and run() counts any '009' sale with a delivery number as stored, so leftovers would
// distort its lost figure.
void putBack(QSqlDatabase db)
{
    // IDIMPVENDA 'S' here and IDSTCOMANDA 'P' below are the values addTerminalOrders() inserted;
    // keep the two functions in step.
    exec(db, QStringLiteral(
                 "UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, NRENTREGAPEDVND = NULL "
                 "WHERE CDCAIXA = '009'"));
    exec(db, QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL WHERE NRVENDAREST LIKE 'RT%'"));
    exec(db, QStringLiteral("UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE NRVENDAREST LIKE 'RT%'"));
}

// The result of one run, summed over its terminals. Departure and board times are in milliseconds,
// seconds is the length of the whole run, and lost is the recorded departures minus those found in
// the database afterwards.
struct Run {
    int terminals = 0, unconnected = 0, refused = 0, recorded = 0, lost = 0;
    std::vector<double> departures, boards;
    double seconds = 0;
    // The waits are added up over all samples, not counted once per wait: a session blocked
    // through three samples adds three.
    int samples = 0, sameBranchWaits = 0, otherBranchWaits = 0;
};

// Starts branches × perBranch processes, holds them until they have connected or ended, then lets
// them go together by creating a file. While they work it samples lock waits through the watch
// connection; afterwards it reads their output files and checks their claims against the database.
Run run(const QString& connection, QSqlDatabase watch, int branches, int perBranch, int departuresEach,
        const QString& folder)
{
    Run r;
    const QString go = folder + QStringLiteral("/go-%1").arg(branches);
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int b = 1; b <= branches; ++b) {
        for (int t = 0; t < perBranch; ++t) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The application name is how the queries below recognise a terminal and its branch,
            // for example f0003. The text is appended directly, so connection must already end
            // with a semicolon; main() sees to that.
            env.insert(QStringLiteral("DELIVERY_CONNECTION"),
                       connection + QStringLiteral("pqopt={application_name=f%1};").arg(branchCode(b)));
            p->setProcessEnvironment(env);
            // Output goes to a file for each terminal, so no pipe has to be drained while the run
            // is timed. The same name is built again below to read it.
            p->setStandardOutputFile(folder + QStringLiteral("/t-%1-%2-%3.txt").arg(branches).arg(b).arg(t));
            // The third argument gives each terminal of a branch its own starting number. With 25
            // departures each, terminals 0, 1 and 2 get 1, 26 and 51, which fits the perBranch ×
            // departuresEach orders main() creates in each branch.
            p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_chain_terminal"),
                     {go, branchCode(b), QString::number(1 + t * departuresEach), QString::number(departuresEach)});
            terminals.push_back(std::move(p));
        }
    }
    // Waiting begins only after all processes were launched, so that they come up side by side.
    for (auto& p : terminals)
        if (!p->waitForStarted())
            die("terminal", p->errorString());
    // Every terminal connected (or gone) before the start.
    for (int waited = 0; waited < 600; ++waited) {
        const int sessions = single(
            watch, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name LIKE 'f%'"));
        int gone = 0;
        for (auto& p : terminals)
            gone += p->state() == QProcess::NotRunning ? 1 : 0;
        // Terminals that have already ended count too; otherwise one that failed to connect would
        // hold the start back until the loop runs out. After 600 rounds of 100 ms, about a minute,
        // the run starts regardless.
        if (sessions + gone >= int(terminals.size()))
            break;
        QThread::msleep(100);
        // Lets QProcess take note of processes that have ended, which the state() calls above rely
        // on.
        QCoreApplication::processEvents();
    }
    const auto start = Clock::now();
    // Creating the empty file is the start signal; its path was each terminal's first argument.
    // The clock is read just before, so no terminal's work falls outside the measured time.
    QFile(go).open(QIODevice::WriteOnly);

    QSqlQuery waits(watch);
    // pg_blocking_pids lists the sessions a waiting one is blocked by, and unnest makes one row of
    // each pair. A session f0003 blocked by another f0003 and by f0007 adds one to each sum.
    // COALESCE turns the NULL that SUM gives without rows into 0.
    const QString waitsSql = QStringLiteral(
        "SELECT COALESCE(SUM(CASE WHEN W.application_name = B.application_name THEN 1 ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN W.application_name <> B.application_name THEN 1 ELSE 0 END), 0) "
        "FROM pg_stat_activity W CROSS JOIN LATERAL unnest(pg_blocking_pids(W.pid)) AS X(PID) "
        "JOIN pg_stat_activity B ON B.pid = X.PID WHERE W.application_name LIKE 'f%'");
    for (;;) {
        int running = 0;
        for (auto& p : terminals)
            running += p->state() == QProcess::NotRunning ? 0 : 1;
        if (running == 0)
            break;
        // A sample that fails is skipped and not counted, so it does not end the run.
        if (waits.exec(waitsSql) && waits.next()) {
            ++r.samples;
            r.sameBranchWaits += waits.value(0).toInt();
            r.otherBranchWaits += waits.value(1).toInt();
        }
        QThread::msleep(20);
        QCoreApplication::processEvents();
        // A zero timeout does not block; it only lets each process object notice that its process
        // has ended, so that the loop can finish.
        for (auto& p : terminals)
            p->waitForFinished(0);
    }
    // Runs until the last process was seen to have ended, so it includes process shutdown and up
    // to about one sampling pause of 20 ms.
    r.seconds = msSince(start) / 1000;
    r.terminals = int(terminals.size());
    for (int b = 1; b <= branches; ++b) {
        for (int t = 0; t < perBranch; ++t) {
            QFile out(folder + QStringLiteral("/t-%1-%2-%3.txt").arg(branches).arg(b).arg(t));
            if (!out.open(QIODevice::ReadOnly))
                die("terminal output", out.fileName());
            // A terminal's lines start with "connect" for a failed connection, "B" and a time for
            // a board refresh, or "D", a time and an outcome for a departure. Pieces with fewer
            // than two fields, such as the empty one after the last line break, are skipped.
            for (const QByteArray& line : out.readAll().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() < 2)
                    continue;
                if (f[0] == "connect")
                    ++r.unconnected;
                else if (f[0] == "B")
                    r.boards.push_back(f[1].toDouble());
                else if (f[0] == "D") {
                    // The time is kept whatever the outcome, so the departure percentiles include
                    // refused departures.
                    r.departures.push_back(f[1].toDouble());
                    if (f.size() > 2 && f[2] == "ok")
                        ++r.recorded;
                    else
                        ++r.refused;
                }
            }
        }
    }
    // Counts what the database really holds for the branches of this run; a sale has departed once
    // it carries a delivery number.
    const int stored = single(
        watch, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE CDCAIXA = '009' AND NRENTREGAPEDVND IS NOT NULL "
                              "AND CDFILIAL <= '%1'")
                   .arg(branchCode(branches)));
    const int numbers = single(
        watch, QStringLiteral("SELECT COUNT(DISTINCT NRENTREGAPEDVND) FROM VENDA WHERE CDCAIXA = '009'"));
    // If the terminals reported 100 departures as ok and 98 sales carry a number, two were lost.
    r.lost = r.recorded - stored;
    // Each departure takes one order, so there must be as many distinct numbers as departed sales.
    // Finding 100 sales under 99 numbers means that two departures drew the same one, and the
    // benchmark stops.
    if (numbers != stored)
        die("delivery numbers", QStringLiteral("%1 departures under %2 numbers").arg(stored).arg(numbers));
    return r;
}

// The column widths match the header line printed in main(); change both together. The rate counts
// only recorded departures, not refused ones.
void print(const char* label, const Run& r)
{
    std::printf("%-22s %9d %7d %7d %5d %8.2f %8.2f %8.2f %8.2f %9.0f %7d %7d\n", label, r.terminals, r.unconnected,
                r.refused, r.lost, percentile(r.departures, 0.5), percentile(r.departures, 0.99),
                percentile(r.boards, 0.5), percentile(r.boards, 0.99), double(r.recorded) / r.seconds,
                r.sameBranchWaits, r.otherBranchWaits);
    // Shows the first run's line at once even when the output is redirected, before the longer
    // second run begins.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int branches = args.size() > 1 ? args[1].toInt() : 50;
    const int perBranch = args.size() > 2 ? args[2].toInt() : 4;
    const int departuresEach = args.size() > 3 ? args[3].toInt() : 25;
    const int tickets = args.size() > 4 ? args[4].toInt() : 2000;
    const QString server = qEnvironmentVariable("DELIVERY_POSTGRES").trimmed();
    if (server.isEmpty())
        die("DELIVERY_POSTGRES",
            QStringLiteral("not set; run as scripts/with-postgres.sh build/bin/bench_chain_terminals"));
    // run() adds a pqopt entry of its own to the connection string, so one that is already there
    // would compete with it.
    if (server.contains(QStringLiteral("pqopt"), Qt::CaseInsensitive))
        die("DELIVERY_POSTGRES", QStringLiteral("names libpq options already; the terminals name their branch there"));
    QTemporaryDir folder;
    if (!folder.isValid())
        die("temporary folder", folder.errorString());

    // The Id128 form has 32 hexadecimal digits without braces or hyphens, so the name can stand
    // unquoted in the SQL statements below and does not collide with that of another run.
    const QString database = QStringLiteral("chain_") + QUuid::createUuid().toString(QUuid::Id128);
    int status = 0;
    try {
        adminExec(server, QStringLiteral("CREATE DATABASE %1").arg(database));
        QString connection = withDatabase(server, database);
        if (!connection.endsWith(u';'))
            connection += u';';
        platform::Connection watch(QStringLiteral("adcWatch"));
        watch.setConnectionString(connection);
        watch.open();
        const auto made = Clock::now();
        DemoDb::generateChainOnPostgres(watch.database(), branches, tickets, 200);
        // Enough orders in each branch for every terminal to depart its own share once: with the
        // defaults, 4 × 25 = 100.
        addTerminalOrders(watch.database(), perBranch * departuresEach);
        std::printf("# %d branches × %d closed tickets and 200 open orders, made in %.1f s; max_connections %d\n",
                    branches, tickets, msSince(made) / 1000,
                    single(watch.database(),
                           QStringLiteral("SELECT setting::int FROM pg_settings WHERE name = 'max_connections'")));
        std::printf("%-22s %9s %7s %7s %5s %8s %8s %8s %8s %9s %7s %7s\n", "run", "terminals", "unconn", "refused",
                    "lost", "dep p50", "dep p99", "brd p50", "brd p99", "dep/s", "w same", "w other");
        const Run one = run(connection, watch.database(), 1, perBranch, departuresEach, folder.path());
        print(qPrintable(QStringLiteral("1 branch × %1").arg(perBranch)), one);
        // Must come between the two runs, because the second starts from the same orders in the
        // first branch.
        putBack(watch.database());
        const Run all = run(connection, watch.database(), branches, perBranch, departuresEach, folder.path());
        print(qPrintable(QStringLiteral("%1 branches × %2").arg(branches).arg(perBranch)), all);
        std::printf("# times in ms; dep/s counts departures recorded a second with a board refresh before each; "
                    "w same / w other: lock waits seen on a session of the same / another branch (%d and %d samples)\n",
                    one.samples, all.samples);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_chain_terminals: %s\n", e.what());
        status = 1;
    }
    try {
        // Runs after a failed benchmark too. IF EXISTS covers a database that was never created,
        // and FORCE ends sessions that terminals may have left open. A failure here is reported
        // but leaves the exit status unchanged.
        adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_chain_terminals: the database %s stays: %s\n", qPrintable(database), e.what());
    }
    return status;
}
