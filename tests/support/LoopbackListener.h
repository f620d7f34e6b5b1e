#pragma once
// What the tests' raw-socket peers share: a listening socket on 127.0.0.1 at
// a free port, a thread of the peer's own that serves it, and a stop pipe the
// thread polls beside its sockets, so that the peer ends (and its thread is
// joined) however the test ends.
#include <QtGlobal>

#include <functional>
#include <thread>

class LoopbackListener {
public:
    // receiveBuffer > 0 shrinks the accepted connections' receive window.
    explicit LoopbackListener(int backlog = 8, int receiveBuffer = 0);
    ~LoopbackListener(); // stops and joins the thread, closes every descriptor
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return m_listener >= 0; }
    quint16 port() const { return m_port; }
    int listener() const { return m_listener; }
    int stopSignal() const { return m_stop[0]; } // readable once the peer is ending

    // Runs the peer's serving loop on its thread; nothing runs when not listening.
    void start(std::function<void()> serve);
    // Waits for the serving loop to end by itself (not stopping it).
    void wait();

private:
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    quint16 m_port = 0;
    std::thread m_thread;
};
