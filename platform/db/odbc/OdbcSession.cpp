#include "OdbcSession.h"

#include "OdbcIntrospection.h"
#include "OdbcReader.h"
#include "platform/Database.h"

#include <QDateTime>

#include <sqlext.h>

#include <vector>

namespace platform::odbc {

namespace {

// Beyond its own bound a driver gets this long to answer before the watch
// cuts the link (a driver that bounds the wait itself answers first).
constexpr std::chrono::seconds kWatchGrace{2};

// One parameter's bound value, alive until the statement has run.
struct ParamBuffer {
    std::u16string text;
    QByteArray narrow;
    SQL_TIMESTAMP_STRUCT stamp{};
    SQLLEN indicator = 0;
};

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

OdbcSession::OdbcSession(const QSqlDatabase& db, DbProduct product, QString displayName, const ServerWaits& waits,
                         const std::vector<int>& socketsBefore, int serverPort)
    : m_db(db), m_connection(static_cast<SQLHDBC>(odbcConnectionHandle(db))), m_product(product),
      m_displayName(std::move(displayName)), m_waits(waits)
{
    m_statements.attach(m_connection);
    m_watch.adopt(socketsBefore, waits, serverPort);
    setUpSession();
}

OdbcSession::~OdbcSession()
{
    m_watch.endCancel();
    // Statements of a lost link are freed without a word to the server.
    m_statements.clear();
    if (m_commit)
        SQLFreeHandle(SQL_HANDLE_STMT, m_commit);
}

std::chrono::milliseconds OdbcSession::callBound() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_waits.statement + kWatchGrace);
}

// The server-side bounds ODBC has no attribute for, in each product's own
// words; products without one rely on the statement bound.
void OdbcSession::setUpSession()
{
    const auto ms = [](std::chrono::seconds s) { return QString::number(qlonglong(s.count()) * 1000); };
    switch (m_product) {
    case DbProduct::PostgreSQL:
        runDirect(QStringLiteral("SET lock_timeout = %1; SET idle_in_transaction_session_timeout = %2")
                      .arg(ms(m_waits.lockWait), ms(m_waits.idleInTransaction)));
        break;
    case DbProduct::SqlServer:
        runDirect(QStringLiteral("SET LOCK_TIMEOUT %1").arg(ms(m_waits.lockWait)));
        break;
    default:
        break;
    }
}

EDatabaseError OdbcSession::failure(SQLSMALLINT handleType, SQLHANDLE handle, const QString& statementName)
{
    const QList<DiagRecord> records = diagnostics(handleType, handle);
    const FailureKind kind = m_watch.fired() ? FailureKind::TimedOut : classify(records);
    switch (kind) {
    case FailureKind::TimedOut:
        if (m_watch.fired())
            m_lost = true;
        return EDatabaseError(QStringLiteral("O servidor não respondeu em %1 s: nada foi gravado. "
                                             "Tente de novo; se persistir, verifique a rede e o servidor.")
                                  .arg(m_waits.statement.count()));
    case FailureKind::LockTimedOut:
        return EDatabaseError(QStringLiteral("Outro terminal está gravando estes mesmos pedidos há mais de %1 s: "
                                             "nada foi gravado. Tente de novo em instantes.")
                                  .arg(m_waits.lockWait.count()));
    case FailureKind::LinkLost:
        m_lost = true;
        return EDatabaseError(QStringLiteral("A conexão com o banco de dados %1 foi perdida: %2")
                                  .arg(m_displayName, failureText(records)));
    case FailureKind::Other:
        break;
    }
    const QString text = failureText(records);
    return EDatabaseError(statementName.isEmpty() || records.isEmpty() ? text : text);
}

bool OdbcSession::executeKept(KeptStatement& statement, const QVariantList& values, const QString& statementName)
{
    SQLHSTMT h = statement.handle;
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    std::vector<ParamBuffer> buffers(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        ParamBuffer& b = buffers[size_t(i)];
        const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
        SQLRETURN rc;
        if (v.typeId() == QMetaType::QDateTime) {
            b.indicator = v.isNull() ? SQL_NULL_DATA : SQLLEN(sizeof b.stamp);
            if (!v.isNull()) {
                const QDateTime dt = v.toDateTime();
                b.stamp.year = SQLSMALLINT(dt.date().year());
                b.stamp.month = SQLUSMALLINT(dt.date().month());
                b.stamp.day = SQLUSMALLINT(dt.date().day());
                b.stamp.hour = SQLUSMALLINT(dt.time().hour());
                b.stamp.minute = SQLUSMALLINT(dt.time().minute());
                b.stamp.second = SQLUSMALLINT(dt.time().second());
                b.stamp.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
            }
            rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &b.stamp,
                                  0, &b.indicator);
        } else {
            const QString text = v.isNull() ? QString() : v.toString();
            // Codes and numbers are ASCII: bound as narrow text, no conversion
            // on either side, and compared with char columns as they are.
            const SQLULEN columnSize = SQLULEN(qMax<qsizetype>(text.size(), 1) <= 255 ? 255 : text.size());
            if (v.isNull() || isAscii(text)) {
                b.narrow = text.toLatin1();
                b.indicator = v.isNull() ? SQL_NULL_DATA : SQLLEN(b.narrow.size());
                rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, columnSize, 0,
                                      b.narrow.data(), SQLLEN(b.narrow.size()), &b.indicator);
            } else {
                b.text.assign(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
                b.indicator = SQLLEN(b.text.size() * sizeof(char16_t));
                rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                      text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, columnSize, 0,
                                      b.text.data(), b.indicator, &b.indicator);
            }
        }
        if (!SQL_SUCCEEDED(rc))
            throw failure(SQL_HANDLE_STMT, h, statementName);
    }
    const SQLULEN timeout = SQLULEN(m_waits.statement.count());
    SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    SQLRETURN rc;
    {
        LinkWatch::Guard guard(m_watch, callBound());
        rc = SQLExecute(h);
    }
    if (rc == SQL_NO_DATA)
        return false; // an update or delete that matched no row
    if (!SQL_SUCCEEDED(rc))
        throw failure(SQL_HANDLE_STMT, h, statementName);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(h, &columns);
    return columns > 0;
}

int OdbcSession::rowsAffected(KeptStatement& statement)
{
    SQLLEN rows = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(statement.handle, &rows)) || rows < 0)
        return 0;
    return int(rows);
}

// Only the driver's mode changes here; the server hears of the transaction
// with its first statement.
void OdbcSession::begin()
{
    m_undidOnlyItself = false;
    const SQLRETURN rc = SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_OFF)), 0);
    if (SQL_SUCCEEDED(rc))
        return;
    const EDatabaseError error = failure(SQL_HANDLE_DBC, m_connection);
    // A lost link is mended by opening anew and beginning there.
    if (m_lost)
        throw error;
    throw EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1").arg(error.message()));
}

namespace {
void autocommitOn(SQLHDBC connection)
{
    SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)), 0);
}
} // namespace

SQLHSTMT OdbcSession::commitStatement()
{
    if (!m_commit && !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_commit))) {
        m_commit = nullptr;
        throw failure(SQL_HANDLE_DBC, m_connection);
    }
    return m_commit;
}

// The commit runs as a statement of its own, not through SQLEndTran: a
// connection's call cannot be cancelled, a statement's can (SQLCancel from
// the watch, the same on every product). A server may hold a commit on
// purpose, with no time-out of its own (PostgreSQL waiting for a synchronous standby): at
// the statement bound the watch cancels it, and the server then says
// whether it kept the commit.
db::Committed OdbcSession::commitOnServer()
{
    SQLHSTMT h = commitStatement();
    SQLFreeStmt(h, SQL_CLOSE);
    // The same time-out as every statement (a driver that sets it on the
    // server sets it once); it may not end a commit's wait, the watch does.
    SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_waits.statement.count())), 0);
    SQLRETURN rc;
    static const QString kCommit = QStringLiteral("COMMIT");
    bool cancelled = false;
    {
        LinkWatch::Guard guard(
            m_watch, callBound(), [h] { SQLCancel(h); },
            std::chrono::duration_cast<std::chrono::milliseconds>(m_waits.statement));
        rc = SQLExecDirectW(h, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(kCommit.utf16())),
                            SQLINTEGER(kCommit.size()));
    }
    cancelled = m_watch.cancelled();
    if (SQL_SUCCEEDED(rc)) {
        const bool locallyOnly = rc == SQL_SUCCESS_WITH_INFO && committedLocallyOnly(diagnostics(SQL_HANDLE_STMT, h));
        SQLFreeStmt(h, SQL_CLOSE);
        autocommitOn(m_connection);
        return locallyOnly ? db::Committed::LocallyOnly : db::Committed::Confirmed;
    }
    const bool cut = m_watch.fired();
    const bool timedOut = classify(diagnostics(SQL_HANDLE_STMT, h)) == FailureKind::TimedOut;
    EDatabaseError error = failure(SQL_HANDLE_STMT, h);
    SQLFreeStmt(h, SQL_CLOSE);
    // A commit cancelled (by the watch, or by the driver's own time-out)
    // that failed may have been stopped before it ran, or not: only the
    // database can say.
    if (m_lost || cut || cancelled || timedOut)
        throw ECommitInDoubt(error.message());
    throw error;
}

db::Committed OdbcSession::commit()
{
    m_undidOnlyItself = false;
    try {
        return commitOnServer();
    } catch (const ECommitInDoubt& doubt) {
        // Over one way or the other; only the server knows which.
        throw ECommitInDoubt(QStringLiteral("A conexão com o banco de dados %1 foi perdida durante a confirmação: "
                                            "não se sabe se a gravação foi concluída (%2)")
                                 .arg(m_displayName, doubt.message()));
    } catch (const EDatabaseError& error) {
        // Refused (a deferred constraint, say): it stays to be rolled back.
        throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação: %1").arg(error.message()));
    }
}

void OdbcSession::rollbackOnServer()
{
    SQLRETURN rc = SQL_ERROR;
    if (!m_lost) {
        LinkWatch::Guard guard(m_watch, callBound());
        rc = SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK);
    }
    if (!m_lost && !SQL_SUCCEEDED(rc)) {
        EDatabaseError error = failure(SQL_HANDLE_DBC, m_connection);
        if (!m_lost)
            throw error;
    }
    if (!m_lost)
        autocommitOn(m_connection);
}

void OdbcSession::rollback()
{
    m_undidOnlyItself = false;
    try {
        rollbackOnServer();
    } catch (const EDatabaseError& error) {
        // With the link gone the server undoes it with the session.
        if (m_lost)
            throw;
        throw EDatabaseError(QStringLiteral("Não foi possível desfazer a transação: %1").arg(error.message()));
    }
}

void OdbcSession::read(const QueryRequest& request, QList<FieldDef>& fields, QList<QVariantList>& rows)
{
    m_undidOnlyItself = false;
    readOdbcRows(*this, request, fields, rows);
}

namespace {
const QLatin1String kOwnSavepoint("adc_comando");

bool changesSchema(const QString& sql)
{
    const QString first = sql.trimmed().section(u' ', 0, 0).toUpper();
    return first == u"ALTER" || first == u"CREATE" || first == u"DROP" || first == u"TRUNCATE" || first == u"RENAME";
}
} // namespace

int OdbcSession::execute(const db::CommandRequest& request)
{
    // Where a refused statement undoes the whole transaction on the server,
    // one that must undo only itself runs under a savepoint of its own.
    const bool ownSavepoint = request.undoesOnlyItself && request.connection.inTransaction()
                              && m_product == DbProduct::PostgreSQL;
    m_undidOnlyItself = ownSavepoint;
    const int rows = executeCommand(request, ownSavepoint);
    // A statement kept from before the change would still read the table
    // as it was (some drivers keep its columns from the prepare).
    if (changesSchema(request.sql))
        m_statements.clear();
    return rows;
}

int OdbcSession::executeCommand(const db::CommandRequest& request, bool ownSavepoint)
{
    if (ownSavepoint)
        runDirect(QStringLiteral("SAVEPOINT %1").arg(kOwnSavepoint));
    try {
        const int rows = executeOdbcCommand(*this, request.name, request.sql, request.params);
        if (ownSavepoint)
            runDirect(QStringLiteral("RELEASE SAVEPOINT %1").arg(kOwnSavepoint));
        return rows;
    } catch (const EDatabaseError&) {
        if (ownSavepoint && !m_lost)
            runDirect(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(kOwnSavepoint));
        throw;
    }
}

const ArrayAbility& OdbcSession::arrayAbility()
{
    if (!m_arrays)
        m_arrays = askArrayAbility(m_connection);
    return *m_arrays;
}

int OdbcSession::executeArray(const db::ArrayRequest& request)
{
    m_undidOnlyItself = false;
    return executeOdbcArray(*this, request);
}

QStringList OdbcSession::readFirstTexts(const db::ArrayRequest& request, const QString& column)
{
    m_undidOnlyItself = false;
    return readOdbcFirstTexts(*this, request, column);
}

void OdbcSession::executeDirect(const QString& sql)
{
    m_undidOnlyItself = false;
    // Set-up may change what a statement compiles to: none is kept across it.
    m_statements.clear();
    runDirect(sql);
}

// PostgreSQL undoes the whole transaction a refused statement was part of.
db::AfterFailure OdbcSession::afterFailure() const
{
    if (m_lost)
        return db::AfterFailure::LinkLost;
    if (m_product == DbProduct::PostgreSQL && !m_undidOnlyItself)
        return db::AfterFailure::TransactionUndone;
    return db::AfterFailure::TransactionStands;
}

bool OdbcSession::linkDead() const
{
    return odbcConnectionDead(m_db);
}

void OdbcSession::runDirect(const QString& sql)
{
    SQLHSTMT h = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &h)))
        throw failure(SQL_HANDLE_DBC, m_connection);
    const SQLULEN timeout = SQLULEN(m_waits.statement.count());
    SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    SQLRETURN rc;
    {
        LinkWatch::Guard guard(m_watch, callBound());
        rc = SQLExecDirectW(h, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.utf16())),
                            SQLINTEGER(sql.size()));
    }
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        EDatabaseError error = failure(SQL_HANDLE_STMT, h);
        SQLFreeHandle(SQL_HANDLE_STMT, h);
        throw error;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
}

} // namespace platform::odbc
