// The schema on PostgreSQL: the translation of db/schema.sql, and (with a
// test server) every table, key and index of the SQLite schema there, the
// demo data loaded, each column reaching the data service with the type and
// width it has on SQLite.
#include "db/DemoDatabase.h"
#include "db/PostgresSchema.h"
#include "platform/Database.h"
#include "tests/support/PostgresScratch.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two kinds of check live here: SQL texts go through DemoDb::toPostgres and are compared whole,
// and a SQLite file and a scratch PostgreSQL schema are both filled with the demo and compared.
// For the second, the helpers reduce each store to plain values: sorted name lists, one text of
// fields per table and a row count. The SQLite side is always the expected value. Catalogue names
// are put in capitals by the SQL, because SQLite keeps a name as written while PostgreSQL folds an
// unquoted one to lower case.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The NM column of every row, sorted.
QStringList namesOf(platform::Query& q)
{
    q.open();
    QStringList names;
    const platform::DataPacket p = q.packet();
    for (int row = 0; row < p.rowCount(); ++row)
        names << p.value(row, QStringLiteral("NM")).toString();
    // Sorted here rather than by ORDER BY, as the two databases may collate differently and the
    // lists are compared position by position.
    return sorted(names);
}

// Names of one kind of object ('table', 'index') of a SQLite file, in capitals;
// SQLite's own automatic indexes of primary keys left out.
QStringList sqliteObjects(platform::Connection& c, const QString& kind)
{
    platform::Query q(c, QStringLiteral("adqObjetos"));
    // The same filter keeps sqlite_stat1, which ANALYZE creates, out of the table list; PostgreSQL
    // has no such table.
    q.setSql(QStringLiteral("SELECT UPPER(name) AS NM FROM sqlite_master WHERE type = :P_TYPE "
                            "AND name NOT LIKE 'sqlite_%'"));
    q.setParam(QStringLiteral("P_TYPE"), kind);
    return namesOf(q);
}

// The SQL must give its column the alias NM, which namesOf reads; the catalogues call it
// table_name or indexname.
QStringList postgresObjects(platform::Connection& c, const QString& sql)
{
    platform::Query q(c, QStringLiteral("adqObjetos"));
    q.setSql(sql);
    return namesOf(q);
}

QString fieldsOf(platform::Connection& c, const QString& table)
{
    platform::Query q(c, QStringLiteral("adqTabela"));
    // No row matches, yet the result still describes its columns. SELECT * keeps their declared
    // order, so a column moved in one store alone shows as a difference.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    q.open();
    QStringList out;
    for (const platform::FieldDef& f : q.fields())
        out << QStringLiteral("%1 %2(%3)").arg(f.name).arg(int(f.type)).arg(f.size);
    return out.join(QStringLiteral(", "));
}

int rowsOf(platform::Connection& c, const QString& table)
{
    platform::Query q(c, QStringLiteral("adqConta"));
    q.setSql(QStringLiteral("SELECT COUNT(*) AS QT FROM %1").arg(table));
    q.open();
    return q.fieldValue(QStringLiteral("QT")).toInt();
}

} // namespace

class TstPostgresSchema : public QObject {
    Q_OBJECT

private slots:
    void translation_data()
    {
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        QTest::newRow("date-time column") << "CREATE TABLE T (DTX DATETIME NOT NULL, NMX VARCHAR(4))"
                                          << "CREATE TABLE T (DTX TIMESTAMP(3) NOT NULL, NMX VARCHAR(4));";
        QTest::newRow("the same on both")
            << "CREATE INDEX IF NOT EXISTS IX_T ON T (A, B);\nCREATE TABLE U (V DECIMAL(15,2), N INTEGER, X TEXT)"
            << "CREATE INDEX IF NOT EXISTS IX_T ON T (A, B);\nCREATE TABLE U (V DECIMAL(15,2), N INTEGER, X TEXT);";
        QTest::newRow("a literal stays as written") << "INSERT INTO T VALUES ('datetime O''datetime', 'x')"
                                                    << "INSERT INTO T VALUES ('datetime O''datetime', 'x');";
        QTest::newRow("SQLite's clauses dropped")
            << "CREATE INDEX IX_N ON T (NM COLLATE NOCASE);\nCREATE TABLE W (A INTEGER PRIMARY KEY) WITHOUT ROWID"
            << "CREATE INDEX IX_N ON T (NM);\nCREATE TABLE W (A INTEGER PRIMARY KEY);";
        QTest::newRow("SQLite's statements left out")
            << "PRAGMA journal_mode=WAL;\nANALYZE;\nINSERT INTO sqlite_stat1 VALUES ('T', 'IX_T', '10 1');\nVACUUM"
            << "ANALYZE;";
        // An open sale whose delivery reference is 2,000 accented letters
        // must still be written on the server.
        QTest::newRow("long texts left out of an index")
            << "CREATE TABLE T (A VARCHAR(4) NOT NULL, R VARCHAR(2000), C VARCHAR(255), L VARCHAR(256));\n"
               "CREATE INDEX IF NOT EXISTS IX_T ON T (A, R, C, L) WHERE A = 'x';\nCREATE INDEX IX_R ON T (R, L)"
            << "CREATE TABLE T (A VARCHAR(4) NOT NULL, R VARCHAR(2000), C VARCHAR(255), L VARCHAR(256));\n"
               "CREATE INDEX IF NOT EXISTS IX_T ON T (A, C) WHERE A = 'x';\nCREATE INDEX IX_R ON T (R);";
        QTest::newRow("comments dropped") << "-- a DATETIME note\nCREATE TABLE T (A DATETIME) /* DATETIME */"
                                          << "CREATE TABLE T (A TIMESTAMP(3));";
    }
    void translation()
    {
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QCOMPARE(DemoDb::toPostgres(sqlite), postgres);
    }

    // An open sale (on the board's index) whose delivery reference is as
    // long as its column allows, in letters that do not compress: written
    // and read back whole on the server.
    void aLongReferenceOnTheServer()
    {
        if (testpg::serverString().isEmpty())
            QSKIP("No PostgreSQL server: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)");
        testpg::Scratch scratch;
        platform::Connection pg(QStringLiteral("adcPostgres"));
        pg.setConnectionString(scratch.connectionString());
        pg.open();
        DemoDb::loadServerDemo(pg.database());
        QString reference;
        quint32 seed = 12345;
        for (int i = 0; i < 2000; ++i) {
            seed = seed * 1103515245u + 12345u;
            reference += QChar(0x00C0 + int((seed >> 16) % 60));
        }
        QSqlQuery q(pg.database());
        QVERIFY(q.prepare(QStringLiteral("UPDATE VENDA SET DSREFENDCONSVEN = ? WHERE IDSITUVENDA = 'O' "
                                         "AND DTCHEGAVENDA IS NULL")));
        q.addBindValue(reference);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.numRowsAffected() > 0);
        QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT DSREFENDCONSVEN FROM VENDA WHERE IDSITUVENDA = 'O' "
                                      "AND DTCHEGAVENDA IS NULL")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), reference);
    }

    // Everything schema.sql creates (an index added there included) is on the
    // server, the demo loads, and each column reads back as on SQLite.
    void sameStoreOnTheServer()
    {
        if (testpg::serverString().isEmpty())
            QSKIP(
                "No PostgreSQL server to load the schema into: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("demo.db"));
        QVERIFY(DemoDb::ensureDemoDatabase(file));
        platform::Connection lite(QStringLiteral("adcSqlite"));
        lite.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
        lite.open();

        testpg::Scratch scratch;
        platform::Connection pg(QStringLiteral("adcPostgres"));
        pg.setConnectionString(scratch.connectionString());
        pg.open();
        DemoDb::loadServerDemo(pg.database());

        const QStringList tables = sqliteObjects(lite, QStringLiteral("table"));
        QVERIFY(tables.contains(QStringLiteral("VENDA")));
        QCOMPARE(postgresObjects(pg, QStringLiteral("SELECT UPPER(table_name) AS NM FROM information_schema.tables "
                                                    "WHERE table_schema = current_schema()")),
                 tables);
        // Primary keys are PostgreSQL's <table>_pkey indexes; the rest by name.
        QCOMPARE(
            postgresObjects(pg, QStringLiteral("SELECT UPPER(indexname) AS NM FROM pg_indexes "
                                               "WHERE schemaname = current_schema() AND indexname NOT LIKE '%_pkey'")),
            sqliteObjects(lite, QStringLiteral("index")));
        QCOMPARE(postgresObjects(
                     pg, QStringLiteral("SELECT UPPER(table_name) AS NM FROM information_schema.table_constraints "
                                        "WHERE table_schema = current_schema() AND constraint_type = 'PRIMARY KEY'")),
                 tables);
        for (const QString& table : tables) {
            QCOMPARE(fieldsOf(pg, table), fieldsOf(lite, table));
            QCOMPARE(rowsOf(pg, table), rowsOf(lite, table));
        }
    }
};

QTEST_GUILESS_MAIN(TstPostgresSchema)
#include "tst_postgresschema.moc"
