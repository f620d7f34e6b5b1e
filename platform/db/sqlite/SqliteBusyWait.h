#pragma once
// A wait for another terminal's write to a shared SQLite file that is
// bounded and served in turn, and the operator's text when it still runs out.
#include <QString>

#include <chrono>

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

} // namespace platform
