#pragma once
// SQLite rows read straight from the driver's own statement: each cell
// stored in its field's form as it is read, date-times built once per
// distinct value, texts met again shared.
#include "platform/db/ColumnTypes.h"
#include "platform/db/QueryResult.h"

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;

namespace platform {

// The sqlite3 handle behind a QSQLITE connection, null when there is none.
sqlite3* sqliteHandleOf(const QSqlDatabase& db);

class SqliteStatementCache;

// Binds and steps the whole statement, prepared once and kept in the
// connection's cache; throws EDatabaseError.
void readSqliteRows(sqlite3* handle, SqliteStatementCache& statements, const QueryRequest& request,
                    QList<FieldDef>& fields, QList<QVariantList>& rows);

// The declared type of each result column of a QSQLITE query (unknown where
// the statement says nothing).
QList<ColumnType> sqliteDeclaredTypes(const QSqlQuery& query, int columns);

} // namespace platform
