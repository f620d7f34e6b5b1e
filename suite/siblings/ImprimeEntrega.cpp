#include "suite/siblings/ImprimeEntrega.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace Pkg_Kbn07102 {

namespace {

constexpr int kConexaoMs = 3000;

int restante(const QDeadlineTimer& prazo)
{
    return int(qMax<qint64>(0, prazo.remainingTime()));
}

// A device whose reader goes away mid-slip (a pipe, a print server) raises
// SIGPIPE on the next write, which would end the whole program: for the
// time of the write it is held back on this thread and then discarded.
class SemSigpipe {
public:
    SemSigpipe()
    {
        sigemptyset(&m_sigpipe);
        sigaddset(&m_sigpipe, SIGPIPE);
        sigset_t pendentes;
        sigpending(&pendentes);
        m_jaPendente = sigismember(&pendentes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_sigpipe, &m_anterior);
    }
    ~SemSigpipe()
    {
        if (!m_jaPendente) {
            const timespec zero{0, 0};
            while (sigtimedwait(&m_sigpipe, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_anterior, nullptr);
    }
    SemSigpipe(const SemSigpipe&) = delete;
    SemSigpipe& operator=(const SemSigpipe&) = delete;

private:
    sigset_t m_sigpipe{};
    sigset_t m_anterior{};
    bool m_jaPendente = false;
};

// Every byte written, waiting for room as a slow device or printer frees it.
bool escreveTudo(int fd, const QByteArray& bytes, const QDeadlineTimer& prazo, bool socket)
{
    const SemSigpipe semSigpipe;
    qsizetype enviados = 0;
    while (enviados < bytes.size()) {
        const char* dados = bytes.constData() + enviados;
        const size_t resto = size_t(bytes.size() - enviados);
        const ssize_t n = socket ? ::send(fd, dados, resto, MSG_NOSIGNAL) : ::write(fd, dados, resto);
        if (n > 0) {
            enviados += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd espera{fd, POLLOUT, 0};
            const int r = ::poll(&espera, 1, restante(prazo));
            if (r == 0 || (r < 0 && errno != EINTR) || (r > 0 && (espera.revents & (POLLERR | POLLHUP | POLLNVAL))))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Written is not printed: a serial line keeps what it has not sent in its
// output queue (closing it would wait for that queue for up to half a
// minute), and a socket keeps what the printer has not acknowledged. A
// printer that stalls or hangs up mid-slip leaves bytes there.
bool esperaFilaDeSaida(int fd, const QDeadlineTimer& prazo, bool socket)
{
    if (!socket && !isatty(fd))
        return true;
    const auto semErro = [&] {
        if (!socket)
            return true;
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro == 0;
    };
    for (;;) {
        if (!semErro())
            return false;
        int pendentes = 0;
        if (ioctl(fd, socket ? SIOCOUTQ : TIOCOUTQ, &pendentes) != 0 || pendentes == 0)
            return semErro();
        if (prazo.hasExpired()) {
            if (!socket)
                tcflush(fd, TCOFLUSH);
            return false;
        }
        usleep(20000);
    }
}

bool enviaRede(const QString& host, quint16 porta, const QByteArray& bytes, const QDeadlineTimer& prazo)
{
    // QTcpSocket for the name lookup and the connection within the deadline;
    // the bytes go through its descriptor, no event loop runs meanwhile.
    QTcpSocket socket;
    socket.connectToHost(host, porta);
    if (!socket.waitForConnected(qMin(kConexaoMs, restante(prazo))))
        return false;
    const int fd = int(socket.socketDescriptor());
    const bool ok = fd >= 0 && escreveTudo(fd, bytes, prazo, true) && esperaFilaDeSaida(fd, prazo, true);
    if (!ok && fd >= 0) {
        // What did not get through is dropped, not printed later behind the operator's back.
        const linger agora{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &agora, sizeof agora);
    }
    socket.abort();
    return ok;
}

bool enviaDispositivo(const QString& caminho, const QByteArray& bytes, const QDeadlineTimer& prazo)
{
    // No O_CREAT: a port names a device that exists, never a file to make;
    // and a regular file named by mistake is not overwritten.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        return false;
    }
    bool ok = escreveTudo(fd, bytes, prazo, false) && esperaFilaDeSaida(fd, prazo, false);
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

bool enviaCups(const QString& fila, const QByteArray& bytes, const QString& titulo, const QDeadlineTimer& prazo)
{
    // A queue name that could pass for an option of lp is refused.
    static const QRegularExpression nomeFila(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]*$"));
    if (!nomeFila.match(fila).hasMatch())
        return false;
    QProcess lp;
    lp.start(QStringLiteral("lp"),
             {QStringLiteral("-d"), fila, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"), titulo});
    if (!lp.waitForStarted(restante(prazo)))
        return false;
    lp.write(bytes);
    while (lp.bytesToWrite() > 0)
        if (prazo.hasExpired() || !lp.waitForBytesWritten(restante(prazo)))
            break;
    lp.closeWriteChannel();
    if (!lp.waitForFinished(restante(prazo))) {
        lp.kill();
        lp.waitForFinished(1000);
        return false;
    }
    return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

} // namespace

bool enviaParaPorta(const QString& porta, const QByteArray& bytes, const QString& titulo)
{
    const QDeadlineTimer prazo(kPrazoMs);
    const QString p = porta.trimmed();
    if (p.isEmpty())
        return false;
    if (p.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive))
        return enviaCups(p.mid(5), bytes, titulo, prazo);
    if (p.startsWith(QLatin1Char('/')))
        return enviaDispositivo(p, bytes, prazo);

    // host:port, or [v6 address]:port
    static const QRegularExpression rede(QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([^:\[\]\s]+)):(\d{1,5})$)"));
    const QRegularExpressionMatch m = rede.match(p);
    if (!m.hasMatch())
        return false;
    const uint numero = m.captured(3).toUInt();
    if (numero == 0 || numero > 65535)
        return false;
    const QString host = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return enviaRede(host, quint16(numero), bytes, prazo);
}

bool ImprimeEntrega(const QString& porta, const QString& /*tipoImpressora*/, const QString& texto,
                    const QString& nrPedido)
{
    const QString titulo = nrPedido.trimmed().isEmpty() ? QStringLiteral("Entrega")
                                                        : QStringLiteral("Entrega %1").arg(nrPedido.trimmed());
    return enviaParaPorta(porta, platform::toCodePage(texto), titulo);
}

} // namespace Pkg_Kbn07102
