// Board load cost: the data service's GetCarregaGrid plus loading its packet
// into an in-memory table (b), against the same statement run on the same
// file through the bare sqlite3 C API reading every column of every row (a).
// Both run side by side in one process at 100, 1,000 and 10,000 open orders;
// each figure is the median of several runs. (b) is checked once per size to
// deliver what the screen needs. Prints b/a per size, the growth
// of b from 1,000 to 10,000 rows (time ratio / 10; 1.0 is linear) and the
// peak resident memory.
#include "BenchSupport.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "platform/DataPacket.h"
#include "platform/MemTable.h"
#include "server/BoardStatements.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const kFilial = "0001";
const char* const kLoja = "01";

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;   // KiB on Linux
}

[[noreturn]] void die(const char* what, const char* detail)
{
    std::fprintf(stderr, "bench_board: %s: %s\n", what, detail);
    std::exit(1);
}

// (a) Prepare, bind, step every row and read every column as the driver
// would hand it over; returns the row count. The checksum keeps the reads.
int runRaw(sqlite3* db, unsigned long long& checksum)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, BoardStatements::kCarregaGridSqlite, -1, &stmt, nullptr) != SQLITE_OK)
        die("prepare", sqlite3_errmsg(db));
    sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":P_CDLOJA"), kLoja, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":P_CDFILIAL"), kFilial, -1, SQLITE_STATIC);
    int rows = 0;
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: checksum += static_cast<unsigned long long>(sqlite3_column_int64(stmt, c)); break;
            case SQLITE_FLOAT: checksum += static_cast<unsigned long long>(sqlite3_column_double(stmt, c)); break;
            case SQLITE_NULL: ++checksum; break;
            default: {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                const int bytes = sqlite3_column_bytes(stmt, c);
                checksum += static_cast<unsigned long long>(bytes) + (bytes ? text[0] : 0);
            }
            }
        }
    }
    if (rc != SQLITE_DONE)
        die("step", sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return rows;
}

// (b) The exported function and the screen's load of its packet.
int runService(void (*check)(const platform::MemTable&) = nullptr)
{
    QVariant result;
    const int status = Srv_trk04510::GetCarregaGrid(QString::fromLatin1(kFilial), QString::fromLatin1(kLoja), result);
    if (status != 0 || result.typeId() == QMetaType::QString)
        die("GetCarregaGrid", qPrintable(result.toString()));
    platform::MemTable table;
    table.setData(result);
    if (check)
        check(table);
    return table.recordCount();
}

// What the screen needs of (b), checked once per size outside the timing:
// the 26 board columns, every row filled, departure times as date-times.
void checkBoard(const platform::MemTable& table)
{
    if (table.fieldCount() != 26)
        die("board columns", qPrintable(QString::number(table.fieldCount())));
    const int order = table.fieldIndex(QStringLiteral("DSCOMANDA"));
    const int departure = table.fieldIndex(QStringLiteral("DTSAIDAVENDA"));
    int dated = 0;
    for (int r = 0; r < table.recordCount(); ++r) {
        const int row = table.visibleRowIndex(r);
        if (table.rowValue(row, order).typeId() != QMetaType::QString)
            die("board row", "order label missing");
        const QVariant v = table.rowValue(row, departure);
        if (v.isValid() && v.typeId() != QMetaType::QDateTime)
            die("departure time", v.typeName());
        dated += v.isValid();
    }
    if (table.recordCount() > 1 && dated == 0)
        die("departure time", "no order on its way");
}

struct Figures {
    int rows = 0;
    double raw = 0, service = 0;
};

Figures measure(const QString& folder, int orders, int repetitions)
{
    const QString file = QStringLiteral("%1/board-%2.db").arg(folder).arg(orders);
    DemoDb::createSchemaDatabase(file);
    DemoDb::generateOpenOrders(file, orders, QString::fromLatin1(kFilial), QString::fromLatin1(kLoja));

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        die("open", sqlite3_errmsg(raw));

    qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(file).toUtf8());
    rdmControlEntradaSaida = new TrdmControlEntradaSaida;
    rdmControlEntradaSaida->adcControlEntradaSaida.open();

    unsigned long long checksum = 0;
    Figures f;
    // One warm-up of each: page cache, statement preparation, first-open hooks.
    const int rawRows = runRaw(raw, checksum);
    f.rows = runService(checkBoard);
    if (rawRows != orders || f.rows != orders)
        die("row count", qPrintable(QStringLiteral("%1 pedidos, sqlite3 %2, serviço %3").arg(orders).arg(rawRows).arg(f.rows)));

    std::vector<double> a, b;
    for (int i = 0; i < repetitions; ++i) {
        auto start = Clock::now();
        runRaw(raw, checksum);
        a.push_back(msSince(start));
        start = Clock::now();
        runService();
        b.push_back(msSince(start));
    }
    f.raw = median(a);
    f.service = median(b);

    delete rdmControlEntradaSaida;
    rdmControlEntradaSaida = nullptr;
    sqlite3_close(raw);
    if (checksum == 0)
        std::puts("");   // never: keeps the reads observable
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        die("temporary folder", qPrintable(folder.errorString()));

    struct Size { int orders, repetitions; };
    const Size sizes[] = {{100, 15}, {1000, 11}, {10000, 7}};

    std::printf("%8s %12s %12s %8s %14s\n", "rows", "a sqlite3 ms", "b service ms", "b/a", "peak RSS MiB");
    double a1000 = 0, a10000 = 0, b1000 = 0, b10000 = 0, ratio10000 = 0;
    try {
        for (const Size& s : sizes) {
            const Figures f = measure(folder.path(), s.orders, s.repetitions);
            const double ratio = f.service / f.raw;
            std::printf("%8d %12.3f %12.3f %8.2f %14.1f\n", f.rows, f.raw, f.service, ratio, peakRssKiB() / 1024.0);
            std::fflush(stdout);
            if (s.orders == 1000) {
                a1000 = f.raw;
                b1000 = f.service;
            }
            if (s.orders == 10000) {
                a10000 = f.raw;
                b10000 = f.service;
                ratio10000 = ratio;
            }
        }
    } catch (const std::exception& e) {
        die("failure", e.what());
    }
    const double growth = (b10000 / b1000) / 10.0;
    const double growthRaw = (a10000 / a1000) / 10.0;
    std::printf("growth of b from 1,000 to 10,000 rows: %.2f (1.00 = linear)\n", growth);
    // The bare statement's own growth in the same run: its ORDER BY is n log n,
    // and the machine moves both figures alike. What the service adds must not
    // grow faster than the statement does.
    std::printf("growth of a from 1,000 to 10,000 rows: %.2f (reference)\n", growthRaw);
    std::printf("goal b/a <= 1.5 at 10,000 rows: %s; b grows no faster than a (5%% noise allowed): %s\n",
                ratio10000 <= 1.5 ? "met" : "NOT met", growth <= std::max(1.0, growthRaw) * 1.05 ? "met" : "NOT met");
    std::printf("peak RSS: %.1f MiB\n", peakRssKiB() / 1024.0);
    return 0;
}
