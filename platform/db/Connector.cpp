/*
 * Chooses the connector by driver name: exactly "QODBC" gets the ODBC one with the server waits,
 * anything else the SQLite one with the given write wait or the default.
 */
#include "platform/db/Connector.h"

#include "platform/db/odbc/OdbcConnect.h"
#include "platform/db/sqlite/SqliteBusyWait.h"
#include "platform/db/sqlite/SqliteConnector.h"

namespace platform::db {

std::unique_ptr<Connector> connectorFor(const ConnectionSpec& spec, const ServerWaits& waits,
                                        std::optional<std::chrono::milliseconds> writeWait)
{
    if (spec.driver == u"QODBC")
        return std::make_unique<odbc::OdbcConnector>(spec, waits);
    return std::make_unique<SqliteConnector>(spec, writeWait.value_or(kSqliteWriteWait));
}

} // namespace platform::db
