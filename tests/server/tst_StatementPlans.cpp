// Every statement of the data service, as SQLite runs it, reaches the rows of
// the tables that grow with the store's past (tickets, restaurant sales,
// sales, items and their observations, payments, delivery-desk movements,
// consumers) through an index that narrows them to the order at hand: on a
// store with years of history, none of them walks the branch. The plans are
// read with EXPLAIN QUERY PLAN on a file with 20,000 closed tickets beside
// 2,000 open orders, opened as the service opens it (so with the statistics
// it gathers).
//
// On PostgreSQL the same store is copied onto a database of its own on the
// test server, and each statement's text for that product is planned as a
// terminal keeps running it all day: prepared, with the generic plan (no
// parameter value to lean on). No growing table may be read by a
// sequential scan there.
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "db/PostgresCopy.h"
#include "db/PostgresSchema.h"
#include "platform/Database.h"
#include "server/BoardStatements.h"
#include "server/ClosingStatements.h"
#include "server/CourierReportStatements.h"
#include "server/CustomerNoticeStatements.h"
#include "server/IntegrationStatements.h"
#include "server/RecordingStatements.h"
#include "server/SlipBranchStatements.h"
#include "server/SlipStatements.h"
#include "tests/support/PostgresScratch.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// These names are matched exactly and in upper case, so a name taken from a PostgreSQL plan is
// raised to upper case before it is looked up. A table added here also widens indexOfGrowingTable,
// and with it the checks on SQLite's plans.
const QStringList kGrowingTables{"COMANDAVEN",   "VENDAREST",       "VENDA",    "ITEMVENDA",   "ITCOMANDAVEN",
                                 "OBSITEMVENDA", "OBSITEMVENDAEST", "MOVCAIXA", "MOVCAIXADLV", "CONSUMIDOR"};

// The delivery counter's statements, as the support package runs them.
const char* const kUpdProximoCodigo = "UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1\n"
                                      "WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)";
// The read-back of the counter filters on the same two columns as the update above, so both expect
// the same index line in everyStatementOnAnIndex_data.
const char* const kSelProximoCodigo = "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO\n"
                                      "WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)";

// "SEARCH VE USING INDEX IX_... (...)" -> alias/table and index.
const QRegularExpression kAccess(QStringLiteral("^(SEARCH|SCAN) (\\w+)(?: USING (?:COVERING )?INDEX (\\w+))?"));

// "Seq Scan on venda ve", "Parallel Seq Scan on comandaven co".
const QRegularExpression kPgScan(QStringLiteral("Seq Scan on (\\w+)"));

// Tells by its name alone whether an index belongs to a growing table: either SQLite's automatic
// index for a key or one named IX_<table>_<rest>. A plan line that names no index passes an empty
// string, which matches no prefix and gives false.
bool indexOfGrowingTable(const QString& index)
{
    // The underscore that closes each prefix keeps apart tables whose names begin alike:
    // IX_VENDAREST_X does not start with IX_VENDA_, so it counts for VENDAREST and not for VENDA.
    for (const QString& table : kGrowingTables)
        if (index.startsWith(QStringLiteral("sqlite_autoindex_%1_").arg(table))
            || index.startsWith(QStringLiteral("IX_%1_").arg(table)))
            return true;
    return false;
}

// The couriers' report reads a period of departures: on a file with a year
// of history (about 110,000 sales), over that whole year.
const QDateTime kAnoInicio(QDate(2024, 3, 13), QTime(0, 0));
// The two bounds lie 366 days apart. They are bound as date-times in courierReportOnItsIndexes,
// unlike the text given to the other parameters there.
const QDateTime kAnoFim(QDate(2025, 3, 14), QTime(0, 0));

} // namespace

// One store is built in initTestCase and read by each test, on one of two products: with m_pg set
// the plans come from PostgreSQL through postgresPlan, otherwise from SQLite through plan.
// SQLite's plans are compared line by line with the expected ones, while PostgreSQL's are only
// searched for sequential scans. Each _data slot supplies the rows of the test that carries its
// name.
class tst_StatementPlans : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Also the switch between the products: null means that the run is on SQLite. It is set once,
    // in initTestCase, before any test reads it.
    std::unique_ptr<testpg::Scratch> m_pg;
    // Both plan readers work on this one session. On PostgreSQL the forced generic plan and the
    // prepared statement belong to the session, so a plan read on another connection would not be
    // planned the same way.
    std::unique_ptr<platform::Connection> m_connection;
    // Stays null until the first SQLite row of courierReportOnItsIndexes builds the file, and is
    // then shared by the rows that follow. On PostgreSQL it is never opened.
    std::unique_ptr<platform::Connection> m_ano; // a year of history, for the couriers' report

    // The generic plan of the prepared statement, one line of EXPLAIN each.
    QStringList postgresPlan(const QString& sql)
    {
        // The distinct parameter names in order of first appearance; a name's position plus one is
        // its number in the prepared text.
        QStringList names;
        // ":NAME", not a cast ("::") nor the inside of a text such as 'HH24:MI:SS'.
        const QRegularExpression parameter(QStringLiteral("(?<![:\\w']):([A-Za-z_]\\w*)"));
        // A first pass collects the names, so that one used several times gets a single number and
        // a single value: "A = :P_X AND B = :P_Y AND C = :P_X" gives P_X, P_Y.
        for (auto it = parameter.globalMatch(sql); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!names.contains(name))
                names << name;
        }
        // A second pass rewrites the text with PostgreSQL's numbered parameters, copying what lies
        // between the matches unchanged. The example above becomes "A = $1 AND B = $2 AND C = $1".
        QString text;
        // Where the uncopied text starts: just past the previous parameter, or at 0 before the
        // first.
        qsizetype last = 0;
        for (auto it = parameter.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            text += sql.mid(last, m.capturedStart() - last)
                    + QStringLiteral("$%1").arg(names.indexOf(m.captured(1)) + 1);
            last = m.capturedEnd();
        }
        // The tail after the last parameter, or the whole statement when it has none.
        text += sql.mid(last);
        // PREPARE names no types, so the server infers them from the statement, and each quoted
        // literal must be readable as its parameter's type. A '1' would be refused for a
        // timestamp, hence the date given to names that begin with P_DT; a new date parameter must
        // keep that prefix.
        QStringList values;
        for (const QString& name : names) // only their types matter to a generic plan
            values << (name.startsWith(QLatin1String("P_DT")) ? QStringLiteral("'2025-03-14 12:00:00'")
                                                              : QStringLiteral("'1'"));

        QSqlQuery q(m_connection->database());
        // qFatal ends the whole run here and below: the QVERIFY macros return without a value, so
        // they cannot be used in a function that returns the plan.
        if (!q.exec(QStringLiteral("PREPARE plano AS ") + text))
            qFatal("prepare: %s", qPrintable(q.lastError().text()));
        // PostgreSQL's grammar does not accept empty parentheses after the name, so a statement
        // without parameters is executed without them.
        const QString execute = names.isEmpty() ? QStringLiteral("EXECUTE plano")
                                                : QStringLiteral("EXECUTE plano(%1)").arg(values.join(u','));
        QStringList lines;
        // EXPLAIN without ANALYZE plans the statement and does not run it, so the updates among
        // the rows leave the store as it was for the next one.
        if (!q.exec(QStringLiteral("EXPLAIN ") + execute))
            qFatal("explain: %s", qPrintable(q.lastError().text()));
        // Each line of the plan arrives as a row of its own, with its text in the only column.
        while (q.next())
            lines << q.value(0).toString();
        // The name plano is used again for the next statement, and PREPARE refuses a name that the
        // session still holds.
        q.exec(QStringLiteral("DEALLOCATE plano"));
        return lines;
    }

    // A failed QVERIFY2 returns from this helper only, not from the test that called it, so a
    // caller must do nothing more afterwards; both callers return at once.
    static void noSequentialScanOfTheGrowingTables(const QStringList& lines)
    {
        // The pattern captures the table's own name, which PostgreSQL prints before the alias, so
        // no list of aliases is needed. "Seq Scan on venda ve" gives venda, which fails as VENDA;
        // an index or bitmap scan does not match and passes, as does a sequential scan of a table
        // outside the list.
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = kPgScan.match(line);
            QVERIFY2(!m.hasMatch() || !kGrowingTables.contains(m.captured(1).toUpper()),
                     qPrintable(QStringLiteral("plan:\n") + lines.join(u'\n')));
        }
    }

    // SQLite's counterpart of postgresPlan: returns the plan's lines as text. EXPLAIN QUERY PLAN
    // describes the statement without running it, so updates can be passed here too.
    QStringList plan(const QString& sql)
    {
        QSqlQuery q(m_connection->database());
        if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            qFatal("prepare: %s", qPrintable(q.lastError().text()));
        const QRegularExpression parameter(QStringLiteral(":P_\\w+"));
        // The whole match, colon included, is the placeholder's name for bindValue. A parameter
        // that appears twice is simply given the same value again.
        for (auto it = parameter.globalMatch(sql); it.hasNext();)
            q.bindValue(it.next().captured(), QStringLiteral("1"));
        if (!q.exec())
            qFatal("explain: %s", qPrintable(q.lastError().text()));
        QStringList lines;
        // The rows hold id, parent, an unused column and the detail; only the detail, at index 3,
        // has the "SEARCH ..." text that kAccess reads.
        while (q.next())
            lines << q.value(3).toString();
        return lines;
    }

private slots:
    // Builds the SQLite file first on both products, since the PostgreSQL database is filled from
    // it. The schema comes before the generators, which write into its tables.
    void initTestCase()
    {
        SKIP_WITHOUT_POSTGRES();
        QVERIFY(m_dir.isValid());
        const QString file = m_dir.filePath(QStringLiteral("store.db"));
        DemoDb::createSchemaDatabase(file);
        DemoDb::generateHistory(file, 20000);
        DemoDb::generateOpenOrders(file, 2000);
        if (testpg::wanted()) {
            // The scratch database must exist before the connection is made, because its
            // connection string comes from it.
            m_pg = std::make_unique<testpg::Scratch>();
            m_connection = std::make_unique<platform::Connection>(QStringLiteral("adcPlanos"));
            m_connection->setConnectionString(m_pg->connectionString());
            m_connection->open();
            // The tables are created through the open connection before the copy fills them; the
            // copy is handed the connection string and not this connection.
            DemoDb::applySql(m_connection->database(), DemoDb::postgresSchemaSql());
            DemoDb::copyToPostgres(file, m_pg->connectionString());
            QSqlQuery q(m_connection->database());
            // The setting lasts for this session, the one postgresPlan uses. Left to itself,
            // PostgreSQL plans the first executions of a prepared statement with the values given,
            // and here each statement is executed once, so the plan would lean on the made-up '1'.
            QVERIFY(q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan")));
            // Nothing below applies to PostgreSQL: it checks the SQLite file and opens the
            // connection on it.
            return;
        }
        {
            // A plain Qt connection looks at the file before platform::Connection opens it, as
            // that opening is what openingGathersStatistics is about. The inner block destroys the
            // query and the handle before removeDatabase, which otherwise warns that the
            // connection is still in use.
            QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            probe.setDatabaseName(file);
            QVERIFY(probe.open());
            // SQLite creates the table sqlite_stat1 when ANALYZE runs, so its absence shows that
            // no statistics were gathered yet. The count always gives one row, even when it is 0.
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'sqlite_stat1'"), probe);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0); // the generators leave no statistics
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));

        // Opened only after the check above, so the statistics found later can only come from this
        // opening.
        m_connection = std::make_unique<platform::Connection>(QStringLiteral("adcPlanos"));
        m_connection->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
        m_connection->open();
    }

    // The connections are closed before the scratch database is let go, since PostgreSQL refuses a
    // plain drop of a database that still has a session on it. Resetting a pointer that was never
    // set does nothing, so this holds for both products.
    void cleanupTestCase()
    {
        m_connection.reset();
        m_ano.reset();
        m_pg.reset();
    }

    void openingGathersStatistics()
    {
        if (m_pg)
            QSKIP("The server gathers its own statistics");
        // The ticket index of the order number: a few rows per key, against the branch's thousands.
        QSqlQuery q(m_connection->database());
        // The ticket table is kept in its key's order: its key's statistics go by the table's name.
        QVERIFY(q.exec(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 'COMANDAVEN'")));
        QVERIFY(q.next());
        // The text holds the number of rows, then the average number of rows that share the first
        // key column, the first two, and all three: four numbers for a key of three columns. With
        // 22,000 tickets in a single branch, "22000 22000 1 1" would pass: the branch alone
        // narrows little, and the whole key gives one row.
        const QStringList stat = q.value(0).toString().split(u' ');
        QCOMPARE(stat.size(), 4);
        QVERIFY2(stat[1].toInt() >= 1000 && stat[3].toInt() == 1, qPrintable(q.value(0).toString()));
    }

    // Each expected line is compared whole, with the index's name, its constrained columns and
    // words such as COVERING or LEFT-JOIN. A changed index or a planner's new choice therefore
    // fails the row even when the new access is just as narrow, and the expected text has to be
    // changed with it.
    void everyStatementOnAnIndex_data()
    {
        QTest::addColumn<QString>("sql");
        // The plan's lines for the growing tables, in any order; no other
        // line reaches them.
        QTest::addColumn<QStringList>("expected");
        // The text PostgreSQL runs.
        QTest::addColumn<QString>("postgres");

        // Without a fourth argument the same text is planned on both products; statements written
        // differently for PostgreSQL pass their own.
        const auto row = [](const char* name, const char* sql, QStringList expected, const char* postgres = nullptr) {
            QTest::newRow(name) << QString::fromUtf8(sql) << expected << QString::fromUtf8(postgres ? postgres : sql);
        };
        // Board and configuration
        row("adqCarregaGrid", BoardStatements::kCarregaGridSqlite,
            {"SEARCH VE USING COVERING INDEX IX_VENDA_QUADRO_ABERTA (CDFILIAL=? AND CDLOJA=?)",
             "SEARCH CO USING COVERING INDEX IX_COMANDAVEN_QUADRO (CDFILIAL=? AND NRCOMANDA=? AND DSCOMANDA=? AND IDSTCOMANDA=?)",
             "SEARCH CD USING COVERING INDEX IX_CONSUMIDOR_NOME (CDCLIENTE=? AND CDCONSUMIDOR=?)"},
            BoardStatements::kCarregaGridPostgres);
        // An empty list is a check too: a plan line that names a growing table, or one of its
        // indexes, then fails the row.
        row("adqControlEntradaSaida", BoardStatements::kControlEntradaSaida, {});
        row("adqVendedor", BoardStatements::kVendedor, {});
        row("adqParamCaixa", BoardStatements::kParamCaixa, {});
        row("adqIDUTILLOGGI", BoardStatements::kIdUtilLoggi, {});
        row("adqEntregador", BoardStatements::kEntregadorSqlite, {}, BoardStatements::kEntregadorPostgres);
        // The line for CM names no index, and CM is not a name in kGrowingTables. It is compared
        // only because this expected line makes CM a known alias.
        row("adqAgrupPed", BoardStatements::kAgrupPed,
            {"SEARCH VE USING INDEX IX_VENDA_DSCOMANDA (CDFILIAL=? AND DSCOMANDAVND=?)",
             "SEARCH VR USING INDEX sqlite_autoindex_VENDAREST_1 (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH CM USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH CO USING COVERING INDEX IX_CONSUMIDOR_NOME (CDCLIENTE=? AND CDCONSUMIDOR=?)"});
        row("adqRoteirizador", BoardStatements::kRoteirizador, {});
        // Recording
        row("adqRetVendaRest", RecordingStatements::kRetVendaRest,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)"});
        row("acmUpdSaidaOper", RecordingStatements::kUpdSaidaOper,
            {"SEARCH VENDA USING INDEX sqlite_autoindex_VENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"});
        row("acmUpdSaidaCmd", RecordingStatements::kUpdSaidaCmd,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)"});
        row("acmUpdVendedor", RecordingStatements::kUpdVendedor,
            {"SEARCH VENDAREST USING INDEX sqlite_autoindex_VENDAREST_1 (CDFILIAL=? AND NRVENDAREST=?)"});
        row("acmUpdIdImpVenda", RecordingStatements::kUpdIdImpVenda,
            {"SEARCH VENDA USING INDEX sqlite_autoindex_VENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"});
        // All three columns of the ticket's key are given here, so the search goes straight to the
        // table's key. The ticket updates above have no restaurant-sale number in their expected
        // search and go through the index on the ticket number.
        row("acmUpdComanda", RecordingStatements::kUpdComanda,
            {"SEARCH COMANDAVEN USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=? AND NRCOMANDA=?)"});
        // The sale is found by its delivery number alone, without CDFILIAL;
        // everyActionLedByItsBranch accepts that column as setting the branch apart.
        row("adqEntregaVend", RecordingStatements::kEntregaVend,
            {"SEARCH V USING INDEX IX_VENDA_ENTREGA (NRENTREGAPEDVND=?)",
             "SEARCH C USING COVERING INDEX IX_CONSUMIDOR_NOME (CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH CO USING COVERING INDEX IX_COMANDAVEN_QUADRO (CDFILIAL=? AND NRCOMANDA=?)"});
        row("adqNrEntregaVenda", RecordingStatements::kNrEntregaVenda,
            {"SEARCH VENDA USING INDEX sqlite_autoindex_VENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"});
        row("acmUpdchegaOper", RecordingStatements::kUpdchegaOper,
            {"SEARCH VENDA USING INDEX sqlite_autoindex_VENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"});
        row("acmUpdChegaCmd", RecordingStatements::kUpdChegaCmd,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)"});
        // Closing
        row("adqValVenda", ClosingStatements::kValVenda,
            {"SEARCH CO USING COVERING INDEX IX_COMANDAVEN_QUADRO (CDFILIAL=? AND NRCOMANDA=?)",
             "SEARCH VN USING INDEX IX_VENDA_COMANDA (CDFILIAL=? AND NRCOMANDAVND=?)",
             "SEARCH MO USING INDEX sqlite_autoindex_MOVCAIXA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"});
        // The search uses all four columns of the key, down to the single payment, where
        // adqValVenda stops at the sale and reads all its payments.
        row("acmUpdMovCaixaNSU", ClosingStatements::kUpdMovCaixaNSU,
            {"SEARCH MOVCAIXA USING INDEX sqlite_autoindex_MOVCAIXA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=? AND NRSEQUMOVI=?)"});
        row("acmUpdStatusComanda", ClosingStatements::kUpdStatusComanda,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)"});
        row("adqNsuMovCaixa", ClosingStatements::kNsuMovCaixa,
            {"SEARCH MOVCAIXA USING INDEX sqlite_autoindex_MOVCAIXA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=? AND NRSEQUMOVI=?)"});
        row("acmUpdComandaAberta", ClosingStatements::kUpdComandaAberta,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_QUADRO (CDFILIAL=? AND NRCOMANDA=?)"});
        row("adqQtComandas", ClosingStatements::kQtComandas,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)"});
        // Slip
        row("adqEndePedido", SlipStatements::kEndePedidoSqlite,
            {"SEARCH CS USING INDEX sqlite_autoindex_CONSUMIDOR_1 (CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH VE USING INDEX IX_VENDA_CONSUMIDOR (CDCLIENTE=? AND CDCONSUMIDOR=? AND NRSEQVENDA=?)",
             "SEARCH CV USING INDEX IX_COMANDAVEN_VENDAREST (NRVENDAREST=? AND CDFILIAL=?)"},
            SlipStatements::kEndePedidoPostgres);
        // Some lines appear twice because the statement searches VS and OB in more than one
        // subquery. The comparison is between sorted lists and not sets, so each repetition must
        // be there: one VS search fewer or more fails the row.
        row("adqItens", SlipStatements::kItensSqlite,
            {"SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)",
             "SEARCH VS USING INDEX IX_VENDA_CONSUMIDOR_VENDAREST (CDCLIENTE=? AND CDCONSUMIDOR=? AND NRVENDAREST=?)",
             "SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=? AND NRSEQUITVEND=?)",
             "SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDAEST_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)",
             "SEARCH VS USING INDEX IX_VENDA_CONSUMIDOR_VENDAREST (CDCLIENTE=? AND CDCONSUMIDOR=? AND NRVENDAREST=?)",
             "SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDAEST_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=? AND NRSEQUITVEND=?)",
             "SEARCH V USING INDEX IX_VENDA_CONSUMIDOR_VENDAREST (CDCLIENTE=? AND CDCONSUMIDOR=? AND NRVENDAREST=?)",
             "SEARCH I USING INDEX sqlite_autoindex_ITEMVENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"},
            SlipStatements::kItensPostgres);
        row("adqRecebimento", SlipStatements::kRecebimento,
            {"SEARCH MO USING INDEX sqlite_autoindex_MOVCAIXA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"});
        // The sale is reached here by its full key, branch included, while adqEndePedido reaches
        // it through the customer and the sale number.
        row("adqEndePedidoFilial", SlipBranchStatements::kEndePedidoFilialSqlite,
            {"SEARCH VE USING INDEX sqlite_autoindex_VENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)",
             "SEARCH CV USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH CS USING INDEX sqlite_autoindex_CONSUMIDOR_1 (CDCLIENTE=? AND CDCONSUMIDOR=?)"},
            SlipBranchStatements::kEndePedidoFilialPostgres);
        // The same shape as adqItens, but the sales are searched through an index that begins with
        // CDFILIAL and NRVENDAREST, and the customer's columns only narrow it further.
        row("adqItensFilial", SlipBranchStatements::kItensFilialSqlite,
            {"SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)",
             "SEARCH VS USING INDEX IX_VENDA_FILIAL_VENDAREST (CDFILIAL=? AND NRVENDAREST=? AND CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=? AND NRSEQUITVEND=?)",
             "SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDAEST_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)",
             "SEARCH VS USING INDEX IX_VENDA_FILIAL_VENDAREST (CDFILIAL=? AND NRVENDAREST=? AND CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH OB USING COVERING INDEX sqlite_autoindex_OBSITEMVENDAEST_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=? AND NRSEQUITVEND=?)",
             "SEARCH V USING INDEX IX_VENDA_FILIAL_VENDAREST (CDFILIAL=? AND NRVENDAREST=? AND CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH I USING INDEX sqlite_autoindex_ITEMVENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)"},
            SlipBranchStatements::kItensFilialPostgres);
        // Integrations
        row("adqDadosLoggi", IntegrationStatements::kDadosLoggiSqlite,
            {"SEARCH CV USING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)",
             "SEARCH VR USING INDEX sqlite_autoindex_VENDAREST_1 (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH CO USING INDEX IX_CONSUMIDOR_NOME (CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH MC USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?)"},
            IntegrationStatements::kDadosLoggiPostgres);
        row("adqTipoReceInte", IntegrationStatements::kTipoReceInte,
            {"SEARCH CV USING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=?)",
             "SEARCH VR USING INDEX sqlite_autoindex_VENDAREST_1 (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH MC USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?)"});
        row("adqDadosRot", IntegrationStatements::kDadosRotSqlite,
            {"SEARCH CV USING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)",
             "SEARCH VR USING INDEX sqlite_autoindex_VENDAREST_1 (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH CO USING INDEX IX_CONSUMIDOR_NOME (CDCLIENTE=? AND CDCONSUMIDOR=?)",
             "SEARCH MC USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?)"},
            IntegrationStatements::kDadosRotPostgres);
        row("adqDadosRotItVen", IntegrationStatements::kDadosRotItVenSqlite,
            {"SEARCH CO USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=?)",
             "SEARCH VE USING INDEX sqlite_autoindex_VENDAREST_1 (CDFILIAL=? AND NRVENDAREST=?)",
             "SEARCH IT USING INDEX sqlite_autoindex_ITCOMANDAVEN_1 (CDFILIAL=? AND NRVENDAREST=? AND NRCOMANDA=?)"},
            IntegrationStatements::kDadosRotItVenPostgres);
        row("adqDadosRotMovCx", IntegrationStatements::kDadosRotMovCx,
            {"SEARCH MC USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?)"});
        row("acmUpdStatusCmdRot", IntegrationStatements::kUpdStatusCmdRot,
            {"SEARCH COMANDAVEN USING COVERING INDEX IX_COMANDAVEN_NRCOMANDA (NRCOMANDA=? AND CDFILIAL=?)"});
        // Customer notice after a departure (one sale)
        row("adqContatoVenda", CustomerNoticeStatements::kContatoVenda,
            {"SEARCH VE USING INDEX sqlite_autoindex_VENDA_1 (CDFILIAL=? AND CDCAIXA=? AND NRSEQVENDA=?)",
             "SEARCH CD USING INDEX sqlite_autoindex_CONSUMIDOR_1 (CDCLIENTE=? AND CDCONSUMIDOR=?) LEFT-JOIN"});
        // Next codes (one row per branch and kind: its key)
        row("acmUpdProximoCodigo", kUpdProximoCodigo,
            {"SEARCH PROXIMOCODIGO USING INDEX sqlite_autoindex_PROXIMOCODIGO_1 (CDFILIAL=? AND IDCODIGO=?)"});
        // PROXIMOCODIGO is not a growing table. Its line is compared all the same, because the
        // expected line puts its name among the aliases.
        row("adqProximoCodigo", kSelProximoCodigo,
            {"SEARCH PROXIMOCODIGO USING INDEX sqlite_autoindex_PROXIMOCODIGO_1 (CDFILIAL=? AND IDCODIGO=?)"});
    }

    // Keeps the plan lines that reach a growing table and requires them to be exactly the expected
    // ones. On PostgreSQL the expected lines are not used, only the rule against sequential scans.
    void everyStatementOnAnIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QFETCH(QString, postgres);

        if (m_pg) {
            noSequentialScanOfTheGrowingTables(postgresPlan(postgres));
            return;
        }

        const QStringList lines = plan(sql);
        // The second capture of kAccess is the alias or table as the plan prints it: "SEARCH VE
        // USING COVERING INDEX ..." gives VE. SQLite's plan shows an alias in place of the table's
        // name, so the expected lines are what ties aliases to growing tables.
        QStringList aliases;
        for (const QString& line : expected)
            aliases << kAccess.match(line).captured(2);

        // The lines that reach a growing table: by its name, by an alias the
        // expected lines give it, or through one of its indexes.
        QStringList reaching;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = kAccess.match(line);
            // Lines that describe no access to a table, such as "USE TEMP B-TREE FOR ORDER BY" or
            // a subquery's heading, do not match and are left out.
            if (!m.hasMatch())
                continue;
            const QString subject = m.captured(2);
            // The index's name catches an access under an alias that the expected lines do not
            // have: "SEARCH X USING INDEX IX_VENDA_ENTREGA ..." is kept for its index and then
            // fails the comparison.
            if (kGrowingTables.contains(subject) || aliases.contains(subject) || indexOfGrowingTable(m.captured(3)))
                reaching << line;
        }
        QStringList want = expected;
        // Both sides are sorted because the order of the joins and subqueries in the plan is not
        // part of what is checked. On a failure the message shows the whole plan, unsorted.
        reaching.sort();
        want.sort();
        QVERIFY2(reaching == want, qPrintable(QStringLiteral("plan:\n  ") + lines.join(QStringLiteral("\n  "))));
        // The lists are equal by now, so this guards the expected lines themselves: a SCAN written
        // into the data would match the plan and still fail here.
        for (const QString& line : reaching)
            QVERIFY2(!line.startsWith(QStringLiteral("SCAN")), qPrintable(line));
    }

    // The couriers' report over a year: its statements start from the
    // branch's departure index and reach the rest through primary keys.
    void courierReportOnItsIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        // The aliases VE, MC and CV are repeated in the filter of courierReportOnItsIndexes; if
        // the statement gives a growing table another alias, both places must follow.
        QTest::newRow("adqRelEntregadores")
            << QString::fromUtf8(CourierReportStatements::kViagensSqlite)
            << QStringList{
                   "SEARCH VE USING COVERING INDEX IX_VENDA_SAIDA_RELATORIO (CDFILIAL=? AND DTSAIDAVENDA>? AND DTSAIDAVENDA<?)",
                   "SEARCH MC USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=?) LEFT-JOIN",
                   "SEARCH CV USING PRIMARY KEY (CDFILIAL=? AND NRVENDAREST=? AND NRCOMANDA=?)"};
        QTest::newRow("adqUltimoDiaEntrega")
            << QString::fromUtf8(CourierReportStatements::kUltimaSaida)
            << QStringList{"SEARCH VE USING COVERING INDEX IX_VENDA_SAIDA_RELATORIO (CDFILIAL=? AND DTSAIDAVENDA<?)"};
    }

    // Works as everyStatementOnAnIndex does, but on a larger file of its own and with a real
    // period bound to the date parameters.
    void courierReportOnItsIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        if (m_pg) { // its text is the same on the server
            noSequentialScanOfTheGrowingTables(postgresPlan(sql));
            return;
        }
        // Built by the first row that needs it, so a run on PostgreSQL, which returned above, does
        // not spend time on the large file. It holds closed history only, without open orders.
        if (!m_ano) {
            const QString file = m_dir.filePath(QStringLiteral("year.db"));
            DemoDb::createSchemaDatabase(file);
            DemoDb::generateHistory(file, 110000);
            // It has a name of its own because it is open at the same time as adcPlanos.
            m_ano = std::make_unique<platform::Connection>(QStringLiteral("adcPlanosAno"));
            m_ano->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
            m_ano->open();
        }
        QSqlQuery q(m_ano->database());
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
        const QRegularExpression parameter(QStringLiteral(":P_\\w+"));
        for (auto it = parameter.globalMatch(sql); it.hasNext();) {
            const QString name = it.next().captured();
            // The parameters are told apart by name: the two dates get the year's bounds,
            // :P_CDLOJA gets 01, and whatever else the statement has gets the branch, 0001. A new
            // parameter of another kind needs a case here.
            q.bindValue(name, name == QLatin1String(":P_DTINICIO") ? QVariant(kAnoInicio)
                              : name == QLatin1String(":P_DTFIM")  ? QVariant(kAnoFim)
                              : name == QLatin1String(":P_CDLOJA") ? QVariant(QStringLiteral("01"))
                                                                   : QVariant(QStringLiteral("0001")));
        }
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList lines, reaching;
        while (q.next())
            lines << q.value(3).toString();
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = kAccess.match(line);
            // The aliases are listed by hand here and not taken from the expected lines, so both
            // of the report's rows share one list. A line that reaches a growing table's index
            // under another alias is still kept, by the index's name.
            if (m.hasMatch()
                && (kGrowingTables.contains(m.captured(2)) || indexOfGrowingTable(m.captured(3))
                    || QStringList{"VE", "MC", "CV"}.contains(m.captured(2))))
                reaching << line;
        }
        reaching.sort();
        expected.sort();
        QVERIFY2(reaching == expected, qPrintable(QStringLiteral("plan:\n  ") + lines.join(QStringLiteral("\n  "))));
    }

    // On a chain's store, each action's statements must reach the growing
    // tables through what sets the branch apart: the branch itself, the
    // delivery number (led by the branch) or the customer (a branch's own).
    // A key every branch reuses alone (sale, restaurant-sale or ticket
    // number) reads that number's rows in every branch.
    void everyActionLedByItsBranch_data()
    {
        QTest::addColumn<QString>("sql");
        // Empty for a statement that must pass. A reason turns the row into an expected failure,
        // and QtTest then reports an unexpected pass as an error, so the reason has to be removed
        // once the statement is led by its branch.
        QTest::addColumn<QString>("knownUnled"); // why a statement is not led by its branch yet
        const auto row = [](const char* name, const char* sql, const char* known = "") {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(known);
        };
        row("board: adqCarregaGrid", BoardStatements::kCarregaGridSqlite);
        row("departure: counter", kUpdProximoCodigo);
        row("departure: adqRetVendaRest", RecordingStatements::kRetVendaRest);
        row("departure: acmUpdSaidaOper", RecordingStatements::kUpdSaidaOper);
        row("departure: acmUpdSaidaCmd", RecordingStatements::kUpdSaidaCmd);
        row("departure: acmUpdVendedor", RecordingStatements::kUpdVendedor);
        row("departure: acmUpdIdImpVenda", RecordingStatements::kUpdIdImpVenda);
        row("departure: acmUpdComanda", RecordingStatements::kUpdComanda);
        row("arrival: adqEntregaVend", RecordingStatements::kEntregaVend);
        row("arrival: acmUpdchegaOper", RecordingStatements::kUpdchegaOper);
        row("arrival: acmUpdChegaCmd", RecordingStatements::kUpdChegaCmd);
        row("closing: adqValVenda", ClosingStatements::kValVenda);
        row("closing: acmUpdStatusComanda", ClosingStatements::kUpdStatusComanda);
        row("slip: adqEndePedido", SlipStatements::kEndePedidoSqlite);
        row("slip: adqItens", SlipStatements::kItensSqlite);
        row("slip: adqRecebimento", SlipStatements::kRecebimento);
        row("slip of the branch: adqEndePedidoFilial", SlipBranchStatements::kEndePedidoFilialSqlite);
        row("slip of the branch: adqItensFilial", SlipBranchStatements::kItensFilialSqlite);
        row("day-end report: adqRelEntregadores", CourierReportStatements::kViagensSqlite);
        row("day-end report: adqUltimoDiaEntrega", CourierReportStatements::kUltimaSaida);
    }

    // Looks at the columns each search is constrained by and not at the index chosen, so a change
    // of index passes here as long as one of the accepted columns still narrows it.
    void everyActionLedByItsBranch()
    {
        QFETCH(QString, sql);
        QFETCH(QString, knownUnled);
        if (m_pg)
            QSKIP("Read on SQLite's plans, whose lines name each index's constrained columns");
        // A table kept in its key's order is searched by "PRIMARY KEY"; only
        // growing tables are.
        static const QRegularExpression constraint(
            QStringLiteral("^SEARCH \\w+ USING (?:(?:COVERING )?INDEX (\\w+)|PRIMARY KEY) \\((.*)\\)"));
        // Takes the name before each comparison: "CDFILIAL=? AND DTSAIDAVENDA>? AND
        // DTSAIDAVENDA<?" gives CDFILIAL and DTSAIDAVENDA twice. The word AND is followed by a
        // space, so it is not taken for a column.
        static const QRegularExpression column(QStringLiteral("(\\w+)[=<>]"));
        QStringList unled;
        for (const QString& line : plan(sql)) {
            const QRegularExpressionMatch m = constraint.match(line);
            // Passes over searches through indexes of other tables. A PRIMARY KEY line has no
            // index name to test, so hasCaptured lets it through to be judged.
            if (!m.hasMatch() || (m.hasCaptured(1) && !indexOfGrowingTable(m.captured(1))))
                continue;
            QStringList columns;
            for (auto it = column.globalMatch(m.captured(2)); it.hasNext();)
                columns << it.next().captured(1);
            // The customer counts only when both of its columns are constrained. "NRCOMANDA=? AND
            // CDFILIAL=?" is led, as the branch may stand anywhere in the list, while
            // "NRCOMANDA=?" alone is not.
            const bool led = columns.contains(QStringLiteral("CDFILIAL"))
                             || columns.contains(QStringLiteral("NRENTREGAPEDVND"))
                             || (columns.contains(QStringLiteral("CDCLIENTE"))
                                 && columns.contains(QStringLiteral("CDCONSUMIDOR")));
            if (!led)
                unled << line;
        }
        // Must come before the check it speaks of, since it applies to the next one. Continue lets
        // the test go on after the expected failure.
        if (!knownUnled.isEmpty())
            QEXPECT_FAIL("", qPrintable(knownUnled), Continue);
        QVERIFY2(unled.isEmpty(), qPrintable(unled.join(QStringLiteral("\n  "))));
    }
};

// Runs the tests with a QCoreApplication and no GUI, so no display is needed. The moc file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_StatementPlans)
#include "tst_StatementPlans.moc"
