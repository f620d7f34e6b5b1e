// Schema, demo database and large-board generator on real SQLite files.
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "platform/Exceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The board as the data service runs it on SQLite. The ticket is joined
// first and the neighbourhood hangs off it: a ticket whose neighbourhood is
// not registered must stay on the board.
const char* const kBoardSql = R"(
SELECT VE.CDFILIAL, VE.CDCAIXA, VE.NRSEQVENDA, VE.DTSAIDAVENDA, VE.DTCHEGAVENDA, VD.NRINSJURVEN, VD.NMFANVEN,
       MU.NMMUNICIPIO, RG.CDREGIAOMUNI, RG.NMREGIAOMUNI, VE.DSENDECONSVENDA, VE.SGESTADO, BA.CDBAIRRO,
       COALESCE(BA.NMBAIRRO, VE.DSBAIRRO) AS NMBAIRRO, PA.NMPAIS, ES.NMESTADO, VE.NRCOMANDAVND, VE.CDCLIENTE,
       VE.CDCONSUMIDOR, CD.NMCONSUMIDOR, VE.DSCOMPLENDCOVEN, strftime('%H:%M:%S', VE.DTVENDA) AS DTVENDA,
       CO.NRVENDAREST, VE.DSREFENDCONSVEN, CO.DSCOMANDA, 'U' AS IDCHECK
FROM VENDA VE LEFT JOIN VENDEDOR VD ON (VE.CDVENDEDOR = VD.CDVENDEDOR)
     INNER JOIN CONSUMIDOR CD ON (VE.CDCLIENTE = CD.CDCLIENTE) AND (VE.CDCONSUMIDOR = CD.CDCONSUMIDOR)
     INNER JOIN COMANDAVEN CO ON (VE.CDFILIAL = CO.CDFILIAL) AND (VE.NRCOMANDAVND = CO.NRCOMANDA)
                             AND (VE.DSCOMANDAVND = CO.DSCOMANDA)
     LEFT JOIN BAIRRO BA ON (CO.CDPAIS = BA.CDPAIS) AND (CO.SGESTADO = BA.SGESTADO)
                        AND (CO.CDMUNICIPIO = BA.CDMUNICIPIO) AND (CO.CDBAIRRO = BA.CDBAIRRO)
     LEFT JOIN REGIAOMUNI RG ON (BA.CDPAIS = RG.CDPAIS) AND (BA.SGESTADO = RG.SGESTADO)
                            AND (BA.CDMUNICIPIO = RG.CDMUNICIPIO) AND (BA.CDREGIAOMUNI = RG.CDREGIAOMUNI)
     LEFT JOIN PAIS PA ON (CO.CDPAIS = PA.CDPAIS)
     LEFT JOIN ESTADO ES ON (CO.CDPAIS = ES.CDPAIS) AND (CO.SGESTADO = ES.SGESTADO)
     LEFT JOIN MUNICIPIO MU ON (CO.CDPAIS = MU.CDPAIS) AND (CO.SGESTADO = MU.SGESTADO) AND (CO.CDMUNICIPIO = MU.CDMUNICIPIO)
WHERE (VE.CDLOJA = :P_CDLOJA) AND (VE.CDFILIAL = :P_CDFILIAL) AND (VE.DTCHEGAVENDA IS NULL)
  AND (VE.IDSITUVENDA = 'O') AND (CO.IDSTCOMANDA IN ('P','5'))
ORDER BY VE.NRCOMANDAVND)";

// Builds database files with the DemoDb functions inside one temporary directory, then reads them
// back through Db, which opens a file, runs queries as text and closes it again. The board query
// is the main yardstick: the demo store must show its 30 open orders, a generator run must add
// exactly the number asked for, and closed history must add none. Other tests look at the files
// themselves, by hash and directory listing, to show that an existing one isn't rewritten and
// nothing is left beside it. A Db usually lives in a block of its own, because the DemoDb function
// that follows opens the same file by its path. An SQL error in Db's own queries ends the whole
// run through qFatal instead of failing one test.
const char* const kCouriersSql =
    "SELECT V.CDVENDEDOR FROM VENDEDOR V, OPERADOR O WHERE V.CDOPERADOR IS NOT NULL AND V.CDOPERADOR = O.CDOPERADOR "
    "AND O.IDOPERATIVO = 'A' AND ( V.CDFILIAL = :P_CDFILIAL OR V.CDFILIAL IS NULL) ORDER BY V.CDVENDEDOR";

// All fields are text, so a NULL column arrives as an empty string; the tests rely on this to tell
// an order that hasn't left (dtSaida) or has no registered neighbourhood (cdBairro). board() fills
// the fields by position, so a change of order here must be made there too.
struct BoardRow {
    QString nrComanda, dsComanda, cdBairro, nmBairro, cdRegiao, dtSaida, dtVenda, nmFanVen;
};

// Opens a file for the duration of one check, under a name of its own.
class Db {
public:
    // Qt keeps connections in a registry shared by the whole process, where a second one of the
    // same name replaces the first. A fresh UUID for each lets several Db objects exist without
    // disturbing one another.
    explicit Db(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (!m_db.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Db()
    {
        m_db.close();
        // The member has to let go of the connection before removeDatabase, or Qt warns that it is
        // still in use and the queries on it stop working.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }

    // Gives the first column of each row, with NULL as an empty string. The keys of params carry
    // the colon, as in ":P_CDFILIAL".
    QStringList column(const QString& sql, const QVariantMap& params = {})
    {
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            qFatal("prepare: %s", qPrintable(q.lastError().text()));
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bindValue(it.key(), it.value());
        if (!q.exec())
            qFatal("exec: %s", qPrintable(q.lastError().text()));
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    // A query without rows, or with NULL in the first one, gives 0, so a MAX over nothing also
    // reads as 0.
    int count(const QString& sql) { return column(sql).value(0).toInt(); }

    // The rows come in the query's own order, by ticket number, which demoBoardOfStore01 checks.
    // Values are fetched by the query's output names: NMBAIRRO is the registered name or, failing
    // that, the sale's own text, and DTVENDA is already cut down to the time of day.
    QList<BoardRow> board(const QString& filial, const QString& loja)
    {
        QSqlQuery q(m_db);
        q.prepare(QString::fromLatin1(kBoardSql));
        q.bindValue(QStringLiteral(":P_CDFILIAL"), filial);
        q.bindValue(QStringLiteral(":P_CDLOJA"), loja);
        if (!q.exec())
            qFatal("board: %s", qPrintable(q.lastError().text()));
        QList<BoardRow> rows;
        while (q.next())
            rows.append({q.value("NRCOMANDAVND").toString(), q.value("DSCOMANDA").toString(),
                         q.value("CDBAIRRO").toString(), q.value("NMBAIRRO").toString(),
                         q.value("CDREGIAOMUNI").toString(), q.value("DTSAIDAVENDA").toString(),
                         q.value("DTVENDA").toString(), q.value("NMFANVEN").toString()});
        return rows;
    }

private:
    // Kept apart from m_db because the destructor still needs the name after m_db has been
    // emptied.
    QString m_name;
    QSqlDatabase m_db;
};

// An unreadable file gives an empty array, which no real hash is. demoIsCreatedOnlyOnce checks for
// that first, since two failed reads would otherwise compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestDemoDb : public QObject {
    Q_OBJECT

private slots:
    void splitStatements_data();
    void splitStatements();
    void failingScriptLeavesNothing();
    void schemaAppliesTwiceWithoutChange();
    void demoBoardOfStore01();
    void demoIsCreatedOnlyOnce();
    void anEmptyDemoFileIsMadeAnew();
    void generatorFillsExactlyNRows_data();
    void generatorFillsExactlyNRows();
    void existingDemoGetsMissingIndexes();
    void historyBesideTheOpenOrders();

private:
    // Shared by all the tests and removed with the object; they stay independent because each uses
    // file or folder names of its own.
    QTemporaryDir m_dir;
    // Builds the name and creates nothing. For paths such as "board/demo.db" it is
    // ensureDemoDatabase that must make the missing folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestDemoDb::splitStatements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("plain") << "SELECT 1; SELECT 2;" << QStringList{"SELECT 1", "SELECT 2"};
    QTest::newRow("last without semicolon") << "SELECT 1;\nSELECT 2\n" << QStringList{"SELECT 1", "SELECT 2"};
    QTest::newRow("semicolon in text") << "INSERT INTO T VALUES ('a;b');"
                                       << QStringList{"INSERT INTO T VALUES ('a;b')"};
    QTest::newRow("doubled quote") << "SELECT 'D''Arc; x';SELECT 3" << QStringList{"SELECT 'D''Arc; x'", "SELECT 3"};
    // The lone quote inside the comment must not open a text, or the rest of the script would be
    // swallowed as part of it.
    QTest::newRow("line comment") << "-- one; 'two\nSELECT 1; -- tail;\n" << QStringList{"SELECT 1"};
    QTest::newRow("dashes in text") << "SELECT '--;';" << QStringList{"SELECT '--;'"};
    // The comment is replaced by one blank, which with the blanks on either side makes the three
    // expected; this keeps words apart where a comment is all that separates them. The empty
    // statement between the two semicolons is dropped.
    QTest::newRow("block comment") << "SELECT /* ; */ 1;;" << QStringList{"SELECT   1"};
    QTest::newRow("quoted identifier") << "SELECT 1 AS \"a;b\";" << QStringList{"SELECT 1 AS \"a;b\""};
}

void TestDemoDb::splitStatements()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(DemoDb::splitStatements(script), statements);
}

// The first statement of the script is valid and the second names a table that doesn't exist. A
// count of 0 in PAIS afterwards shows that the script runs as one transaction and that the good
// insert was undone with the bad one.
void TestDemoDb::failingScriptLeavesNothing()
{
    const QString file = path("rollback.db");
    DemoDb::createSchemaDatabase(file);
    {
        Db db(file);
        QVERIFY_THROWS_EXCEPTION(platform::Exception,
                                 DemoDb::applySql(db.db(),
                                                  "INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil');"
                                                  "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1);"));
        QCOMPARE(db.count("SELECT COUNT(*) FROM PAIS"), 0);
    }
    // The message names the statement that failed.
    Db db(file);
    // Caught by hand because the exception's text is examined, which the macro used above doesn't
    // allow.
    try {
        DemoDb::applySql(db.db(), "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)");
        QFAIL("no exception");
    } catch (const platform::Exception& e) {
        QVERIFY2(e.message().contains("TABELA_QUE_NAO_EXISTE"), qPrintable(e.message()));
    }
}

void TestDemoDb::schemaAppliesTwiceWithoutChange()
{
    const QString file = path("schema.db");
    DemoDb::createSchemaDatabase(file);
    Db db(file);
    // One line of text for each table and index, including its SQL. Indexes that SQLite makes by
    // itself have no SQL, and without COALESCE the NULL would turn their whole line into NULL.
    const QString master = QStringLiteral(
        "SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM sqlite_master ORDER BY name");
    const QStringList before = db.column(master);
    // Makes sure that the listing is filled, as two empty lists would also be equal.
    QVERIFY(before.size() > 28);
    DemoDb::applySql(db.db(), DemoDb::schemaSql());
    QCOMPARE(db.column(master), before);

    // Codes keep their zero padding (text affinity), also when bound as text.
    QVERIFY(before.filter(QRegularExpression("^table PROXIMOCODIGO .*NRULTIMOCODIGO INTEGER NOT NULL")).size() == 1);
    // With columns that turned digits into numbers the three codes would come back as "111"; as
    // text they give "0001" + "001" + "01", which is "000100101". The lookup by '001' would miss
    // the row for the same reason.
    DemoDb::applySql(db.db(), "INSERT INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA) VALUES ('0001', '001', '01')");
    QCOMPARE(db.column("SELECT CDFILIAL || CDCAIXA || CDLOJA FROM CAIXA WHERE CDCAIXA = :c", {{":c", "001"}}),
             QStringList{"000100101"});
}

void TestDemoDb::demoBoardOfStore01()
{
    const QString file = path("board/demo.db");
    QVERIFY(DemoDb::ensureDemoDatabase(file));
    Db db(file);

    const QList<BoardRow> rows = db.board("0001", "01");
    QCOMPARE(rows.size(), 30);
    QStringList tickets;
    int dispatched = 0;
    for (const BoardRow& r : rows) {
        tickets << r.nrComanda;
        QVERIFY2(r.dsComanda.startsWith("DLV_") || r.dsComanda.startsWith("ENC_"), qPrintable(r.dsComanda));
        QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(r.dtVenda).hasMatch(), qPrintable(r.dtVenda));
        if (!r.dtSaida.isEmpty()) {
            ++dispatched;
            // A dispatched order must show a courier's name. The board reaches the courier by a
            // left join, so a wrong code would leave the name empty without losing the row.
            QVERIFY(!r.nmFanVen.isEmpty());
        }
    }
    // Sorting as text gives numeric order here, because the ticket numbers are padded with zeros
    // to the same length.
    QStringList sorted = tickets;
    sorted.sort();
    QCOMPARE(tickets, sorted);
    QVERIFY(!tickets.contains("0000001031") && !tickets.contains("0000001032") && !tickets.contains("0000001033"));
    QVERIFY(dispatched >= 5 && dispatched <= 25);

    // Regions and neighbourhoods; the one without a registered neighbourhood
    // shows the sale's own text.
    QSet<QString> regions, hoods;
    // The region is reached through the registered neighbourhood, so an order without one has
    // neither code and keeps just the name typed on the sale. One such order is expected, and the
    // other 29 must cover three regions and six neighbourhoods.
    int unregistered = 0;
    for (const BoardRow& r : rows) {
        if (r.cdBairro.isEmpty()) {
            ++unregistered;
            QCOMPARE(r.nmBairro, QStringLiteral("Jardim Tranquilidade"));
            QVERIFY(r.cdRegiao.isEmpty());
        } else {
            hoods << r.cdBairro;
            regions << r.cdRegiao;
        }
    }
    QCOMPARE(unregistered, 1);
    QCOMPARE(regions.size(), 3);
    QCOMPARE(hoods.size(), 6);

    QCOMPARE(db.board("0001", "02").size(), 2);
    QCOMPARE(db.column(kCouriersSql, {{":P_CDFILIAL", "0001"}}), (QStringList{"0001", "0002", "0003"}));
    // Three settings of each store run together in one text, with a dash where the address is
    // NULL: "NN-" is N, N and no address.
    QCOMPARE(db.column("SELECT IDUTILLOGGI || IDUTILINTROT || COALESCE(CDURLROT, '-') FROM LOJA ORDER BY CDLOJA"),
             (QStringList{"NN-", "SShttp://127.0.0.1:8090/roteirizador/", "SN-"}));
    // Every delivered order can be closed: it has payments and, for cash, its change.
    QCOMPARE(db.count("SELECT COUNT(*) FROM VENDA V WHERE V.NRCOMANDAVND IS NOT NULL AND NOT EXISTS "
                      "(SELECT 1 FROM MOVCAIXA M WHERE M.CDFILIAL = V.CDFILIAL AND M.CDCAIXA = V.CDCAIXA "
                      "AND M.NRSEQVENDA = V.NRSEQVENDA AND M.IDTIPOMOVIVE = 'E' AND M.DTABERCAIX = V.DTABERTUR)"),
             0);
    QVERIFY(db.count("SELECT COUNT(*) FROM MOVCAIXA WHERE IDTIPOMOVIVE = 'S'") > 0);
}

// A demo file of no bytes (a copy cut short) holds no demo store: made anew
// like a missing one, not opened as a store without its data.
void TestDemoDb::anEmptyDemoFileIsMadeAnew()
{
    const QString file = path("vazio/demo.db");
    QVERIFY(QDir().mkpath(path("vazio")));
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes on disk.
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    // True means that the database was made, not merely found, so a file of zero bytes counts as
    // missing.
    QVERIFY(DemoDb::ensureDemoDatabase(file));
    {
        Db db(file);
        QCOMPARE(db.count("SELECT COUNT(*) FROM LOJA WHERE CDLOJA = '01'"), 1);
    }
    // The Db above is closed by now, so a working file left beside the database would show in this
    // list.
    QCOMPARE(QDir(path("vazio")).entryList(QDir::Files), QStringList{"demo.db"});
}

void TestDemoDb::demoIsCreatedOnlyOnce()
{
    const QString file = path("once/demo.db");
    QVERIFY(DemoDb::ensureDemoDatabase(file));
    const QByteArray first = fileHash(file);
    QVERIFY(!first.isEmpty());
    // The second call still examines the file for missing indexes, as
    // existingDemoGetsMissingIndexes shows, but with none missing it must return false and leave
    // every byte as it was.
    QVERIFY(!DemoDb::ensureDemoDatabase(file));
    QCOMPARE(fileHash(file), first);
    QCOMPARE(QDir(path("once")).entryList(QDir::Files), QStringList{"demo.db"}); // no temporary left behind

    // Whatever is there already is left alone, even when it is no database.
    const QString other = path("once/other.db");
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    // Closed before the call so that the text has been written out; with the buffer still
    // unwritten the file would be empty and would be taken for one to make anew.
    f.close();
    QVERIFY(!DemoDb::ensureDemoDatabase(other));
    QCOMPARE(fileHash(other), QCryptographicHash::hash("not a database", QCryptographicHash::Sha256));
}

void TestDemoDb::generatorFillsExactlyNRows_data()
{
    QTest::addColumn<bool>("onDemo");
    QTest::addColumn<int>("count");
    QTest::newRow("100 on a bare schema") << false << 100;
    QTest::newRow("1000 on the demo") << true << 1000;
}

void TestDemoDb::generatorFillsExactlyNRows()
{
    QFETCH(bool, onDemo);
    QFETCH(int, count);
    const QString file = path(QStringLiteral("gen-%1-%2.db").arg(onDemo).arg(count));
    if (onDemo)
        QVERIFY(DemoDb::ensureDemoDatabase(file));
    else
        DemoDb::createSchemaDatabase(file);
    // The orders that the demo store already has on the board of store 01, as counted in
    // demoBoardOfStore01; a bare schema has none.
    const int already = onDemo ? 30 : 0;

    DemoDb::generateOpenOrders(file, count);
    {
        Db db(file);
        const QList<BoardRow> rows = db.board("0001", "01");
        QCOMPARE(rows.size(), already + count);
        int dispatched = 0, unregistered = 0;
        for (const BoardRow& r : rows) {
            dispatched += !r.dtSaida.isEmpty();
            unregistered += r.cdBairro.isEmpty();
        }
        // About half of the generated orders should have left. For 1000 on the demo the bounds are
        // 30 / 3 + 400 = 410 and 30 + 600 = 630; for 100 on a bare schema they are 40 and 60.
        QVERIFY(dispatched >= already / 3 + count * 4 / 10 && dispatched <= already + count * 6 / 10);
        // At least one generated order in twenty lacks a registered neighbourhood, 5 of 100 or 50
        // of 1000, so that a large board exercises that case as well.
        QVERIFY(unregistered >= count / 20);
        // Generated deliveries carry two orders, both with the delivery's one courier.
        const QStringList deliveries = db.column("SELECT COUNT(*) || '/' || COUNT(DISTINCT CDVENDEDOR) FROM VENDA "
                                                 "WHERE NRVENDAREST >= '5000000000' AND NRENTREGAPEDVND IS NOT NULL "
                                                 "GROUP BY NRENTREGAPEDVND");
        // Each delivery gives a text such as "2/1", two orders and one courier. Putting them in a
        // set leaves a single element if all are alike, and any other mix adds a second one.
        QCOMPARE(QSet<QString>(deliveries.begin(), deliveries.end()), QSet<QString>{QStringLiteral("2/1")});
    }
    // A second run adds its own orders, none taken over.
    DemoDb::generateOpenOrders(file, count);
    Db db(file);
    // Both runs count in full, 200 rows on the bare schema and 2030 on the demo; numbers reused by
    // the second run would leave fewer.
    QCOMPARE(db.board("0001", "01").size(), already + 2 * count);
    // The generator works on store 01, so store 02 keeps its two demo orders, or none on the bare
    // schema.
    QCOMPARE(db.board("0001", "02").size(), onDemo ? 2 : 0);
}

void TestDemoDb::existingDemoGetsMissingIndexes()
{
    const QString file = path("upgrade/demo.db");
    QVERIFY(DemoDb::ensureDemoDatabase(file));
    {
        Db db(file);
        // Stands for a demo file that was made without this index.
        QVERIFY(QSqlQuery(db.db()).exec("DROP INDEX IX_COMANDAVEN_NRCOMANDA"));
    }
    // False because the file was already there; the index is added to it all the same, and the
    // board below shows that its data was kept.
    QVERIFY(!DemoDb::ensureDemoDatabase(file));
    Db db(file);
    QCOMPARE(db.count("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name = 'IX_COMANDAVEN_NRCOMANDA'"),
             1);
    QCOMPARE(db.board("0001", "01").size(), 30);
}

// Two runs on one file, so the second has to continue the first one's numbering. The list of
// queries further down counts offending sales, each expected to be 0; the last of them compares
// two conditions and finds a sale that is finished without an arrival time as well as one that has
// the time without being finished.
void TestDemoDb::historyBesideTheOpenOrders()
{
    const QString file = path("history/demo.db");
    QVERIFY(DemoDb::ensureDemoDatabase(file));
    DemoDb::generateHistory(file, 3000);
    DemoDb::generateHistory(file, 600);

    Db db(file);
    // Closed tickets never reach the board.
    QCOMPARE(db.board("0001", "01").size(), 30);
    // Generated history takes ticket numbers beginning with 2, which sets it apart from the demo's
    // tickets around 0000001001 and the generated open orders from 5000000000 up. The numbers all
    // have ten digits, so comparing them as text is enough.
    const QString history = "NRVENDAREST BETWEEN '2000000000' AND '2999999999'";
    // 3000 + 600 tickets, and the next two lines expect the same number of closed ticket rows and
    // of sales, which makes one sale to a ticket.
    QCOMPARE(db.count("SELECT COUNT(*) FROM VENDAREST WHERE " + history), 3600);
    QCOMPARE(db.count("SELECT COUNT(*) FROM COMANDAVEN WHERE IDSTCOMANDA = 'X' AND " + history), 3600);
    QCOMPARE(db.count("SELECT COUNT(*) FROM VENDA WHERE IDSITUVENDA IN ('F', 'C') AND " + history), 3600);
    // Every sale has items, a payment at the register and one at the delivery desk;
    // a finished one came back, a cancelled one did not.
    for (
        const char* orphan : {
            "SELECT COUNT(*) FROM VENDA V WHERE V.NRVENDAREST >= '2' AND V.NRVENDAREST < '3' AND NOT EXISTS "
            "(SELECT 1 FROM ITEMVENDA I WHERE I.CDFILIAL = V.CDFILIAL AND I.CDCAIXA = V.CDCAIXA AND I.NRSEQVENDA = V.NRSEQVENDA)",
            "SELECT COUNT(*) FROM VENDA V WHERE V.NRVENDAREST >= '2' AND V.NRVENDAREST < '3' AND NOT EXISTS "
            "(SELECT 1 FROM MOVCAIXA M WHERE M.CDFILIAL = V.CDFILIAL AND M.CDCAIXA = V.CDCAIXA "
            "AND M.NRSEQVENDA = V.NRSEQVENDA AND M.IDTIPOMOVIVE = 'E' AND M.DTABERCAIX = V.DTABERTUR)",
            "SELECT COUNT(*) FROM VENDA V WHERE V.NRVENDAREST >= '2' AND V.NRVENDAREST < '3' AND NOT EXISTS "
            "(SELECT 1 FROM MOVCAIXADLV M WHERE M.CDFILIAL = V.CDFILIAL AND M.NRVENDAREST = V.NRVENDAREST "
            "AND M.IDTIPOMOVIVEDLV = 'E')",
            "SELECT COUNT(*) FROM VENDA WHERE NRVENDAREST >= '2' AND NRVENDAREST < '3' "
            "AND (IDSITUVENDA = 'F') = (DTCHEGAVENDA IS NULL)",
        })
        QCOMPARE(db.count(orphan), 0);
    // More than one sale in a hundred is cancelled (36 of 3600), so the check on arrival times
    // above has sales of both kinds to work on.
    QVERIFY(db.count("SELECT COUNT(*) FROM VENDA WHERE IDSITUVENDA = 'C'") > 36);
    QVERIFY(db.count("SELECT COUNT(*) FROM OBSITEMVENDA") > 1000);
    // 300 a day: the first run's ten days end the day before the open orders, as the second's two do.
    QCOMPARE(db.column("SELECT MIN(DTVENDA) FROM VENDA WHERE " + history).value(0).left(10),
             QStringLiteral("2025-03-04"));
    QCOMPARE(db.column("SELECT MAX(DTVENDA) FROM VENDA WHERE " + history).value(0).left(10),
             QStringLiteral("2025-03-13"));
    // One to three sales per delivery, and the branch's counter past every number used.
    QCOMPARE(db.column("SELECT MIN(N) || '-' || MAX(N) FROM (SELECT COUNT(*) N FROM VENDA WHERE " + history
                       + " GROUP BY NRENTREGAPEDVND)")
                 .value(0),
             QStringLiteral("1-3"));
    // A delivery number is the four-character branch code followed by the counter, so reading from
    // the fifth character gives the counter, and the cast drops its leading zeros: '0001' followed
    // by '000123' gives 123. The stored counter must equal the highest one used, or the next
    // delivery would repeat a number or leave a gap.
    QCOMPARE(db.count("SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001' AND IDCODIGO = 'ENTREGA'"),
             db.count("SELECT MAX(CAST(SUBSTR(NRENTREGAPEDVND, 5) AS INTEGER)) FROM VENDA WHERE " + history));
    // Customers come back.
    QVERIFY(db.count("SELECT MAX(N) FROM (SELECT COUNT(*) N FROM VENDA WHERE " + history + " GROUP BY CDCONSUMIDOR)")
            >= 5);
}

// Runs with a core application and no GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestDemoDb)
#include "tst_demodb.moc"
