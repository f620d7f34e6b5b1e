#pragma once
// How long a terminal waits on a database server before it gives up and
// tells the operator. A counter must stay usable: no wait is unbounded, and
// none is so short that a busy lunch hour trips it.
#include <QString>

#include <chrono>

namespace platform {

struct ServerWaits {
    using seconds = std::chrono::seconds;
    // Reaching the server and logging in.
    seconds login{10};
    // One statement, from sending it to its last row (a board of thousands of
    // orders takes well under a second; a frozen server never answers).
    seconds statement{20};
    // A row another terminal holds locked (its departure under way). Shorter
    // than the statement bound, so the operator hears the reason.
    seconds lockWait{8};
    // A terminal that stalls inside its transaction (frozen, unplugged) loses
    // it on the server after this long, and its locks with it.
    seconds idleInTransaction{60};
    // A link gone quiet is probed after this long, then every interval.
    seconds keepaliveIdle{30};
    seconds keepaliveInterval{10};
    int keepaliveProbes = 3;
};

// The waits a connect string sets (seconds), taken out of it so the driver
// never sees them: WaitLogin, WaitStatement, WaitLock, WaitIdleInTransaction,
// WaitKeepaliveIdle, WaitKeepaliveInterval. Unset, zero or unreadable ones
// keep the given value.
ServerWaits takeServerWaits(QString& connect, ServerWaits waits);

} // namespace platform
