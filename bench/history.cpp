// Cost of the store's past: a departure of 1, 10, 100 and 1000 orders and the
// arrival and closing of a 20-sale delivery, on a store with 2,000 closed
// tickets and on one with 200,000 (4,000 open orders on both). Each step runs
// through the exported functions (service) and as the same statements through
// the bare sqlite3 API on the same file (sqlite3: prepared once, every column
// read, the same indexes). Orders are put back outside the timing, and the
// log checkpointed; the two sides alternate. Prints medians, service ÷ sqlite3 and 200k ÷ 2k.
#include "BenchSupport.h"
#include "DeliveryBench.h"
#include "DepartureBench.h"
#include "SqliteBench.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "server/ClosingStatements.h"
#include "server/RecordingStatements.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace {

constexpr int kOpenOrders = 4000;

// Takes back what an arrival and closing wrote, so that the same delivery can arrive again. The
// delivery number stays on the sales, because both updates find their rows by it. One transaction
// makes it a single commit.
void putBackDelivery(sqlite3* db)
{
    benchExec(db, "BEGIN");
    benchExec(db, "UPDATE VENDA SET DTCHEGAVENDA = NULL WHERE NRENTREGAPEDVND = '0001999999'");
    benchExec(db,
              "UPDATE COMANDAVEN SET DTCHEGACMD = NULL, IDSTCOMANDA = '5', IDSITUPEDROT = NULL WHERE CDFILIAL = '0001' "
              "AND NRVENDAREST IN (SELECT NRVENDAREST FROM VENDA WHERE NRENTREGAPEDVND = '0001999999')");
    benchExec(db, "COMMIT");
}

// Arrival of the delivery, then each sale's payments and its closing.
struct BareArrival {
    BareStatement entregaVend, chegaOper, chegaCmd, valVenda, statusComanda;
    explicit BareArrival(sqlite3* db)
        : entregaVend(db, RecordingStatements::kEntregaVend), chegaOper(db, RecordingStatements::kUpdchegaOper),
          chegaCmd(db, RecordingStatements::kUpdChegaCmd), valVenda(db, ClosingStatements::kValVenda),
          statusComanda(db, ClosingStatements::kUpdStatusComanda)
    {
    }

    void run(sqlite3* db, const std::vector<Order>& sales)
    {
        // This read stands beside the service's getEntregaVend call. The one after BEGIN IMMEDIATE
        // is made inside the writing transaction, on the side that corresponds to SetGravaOper.
        entregaVend.bind(":P_NRENTREGAPEDVND", kDelivery).run();
        // IMMEDIATE takes the write lock at the start, not at the first update.
        benchExec(db, "BEGIN IMMEDIATE");
        entregaVend.bind(":P_NRENTREGAPEDVND", kDelivery).run();
        // All the sales arrive in one transaction: two updates for each sale, but a single commit.
        for (const Order& o : sales) {
            chegaOper.bind(":P_CDFILIAL", kFilial)
                .bind(":P_CDCAIXA", "001")
                .bind(":P_DTALTOPER", benchNow())
                .bind(":P_NRSEQVENDA", o.nrSeqVenda)
                .run();
            chegaCmd.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .bind(":P_DTCHEGACMD", benchNow())
                .run();
        }
        benchExec(db, "COMMIT");
        for (const Order& o : sales) {
            int rows = 0;
            valVenda.bind(":P_NRCOMANDA", o.nrComanda).bind(":P_CDFILIAL", kFilial).run(&rows);
            // Checks the data as well as the statement: a sale with no payment row, or with
            // several, would make this side do different work from the service, which insists on
            // one row too.
            if (rows != 1)
                benchDie("getValVenda", "one payment per sale expected");
            // Each sale is closed in a transaction of its own. For twenty sales, the whole run
            // therefore makes 21 commits, one for the arrival and twenty for the closings, and
            // commits weigh heavily in its time.
            benchExec(db, "BEGIN IMMEDIATE");
            statusComanda.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .bind(":P_DTSAIDACMD", benchNow())
                .run();
            benchExec(db, "COMMIT");
        }
    }
};

// The same steps through the exported functions: read the delivery, record its arrival, then fetch
// the payments and close each sale in turn. Every answer is checked, since a refused call would
// return early and look fast.
void arriveService(const std::vector<Order>& sales)
{
    const QString filial = QString::fromStdString(kFilial);
    QVariant result;
    if (Srv_trk04510::getEntregaVend(QString::fromStdString(kDelivery), result) != 0)
        benchDie("getEntregaVend", qPrintable(result.toString()));
    const int found = platform::DataPacket::fromVariant(result).rowCount();
    if (found != kDeliverySales)
        benchDie("getEntregaVend", "twenty sales expected");
    QVariant outcome;
    // Two things can go wrong here: the call itself, seen in a return value other than 0, and the
    // recording, seen in an outcome that is not true.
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
        // Here an empty text means success; any other text is treated as the reason for a refusal
        // and printed.
        if (Srv_trk04510::setFechaVenda(filial, comanda, QString::fromStdString(o.nrVendaRest), QString(), result) != 0
            || !result.toString().isEmpty())
            benchDie("setFechaVenda", qPrintable(result.toString()));
    }
}

// Each timed side starts on an empty write-ahead log: what putting the orders
// back wrote is checkpointed here, outside the timing, not by whichever side's
// commit happens to take the log past its limit.
void emptyLog(sqlite3* db)
{
    // RESTART copies the log into the database and also waits for readers to leave it, so that the
    // next writer begins at the start of the log.
    benchExec(db, "PRAGMA wal_checkpoint(RESTART)");
}

// The median times of one step on one store, in milliseconds, kept for the comparison of the two
// stores at the end.
struct Figure {
    double bare = 0, service = 0;
};

} // namespace

// Handles one store after the other: makes its file, opens it on both sides, measures the
// departures and then the arrival, and closes it. The growth table comes last because it needs the
// figures of both stores.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        benchDie("temporary folder", qPrintable(folder.errorString()));

    // The closing table looks its figures up under these same two numbers, so a change here has to
    // be made there as well.
    const int histories[] = {2000, 200000};
    const int sizes[] = {1, 10, 100, 1000};
    std::map<int, std::map<std::string, Figure>> figures;
    std::printf("%9s %-16s %12s %12s %8s\n", "history", "step", "sqlite3 ms", "service ms", "svc/sql");
    for (const int history : histories) {
        const QString file = folder.filePath(QStringLiteral("history-%1.db").arg(history));
        QElapsedTimer made;
        made.start();
        DemoDb::createSchemaDatabase(file);
        DemoDb::generateHistory(file, history);
        DemoDb::generateOpenOrders(file, kOpenOrders);
        std::printf("# %d closed tickets and %d open orders made in %.1f s\n", history, kOpenOrders,
                    double(made.elapsed()) / 1000.0);

        openDataService(file);
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            benchDie("open", sqlite3_errmsg(raw));
        // The data service has the same file open. If it holds a lock, this handle waits up to
        // five seconds instead of failing at once.
        sqlite3_busy_timeout(raw, 5000);

        const std::vector<Order> orders = openOrders(raw);
        // The first 1,000 orders are for the departures, the largest size measured, and the next
        // kDeliverySales for the delivery. The two groups do not overlap, so putting one back does
        // not disturb the other.
        if (orders.size() < 1000 + kDeliverySales)
            benchDie("open orders", "too few");
        markBenchOrders(raw, orders, 1000);
        const std::vector<Order> sales(orders.begin() + 1000, orders.begin() + 1000 + kDeliverySales);
        prepareDelivery(raw, orders, 1000);

        BareDeparture bareDeparture(raw);
        for (const int size : sizes) {
            // Built before the clock starts, so the service's time does not include making the
            // packet.
            const QVariant packet = markedOrders(orders, size);
            // Large departures take longer and are repeated less: 1,000 orders run 5 times, 100
            // orders 11 times, and 1 or 10 orders 21 times, each plus the warm-up.
            const int repetitions = size >= 1000 ? 5 : size >= 100 ? 11 : 21;
            std::vector<double> a, b;
            for (int i = 0; i <= repetitions; ++i) { // the first of each is a warm-up
                // The order matters: putting back writes to the log, so the log is emptied after
                // it and right before the clock starts.
                putBackDepartures(raw);
                emptyLog(raw);
                auto start = Clock::now();
                bareDeparture.run(raw, orders, size);
                const double bare = msSince(start);
                // The bare side has just departed these very orders, so they are put back again
                // before the service departs them.
                putBackDepartures(raw);
                emptyLog(raw);
                start = Clock::now();
                departService(packet);
                const double service = msSince(start);
                // Round 0 fills the caches and is dropped on both sides, so the medians rest on
                // equal numbers of runs.
                if (i > 0) {
                    a.push_back(bare);
                    b.push_back(service);
                }
            }
            const std::string step = "departure " + std::to_string(size);
            figures[history][step] = {median(a), median(b)};
            std::printf("%9d %-16s %12.3f %12.3f %8.2f\n", history, step.c_str(), median(a), median(b),
                        median(b) / median(a));
            std::fflush(stdout);
        }
        // The last round leaves its orders departed; this returns the store to its open orders
        // before the arrival is measured.
        putBackDepartures(raw);

        BareArrival bareArrival(raw);
        std::vector<double> a, b;
        // Twelve rounds, of which the first is the warm-up, leave eleven times for each side.
        for (int i = 0; i <= 11; ++i) {
            putBackDelivery(raw);
            emptyLog(raw);
            auto start = Clock::now();
            bareArrival.run(raw, sales);
            const double bare = msSince(start);
            putBackDelivery(raw);
            emptyLog(raw);
            start = Clock::now();
            arriveService(sales);
            const double service = msSince(start);
            if (i > 0) {
                a.push_back(bare);
                b.push_back(service);
            }
        }
        figures[history]["arrival+closing"] = {median(a), median(b)};
        std::printf("%9d %-16s %12.3f %12.3f %8.2f\n", history, "arrival+closing", median(a), median(b),
                    median(b) / median(a));
        std::fflush(stdout);

        // The global data service belongs to this store's file. It has to go before the next round
        // of the loop opens one on the other file.
        delete rdmControlEntradaSaida;
        rdmControlEntradaSaida = nullptr;
        sqlite3_close(raw);
    }

    std::printf("\n%-16s %14s %14s\n", "step", "sqlite3 200k/2k", "service 200k/2k");
    // Steps come in text order, not in the order they were measured: "arrival+closing" first, then
    // the departures. Both stores ran the same steps, so each lookup in the larger one finds its
    // figure.
    for (const auto& [step, small] : figures[2000]) {
        const Figure& big = figures[200000][step];
        // Each side is compared with itself: 3 ms on the large store against 2 ms on the small one
        // prints 1.50, just within the aim.
        std::printf("%-16s %14.2f %14.2f\n", step.c_str(), big.bare / small.bare, big.service / small.service);
    }
    // The aims are only printed for the reader. Nothing compares the figures with them, and the
    // exit status stays 0 when they are missed.
    std::printf("aims: service/sqlite3 <= 1.5, 200k/2k <= 1.5\n");
    return 0;
}
