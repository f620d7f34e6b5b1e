/*
 * Runs on the event loop of its thread: a new connection is drained from the server, its bytes
 * gather in a buffer per socket, and once a request is complete it is recorded, answered and the
 * connection closed. The answer comes from the responder if one is set, otherwise from the fixed
 * status, type and body.
 */
#include "tests/support/RecordingHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>

RecordingHttpServer::RecordingHttpServer(QTcpServer* server, quint16 port, const QHostAddress& address)
    : m_server(server ? server : new QTcpServer)
{
    // The server, whether passed in or made here, is now owned and deleted by this object.
    m_server->setParent(this);
    // Both signals lead to drain(), which takes whatever is queued, so a second signal for the
    // same connection finds nothing to do.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &RecordingHttpServer::drain);
    connect(m_server, &QTcpServer::newConnection, this, &RecordingHttpServer::drain);
    m_server->listen(address, port);
}

bool RecordingHttpServer::listening() const
{
    return m_server->isListening();
}
QString RecordingHttpServer::errorString() const
{
    return m_server->errorString();
}
quint16 RecordingHttpServer::port() const
{
    return m_server->serverPort();
}

QString RecordingHttpServer::url(const QString& scheme, const QString& rest) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(rest);
}

void RecordingHttpServer::drain()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Buffers are keyed by socket address; a leftover one could be picked up by a later socket
        // allocated at the same place.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
        // Bytes that came before readyRead was connected would otherwise wait for a signal that
        // may not come again.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void RecordingHttpServer::read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    Received request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    // The reference named buffer dangles from here on; the body was copied out before.
    m_buffers.remove(socket);
    received << request;
    // The request is recorded but the connection stays open without a reply.
    if (!answers && !responder)
        return;
    Answer answer;
    if (responder) {
        answer = responder(request);
    } else {
        answer.status = status;
        answer.type = responseType;
        answer.body = responseBody;
    }
    if (onExchange)
        onExchange(request, answer);
    QByteArray extra;
    for (const auto& [name, value] : std::as_const(answer.headers))
        extra += name + ": " + value + "\r\n";
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\nContent-Type: " + answer.type
                  + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n" + extra
                  + "Connection: close\r\n\r\n" + answer.body);
    // Closes only after the pending bytes are written, so the answer is not cut short.
    socket->disconnectFromHost();
}
