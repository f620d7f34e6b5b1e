// The host's --help and --version as a user types them: the answer goes to
// standard output under the name the program was called by (the installed
// link is "zelhost"); an option it does not know gets the usage on standard
// error and exit code 2.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct HostRun {
    int exitCode = -1;
    QString out, err;
};

HostRun run(const QString& program, const QStringList& args)
{
    QProcess host;
    host.start(program, args);
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished();
    }
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
            QString::fromUtf8(host.readAllStandardOutput()), QString::fromUtf8(host.readAllStandardError())};
}

} // namespace

class TestHostUsage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The package installs the host as a link named zelhost.
        QVERIFY(QFile::link(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZelHost")),
                            m_dir.filePath(QStringLiteral("zelhost"))));
    }

    void answersOnStandardOutputUnderItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("option");
        for (const char* name : {"ZelHost", "zelhost"})
            for (const char* option : {"--help", "-h"})
                QTest::addRow("%s %s", name, option) << QString::fromLatin1(name) << QString::fromLatin1(option);
    }

    void answersOnStandardOutputUnderItsName()
    {
        QFETCH(QString, name);
        QFETCH(QString, option);
        const HostRun r = run(program(name), {option});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(u'\n');
        // First what it is, in one line.
        QVERIFY2(lines.first().startsWith(name + QStringLiteral(" abre a tela \"Controle de Entrega\"")),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Uso: %1 [--screenshot ARQUIVO.png]\n").arg(name)), qPrintable(r.out));
        for (const QString& option : {QStringLiteral("--relatorio-entregadores"), QStringLiteral("--version")})
            QVERIFY2(r.out.contains(QStringLiteral("\n  ") + option), qPrintable(option));
        // The screen's keys, each on a line of its own.
        for (const QString& key : {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                   QStringLiteral("F4"), QStringLiteral("F5, F6"), QStringLiteral("F7"),
                                   QStringLiteral("F8"), QStringLiteral("F9"), QStringLiteral("Esc, Alt+S")})
            QVERIFY2(r.out.contains(QStringLiteral("\n  ") + key + u' '), qPrintable(key));
        // Where each settings file is read from, and where the data goes.
        for (const QString& file : {QStringLiteral("\nZEL.INI: "), QStringLiteral("\nPARAMETROSZEL.CDS: "),
                                    QStringLiteral("\nREGISTRO.INI: "), QStringLiteral("\nDados (Dados/demo.db")})
            QVERIFY2(r.out.contains(file), qPrintable(r.out));
    }

    void versionIsTheProjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("build folder") << QStringLiteral("ZelHost");
        QTest::newRow("installed link") << QStringLiteral("zelhost");
    }

    void versionIsTheProjects()
    {
        QFETCH(QString, name);
        const HostRun r = run(program(name), {QStringLiteral("--version")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, name + QStringLiteral(" " ZEL_VERSION "\n"));
        QCOMPARE(r.err, QString());
    }

    void unknownOptionGetsTheUsageOnStandardError()
    {
        const HostRun r = run(program(QStringLiteral("zelhost")), {QStringLiteral("--ajuda")});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(QStringLiteral("Uso: zelhost ")), qPrintable(r.err));
    }

private:
    QString program(const QString& name) const
    {
        return name == u"zelhost" ? m_dir.filePath(name) : QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestHostUsage)
#include "tst_hostusage.moc"
