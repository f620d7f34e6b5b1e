/*
 * One thread takes connections one at a time: it reads a whole request, counts it, plays the
 * chosen fault and closes the socket. The waits for a connection, for request bytes and for the
 * caller to hang up also poll the stop signal, which is how the thread can be ended while a caller
 * is silent. The two counters are atomic because the test reads them while that thread writes
 * them.
 */
#include "tests/support/FaultyHttpPeer.h"

#include <QList>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// A single send may take only part of the bytes, so it loops until all are gone. MSG_NOSIGNAL
// turns a caller that hung up into a false return; without it SIGPIPE would end the test process.
bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

// Binding to port 0 lets the kernel choose a free port, getsockname reads which one, and closing
// the socket leaves nobody listening there.
quint16 closedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

FaultyHttpPeer::FaultyHttpPeer(Fault fault) : m_fault(fault)
{
    // The thread may enter serve() at once, so whatever it uses has to be set before this call.
    m_socket.start([this] { serve(); });
}

QString FaultyHttpPeer::url(const QString& path) const
{
    // The path goes in last, so a percent sign inside it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_socket.port()).arg(path);
}

void FaultyHttpPeer::serve()
{
    for (;;) {
        pollfd waits[2] = {{m_socket.listener(), POLLIN, 0}, {m_socket.stopSignal(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[1].revents)
            return;
        const int connection = ::accept4(m_socket.listener(), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        if (readRequest(connection)) {
            // Counted before the fault is played, so a caller that has seen the failure already
            // finds its request in the count.
            ++m_requests;
            answer(connection);
        }
        ::close(connection);
    }
}

// Headers and a Content-Length body; false when the caller went away first.
bool FaultyHttpPeer::readRequest(int connection)
{
    QByteArray buffer;
    char chunk[8192];
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd >= 0) {
            qint64 length = 0;
            for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            // The 4 is the blank line's CR LF CR LF. With headerEnd at 80 and a Content-Length of
            // 20, the request is complete at 104 bytes; without that header it is complete at 84.
            if (buffer.size() >= headerEnd + 4 + length)
                return true;
        }
        pollfd waits[2] = {{connection, POLLIN, 0}, {m_socket.stopSignal(), POLLIN, 0}};
        // Ten seconds without a byte, or a stop, gives the request up, and it is not counted.
        if (::poll(waits, 2, 10000) <= 0 || waits[1].revents)
            return false;
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, n);
    }
}

void FaultyHttpPeer::answer(int connection)
{
    switch (m_fault) {
    case Fault::NeverAnswers: {
        // Until the caller gives up (its end closes) or the peer is stopped.
        char sink[4096];
        for (;;) {
            pollfd waits[2] = {{connection, POLLIN, 0}, {m_socket.stopSignal(), POLLIN, 0}};
            if (::poll(waits, 2, -1) <= 0 || waits[1].revents)
                return;
            // Whatever else the caller sends is read and dropped; only its closing or an error
            // ends the wait.
            if (::recv(connection, sink, sizeof sink, 0) <= 0)
                return;
        }
    }
    case Fault::ClosesWithoutAnswer:
        return;
    case Fault::ErrorPage: {
        const QByteArray page = "<!DOCTYPE html>\n<html><head><title>500 Internal Server Error</title>"
                                "<style>body { color: red }</style></head>\n<body><h1>Internal Server Error</h1>"
                                "<p>The server encountered an internal error &amp; could not complete your request.</p>"
                                "</body></html>\n";
        // Only the body is counted, not the headers, and before sending, so the figure is in place
        // when the caller has the page.
        m_sent += page.size();
        sendAll(connection, "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html; charset=utf-8\r\n"
                            "Content-Length: "
                                + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
        return;
    }
    case Fault::Garbage: {
        QByteArray noise;
        // A fixed pattern, the same on every run: 7, 138, 13 and so on. As 131 is odd, the 512
        // bytes hold each byte value exactly twice.
        for (int i = 0; i < 512; ++i)
            noise += char((i * 131 + 7) & 0xFF);
        m_sent += noise.size();
        sendAll(connection, "\x16\x03\x01\x02\x00 " + noise);
        return;
    }
    case Fault::Huge: {
        if (!sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                     + QByteArray::number(kHugeSize) + "\r\n\r\n{\"errors\": \""))
            return;
        const QByteArray block(64 * 1024, 'x');
        // 1610612736 bytes are 24576 blocks of 64 KiB. The one block is sent again and again, and
        // it is counted only once it has gone out whole.
        for (qint64 sent = 0; sent < kHugeSize; sent += block.size()) {
            pollfd waits[2] = {{connection, POLLOUT, 0}, {m_socket.stopSignal(), POLLIN, 0}};
            if (::poll(waits, 2, 10000) <= 0 || waits[1].revents || !sendAll(connection, block))
                return;
            m_sent += block.size();
        }
        return;
    }
    case Fault::ClosedMidAnswer: {
        // 58 bytes of JSON and 60 of filler make 118 of the 4000 announced, so the body ends
        // inside a string.
        const QByteArray start = "{\"order\": {\"pk\": 7200, \"status\": \"allocating\", \"pickup\": \""
                                 + QByteArray(60, 'y');
        m_sent += start.size();
        sendAll(connection,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4000\r\n\r\n" + start);
        return;
    }
    }
}
