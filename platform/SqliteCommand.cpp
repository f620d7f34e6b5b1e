/*
 * Runs one statement directly on a SQLite handle and returns how many rows it changed. The
 * statement is obtained through the cache, gets its parameters bound and is stepped to its end; a
 * failure on the way is thrown with the text the connection makes of it.
 */
#include "SqliteCommand.h"

#include "Database.h"
#include "Exceptions.h"
#include "SqlParameters.h"
#include "SqliteStatementCache.h"

#include <QSqlError>

#include <sqlite3.h>

namespace platform {

int executeSqliteCommand(sqlite3* handle, SqliteStatementCache& statements, Connection& connection,
                         const QString& name, const QString& sql, const ParamSet& params)
{
    const auto fail = [&](const char* driverText, const QString& databaseText) {
        throw EDatabaseError(connection.errorText(QSqlError(QString::fromLatin1(driverText), databaseText)));
    };
    const auto lastError = [&] { return QString::fromUtf8(sqlite3_errmsg(handle)); };

    SqliteStatementRun run(statements, handle, sql);
    if (run.prepareCode() != SQLITE_OK)
        fail("Unable to execute statement", lastError());
    if (run.hasTail())
        fail("Unable to execute multiple statements at a time", {});
    sqlite3_stmt* stmt = run.stmt();
    // SQLite prepares a text of only blanks or comments without error and gives no statement for
    // it.
    if (!stmt)
        fail("Unable to execute statement", QStringLiteral("No query"));
    if (const QString why = params.bindSqlite(stmt, run.parameters(), name); !why.isEmpty())
        fail("Unable to bind parameters", why);

    // If the total is 40 before and 43 after, sqlite3_changes() is returned; if it is still 40, as
    // after CREATE TABLE, the result is 0.
    const sqlite3_int64 totalBefore = sqlite3_total_changes64(handle);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail("Unable to fetch row", lastError());
    run.markDone();
    // sqlite3_changes() keeps the count of the last INSERT, UPDATE or DELETE:
    // a statement that changed nothing at all must not report that one's.
    if (sqlite3_total_changes64(handle) == totalBefore)
        return 0;
    return sqlite3_changes(handle);
}

} // namespace platform
