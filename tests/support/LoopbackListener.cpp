/*
 * Opens a TCP socket on a port the kernel picks and runs the caller's loop on one thread. If a
 * setup step fails, m_listener stays -1 and start() does nothing.
 */
#include "tests/support/LoopbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackListener::LoopbackListener(int backlog, int receiveBuffer)
{
    if (::pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listen(), since accepted sockets inherit the buffer size.
    if (fd >= 0 && receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // sin_port was 0 for bind(), so the chosen port has to be read back.
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    m_port = ntohs(a.sin_port);
    m_listener = fd;
}

void LoopbackListener::start(std::function<void()> serve)
{
    if (listening())
        m_thread = std::thread(std::move(serve));
}

void LoopbackListener::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

LoopbackListener::~LoopbackListener()
{
    if (m_stop[1] >= 0)
        (void)::write(m_stop[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    // Closed only after the join, because the thread may still be polling these descriptors.
    for (int fd : {m_listener, m_stop[0], m_stop[1]})
        if (fd >= 0)
            ::close(fd);
}
