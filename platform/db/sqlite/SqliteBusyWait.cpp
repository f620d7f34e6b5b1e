#include "platform/db/sqlite/SqliteBusyWait.h"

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
    const int base = waited < std::chrono::milliseconds(100)    ? 400
                     : waited < std::chrono::milliseconds(1000) ? 200
                                                                : 100;
    std::this_thread::sleep_for(std::chrono::microseconds(base / 2 + int(jitter() % unsigned(base))));
    return 1;
}

} // namespace platform
