/*
 * Moves the wait settings from a connect string into a ServerWaits. Each key in the table pairs a
 * name with the member it sets, and the string is searched once for each key until no match is
 * left.
 */
#include "ServerWaits.h"

#include <QRegularExpression>

namespace platform {

namespace {

struct Key {
    const char* name;
    std::chrono::seconds ServerWaits::*bound;
};

const Key kKeys[] = {
    {"WaitLogin", &ServerWaits::login},
    {"WaitStatement", &ServerWaits::statement},
    {"WaitLock", &ServerWaits::lockWait},
    {"WaitIdleInTransaction", &ServerWaits::idleInTransaction},
    {"WaitKeepaliveIdle", &ServerWaits::keepaliveIdle},
    {"WaitKeepaliveInterval", &ServerWaits::keepaliveInterval},
};

} // namespace

ServerWaits takeServerWaits(QString& connect, ServerWaits waits)
{
    for (const Key& key : kKeys) {
        const QRegularExpression re(QStringLiteral(R"((^|;)\s*%1\s*=\s*([^;]*);?)").arg(QLatin1String(key.name)),
                                    QRegularExpression::CaseInsensitiveOption);
        // Each match is removed, readable or not, which ends the loop. The last good value wins:
        // "WaitLock=5;WaitLock=9" gives 9.
        for (QRegularExpressionMatch m = re.match(connect); m.hasMatch(); m = re.match(connect)) {
            bool ok = false;
            const int seconds = m.captured(2).trimmed().toInt(&ok);
            // Nothing unbounded: zero or a negative is no setting.
            if (ok && seconds > 0)
                waits.*key.bound = std::chrono::seconds(seconds);
            // Puts the leading semicolon back, so "A=1;WaitLock=5;B=2" becomes "A=1;B=2".
            connect.replace(m.capturedStart(), m.capturedLength(), m.captured(1));
        }
    }
    return waits;
}

} // namespace platform
