#pragma once
// An update statement run straight on the QSQLITE driver's handle, its
// statement kept prepared between runs.
class QString;
struct sqlite3;

namespace platform {

class Connection;
class ParamSet;
class SqliteStatementCache;

// Binds every parameter afresh (null where unset), steps the statement to its
// end and returns the rows it changed; throws EDatabaseError.
int executeSqliteCommand(sqlite3* handle, SqliteStatementCache& statements, Connection& connection, const QString& name,
                         const QString& sql, const ParamSet& params);

} // namespace platform
