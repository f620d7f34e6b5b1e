#pragma once
// The sockets under one ODBC connection, and a bound on every wait for them.
//
// Drivers that bound a statement on the server (psqlODBC turns the query
// time-out into the server's own statement time-out) never return when the
// server itself stops answering: a frozen server process, a link that drops
// every packet. The watch knows the connection's sockets (those the driver
// opened while connecting) and, when a call outlives its bound, shuts them:
// the driver's wait ends with a lost link, which the session meets as any
// other. It also turns on TCP keepalives there, so a link gone quiet is found
// without waiting for the system's two hours.
//
// A call the server holds on purpose (a commit waiting for a synchronous
// standby, which no statement time-out ends) is asked to stop first: at its
// own bound the watch sends the driver's cancel, and only if the call still
// waits a moment later are the sockets shut.
#include "platform/db/ServerWaits.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::odbc {

// Socket descriptors the process holds now.
std::vector<int> openSockets();

class LinkWatch {
public:
    LinkWatch() = default;
    ~LinkWatch();
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;

    // The sockets that appeared since `before` (taken just ahead of the
    // connect) are the connection's, those leading to serverPort when it is
    // known (another thread may have opened one meanwhile); keepalives are
    // set on them.
    void adopt(const std::vector<int>& before, const ServerWaits& waits, int serverPort);
    void forget();
    bool watching() const { return !m_sockets.empty(); }

    // Around one blocking call: the sockets are shut when it runs past `bound`.
    // With a cancel, that is called (on a thread of its own, as a driver's
    // cancel may itself wait on the server) once the call runs past
    // `cancelAfter`, ahead of the bound.
    void arm(std::chrono::milliseconds bound, std::function<void()> cancel = {},
             std::chrono::milliseconds cancelAfter = {});
    void disarm();
    // Whether the last armed call was cut by the watch.
    bool fired() const { return m_fired; }
    // Whether the last armed call was sent its cancel.
    bool cancelled() const { return m_cancelled; }
    // Before the handles a cancel was sent on are freed: waits briefly for
    // it to come back (its sockets are shut with the link's), else leaves it.
    void endCancel();

    // RAII for arm/disarm.
    class Guard {
    public:
        Guard(LinkWatch& watch, std::chrono::milliseconds bound) : m_watch(watch) { m_watch.arm(bound); }
        Guard(LinkWatch& watch, std::chrono::milliseconds bound, std::function<void()> cancel,
              std::chrono::milliseconds cancelAfter)
            : m_watch(watch)
        {
            m_watch.arm(bound, std::move(cancel), cancelAfter);
        }
        ~Guard() { m_watch.disarm(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        LinkWatch& m_watch;
    };

private:
    void run();
    void sendCancel(std::unique_lock<std::mutex>& lock);
    void joinFinishedCanceller();
    void shutCancelSockets();

    std::vector<int> m_sockets;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stop = false;
    bool m_armed = false;
    bool m_fired = false;
    bool m_cancelled = false;
    std::chrono::steady_clock::time_point m_deadline;
    std::function<void()> m_cancel;
    std::chrono::steady_clock::time_point m_cancelAt;
    // When the thread wakes by itself next (max: only when woken). A call
    // armed for later needs no wake-up: the thread waits on from there, so
    // a statement costs no switch to the watch and back.
    std::chrono::steady_clock::time_point m_waitingUntil = std::chrono::steady_clock::time_point::max();
    // The thread that sent the last cancel, and whether it has returned (a
    // cancel sent to a frozen server may never return: that thread is left
    // behind rather than waited for).
    std::thread m_canceller;
    std::shared_ptr<std::atomic<bool>> m_cancellerDone;
    std::vector<int> m_beforeCancel;
    int m_serverPort = 0;
};

} // namespace platform::odbc
