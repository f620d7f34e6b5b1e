#include "platform/db/sqlite/SqlitePageCache.h"

#include <QByteArray>

#include <sqlite3.h>

namespace platform {

void sizePageCache(sqlite3* handle)
{
    // A negative size is in KiB, whatever the page size.
    const QByteArray sql = "PRAGMA cache_size=-" + QByteArray::number(kSqlitePageCacheKiB);
    sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace platform
