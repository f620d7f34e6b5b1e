#pragma once
// How much of a store's file a connection keeps in memory.
struct sqlite3;

namespace platform {

// SQLite's page cache holds 2 MB of the file by default: less than what one
// round of a branch's actions (board, departure, slip, report) reads on a
// chain's file, where a branch's rows lie one to a page among the other
// branches', so each refresh read its pages from the system again. The
// cache grows to this size only as pages are read.
inline constexpr int kSqlitePageCacheKiB = 16384;
void sizePageCache(sqlite3* handle);

} // namespace platform
