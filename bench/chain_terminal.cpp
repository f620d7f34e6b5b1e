// One terminal of bench_chain_terminals: connects the data service to the
// database of DELIVERY_CONNECTION, waits until the start file exists, then
// refreshes its branch's board and departs one order, count times (orders
// T<first> … of register "009"). One line per action:
//   B <ms>                 board refresh
//   D <ms> ok              departure recorded
//   D <ms> fail <text>     departure refused
// Exits 0, or 1 when it could not connect.
#include "server/MarkedOrdersFields.h"
#include "server/Srv_trk04510.h"

#include "platform/DataPacket.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s <start file> <branch> <first> <count>\n", argv[0]);
        return 3;
    }
    const QString branch = args[2];
    const int first = args[3].toInt(), count = args[4].toInt();
    rdmControlEntradaSaida = new TrdmControlEntradaSaida();
    try {
        rdmControlEntradaSaida->adcControlEntradaSaida.setConnected(true);
    } catch (const std::exception& e) {
        std::printf("connect %s\n", e.what());
        return 1;
    }
    while (!QFile::exists(args[1]))
        QThread::usleep(500);

    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (int i = first; i < first + count; ++i) {
        QVariant result;
        auto start = Clock::now();
        Srv_trk04510::GetCarregaGrid(branch, QStringLiteral("01"), result);
        std::printf("B %.3f\n", ms(start));
        const QString n = QStringLiteral("T%1").arg(i);
        const QVariant packet = platform::DataPacket(Srv_trk04510::markedOrdersFields(),
                                                     {{n, n, QStringLiteral("Ana"), QString(), QString(),
                                                       QStringLiteral("DLV_") + n, QStringLiteral("009")}})
                                    .toVariant();
        start = Clock::now();
        Srv_trk04510::SetGravaOper(branch, QString(), QString(), QString(), QString(), QString(),
                                   QStringLiteral("0007"), packet, true, QString(), result);
        const double took = ms(start);
        if (result.typeId() == QMetaType::Bool && result.toBool())
            std::printf("D %.3f ok\n", took);
        else
            std::printf("D %.3f fail %s\n", took, result.toString().replace(u'\n', u' ').toUtf8().constData());
    }
    std::fflush(stdout);
    delete rdmControlEntradaSaida;
    return 0;
}
