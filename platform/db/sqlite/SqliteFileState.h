#pragma once
// What a SQLite connection can tell about its file beyond the driver's own
// error: whether the file can serve a store at all, whether it can be
// written, whether it is still the file the connection opened, whether a
// transaction still stands.
#include "platform/ConnectionString.h"

#include <QString>

#include <sys/types.h>

class QSqlDatabase;
struct sqlite3;

namespace platform {

// Why an existing file named as a store's database cannot serve a terminal,
// empty when it can: read-only ("o arquivo é somente leitura."), empty,
// damaged, not a database, or a database without a single table. Each
// reason says what is wrong and what to do. Such a file is never changed:
// no store's tables are ever created in a file the connection names.
QString sqliteFileRefusal(const QString& file);

// The same for the file a connection names, through either driver, and
// "o arquivo não existe." for one that is missing; empty for any product
// but SQLite, and for a memory database or a URI.
QString sqliteStoreFileRefusal(const ConnectionSpec& spec);

// The operator's text for a statement that met a damaged file or one that
// is no database (SQLITE_CORRUPT, SQLITE_NOTADB), empty for any other code.
QString sqliteDamageText(const QString& file, int code, const QString& driverText);

// The file a connection holds, by device and inode, taken when it opens.
// A backup restored over it, or the file moved away, leaves the connection
// on the old one: what it wrote would vanish with it.
class SqliteFileIdentity {
public:
    SqliteFileIdentity() = default;
    // The main database file of an open handle (nothing to watch for a
    // memory database or a temporary one).
    explicit SqliteFileIdentity(sqlite3* handle);
    // Empty while the path still names the file taken; else what the
    // operator is told: nothing was written, the next action opens anew.
    QString replacedText() const;

private:
    QString m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Whether SQLite itself still holds a transaction open on the connection
// (false after it undid one on a failed commit); true when not SQLite.
bool sqliteTransactionStands(const QSqlDatabase& db);

// Whether the statement that just failed made SQLite undo the whole
// transaction itself, as it does for a full disk, an I/O error or no memory.
bool sqliteUndidTransactionOnDiskError(const QSqlDatabase& db);

} // namespace platform
