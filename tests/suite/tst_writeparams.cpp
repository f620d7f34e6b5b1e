// The host's --write-params: a value that does not fit its field is refused,
// naming the field and the value, and the file is left as it was.
#include "platform/DataPacket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// `exitCode` is -1 for a run that crashed or was killed, which keeps it apart from the 1 expected
// of a refusal.
struct HostRun {
    int exitCode = -1;
    QString output;
};

HostRun writeParams(const QString& file, const QStringList& overrides)
{
    QProcess host;
    // Both output streams are read as one, so the tests need not know which of them carries a
    // message.
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZelHost")),
               QStringList{QStringLiteral("--write-params"), file} + overrides);
    // A host that hangs is killed after 60 seconds. The second wait lets the process really end,
    // so that its status and remaining output can be read below.
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished();
    }
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
            QString::fromLocal8Bit(host.readAllStandardOutput())};
}

} // namespace

class TestWriteParams : public QObject {
    Q_OBJECT
private slots:
    void refusesWhatItsFieldCannotHold_data();
    void refusesWhatItsFieldCannotHold();
    void writesWhatFits();
};

// The numeric rows sit around the limits of a signed 32-bit field. 3000000000 fits in 64 bits but
// not in 32; 4294967296 cut to 32 bits would turn into 0, and -2147483649 into 2147483647, so a
// careless conversion would store a plausible wrong value.
void TestWriteParams::refusesWhatItsFieldCannotHold_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("beyond 64 bits") << "INCOR1"
                                    << "1e20";
    QTest::newRow("beyond the i4 field") << "INCOR1"
                                         << "3000000000";
    QTest::newRow("2^32") << "INCOR2"
                          << "4294967296";
    QTest::newRow("below the i4 field") << "QTDMAXDIGNSU"
                                        << "-2147483649";
    QTest::newRow("not a number") << "QTDMAXDIGNSU"
                                  << "oito";
    QTest::newRow("not a yes or no") << "SISTEMALUMIO"
                                     << "talvez";
}

void TestWriteParams::refusesWhatItsFieldCannotHold()
{
    QFETCH(QString, field);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PARAMETROSZEL.CDS"));
    {
        QFile before(file);
        QVERIFY(before.open(QIODevice::WriteOnly));
        // Plain text and not a packet, so any rewrite of the file, even with unchanged parameters,
        // would show in the final comparison.
        before.write("antes");
    }
    const HostRun run = writeParams(file, {field + u'=' + value});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(u'\'' + field + u'\'') && run.output.contains(value), qPrintable(run.output));
    QVERIFY2(!run.output.contains(QStringLiteral("Parâmetros gravados")), qPrintable(run.output));
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("antes"));
}

// Starts without a file, so the host has to create it. The values are the two ends of the 32-bit
// range, an exponent form that is still a whole number (1e1 is 10), and a text code whose leading
// zeros must survive.
void TestWriteParams::writesWhatFits()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PARAMETROSZEL.CDS"));
    const HostRun run = writeParams(file, {QStringLiteral("INCOR1=2147483647"), QStringLiteral("INCOR2=-2147483648"),
                                           QStringLiteral("QTDMAXDIGNSU=1e1"), QStringLiteral("CDCAIXA=007")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    const DataPacket p = DataPacket::loadFromFile(file);
    QCOMPARE(p.value(0, QStringLiteral("INCOR1")), QVariant(qlonglong(2147483647)));
    QCOMPARE(p.value(0, QStringLiteral("INCOR2")), QVariant(qlonglong(-2147483648LL)));
    QCOMPARE(p.value(0, QStringLiteral("QTDMAXDIGNSU")), QVariant(qlonglong(10)));
    QCOMPARE(p.value(0, QStringLiteral("CDCAIXA")), QVariant(QStringLiteral("007")));
}

// No widgets are used, so a QCoreApplication is enough. It has to exist for applicationDirPath to
// locate the host next to this test.
QTEST_GUILESS_MAIN(TestWriteParams)
#include "tst_writeparams.moc"
