#include "suite/siblings/ImprimeEntrega.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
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

bool enviaRede(const QString& host, quint16 porta, const QByteArray& bytes, const QDeadlineTimer& prazo)
{
    QTcpSocket socket;
    socket.connectToHost(host, porta);
    if (!socket.waitForConnected(qMin(kConexaoMs, restante(prazo))))
        return false;
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (prazo.hasExpired() || !socket.waitForBytesWritten(restante(prazo)))
            return false;
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(restante(prazo));
    return socket.error() == QAbstractSocket::UnknownSocketError
           || socket.error() == QAbstractSocket::RemoteHostClosedError;
}

// A serial line keeps what it has not sent yet in its output queue; closing
// it would wait for that queue for up to half a minute.
bool esvaziaSerial(int fd, const QDeadlineTimer& prazo)
{
    if (!isatty(fd))
        return true;
    for (;;) {
        int pendentes = 0;
        if (ioctl(fd, TIOCOUTQ, &pendentes) != 0 || pendentes == 0)
            return true;
        if (prazo.hasExpired()) {
            tcflush(fd, TCOFLUSH);
            return false;
        }
        usleep(20000);
    }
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
    qsizetype enviados = 0;
    bool ok = true;
    while (ok && enviados < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + enviados, size_t(bytes.size() - enviados));
        if (n > 0) {
            enviados += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd espera{fd, POLLOUT, 0};
            const int r = ::poll(&espera, 1, restante(prazo));
            ok = r > 0 || (r < 0 && errno == EINTR);
            if (ok && r > 0 && (espera.revents & (POLLERR | POLLHUP | POLLNVAL)))
                ok = false;
            continue;
        }
        ok = false;
    }
    ok = ok && esvaziaSerial(fd, prazo);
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
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), fila, QStringLiteral("-o"), QStringLiteral("raw"),
                                    QStringLiteral("-t"), titulo});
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
