/*
 * Turns a statement text into a prepared ODBC handle and keeps it, keyed by the text as the caller
 * wrote it, in one of two tables: single runs and parameter arrays. A lookup that misses goes to
 * prepare(), which rewrites the text with ? markers, allocates, prepares and stores. Both tables
 * share one connection and one limit. Stored handles are freed by drop() or clear(), which must
 * come before the connection goes.
 */
#include "OdbcStatementCache.h"

#include "OdbcDiagnostics.h"
#include "platform/Exceptions.h"
#include "platform/db/SqlParameters.h"

#include <sqlext.h>

namespace platform::odbc {

namespace {

// Kept statements hold server resources; a session that somehow ran
// hundreds of texts starts over rather than keep them all.
constexpr qsizetype kMaxKept = 200;

void freeHandle(SQLHSTMT handle)
{
    if (handle)
        SQLFreeHandle(SQL_HANDLE_STMT, handle);
}

} // namespace

KeptStatement& OdbcStatementCache::prepared(const QString& sql, const QString& statementName)
{
    if (const auto it = m_kept.constFind(sql); it != m_kept.constEnd())
        return **it;
    return prepare(sql, statementName, false);
}

KeptStatement& OdbcStatementCache::preparedForArrays(const QString& sql, const QString& statementName)
{
    if (const auto it = m_keptForArrays.constFind(sql); it != m_keptForArrays.constEnd())
        return **it;
    return prepare(sql, statementName, true);
}

KeptStatement& OdbcStatementCache::prepare(const QString& sql, const QString& statementName, bool arrays)
{
    if (!m_connection)
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    // The limit counts both tables together: with 150 single and 50 array statements, the next new
    // text empties both first. A reference from an earlier call must therefore not be used after
    // one that may prepare.
    if (m_kept.size() + m_keptForArrays.size() >= kMaxKept)
        clear();
    auto kept = std::make_shared<KeptStatement>();
    const PositionalSql positional = positionalSql(sql);
    kept->text = positional.text;
    kept->keys = positional.keys;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &kept->handle)))
        throw EDatabaseError(
            QStringLiteral("%1: %2").arg(statementName, failureText(diagnostics(SQL_HANDLE_DBC, m_connection))));
    if (arrays)
        SQLSetStmtAttr(kept->handle, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(2)), 0);
    const SQLRETURN rc = SQLPrepareW(kept->handle,
                                     const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(kept->text.utf16())),
                                     SQLINTEGER(kept->text.size()));
    if (!SQL_SUCCEEDED(rc)) {
        // The text is read before the handle is freed, since its diagnostic records go with it.
        const QString text = failureText(diagnostics(SQL_HANDLE_STMT, kept->handle));
        freeHandle(kept->handle);
        throw EDatabaseError(text);
    }
    auto& kind = arrays ? m_keptForArrays : m_kept;
    // Stored only once prepared, so a text that failed is tried again on its next use.
    return **kind.insert(sql, std::move(kept));
}

void OdbcStatementCache::drop(const QString& sql)
{
    // The same text may be kept in both tables, so both are searched.
    for (auto* kept : {&m_kept, &m_keptForArrays})
        if (const auto it = kept->find(sql); it != kept->end()) {
            freeHandle((*it)->handle);
            kept->erase(it);
        }
}

void OdbcStatementCache::clear()
{
    for (auto* kept : {&m_kept, &m_keptForArrays}) {
        for (const auto& statement : std::as_const(*kept))
            freeHandle(statement->handle);
        kept->clear();
    }
}

} // namespace platform::odbc
