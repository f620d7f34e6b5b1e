#include "tests/support/PrinterPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

PrinterPeer::PrinterPeer(Behaviour behaviour)
{
    if (::pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (behaviour != Behaviour::Prints) {
        const int small = 1;   // the kernel's minimum, a few kilobytes
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listener, 1);
    socklen_t n = sizeof a;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &n);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this, behaviour] {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) <= 0 || waits[1].revents)
            return;
        const int c = ::accept(m_listener, nullptr, nullptr);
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
            pollfd stop{m_stop[0], POLLIN, 0};
            ::poll(&stop, 1, -1);
        }
        ::close(c);
    });
}

PrinterPeer::~PrinterPeer()
{
    if (m_stop[1] >= 0)
        (void)::write(m_stop[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listener, m_stop[0], m_stop[1]})
        if (fd >= 0)
            ::close(fd);
}

QByteArray PrinterPeer::received()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}
