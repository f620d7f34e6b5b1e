/*
 * Lends a compiled SQLite statement to one run at a time and keeps it between runs, keyed by its
 * text. A SqliteStatementRun takes one from the cache or prepares it, and preparedAndBound turns a
 * failed prepare, a second statement or a failed bind into an EDatabaseError before handing the
 * statement out. At its end the run gives the statement back if it was marked done and the cache
 * was not cleared meanwhile; otherwise it finalizes it.
 */
#include "SqliteStatementCache.h"

#include "Database.h"
#include "Exceptions.h"
#include "SqliteReader.h"
#include "SqliteSession.h"

#include <QSqlError>

#include <sqlite3.h>

namespace platform {

SqliteStatementCache::~SqliteStatementCache() { clear(); }

void SqliteStatementCache::clear()
{
    // A statement out on a run is not in the map and stays untouched here; the raised generation
    // makes its run finalize it.
    for (const Kept& kept : std::as_const(m_statements))
        sqlite3_finalize(kept.stmt);
    m_statements.clear();
    m_handle = nullptr;
    ++m_generation;
}

SqliteStatementCache::Kept SqliteStatementCache::take(sqlite3* handle, const QString& sql)
{
    // A compiled statement works only on the handle that made it, so the cache serves one handle
    // at a time.
    if (handle != m_handle) {
        clear();
        m_handle = handle;
    }
    // The entry leaves the map, so a nested run of the same text prepares its own copy and cannot
    // disturb the outer cursor.
    return m_statements.take(sql);
}

void SqliteStatementCache::giveBack(sqlite3* handle, const QString& sql, Kept&& kept)
{
    // Nothing of this run may reach the next one: no open cursor, no value.
    sqlite3_reset(kept.stmt);
    sqlite3_clear_bindings(kept.stmt);
    // Of two copies from nested runs, the second to come back is finalized. A full cache turns the
    // newcomer away and evicts nothing.
    if (handle != m_handle || m_statements.contains(sql) || m_statements.size() >= kMaxStatements) {
        sqlite3_finalize(kept.stmt);
        return;
    }
    m_statements.insert(sql, std::move(kept));
}

SqliteStatementRun::SqliteStatementRun(SqliteStatementCache& cache, sqlite3* handle, const QString& sql)
    : m_cache(cache), m_handle(handle), m_sql(sql)
{
    m_kept = cache.take(handle, sql);
    m_generation = cache.generation();   // take() may have dropped another handle's statements
    if (m_kept.stmt)
        return;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    m_prepareCode = sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                       &m_kept.stmt, &tail);
    if (m_prepareCode != SQLITE_OK) {
        sqlite3_finalize(m_kept.stmt);
        m_kept.stmt = nullptr;
        return;
    }
    // "SELECT 1; " leaves a blank tail and passes; a comment after the semicolon counts as a tail.
    m_hasTail = tail && !QString::fromUtf8(tail).trimmed().isEmpty();
    if (m_kept.stmt)
        m_kept.parameters = sqliteParameters(m_kept.stmt);
}

SqliteStatementRun::~SqliteStatementRun()
{
    if (!m_kept.stmt)
        return;
    // A run that failed half-way is not kept: the next prepares afresh.
    if (m_done && m_cache.generation() == m_generation)
        m_cache.giveBack(m_handle, m_sql, std::move(m_kept));
    else
        sqlite3_finalize(m_kept.stmt);
}

void throwSqliteError(Connection& connection, const char* driverText, const QString& databaseText)
{
    // The wait for another terminal ran out: said so, in the operator's words.
    // (Only when the text is SQLite's own: a failure of ours leaves a stale code.)
    if (sqlite3* handle = sqliteHandleOf(connection.database());
        handle && isSqliteBusy(sqlite3_extended_errcode(handle)) && databaseText == QString::fromUtf8(sqlite3_errmsg(handle)))
        throw EDatabaseError(fileBusyText());
    throw EDatabaseError(connection.errorText(QSqlError(QString::fromLatin1(driverText), databaseText)));
}

sqlite3_stmt* preparedAndBound(SqliteStatementRun& run, sqlite3* handle, Connection& connection,
                               const ParamSet& params, const QString& name, const char* noStatementText)
{
    if (run.prepareCode() != SQLITE_OK)
        throwSqliteError(connection, "Unable to execute statement", QString::fromUtf8(sqlite3_errmsg(handle)));
    if (run.hasTail())
        throwSqliteError(connection, "Unable to execute multiple statements at a time", {});
    sqlite3_stmt* stmt = run.stmt();
    if (!stmt)
        throwSqliteError(connection, noStatementText, QStringLiteral("No query"));
    if (const QString why = params.bindSqlite(stmt, run.parameters(), name); !why.isEmpty())
        throwSqliteError(connection, "Unable to bind parameters", why);
    // The run still owns the statement: it must outlive every use of this pointer, and the caller
    // must not finalize it.
    return stmt;
}

} // namespace platform
