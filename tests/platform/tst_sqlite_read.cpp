// Values read from a SQLite file through QSQLITE: each stored form reaches
// the packet as its field's type says, with the same results for the forms
// read directly and for those left to the general parsers.
#include "DatabaseCoreCases.h"

#include "platform/Formats.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <ctime>

using namespace platform;

namespace {
const char* const kSaoPaulo = "/usr/share/zoneinfo/America/Sao_Paulo";
}

class TestSqliteRead : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_conn;
    bool m_saoPaulo = false;

    // One row per value, in a column of the declared type.
    void fill(const QString& declaredType, const QVariantList& values)
    {
        m_conn->executeDirect(QStringLiteral("DROP TABLE IF EXISTS T"));
        m_conn->executeDirect(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V %1)").arg(declaredType));
        QSqlQuery insert(m_conn->database());
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO T (ID, V) VALUES (?, ?)")));
        for (int i = 0; i < values.size(); ++i) {
            insert.bindValue(0, i + 1);
            insert.bindValue(1, values.at(i));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
    }

    QList<QVariantList> rowsOf(const QList<FieldDef>& persistent = {})
    {
        Query q(*m_conn, QStringLiteral("adqLeitura"));
        q.setSql(QStringLiteral("SELECT V FROM T ORDER BY ID"));
        q.setPersistentFields(persistent);
        q.open();
        return q.packet().rows();
    }

private slots:
    void initTestCase()
    {
        // A zone with daylight saving gaps (clocks went from 00:00 to 01:00).
        m_saoPaulo = QFileInfo::exists(QString::fromLatin1(kSaoPaulo));
        if (m_saoPaulo) {
            qputenv("TZ", "America/Sao_Paulo");
            tzset();
        }
        setRegionalFormats(fallbackRegionalFormats());
        QVERIFY(m_dir.isValid());
        m_conn = std::make_unique<Connection>(QStringLiteral("adcLeitura"));
        m_conn->setCreateIfMissing(true);
        m_conn->setConnectionString(
            QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_dir.filePath(QStringLiteral("leitura.db"))));
        m_conn->open();
    }
    void cleanupTestCase() { m_conn.reset(); }

    void dateTimeForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: null
        QTest::addColumn<bool>("needsGapZone");
        const QDate day(2024, 3, 5);
        QTest::newRow("seconds") << "2024-03-05 14:30:00" << QDateTime(day, QTime(14, 30)) << false;
        QTest::newRow("T and milliseconds")
            << "2024-03-05T09:05:07.250" << QDateTime(day, QTime(9, 5, 7, 250)) << false;
        QTest::newRow("minutes") << "2024-03-05 14:30" << QDateTime(day, QTime(14, 30)) << false;
        QTest::newRow("date only") << "2024-03-05" << QDateTime(day, QTime(0, 0)) << false;
        QTest::newRow("one fraction digit")
            << "2024-03-05 14:30:00.5" << QDateTime(day, QTime(14, 30, 0, 500)) << false;
        QTest::newRow("six fraction digits")
            << "2024-03-05T14:30:00.123456" << QDateTime(day, QTime(14, 30, 0, 123)) << false;
        QTest::newRow("blanks around") << " 2024-03-05 14:30:00 " << QDateTime(day, QTime(14, 30)) << false;
        QTest::newRow("regional form") << "05/03/2024 14:30:00" << QDateTime(day, QTime(14, 30)) << false;
        QTest::newRow("no such day") << "2024-02-30 10:00:00" << QDateTime() << false;
        QTest::newRow("hour out of range") << "2024-03-05 25:00:00" << QDateTime() << false;
        QTest::newRow("single-digit month") << "2024-3-5 14:30:00" << QDateTime() << false;
        QTest::newRow("not a date") << "amanhã" << QDateTime() << false;
        // Midnight did not exist that day: a bare date is its first hour, a time inside the gap is none.
        QTest::newRow("date in a gap") << "2018-11-04" << QDateTime(QDate(2018, 11, 4), QTime(1, 0)) << true;
        QTest::newRow("time in a gap") << "2018-11-04 00:30:00" << QDateTime() << true;
    }
    void dateTimeForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(bool, needsGapZone);
        if (needsGapZone && !m_saoPaulo)
            QSKIP("no America/Sao_Paulo zone data on this machine");
        fill(QStringLiteral("DATETIME"), {text});
        const QList<QVariantList> rows = rowsOf();
        QCOMPARE(rows.size(), 1);
        for (const QVariantList& row : rows) {
            if (!expected.isValid()) {
                QVERIFY2(row.at(0).isNull(), qPrintable(row.at(0).toString()));
                continue;
            }
            QCOMPARE(row.at(0).metaType().id(), int(QMetaType::QDateTime));
            QCOMPARE(row.at(0).toDateTime(), expected);
            QCOMPARE(row.at(0).toDateTime().timeSpec(), Qt::LocalTime);
        }
    }

    // Values met again read the same; a bad value never reads as a good one it resembles.
    void repeatedDateTimes()
    {
        fill(QStringLiteral("DATETIME"),
             {QStringLiteral("2024-03-05 14:31:15"), QStringLiteral("2024-03-05 14:30:75"),
              QStringLiteral("2024-03-05T14:31:15"), QStringLiteral("2024-03-05 14:31:15")});
        const QList<QVariantList> rows = rowsOf();
        QCOMPARE(rows.size(), 4);
        const QDateTime expected(QDate(2024, 3, 5), QTime(14, 31, 15));
        QCOMPARE(rows.at(0).at(0).toDateTime(), expected);
        QVERIFY(rows.at(1).at(0).isNull());
        QCOMPARE(rows.at(2).at(0).toDateTime(), expected);
        QCOMPARE(rows.at(3).at(0).toDateTime(), expected);
    }

    // A stored value of another kind than its field takes the field's form.
    void storedFormsByFieldType_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text truncated") << QVariant(QStringLiteral("Conceição")) << int(FieldType::Text) << 5
                                        << QVariant(QStringLiteral("Conce"));
        QTest::newRow("memo kept whole") << QVariant(QStringLiteral("Conceição")) << int(FieldType::Memo) << 0
                                         << QVariant(QStringLiteral("Conceição"));
        QTest::newRow("integer as text") << QVariant(42) << int(FieldType::Text) << 10
                                         << QVariant(QStringLiteral("42"));
        QTest::newRow("real as text") << QVariant(12.5) << int(FieldType::Text) << 10
                                      << QVariant(QStringLiteral("12.5"));
        QTest::newRow("text as integer") << QVariant(QStringLiteral(" 7.6 ")) << int(FieldType::Integer) << 0
                                         << QVariant(qlonglong(8));
        QTest::newRow("bad text as integer")
            << QVariant(QStringLiteral("sete")) << int(FieldType::Integer) << 0 << QVariant();
        QTest::newRow("real as integer") << QVariant(2.5) << int(FieldType::Integer) << 0 << QVariant(qlonglong(3));
        QTest::newRow("integer as float") << QVariant(7) << int(FieldType::Float) << 0 << QVariant(7.0);
        QTest::newRow("text as float") << QVariant(QStringLiteral("3.25")) << int(FieldType::Float) << 0
                                       << QVariant(3.25);
        QTest::newRow("integer as boolean") << QVariant(2) << int(FieldType::Boolean) << 0 << QVariant(true);
        QTest::newRow("text as boolean") << QVariant(QStringLiteral("false")) << int(FieldType::Boolean) << 0
                                         << QVariant(false);
        QTest::newRow("blob as text") << QVariant(QByteArray("abc")) << int(FieldType::Text) << 10
                                      << QVariant(QStringLiteral("abc"));
        QTest::newRow("null") << QVariant() << int(FieldType::Integer) << 0 << QVariant();
    }
    void storedFormsByFieldType()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QVariant, expected);
        fill(QString(), {stored}); // no declared type: SQLite keeps each value as given
        const QList<QVariantList> rows = rowsOf({dbcases::field(QStringLiteral("V"), FieldType(type), size)});
        QCOMPARE(rows.size(), 1);
        const QVariant got = rows.at(0).at(0);
        if (!expected.isValid()) {
            QVERIFY2(got.isNull(), qPrintable(got.toString()));
            return;
        }
        QCOMPARE(got.metaType(), expected.metaType());
        QCOMPARE(got, expected);
    }

    // The declared type of a column says its field's type and text size.
    void declaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("varchar") << "VARCHAR(30)" << int(FieldType::Text) << 30;
        QTest::newRow("lower case, blanks") << "nvarchar ( 8 )" << int(FieldType::Text) << 8;
        QTest::newRow("size too large") << "CHAR(99999999999)" << int(FieldType::Text) << 0;
        QTest::newRow("text") << "TEXT" << int(FieldType::Memo) << 0;
        QTest::newRow("text with size") << "TEXT(10)" << int(FieldType::Text) << 10;
        QTest::newRow("blob") << "BLOB" << int(FieldType::Memo) << 0;
        QTest::newRow("numeric") << "NUMERIC(15,2)" << int(FieldType::Float) << 0;
        QTest::newRow("double") << "double precision" << int(FieldType::Float) << 0;
        QTest::newRow("bigint") << "BIGINT" << int(FieldType::Integer) << 0;
        QTest::newRow("boolean") << "BOOLEAN" << int(FieldType::Boolean) << 0;
        QTest::newRow("date") << "date" << int(FieldType::DateTime) << 0;
        QTest::newRow("timestamp") << "TIMESTAMP" << int(FieldType::DateTime) << 0;
    }
    void declaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(int, size);
        fill(declared, {});
        Query q(*m_conn, QStringLiteral("adqTipo"));
        q.setSql(QStringLiteral("SELECT V FROM T"));
        q.open();
        QCOMPARE(int(q.fields().at(0).type), type);
        QCOMPARE(q.fields().at(0).size, size);
    }

    // Column names as the driver gives them; a column of no declared type
    // takes its type from its values.
    void namesAndUntypedColumns()
    {
        Query q(*m_conn, QStringLiteral("adqNomes"));
        q.setSql(QStringLiteral("SELECT 1 AS \"QT ITENS\", 2.5 AS VR, NULL AS NADA"));
        q.open();
        QCOMPARE(q.fields().at(0).name, QStringLiteral("QT ITENS"));
        QCOMPARE(q.fields().at(0).type, FieldType::Integer);
        QCOMPARE(q.fields().at(1).type, FieldType::Float);
        QCOMPARE(q.fields().at(2).type, FieldType::Text);
        QCOMPARE(q.packet().rows().at(0).at(0), QVariant(qlonglong(1)));
        QVERIFY(q.packet().rows().at(0).at(2).isNull());
    }

    // A query kept prepared between opens reads its columns again when
    // another terminal changed its table: the new column and the new
    // declared type (a size) reach the fields, and a name given twice
    // stays told apart.
    void keptQueryFollowsTableChangedElsewhere()
    {
        m_conn->executeDirect(QStringLiteral("DROP TABLE IF EXISTS K"));
        m_conn->executeDirect(QStringLiteral("CREATE TABLE K (ID INTEGER PRIMARY KEY, NOME VARCHAR(5))"));
        m_conn->executeDirect(QStringLiteral("INSERT INTO K (ID, NOME) VALUES (1, 'ana')"));
        Query q(*m_conn, QStringLiteral("adqMuda"));
        q.setSql(QStringLiteral("SELECT K.*, ID FROM K"));
        q.open();
        QCOMPARE(q.fields().size(), 3);
        QCOMPARE(q.fields().at(1).size, 5);
        QCOMPARE(q.fields().at(2).name, QStringLiteral("ID_1"));
        q.close();

        Connection other(QStringLiteral("adcOutro"));
        other.setConnectionString(m_conn->connectionString());
        other.open();
        other.executeDirect(QStringLiteral("ALTER TABLE K ADD COLUMN OBS VARCHAR(9) DEFAULT 'nova'"));
        other.close();

        q.open();
        QCOMPARE(q.fields().size(), 4);
        QCOMPARE(q.fields().at(2).name, QStringLiteral("OBS"));
        QCOMPARE(q.fields().at(2).size, 9);
        QCOMPARE(q.fields().at(3).name, QStringLiteral("ID_1"));
        QCOMPARE(q.packet().rows().at(0),
                 (QVariantList{qlonglong(1), QStringLiteral("ana"), QStringLiteral("nova"), qlonglong(1)}));
    }

    // The board's query reopened every minute: rows read again unchanged are
    // the previous open's own, every other row is read anew, and the result
    // is the same as a fresh query's whatever changed in between.
    void reopenSharesUnchangedRows()
    {
        m_conn->executeDirect(QStringLiteral("DROP TABLE IF EXISTS R"));
        m_conn->executeDirect(QStringLiteral(
            "CREATE TABLE R (ID INTEGER PRIMARY KEY, NOME VARCHAR(5), QT INTEGER, VR REAL, DT DATETIME)"));
        m_conn->executeDirect(QStringLiteral("BEGIN"));
        for (int id = 10; id <= 3000; id += 10)
            m_conn->executeDirect(
                QStringLiteral("INSERT INTO R VALUES (%1, 'Ana', %1, 1.5, '2024-03-05 14:30:00')").arg(id));
        m_conn->executeDirect(QStringLiteral("COMMIT"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = NULL, DT = NULL WHERE ID = 40"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'Ana Beatriz' WHERE ID = 70")); // cut to 5
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'Ã£' WHERE ID = 50"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'São' WHERE ID = 60"));

        const QString sql = QStringLiteral("SELECT ID, NOME, QT, VR, DT FROM R ORDER BY ID");
        const QList<FieldDef> campos{
            makeField(QStringLiteral("ID"), FieldType::Integer), makeField(QStringLiteral("NOME"), FieldType::Text, 5),
            makeField(QStringLiteral("QT"), FieldType::Integer), makeField(QStringLiteral("VR"), FieldType::Float),
            makeField(QStringLiteral("DT"), FieldType::DateTime)};
        Query q(*m_conn, QStringLiteral("adqQuadro"));
        q.setSql(sql);
        q.setPersistentFields(campos);
        q.setReusesUnchangedRows(true);
        q.open();
        const QList<QVariantList> antes = q.packet().rows();
        QCOMPARE(antes.size(), 300);
        QCOMPARE(antes.at(6).at(1), QVariant(QStringLiteral("Ana B")));

        const auto fresca = [&] {
            Query f(*m_conn, QStringLiteral("adqFresca"));
            f.setSql(sql);
            f.setPersistentFields(campos);
            f.open();
            return f.packet().rows();
        };
        // Rows of the result that are the previous open's own.
        const auto compartilhadas = [](const QList<QVariantList>& agora, const QList<QVariantList>& anterior) {
            QSet<const QVariant*> antigas;
            for (const QVariantList& r : anterior)
                antigas.insert(r.constData());
            QList<qlonglong> ids;
            for (const QVariantList& r : agora)
                if (antigas.contains(r.constData()))
                    ids << r.at(0).toLongLong();
            return ids;
        };

        // A few changes: each changed row is read anew, the others are shared.
        m_conn->executeDirect(QStringLiteral("UPDATE R SET QT = 0 WHERE ID = 100"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'ANA' WHERE ID = 110")); // letter case
        // Its bytes read as Latin-1 are the old text: still another text.
        m_conn->executeDirect(QStringLiteral("UPDATE R SET NOME = 'ã' WHERE ID = 50"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET VR = 1.5000001 WHERE ID = 120"));
        m_conn->executeDirect(QStringLiteral("UPDATE R SET DT = '2024-03-05 14:30:01' WHERE ID = 130"));
        m_conn->executeDirect(
            QStringLiteral("UPDATE R SET DT = '2024-03-05 14:30:00.000' WHERE ID = 140"));   // same instant
        m_conn->executeDirect(QStringLiteral("DELETE FROM R WHERE ID BETWEEN 200 AND 290")); // ten rows go
        m_conn->executeDirect(QStringLiteral("INSERT INTO R VALUES (15, 'Bia', 15, 2.5, NULL)"));
        q.close();
        q.open();
        const QList<QVariantList> depois = q.packet().rows();
        QCOMPARE(depois, fresca());
        QCOMPARE(depois.size(), 291);
        const QList<qlonglong> iguais = compartilhadas(depois, antes);
        for (const qlonglong lida : {15, 50, 70, 100, 110, 120, 130})
            QVERIFY2(!iguais.contains(lida), qPrintable(QString::number(lida)));
        // Every other row is shared (140 is the same instant written otherwise),
        // but for the one after the removed block, found a row late.
        QVERIFY2(iguais.size() >= 291 - 8, qPrintable(QString::number(iguais.size())));
        QVERIFY(iguais.contains(60) && iguais.contains(140) && iguais.contains(310) && iguais.contains(3000));
        QCOMPARE(depois.at(5).at(1), QVariant(QStringLiteral("ã")));

        // A row read anew still shares the texts it did not change.
        const auto texto = [](const QVariant& v) { return static_cast<const QString*>(v.constData())->constData(); };
        QCOMPARE(depois.at(10).at(0), QVariant(qlonglong(100)));
        QCOMPARE(texto(depois.at(10).at(1)), texto(antes.at(9).at(1)));

        // Every row changed: the same result, and the texts shared cell by cell.
        m_conn->executeDirect(QStringLiteral("UPDATE R SET QT = QT + 1"));
        q.close();
        q.open();
        const QList<QVariantList> tudoMudou = q.packet().rows();
        QCOMPARE(tudoMudou, fresca());
        QVERIFY(compartilhadas(tudoMudou, depois).isEmpty());
        QCOMPARE(texto(tudoMudou.last().at(1)), texto(depois.last().at(1)));

        // More gone at once than the walk looks ahead: still the same result.
        m_conn->executeDirect(QStringLiteral("DELETE FROM R WHERE ID BETWEEN 300 AND 1500"));
        q.close();
        q.open();
        const QList<QVariantList> depoisDoBloco = q.packet().rows();
        QCOMPARE(depoisDoBloco, fresca());
        QCOMPARE(depoisDoBloco.size(), 170);

        // A query that does not keep its rows shares nothing.
        Query sem(*m_conn, QStringLiteral("adqSem"));
        sem.setSql(sql);
        sem.setPersistentFields(campos);
        sem.open();
        const QList<QVariantList> primeira = sem.packet().rows();
        sem.close();
        sem.open();
        QVERIFY(compartilhadas(sem.packet().rows(), primeira).isEmpty());
    }

    // Statements the connection does not run: the text says why; an unset
    // parameter is null.
    void refusedStatementsAndUnsetParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error"); // empty: runs
        QTest::addColumn<int>("rows");
        QTest::newRow("positional parameter") << "SELECT 1 WHERE ? IS NULL"
                                              << "Parameter count mismatch" << 0;
        QTest::newRow("two statements") << "SELECT 1; SELECT 2"
                                        << "multiple statements" << 0;
        QTest::newRow("syntax") << "SELEC 1"
                                << "syntax error" << 0;
        QTest::newRow("unset parameter is null") << "SELECT 1 WHERE :P_NADA IS NULL"
                                                 << "" << 1;
        QTest::newRow("trailing blanks") << "SELECT 1 \n  "
                                         << "" << 1;
    }
    void refusedStatementsAndUnsetParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        QFETCH(int, rows);
        Query q(*m_conn, QStringLiteral("adqRecusa"));
        q.setSql(sql);
        const QString got = dbcases::errorOf([&] { q.open(); });
        if (!error.isEmpty()) {
            QVERIFY2(got.contains(error), qPrintable(got));
            QVERIFY(!q.active());
            return;
        }
        QVERIFY2(got.isEmpty(), qPrintable(got));
        QCOMPARE(q.rowCount(), rows);
    }
};

QTEST_GUILESS_MAIN(TestSqliteRead)
#include "tst_sqlite_read.moc"
