// No secret leaves the module: the whole suite is run again from here, each
// test as ctest would run it, with its output captured and what it showed
// and wrote kept (tests/support/SuiteTrace); then every stdout, stderr,
// message text and log file is searched for the stores' Loggi keys and the
// database users and passwords the fixtures use.
//
// Running the suite here, rather than reading what an earlier ctest run left,
// makes the search see all of it whatever the order or the parallelism of
// the outer run, and each test's scratch folder before it is removed.
#include "tests/support/IntegrationOrders.h"
#include "tests/support/SuiteTrace.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSelf = QStringLiteral("suite_tst_secrets");

// What the fixtures hold as secrets: the Loggi key of the integration order
// and of the demo store, and the credentials of the connection strings.
const QStringList kSecrets{IntegrationOrders::kApiKey, QStringLiteral("demo-chave-loggi-0002"),
                           QStringLiteral("zeladm"),    QStringLiteral("Segr3do"),
                           QStringLiteral("usuariox"),  QStringLiteral("senha;123"),
                           QStringLiteral("segredo"),   QStringLiteral("s3cr")};

struct SuiteTest {
    QString name;
    QStringList command;
    QStringList environment;
    QString workingDirectory;
};

QList<SuiteTest> suiteTests()
{
    QProcess ctest;
    ctest.start(QStringLiteral(CTEST_COMMAND),
                {QStringLiteral("--test-dir"), QStringLiteral(BUILD_ROOT), QStringLiteral("--show-only=json-v1")});
    if (!ctest.waitForFinished(60000))
        return {};
    QList<SuiteTest> out;
    const QJsonArray tests = QJsonDocument::fromJson(ctest.readAllStandardOutput()).object()[u"tests"].toArray();
    for (const QJsonValue& v : tests) {
        const QJsonObject o = v.toObject();
        SuiteTest t;
        t.name = o[u"name"].toString();
        for (const QJsonValue& c : o[u"command"].toArray())
            t.command << c.toString();
        for (const QJsonValue& p : o[u"properties"].toArray()) {
            const QJsonObject prop = p.toObject();
            if (prop[u"name"].toString() == u"ENVIRONMENT")
                for (const QJsonValue& e : prop[u"value"].toArray())
                    t.environment << e.toString();
            else if (prop[u"name"].toString() == u"WORKING_DIRECTORY")
                t.workingDirectory = prop[u"value"].toString();
        }
        if (t.name != kSelf && !t.command.isEmpty())
            out << t;
    }
    return out;
}

struct Found {
    QString where;
    QByteArray text;
};

} // namespace

class tst_secrets : public QObject {
    Q_OBJECT

private slots:
    void noSecretInAnythingTheSuiteShowsOrWrites()
    {
        if (!SuiteTrace::folder().isEmpty())
            QSKIP("already inside a traced run");
        QTemporaryDir trace;
        QVERIFY(trace.isValid());
        const QList<SuiteTest> tests = suiteTests();
        QVERIFY2(tests.size() > 10, "ctest listed no tests");

        // Six at a time, as the suite itself is run.
        QList<Found> texts;
        QStringList problems;
        int next = 0;
        QList<QPair<SuiteTest, QProcess*>> running;
        while (next < tests.size() || !running.isEmpty()) {
            while (next < tests.size() && running.size() < 6) {
                const SuiteTest& t = tests[next++];
                auto* p = new QProcess;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                for (const QString& e : t.environment)
                    env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
                env.insert(QString::fromLatin1(SuiteTrace::kVariable), trace.path());
                p->setProcessEnvironment(env);
                if (!t.workingDirectory.isEmpty())
                    p->setWorkingDirectory(t.workingDirectory);
                p->start(t.command.first(), t.command.mid(1));
                running << qMakePair(t, p);
            }
            QProcess* done = running.first().second;
            for (const auto& r : std::as_const(running))
                if (r.second->state() == QProcess::NotRunning) {
                    done = r.second;
                    break;
                }
            done->waitForFinished(300000);
            for (int i = 0; i < running.size(); ++i) {
                if (running[i].second != done)
                    continue;
                const QString name = running[i].first.name;
                texts << Found{name + QStringLiteral(" stdout"), done->readAllStandardOutput()}
                      << Found{name + QStringLiteral(" stderr"), done->readAllStandardError()};
                if (done->exitStatus() != QProcess::NormalExit || done->exitCode() != 0)
                    problems << name;
                delete done;
                running.removeAt(i);
                break;
            }
        }
        if (!problems.isEmpty())
            qWarning("tests that did not pass in the traced run: %s", qPrintable(problems.join(", ")));

        // The messages and logs kept, and the logs of the programs run in the build tree.
        int messageFiles = 0, logFiles = 0;
        for (const QString& root : {trace.path(), QStringLiteral(BUILD_ROOT "/bin/Dados")}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                messageFiles += path.contains(QStringLiteral("/mensagens-"));
                logFiles += path.endsWith(QStringLiteral(".txt")) && !path.contains(QStringLiteral("/mensagens-"));
                texts << Found{path, f.readAll()};
            }
        }
        // The search sees what it is meant to: messages shown and logs written.
        QVERIFY2(messageFiles > 5, qPrintable(QString::number(messageFiles)));
        QVERIFY2(logFiles > 5, qPrintable(QString::number(logFiles)));

        qInfo("%d tests run, %d message files, %d log files searched", int(tests.size()), messageFiles, logFiles);
        QStringList leaks;
        for (const Found& f : std::as_const(texts))
            for (const QString& secret : kSecrets)
                // Logs are in the code page, the rest in UTF-8; the secrets are ASCII.
                if (f.text.contains(secret.toLatin1()))
                    leaks << QStringLiteral("%1 in %2").arg(secret, f.where);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_secrets)
#include "tst_secrets.moc"
