// The same database cases on a PostgreSQL server through its ODBC driver
// (psqlODBC), over TCP, as a store's server is reached. Each test gets a
// database of its own on the server scripts/with-postgres.sh starts.
#include "DatabaseCoreCases.h"

#include "tests/support/PostgresScratch.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QtTest>

#include <clocale>

using namespace platform;

namespace {

// The fixture table of the SQLite cases, in PostgreSQL's types.
void createFixture(const QString& connectionString)
{
    // A connection of its own, which ends with this function, so that the fixture is complete
    // before the test's connection opens.
    Connection c(QStringLiteral("adcFixture"));
    c.setConnectionString(connectionString);
    c.open();
    // TIMESTAMP(3) keeps milliseconds, which the second row needs for its .250. DECIMAL(15,2) is
    // exact and holds two places, so 7 is kept as 7.00 and 0.1 as 0.10.
    c.executeDirect(
        QStringLiteral("CREATE TABLE VENDA (CDVENDA INTEGER PRIMARY KEY, NMCLIENTE VARCHAR(30), DSOBS TEXT, "
                       "DTSAIDA TIMESTAMP(3), VRTOTAL DECIMAL(15,2), IDATIVO BOOLEAN)"));
    // The rows differ on purpose: a doubled quote that stands for one, a NULL text, a NULL date,
    // an accent, and both values of the boolean.
    c.executeDirect(
        QStringLiteral("INSERT INTO VENDA VALUES (1, 'Ana', 'primeira', '2024-03-05 14:30:00', 12.5, TRUE), "
                       "(2, 'O''Brien', NULL, '2024-03-05T09:05:07.250', 7, FALSE), (3, 'Zé', 'x', NULL, 0.1, TRUE)"));
}

// The server's connection string on another of psqlODBC's drivers.
QString onDriver(QString connectionString, const QString& driver)
{
    // Compiled once. [^}]* stops at the first closing brace, so DRIVER={PostgreSQL Unicode};Port=1
    // becomes DRIVER={PostgreSQL ANSI};Port=1 with the rest untouched. A string without a braced
    // driver comes back unchanged.
    static const QRegularExpression key(QStringLiteral(R"(DRIVER\s*=\s*\{[^}]*\})"),
                                        QRegularExpression::CaseInsensitiveOption);
    return connectionString.replace(key, QStringLiteral("DRIVER={%1}").arg(driver));
}

// The process's locale for a while, as set and as its environment names it
// (psqlODBC takes its client encoding from the latter).
class LocaleFor {
public:
    // Calling setlocale with nullptr only asks for the current locale. The answer is copied into a
    // QByteArray because a later setlocale may overwrite the buffer it points to. All three
    // members are filled before the body changes anything.
    explicit LocaleFor(const char* locale)
        : m_previous(setlocale(LC_ALL, nullptr)), m_hadVariable(qEnvironmentVariableIsSet("LC_ALL")),
          m_variable(qgetenv("LC_ALL"))
    {
        qputenv("LC_ALL", locale);
        setlocale(LC_ALL, locale);
    }
    ~LocaleFor()
    {
        // A variable that was unset and one that was empty look alike once turned into text, so
        // the flag decides whether to put the value back or remove the variable.
        if (m_hadVariable)
            qputenv("LC_ALL", m_variable);
        else
            qunsetenv("LC_ALL");
        // When the categories differ, the saved name may describe them all in one string;
        // setlocale takes that string back as it gave it.
        setlocale(LC_ALL, m_previous.constData());
    }

private:
    QByteArray m_previous;
    bool m_hadVariable;
    QByteArray m_variable;
};

// Turns one column into text for comparison, with NULL written as <null> so that it cannot pass
// for an empty text.
QStringList columnOf(const QList<QVariantList>& rows, int column)
{
    QStringList values;
    for (const QVariantList& r : rows)
        values << (r.at(column).isNull() ? QStringLiteral("<null>") : r.at(column).toString());
    return values;
}

} // namespace

// Runs the shared dbcases on PostgreSQL and adds what depends on that server: transactions undone
// by a refused statement, rows reused when a query opens again, and texts in several encodings.
// For each test, init makes a scratch database, fills it through a separate connection and only
// then opens m_conn. Tests that need another driver, locale or encoding open connections of their
// own and leave m_conn alone. Without a server configured, the whole class is skipped.
class TestDatabasePostgres : public QObject {
    Q_OBJECT

    std::unique_ptr<testpg::Scratch> m_db;
    // Declared after m_db so that it is destroyed first and no session is left open on the scratch
    // database.
    std::unique_ptr<Connection> m_conn;

private slots:
    void initTestCase()
    {
        if (testpg::serverString().isEmpty())
            QSKIP("PostgreSQL run without a server: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)");
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")));
    }
    void init()
    {
        m_db = std::make_unique<testpg::Scratch>();
        createFixture(m_db->connectionString());
        m_conn = std::make_unique<Connection>(QStringLiteral("adcPostgres"));
        m_conn->setConnectionString(m_db->connectionString());
        m_conn->open();
    }
    void cleanup()
    {
        // The order matters: PostgreSQL refuses to drop a database while another session is
        // connected to it.
        m_conn.reset();
        m_db.reset();
    }

    void connectsThroughOdbc()
    {
        QCOMPARE(m_conn->database().driverName(), QStringLiteral("QODBC"));
        QCOMPARE(m_conn->product(), DbProduct::PostgreSQL);
        // Only the end is compared, since the server part depends on where the tests run.
        QVERIFY2(m_conn->databaseDisplayName().endsWith(u'/' + m_db->name()),
                 qPrintable(m_conn->databaseDisplayName()));
    }

    // A data source name whose driver is psqlODBC: the product comes from
    // the server once connected, the name says nothing of it.
    void dataSourceName()
    {
        const ConnectionSpec spec = parseConnectionString(m_db->connectionString());
        // The port is not fixed, so it is taken from the connect string that parsing produced. The
        // check after it guards against an empty capture, which would write a data source without
        // a port.
        QRegularExpressionMatch port = QRegularExpression(QStringLiteral("Port=(\\d+)")).match(spec.databaseName);
        QVERIFY(port.hasMatch());
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[LojaPg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\nDatabase=%2\n")
                    .arg(port.captured(1), m_db->name())
                    .toUtf8());
        f.close();
        const QByteArray previous = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.toLocal8Bit());
        Connection c(QStringLiteral("adcDsn"));
        // Only the user is given here; server, port and database must come from the data source
        // just written.
        c.setConnectionString(QStringLiteral("DSN=LojaPg;UID=%1").arg(spec.userName));
        const QString error = dbcases::errorOf([&] { c.open(); });
        // Restored before any check, because a failed one returns from the function and the
        // variable would stay pointing into a directory about to be deleted.
        if (previous.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", previous);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(c.product(), DbProduct::PostgreSQL);
        QCOMPARE(dbcases::countVendas(c), 3);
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
    // Any other refused statement takes the transaction with it on the
    // server: nothing after it may run outside it, and nothing of it stays.
    void refusedStatementUndoesTheTransaction()
    {
        // Row 20 goes in, then row 1 breaks the primary key and the server gives up the
        // transaction. Row 21 would be valid by itself but is refused too, with a message that
        // nothing was kept. Had it run outside the transaction, the count at the end would be 4,
        // not 3.
        Command insert(*m_conn, QStringLiteral("acmInsere"));
        insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, 'T')"));
        m_conn->beginTrans();
        insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("20"));
        QCOMPARE(insert.execute(), 1);
        insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
        QVERIFY(!dbcases::errorOf([&] { insert.execute(); }).isEmpty());
        insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("21"));
        const QString refused = dbcases::errorOf([&] { insert.execute(); });
        QVERIFY2(refused.contains(QStringLiteral("nada do que ela gravou foi mantido")), qPrintable(refused));
        // PostgreSQL answers COMMIT in a failed transaction with a rollback and no error of its
        // own, so the caller has to be told here. The transaction is over afterwards even though
        // the commit reported a failure.
        const QString commit = dbcases::errorOf([&] { m_conn->commitTrans(); });
        QVERIFY2(commit.contains(QStringLiteral("nada do que ela gravou foi mantido")), qPrintable(commit));
        QVERIFY(!m_conn->inTransaction());
        QCOMPARE(dbcases::countVendas(*m_conn), 3);
    }
    // The board's query opened again: each changed, added or moved row read
    // anew, every other row shared with the previous result, and what is
    // read equal to a fresh query's result.
    void unchangedRowsAreShared()
    {
        m_conn->executeDirect(QStringLiteral(
            "CREATE TABLE R (ID INTEGER PRIMARY KEY, NOME VARCHAR(8), QT INTEGER, VR DOUBLE PRECISION, DT TIMESTAMP(3))"));
        // Identifiers 10, 20 and so on up to 3000 make 300 rows. The gaps leave room for a row to
        // be added in between later.
        m_conn->executeDirect(QStringLiteral("INSERT INTO R SELECT g, 'Ana', g, 1.5, '2024-03-05 14:30:00' "
                                             "FROM generate_series(10, 3000, 10) g"));
        // Rows 40 and 60 are prepared with NULLs and an accent and not touched again, to show that
        // such rows can be shared as well.
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = NULL, DT = NULL WHERE ID = 40"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'São' WHERE ID = 60"));
        const QString sql = QStringLiteral("SELECT ID, NOME, QT, VR, DT FROM R ORDER BY ID");
        Query q(*m_conn, QStringLiteral("adqQuadro"));
        q.setSql(sql);
        q.setReusesUnchangedRows(true);
        q.open();
        // This copy keeps the old rows alive through the second open. If they were freed, a new
        // row could get the same address and be taken for a shared one.
        const QList<QVariantList> before = q.packet().rows();
        QCOMPARE(before.size(), 300);

        m_conn->executeDirect(QStringLiteral("UPDATE R SET QT = 0 WHERE ID = 100"));
        // Rows 110, 50, 120, 130 and 140 change as little as possible: letter case, an accent, the
        // seventh decimal, one millisecond, and a value to NULL. A comparison that rounds or
        // ignores case would miss one of them and show the old value.
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'ANA' WHERE ID = 110"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'São' WHERE ID = 50"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET VR = 1.5000001 WHERE ID = 120"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET DT = '2024-03-05 14:30:00.001' WHERE ID = 130"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = NULL WHERE ID = 140"));
        // Takes out the 10 rows from 200 to 290. With row 15 added next, 300 - 10 + 1 = 291 rows
        // remain.
        m_conn->executeDirect(QStringLiteral("DELETE FROM R WHERE ID BETWEEN 200 AND 290"));
        m_conn->executeDirect(QStringLiteral("INSERT INTO R VALUES (15, 'Bia', 15, 2.5, NULL)"));
        q.close();
        q.open();
        const QList<QVariantList> after = q.packet().rows();
        Query fresh(*m_conn, QStringLiteral("adqFresca"));
        fresh.setSql(sql);
        fresh.open();
        // The second query does not reuse rows, so it gives the plain answer the reused result
        // must equal.
        QCOMPARE(after, fresh.packet().rows());
        QCOMPARE(after.size(), 291);

        // A QVariantList shares its storage when copied, so the address of its data tells whether
        // a row was taken over or built again. Equal values alone would not show that.
        QSet<const QVariant*> old;
        for (const QVariantList& r : before)
            old.insert(r.constData());
        QList<qlonglong> shared;
        for (const QVariantList& r : after)
            if (old.contains(r.constData()))
                shared << r.at(0).toLongLong();
        for (const qlonglong changed : {15, 50, 100, 110, 120, 130, 140})
            QVERIFY2(!shared.contains(changed), qPrintable(QString::number(changed)));
        // Seven rows were changed or added and row 300 follows the removed block, so 283 of the
        // 291 can be shared. The bound of 282 leaves room for one more row to be read anew.
        QVERIFY2(shared.size() >= 291 - 9, qPrintable(QString::number(shared.size())));
        // The row after the removed block is found a row late, and read anew.
        QVERIFY(shared.contains(40) && shared.contains(60) && shared.contains(310) && shared.contains(3000));
    }
    // Texts read through either of psqlODBC's drivers, whatever the
    // database's encoding and the process's locale: what the server holds,
    // cut to the field's size, read again only where it changed (a text of
    // other bytes but as many characters included), and a long text read in
    // pieces whole.
    void textsOnEitherDriver_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("ownSettings");
        QTest::newRow("Unicode driver") << "PostgreSQL Unicode"
                                        << "UTF8" << QByteArray("C.UTF-8") << "";
        QTest::newRow("Unicode driver, LATIN1 database") << "PostgreSQL Unicode"
                                                         << "LATIN1" << QByteArray("C.UTF-8") << "";
        // The C locale names no encoding that can hold accents, so this row fails if the texts
        // depend on what the process's locale suggests.
        QTest::newRow("Unicode driver, LATIN1 database, C locale") << "PostgreSQL Unicode"
                                                                   << "LATIN1" << QByteArray("C") << "";
        QTest::newRow("ANSI driver") << "PostgreSQL ANSI"
                                     << "UTF8" << QByteArray("C.UTF-8") << "";
        QTest::newRow("ANSI driver, LATIN1 database, C locale") << "PostgreSQL ANSI"
                                                                << "LATIN1" << QByteArray("C") << "";
        // The last column is added to the connect string as it stands; the end of readTexts asks
        // the server whether the setting arrived.
        QTest::newRow("ANSI driver, the store's own settings")
            << "PostgreSQL ANSI"
            << "LATIN1" << QByteArray("C") << "ConnSettings={SET application_name TO 'loja'};";
    }
    void textsOnEitherDriver()
    {
        // An exception leaving a test slot would stop the whole run, so it is turned into a
        // failure of this row alone. The cleanup in readTexts has already run by then, as the
        // stack is unwound first.
        try {
            readTexts();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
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
    // PostgreSQL folds names without quotes to lower case, so its message speaks of vendax.
    void errorsAndEmpty() { dbcases::errorsAndEmpty(*m_conn, QStringLiteral("relation \"vendax\" does not exist")); }
    void repeatedColumns() { dbcases::repeatedColumns(*m_conn, QStringLiteral("CDVENDA_3")); }
    void runsAgainWithFreshValues() { dbcases::runsAgainWithFreshValues(*m_conn); }
    void parameterSets() { dbcases::parameterSets(*m_conn); }
    void aRefusedSetFailsTheArray() { dbcases::aRefusedSetFailsTheArray(*m_conn); }
    void setsOfAnUndoneCallStayBehind() { dbcases::setsOfAnUndoneCallStayBehind(*m_conn); }
    void manyParameterSets() { dbcases::manyParameterSets(*m_conn); }
    void reopenAfterTheTableChanged() { dbcases::reopenAfterTheTableChanged(*m_conn); }

private:
    void readTexts()
    {
        QFETCH(QString, driver);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, locale);
        QFETCH(QString, ownSettings);
        QFile ini(QStringLiteral("/etc/odbcinst.ini"));
        // The section name must match the driver exactly. An installation file that cannot be read
        // also counts as the driver not being installed.
        if (!ini.open(QIODevice::ReadOnly) || !ini.readAll().contains(QStringLiteral("[%1]").arg(driver).toUtf8()))
            QSKIP(qPrintable(driver + QStringLiteral(" is not installed")));

        // Lower case because the name is used without quotes in CREATE DATABASE, where the server
        // folds it, but must match exactly when connecting.
        const QString name = m_db->name() + QStringLiteral("_") + encoding.toLower();
        Connection admin(QStringLiteral("adcPgAdmin"));
        admin.setConnectionString(testpg::serverString());
        admin.open();
        // Only template0 may be copied into a database of another encoding, and the C collation
        // goes with any encoding.
        admin.executeDirect(QStringLiteral("CREATE DATABASE %1 ENCODING '%2' LC_COLLATE 'C' LC_CTYPE 'C' "
                                           "TEMPLATE template0")
                                .arg(name, encoding));
        // Made before the connections w and c, so it runs after both are gone, and also when a
        // check leaves the function early. FORCE ends any session that is still there.
        const auto drop = qScopeGuard(
            [&] { admin.executeDirect(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); });
        // In place before w and c open, because a driver settles its client encoding when it
        // connects.
        const LocaleFor inLocale(locale.constData());
        const QString database = testpg::withDatabase(testpg::serverString(), name);
        // Written as the module writes, through the Unicode driver (the ANSI
        // one takes no wide parameter); read through the driver of the row.
        Connection w(QStringLiteral("adcEscrita"));
        w.setConnectionString(onDriver(database, QStringLiteral("PostgreSQL Unicode")));
        w.open();
        Connection c(QStringLiteral("adcTextos"));
        c.setConnectionString(onDriver(database, driver) + ownSettings);
        c.open();
        w.executeDirect(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOME VARCHAR(12), OBS TEXT)"));
        // 9099 characters, with accents at 4095, 4096 and 4098 and one more at the very end. A
        // piece that ends near there would show a letter split in two or a tail left out.
        const QString longText = QString(4094, u'a') + QStringLiteral("çãoé") + QString(5000, u'b') + u'ç';
        Command insert(w, QStringLiteral("acmInsere"));
        insert.setSql(QStringLiteral("INSERT INTO T VALUES (:P_ID, :P_NOME, :P_OBS)"));
        // A failed QCOMPARE in here returns from the lambda only. The failure is still recorded,
        // but readTexts goes on.
        const auto write = [&](int id, const QString& nome, const QString& obs) {
            insert.setParam(QStringLiteral("P_ID"), QString::number(id));
            insert.setParam(QStringLiteral("P_NOME"), nome);
            insert.setParam(QStringLiteral("P_OBS"), obs);
            QCOMPARE(insert.execute(), 1);
        };
        write(1, QStringLiteral("Zé"), QString());
        // In UTF-8 the letter ç is the bytes C3 A7, which read as LATIN1 spell these two
        // characters. The row is later changed to a plain ç to see whether the two are told apart.
        write(2, QStringLiteral("Ã§"), QStringLiteral("x"));
        write(3, QStringLiteral("ação"), longText);
        write(4, QString(), QString());
        write(5, QStringLiteral("abc"), QStringLiteral("y"));
        // NULL has to be set by hand, as an empty QString is stored as an empty text: the OBS of
        // row 4 reads back as empty further down, not as <null>.
        w.executeDirect(QStringLiteral("UPDATE T SET OBS = NULL WHERE ID = 1; UPDATE T SET NOME = NULL WHERE ID = 4"));
        // What the server holds, asked in its own words (the statement is ASCII).
        Query held(c, QStringLiteral("adqGuardado"));
        // The letters are written as code points, so no client encoding can alter the question. A
        // count of 2 shows that the writes were right, and any wrong text after this comes from
        // reading.
        held.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE (ID = 1 AND NOME = U&'Z\\00e9') "
                                   "OR (ID = 3 AND NOME = U&'a\\00e7\\00e3o')"));
        held.open();
        QCOMPARE(held.fieldAsString(QStringLiteral("N")), QStringLiteral("2"));
        Command update(w, QStringLiteral("acmAltera"));
        update.setSql(QStringLiteral("UPDATE T SET NOME = :P_NOME WHERE ID = :P_ID"));

        Query q(c, QStringLiteral("adqQuadro"));
        q.setSql(QStringLiteral("SELECT ID, NOME FROM T ORDER BY ID"));
        q.setReusesUnchangedRows(true);
        q.open();
        const QList<QVariantList> before = q.packet().rows();
        const QStringList expected{QStringLiteral("Zé"), QStringLiteral("Ã§"), QStringLiteral("ação"),
                                   QStringLiteral("<null>"), QStringLiteral("abc")};
        QCOMPARE(columnOf(before, 1), expected);

        // Row 2 becomes the text whose UTF-8 bytes, taken one by one, spell its old value.
        for (const auto& [id, nome] : {std::pair{2, QStringLiteral("ç")}, std::pair{3, QStringLiteral("açao")}}) {
            update.setParam(QStringLiteral("P_ID"), QString::number(id));
            update.setParam(QStringLiteral("P_NOME"), nome);
            // The change from ação to açao keeps four characters, so a comparison of lengths in
            // characters would take the row as unchanged.
            QCOMPARE(update.execute(), 1);
        }
        q.close();
        q.open();
        const QList<QVariantList> after = q.packet().rows();
        QCOMPARE(columnOf(after, 1), (QStringList{QStringLiteral("Zé"), QStringLiteral("ç"), QStringLiteral("açao"),
                                                  QStringLiteral("<null>"), QStringLiteral("abc")}));
        // Rows 1 and 5 were not written in between, so they must be the very storage of the first
        // result and not just equal values.
        QCOMPARE(after.at(0).constData(), before.at(0).constData());
        QCOMPARE(after.at(4).constData(), before.at(4).constData());

        // Longer texts, compared in blocks of characters: a change anywhere is seen.
        w.executeDirect(QStringLiteral("CREATE TABLE U (ID INTEGER PRIMARY KEY, TX VARCHAR(40))"));
        // The texts are 26, 12 and 24 characters long. The first then changes at its 21st
        // character and the second at its 10th, both keeping their length, while the third stays
        // as it is and has to be shared.
        w.executeDirect(QStringLiteral("INSERT INTO U VALUES (1, 'abcdefghijklmnopqrstuvwxyz'), (2, 'abcdefghijkl'), "
                                       "(3, 'abcdefghijklmnopqrstuvwx')"));
        Query longer(c, QStringLiteral("adqLonga"));
        longer.setSql(QStringLiteral("SELECT ID, TX FROM U ORDER BY ID"));
        longer.setReusesUnchangedRows(true);
        longer.open();
        const QList<QVariantList> first = longer.packet().rows();
        w.executeDirect(QStringLiteral("UPDATE U SET TX = 'abcdefghijklmnopqrstUvwxyz' WHERE ID = 1; "
                                       "UPDATE U SET TX = 'abcdefghiJkl' WHERE ID = 2"));
        longer.close();
        longer.open();
        const QList<QVariantList> second = longer.packet().rows();
        QCOMPARE(columnOf(second, 1),
                 (QStringList{QStringLiteral("abcdefghijklmnopqrstUvwxyz"), QStringLiteral("abcdefghiJkl"),
                              QStringLiteral("abcdefghijklmnopqrstuvwx")}));
        QCOMPARE(second.at(2).constData(), first.at(2).constData());

        Query cut(c, QStringLiteral("adqCurto"));
        cut.setSql(QStringLiteral("SELECT ID, NOME FROM T ORDER BY ID"));
        // The size of 2 counts characters, not bytes: Zé takes three bytes in UTF-8 and stays
        // whole, ação is cut to aç and abc to ab.
        cut.setPersistentFields({dbcases::field(QStringLiteral("ID"), FieldType::Integer),
                                 dbcases::field(QStringLiteral("NOME"), FieldType::Text, 2)});
        cut.open();
        QCOMPARE(columnOf(cut.packet().rows(), 1),
                 (QStringList{QStringLiteral("Zé"), QStringLiteral("ç"), QStringLiteral("aç"), QStringLiteral("<null>"),
                              QStringLiteral("ab")}));

        // OBS has no size set here, so the long text must come back complete, and the NULL of row
        // 1 must stay apart from the empty text of row 4.
        Query pieces(c, QStringLiteral("adqLongo"));
        pieces.setSql(QStringLiteral("SELECT ID, NOME, OBS FROM T ORDER BY ID"));
        pieces.open();
        QCOMPARE(columnOf(pieces.packet().rows(), 2), (QStringList{QStringLiteral("<null>"), QStringLiteral("x"),
                                                                   longText, QString(), QStringLiteral("y")}));

        // Only the row with settings of its own gets here. The server's answer proves that they
        // took effect, which the connect string alone would not.
        if (!ownSettings.isEmpty()) {
            Query settings(c, QStringLiteral("adqAjustes"));
            settings.setSql(QStringLiteral("SELECT current_setting('application_name') AS A"));
            settings.open();
            QCOMPARE(settings.fieldAsString(QStringLiteral("A")), QStringLiteral("loja"));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabasePostgres)
#include "tst_database_postgres.moc"
