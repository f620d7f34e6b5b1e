// Eight terminals dispatching at once on one file with 200,000 closed
// tickets: eight processes, 50 departures of 4 orders each, started at the
// same moment. Once with the exported SetGravaOper (service: the
// connection's own wait, served in turn), once with the same statements
// through the bare sqlite3 API and SQLite's own busy time-out of 5 s
// (sqlite3). Prints refusals and the time of a departure, wait included:
// median, 99th percentile, worst, and the slowest terminal's total against
// the fastest's.
//
//   bench_terminals                     the whole run
//   bench_terminals --terminal ...      one terminal (started by the run)
#include "BenchSupport.h"
#include "DepartureBench.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

// The same executable plays two parts. main builds the database and calls runAll once per mode;
// runAll starts the terminals as child processes, releases them by creating a file they poll for,
// and turns the lines they print into one table row. Both rounds use the same database file, one
// after the other, so each begins with putBackDepartures. The constants fix the orders a round
// needs, 8 x 50 x 4 = 1600, which must stay within the 4000 that main generates.
constexpr int kTerminals = 8;
constexpr int kDepartures = 50;
constexpr int kOrdersPerDeparture = 4;

// One terminal: its share of the open orders, one departure after another.
// Prints "ok <ms>" or "refused <text>" per departure.
int terminal(const QStringList& args)
{
    const QString mode = args.at(2);
    const QString file = args.at(3);
    const QString startFile = args.at(4);
    const int index = args.at(5).toInt();

    sqlite3* raw = nullptr;
    // Opened in both modes, because the list of orders is read through it; in service mode the
    // departures do not use it.
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        benchDie("open", sqlite3_errmsg(raw));
    sqlite3_busy_timeout(raw, 5000);
    const std::vector<Order> orders = openOrders(raw);
    // Slices of 200 orders that never overlap, provided every terminal reads the same list:
    // terminal 3 takes positions 600 to 799.
    const size_t first = size_t(index) * kDepartures * kOrdersPerDeparture;
    if (orders.size() < first + kDepartures * kOrdersPerDeparture)
        benchDie("open orders", "too few");

    const bool service = mode == QLatin1String("service");
    // Stays null in service mode. Either side is set up before the start signal, which keeps that
    // cost out of the timings.
    std::unique_ptr<BareDeparture> bare;
    if (service) {
        openDataService(file);
    } else {
        bare = std::make_unique<BareDeparture>(raw);
    }
    std::vector<QVariant> packets;
    // Packets are built ahead so the clock covers the dispatch alone. For terminal 1, departure 2
    // starts at order 200 + 2 x 4 = 208.
    for (int d = 0; d < kDepartures; ++d)
        packets.push_back(markedOrders(orders, kOrdersPerDeparture, {}, first + size_t(d) * kOrdersPerDeparture));

    // A short poll of about 0.2 ms keeps the terminals' starts close together.
    while (!QFile::exists(startFile))
        QThread::usleep(200);
    for (int d = 0; d < kDepartures; ++d) {
        const auto start = Clock::now();
        QString serviceRefusal;
        std::string bareRefusal;
        const bool ok = service ? departService(packets[size_t(d)], &serviceRefusal)
                                : bare->run(raw, orders, kOrdersPerDeparture, first + size_t(d) * kOrdersPerDeparture,
                                            &bareRefusal);
        const double ms = msSince(start);
        if (ok)
            std::printf("ok %.3f\n", ms);
        else
            std::printf("refused %s\n", service ? qPrintable(serviceRefusal.simplified()) : bareRefusal.c_str());
    }
    std::fflush(stdout);
    // Built on raw, so it must go first: sqlite3_close refuses a connection that still has
    // unfinalized statements.
    bare.reset();
    delete rdmControlEntradaSaida;
    sqlite3_close(raw);
    // Refusals still end in 0; runAll takes any other exit code as a failed terminal and stops the
    // benchmark.
    return 0;
}

// Picks a measured value by rounding to the nearest rank, without interpolating. With 400 values,
// p 0.99 gives 0.99 x 399 + 0.5 = 395.51, so index 395; p 0.5 gives index 200, the upper of the
// two middle ones. The vector is taken by value because it is sorted here.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void runAll(const QString& mode, const QString& file, const QTemporaryDir& folder, sqlite3* raw)
{
    putBackDepartures(raw);
    // One name per mode: the first round's file stays in the folder and would release the second
    // round's terminals at once.
    const QString go = folder.filePath(QStringLiteral("go-") + mode);
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int t = 0; t < kTerminals; ++t) {
        auto p = std::make_unique<QProcess>();
        // Five arguments plus the program path make the six that main checks for, and terminal
        // reads them by position.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--terminal"), mode, file, go, QString::number(t)});
        if (!p->waitForStarted())
            benchDie("terminal", "did not start");
        terminals.push_back(std::move(p));
    }
    QThread::msleep(1500); // every terminal connected and waiting
    QFile(go).open(QIODevice::WriteOnly);

    std::vector<double> times;
    std::vector<double> totals;
    int refused = 0;
    int locked = 0;
    QString example;
    for (auto& p : terminals) {
        // Waits up to ten minutes for each terminal in turn; the others keep running meanwhile.
        if (!p->waitForFinished(600000) || p->exitCode() != 0)
            benchDie("terminal", qPrintable(QString::fromUtf8(p->readAllStandardError())));
        double total = 0;
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("ok ")) {
                // Only completed departures enter the times and the total, so the wait of a
                // refused one appears in neither.
                times.push_back(line.mid(3).toDouble());
                total += times.back();
            } else if (line.startsWith("refused ")) {
                ++refused;
                // Adds 1 when the text holds "locked", as SQLite's "database is locked" does;
                // other refusals count only in refused.
                locked += line.contains("locked");
                // Overwritten each time, so the last refusal read is the one printed.
                example = QString::fromUtf8(line.mid(8));
            }
        }
        totals.push_back(total);
    }
    std::sort(totals.begin(), totals.end());
    // The last column divides the largest total by the smallest; it prints 0 when some terminal
    // completed nothing, which avoids a division by zero.
    std::printf("%-8s %6zu %8d %7d %9.2f %9.2f %9.2f %13.2f\n", qPrintable(mode), times.size(), refused, locked,
                percentile(times, 0.5), percentile(times, 0.99),
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()),
                totals.front() > 0 ? totals.back() / totals.front() : 0.0);
    if (!example.isEmpty())
        std::printf("         refusal: %s\n", qPrintable(example));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Must come before any set-up, or each terminal would build a database of its own.
    if (args.size() == 6 && args.at(1) == QLatin1String("--terminal"))
        return terminal(args);

    QTemporaryDir folder;
    if (!folder.isValid())
        benchDie("temporary folder", qPrintable(folder.errorString()));
    const QString file = folder.filePath(QStringLiteral("terminals.db"));
    DemoDb::createSchemaDatabase(file);
    DemoDb::generateHistory(file, 200000);
    DemoDb::generateOpenOrders(file, 4000);
    {
        // The service's set-up once: WAL and the statistics.
        qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(file).toUtf8());
        rdmControlEntradaSaida = new TrdmControlEntradaSaida;
        rdmControlEntradaSaida->adcControlEntradaSaida.open();
        delete rdmControlEntradaSaida;
        rdmControlEntradaSaida = nullptr;
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        benchDie("open", sqlite3_errmsg(raw));
    sqlite3_busy_timeout(raw, 5000);
    markBenchOrders(raw, openOrders(raw), size_t(kTerminals) * kDepartures * kOrdersPerDeparture);

    std::printf("%d terminals x %d departures of %d orders, 200,000 closed tickets; ms per departure, wait included\n",
                kTerminals, kDepartures, kOrdersPerDeparture);
    std::printf("%-8s %6s %8s %7s %9s %9s %9s %13s\n", "side", "done", "refused", "locked", "p50", "p99", "worst",
                "slowest/fast");
    runAll(QStringLiteral("sqlite3"), file, folder, raw);
    runAll(QStringLiteral("service"), file, folder, raw);
    // Closed before folder goes out of scope and removes the database file, since Windows cannot
    // delete a file that is still open.
    sqlite3_close(raw);
    return 0;
}
