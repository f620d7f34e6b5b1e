/*
 * Finds which descriptors belong to one connection by comparing the process's sockets before and
 * after the connect, then holds calls on them to a deadline. A thread started by the first arm
 * with something to watch sleeps in run until a cancel or deadline falls due, and rereads the
 * state under m_mutex after waking. A due cancel goes out on a second thread, which leaves the
 * watch free to shut the sockets. Callers take openSockets before connecting, adopt after, and put
 * arm and disarm around a call.
 */
#include "OdbcLinkWatch.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::odbc {

// The result is sorted because adopt and shutCancelSockets search such lists with binary_search.
// Without /proc it is empty, so nothing is adopted.
std::vector<int> openSockets()
{
    std::vector<int> out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return out;
    // Sockets are not regular files, so the System filter is needed for them to be listed.
    for (const QString& entry : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = entry.toInt(&ok);
        if (!ok)
            continue;
        // Qt returns the link target as an absolute path, with the directory ahead of "socket:",
        // hence contains rather than a test of the start.
        const QString target = QFileInfo(fds.filePath(entry)).symLinkTarget();
        if (target.contains(QLatin1String("socket:")))
            out.push_back(fd);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

int peerPort(const sockaddr_storage& peer)
{
    if (peer.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    if (peer.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
    // Other families, such as Unix sockets, have no port; 0 never matches a known server port.
    return 0;
}

bool connectedStream(int fd, int serverPort)
{
    int type = 0;
    socklen_t length = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return false;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    // getpeername fails on a socket that is listening or still connecting, so those are turned
    // away here.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return false;
    // With no known port, a connected stream of whatever family will do.
    return serverPort <= 0 || peerPort(peer) == serverPort;
}

// TCP options make sense on IP sockets alone, so others return early. A zero value keeps the
// system's setting. With idle 60, interval 10 and 3 probes, a silent peer is given up after about
// 60 + 3 × 10 = 90 seconds.
void setKeepalive(int fd, const ServerWaits& waits)
{
    sockaddr_storage self{};
    socklen_t length = sizeof self;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &length) != 0
        || (self.ss_family != AF_INET && self.ss_family != AF_INET6))
        return;
    const int on = 1;
    const int idle = int(waits.keepaliveIdle.count());
    const int interval = int(waits.keepaliveInterval.count());
    const int probes = waits.keepaliveProbes;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    if (idle > 0)
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    if (interval > 0)
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    if (probes > 0)
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

} // namespace

LinkWatch::~LinkWatch()
{
    {
        // Set under the mutex, so run cannot test m_stop and then fall asleep past the
        // notification.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Comes after the join: with the watch thread gone, no new canceller can start.
    endCancel();
}

void LinkWatch::endCancel()
{
    // A joinable canceller implies that m_cancellerDone is set, as sendCancel creates both. The
    // wait is at most 100 × 20 ms, about 2 seconds.
    if (m_canceller.joinable()) {
        // Its sockets were shut with the link's: it returns at once, unless
        // the cut never came (the call answered meanwhile).
        for (int i = 0; i < 100 && !m_cancellerDone->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (m_cancellerDone->load())
            m_canceller.join();
        else
            m_canceller.detach();
    }
}

// The sockets opened since the cancel was sent, other than the
// connection's own: the cancel request's, connected to the server's port
// or still connecting.
void LinkWatch::shutCancelSockets()
{
    for (const int fd : openSockets()) {
        if (std::binary_search(m_beforeCancel.begin(), m_beforeCancel.end(), fd)
            || std::find(m_sockets.begin(), m_sockets.end(), fd) != m_sockets.end())
            continue;
        // A socket still connecting has no peer to compare ports with, so its TCP state is asked
        // instead.
        tcp_info info{};
        socklen_t length = sizeof info;
        const bool connecting = getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0
                                && info.tcpi_state == TCP_SYN_SENT;
        if (connecting || (m_serverPort > 0 && connectedStream(fd, m_serverPort)))
            ::shutdown(fd, SHUT_RDWR);
    }
}

// Frees m_canceller for another thread: assigning to a std::thread that is still joinable ends the
// program.
void LinkWatch::joinFinishedCanceller()
{
    if (m_canceller.joinable() && m_cancellerDone->load())
        m_canceller.join();
}

// `before` must be sorted. With before {3, 5}, sockets now {3, 5, 8, 9} and 9 leading to another
// port, only 8 is adopted.
void LinkWatch::adopt(const std::vector<int>& before, const ServerWaits& waits, int serverPort)
{
    std::lock_guard lock(m_mutex);
    m_sockets.clear();
    m_serverPort = serverPort;
    for (const int fd : openSockets())
        if (!std::binary_search(before.begin(), before.end(), fd) && connectedStream(fd, serverPort)) {
            m_sockets.push_back(fd);
            setKeepalive(fd, waits);
        }
}

// Once a socket is closed the system may give its number to another, so the list must not outlive
// the connection.
void LinkWatch::forget()
{
    std::lock_guard lock(m_mutex);
    m_sockets.clear();
    m_armed = false;
    m_cancel = {};
}

void LinkWatch::arm(std::chrono::milliseconds bound, std::function<void()> cancel,
                    std::chrono::milliseconds cancelAfter)
{
    std::lock_guard lock(m_mutex);
    // Cleared here and not in disarm, so fired and cancelled can still be read after the call has
    // ended.
    m_fired = false;
    m_cancelled = false;
    m_cancel = {};
    joinFinishedCanceller();
    const auto now = std::chrono::steady_clock::now();
    // A cancel still under way (the server never answered it) sends no other.
    if (cancel && cancelAfter.count() > 0 && !m_canceller.joinable()) {
        m_cancel = std::move(cancel);
        m_cancelAt = now + cancelAfter;
    }
    if ((m_sockets.empty() && !m_cancel) || bound.count() <= 0)
        return;
    m_deadline = now + bound;
    m_armed = true;
    // Waking is needed only when this call falls due before the thread's next wake-up. If it
    // sleeps until second 30 and the new deadline is second 31, it wakes at 30, finds nothing due
    // and waits one more second.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    else if ((m_cancel ? std::min(m_cancelAt, m_deadline) : m_deadline) < m_waitingUntil)
        m_wake.notify_all();
}

void LinkWatch::disarm()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
    m_cancel = {};
}

// Runs with m_mutex held and needs m_canceller free, which arm ensures by storing a cancel only
// then. The socket list is taken before the thread starts, so the cancel's own sockets stand out
// later. The thread captures no `this`, so it can be detached and outlive the watch.
void LinkWatch::sendCancel(std::unique_lock<std::mutex>&)
{
    m_cancelled = true;
    m_beforeCancel = openSockets();
    m_cancellerDone = std::make_shared<std::atomic<bool>>(false);
    m_canceller = std::thread([cancel = std::move(m_cancel), done = m_cancellerDone] {
        cancel();
        done->store(true);
    });
    // A moved-from std::function may still test as set; emptying it lets run go on to the
    // deadline.
    m_cancel = {};
}

void LinkWatch::run()
{
    std::unique_lock lock(m_mutex);
    // `until` is a copy, since arm may change m_deadline or m_cancelAt while the wait has the
    // mutex released.
    const auto waitUntil = [&](std::chrono::steady_clock::time_point until) {
        m_waitingUntil = until;
        const std::cv_status status = m_wake.wait_until(lock, until);
        m_waitingUntil = std::chrono::steady_clock::time_point::max();
        return status;
    };
    while (!m_stop) {
        if (!m_armed) {
            m_wake.wait(lock);
            continue;
        }
        // The cancel is waited for ahead of the deadline, so cancelAfter must be shorter than the
        // bound for the bound to hold. With 30 and 32 seconds, the cancel goes at 30 and the
        // sockets are shut at 32.
        if (m_cancel) {
            if (waitUntil(m_cancelAt) == std::cv_status::timeout && m_armed && m_cancel
                && std::chrono::steady_clock::now() >= m_cancelAt)
                sendCancel(lock);
            continue;
        }
        if (m_sockets.empty()) {
            // Nothing to shut: the cancel was all there was to send.
            m_wake.wait(lock);
            continue;
        }
        // The state is tested again after the time-out because the call may have ended, or a later
        // one been armed, during the same sleep. The sockets are shut but not closed: the
        // descriptors stay the driver's to close.
        if (waitUntil(m_deadline) == std::cv_status::timeout && m_armed
            && std::chrono::steady_clock::now() >= m_deadline) {
            // The call still waits: its sockets shut, the driver's wait ends.
            for (const int fd : m_sockets)
                ::shutdown(fd, SHUT_RDWR);
            // A cancel that has not come back either (the server unreachable:
            // it may still be connecting) is ended the same way, so that it
            // never outlives the connection it was sent for.
            if (m_canceller.joinable() && !m_cancellerDone->load())
                shutCancelSockets();
            // Disarmed so that the deadline, now past, does not fire again on the next turn.
            m_armed = false;
            m_fired = true;
        }
    }
}

} // namespace platform::odbc
