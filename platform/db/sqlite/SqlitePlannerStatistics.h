#pragma once
// The statistics SQLite's query planner chooses its indexes by, kept fresh
// by every connection to a store's file.
struct sqlite3;

namespace platform {

// Without statistics SQLite takes any index on the branch for a selective
// one and walks the branch's whole history. When an index of a table that
// has rows has none yet (a new file, an index just added), an ANALYZE bounded
// by analysis_limit gathers them: milliseconds, whatever the file's size.
// Failures are ignored: statistics only guide the plan.
void ensurePlannerStatistics(sqlite3* handle);

// At close, as SQLite advises: PRAGMA optimize re-analyzes the tables this
// connection used whose statistics it judges out of date (bounded by the
// same limit). Statistics of a smaller file still rank the indexes right:
// they keep the number of rows per key, which history does not change.
void refreshPlannerStatistics(sqlite3* handle);

} // namespace platform
