#include "SqliteSession.h"

#include <sqlite3.h>

#include <random>
#include <thread>

namespace platform {

QString fileBusyText()
{
    return QStringLiteral("Outro terminal está gravando no banco de dados. Nada foi gravado; tente novamente.");
}

QString fileBusyReadText()
{
    return QStringLiteral("Outro terminal está gravando no banco de dados. A consulta não foi feita; tente novamente.");
}

bool isSqliteBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY;
}

SqliteTurnWait::SqliteTurnWait(sqlite3* handle, std::chrono::milliseconds maxWait)
    : m_handle(handle), m_maxWait(maxWait)
{
    sqlite3_busy_handler(m_handle, &SqliteTurnWait::onBusy, this);
}

SqliteTurnWait::~SqliteTurnWait()
{
    sqlite3_busy_handler(m_handle, nullptr, nullptr);
}

int SqliteTurnWait::onBusy(void* self, int count)
{
    auto* wait = static_cast<SqliteTurnWait*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        wait->m_start = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - wait->m_start);
    if (waited >= wait->m_maxWait)
        return 0;
    // A departure holds the lock for about a millisecond and the terminal
    // that held it may ask again at once: waiters poll every 0.2-0.6 ms so
    // that one of them gets it first, a terminal waiting for a second or more
    // four times as often as a newcomer; a little jitter keeps them out of step.
    thread_local std::minstd_rand jitter{std::random_device{}()};
    const int base = waited < std::chrono::milliseconds(100) ? 400 : waited < std::chrono::milliseconds(1000) ? 200 : 100;
    std::this_thread::sleep_for(std::chrono::microseconds(base / 2 + int(jitter() % unsigned(base))));
    return 1;
}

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

    sql = haveTable ? "SELECT tbl_name FROM sqlite_schema WHERE type = 'index' "
                      "AND name NOT IN (SELECT idx FROM sqlite_stat1 WHERE idx IS NOT NULL)"
                    : "SELECT tbl_name FROM sqlite_schema WHERE type = 'index'";
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool missing = false;
    while (!missing && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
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
