#include "SqliteStatementCache.h"

#include <sqlite3.h>

namespace platform {

SqliteStatementCache::~SqliteStatementCache() { clear(); }

void SqliteStatementCache::clear()
{
    for (sqlite3_stmt* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    m_handle = nullptr;
    ++m_generation;
}

sqlite3_stmt* SqliteStatementCache::take(sqlite3* handle, const QString& sql)
{
    if (handle != m_handle) {
        clear();
        m_handle = handle;
    }
    return m_statements.take(sql);
}

void SqliteStatementCache::giveBack(sqlite3* handle, const QString& sql, sqlite3_stmt* stmt)
{
    // Nothing of this run may reach the next one: no open cursor, no value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (handle != m_handle || m_statements.contains(sql) || m_statements.size() >= kMaxStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    m_statements.insert(sql, stmt);
}

SqliteStatementRun::SqliteStatementRun(SqliteStatementCache& cache, sqlite3* handle, const QString& sql)
    : m_cache(cache), m_handle(handle), m_sql(sql), m_generation(cache.generation())
{
    m_stmt = cache.take(handle, sql);
    m_generation = cache.generation();   // take() may have dropped another handle's statements
    if (m_stmt)
        return;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    m_prepareCode = sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                       &tail);
    if (m_prepareCode != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    m_hasTail = tail && !QString::fromUtf8(tail).trimmed().isEmpty();
}

SqliteStatementRun::~SqliteStatementRun()
{
    if (!m_stmt)
        return;
    // A run that failed half-way is not kept: the next prepares afresh.
    if (m_done && m_cache.generation() == m_generation)
        m_cache.giveBack(m_handle, m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

} // namespace platform
