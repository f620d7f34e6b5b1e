// The board on the screen, side by side in one run:
//  - the refresh tick (Timer1Timer: data service, board table, grid model and
//    the grid's repaint) against the same statement through the bare sqlite3
//    API, prepared once, every column of every row read (the honest limit),
//    at 1,000, 10,000 and 50,000 open orders;
//  - mark all and unmark all (the marking column's title click, repaint
//    included) at 10,000 orders, with and without a region filter, against
//    a refresh of the same board;
//  - memory per open order: the peak resident memory of a process that
//    shows the screen and refreshes it, less that of one showing an empty
//    board (each size measured in a process of its own).
// Every time is the median of several runs; the runs of each pair alternate.
#include "BenchSupport.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "server/BoardStatements.h"
#include "server/Srv_trk04510.h"
#include "tests/support/ScreenFixture.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const kFilial = "0001";
const char* const kLoja = "01";
// Three of the generator's ten neighbourhoods.
const QString kFiltroRegiao = QStringLiteral("CDREGIAOMUNI = '0001'");

[[noreturn]] void die(const char* what, const QString& detail)
{
    std::fprintf(stderr, "bench_board: %s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

// The high-water mark of this process's own memory (VmHWM): unlike
// getrusage's, it does not inherit the parent's across fork and exec.
long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        die("memory", status.errorString());
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    die("memory", QStringLiteral("no VmHWM"));
}

// The board statement through the bare sqlite3 API: prepared once, then per
// run bound, stepped to the end and every column read as the driver would.
class BareStatement {
public:
    explicit BareStatement(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die("open", QString::fromUtf8(sqlite3_errmsg(m_db)));
        if (sqlite3_prepare_v2(m_db, BoardStatements::kCarregaGridSqlite, -1, &m_stmt, nullptr) != SQLITE_OK)
            die("prepare", QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~BareStatement()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    int run()
    {
        sqlite3_reset(m_stmt);
        sqlite3_bind_text(m_stmt, sqlite3_bind_parameter_index(m_stmt, ":P_CDLOJA"), kLoja, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_stmt, sqlite3_bind_parameter_index(m_stmt, ":P_CDFILIAL"), kFilial, -1, SQLITE_STATIC);
        int rows = 0;
        const int columns = sqlite3_column_count(m_stmt);
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(m_stmt, c)) {
                case SQLITE_INTEGER: m_checksum += static_cast<unsigned long long>(sqlite3_column_int64(m_stmt, c)); break;
                case SQLITE_FLOAT: m_checksum += static_cast<unsigned long long>(sqlite3_column_double(m_stmt, c)); break;
                case SQLITE_NULL: ++m_checksum; break;
                default: {
                    const unsigned char* text = sqlite3_column_text(m_stmt, c);
                    const int bytes = sqlite3_column_bytes(m_stmt, c);
                    m_checksum += static_cast<unsigned long long>(bytes) + (bytes ? text[0] : 0);
                }
                }
            }
        }
        if (rc != SQLITE_DONE)
            die("step", QString::fromUtf8(sqlite3_errmsg(m_db)));
        return rows;
    }
    unsigned long long checksum() const { return m_checksum; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    unsigned long long m_checksum = 0;
};

// The screen on a copy of a generated board, shown (its show event loads the board).
class ShownScreen {
public:
    explicit ShownScreen(const QString& boardFile)
    {
        if (!QFile::remove(m_fixture.caminhoBanco()) || !QFile::copy(boardFile, m_fixture.caminhoBanco()))
            die("copy", boardFile);
        m_screen = m_fixture.criaEMostraTela();
    }
    TfrmControleSaidaEnt& screen() { return *m_screen; }
    QString file() const { return m_fixture.caminhoBanco(); }

    // What the operator waits for: the tick and the grid painted after it.
    void tick()
    {
        m_screen->Timer1Timer();
        QCoreApplication::processEvents();
    }
    void clickMarkingTitle()
    {
        m_screen->dbgControlEntregaTitleClick(0);
        QCoreApplication::processEvents();
    }
    void filterRegion(bool on)
    {
        m_screen->cdsConfigComanda->setFilter(on ? kFiltroRegiao : QString());
        m_screen->cdsConfigComanda->setFiltered(on);
        QCoreApplication::processEvents();
    }

private:
    ScreenFixture m_fixture;
    TfrmControleSaidaEnt* m_screen = nullptr;
};

QString generatedBoard(const QString& folder, int orders)
{
    const QString file = QStringLiteral("%1/board-%2.db").arg(folder).arg(orders);
    DemoDb::createSchemaDatabase(file);
    if (orders > 0)
        DemoDb::generateOpenOrders(file, orders, QString::fromLatin1(kFilial), QString::fromLatin1(kLoja));
    return file;
}

template <typename F>
double timed(F&& work)
{
    const auto start = Clock::now();
    work();
    return msSince(start);
}

struct Tick {
    double bare = 0, service = 0, screen = 0;
};

QVariant boardPacket()
{
    QVariant packet;
    if (Srv_trk04510::GetCarregaGrid(QString::fromLatin1(kFilial), QString::fromLatin1(kLoja), packet) != 0)
        die("GetCarregaGrid", packet.toString());
    return packet;
}

Tick measureTick(const QString& board, int orders, int repetitions)
{
    ShownScreen s(board);
    BareStatement bare(s.file());
    if (s.screen().cdsConfigComanda->recordCount() != orders || bare.run() != orders)
        die("row count", QStringLiteral("%1 expected").arg(orders));
    // The board table takes the service's rows without a copy.
    QVariant packet = boardPacket();
    s.screen().cdsConfigComanda->setData(packet);
    if (!s.screen().cdsConfigComanda->sharesRowsOf(platform::DataPacket::fromVariant(packet)))
        die("board load", QStringLiteral("the rows were copied"));
    packet = {};
    s.tick();   // warm-up of both
    // The service's part of a tick ends when the board table starts taking
    // its packet (the table announces the reset of its rows).
    Clock::time_point taking;
    QObject::connect(s.screen().cdsConfigComanda, &platform::MemTable::aboutToReset,
                     [&taking] { taking = Clock::now(); });
    std::vector<double> a, service, b;
    for (int i = 0; i < repetitions; ++i) {
        a.push_back(timed([&] { bare.run(); }));
        const auto start = Clock::now();
        s.tick();
        b.push_back(msSince(start));
        service.push_back(std::chrono::duration<double, std::milli>(taking - start).count());
    }
    if (bare.checksum() == 0)
        std::puts("");   // never: keeps the reads observable
    return {median(a), median(service), median(b)};
}

struct Marking {
    int shown = 0;
    double refresh = 0, mark = 0, unmark = 0;
};

Marking measureMarking(const QString& board, bool filtered, int repetitions)
{
    ShownScreen s(board);
    s.filterRegion(filtered);
    TfrmControleSaidaEnt& t = s.screen();
    std::vector<double> refresh, mark, unmark;
    for (int i = 0; i < repetitions; ++i) {
        refresh.push_back(timed([&] { s.tick(); }));
        mark.push_back(timed([&] { s.clickMarkingTitle(); }));
        if (t.QtdMarcados != t.cdsConfigComanda->recordCount())
            die("mark all", QString::number(t.QtdMarcados));
        unmark.push_back(timed([&] { s.clickMarkingTitle(); }));
        if (t.QtdMarcados != 0)
            die("unmark all", QString::number(t.QtdMarcados));
    }
    return {t.cdsConfigComanda->recordCount(), median(refresh), median(mark), median(unmark)};
}

// Child process: show the screen on the board, refresh it a few times,
// print the peak resident memory in KiB.
int memoryChild(const QString& board)
{
    ShownScreen s(board);
    for (int i = 0; i < 3; ++i)
        s.tick();
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

long childPeakKiB(const QString& self, const QString& board)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--memory"), board});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        die("memory child", board);
    bool ok = false;
    const long kib = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong(&ok);
    if (!ok)
        die("memory child output", board);
    return kib;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args.at(1) == u"--memory")
            return memoryChild(args.at(2));
        QTemporaryDir folder;
        if (!folder.isValid())
            die("temporary folder", folder.errorString());
        struct Size { int orders, repetitions; };
        const Size sizes[] = {{1000, 11}, {10000, 7}, {50000, 5}};
        QList<QString> boards;
        for (const Size& s : sizes)
            boards << generatedBoard(folder.path(), s.orders);

        std::printf("refresh tick: screen (service + table + model + grid) against the bare statement;\n"
                    "service: the tick's part until the board table takes the packet\n");
        std::printf("%8s %10s %12s %10s %12s %10s\n", "orders", "bare ms", "service ms", "tick ms", "service/bare",
                    "tick/bare");
        QList<Tick> ticks;
        for (int i = 0; i < 3; ++i) {
            const Tick t = measureTick(boards.at(i), sizes[i].orders, sizes[i].repetitions);
            ticks << t;
            std::printf("%8d %10.2f %12.2f %10.2f %12.2f %10.2f\n", sizes[i].orders, t.bare, t.service, t.screen,
                        t.service / t.bare, t.screen / t.bare);
            std::fflush(stdout);
        }
        // Per order, 50,000 against 10,000: 1.00 is linear.
        std::printf("growth per order 10,000 -> 50,000: tick %.2f, bare %.2f (1.00 = linear)\n\n",
                    (ticks[2].screen / 50000) / (ticks[1].screen / 10000), (ticks[2].bare / 50000) / (ticks[1].bare / 10000));

        std::printf("mark all / unmark all at 10,000 orders, against a refresh of the same board\n");
        std::printf("%10s %6s %11s %9s %11s %10s %12s\n", "filter", "shown", "refresh ms", "mark ms", "unmark ms",
                    "mark/ref", "unmark/ref");
        for (const bool filtered : {false, true}) {
            const Marking m = measureMarking(boards.at(1), filtered, 5);
            std::printf("%10s %6d %11.2f %9.2f %11.2f %10.2f %12.2f\n", filtered ? "region" : "none", m.shown, m.refresh,
                        m.mark, m.unmark, m.mark / m.refresh, m.unmark / m.refresh);
            std::fflush(stdout);
        }

        std::printf("\nmemory: peak RSS of the shown screen after three refreshes, less the empty board's\n");
        const long empty = childPeakKiB(args.at(0), generatedBoard(folder.path(), 0));
        std::printf("%8s %14s %16s\n", "orders", "peak MiB", "bytes per order");
        std::printf("%8d %14.1f %16s\n", 0, empty / 1024.0, "-");
        for (int i = 0; i < 3; ++i) {
            const long peak = childPeakKiB(args.at(0), boards.at(i));
            std::printf("%8d %14.1f %16.0f\n", sizes[i].orders, peak / 1024.0, (peak - empty) * 1024.0 / sizes[i].orders);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        die("failure", QString::fromUtf8(e.what()));
    }
    return 0;
}
