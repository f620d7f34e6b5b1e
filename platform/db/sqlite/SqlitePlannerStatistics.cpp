#include "platform/db/sqlite/SqlitePlannerStatistics.h"

#include <sqlite3.h>

namespace platform {

namespace {

bool exec(sqlite3* handle, const char* sql)
{
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An index of a table with rows that has no statistics row.
bool statisticsMissing(sqlite3* handle)
{
    sqlite3_stmt* stmt = nullptr;
    // sqlite_stat1 exists only after a first ANALYZE.
    const char* sql = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sqlite_stat1'";
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const bool haveTable = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);

    // sqlite_stat1 is named only once it is known to exist, since preparing against a missing
    // table fails. The IS NOT NULL matters too: one NULL in the list would keep NOT IN from ever
    // being true.
    sql = haveTable ? "SELECT tbl_name FROM sqlite_schema WHERE type = 'index' "
                      "AND name NOT IN (SELECT idx FROM sqlite_stat1 WHERE idx IS NOT NULL)"
                    : "SELECT tbl_name FROM sqlite_schema WHERE type = 'index'";
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool missing = false;
    while (!missing && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // %w doubles quotes inside the name, so a"b is probed as "a""b".
        char* probe = sqlite3_mprintf("SELECT 1 FROM \"%w\" LIMIT 1", table);
        sqlite3_stmt* rows = nullptr;
        if (probe && sqlite3_prepare_v2(handle, probe, -1, &rows, nullptr) == SQLITE_OK)
            missing = sqlite3_step(rows) == SQLITE_ROW;
        sqlite3_finalize(rows);
        sqlite3_free(probe);
    }
    sqlite3_finalize(stmt);
    return missing;
}

} // namespace

void ensurePlannerStatistics(sqlite3* handle)
{
    // Each index is sampled over about this many rows.
    exec(handle, "PRAGMA analysis_limit=1000");
    if (statisticsMissing(handle))
        exec(handle, "ANALYZE");
}

void refreshPlannerStatistics(sqlite3* handle)
{
    exec(handle, "PRAGMA optimize");
}

} // namespace platform
