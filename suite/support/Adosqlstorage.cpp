// Statement variants per database product (unit Adosqlstorage).
#include "contracts/Support.h"

namespace Adosqlstorage {

// The product is known only once the connection is open, so the choice is
// made in the query's before-first-open hook. The hook holds copies of the
// texts: the query may outlive this object. A hook already set on the query
// still runs, after the text is in place.
TADOSqlStorage::TADOSqlStorage(platform::Query& query, QString sqlMssql, QString sqlOracle, QString sqlSqlite)
    : m_mssql(std::move(sqlMssql)), m_oracle(std::move(sqlOracle)), m_sqlite(std::move(sqlSqlite))
{
    if (query.sql().trimmed().isEmpty())
        query.setSql(m_mssql);
    auto previous = std::move(query.beforeFirstOpen);
    query.beforeFirstOpen = [mssql = m_mssql, oracle = m_oracle, sqlite = m_sqlite,
                             previous = std::move(previous)](platform::Query& q) {
        const platform::DbProduct product = q.connection().product();
        const QString* chosen = &mssql;
        if (product == platform::DbProduct::Oracle && !oracle.trimmed().isEmpty())
            chosen = &oracle;
        else if (product == platform::DbProduct::SQLite && !sqlite.trimmed().isEmpty())
            chosen = &sqlite;
        q.setSql(*chosen);
        if (previous)
            previous(q);
    };
}

QString TADOSqlStorage::statementFor(platform::DbProduct product) const
{
    switch (product) {
    case platform::DbProduct::Oracle:
        if (!m_oracle.trimmed().isEmpty())
            return m_oracle;
        break;
    case platform::DbProduct::SQLite:
        if (!m_sqlite.trimmed().isEmpty())
            return m_sqlite;
        break;
    default:
        break;
    }
    return m_mssql;
}

} // namespace Adosqlstorage
