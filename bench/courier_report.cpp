// The couriers' report of a year, a month and a day on a store with 200,000
// closed tickets (about 110,000 sales a year with their delivery-desk
// movements), side by side in one run:
//   sqlite3  the report's two statements through the bare sqlite3 API
//            (prepared once, every column of every row read);
//   service  the exported getRelEntregadores (the packets the screen gets);
//   report   what the operator waits for: the service call, the figures of
//            every courier and the 42-column text.
// The three alternate; medians of the runs, and each ÷ sqlite3.
#include "BenchSupport.h"
#include "DepartureBench.h"
#include "SqliteBench.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "platform/Formats.h"
#include "server/CourierReportStatements.h"
#include "server/Srv_trk04510.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int kHistory = 200000;
constexpr int kRuns = 7;
const QDate kLastDay(2025, 3, 13); // the history's last day

// Midnight of the day as text, the form bound to the bare statement's period parameters: 13 March
// 2025 becomes "2025-03-13 00:00:00.000".
std::string stamp(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toStdString();
}

} // namespace

// Builds the history once, opens it both through the data service and through a read-only sqlite3
// handle, and measures each period kRuns times. Any failing step ends the benchmark instead of
// leaving a wrong figure in the medians.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
    QTemporaryDir folder;
    if (!folder.isValid())
        benchDie("temporary folder", qPrintable(folder.errorString()));
    const QString file = folder.filePath(QStringLiteral("history.db"));
    QElapsedTimer made;
    made.start();
    DemoDb::createSchemaDatabase(file);
    DemoDb::generateHistory(file, kHistory);
    std::printf("# %d closed tickets made in %.1f s\n", kHistory, double(made.elapsed()) / 1000.0);

    openDataService(file);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        benchDie("open", sqlite3_errmsg(raw));
    // Both statements are prepared here, outside the timed loop, so the bare side's times hold
    // only binding, running and reading.
    BareStatement couriers(raw, CourierReportStatements::kVendedores);
    BareStatement trips(raw, CourierReportStatements::kViagensSqlite);

    // The number of days counts both the first and the last day of the period.
    struct Period {
        const char* name;
        int days;
    };
    std::printf("%-6s %8s %11s %11s %11s %8s %8s\n", "period", "rows", "sqlite3 ms", "service ms", "report ms",
                "svc/sql", "rep/sql");
    for (const Period& p : {Period{"year", 365}, Period{"month", 30}, Period{"day", 1}}) {
        // One day is taken off because the last day belongs to the period. 30 days back from 13
        // March 2025 gives 12 February, and a single day gives 13 March itself.
        const QDate de = kLastDay.addDays(1 - p.days);
        const QString deText = de.toString(QStringLiteral("yyyy-MM-dd"));
        const QString ateText = kLastDay.toString(QStringLiteral("yyyy-MM-dd"));
        // Fresh for each period. The figures and text times are printed as a breakdown beside the
        // line and are not added to the report time.
        std::vector<double> bare, service, report, figures, text;
        int rows = 0;
        qsizetype orders = 0;
        for (int run = 0; run < kRuns; ++run) {
            Clock::time_point t = Clock::now();
            couriers.bind(":P_CDFILIAL", kFilial).run();
            // The end is bound as midnight after the last day, 2025-03-14 00:00:00.000, so that
            // the hours of the last day lie before it.
            trips.bind(":P_CDFILIAL", kFilial)
                .bind(":P_CDLOJA", "01")
                .bind(":P_DTINICIO", stamp(de))
                .bind(":P_DTFIM", stamp(kLastDay.addDays(1)))
                .run(&rows);
            bare.push_back(msSince(t));

            t = Clock::now();
            QVariant result;
            // Success takes both a return value of 0 and a list of two packets, which are handed
            // to the report below in that order.
            if (Srv_trk04510::getRelEntregadores(QStringLiteral("0001"), QStringLiteral("01"), deText, ateText, result)
                    != 0
                || result.toList().size() != 2)
                benchDie("getRelEntregadores", qPrintable(result.toString()));
            service.push_back(msSince(t));

            // Times the calculation and the text separately, on the packets the service call above
            // has just returned, so neither figure includes database work.
            t = Clock::now();
            const QVariantList pacotes = result.toList();
            const CourierReport::Relatorio sem = CourierReport::monta(
                platform::DataPacket::fromVariant(pacotes.at(0)), platform::DataPacket::fromVariant(pacotes.at(1)),
                QStringLiteral("0001"), QStringLiteral("01"), de, kLastDay, CourierReport::Ajustes(),
                QDateTime::currentDateTime());
            figures.push_back(msSince(t));
            t = Clock::now();
            const QString soTexto = CourierReportText::texto(sem);
            text.push_back(msSince(t));

            // The whole path again from the start, with a load of its own: the packets fetched
            // above are not reused, so this time stands alone.
            t = Clock::now();
            const CourierReport::Relatorio r = CourierReportLoad::carrega(QStringLiteral("0001"), QStringLiteral("01"),
                                                                          de, kLastDay, CourierReport::Ajustes(),
                                                                          QString(), QDateTime::currentDateTime());
            const QString texto = CourierReportText::texto(r);
            report.push_back(msSince(t));
            // Reads a result of both the figures and the text. An empty text would show as one
            // order too many.
            orders = r.total().pedidos + (texto.isEmpty() ? 1 : 0);
        }
        const double b = median(bare), s = median(service), r = median(report);
        // The two ratios divide the service and report medians by the bare one: 30 ms against 20
        // ms prints 1.50.
        std::printf("%-6s %8d %11.1f %11.1f %11.1f %8.2f %8.2f   (%lld orders; figures %.1f ms, text %.1f ms)\n",
                    p.name, rows, b, s, r, s / b, r / b, static_cast<long long>(orders), median(figures), median(text));
    }
    sqlite3_close(raw);
    // The data service is a global object, so it is deleted by hand and the pointer cleared before
    // the program ends.
    delete rdmControlEntradaSaida;
    rdmControlEntradaSaida = nullptr;
    return 0;
}
