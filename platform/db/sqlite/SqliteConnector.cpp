/*
 * Opens the store's file through Qt from the connection's spec: refusal() checks the file apart
 * from db, connect() opens it, session() wraps the opened database with the write wait.
 */
#include "platform/db/sqlite/SqliteConnector.h"

#include "platform/db/sqlite/SqliteFileState.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <QSqlDatabase>

namespace platform {

QString SqliteConnector::refusal() const
{
    return sqliteStoreFileRefusal(m_spec);
}

bool SqliteConnector::connect(QSqlDatabase& db)
{
    db.setUserName(m_spec.userName);
    db.setPassword(m_spec.password);
    db.setDatabaseName(m_spec.databaseName);
    if (!m_spec.connectOptions.isEmpty())
        db.setConnectOptions(m_spec.connectOptions);
    // On false, the reason stays in db.lastError() for the caller.
    return db.open();
}

std::unique_ptr<db::Session> SqliteConnector::session(Connection& connection, const QSqlDatabase& db, DbProduct)
{
    return std::make_unique<SqliteSession>(connection, db, m_writeWait);
}

} // namespace platform
