#pragma once
// What a SQLite connection can tell about its file beyond the driver's own
// error: whether the file can be written, whether a transaction still stands.
#include <QString>

class QSqlDatabase;

namespace platform {

// Why an existing database file cannot serve a terminal that writes ("o
// arquivo é somente leitura."), empty when it can.
QString sqliteFileRefusal(const QString& file);

// Whether SQLite itself still holds a transaction open on the connection
// (false after it undid one on a failed commit); true when not SQLite.
bool sqliteTransactionStands(const QSqlDatabase& db);

// Whether the statement that just failed made SQLite undo the whole
// transaction itself, as it does for a full disk, an I/O error or no memory.
bool sqliteUndidTransactionOnDiskError(const QSqlDatabase& db);

} // namespace platform
