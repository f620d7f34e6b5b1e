// HTTP answers: whatever a peer sends back (status line, headers, body, or
// anything else) reaches the caller as the answer text or as one
// platform::Exception, through both courier calls: Loggi's form post and the
// routing integrator's document post. A real socket on 127.0.0.1 serves the
// input as the whole answer and closes.
// Input: one byte choosing the call, then the answer's bytes.
#include "fuzz/FuzzSupport.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// An absolute redirect elsewhere would leave the machine: it is pointed back here.
QByteArray keptLocal(QByteArray answer)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    const QByteArray head = headEnd < 0 ? answer : answer.left(headEnd);
    static const QRegularExpression location(QStringLiteral(R"((?im)^(location[ \t]*:[ \t]*)[a-z][a-z0-9+.-]*:[^\r\n]*)"));
    QString text = QString::fromLatin1(head);
    text.replace(location, QStringLiteral("\\1/elsewhere"));
    return text.toLatin1() + (headEnd < 0 ? QByteArray() : answer.mid(headEnd));
}

class AnswerServer : public QObject {
public:
    AnswerServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            Fuzz::broken("http_answer", m_server.errorString());
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/pedido").arg(m_server.serverPort()); }
    void setAnswer(const QByteArray& answer) { m_answer = answer; }

private:
    // Answers once the whole request is in, as a real peer does.
    void serve(QTcpSocket* socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0 || socket->property("answered").toBool())
            return;
        static const QRegularExpression length(QStringLiteral(R"((?im)^content-length:\s*(\d+))"));
        const auto m = length.match(QString::fromLatin1(request.left(headEnd)));
        const qsizetype bodyLength = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        if (request.size() < headEnd + 4 + bodyLength)
            return;
        socket->setProperty("answered", true);
        socket->write(m_answer);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_answer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    static AnswerServer server;
    if (size == 0)
        return 0;
    server.setAnswer(keptLocal(Fuzz::bytes(data + 1, size - 1)));
    try {
        if (data[0] % 2 == 0)
            Zel_idhttp::ConectaIdHttp(server.url(), QStringLiteral("2"), QStringLiteral("pedido=1036"), QString());
        else
            Zel_requisicaohttp::RequisicaoHTTPS(server.url(), QStringLiteral("<Pedido/>"), QStringLiteral("POST"),
                                                QString(), QStringLiteral("2"), QString(), QStringLiteral("xml"));
    } catch (const platform::Exception&) {
    }
    return 0;
}
