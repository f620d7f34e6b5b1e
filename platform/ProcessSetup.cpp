#include "ProcessSetup.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>
#include <mutex>

namespace platform {

void ensureProcessSetup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // With TZ unset, glibc re-checks /etc/localtime (a stat call) on every
        // local-time conversion, and every date-time read from the database is
        // one: a board of thousands of orders paid more for that than for the
        // query. Naming the same file in TZ keeps the same zone (Qt also reads
        // ":/etc/localtime" as the system zone) and lets glibc load it once;
        // a zone changed while the program runs is seen at the next start.
        // Done once, before the first connection, while nothing else reads
        // the environment.
        if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
            return;
        qputenv("TZ", ":/etc/localtime");
        tzset();
    });
}

} // namespace platform
