// The board on the screen, side by side in one run:
//  - the refresh tick (Timer1Timer: data service, board table, grid model and
//    the grid's repaint) against the same statement through the bare sqlite3
//    API, prepared once, every column of every row read (the honest limit),
//    at 1,000, 10,000 and 50,000 open orders, with the board unchanged
//    between ticks, with 5 % of its orders changed and with all of them
//    changed (the data service takes unchanged rows from its last result);
//  - mark all and unmark all (the marking column's title click, repaint
//    included) at 10,000 orders, with and without a region filter, against
//    a refresh of the same board;
//  - memory per open order: the peak resident memory of a process that
//    shows the screen and refreshes it, the same three ways, less that of
//    one showing an empty board (each figure from a process of its own).
// Every time is the median of several runs; the runs of each pair alternate.
#include "BenchSupport.h"
#include "GeneratedBoard.h"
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
                case SQLITE_INTEGER:
                    m_checksum += static_cast<unsigned long long>(sqlite3_column_int64(m_stmt, c));
                    break;
                case SQLITE_FLOAT:
                    m_checksum += static_cast<unsigned long long>(sqlite3_column_double(m_stmt, c));
                    break;
                case SQLITE_NULL:
                    ++m_checksum;
                    break;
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

// What changes between two ticks, outside the timing: a share of the orders
// (another one each round) gets a new departure time.
class BoardChanges {
public:
    BoardChanges(const QString& file, int percent) : m_percent(percent)
    {
        if (percent > 0
            && sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("open for changes", QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~BoardChanges() { sqlite3_close(m_db); }
    BoardChanges(const BoardChanges&) = delete;
    BoardChanges& operator=(const BoardChanges&) = delete;

    void apply()
    {
        if (m_percent <= 0)
            return;
        ++m_round;
        const QByteArray sql = QStringLiteral("UPDATE VENDA SET DTSAIDAVENDA = '2025-03-14 19:%1:%2' "
                                              "WHERE (rowid + %3) % 100 < %4")
                                   .arg(m_round / 60 % 60, 2, 10, QChar(u'0'))
                                   .arg(m_round % 60, 2, 10, QChar(u'0'))
                                   .arg(m_round * 37)
                                   .arg(m_percent)
                                   .toUtf8();
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            die("changes", QString::fromUtf8(error ? error : "?"));
    }

private:
    sqlite3* m_db = nullptr;
    int m_percent = 0;
    int m_round = 0;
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

Tick measureTick(const QString& board, int orders, int changedPercent, int repetitions)
{
    ShownScreen s(board);
    BareStatement bare(s.file());
    BoardChanges changes(s.file(), changedPercent);
    if (s.screen().cdsConfigComanda->recordCount() != orders || bare.run() != orders)
        die("row count", QStringLiteral("%1 expected").arg(orders));
    // The board table takes the service's rows without a copy.
    QVariant packet = boardPacket();
    s.screen().cdsConfigComanda->setData(packet);
    if (!s.screen().cdsConfigComanda->sharesRowsOf(platform::DataPacket::fromVariant(packet)))
        die("board load", QStringLiteral("the rows were copied"));
    packet = {};
    s.tick(); // warm-up of both
    // The service's part of a tick ends when the board table starts taking
    // its packet (the table announces the reset of its rows).
    Clock::time_point taking;
    QObject::connect(s.screen().cdsConfigComanda, &platform::MemTable::aboutToReset,
                     [&taking] { taking = Clock::now(); });
    std::vector<double> a, service, b;
    for (int i = 0; i < repetitions; ++i) {
        changes.apply();
        a.push_back(timed([&] { bare.run(); }));
        const auto start = Clock::now();
        s.tick();
        b.push_back(msSince(start));
        service.push_back(std::chrono::duration<double, std::milli>(taking - start).count());
    }
    if (bare.checksum() == 0)
        std::puts(""); // never: keeps the reads observable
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
int memoryChild(const QString& board, int changedPercent)
{
    ShownScreen s(board);
    BoardChanges changes(s.file(), changedPercent);
    for (int i = 0; i < 3; ++i) {
        changes.apply();
        s.tick();
    }
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

long childPeakKiB(const QString& self, const QString& board, int changedPercent)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--memory"), board, QString::number(changedPercent)});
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
        if (args.size() == 4 && args.at(1) == u"--memory")
            return memoryChild(args.at(2), args.at(3).toInt());
        QTemporaryDir folder;
        if (!folder.isValid())
            die("temporary folder", folder.errorString());
        struct Size {
            int orders, repetitions;
        };
        const Size sizes[] = {{1000, 11}, {10000, 7}, {50000, 5}};
        QList<QString> boards;
        for (const Size& s : sizes)
            boards << generatedBoard(folder.path(), s.orders);

        const int changes[] = {0, 5, 100};
        std::printf("refresh tick: screen (service + table + model + grid) against the bare statement;\n"
                    "service: the tick's part until the board table takes the packet;\n"
                    "changed: orders changed in the database before each tick\n");
        std::printf("%8s %8s %10s %12s %10s %13s %10s\n", "orders", "changed", "bare ms", "service ms", "tick ms",
                    "service/bare", "tick/bare");
        Tick ticks[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int c = 0; c < 3; ++c) {
                const Tick t = measureTick(boards.at(i), sizes[i].orders, changes[c], sizes[i].repetitions);
                ticks[i][c] = t;
                std::printf("%8d %7d%% %10.2f %12.2f %10.2f %13.2f %10.2f\n", sizes[i].orders, changes[c], t.bare,
                            t.service, t.screen, t.service / t.bare, t.screen / t.bare);
                std::fflush(stdout);
            }
        }
        // Per order, 50,000 against 10,000: 1.00 is linear.
        std::printf("growth per order 10,000 -> 50,000 (1.00 = linear):");
        for (int c = 0; c < 3; ++c)
            std::printf(" %d%% changed: tick %.2f, bare %.2f;", changes[c],
                        (ticks[2][c].screen / 50000) / (ticks[1][c].screen / 10000),
                        (ticks[2][c].bare / 50000) / (ticks[1][c].bare / 10000));
        std::printf("\n\n");

        std::printf("mark all / unmark all at 10,000 orders, against a refresh of the same board\n");
        std::printf("%10s %6s %11s %9s %11s %10s %12s\n", "filter", "shown", "refresh ms", "mark ms", "unmark ms",
                    "mark/ref", "unmark/ref");
        for (const bool filtered : {false, true}) {
            const Marking m = measureMarking(boards.at(1), filtered, 5);
            std::printf("%10s %6d %11.2f %9.2f %11.2f %10.2f %12.2f\n", filtered ? "region" : "none", m.shown,
                        m.refresh, m.mark, m.unmark, m.mark / m.refresh, m.unmark / m.refresh);
            std::fflush(stdout);
        }

        std::printf("\nmemory: peak RSS of the shown screen after three refreshes, less the empty board's,\n"
                    "in bytes per order, by the orders changed before each refresh\n");
        const long empty = childPeakKiB(args.at(0), generatedBoard(folder.path(), 0), 0);
        std::printf("empty board: %.1f MiB\n", empty / 1024.0);
        std::printf("%8s %12s %12s %12s\n", "orders", "0% changed", "5% changed", "100% changed");
        for (int i = 0; i < 3; ++i) {
            std::printf("%8d", sizes[i].orders);
            for (const int c : changes) {
                const long peak = childPeakKiB(args.at(0), boards.at(i), c);
                std::printf(" %12.0f", (peak - empty) * 1024.0 / sizes[i].orders);
                std::fflush(stdout);
            }
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        die("failure", QString::fromUtf8(e.what()));
    }
    return 0;
}
