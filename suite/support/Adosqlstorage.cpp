// Statement variants per database product (unit Adosqlstorage).
#include "contracts/Support.h"

namespace Adosqlstorage {

namespace {

const QString& variantFor(platform::DbProduct product, const QString& mssql, const QString& oracle,
                          const QString& sqlite, const QString& postgres)
{
    const QString* own = nullptr;
    switch (product) {
    case platform::DbProduct::Oracle:
        own = &oracle;
        break;
    case platform::DbProduct::SQLite:
        own = &sqlite;
        break;
    case platform::DbProduct::PostgreSQL:
        own = &postgres;
        break;
    default:
        break;
    }
    return own && !own->trimmed().isEmpty() ? *own : mssql;
}

} // namespace

// The product is known only once the connection is open, so the choice is
// made in the query's before-first-open hook. The hook holds copies of the
// texts: the query may outlive this object. A hook already set on the query
// still runs, after the text is in place.
TADOSqlStorage::TADOSqlStorage(platform::Query& query, QString sqlMssql, QString sqlOracle, QString sqlSqlite,
                               QString sqlPostgres)
    : m_mssql(std::move(sqlMssql)), m_oracle(std::move(sqlOracle)), m_sqlite(std::move(sqlSqlite)),
      m_postgres(std::move(sqlPostgres))
{
    if (query.sql().trimmed().isEmpty())
        query.setSql(m_mssql);
    auto previous = std::move(query.beforeFirstOpen);
    query.beforeFirstOpen = [mssql = m_mssql, oracle = m_oracle, sqlite = m_sqlite, postgres = m_postgres,
                             previous = std::move(previous)](platform::Query& q) {
        q.setSql(variantFor(q.connection().product(), mssql, oracle, sqlite, postgres));
        if (previous)
            previous(q);
    };
}

QString TADOSqlStorage::statementFor(platform::DbProduct product) const
{
    return variantFor(product, m_mssql, m_oracle, m_sqlite, m_postgres);
}

} // namespace Adosqlstorage
