// One terminal of the standby tests: connects the data service to the
// database of DELIVERY_CONNECTION and, order after order, records the
// departure of order i alone (ticket and sale number i, register "001")
// and then its arrival, for orders first .. first+count-1, with a pause
// between actions. A failed action is not tried again: the terminal goes on
// with the next order, as an operator would after reading the message.
//
//   server_standby_terminal <start file> <branch> <courier> <first> <count> <pause ms>
//
// Waits until the start file exists, then prints one line per action:
//   <ms since the epoch> D <order> ok <delivery number, "?" when it could not be read back>
//   <ms since the epoch> A <order> ok
//   <ms since the epoch> D|A <order> fail <outcome text on one line>
// each action's line followed, when the data service left the operator a
// notice on a recorded action, by
//   <ms since the epoch> N <order> <notice on one line>
// and exits 0 (3 on bad arguments, 1 when it cannot connect at start).
#include "server/MarkedOrdersFields.h"
#include "server/Srv_trk04510.h"

#include "platform/DataPacket.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

namespace {

QVariant packet(int order, const QString& delivery)
{
    const QString n = QString::number(order);
    return platform::DataPacket(
               Srv_trk04510::markedOrdersFields(),
               {{n, n, QStringLiteral("Ana"), QString(), delivery, QStringLiteral("DLV_") + n, QStringLiteral("001")}})
        .toVariant();
}

QString oneLine(const QVariant& outcome)
{
    QString text = outcome.typeId() == QMetaType::Bool ? QStringLiteral("false") : outcome.toString();
    return text.replace(u'\n', u' ');
}

// The delivery number the departure gave the sale, read back on the
// service's own connection right after it was acknowledged.
QString deliveryOf(const QString& branch, int order)
{
    QSqlQuery q(rdmControlEntradaSaida->adcControlEntradaSaida.database());
    q.prepare(
        QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE CDFILIAL = ? AND CDCAIXA = '001' AND NRSEQVENDA = ?"));
    q.addBindValue(branch);
    q.addBindValue(QString::number(order));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: %s <start file> <branch> <courier> <first> <count> <pause ms>\n", argv[0]);
        return 3;
    }
    const QString branch = args.at(2), courier = args.at(3);
    const int first = args.at(4).toInt(), count = args.at(5).toInt(), pause = args.at(6).toInt();

    rdmControlEntradaSaida = new TrdmControlEntradaSaida();
    try {
        rdmControlEntradaSaida->adcControlEntradaSaida.setConnected(true);
    } catch (const std::exception& e) {
        std::printf("connect: %s\n", e.what());
        return 1;
    }
    while (!QFile::exists(args.at(1)))
        QThread::usleep(500);

    const auto report = [&](char action, int order, const QString& what) {
        std::printf("%lld %c %d %s\n", QDateTime::currentMSecsSinceEpoch(), action, order, what.toUtf8().constData());
        const QString notice = platform::takeServerNotice();
        if (!notice.isEmpty())
            std::printf("%lld N %d %s\n", QDateTime::currentMSecsSinceEpoch(), order,
                        QString(notice).replace(u'\n', u' ').toUtf8().constData());
        std::fflush(stdout);
    };
    for (int order = first; order < first + count; ++order) {
        QVariant outcome;
        Srv_trk04510::SetGravaOper(branch, QString(), QString(), QString(), QString(), QString(), courier,
                                   packet(order, QString()), true, QString(), outcome);
        if (outcome.typeId() == QMetaType::Bool && outcome.toBool()) {
            const QString delivery = deliveryOf(branch, order);
            report('D', order, QStringLiteral("ok ") + (delivery.isEmpty() ? QStringLiteral("?") : delivery));
            QThread::msleep(pause);
            if (delivery.isEmpty())
                continue; // the link went before it could be read back: no arrival to record
            Srv_trk04510::SetGravaOper(branch, QString(), QString(), QString(), QString(), QString(), QString(),
                                       packet(order, delivery), false, QString(), outcome);
            const bool arrived = outcome.typeId() == QMetaType::Bool && outcome.toBool();
            report('A', order, arrived ? QStringLiteral("ok") : QStringLiteral("fail ") + oneLine(outcome));
        } else {
            report('D', order, QStringLiteral("fail ") + oneLine(outcome));
        }
        QThread::msleep(pause);
    }
    delete rdmControlEntradaSaida;
    return 0;
}
