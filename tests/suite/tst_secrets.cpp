// No secret leaves the module: the whole suite is run again from here, each
// test as ctest would run it, with its output captured and what it showed
// and wrote kept (tests/support/SuiteTrace); then every stdout, stderr,
// message text and log file is searched for the stores' Loggi keys and the
// database users and passwords the fixtures use.
//
// Running the suite here, rather than reading what an earlier ctest run left,
// makes the search see all of it whatever the order or the parallelism of
// the outer run, and each test's scratch folder before it is removed.
//
// A store's database holds its Loggi key as data, and the build tree's
// Dados/ keeps the demo database of whatever the user ran there: databases
// and the files SQLite keeps beside them are the stores' own data, not what
// the module showed or wrote about them.
#include "tests/support/IntegrationOrders.h"
#include "tests/support/SuiteTrace.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSelf = QStringLiteral("suite_tst_secrets");

// What the fixtures hold as secrets: the Loggi key of the integration order
// and of the demo store, and the credentials of the connection strings.
const QStringList kSecrets{IntegrationOrders::kApiKey, QStringLiteral("demo-chave-loggi-0002"),
                           QStringLiteral("zeladm"),   QStringLiteral("Segr3do"),
                           QStringLiteral("usuariox"), QStringLiteral("senha;123"),
                           QStringLiteral("segredo"),  QStringLiteral("s3cr")};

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

bool isSqliteDatabase(const QByteArray& head)
{
    return head.startsWith(QByteArray("SQLite format 3\0", 16));
}

// A SQLite database, or its log, shared index or journal beside one.
bool isStoreData(const QString& path, const QByteArray& bytes)
{
    if (isSqliteDatabase(bytes))
        return true;
    for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (!path.endsWith(side))
            continue;
        QFile base(path.chopped(side.size()));
        return base.open(QIODevice::ReadOnly) && isSqliteDatabase(base.read(16));
    }
    return false;
}

// Every file under the roots that is no store's data, with its content.
QList<Found> filesWritten(const QStringList& roots)
{
    QList<Found> out;
    for (const QString& root : roots) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            if (!isStoreData(path, bytes))
                out << Found{path, bytes};
        }
    }
    return out;
}

QStringList leaksIn(const QList<Found>& texts)
{
    QStringList leaks;
    for (const Found& f : texts)
        for (const QString& secret : kSecrets)
            // Logs are in the code page, the rest in UTF-8; the secrets are ASCII.
            if (f.text.contains(secret.toLatin1()))
                leaks << QStringLiteral("%1 in %2").arg(secret, f.where);
    return leaks;
}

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
        const QList<Found> written = filesWritten({trace.path(), QStringLiteral(BUILD_ROOT "/bin/Dados")});
        for (const Found& f : written) {
            messageFiles += f.where.contains(QStringLiteral("/mensagens-"));
            logFiles += f.where.endsWith(QStringLiteral(".txt")) && !f.where.contains(QStringLiteral("/mensagens-"));
        }
        texts << written;
        // The search sees what it is meant to: messages shown and logs written.
        QVERIFY2(messageFiles > 5, qPrintable(QString::number(messageFiles)));
        QVERIFY2(logFiles > 5, qPrintable(QString::number(logFiles)));

        qInfo("%d tests run, %d message files, %d log files searched", int(tests.size()), messageFiles, logFiles);
        const QStringList leaks = leaksIn(texts);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
    }

    // What the user ran in the build tree before the tests: a store's data
    // holds its key and is no leak; anything else that holds one is.
    void aStoresOwnDataIsNoLeak_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("leak");
        QTest::newRow("the demo database") << "demo.db" << false;
        QTest::newRow("its write-ahead log") << "demo.db-wal" << false;
        QTest::newRow("a delivery log") << "LogTrk4510/LogEntrega030127.txt" << true;
        QTest::newRow("text named like a database") << "copia.db" << true;
        QTest::newRow("a log beside no database") << "antigo.db-wal" << true;
    }
    void aStoresOwnDataIsNoLeak()
    {
        QFETCH(QString, file);
        QFETCH(bool, leak);
        QTemporaryDir dados;
        QVERIFY(dados.isValid());
        const QByteArray key = QByteArrayLiteral("demo-chave-loggi-0002");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("loja"));
            db.setDatabaseName(dados.filePath(QStringLiteral("demo.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE LOJA (CDLOJA TEXT, DSCHAVELOGGI TEXT)")));
            // In the file itself and, open while searched, in its log too.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO LOJA VALUES ('01', '%1')").arg(QString::fromLatin1(key))));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO LOJA VALUES ('02', '%1')").arg(QString::fromLatin1(key))));
            for (const QString& part : {QStringLiteral("demo.db"), QStringLiteral("demo.db-wal")}) {
                QFile f(dados.filePath(part));
                QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll().contains(key));
            }
            QVERIFY(QFileInfo(dados.filePath(QStringLiteral("demo.db-wal"))).size() > 0);
            if (file != u"demo.db" && file != u"demo.db-wal") {
                QVERIFY(QDir(dados.path()).mkpath(QFileInfo(dados.filePath(file)).path()));
                QFile f(dados.filePath(file));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("03/01/2027 10:00:00 - Loggi: chave " + key + "\r\n");
            }
            QStringList found;
            for (const QString& line : leaksIn(filesWritten({dados.path()})))
                found << line.section(QStringLiteral(" in "), 0, 0) + u' '
                             + QFileInfo(line.section(QStringLiteral(" in "), 1)).fileName();
            const QStringList expected{QStringLiteral("demo-chave-loggi-0002 ") + QFileInfo(file).fileName()};
            QCOMPARE(found, leak ? expected : QStringList());
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("loja"));
    }
};

QTEST_GUILESS_MAIN(tst_secrets)
#include "tst_secrets.moc"
