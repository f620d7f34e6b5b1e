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
#include "platform/db/ServerWaits.h"

#include <chrono>
#include <condition_variable>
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
    void arm(std::chrono::milliseconds bound);
    void disarm();
    // Whether the last armed call was cut by the watch.
    bool fired() const { return m_fired; }

    // RAII for arm/disarm.
    class Guard {
    public:
        Guard(LinkWatch& watch, std::chrono::milliseconds bound) : m_watch(watch) { m_watch.arm(bound); }
        ~Guard() { m_watch.disarm(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        LinkWatch& m_watch;
    };

private:
    void run();

    std::vector<int> m_sockets;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stop = false;
    bool m_armed = false;
    bool m_fired = false;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace platform::odbc
