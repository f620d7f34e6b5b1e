#pragma once
// A TCP relay on 127.0.0.1 between the module and the test PostgreSQL
// server, to see and to break what goes over the link: it counts round trips
// (each time the client speaks again after the server answered), can delay
// every packet, and can cut the link at a COMMIT, before the server gets it
// or after the server has done it but before its answer comes back.
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace testpg {

class PgLinkProxy {
public:
    explicit PgLinkProxy(int serverPort);
    ~PgLinkProxy();
    PgLinkProxy(const PgLinkProxy&) = delete;
    PgLinkProxy& operator=(const PgLinkProxy&) = delete;

    int port() const { return m_port; }
    // The connection string with the server's port replaced by the relay's.
    QString through(const QString& connectionString) const;
    // The port a connection string names.
    static int portOf(const QString& connectionString);

    // BeforeTheServerUnseen: the server is not told either (its side of the
    // link stays open, as when the network between them fails), so its
    // session stays inside the transaction, holding what it wrote.
    enum class CommitCut { None, BeforeTheServer, BeforeTheServerUnseen, AfterTheServer };
    // Once: the next COMMIT is met so, then the relay carries on as usual.
    void cutAtCommit(CommitCut how) { m_commitCut = how; }
    bool commitCut() const { return m_commitCutDone; }
    // Every link open now is cut (returned once they are).
    void cutAll();
    void setOneWayDelay(std::chrono::milliseconds delay) { m_delayMs = int(delay.count()); }

    int roundTrips() const { return m_roundTrips; }
    void resetRoundTrips() { m_roundTrips = 0; }

private:
    struct Pair {
        int client = -1;
        int server = -1;
        bool serverSpoke = true;
        bool cutOnAnswer = false;
    };
    void run();
    void closePair(Pair& pair);

    int m_listener = -1;
    int m_serverPort = 0;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<CommitCut> m_commitCut{CommitCut::None};
    std::atomic<bool> m_commitCutDone{false};
    std::atomic<bool> m_cutAll{false};
    std::atomic<int> m_delayMs{0};
    std::atomic<int> m_roundTrips{0};
    std::vector<Pair> m_pairs;
    std::vector<int> m_unseen; // server sides left open by an unseen cut
};

} // namespace testpg
