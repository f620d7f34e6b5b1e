#pragma once
// An HTTP peer on 127.0.0.1 that misbehaves in one chosen way. It runs on a
// thread of its own with plain sockets, so it keeps misbehaving whatever the
// caller's event loop does, and it can stream an answer of any size without
// holding it. It counts the complete requests it received: a request sent
// twice shows as two.
#include "tests/support/LoopbackListener.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class FaultyHttpPeer {
public:
    enum class Fault {
        NeverAnswers,        // reads the request, keeps the connection open, says nothing
        ClosesWithoutAnswer, // reads the request and closes
        ErrorPage,           // 500 with an HTML page
        Garbage,             // bytes that are no HTTP at all
        Huge,                // 200 announcing 1.5 GiB and streaming it until the caller hangs up
        ClosedMidAnswer,     // announces 4000 bytes, sends 120, closes
    };

    explicit FaultyHttpPeer(Fault fault);

    bool listening() const { return m_socket.listening(); }
    quint16 port() const { return m_socket.port(); }
    QString url(const QString& path) const;

    int requests() const { return m_requests.load(); }
    // Answer bytes written to the caller (the size actually streamed).
    qint64 bytesSent() const { return m_sent.load(); }

    static constexpr qint64 kHugeSize = 1610612736; // 1.5 GiB

private:
    void serve();
    void answer(int connection);
    bool readRequest(int connection);

    Fault m_fault;
    std::atomic<int> m_requests{0};
    std::atomic<qint64> m_sent{0};
    LoopbackListener m_socket; // last: its thread ends before the rest goes
};

// A port on 127.0.0.1 that was free a moment ago and has no listener now.
quint16 closedLocalPort();
