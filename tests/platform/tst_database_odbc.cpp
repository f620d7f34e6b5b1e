// The same database cases through a real ODBC driver (SQLite's), as SQL Server
// and Oracle are reached in a store.
#include "DatabaseCoreCases.h"

#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

using namespace platform;

namespace {
// Looks for the library file in a fixed list of directories and does not ask ODBC whether the
// driver is registered. A driver installed elsewhere counts as absent, and the whole suite is then
// skipped.
bool sqliteOdbcDriverInstalled()
{
    for (const char* dir :
         {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc", "/usr/local/lib"})
        if (QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/libsqlite3odbc.so")))
            return true;
    return false;
}
} // namespace

// Opens the SQLite fixture file through QODBC and runs the shared dbcases on it, with a new
// directory, file and connection for each test. The cases take the connection as a parameter, so
// what they expect stays the same whichever driver is below. The remaining slots cover what only a
// connect string can bring: a provider that hands over to ODBC, a data source name, and
// credentials with separators in them.
class TestDatabaseOdbc : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    std::unique_ptr<Connection> m_conn;

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test of the class. A missing QODBC plugin is
        // treated differently: with the SQLite driver installed, it is a failure.
        if (!sqliteOdbcDriverInstalled())
            QSKIP("SQLite ODBC driver (libsqlite3odbc) not installed");
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_file = dbcases::createFixture(*m_dir);
        m_conn = std::make_unique<Connection>(QStringLiteral("adcOdbc"));
        m_conn->setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(m_file));
        m_conn->open();
    }
    void cleanup()
    {
        // Closed before the directory that holds its file is deleted.
        m_conn.reset();
        m_dir.reset();
    }

    void connectsThroughOdbc()
    {
        // The string names SQLite, so this makes sure the connection went through ODBC and not
        // straight to QSQLITE.
        QCOMPARE(m_conn->database().driverName(), QStringLiteral("QODBC"));
        QCOMPARE(m_conn->product(), DbProduct::SQLite);
        // There is no server in the string, so the display name is the path alone.
        QCOMPARE(m_conn->databaseDisplayName(), m_file);
    }

    void namedBinding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        QTest::newRow("quote inside") << "O'Brien" << 1;
        QTest::newRow("second use") << "x" << 1;
        QTest::newRow("injection stays text") << "x' OR '1'='1" << 0;
    }
    void namedBinding()
    {
        QFETCH(QString, value);
        QFETCH(int, rows);
        dbcases::namedBinding(*m_conn, value, rows);
    }
    void transactions() { dbcases::transactions(*m_conn); }
    void refusedStatementInsideATransaction() { dbcases::refusedStatementInsideATransaction(*m_conn); }
    void refusedParameter_data() { dbcases::refusedParameterRows(); }
    void refusedParameter()
    {
        QFETCH(bool, command);
        QFETCH(QString, name);
        QFETCH(QString, value);
        dbcases::refusedParameter(*m_conn, command, name, value);
    }
    void columnTypes() { dbcases::columnTypes(*m_conn); }
    void dateTimeParams() { dbcases::dateTimeParams(*m_conn); }
    void persistentFields() { dbcases::persistentFields(*m_conn); }
    void errorsAndEmpty() { dbcases::errorsAndEmpty(*m_conn); }
    void repeatedColumns() { dbcases::repeatedColumns(*m_conn); }
    void runsAgainWithFreshValues() { dbcases::runsAgainWithFreshValues(*m_conn); }
    void parameterSets() { dbcases::parameterSets(*m_conn); }
    void aRefusedSetFailsTheArray() { dbcases::aRefusedSetFailsTheArray(*m_conn); }
    void setsOfAnUndoneCallStayBehind() { dbcases::setsOfAnUndoneCallStayBehind(*m_conn); }
    void manyParameterSets() { dbcases::manyParameterSets(*m_conn); }
    void reopenAfterTheTableChanged() { dbcases::reopenAfterTheTableChanged(*m_conn); }

    // The ADO form that hands the rest to ODBC reaches the same driver.
    void msdasqlProvider()
    {
        Connection c(QStringLiteral("adcMsdasql"));
        // Provider is for the parser only. What follows it is the connect string, and its DRIVER
        // also gives the product.
        c.setConnectionString(QStringLiteral("Provider=MSDASQL;DRIVER={SQLite3};Database=%1").arg(m_file));
        c.open();
        QCOMPARE(c.product(), DbProduct::SQLite);
        QCOMPARE(dbcases::countVendas(c), 3);
    }

    // A data source name from the user's ODBC settings.
    void dataSourceName()
    {
        // The data source is written to an odbc.ini of the test's own, so the user's settings are
        // not touched.
        const QString ini = m_dir->filePath(QStringLiteral("odbc.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[ZelTeste]\nDriver=SQLite3\nDatabase=%1\n").arg(m_file).toUtf8());
        f.close();
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. The restore below relies on that difference.
        const QByteArray previous = qgetenv("ODBCINI");
        // Has to be set before the open, as the driver manager looks the name up while connecting.
        qputenv("ODBCINI", ini.toLocal8Bit());
        Connection c(QStringLiteral("adcDsn"));
        c.setConnectionString(QStringLiteral("DSN=ZelTeste;UID=zel;PWD=x"));
        // The error is held back until the environment is restored, since a failed check would
        // leave the function first.
        const QString error = dbcases::errorOf([&] { c.open(); });
        if (previous.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", previous);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(c.product(), DbProduct::SQLite); // from the driver, the name says nothing
        QCOMPARE(dbcases::countVendas(c), 3);
    }

    // QODBC appends the user and the password to the connect string as they
    // stand: separators inside them must reach the driver braced.
    void credentialsReachTheDriverBraced()
    {
        Connection c(QStringLiteral("adcChaves"));
        c.setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=%1;UID={us;er};PWD={p;w}").arg(m_file));
        c.open();
        // The braces are still part of the value Qt holds. Without them, UID=us;er would end at
        // the semicolon and leave "er" as a setting of its own.
        QCOMPARE(c.database().userName(), QStringLiteral("{us;er}"));
        QCOMPARE(c.database().password(), QStringLiteral("{p;w}"));
        QCOMPARE(dbcases::countVendas(c), 3);
    }

    // The ODBC route has to refuse a missing file as the direct one does; SQLite would otherwise
    // create an empty database under the mistyped name.
    void missingFileIsNotCreated()
    {
        const QString file = m_dir->filePath(QStringLiteral("naoexiste.db"));
        Connection c(QStringLiteral("adcFalta"));
        c.setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(file));
        const QString error = dbcases::errorOf([&] { c.open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados ")), qPrintable(error));
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseOdbc)
#include "tst_database_odbc.moc"
