/*
 * Keeps compiled SQLite statements by their SQL text, so that a repeated query skips the compile.
 * A run borrows a kept statement or prepares its own, the caller binds and steps it, and the run's
 * destructor either returns it to the cache or finalizes it. Only a run marked done leaves its
 * statement for the next one. The cache serves one handle at a time, and its generation number
 * tells a run whether the cache was cleared meanwhile. Failures on the way become EDatabaseError
 * with the operator's text where one applies.
 */
#include "platform/db/sqlite/SqliteStatementCache.h"

#include "platform/Database.h"
#include "platform/Exceptions.h"
#include "platform/db/sqlite/SqliteBusyWait.h"
#include "platform/db/sqlite/SqliteFileState.h"
#include "platform/db/sqlite/SqliteReader.h"

#include <QSqlError>

#include <sqlite3.h>

namespace platform {

// Finalizes entries in use as well, so every run must have ended before its cache goes.
SqliteStatementCache::~SqliteStatementCache()
{
    for (auto& [sql, kept] : m_statements)
        sqlite3_finalize(kept.stmt);
}

void SqliteStatementCache::clear()
{
    // One in use is finalized by its run's end, which still holds it.
    for (auto it = m_statements.begin(); it != m_statements.end();) {
        if (it->second.inUse) {
            it->second.dropped = true;
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.stmt);
        it = m_statements.erase(it);
    }
    m_handle = nullptr;
    // A run that prepared its own statement before this point finds another number at its end and
    // finalizes the statement instead of keeping it.
    ++m_generation;
}

// Null means the caller must prepare its own statement. A returned entry stays in the map, marked
// as in use, until giveBack().
SqliteStatementCache::Kept* SqliteStatementCache::take(sqlite3* handle, const QString& sql)
{
    if (handle != m_handle) {
        clear();
        m_handle = handle;
    }
    const auto it = m_statements.find(sql);
    // A statement already in use (a run inside a run) is prepared anew.
    if (it == m_statements.end() || it->second.inUse || it->second.dropped)
        return nullptr;
    it->second.inUse = true;
    return &it->second;
}

void SqliteStatementCache::forget(Kept* kept)
{
    sqlite3_finalize(kept->stmt);
    // The entry is found by its address, so the pointer from take() has to stay valid while other
    // entries come and go.
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
        if (&it->second == kept) {
            m_statements.erase(it);
            return;
        }
}

void SqliteStatementCache::giveBack(Kept* kept, bool done)
{
    kept->inUse = false;
    if (!done || kept->dropped) {
        forget(kept);
        return;
    }
    // Nothing of this run may reach the next one: no open cursor, no value.
    sqlite3_reset(kept->stmt);
    sqlite3_clear_bindings(kept->stmt);
}

// Takes over the statement in every case: it ends up in the map or finalized.
void SqliteStatementCache::keep(sqlite3* handle, const QString& sql, Kept&& kept)
{
    sqlite3_reset(kept.stmt);
    sqlite3_clear_bindings(kept.stmt);
    // A full cache evicts nothing; the newcomer is finalized. So is the statement of an inner run
    // whose SQL the outer run already holds: try_emplace leaves kept unmoved when the key exists,
    // and its stmt can still be finalized here.
    if (handle != m_handle || m_statements.size() >= size_t(kMaxStatements)
        || !m_statements.try_emplace(sql, std::move(kept)).second)
        sqlite3_finalize(kept.stmt);
}

SqliteStatementRun::SqliteStatementRun(SqliteStatementCache& cache, sqlite3* handle, const QString& sql)
    : m_cache(cache), m_handle(handle), m_sql(sql)
{
    m_cached = cache.take(handle, sql);
    m_generation = cache.generation(); // take() may have dropped another handle's statements
    if (m_cached)
        return;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    m_prepareCode = sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                       &m_own.stmt, &tail);
    if (m_prepareCode != SQLITE_OK) {
        sqlite3_finalize(m_own.stmt);
        m_own.stmt = nullptr;
        return;
    }
    // The tail points into text, so it is read while text is alive. "SELECT 1; " leaves only a
    // blank and passes; "SELECT 1; SELECT 2" leaves a second statement and counts as a tail.
    m_hasTail = tail && !QString::fromUtf8(tail).trimmed().isEmpty();
    if (m_own.stmt)
        m_own.parameters = sqliteParameters(m_own.stmt);
}

SqliteStatementRun::~SqliteStatementRun()
{
    if (m_cached) {
        m_cache.giveBack(m_cached, m_done);
        return;
    }
    if (!m_own.stmt)
        return;
    // A run that failed half-way is not kept: the next prepares afresh.
    if (m_done && m_cache.generation() == m_generation)
        m_cache.keep(m_handle, m_sql, std::move(m_own));
    else
        sqlite3_finalize(m_own.stmt);
}

void throwSqliteError(Connection& connection, SqliteRunKind kind, const char* driverText, const QString& databaseText)
{
    // The wait for another terminal ran out, or the file is damaged: said so,
    // in the operator's words. (Only when the text is SQLite's own: a failure
    // of ours leaves a stale code.)
    if (sqlite3* handle = sqliteHandleOf(connection.database());
        handle && databaseText == QString::fromUtf8(sqlite3_errmsg(handle))) {
        const int code = sqlite3_extended_errcode(handle);
        if (isSqliteBusy(code))
            throw EDatabaseError(kind == SqliteRunKind::Reads && !connection.inTransaction() ? fileBusyReadText()
                                                                                             : fileBusyText());
        // An empty answer means the error is no damage, and the general text below is used.
        if (const QString damage = sqliteDamageText(QString::fromUtf8(sqlite3_db_filename(handle, "main")), code,
                                                    databaseText);
            !damage.isEmpty())
            throw EDatabaseError(damage);
    }
    throw EDatabaseError(connection.errorText(QSqlError(QString::fromLatin1(driverText), databaseText)));
}

// The returned statement still belongs to the run and must not be used after it. The checks go in
// order: a failed prepare is reported first, while sqlite3_errmsg still describes it, and SQL that
// compiles to nothing is caught before binding.
sqlite3_stmt* preparedAndBound(SqliteStatementRun& run, sqlite3* handle, Connection& connection, SqliteRunKind kind,
                               const ParamSet& params, const QString& name, const char* noStatementText)
{
    if (run.prepareCode() != SQLITE_OK)
        throwSqliteError(connection, kind, "Unable to execute statement", QString::fromUtf8(sqlite3_errmsg(handle)));
    if (run.hasTail())
        throwSqliteError(connection, kind, "Unable to execute multiple statements at a time", {});
    sqlite3_stmt* stmt = run.stmt();
    if (!stmt)
        throwSqliteError(connection, kind, noStatementText, QStringLiteral("No query"));
    if (const QString why = params.bindSqlite(stmt, run.parameters(), name); !why.isEmpty())
        throwSqliteError(connection, kind, "Unable to bind parameters", why);
    return stmt;
}

} // namespace platform
