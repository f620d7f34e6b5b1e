// One terminal for the multi-process recording tests: connects the data
// service to the database of DELIVERY_CONNECTION and records the departure
// of orders first .. first+count-1 (ticket and sale number i, register
// "001"; a negative count lists first, first-1, … instead, so two terminals
// can hand the same orders in opposite order), in one call or split into as
// many calls as departures says. With a
// start file named, it waits until that file exists, so that several
// terminals start at the same moment.
//
//   server_recording_terminal <start file or -> <branch> <courier> <first> <count> [departures]
//
// Prints "begin" before the first call and each call's outcome after it;
// exits 0 when every outcome is true, 1 for any other outcome, 2 for a
// negative status.
#include "server/MarkedOrdersFields.h"
#include "server/Srv_trk04510.h"

#include "platform/DataPacket.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 && args.size() != 7) {
        std::fprintf(stderr, "usage: %s <start file|-> <branch> <courier> <first> <count> [departures]\n", argv[0]);
        return 3;
    }
    const QString startFile = args.at(1);
    const int first = args.at(4).toInt();
    const int count = args.at(5).toInt();
    const int departures = args.size() == 7 ? qMax(1, args.at(6).toInt()) : 1;

    QList<int> numbers;
    for (int k = 0; k < qAbs(count); ++k)
        numbers << (count < 0 ? first - k : first + k);
    QList<QVariant> packets;
    const int perDeparture = (int(numbers.size()) + departures - 1) / departures;
    for (int from = 0; from < numbers.size(); from += perDeparture) {
        QList<QVariantList> rows;
        for (int k = from; k < qMin(from + perDeparture, int(numbers.size())); ++k) {
            const int i = numbers[k];
            rows << QVariantList{QString::number(i),
                                 QString::number(i),
                                 QStringLiteral("Ana"),
                                 QString(),
                                 QString(),
                                 QStringLiteral("DLV_%1").arg(i),
                                 QStringLiteral("001")};
        }
        packets << platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
    }

    rdmControlEntradaSaida = new TrdmControlEntradaSaida();
    try {
        rdmControlEntradaSaida->adcControlEntradaSaida.setConnected(true);
    } catch (const std::exception& e) {
        std::printf("connect: %s\n", e.what());
        return 1;
    }

    if (startFile != QLatin1String("-"))
        while (!QFile::exists(startFile))
            QThread::usleep(200);

    std::printf("begin\n");
    std::fflush(stdout);
    int exitCode = 0;
    for (const QVariant& packet : packets) {
        QVariant outcome;
        const int status = Srv_trk04510::SetGravaOper(args.at(2), QString(), QString(), QString(), QString(), QString(),
                                                      args.at(3), packet, true, QString(), outcome);
        std::printf("%s\n", outcome.toString().toUtf8().constData());
        std::fflush(stdout);
        if (status != 0)
            exitCode = 2;
        else if (exitCode == 0 && !(outcome.typeId() == QMetaType::Bool && outcome.toBool()))
            exitCode = 1;
    }
    delete rdmControlEntradaSaida;
    return exitCode;
}
