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
    if (!m_connection)
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (m_kept.size() >= kMaxKept)
        clear();
    auto kept = std::make_shared<KeptStatement>();
    const PositionalSql positional = positionalSql(sql);
    kept->text = positional.text;
    kept->keys = positional.keys;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &kept->handle)))
        throw EDatabaseError(
            QStringLiteral("%1: %2").arg(statementName, failureText(diagnostics(SQL_HANDLE_DBC, m_connection))));
    const SQLRETURN rc = SQLPrepareW(kept->handle,
                                     const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(kept->text.utf16())),
                                     SQLINTEGER(kept->text.size()));
    if (!SQL_SUCCEEDED(rc)) {
        const QString text = failureText(diagnostics(SQL_HANDLE_STMT, kept->handle));
        freeHandle(kept->handle);
        throw EDatabaseError(text);
    }
    return **m_kept.insert(sql, std::move(kept));
}

void OdbcStatementCache::drop(const QString& sql)
{
    if (const auto it = m_kept.find(sql); it != m_kept.end()) {
        freeHandle((*it)->handle);
        m_kept.erase(it);
    }
}

void OdbcStatementCache::clear()
{
    for (const auto& kept : std::as_const(m_kept))
        freeHandle(kept->handle);
    m_kept.clear();
}

} // namespace platform::odbc
