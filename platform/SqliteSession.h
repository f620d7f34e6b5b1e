#pragma once
// What every connection to a shared SQLite file needs: a wait for another
// terminal's write that is bounded and served in turn, the operator's text
// when it still runs out, and the statistics the query planner chooses its
// indexes by.
#include <QString>

#include <chrono>
#include <memory>

struct sqlite3;

namespace platform {

// Long enough for every other terminal's departure to go first; short enough
// that the operator is answered.
inline constexpr std::chrono::milliseconds kSqliteWriteWait{20000};

// "Another terminal is recording": the wait for the file ran out, nothing
// was written, the operator can try again.
QString fileBusyText();
// The same for a read on its own (the board, a lookup): it wrote nothing to
// begin with; what it did not do is read.
QString fileBusyReadText();

// True for SQLITE_BUSY and its extended codes.
bool isSqliteBusy(int code);

// A busy handler for one handle. SQLite's own backs off to 100 ms sleeps, so
// a terminal that has waited long keeps losing the lock to the one that just
// let it go; this one polls every few tenths of a millisecond, and more often
// the longer it has waited, so the oldest waiter tends to be served first.
// Gives up after maxWait.
class SqliteTurnWait {
public:
    SqliteTurnWait(sqlite3* handle, std::chrono::milliseconds maxWait);
    ~SqliteTurnWait();
    SqliteTurnWait(const SqliteTurnWait&) = delete;
    SqliteTurnWait& operator=(const SqliteTurnWait&) = delete;

private:
    static int onBusy(void* self, int count);
    sqlite3* m_handle;
    std::chrono::milliseconds m_maxWait;
    std::chrono::steady_clock::time_point m_start;
};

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
