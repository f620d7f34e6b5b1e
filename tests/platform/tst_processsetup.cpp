// The process keeps its local time zone when the first connection pins it.
#include "platform/Database.h"
#include "platform/ProcessSetup.h"

#include <QFileInfo>
#include <QtTest>

using namespace platform;

class TestProcessSetup : public QObject {
    Q_OBJECT

private slots:
    void firstConnectionPinsTheSystemZone()
    {
        const bool wasSet = qEnvironmentVariableIsSet("TZ");
        const QByteArray before = qgetenv("TZ");
        const QList<QDateTime> probes = {QDateTime(QDate(2024, 1, 15), QTime(12, 0)),
                                         QDateTime(QDate(2024, 7, 15), QTime(12, 0)),
                                         QDateTime(QDate(2018, 11, 4), QTime(1, 30))};
        QList<qint64> epochs;
        for (const QDateTime& p : probes)
            epochs << p.toMSecsSinceEpoch();

        Connection c(QStringLiteral("adcZona"));
        ensureProcessSetup(); // again: nothing more happens

        if (wasSet)
            QCOMPARE(qgetenv("TZ"), before);
        else if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
            QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        else
            QVERIFY(!qEnvironmentVariableIsSet("TZ"));
        // Same zone as before: the same wall-clock times are the same instants.
        for (int i = 0; i < probes.size(); ++i)
            QCOMPARE(QDateTime(probes.at(i).date(), probes.at(i).time()).toMSecsSinceEpoch(), epochs.at(i));
    }
};

QTEST_GUILESS_MAIN(TestProcessSetup)
#include "tst_processsetup.moc"
