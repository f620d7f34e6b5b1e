/*
 * Accepts one connection on the listener's thread, then reads to the end, reads once or just holds
 * it, as the behaviour asks. Only that thread writes m_received, and received() joins it before
 * reading.
 */
#include "tests/support/PrinterPeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

PrinterPeer::PrinterPeer(Behaviour behaviour) : m_socket(1, behaviour == Behaviour::Prints ? 0 : 1)
{
    m_socket.start([this, behaviour] {
        const int listener = m_socket.listener();
        const int stop = m_socket.stopSignal();
        pollfd waits[2] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}};
        if (::poll(waits, 2, -1) <= 0 || waits[1].revents)
            return;
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0)
            return;
        char buf[4096];
        if (behaviour == Behaviour::Prints) {
            for (ssize_t r; (r = ::recv(c, buf, sizeof buf, 0)) > 0;)
                m_received.append(buf, int(r));
        } else if (behaviour == Behaviour::HangsUp) {
            const ssize_t r = ::recv(c, buf, 100, 0);
            if (r > 0)
                m_received.append(buf, int(r));
        } else {
            // Holds the connection open unread until the stop signal. That comes from the
            // listener's destructor, so received() would block forever in this mode.
            pollfd ending{stop, POLLIN, 0};
            ::poll(&ending, 1, -1);
        }
        ::close(c);
    });
}

QByteArray PrinterPeer::received()
{
    m_socket.wait();
    return m_received;
}
