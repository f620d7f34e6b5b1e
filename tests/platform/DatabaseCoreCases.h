#pragma once
// Cases every database driver must pass the same way (QSQLITE and QODBC).
// Each takes the connection string of a fresh fixture file.
#include "platform/Database.h"
#include "platform/Exceptions.h"

#include <QTemporaryDir>
#include <QtTest>

namespace dbcases {

using namespace platform;

// A small VENDA table with each column kind the module reads.
inline QString createFixture(const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("fixture.db"));
    Connection c(QStringLiteral("adcFixture"));
    c.setCreateIfMissing(true);
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
    c.open();
    c.executeDirect(
        QStringLiteral("CREATE TABLE VENDA (CDVENDA INTEGER PRIMARY KEY, NMCLIENTE VARCHAR(30), DSOBS TEXT, "
                       "DTSAIDA DATETIME, VRTOTAL DECIMAL(15,2), IDATIVO BOOLEAN)"));
    c.executeDirect(
        QStringLiteral("INSERT INTO VENDA VALUES (1, 'Ana', 'primeira', '2024-03-05 14:30:00', 12.5, 1), "
                       "(2, 'O''Brien', NULL, '2024-03-05T09:05:07.250', 7, 0), (3, 'Zé', 'x', NULL, 0.1, 1)"));
    c.close();
    return file;
}

inline FieldDef field(const QString& name, FieldType type, int size = 0, const QString& origin = {})
{
    return makeField(name, type, size, origin);
}

inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EDatabaseError& e) {
        return e.message();
    }
    return {};
}

inline int countVendas(Connection& c)
{
    Query q(c, QStringLiteral("adqConta"));
    q.setSql(QStringLiteral("SELECT COUNT(*) AS QT FROM VENDA"));
    q.open();
    return q.fieldValue(QStringLiteral("QT")).toInt();
}

// A text parameter binds literally, also with quotes; a name used twice binds both places.
inline void namedBinding(Connection& c, const QString& value, int expectedRows)
{
    Query q(c, QStringLiteral("adqNome"));
    q.setSql(QStringLiteral("SELECT CDVENDA FROM VENDA WHERE NMCLIENTE = :P_NMCLIENTE OR DSOBS = :P_NMCLIENTE "
                            "ORDER BY CDVENDA"));
    q.setParam(QStringLiteral("P_NMCLIENTE"), value);
    q.open();
    QCOMPARE(q.rowCount(), expectedRows);
    // Text parameters compare with integer columns as the database converts them.
    Query byCode(c, QStringLiteral("adqCodigo"));
    byCode.setSql(QStringLiteral("SELECT NMCLIENTE FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    byCode.setParam(QStringLiteral("p_cdvenda"), QStringLiteral("2"));
    byCode.open();
    QCOMPARE(byCode.fieldValue(QStringLiteral("NMCLIENTE")).toString(), QStringLiteral("O'Brien"));
}

inline void transactions(Connection& c)
{
    Command insert(c, QStringLiteral("acmInsere"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, :P_NMCLIENTE)"));
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("10"));
    insert.setParam(QStringLiteral("P_NMCLIENTE"), QStringLiteral("Novo"));

    c.beginTrans();
    QVERIFY(c.inTransaction());
    QCOMPARE(insert.execute(), 1);
    c.rollbackTrans();
    QVERIFY(!c.inTransaction());
    QCOMPARE(countVendas(c), 3);

    Command update(c, QStringLiteral("acmAtualiza"));
    update.setSql(QStringLiteral("UPDATE VENDA SET DSOBS = :P_DSOBS WHERE CDVENDA IN (1, 3)"));
    update.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("ok"));
    c.beginTrans();
    QCOMPARE(update.execute(), 2);
    c.commitTrans();
    Query q(c, QStringLiteral("adqObs"));
    q.setSql(QStringLiteral("SELECT COUNT(*) AS QT FROM VENDA WHERE DSOBS = 'ok'"));
    q.open();
    QCOMPARE(q.fieldValue(QStringLiteral("QT")).toInt(), 2);

    QVERIFY(!errorOf([&] { c.commitTrans(); }).isEmpty());
}

// A statement that must undo only itself, refused inside a transaction:
// what the transaction wrote before and after it is committed (the
// delivery-number generator takes another terminal's first row so).
inline void refusedStatementInsideATransaction(Connection& c)
{
    Command insert(c, QStringLiteral("acmInsere"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, 'T')"));
    insert.setUndoesOnlyItself(true);
    c.beginTrans();
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("20"));
    QCOMPARE(insert.execute(), 1);
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
    QVERIFY(!errorOf([&] { insert.execute(); }).isEmpty());
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("21"));
    QCOMPARE(insert.execute(), 1);
    c.commitTrans();
    QCOMPARE(countVendas(c), 5);
}

// Column kinds from the declared types; date-times as QDateTime, decimals as double.
inline void columnTypes(Connection& c)
{
    Query q(c, QStringLiteral("adqVenda"));
    q.setSql(QStringLiteral("SELECT CDVENDA, NMCLIENTE, DSOBS, DTSAIDA, VRTOTAL, IDATIVO FROM VENDA ORDER BY CDVENDA"));
    q.open();
    const DataPacket p = q.packet();
    QCOMPARE(p.fieldCount(), 6);
    QCOMPARE(p.fields()[0].type, FieldType::Integer);
    QCOMPARE(p.fields()[1].type, FieldType::Text);
    QCOMPARE(p.fields()[1].size, 30);
    QCOMPARE(p.fields()[3].type, FieldType::DateTime);
    QCOMPARE(p.fields()[2].type, FieldType::Memo);
    QCOMPARE(p.fields()[4].type, FieldType::Float);
    QCOMPARE(p.fields()[5].type, FieldType::Boolean);
    QCOMPARE(p.rows()[0][5], QVariant(true));
    QCOMPARE(p.rows()[1][5], QVariant(false));
    QCOMPARE(p.rowCount(), 3);

    const QVariant dt1 = p.rows()[0][3];
    QCOMPARE(dt1.metaType().id(), int(QMetaType::QDateTime));
    QCOMPARE(dt1.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    QCOMPARE(p.rows()[1][3].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7, 250)));
    QVERIFY(p.rows()[2][3].isNull());

    QCOMPARE(p.rows()[0][4].metaType().id(), int(QMetaType::Double));
    QCOMPARE(p.rows()[0][4].toDouble(), 12.5);
    QCOMPARE(p.rows()[1][4].metaType().id(), int(QMetaType::Double));
    QCOMPARE(p.rows()[1][4].toDouble(), 7.0);
    QCOMPARE(p.rows()[1][1].toString(), QStringLiteral("O'Brien"));
    QCOMPARE(p.rows()[2][1].toString(), QStringLiteral("Zé"));
    QVERIFY(p.rows()[1][2].isNull());
}

// A date-time parameter is stored so that it reads back equal and compares in order.
inline void dateTimeParams(Connection& c)
{
    const QDateTime when(QDate(2024, 3, 6), QTime(8, 0, 0, 123));
    Command insert(c, QStringLiteral("acmInsere"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE, DTSAIDA) VALUES (4, 'Quatro', :P_DTSAIDA)"));
    insert.declareDateTimeParam(QStringLiteral("P_DTSAIDA"));
    insert.setParamDateTime(QStringLiteral("P_DTSAIDA"), when);
    QCOMPARE(insert.execute(), 1);

    Query q(c, QStringLiteral("adqDesde"));
    q.setSql(QStringLiteral("SELECT CDVENDA, DTSAIDA FROM VENDA WHERE DTSAIDA > :P_DESDE"));
    q.declareDateTimeParam(QStringLiteral("P_DESDE"));
    q.setParamDateTime(QStringLiteral("P_DESDE"), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.fieldValue(QStringLiteral("DTSAIDA")).toDateTime(), when);
}

// A value for a name the statement lacks, or a date-time text that is none,
// is refused naming the parameter; a command so refused writes nothing.
inline void refusedParameter(Connection& c, bool command, const QString& name, const QString& value)
{
    const QString saleOne = QStringLiteral("SELECT DTSAIDA FROM VENDA WHERE CDVENDA = 1");
    QString error;
    if (command) {
        Command update(c, QStringLiteral("acmSaida"));
        update.setSql(QStringLiteral("UPDATE VENDA SET DTSAIDA = :P_DTSAIDA WHERE CDVENDA = :P_CDVENDA"));
        update.declareDateTimeParam(QStringLiteral("P_DTSAIDA"));
        update.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
        update.setParam(QStringLiteral("P_DTSAIDA"), QStringLiteral("2024-03-07 10:00:00"));
        update.setParam(name, value);
        error = errorOf([&] { update.execute(); });
    } else {
        Query q(c, QStringLiteral("adqSaida"));
        q.setSql(QStringLiteral("SELECT CDVENDA FROM VENDA WHERE CDVENDA = :P_CDVENDA AND DTSAIDA < :P_DTSAIDA"));
        q.declareDateTimeParam(QStringLiteral("P_DTSAIDA"));
        q.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
        q.setParam(QStringLiteral("P_DTSAIDA"), QStringLiteral("2024-03-07 10:00:00"));
        q.setParam(name, value);
        error = errorOf([&] { q.open(); });
        QVERIFY(!q.active());
    }
    QVERIFY2(error.contains(QStringLiteral("'%1'").arg(name.toUpper())), qPrintable(error));
    Query check(c, QStringLiteral("adqConfere"));
    check.setSql(saleOne);
    check.open();
    QCOMPARE(check.fieldValue(QStringLiteral("DTSAIDA")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
}

inline void refusedParameterRows()
{
    QTest::addColumn<bool>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("query: name the statement lacks") << false << "P_CDLOJA"
                                                     << "01";
    QTest::newRow("command: name the statement lacks") << true << "p_cdloja"
                                                       << "01";
    QTest::newRow("query: date-time that is none") << false << "P_DTSAIDA"
                                                   << "garbage";
    QTest::newRow("command: date-time that is none") << true << "P_DTSAIDA"
                                                     << "31/02/2024 10:00";
}

// DSOBS and DTSAIDA of one sale as the database holds them: "null" or the
// text in brackets; the date-time read back as one.
inline QString obsOf(Connection& c, const QString& cdVenda)
{
    Query q(c, QStringLiteral("adqObsVenda"));
    q.setSql(QStringLiteral("SELECT CASE WHEN DSOBS IS NULL THEN 'null' ELSE '[' || DSOBS || ']' END AS OBS "
                            "FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    q.setParam(QStringLiteral("P_CDVENDA"), cdVenda);
    q.open();
    return q.fieldAsString(QStringLiteral("OBS"));
}

inline QDateTime saidaOf(Connection& c, const QString& cdVenda)
{
    Query q(c, QStringLiteral("adqSaidaVenda"));
    q.setSql(QStringLiteral("SELECT DTSAIDA FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    q.setParam(QStringLiteral("P_CDVENDA"), cdVenda);
    q.open();
    return q.fieldValue(QStringLiteral("DTSAIDA")).toDateTime();
}

// Sets of parameters run as one array: each set keeps its own values
// (quotes, a backslash, accents, an empty text, its own date-time), in order; the
// rows affected add up; a set that matches nothing changes nothing. A query
// gives each set its first row's text, empty where a set finds none. The
// same texts run singly afterwards as before.
inline void parameterSets(Connection& c)
{
    Command update(c, QStringLiteral("acmObs"));
    update.setSql(QStringLiteral("UPDATE VENDA SET DSOBS = :P_DSOBS, DTSAIDA = :P_DTSAIDA WHERE CDVENDA = :P_CDVENDA"));
    update.declareDateTimeParam(QStringLiteral("P_DTSAIDA"));
    const QDateTime when(QDate(2024, 3, 9), QTime(11, 0, 0, 250));
    const QList<QPair<QString, QString>> sets{{QStringLiteral("1"), QStringLiteral("it's \\ 'x'")},
                                              {QStringLiteral("99"), QStringLiteral("nenhuma")},
                                              {QStringLiteral("2"), QStringLiteral("ação ü")},
                                              {QStringLiteral("3"), QString()}};
    for (qsizetype i = 0; i < sets.size(); ++i) {
        update.setParam(QStringLiteral("P_CDVENDA"), sets[i].first);
        update.setParam(QStringLiteral("P_DSOBS"), sets[i].second);
        update.setParamDateTime(QStringLiteral("P_DTSAIDA"), when.addSecs(i));
        update.addParamSet();
    }
    QCOMPARE(update.paramSetCount(), 4);
    QCOMPARE(update.executeSets(), 3);
    QCOMPARE(update.paramSetCount(), 0);
    QCOMPARE(obsOf(c, QStringLiteral("1")), QStringLiteral("[it's \\ 'x']"));
    QCOMPARE(obsOf(c, QStringLiteral("2")), QStringLiteral("[ação ü]"));
    QCOMPARE(obsOf(c, QStringLiteral("3")), QStringLiteral("[]"));
    QCOMPARE(saidaOf(c, QStringLiteral("1")), when);
    QCOMPARE(saidaOf(c, QStringLiteral("2")), when.addSecs(2));
    QCOMPARE(saidaOf(c, QStringLiteral("3")), when.addSecs(3));

    Query names(c, QStringLiteral("adqNome"));
    names.setSql(QStringLiteral("SELECT NMCLIENTE FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    for (const char* cd : {"3", "99", "2", "1"}) {
        names.setParam(QStringLiteral("P_CDVENDA"), QString::fromLatin1(cd));
        names.addParamSet();
    }
    QCOMPARE(names.firstTextsOfSets(QStringLiteral("NMCLIENTE")),
             QStringList({QStringLiteral("Zé"), QString(), QStringLiteral("O'Brien"), QStringLiteral("Ana")}));
    names.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("2"));
    names.addParamSet();
    QVERIFY(errorOf([&] { names.firstTextsOfSets(QStringLiteral("NMFALTA")); }).contains(QLatin1String("NMFALTA")));

    update.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
    update.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("depois"));
    QCOMPARE(update.execute(), 1);
    QCOMPARE(obsOf(c, QStringLiteral("1")), QStringLiteral("[depois]"));
    names.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("2"));
    names.open();
    QCOMPARE(names.rowCount(), 1);
    QCOMPARE(names.fieldAsString(QStringLiteral("NMCLIENTE")), QStringLiteral("O'Brien"));
}

// More sets than a driver sends in one go (it splits them): every set is
// run once, its rows counted, each query set answered in its place.
inline void manyParameterSets(Connection& c)
{
    constexpr int kSets = 250;
    Command insert(c, QStringLiteral("acmInsere"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, :P_NMCLIENTE)"));
    for (int i = 0; i < kSets; ++i) {
        insert.setParam(QStringLiteral("P_CDVENDA"), QString::number(100 + i));
        insert.setParam(QStringLiteral("P_NMCLIENTE"), QStringLiteral("C%1").arg(i));
        insert.addParamSet();
    }
    c.beginTrans();
    QCOMPARE(insert.executeSets(), kSets);
    c.commitTrans();
    QCOMPARE(countVendas(c), 3 + kSets);

    Query names(c, QStringLiteral("adqNome"));
    names.setSql(QStringLiteral("SELECT NMCLIENTE FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    QStringList expected;
    for (int i = kSets - 1; i >= 0; --i) {
        names.setParam(QStringLiteral("P_CDVENDA"), QString::number(100 + i));
        names.addParamSet();
        expected << QStringLiteral("C%1").arg(i);
    }
    QCOMPARE(names.firstTextsOfSets(QStringLiteral("NMCLIENTE")), expected);
}

// A set the database refuses fails the whole array; rolled back, the
// transaction keeps none of its sets, and the next array goes through.
inline void aRefusedSetFailsTheArray(Connection& c)
{
    Command insert(c, QStringLiteral("acmInsere"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, 'T')"));
    const auto add = [&](const QStringList& codes) {
        for (const QString& code : codes) {
            insert.setParam(QStringLiteral("P_CDVENDA"), code);
            insert.addParamSet();
        }
    };
    c.beginTrans();
    add({QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("21")});
    QVERIFY(!errorOf([&] { insert.executeSets(); }).isEmpty());
    c.rollbackTrans();
    QCOMPARE(countVendas(c), 3);
    c.beginTrans();
    add({QStringLiteral("20"), QStringLiteral("21")});
    QCOMPARE(insert.executeSets(), 2);
    c.commitTrans();
    QCOMPARE(countVendas(c), 5);
}

// A call that fails half-way leaves sets gathered for arrays it never ran:
// once its transaction is undone they are gone, and the next transaction's
// array carries its own sets only.
inline void setsOfAnUndoneCallStayBehind(Connection& c)
{
    Command insert(c, QStringLiteral("acmInsere"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, 'T')"));
    Command rename(c, QStringLiteral("acmNome"));
    rename.setSql(QStringLiteral("UPDATE VENDA SET NMCLIENTE = :P_NMCLIENTE WHERE CDVENDA = :P_CDVENDA"));
    const auto renameSet = [&](const char* code, const char* name) {
        rename.setParam(QStringLiteral("P_CDVENDA"), QString::fromLatin1(code));
        rename.setParam(QStringLiteral("P_NMCLIENTE"), QString::fromLatin1(name));
        rename.addParamSet();
    };
    Query names(c, QStringLiteral("adqNome"));
    names.setSql(QStringLiteral("SELECT NMCLIENTE FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    const auto nameOf = [&](const char* code) {
        names.setParam(QStringLiteral("P_CDVENDA"), QString::fromLatin1(code));
        names.open();
        return names.fieldAsString(QStringLiteral("NMCLIENTE"));
    };
    const QString before = nameOf("2");

    c.beginTrans();
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1")); // taken: the call fails here
    insert.addParamSet();
    renameSet("2", "da chamada desfeita");
    names.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("2"));
    names.addParamSet();
    QVERIFY(!errorOf([&] { insert.executeSets(); }).isEmpty());
    c.rollbackTrans();
    QCOMPARE(rename.paramSetCount(), 0);
    QCOMPARE(names.paramSetCount(), 0);

    c.beginTrans();
    renameSet("3", "nova");
    QCOMPARE(rename.executeSets(), 1);
    names.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("3"));
    names.addParamSet();
    QCOMPARE(names.firstTextsOfSets(QStringLiteral("NMCLIENTE")), QStringList{QStringLiteral("nova")});
    c.commitTrans();
    QCOMPARE(nameOf("2"), before);
    QCOMPARE(nameOf("3"), QStringLiteral("nova"));
}

// A statement run again gets every value afresh: one set empty, one left
// unset, a date-time emptied, or the values of a run that failed half-way
// never reach the row as an earlier run's value. Rows affected are each run's own.
inline void runsAgainWithFreshValues(Connection& c)
{
    const QString sql = QStringLiteral(
        "UPDATE VENDA SET DSOBS = :P_DSOBS, DTSAIDA = :P_DTSAIDA WHERE CDVENDA = :P_CDVENDA");
    const QDateTime when(QDate(2024, 3, 8), QTime(10, 0));
    Command update(c, QStringLiteral("acmObs"));
    update.setSql(sql);
    update.declareDateTimeParam(QStringLiteral("P_DTSAIDA"));
    update.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
    update.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("antes"));
    update.setParamDateTime(QStringLiteral("P_DTSAIDA"), when);
    QCOMPARE(update.execute(), 1);
    QCOMPARE(obsOf(c, QStringLiteral("1")), QStringLiteral("[antes]"));
    QCOMPARE(saidaOf(c, QStringLiteral("1")), when);

    // Another command of the same text on the same connection sees none of those values.
    Command other(c, QStringLiteral("acmObsOutro"));
    other.setSql(sql);
    other.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("3"));
    QCOMPARE(other.execute(), 1);
    QCOMPARE(obsOf(c, QStringLiteral("3")), QStringLiteral("null"));
    QVERIFY(!saidaOf(c, QStringLiteral("3")).isValid());

    update.setParam(QStringLiteral("P_DSOBS"), QString());
    update.setParam(QStringLiteral("P_DTSAIDA"), QString());
    QCOMPARE(update.execute(), 1);
    QCOMPARE(obsOf(c, QStringLiteral("1")), QStringLiteral("[]"));
    QVERIFY(!saidaOf(c, QStringLiteral("1")).isValid());

    update.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("99"));
    QCOMPARE(update.execute(), 0);

    // The first value is bound before the date-time is refused.
    update.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("2"));
    update.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("meio"));
    update.setParam(QStringLiteral("P_DTSAIDA"), QStringLiteral("32/01/2024"));
    QVERIFY(errorOf([&] { update.execute(); }).contains(QStringLiteral("'P_DTSAIDA'")));
    update.clearParams();
    update.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("2"));
    QCOMPARE(update.execute(), 1);
    QCOMPARE(obsOf(c, QStringLiteral("2")), QStringLiteral("null"));
    QVERIFY(!saidaOf(c, QStringLiteral("2")).isValid());

    // A run the database refuses, then the next one with its own values.
    Command insert(c, QStringLiteral("acmInsereObs"));
    insert.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, DSOBS) VALUES (:P_CDVENDA, :P_DSOBS)"));
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("1"));
    insert.setParam(QStringLiteral("P_DSOBS"), QStringLiteral("repetida"));
    QVERIFY(!errorOf([&] { insert.execute(); }).isEmpty());
    insert.clearParams();
    insert.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("5"));
    QCOMPARE(insert.execute(), 1);
    QCOMPARE(obsOf(c, QStringLiteral("5")), QStringLiteral("null"));
    QCOMPARE(obsOf(c, QStringLiteral("1")), QStringLiteral("[]"));
}

// A query opened again after its table changed reads the table as it is now.
inline void reopenAfterTheTableChanged(Connection& c)
{
    Query q(c, QStringLiteral("adqTudo"));
    q.setSql(QStringLiteral("SELECT * FROM VENDA WHERE CDVENDA = 1"));
    q.open();
    QCOMPARE(q.fields().size(), 6);
    Command alter(c, QStringLiteral("acmNovaColuna"));
    alter.setSql(QStringLiteral("ALTER TABLE VENDA ADD COLUMN NMNOVA VARCHAR(8) DEFAULT 'nova'"));
    QCOMPARE(alter.execute(), 0);
    q.open();
    QCOMPARE(q.fields().size(), 7);
    QCOMPARE(q.fields()[6].name, QStringLiteral("NMNOVA"));
    QCOMPARE(q.fieldAsString(QStringLiteral("NMNOVA")), QStringLiteral("nova"));
}

// Declared fields: only they, in their order, at their sizes; renaming through origin.
inline void persistentFields(Connection& c)
{
    Query q(c, QStringLiteral("adqPersist"));
    q.setSql(QStringLiteral("SELECT CDVENDA, NMCLIENTE, DTSAIDA, VRTOTAL FROM VENDA ORDER BY CDVENDA"));
    q.setPersistentFields({field(QStringLiteral("VALOR"), FieldType::Float, 0, QStringLiteral("VRTOTAL")),
                           field(QStringLiteral("NMCLIENTE"), FieldType::Text, 5),
                           field(QStringLiteral("CDVENDA"), FieldType::Text, 4)});
    q.open();
    const DataPacket p = q.packet();
    QCOMPARE(p.fieldCount(), 3);
    QCOMPARE(p.fields()[0].name, QStringLiteral("VALOR"));
    QCOMPARE(p.fields()[1].size, 5);
    QCOMPARE(p.value(1, QStringLiteral("NMCLIENTE")).toString(), QStringLiteral("O'Bri"));
    QCOMPARE(p.value(0, QStringLiteral("VALOR")).toDouble(), 12.5);
    QCOMPARE(p.value(0, QStringLiteral("CDVENDA")).metaType().id(), int(QMetaType::QString));
    QCOMPARE(p.value(0, QStringLiteral("CDVENDA")).toString(), QStringLiteral("1"));

    Query missing(c, QStringLiteral("adqFalta"));
    missing.setSql(QStringLiteral("SELECT CDVENDA FROM VENDA"));
    missing.setPersistentFields(
        {field(QStringLiteral("CDVENDA"), FieldType::Integer), field(QStringLiteral("NRVENDA"), FieldType::Integer)});
    const QString error = errorOf([&] { missing.open(); });
    QVERIFY2(error.contains(QStringLiteral("NRVENDA")), qPrintable(error));
    QVERIFY(!missing.active());
}

// One column twice in a select list: the later copies get names of their own,
// in the query's fields and in its saved packet. A product that folds
// unquoted names gives the last alias in capitals, as the others are written.
inline void repeatedColumns(Connection& c, const QString& lowerCaseAlias = QStringLiteral("cdvenda_3"))
{
    Query q(c, QStringLiteral("adqRepete"));
    q.setSql(QStringLiteral("SELECT CDVENDA, NMCLIENTE, CDVENDA AS CDVENDA_1, CDVENDA, CDVENDA AS cdvenda FROM VENDA "
                            "WHERE CDVENDA = 2"));
    q.open();
    QStringList names;
    for (const FieldDef& f : q.fields())
        names << f.name;
    const QStringList expected{"CDVENDA", "NMCLIENTE", "CDVENDA_1", "CDVENDA_2", lowerCaseAlias};
    QCOMPARE(names, expected);
    QCOMPARE(q.fieldValue(QStringLiteral("CDVENDA_2")).toInt(), 2);
    const DataPacket back = DataPacket::fromXml(q.packet().toXml());
    names.clear();
    for (const FieldDef& f : back.fields())
        names << f.name;
    QCOMPARE(names, expected);

    Query declared(c, QStringLiteral("adqRepeteDeclarada"));
    declared.setSql(QStringLiteral("SELECT NMCLIENTE, DSOBS AS NMCLIENTE FROM VENDA WHERE CDVENDA = 1"));
    declared.setPersistentFields({field(QStringLiteral("NMCLIENTE_1"), FieldType::Text, 10)});
    declared.open();
    QCOMPARE(declared.fieldAsString(QStringLiteral("NMCLIENTE_1")), QStringLiteral("primeira"));
}

// The database's own text reaches the caller; an empty result still describes its columns.
inline void errorsAndEmpty(Connection& c, const QString& missingTable = QStringLiteral("no such table: VENDAX"))
{
    Query wrong(c, QStringLiteral("adqErrada"));
    wrong.setSql(QStringLiteral("SELECT * FROM VENDAX"));
    const QString error = errorOf([&] { wrong.open(); });
    QVERIFY2(error.contains(missingTable), qPrintable(error));

    Query none(c, QStringLiteral("adqNada"));
    none.setSql(QStringLiteral("SELECT CDVENDA, DTSAIDA FROM VENDA WHERE CDVENDA = :P_CDVENDA"));
    none.setParam(QStringLiteral("P_CDVENDA"), QStringLiteral("99"));
    none.open();
    const DataPacket p = Provider(none, QStringLiteral("dspNada")).getPacket();
    QCOMPARE(p.fieldCount(), 2);
    QCOMPARE(p.rowCount(), 0);
    QCOMPARE(p.fields()[1].type, FieldType::DateTime);
    QVERIFY(none.fieldValue(QStringLiteral("CDVENDA")).isNull());
}

} // namespace dbcases
