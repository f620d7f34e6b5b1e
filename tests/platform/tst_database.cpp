// Database access through QSQLITE on a real file, and connection-string parsing.
#include "DatabaseCoreCases.h"

#include "platform/Formats.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>

#include <atomic>
#include <sqlite3.h>
#include <thread>

using namespace platform;

// Drives Connection, Command, Query and Provider against a real SQLite file, then checks how
// connection strings are read. Qt Test calls init before and cleanup after each test function and
// each data row, so what one test writes to VENDA is gone before the next. The one-line slots pass
// the open connection to cases in dbcases, which take any connection and so run on other drivers
// too; the longer slots hold what is asked of SQLite here. A slot ending in _data fills a table,
// and the slot of the same name fetches its columns by name, so names and types must agree in
// both.
class TestDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the fixture inside m_dir, so it is good only while that directory lives. Tests use
    // it to look for the log beside the file and to open the same file a second time.
    QString m_file;
    // Declared after m_dir because members are destroyed in reverse order: the connection lets go
    // of the file before the directory is deleted, even when cleanup has not run.
    std::unique_ptr<Connection> m_conn;

private slots:
    // Builds directory, file and connection in the order each needs the one before. When a check
    // fails in here, Qt Test does not run the test function, so the tests may use m_conn without
    // looking at it first.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_file = dbcases::createFixture(*m_dir);
        m_conn = std::make_unique<Connection>(QStringLiteral("adcTeste"));
        m_conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_file));
        m_conn->open();
    }
    void cleanup()
    {
        // The connection goes first: its file lies in the directory, which deletes its contents
        // when destroyed, and some systems refuse to delete a file that is still open.
        m_conn.reset();
        m_dir.reset();
    }

    void namedBinding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        QTest::newRow("plain") << "Ana" << 1;
        QTest::newRow("quote inside") << "O'Brien" << 1;
        QTest::newRow("second use") << "x" << 1;
        // Pasted between quotes into a statement, this text would close the string and add OR
        // '1'='1', which holds for every row. The 0 demands that it be taken whole, as one value
        // that matches nothing.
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
    // The rows come from the shared cases. They have to supply the columns command, name and
    // value, which the next slot fetches.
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
    // A year the four fixed digits cannot hold is still stored (it used to recurse without end).
    void dateTimeBeyondFourDigitYears()
    {
        Command insert(*m_conn, QStringLiteral("acmInsere"));
        insert.setSql(
            QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE, DTSAIDA) VALUES (5, 'Cinco', :P_DTSAIDA)"));
        insert.declareDateTimeParam(QStringLiteral("P_DTSAIDA"));
        // 10000 is the first year with five digits, so the text form must grow by a character
        // instead of cutting or padding the year.
        insert.setParamDateTime(QStringLiteral("P_DTSAIDA"), QDateTime(QDate(10000, 1, 2), QTime(8, 0)));
        QCOMPARE(insert.execute(), 1);
        Query q(*m_conn, QStringLiteral("adqTexto"));
        // The cast hands back the stored characters themselves. Reading DTSAIDA as a date-time
        // could hide a wrong text behind the conversion.
        q.setSql(QStringLiteral("SELECT CAST(DTSAIDA AS TEXT) AS TEXTO FROM VENDA WHERE CDVENDA = 5"));
        q.open();
        QCOMPARE(q.fieldValue(QStringLiteral("TEXTO")).toString(), QStringLiteral("10000-01-02 08:00:00.000"));
    }
    void persistentFields() { dbcases::persistentFields(*m_conn); }
    void errorsAndEmpty() { dbcases::errorsAndEmpty(*m_conn); }
    void repeatedColumns() { dbcases::repeatedColumns(*m_conn); }
    void runsAgainWithFreshValues() { dbcases::runsAgainWithFreshValues(*m_conn); }
    void parameterSets() { dbcases::parameterSets(*m_conn); }
    void aRefusedSetFailsTheArray() { dbcases::aRefusedSetFailsTheArray(*m_conn); }
    void setsOfAnUndoneCallStayBehind() { dbcases::setsOfAnUndoneCallStayBehind(*m_conn); }
    void manyParameterSets() { dbcases::manyParameterSets(*m_conn); }
    void reopenAfterTheTableChanged() { dbcases::reopenAfterTheTableChanged(*m_conn); }

    // Two connections of the same component name must not meet in Qt's registry. QSqlDatabase
    // keeps connections by name for the whole process, and adding one under a name in use replaces
    // the former, so the second needs a name of its own and must take it out of the registry when
    // it closes.
    void productAndConnectionNames()
    {
        QCOMPARE(m_conn->product(), DbProduct::SQLite);
        Connection second(QStringLiteral("adcTeste"));
        second.setConnectionString(m_conn->connectionString());
        second.open();
        // Copied before the close, since the registry is asked for this name again afterwards.
        const QString name = second.database().connectionName();
        QVERIFY(name != m_conn->database().connectionName());
        QVERIFY(QSqlDatabase::contains(name));
        second.close();
        QVERIFY(!QSqlDatabase::contains(name));
        QVERIFY(!second.connected());
    }

    // Closing with a transaction open keeps nothing of it.
    void closeRollsBack()
    {
        Command insert(*m_conn, QStringLiteral("acmInsere"));
        insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA) VALUES (20)"));
        m_conn->beginTrans();
        insert.execute();
        m_conn->close();
        // The same object opens again with the connection string it was given in init. The fixture
        // has 3 rows; had the insert outlived the close, the count would be 4.
        m_conn->open();
        QCOMPARE(dbcases::countVendas(*m_conn), 3);
    }

    // The statements a connection keeps do not hold its file open once it
    // closes (the last connection of a WAL file removes the log), and a
    // command run after a reopen is prepared anew on the new handle.
    void closeLetsGoOfKeptStatements()
    {
        // In WAL mode SQLite writes changes to a file named like the database plus -wal, and
        // removes it when the last connection closes in order. That makes the file a visible sign
        // of whether the handle was really let go.
        m_conn->executeDirect(QStringLiteral("PRAGMA journal_mode=WAL"));
        Command update(*m_conn, QStringLiteral("acmObs"));
        update.setSql(QStringLiteral("UPDATE VENDA SET DSOBS = :P_DSOBS WHERE CDVENDA = 1"));
        update.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("um"));
        QCOMPARE(update.execute(), 1);
        QCOMPARE(dbcases::obsOf(*m_conn, QStringLiteral("1")), QStringLiteral("[um]"));
        // Shows that the log exists while the connection is open. Without this, its absence after
        // the close would prove nothing.
        QVERIFY(QFile::exists(m_file + QStringLiteral("-wal")));
        // SQLite cannot finish closing a handle while a prepared statement on it lives, so one
        // kept statement would leave the log in place. The Command object itself is still alive
        // here; only what was prepared for it has to go.
        m_conn->close();
        QVERIFY(!QFile::exists(m_file + QStringLiteral("-wal")));

        m_conn->open();
        // The Command made before the close is used again on purpose. A statement tied to the old
        // handle could not write "dois" over "um".
        update.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("dois"));
        QCOMPARE(update.execute(), 1);
        QCOMPARE(dbcases::obsOf(*m_conn, QStringLiteral("1")), QStringLiteral("[dois]"));
    }

    // Another terminal writes the row this transaction has read and is about
    // to write: one waits for the other, neither fails, no update is lost.
    void readThenWriteWhileAnotherTerminalWrites()
    {
        // With WAL a reader does not stop a writer, which is what lets the two meet. The mode is
        // stored in the file, so the handle the thread opens works in it too.
        m_conn->executeDirect(QStringLiteral("PRAGMA journal_mode=WAL"));
        m_conn->beginTrans();
        Query read(*m_conn, QStringLiteral("adqLe"));
        read.setSql(QStringLiteral("SELECT VRTOTAL FROM VENDA WHERE CDVENDA = 1"));
        read.open();
        const double before = read.fieldValue(QStringLiteral("VRTOTAL")).toDouble();

        // Starts at -1 because SQLITE_OK is 0: if the thread cannot open the file, the value stays
        // as it is and the later comparison fails.
        std::atomic<int> otherResult{-1};
        // sqlite3_open_v2 takes its path in UTF-8. The thread holds this array by reference, so
        // the array has to outlive it, which the join below ensures.
        const QByteArray file = m_file.toUtf8();
        std::thread other([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                // Waits up to 5 seconds for a lock instead of giving up at once with SQLITE_BUSY.
                // It must be well above the 300 ms pause, during which the main transaction is
                // still open.
                sqlite3_busy_timeout(db, 5000);
                otherResult = sqlite3_exec(db, "UPDATE VENDA SET VRTOTAL = VRTOTAL + 1 WHERE CDVENDA = 1", nullptr,
                                           nullptr, nullptr);
            }
            // Runs after a failed open as well, since SQLite may hand out a handle even then;
            // closing a null handle does nothing.
            sqlite3_close(db);
        });
        QThread::msleep(300); // the other terminal has written by now, or is waiting for us

        Command write(*m_conn, QStringLiteral("acmGrava"));
        write.setSql(QStringLiteral("UPDATE VENDA SET VRTOTAL = :P_VRTOTAL WHERE CDVENDA = 1"));
        // The new total is worked out here from the value read earlier, not by the server, so a
        // write by the other side in between could be lost.
        write.setParam(QStringLiteral("P_VRTOTAL"), QString::number(before + 10));
        // The failure is kept as text and judged only after the join. A check that returned or an
        // exception that escaped before it would destroy a running std::thread, which ends the
        // process.
        const QString error = dbcases::errorOf([&] {
            write.execute();
            m_conn->commitTrans();
        });
        other.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(otherResult.load(), SQLITE_OK);
        read.open();
        // With 100 read at first, this side writes 110 and the other adds 1, giving 111. Had the
        // other written between the read and this write, its 1 would be overwritten and the result
        // would be 110.
        QCOMPARE(read.fieldValue(QStringLiteral("VRTOTAL")).toDouble(), before + 11);
    }

    // SQLite by itself creates a file that is not there, so a mistyped path would give an empty
    // database instead of an error. Creation has to be asked for, and the same object can still
    // open after the refusal.
    void missingFileIsNotCreated()
    {
        const QString file = m_dir->filePath(QStringLiteral("naoexiste.db"));
        Connection c(QStringLiteral("adcFalta"));
        c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
        const QString error = dbcases::errorOf([&] { c.open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados %1: ").arg(file)),
                 qPrintable(error));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!c.connected());
        c.setCreateIfMissing(true);
        c.open();
        QVERIFY(QFile::exists(file));
    }

    // SQLite expressions have no declared type: their values say what they are.
    void expressionColumns()
    {
        Query q(*m_conn, QStringLiteral("adqExpr"));
        q.setSql(QStringLiteral("SELECT COUNT(*) AS QT, SUM(VRTOTAL) AS VR, 'abc' AS DS, MAX(DSOBS) AS MX FROM VENDA"));
        q.open();
        const QList<FieldDef>& f = q.fields();
        QCOMPARE(f[0].type, FieldType::Integer);
        QCOMPARE(f[1].type, FieldType::Float);
        QCOMPARE(f[2].type, FieldType::Text);
        // The literal 'abc' has no declared length, and 0 stands for that, not for the length of
        // the value.
        QCOMPARE(f[2].size, 0);
        QCOMPARE(f[3].type, FieldType::Text);
        // The column is called QT and asked for as qt: field names are found whatever their letter
        // case.
        QCOMPARE(q.fieldValue(QStringLiteral("qt")).toLongLong(), 3LL);
        // An unknown field is an error that names it, not an empty value.
        QVERIFY(dbcases::errorOf([&] { q.fieldValue(QStringLiteral("NADA")); }).contains(QStringLiteral("NADA")));
    }

    // A declared date-time field turns the stored text into a date-time; the text form follows the region.
    void persistentDateTimeAndText()
    {
        // Fixes the formats so that the expected text, day before month, does not depend on the
        // machine's settings.
        setRegionalFormats(fallbackRegionalFormats());
        Query q(*m_conn, QStringLiteral("adqData"));
        // MAX() gives an expression without a declared type, so only the field declared below
        // makes it a date-time. DSOBS may stand beside it without GROUP BY because SQLite allows
        // it, and the WHERE leaves a single row.
        q.setSql(QStringLiteral("SELECT MAX(DTSAIDA) AS DTULTIMA, DSOBS FROM VENDA WHERE CDVENDA = 1"));
        q.setPersistentFields({dbcases::field(QStringLiteral("DTULTIMA"), FieldType::DateTime),
                               dbcases::field(QStringLiteral("DSOBS"), FieldType::Memo)});
        q.open();
        QCOMPARE(q.fieldValue(QStringLiteral("DTULTIMA")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        QCOMPARE(q.fieldAsString(QStringLiteral("DTULTIMA")), QStringLiteral("05/03/2024 14:30:00"));
        QCOMPARE(q.fieldAsString(QStringLiteral("DSOBS")), QStringLiteral("primeira"));
    }

    // The provider is built once, on a query not yet open, and then asked in three states: before
    // the open, while open and after the close. It must follow the query's state at each call, not
    // keep a packet from earlier.
    void closedQueryHasNoPacket()
    {
        Query q(*m_conn, QStringLiteral("adqFechada"));
        q.setSql(QStringLiteral("SELECT 1"));
        Provider dsp(q, QStringLiteral("dspFechada"));
        QVERIFY(!dbcases::errorOf([&] { dsp.getPacket(); }).isEmpty());
        q.open();
        QCOMPARE(dsp.getPacket().rowCount(), 1);
        q.close();
        QVERIFY(!dbcases::errorOf([&] { dsp.getPacket(); }).isEmpty());
    }

    // The hook receives the query and supplies its SQL, which nothing else sets. A second open
    // must neither call it again nor lose that SQL, hence one call and still 3 rows.
    void beforeFirstOpenRunsOnce()
    {
        Query q(*m_conn, QStringLiteral("adqGancho"));
        int calls = 0;
        q.beforeFirstOpen = [&](Query& self) {
            ++calls;
            self.setSql(QStringLiteral("SELECT CDVENDA FROM VENDA"));
        };
        q.open();
        q.open();
        QCOMPARE(calls, 1);
        QCOMPARE(q.rowCount(), 3);
    }

    // For QODBC the expected databaseName is a whole connect string; for QSQLITE it is a plain
    // path. User and password come out as separate columns and stay out of databaseName and
    // display, so the display name can be shown. The product travels as int, which needs no
    // registered type.
    void parseConnectionString_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("display");

        // The provider is replaced by an ODBC driver, Data Source becomes SERVER and Initial
        // Catalog becomes DATABASE. Nothing is said of encryption, so it is written out as on,
        // with the certificate checked.
        QTest::newRow("ado sql server")
            << "Provider=SQLOLEDB.1;Data Source=srv\\inst;Initial Catalog=ZEL;User ID=sa;Password=s3cr"
            << "QODBC"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv\\inst;DATABASE=ZEL;Encrypt=yes;TrustServerCertificate=no;"
            << "sa"
            << "s3cr" << int(DbProduct::SqlServer) << "srv\\inst/ZEL";
        // Quotes and braces only delimit a value: "a;b" is read as a;b and {Loja 1} as Loja 1.
        // Written back, a;b is braced, as its semicolon would end the value, while a space needs
        // no braces. Integrated Security takes the place of a user.
        QTest::newRow("ado sql server quoted, trusted")
            << "Provider=SQLNCLI11;Server=\"a;b\";Database={Loja 1};Integrated Security=SSPI;TrustServerCertificate=True"
            << "QODBC"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER={a;b};DATABASE=Loja 1;Trusted_Connection=yes;Encrypt=yes;"
               "TrustServerCertificate=yes;"
            << ""
            << "" << int(DbProduct::SqlServer) << "a;b/Loja 1";
        QTest::newRow("ado oracle") << "Provider=OraOLEDB.Oracle;Data Source=ZELTNS;User ID=zel;Password=\"p;w\""
                                    << "QODBC"
                                    << "DRIVER={Oracle};DBQ=ZELTNS;"
                                    << "zel"
                                    << "p;w" << int(DbProduct::Oracle) << "ZELTNS";
        // The rest of the string goes to ODBC as it stands, less Provider, UID and PWD. Inside
        // braces a doubled closing brace is one character, so {a}}b} is a}b. The product comes
        // from the driver's name.
        QTest::newRow("msdasql") << "Provider=MSDASQL.1;DRIVER={SQLite3};Database=/tmp/x.db;UID=u;PWD={a}}b}"
                                 << "QODBC"
                                 << "DRIVER={SQLite3};Database=/tmp/x.db;"
                                 << "u"
                                 << "a}b" << int(DbProduct::SQLite) << "/tmp/x.db";
        QTest::newRow("ado sqlite") << "Provider=SQLite;Data Source=/data/zel.db"
                                    << "QSQLITE"
                                    << "/data/zel.db"
                                    << ""
                                    << "" << int(DbProduct::SQLite) << "/data/zel.db";
        // A driver named in the string is kept, and no encryption settings are added to it.
        QTest::newRow("odbc driver")
            << "DRIVER={ODBC Driver 17 for SQL Server};SERVER=tcp:host,1433;DATABASE=ZEL;UID=sa;PWD=x"
            << "QODBC"
            << "DRIVER={ODBC Driver 17 for SQL Server};SERVER=tcp:host,1433;DATABASE=ZEL;"
            << "sa"
            << "x" << int(DbProduct::SqlServer) << "tcp:host,1433/ZEL";
        // The name of a data source does not tell the product, so parsing leaves it Unknown.
        QTest::newRow("odbc dsn") << "DSN=ZelOra;UID=zel;PWD=y"
                                  << "QODBC"
                                  << "DSN=ZelOra;"
                                  << "zel"
                                  << "y" << int(DbProduct::Unknown) << "ZelOra";
        QTest::newRow("odbc postgresql")
            << "DRIVER={PostgreSQL Unicode};Server=db.loja;Port=5433;Database=zel;Uid=zel;Pwd=p"
            << "QODBC"
            << "DRIVER={PostgreSQL Unicode};Server=db.loja;Port=5433;Database=zel;BoolsAsChar=0;CommLog=0;Debug=0;"
            << "zel"
            << "p" << int(DbProduct::PostgreSQL) << "db.loja/zel";
        // Same driver family as the row above, but with the three settings already given: they
        // keep their values and are not added twice. Servername serves for the display name just
        // as Server does.
        QTest::newRow("odbc postgresql, its own settings kept")
            << "Driver=psqlODBC;Servername=db;Database=zel;BoolsAsChar=1;CommLog=1;Debug=1;PWD={p;w}"
            << "QODBC"
            << "DRIVER={psqlODBC};Servername=db;Database=zel;BoolsAsChar=1;CommLog=1;Debug=1;"
            << ""
            << "p;w" << int(DbProduct::PostgreSQL) << "db/zel";
    }
    void parseConnectionString()
    {
        QFETCH(QString, input);
        QFETCH(QString, driver);
        QFETCH(QString, databaseName);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, product);
        QFETCH(QString, display);
        // The qualifier is needed: inside the class, the slot of the same name hides the function.
        const ConnectionSpec s = platform::parseConnectionString(input);
        QCOMPARE(s.driver, driver);
        QCOMPARE(s.databaseName, databaseName);
        QCOMPARE(s.userName, user);
        QCOMPARE(s.password, password);
        QCOMPARE(int(s.product), product);
        QCOMPARE(s.displayName, display);
    }

    // The variables must be read at each parse, since earlier tests have already parsed with the
    // default names. One value comes with braces and one without, and both must end up in exactly
    // one pair.
    void driverNamesFromEnvironment()
    {
        qputenv("DELIVERY_ODBC_MSSQL_DRIVER", "{FreeTDS}");
        qputenv("DELIVERY_ODBC_ORACLE_DRIVER", "Oracle 21 ODBC driver");
        const ConnectionSpec mssql = platform::parseConnectionString(QStringLiteral("Provider=SQLOLEDB;Data Source=s"));
        const ConnectionSpec ora = platform::parseConnectionString(
            QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=t"));
        // Removed before the checks, because a failed QVERIFY returns at once and would leave the
        // names set for the tests that follow.
        qunsetenv("DELIVERY_ODBC_MSSQL_DRIVER");
        qunsetenv("DELIVERY_ODBC_ORACLE_DRIVER");
        QVERIFY(mssql.databaseName.startsWith(QStringLiteral("DRIVER={FreeTDS};SERVER=s;")));
        QVERIFY(ora.databaseName.startsWith(QStringLiteral("DRIVER={Oracle 21 ODBC driver};DBQ=t;")));
    }

    void badConnectionStrings_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << "";
        QTest::newRow("no provider") << "Data Source=x;Password=segredo";
        QTest::newRow("unknown provider") << "Provider=Jet;Data Source=x;Password=segredo";
        // The open quote takes the password into the Data Source value, so a message that quoted
        // the faulty value would show it.
        QTest::newRow("unclosed quote") << "Provider=SQLOLEDB;Data Source=\"x;Password=segredo";
        // Here the secret itself is the piece without an equals sign, so the message cannot repeat
        // that piece.
        QTest::newRow("no key") << "Provider=SQLOLEDB;segredo";
    }
    void badConnectionStrings()
    {
        QFETCH(QString, input);
        const QString error = dbcases::errorOf([&] { platform::parseConnectionString(input); });
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QStringLiteral("segredo")), qPrintable(error));
    }

    // A failed connection names the database, never the user or the password.
    void connectFailureHidesCredentials()
    {
        Connection c(QStringLiteral("adcFalha"));
        // A driver that does not exist makes the open fail without any network. The password holds
        // a semicolon and is braced here, while a driver may quote it bare, as in the text built
        // further down.
        c.setConnectionString(
            QStringLiteral("DRIVER={Driver Que Nao Existe};SERVER=srvloja;DATABASE=ZEL;UID=usuariox;PWD={senha;123}"));
        const QString error = dbcases::errorOf([&] { c.open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados srvloja/ZEL: ")),
                 qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("usuariox")) && !error.contains(QStringLiteral("senha")),
                 qPrintable(error));
        QVERIFY(!c.connected());
        // A driver that quotes them in other letter case shows them no more.
        const QString quoted = c.errorText(
            QSqlError(QString(), QStringLiteral("Login failed for USUARIOX (Senha;123)")));
        // The rest of the driver's message has to survive, so hiding the credentials cannot mean
        // dropping the whole text.
        QVERIFY2(quoted.contains(QStringLiteral("Login failed for")), qPrintable(quoted));
        QVERIFY2(!quoted.contains(QStringLiteral("usuariox"), Qt::CaseInsensitive)
                     && !quoted.contains(QStringLiteral("senha"), Qt::CaseInsensitive),
                 qPrintable(quoted));
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include after it is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
