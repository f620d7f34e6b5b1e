#include "SqliteFileState.h"

#include "SqliteReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

QString sqliteFileRefusal(const QString& file)
{
    if (file.isEmpty() || file == u":memory:" || file.startsWith(u"file:") || !QFileInfo::exists(file))
        return {};
    // SQLite opens such a file read-only without a word and fails later with
    // a text that names nothing. Asked without opening it: closing any other
    // descriptor of the file would drop the locks SQLite holds on it.
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(file);
    const bool writable = faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
    const bool readable = faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0;
#else
    const QFileInfo info(file);
    const bool writable = info.isWritable();
    const bool readable = info.isReadable();
#endif
    return readable && !writable ? QStringLiteral("o arquivo é somente leitura.") : QString();
}

bool sqliteTransactionStands(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    return !handle || sqlite3_get_autocommit(handle) == 0;
}

bool sqliteUndidTransactionOnDiskError(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle || sqlite3_get_autocommit(handle) == 0)
        return false;
    const int primary = sqlite3_errcode(handle) & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_NOMEM;
}

} // namespace platform
