#include "platform/db/sqlite/SqliteCommand.h"

#include "platform/Database.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <sqlite3.h>

namespace platform {

int executeSqliteCommand(sqlite3* handle, SqliteStatementCache& statements, Connection& connection, const QString& name,
                         const QString& sql, const ParamSet& params)
{
    const auto lastError = [&] { return QString::fromUtf8(sqlite3_errmsg(handle)); };

    SqliteStatementRun run(statements, handle, sql);
    sqlite3_stmt* stmt = preparedAndBound(run, handle, connection, SqliteRunKind::Writes, params, name,
                                          "Unable to execute statement");

    const sqlite3_int64 totalBefore = sqlite3_total_changes64(handle);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throwSqliteError(connection, SqliteRunKind::Writes, "Unable to fetch row", lastError());
    run.markDone();
    // sqlite3_changes() keeps the count of the last INSERT, UPDATE or DELETE:
    // a statement that changed nothing at all must not report that one's.
    if (sqlite3_total_changes64(handle) == totalBefore)
        return 0;
    return sqlite3_changes(handle);
}

} // namespace platform
