#pragma once
// A minimal HTTP/1.1 responder on 127.0.0.1 that records every request it
// gets and answers it (or not), then closes the connection. It lives on the
// caller's thread: the transport's local event loop serves it while a call
// waits. A QSslServer given to it makes it speak HTTPS.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

class RecordingHttpServer : public QObject {
public:
    struct Received {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray type = "text/plain; charset=utf-8";
        QByteArray body = "ok";
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers (Location, say)
    };

    // Listens on 127.0.0.1 at the port (0: any free one). nullptr: plain HTTP.
    explicit RecordingHttpServer(QTcpServer* server = nullptr, quint16 port = 0,
                                 const QHostAddress& address = QHostAddress::LocalHost);

    bool listening() const;
    QString errorString() const;
    quint16 port() const;
    QString url(const QString& scheme, const QString& rest = QStringLiteral("/")) const;
    QString httpUrl(const QString& rest) const { return url(QStringLiteral("http"), rest); }

    // The fixed answer, used when no responder is set.
    bool answers = true;
    int status = 200;
    QByteArray responseType = "text/plain; charset=utf-8";
    QByteArray responseBody = "ok";
    // An answer per request; it wins over the fixed one.
    std::function<Answer(const Received&)> responder;
    // Called after each exchange (the stand-in prints it).
    std::function<void(const Received&, const Answer&)> onExchange;

    QList<Received> received;

private:
    void drain();
    void read(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
