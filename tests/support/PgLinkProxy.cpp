/*
 * A single thread accepts clients, opens a matching connection to the server for each, and copies
 * bytes both ways. The test steers it through atomics that the thread reads as it goes round its
 * loop, while the lists of sockets belong to the thread alone until it is joined, so they need no
 * lock. Client bytes are checked for a COMMIT before they are forwarded, which is what allows a
 * cut on either side of the server's work.
 */
#include "PgLinkProxy.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace testpg {

namespace {

// The first group keeps the separator so that a replacement can put it back, and it stops a longer
// key that merely ends in Port from matching. The second group is the number.
const QRegularExpression& portKey()
{
    static const QRegularExpression re(QStringLiteral(R"((^|;)\s*Port\s*=\s*(\d+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A simple-query COMMIT, as the driver ends a transaction.
bool holdsCommit(const char* data, ssize_t size)
{
    static const char needle[] = "COMMIT";
    // A simple query is the byte Q, a four-byte length and then the text, hence the offset of 5: a
    // message at 0 has its text at bytes 5 to 10 and needs 11 bytes. Each offset is tried because
    // one read may hold several messages.
    for (ssize_t i = 0; i + ssize_t(sizeof needle) - 1 <= size; ++i)
        if (data[i] == 'Q' && i + 5 + ssize_t(sizeof needle) - 1 <= size
            && std::memcmp(data + i + 5, needle, sizeof needle - 1) == 0)
            return true;
    return false;
}

bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

int PgLinkProxy::portOf(const QString& connectionString)
{
    const QRegularExpressionMatch m = portKey().match(connectionString);
    // "Host=h;Port=5433" gives 5433; a string without the key gives PostgreSQL's default port.
    return m.hasMatch() ? m.captured(2).toInt() : 5432;
}

QString PgLinkProxy::through(const QString& connectionString) const
{
    QString out = connectionString;
    if (out.contains(portKey()))
        return out.replace(portKey(), QStringLiteral("\\1Port=%1").arg(m_port));
    if (!out.endsWith(u';'))
        out += u';';
    return out + QStringLiteral("Port=%1;").arg(m_port);
}

PgLinkProxy::PgLinkProxy(int serverPort) : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    const int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listener, 16) != 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    socklen_t length = sizeof addr;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &length);
    m_port = ntohs(addr.sin_port);
    // Started last, since run() uses the listener and a caller needs m_port as soon as the
    // constructor returns.
    m_thread = std::thread([this] { run(); });
}

PgLinkProxy::~PgLinkProxy()
{
    // The thread sees the flag within one poll timeout of 50 ms when idle. It must be joined
    // before the sockets are closed here, because until then it is still using them.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (Pair& p : m_pairs)
        closePair(p);
    for (const int fd : m_unseen)
        ::close(fd);
    ::close(m_listener);
}

void PgLinkProxy::cutAll()
{
    // The relay thread does the closing and then clears the flag, so the wait ends only when the
    // links are down.
    m_cutAll = true;
    while (m_cutAll)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void PgLinkProxy::closePair(Pair& pair)
{
    if (pair.client >= 0) {
        ::shutdown(pair.client, SHUT_RDWR);
        ::close(pair.client);
    }
    if (pair.server >= 0) {
        ::shutdown(pair.server, SHUT_RDWR);
        ::close(pair.server);
    }
    // The -1 marks the pair for removal at the top of the loop and makes a second closePair on it
    // do nothing.
    pair.client = pair.server = -1;
}

void PgLinkProxy::run()
{
    std::vector<char> buffer(1 << 16);
    while (!m_stop) {
        if (m_cutAll) {
            for (Pair& p : m_pairs)
                closePair(p);
            m_cutAll = false;
        }
        std::erase_if(m_pairs, [](const Pair& p) { return p.client < 0; });

        // Slot 0 is the listener, then come each pair's client and server: pair 0 has slots 1 and
        // 2, pair 1 has 3 and 4.
        std::vector<pollfd> fds;
        fds.push_back({m_listener, POLLIN, 0});
        for (const Pair& p : m_pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in addr{};
                addr.sin_family = AF_INET;
                addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                addr.sin_port = htons(uint16_t(m_serverPort));
                if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                    const int on = 1;
                    // Small packets go out at once instead of being held back to be merged, which
                    // would distort the timing the test sets.
                    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    // serverSpoke starts true, so the client's first bytes count as a round trip.
                    m_pairs.push_back({client, server, true, false});
                } else {
                    ::close(server);
                    ::close(client);
                }
            }
        }
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            Pair& p = m_pairs[i];
            const short fromClient = fds[1 + 2 * i].revents;
            const short fromServer = fds[2 + 2 * i].revents;
            if (p.client >= 0 && (fromClient & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.client, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    closePair(p);
                    continue;
                }
                // Only the first client read after a server answer counts: a query arriving in two
                // reads is one round trip, and the next query after the answer makes two.
                if (p.serverSpoke)
                    ++m_roundTrips;
                p.serverSpoke = false;
                const CommitCut cut = m_commitCut;
                if (cut != CommitCut::None && holdsCommit(buffer.data(), n)) {
                    // Disarmed before the cut is made, so a COMMIT on a new link passes normally.
                    m_commitCut = CommitCut::None;
                    m_commitCutDone = true;
                    if (cut == CommitCut::BeforeTheServer) {
                        closePair(p);
                        continue;
                    }
                    if (cut == CommitCut::BeforeTheServerUnseen) {
                        // With the server's socket moved out of the pair, closePair shuts the
                        // client's side only. The socket stays open until the destructor.
                        m_unseen.push_back(std::exchange(p.server, -1));
                        closePair(p);
                        continue;
                    }
                    p.cutOnAnswer = true;
                }
                // The sleep holds up the whole relay, and it applies in each direction: 20 ms here
                // costs a round trip at least 40 ms.
                if (const int delay = m_delayMs; delay > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                if (!sendAll(p.server, buffer.data(), n))
                    closePair(p);
            }
            if (p.server >= 0 && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buffer.data(), buffer.size(), 0);
                // After a marked COMMIT the server's reply is read and dropped, leaving the client
                // unable to tell whether its transaction was committed.
                if (n <= 0 || p.cutOnAnswer) {
                    closePair(p);
                    continue;
                }
                p.serverSpoke = true;
                if (const int delay = m_delayMs; delay > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                if (!sendAll(p.client, buffer.data(), n))
                    closePair(p);
            }
        }
    }
}

} // namespace testpg
