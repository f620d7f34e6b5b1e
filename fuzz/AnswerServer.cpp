/*
 * Plays a preset HTTP answer to clients of a loopback port. Each accepted socket is tied to serve,
 * which gathers the request in the socket's own properties, so connections don't mix, then writes
 * the answer and hangs up. keptLocal works on an answer's bytes alone.
 */
#include "fuzz/AnswerServer.h"

#include "fuzz/FuzzSupport.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

namespace Fuzz {

QByteArray keptLocal(QByteArray answer)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    const QByteArray head = headEnd < 0 ? answer : answer.left(headEnd);
    // Only a value starting with a scheme matches; a relative path stays as it is.
    static const QRegularExpression location(
        QStringLiteral(R"((?im)^(location[ \t]*:[ \t]*)[a-z][a-z0-9+.-]*:[^\r\n]*)"));
    // Latin-1 maps every byte to one character and back, so malformed input survives the round
    // trip.
    QString text = QString::fromLatin1(head);
    text.replace(location, QStringLiteral("\\1/elsewhere"));
    return text.toLatin1() + (headEnd < 0 ? QByteArray() : answer.mid(headEnd));
}

AnswerServer::AnswerServer()
{
    // Port 0 lets the system pick a free port, which url reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        broken("answer server", m_server.errorString());
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString AnswerServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

// Answers once the whole request is in, as a real peer does.
void AnswerServer::serve(QTcpSocket* socket)
{
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0 || socket->property("answered").toBool())
        return;
    static const QRegularExpression length(QStringLiteral(R"((?im)^content-length:\s*(\d+))"));
    const auto m = length.match(QString::fromLatin1(request.left(headEnd)));
    const qsizetype bodyLength = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    // With the head ending at 50 and a Content-Length of 10, 64 bytes are needed; until then the
    // next readyRead continues.
    if (request.size() < headEnd + 4 + bodyLength)
        return;
    socket->setProperty("answered", true);
    socket->write(m_answer);
    // Closes only after the pending answer is written.
    socket->disconnectFromHost();
}

} // namespace Fuzz
