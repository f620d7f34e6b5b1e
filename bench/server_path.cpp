// The server path beside the bare drivers on the same PostgreSQL server and
// store: a departure of 1, 10 and 100 orders and the board refresh, through
// the data service's exported functions (and again with the driver sending
// the sets of each array of parameters one by one), through a bare ODBC program on
// psqlODBC (each statement prepared once, kept), and through a bare libpq
// program (each statement prepared once, one transaction per departure).
// The store is the board generator's open orders beside a history of closed
// tickets (argument 1, default 20,000), made in SQLite and copied to a fresh
// database on the server DELIVERY_POSTGRES names (scripts/with-postgres.sh
// build/bin/bench_server_path). The three take turns round by round; the
// orders are put back outside the timing. Prints medians and each side ÷ libpq.
// A third argument, a round trip in milliseconds, puts a delaying relay
// between all three and the server (a chain's server across a city); the
// departures are then of 1, 5 and 10 orders.
#include "BenchSupport.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "db/PostgresSchema.h"
#include "platform/DataPacket.h"
#include "platform/Database.h"
#include "server/BoardStatements.h"
#include "server/MarkedOrdersFields.h"
#include "server/RecordingStatements.h"
#include "server/Srv_trk04510.h"
#include "tests/support/PgLinkProxy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The generator, the module calls and the parameters of the bare drivers all take these two
// values, so every side reads the same board.
const QString kFilial = QStringLiteral("0001");
const QString kLoja = QStringLiteral("01");
constexpr int kBoardOrders = 4000;
constexpr int kMaxDeparture = 100;
// Not const, because main lowers the last two sizes when a round trip is given. No size may exceed
// kMaxDeparture: only that many departure orders are stored, and the count after each departure
// has to equal the size.
int kSizes[] = {1, 10, 100};

// Runs before kSelCounter in the same transaction. The update locks the counter row until the
// commit, so the select reads back the number this departure has just raised and no concurrent
// departure can draw the same one.
const char* kUpdCounter =
    "UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1 WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)";
const char* kSelCounter =
    "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)";

// Ends the process through std::exit instead of throwing, so code after a call can take success
// for granted, and the catch blocks in main do not see these failures.
[[noreturn]] void die(const char* what, const QString& detail)
{
    std::fprintf(stderr, "bench_server_path: %s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        die("statement", q.lastError().text() + QStringLiteral(" in ") + sql);
}

QString withDatabase(QString server, const QString& database)
{
    // The first group keeps the start of the text or the semicolon, which \1 puts back. With the
    // database b, "Server=h;Database=a;Port=5" becomes "Server=h;Database=b;Port=5"; a string
    // without the key gets it appended instead.
    static const QRegularExpression key(QStringLiteral(R"((^|;)\s*Database\s*=[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return server.contains(key) ? server.replace(key, QStringLiteral("\\1Database=%1").arg(database))
                                : server + QStringLiteral(";Database=%1;").arg(database);
}

QString valueOfKey(const QString& cs, const char* key)
{
    // The key must follow the start or a semicolon, so a longer key that merely ends in the same
    // letters does not match. "Server=h;Port=5433" asked for Port gives "5433"; a missing key
    // gives an empty string.
    const QRegularExpression re(QStringLiteral(R"((^|;)\s*%1\s*=\s*([^;]*))").arg(QLatin1String(key)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(cs).captured(2).trimmed();
}

// Takes the server's own connection string rather than the bench database's: that database does
// not exist yet at CREATE, and PostgreSQL refuses to drop the database a session is connected to.
void adminExec(const QString& server, const QString& sql)
{
    platform::Connection admin(QStringLiteral("adcAdmin"));
    admin.setConnectionString(server);
    admin.open();
    admin.executeDirect(sql);
}

// A statement's :P_ names in order, and its text with $n (libpq) or ? (ODBC).
struct Positional {
    QByteArray dollar, question;
    QStringList names;
};
// "A = :P_X AND B = :P_Y" gives "A = $1 AND B = $2", "A = ? AND B = ?" and the names P_X, P_Y. A
// name that occurs twice is listed twice and gets two numbers, so the same list of values fits
// both texts.
Positional positional(const char* sql)
{
    // Only a colon followed by P_ and capitals, digits or underscores counts as a parameter, so a
    // PostgreSQL cast such as ::text passes through untouched.
    static const QRegularExpression param(QStringLiteral(":(P_[A-Z0-9_]+)"));
    Positional out;
    QString dollar, question;
    const QString text = QString::fromLatin1(sql);
    qsizetype at = 0;
    for (auto it = param.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        dollar += text.mid(at, m.capturedStart() - at);
        question += text.mid(at, m.capturedStart() - at);
        out.names << m.captured(1);
        // The name was appended just above, so the size of the list is already the number of this
        // parameter, counted from 1 as libpq expects.
        dollar += QStringLiteral("$%1").arg(out.names.size());
        question += u'?';
        at = m.capturedEnd();
    }
    // Copies what follows the last parameter; for a statement without parameters this is the whole
    // text.
    dollar += text.mid(at);
    question += text.mid(at);
    out.dollar = dollar.toLatin1();
    out.question = question.toLatin1();
    return out;
}

// The keys of one order as bytes ready to bind. An empty Order goes to the statements that belong
// to no single order, the counter's and the board's.
struct Order {
    QByteArray nrComanda, nrSeqVenda, cdCaixa;
};
// Gives D1 to Dn, with the same text as order and sale number. The values must match the rows
// addDepartureOrders inserts, and the prefix D is what putBack and departed select by.
QList<Order> departureOrders(int n)
{
    QList<Order> out;
    for (int i = 1; i <= n; ++i)
        out << Order{QByteArray("D") + QByteArray::number(i), QByteArray("D") + QByteArray::number(i), "009"};
    return out;
}

// The departure's statements, in the order the data service runs them for
// one order, with the values it binds.
const char* const kOrderStatements[] = {RecordingStatements::kRetVendaRest,  RecordingStatements::kUpdSaidaOper,
                                        RecordingStatements::kUpdSaidaCmd,   RecordingStatements::kUpdVendedor,
                                        RecordingStatements::kUpdIdImpVenda, RecordingStatements::kUpdComanda};

QByteArray nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
}

// Gives both bare programs the same value for a parameter name. A name without a branch falls
// through to the current time, so a new parameter that is not a date-time needs its own branch
// here.
QByteArray valueFor(const QString& name, const Order& o, const QByteArray& nrVendaRest, const QByteArray& nrEntrega)
{
    if (name == u"P_CDFILIAL")
        return kFilial.toLatin1();
    if (name == u"P_NRCOMANDA")
        return o.nrComanda;
    if (name == u"P_NRSEQVENDA")
        return o.nrSeqVenda;
    if (name == u"P_CDCAIXA")
        return o.cdCaixa;
    // The same value moduleDeparture passes, so all sides write the same thing to the orders.
    if (name == u"P_CDVENDEDOR")
        return "0007";
    if (name == u"P_NRENTREGA")
        return nrEntrega;
    if (name == u"P_NRVENDAREST")
        return nrVendaRest;
    if (name == u"P_IDCODIGO")
        return "ENTREGA";
    if (name == u"P_CDLOJA")
        return kLoja.toLatin1();
    return nowText(); // the date-times
}

// ---------------------------------------------------------------- libpq
class BarePq {
public:
    explicit BarePq(const QString& cs)
    {
        const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                        .arg(valueOfKey(cs, "Server"), valueOfKey(cs, "Port"),
                                             valueOfKey(cs, "Database"), valueOfKey(cs, "Uid"))
                                        .toUtf8();
        m_conn = PQconnectdb(conninfo.constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            die("libpq", QString::fromUtf8(PQerrorMessage(m_conn)));
        // The number becomes both the prepared statement's name and its index in m_names: 0 to 5
        // are the order statements, 6 and 7 the counter, 8 the board. Adding to kOrderStatements
        // shifts the literals used in departure and board, here and in BareOdbc.
        int n = 0;
        for (const char* sql : kOrderStatements)
            prepare(n++, sql);
        prepare(n++, kUpdCounter);
        prepare(n++, kSelCounter);
        prepare(n++, BoardStatements::kCarregaGridPostgres);
    }
    ~BarePq() { PQfinish(m_conn); }

    // One transaction for the whole departure: the counter is raised and read once, then each
    // order runs its six statements. Every statement is a round trip of its own, so the cost grows
    // with the number of orders.
    void departure(const QList<Order>& orders)
    {
        run("BEGIN");
        execute(6, {}, {});
        const QByteArray counter = first(execute(7, {}, {}));
        // Pads the counter to six digits: 42 becomes "000042" and the delivery number
        // "0001000042". All orders of the departure share it.
        const QByteArray nrEntrega = "0001" + counter.rightJustified(6, '0');
        for (const Order& o : orders) {
            // Statement 0 has to run first for each order, because the value it returns is bound
            // by the updates that follow.
            const QByteArray nrVendaRest = first(execute(0, o, {}));
            for (int s = 1; s < 6; ++s)
                PQclear(execute(s, o, nrVendaRest, nrEntrega));
        }
        run("COMMIT");
    }
    int board()
    {
        // PQexecPrepared returns once the whole result is in memory. The loops below then visit
        // every field, as the ODBC side does when it fetches the board.
        PGresult* r = execute(8, {}, {});
        const int rows = PQntuples(r), cols = PQnfields(r);
        size_t bytes = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < cols; ++c)
                bytes += size_t(PQgetlength(r, i, c));
        PQclear(r);
        // The masked sum is zero, so the result is the plain row count, which main compares
        // between the sides.
        return rows + int(bytes & 0);
    }

private:
    // Must be called with rising numbers, since resize would drop the names of later statements.
    // Passing no parameter types leaves the server to infer them from the statement.
    void prepare(int n, const char* sql)
    {
        const Positional p = positional(sql);
        m_names.resize(n + 1);
        m_names[n] = p.names;
        PGresult* r = PQprepare(m_conn, QByteArray::number(n).constData(), p.dollar.constData(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            die("PQprepare", QString::fromUtf8(PQerrorMessage(m_conn)));
        PQclear(r);
    }
    void run(const char* sql) { PQclear(PQexec(m_conn, sql)); }
    // The caller owns the returned result and has to clear it, or hand it to first, which does so.
    PGresult* execute(int n, const Order& o, const QByteArray& nrVendaRest, const QByteArray& nrEntrega = {})
    {
        // values owns the bytes and pointers only borrows them, so both have to live until
        // PQexecPrepared returns. Without lengths or formats libpq reads each value as
        // zero-terminated text; an empty value is sent as an empty string, not as NULL.
        std::vector<QByteArray> values;
        std::vector<const char*> pointers;
        for (const QString& name : m_names[n])
            values.push_back(valueFor(name, o, nrVendaRest, nrEntrega));
        for (const QByteArray& v : values)
            pointers.push_back(v.constData());
        PGresult* r = PQexecPrepared(m_conn, QByteArray::number(n).constData(), int(pointers.size()), pointers.data(),
                                     nullptr, nullptr, 0);
        // An update reports PGRES_COMMAND_OK and a select PGRES_TUPLES_OK, even when it finds no
        // rows.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            die("PQexecPrepared", QString::fromUtf8(PQerrorMessage(m_conn)));
        return r;
    }
    // Takes over the result and clears it. The value is copied first because PQgetvalue points
    // into the result's own memory; no row gives an empty value.
    static QByteArray first(PGresult* r)
    {
        const QByteArray v = PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
        PQclear(r);
        return v;
    }
    PGconn* m_conn = nullptr;
    std::vector<QStringList> m_names;
};

// ---------------------------------------------------------------- ODBC
class BareOdbc {
public:
    explicit BareOdbc(const QString& cs)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // The ODBC version must be set before a connection handle can be allocated from the
        // environment.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        QByteArray text = cs.toUtf8();
        // Without the separator the options appended next would run into the last value of the
        // string.
        if (!text.endsWith(';'))
            text += ';';
        // Has the driver prepare statements on the server, as the libpq side does. The -0 suffix
        // turns off the driver's own rollback on error, which could otherwise add savepoint
        // traffic to a transaction.
        text += "Protocol=7.4-0;UseServerSidePrepare=1;";
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                            0, nullptr, SQL_DRIVER_NOPROMPT)))
            die("SQLDriverConnect", cs);
        // Here a statement's number is its position in m_stmts, so this order has to stay the one
        // BarePq uses: 0 to 5 for the order, 6 and 7 for the counter, 8 for the board.
        for (const char* sql : kOrderStatements)
            prepare(sql);
        prepare(kUpdCounter);
        prepare(kSelCounter);
        prepare(BoardStatements::kCarregaGridPostgres);
    }
    ~BareOdbc()
    {
        // Handles go from child to parent: the connection has to be disconnected before it is
        // freed, and the environment cannot be freed while a connection is still allocated from
        // it.
        for (SQLHSTMT h : m_stmts)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }

    void departure(const QList<Order>& orders)
    {
        // With autocommit off the first statement opens the transaction and SQLEndTran closes it.
        // Autocommit is turned on again at the end so that the next board read does not leave a
        // transaction open.
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        execute(6, {}, {});
        const QByteArray counter = first(7);
        const QByteArray nrEntrega = "0001" + counter.rightJustified(6, '0');
        for (const Order& o : orders) {
            execute(0, o, {});
            const QByteArray nrVendaRest = fetchFirst(0);
            for (int s = 1; s < 6; ++s)
                execute(s, o, nrVendaRest, nrEntrega);
        }
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT)))
            die("commit", QString());
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    int board()
    {
        execute(8, {}, {});
        SQLHSTMT h = m_stmts[8];
        SQLSMALLINT cols = 0;
        SQLNumResultCols(h, &cols);
        int rows = 0;
        char buffer[512];
        while (SQL_SUCCEEDED(SQLFetch(h))) {
            ++rows;
            // ODBC counts columns from 1. Each value is converted to text and read into the
            // buffer, so the timing includes handing the data over and not just stepping through
            // rows.
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
                SQLLEN ind = 0;
                SQLGetData(h, c, SQL_C_CHAR, buffer, sizeof buffer, &ind);
            }
        }
        // Closes the cursor but keeps the statement prepared, so the next refresh can execute it
        // again.
        SQLFreeStmt(h, SQL_CLOSE);
        return rows;
    }

private:
    void prepare(const char* sql)
    {
        const Positional p = positional(sql);
        SQLHSTMT h = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &h);
        QByteArray text = p.question;
        if (!SQL_SUCCEEDED(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
            die("SQLPrepare", QString::fromLatin1(text));
        // The two lists run in parallel: execute finds a statement's parameter names under the
        // same index as its handle.
        m_stmts.push_back(h);
        m_names.push_back(p.names);
    }
    void execute(int n, const Order& o, const QByteArray& nrVendaRest, const QByteArray& nrEntrega = {})
    {
        SQLHSTMT h = m_stmts[size_t(n)];
        // A handle whose cursor is still open cannot be executed again; when none is open this
        // does nothing.
        SQLFreeStmt(h, SQL_CLOSE);
        std::vector<QByteArray> values;
        std::vector<SQLLEN> lengths;
        values.reserve(m_names[size_t(n)].size());
        for (const QString& name : m_names[size_t(n)])
            values.push_back(valueFor(name, o, nrVendaRest, nrEntrega));
        // Sized before the loop because SQLBindParameter stores the addresses of the values and
        // lengths, and the driver reads them only in SQLExecute. Neither vector may grow or go
        // away in between; every call binds afresh, so addresses from an earlier call are not
        // used.
        lengths.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            lengths[i] = values[i].size();
            SQLBindParameter(h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, values[i].data(),
                             lengths[i], &lengths[i]);
        }
        const SQLRETURN rc = SQLExecute(h);
        // In ODBC 3 an update that touches no row returns SQL_NO_DATA, which is not a failure
        // here.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            die("SQLExecute", QString::number(n));
    }
    // Reads the first column of the first row from a statement already executed, then closes the
    // cursor. No row, an empty value and NULL, whose indicator is negative, all give an empty
    // result.
    QByteArray fetchFirst(int n)
    {
        SQLHSTMT h = m_stmts[size_t(n)];
        char buffer[64] = {};
        SQLLEN ind = 0;
        QByteArray v;
        if (SQL_SUCCEEDED(SQLFetch(h)) && SQL_SUCCEEDED(SQLGetData(h, 1, SQL_C_CHAR, buffer, sizeof buffer, &ind))
            && ind > 0)
            v = QByteArray(buffer, int(ind));
        SQLFreeStmt(h, SQL_CLOSE);
        return v;
    }
    QByteArray first(int n)
    {
        execute(n, {}, {});
        return fetchFirst(n);
    }
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    std::vector<SQLHSTMT> m_stmts;
    std::vector<QStringList> m_names;
};

// ---------------------------------------------------------------- the store
void addDepartureOrders(QSqlDatabase db)
{
    exec(db,
         QStringLiteral("INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES ('C1', '1', 'Ana')"));
    // Number 1 makes sale D1, its VENDAREST row RD1 and order D1, tied together by RD1. The status
    // columns start with the values putBack writes back, so the first departure finds the same
    // state as later ones.
    for (int i = 1; i <= kMaxDeparture; ++i) {
        exec(db,
             QStringLiteral("INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, "
                            "DSCOMANDAVND, IDSITUVENDA, IDIMPVENDA, CDCLIENTE, CDCONSUMIDOR) VALUES ('0001', '009', "
                            "'D%1', '02', 'RD%1', 'D%1', 'DLV_D%1', 'O', 'S', 'C1', '1')")
                 .arg(i));
        exec(db, QStringLiteral("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA) VALUES ('0001', 'RD%1', '02')")
                     .arg(i));
        exec(db,
             QStringLiteral("INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) "
                            "VALUES ('0001', 'RD%1', 'D%1', '02', 'DLV_D%1', 'P')")
                 .arg(i));
    }
}

// Every row of every table of the SQLite file, through libpq's COPY.
void copyRows(QSqlDatabase from, const QString& cs)
{
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                    .arg(valueOfKey(cs, "Server"), valueOfKey(cs, "Port"), valueOfKey(cs, "Database"),
                                         valueOfKey(cs, "Uid"))
                                    .toUtf8();
    PGconn* pg = PQconnectdb(conninfo.constData());
    if (PQstatus(pg) != CONNECTION_OK)
        die("libpq", QString::fromUtf8(PQerrorMessage(pg)));
    // The pattern leaves out SQLite's internal tables, which have no counterpart in the PostgreSQL
    // schema.
    QSqlQuery tables(from);
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery rows(from);
        // Forward-only reading keeps the driver from caching the rows already passed, which
        // matters for a long history.
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            die("read", rows.lastError().text());
        const QSqlRecord record = rows.record();
        // The columns are named in the COPY, so the two schemas may order them differently.
        QStringList names;
        for (int c = 0; c < record.count(); ++c)
            names << record.fieldName(c);
        PQclear(
            PQexec(pg, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, names.join(u',')).toUtf8().constData()));
        while (rows.next()) {
            QByteArray line;
            for (int c = 0; c < record.count(); ++c) {
                if (c)
                    line += '\t';
                const QVariant v = rows.value(c);
                if (v.isNull()) {
                    // COPY's text format marks NULL with \N, which keeps it apart from an empty
                    // string, sent as an empty field.
                    line += "\\N";
                    continue;
                }
                QByteArray t = v.toString().toUtf8();
                // The backslash has to be replaced first; done later, it would double the
                // backslashes the other replacements add. A tab inside a value becomes a backslash
                // and a t, so it cannot be taken for a column separator.
                t.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
                line += t;
            }
            line += '\n';
            PQputCopyData(pg, line.constData(), int(line.size()));
        }
        PQputCopyEnd(pg, nullptr);
        // The server's verdict on the whole table arrives only here, after the end of the data has
        // been sent.
        PGresult* r = PQgetResult(pg);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            die("copy", table + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(pg)));
        PQclear(r);
    }
    // Gives the planner statistics on the freshly loaded tables, so that plans do not depend on
    // when the server would gather them itself.
    PQclear(PQexec(pg, "ANALYZE"));
    PQfinish(pg);
}

// Resets all the departure orders whatever the size of the last departure. The delivery counter is
// left alone, so numbers go on rising from round to round.
void putBack(QSqlDatabase db)
{
    exec(db, QStringLiteral("UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, "
                            "NRENTREGAPEDVND = NULL WHERE NRSEQVENDA LIKE 'D%'"));
    exec(db, QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL WHERE NRCOMANDA LIKE 'D%'"));
    exec(db, QStringLiteral("UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE NRVENDAREST LIKE 'RD%'"));
}

// Since putBack clears these columns beforehand, the count equals the size of the departure only
// if that departure marked exactly its own orders.
int departed(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRSEQVENDA LIKE 'D%' AND NRENTREGAPEDVND IS NOT NULL "
                               "AND IDIMPVENDA = 'A'"))
        || !q.next())
        die("count", q.lastError().text());
    return q.value(0).toInt();
}

QVariant markedOrders(int n)
{
    QList<QVariantList> rows;
    // The values are positional and have to follow the order of the fields in markedOrdersFields.
    for (const Order& o : departureOrders(n))
        rows << QVariantList{QString::fromLatin1(o.nrComanda),
                             QString::fromLatin1(o.nrSeqVenda),
                             QStringLiteral("Ana"),
                             QString(),
                             QString(),
                             QStringLiteral("DLV_") + QString::fromLatin1(o.nrComanda),
                             QString::fromLatin1(o.cdCaixa)};
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

void moduleDeparture(const QVariant& packet)
{
    QVariant outcome;
    const int status = Srv_trk04510::SetGravaOper(kFilial, QString(), QString(), QString(), QString(), QString(),
                                                  QStringLiteral("0007"), packet, true, QString(), outcome);
    // Status 0 alone is not enough: the outcome must also be the boolean true. Anything else is
    // printed as text and ends the run.
    if (status != 0 || outcome.typeId() != QMetaType::Bool || !outcome.toBool())
        die("SetGravaOper", outcome.toString());
}

int moduleBoard()
{
    QVariant result;
    // A string in place of a data packet counts as a failure even with status 0, and its text is
    // what gets printed.
    if (Srv_trk04510::GetCarregaGrid(kFilial, kLoja, result) != 0 || result.typeId() == QMetaType::QString)
        die("GetCarregaGrid", result.toString());
    return platform::DataPacket::fromVariant(result).rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString server = qEnvironmentVariable("DELIVERY_POSTGRES").trimmed();
    if (server.isEmpty())
        die("DELIVERY_POSTGRES",
            QStringLiteral("not set; run as scripts/with-postgres.sh build/bin/bench_server_path"));
    const int history = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
    const int roundTripMs = argc > 3 ? std::atoi(argv[3]) : 0;
    if (roundTripMs > 0) {
        kSizes[1] = 5;
        kSizes[2] = 10;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.db"));
    // Id128 writes the identifier as 32 hexadecimal digits without braces or dashes, so the name
    // can stand unquoted in CREATE and DROP DATABASE.
    const QString database = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString postgres = withDatabase(server, database);
    int status = 0;
    try {
        DemoDb::createSchemaDatabase(file);
        DemoDb::generateOpenOrders(file, kBoardOrders, kFilial, kLoja);
        if (history > 0)
            DemoDb::generateHistory(file, history, kFilial, kLoja);
        adminExec(server, QStringLiteral("CREATE DATABASE %1").arg(database));
        {
            // The block ends the life of every handle on this connection before removeDatabase,
            // which must not be called while one still exists. Inside it the departure orders are
            // added before the copy, and the schema is created before rows go in.
            QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lite"));
            lite.setDatabaseName(file);
            lite.open();
            addDepartureOrders(lite);
            platform::Connection schema(QStringLiteral("adcSchema"));
            schema.setConnectionString(postgres);
            schema.open();
            DemoDb::applySql(schema.database(), DemoDb::postgresSchemaSql());
            copyRows(lite, postgres);
            lite.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lite"));

        std::unique_ptr<testpg::PgLinkProxy> relay;
        QString link = postgres;
        if (roundTripMs > 0) {
            // Half the round trip is set for each direction: 10 ms becomes 5 ms each way. The
            // relay is declared before the connections that run through it, so it is destroyed
            // after them.
            relay = std::make_unique<testpg::PgLinkProxy>(testpg::PgLinkProxy::portOf(postgres));
            relay->setOneWayDelay(std::chrono::milliseconds(roundTripMs / 2));
            link = relay->through(postgres);
        }
        // The module twice: as it runs, and with the driver told to send the
        // sets of an array one by one (psqlODBC's BatchSize=1), as before
        // the departure's statements went as arrays.
        qputenv("DELIVERY_CONNECTION", (link + QStringLiteral(";BatchSize=1;")).toUtf8());
        // Made and opened while the variable still holds the one-by-one string; the plain string
        // is set only afterwards, for the second object.
        auto oneByOne = std::make_unique<TrdmControlEntradaSaida>();
        oneByOne->adcControlEntradaSaida.open();
        qputenv("DELIVERY_CONNECTION", link.toUtf8());
        auto rdm = std::make_unique<TrdmControlEntradaSaida>();
        rdm->adcControlEntradaSaida.open();
        rdmControlEntradaSaida = rdm.get();
        // Orders are put back and counted on a connection of their own,
        // straight to the server: on a side's connection they would cost it
        // a change of statement time-out at its next statement.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("admin"));
        db.setDatabaseName(postgres);
        if (!db.open())
            die("admin connection", db.lastError().text());
        BarePq pq(link);
        BareOdbc odbc(link);

        // The order has to match names, the arguments of the printed lines and the indexes of
        // boardRows; Sides is the count.
        enum Side { Module, OneByOne, Odbc, Pq, Sides };
        const char* const names[] = {"module", "module, sets one by one", "bare ODBC", "bare libpq"};
        std::vector<double> depart[3][Sides], board[Sides];
        int boardRows[Sides] = {};
        // Round 0 warms up connections, plans and caches and is not recorded, so 9 rounds give 9
        // samples per side and action.
        for (int round = 0; round <= rounds; ++round) {
            for (int k = 0; k < Sides; ++k) {
                // Shifts the starting side each round: round 1 runs 1, 2, 3, 0 and round 2 runs 2,
                // 3, 0, 1, so no side always follows the same state of the server's cache.
                const int side = (round + k) % Sides; // alternated order
                rdmControlEntradaSaida = side == OneByOne ? oneByOne.get() : rdm.get();
                auto start = Clock::now();
                boardRows[side] = side == Module || side == OneByOne ? moduleBoard()
                                  : side == Odbc                     ? odbc.board()
                                                                     : pq.board();
                if (round > 0)
                    board[side].push_back(msSince(start));
                for (int s = 0; s < 3; ++s) {
                    const int n = kSizes[s];
                    putBack(db);
                    const QVariant packet = markedOrders(n);
                    const QList<Order> orders = departureOrders(n);
                    // The clock restarts after the reset and after both forms of the orders are
                    // built, so only the departure is timed; the count that checks it comes after
                    // the sample is taken.
                    start = Clock::now();
                    if (side == Module || side == OneByOne)
                        moduleDeparture(packet);
                    else if (side == Odbc)
                        odbc.departure(orders);
                    else
                        pq.departure(orders);
                    if (round > 0)
                        depart[s][side].push_back(msSince(start));
                    if (departed(db) != n)
                        die("departure", QString::fromLatin1(names[side]));
                }
            }
        }
        // Cleared before the objects it points to are released further down.
        rdmControlEntradaSaida = nullptr;
        std::printf("store: %d open orders, %d closed tickets of history; medians of %d rounds; link %s\n",
                    kBoardOrders, history, rounds,
                    roundTripMs > 0 ? qPrintable(QStringLiteral("%1 ms a round trip").arg(roundTripMs)) : "loopback");
        std::printf("%-26s %10s %10s %10s %10s %10s %10s %10s\n", "action", "module ms", "1-by-1 ms", "ODBC ms",
                    "libpq ms", "mod/libpq", "1by1/libpq", "ODBC/libpq");
        // Takes the four vectors of one action, indexed by Side; both depart[s] and board arrive
        // as a pointer to their first side.
        const auto line = [](const QString& what, const std::vector<double>* t) {
            const double m = median(t[Module]), b = median(t[OneByOne]), o = median(t[Odbc]), p = median(t[Pq]);
            std::printf("%-26s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n", qPrintable(what), m, b, o, p, m / p,
                        b / p, o / p);
        };
        for (int s = 0; s < 3; ++s)
            line(QStringLiteral("departure, %1 order%2").arg(kSizes[s]).arg(kSizes[s] > 1 ? "s" : ""), depart[s]);
        line(QStringLiteral("board refresh, %1 rows").arg(boardRows[Module]), board);
        // Compares the counts of the last round with libpq's; a difference would mean that the
        // sides were timed on different work.
        if (boardRows[Module] != boardRows[Pq] || boardRows[OneByOne] != boardRows[Pq]
            || boardRows[Odbc] != boardRows[Pq])
            die("board rows", QStringLiteral("%1 / %2 / %3 / %4")
                                  .arg(boardRows[0])
                                  .arg(boardRows[1])
                                  .arg(boardRows[2])
                                  .arg(boardRows[3]));
        db.close();
        // Lets go of the last handle on the connection, which removeDatabase requires.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        rdm.reset();
        oneByOne.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server_path: %s\n", e.what());
        status = 1;
    }
    // A separate try, so the database is also dropped after an exception caught above. IF EXISTS
    // covers a failure before CREATE DATABASE, and FORCE ends sessions that are still connected. A
    // failed drop is only reported and leaves the exit status as it was.
    try {
        adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server_path: the database %s stays: %s\n", qPrintable(database), e.what());
    }
    return status;
}
