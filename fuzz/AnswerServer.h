#pragma once
// A peer on 127.0.0.1 that answers every request, once it is whole, with the
// bytes it was given and closes: the HTTP fuzz targets' other end.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace Fuzz {

// An absolute redirect elsewhere would leave the machine: it is pointed back here.
QByteArray keptLocal(QByteArray answer);

class AnswerServer : public QObject {
public:
    AnswerServer();
    QString url(const QString& path) const;
    void setAnswer(const QByteArray& answer) { m_answer = answer; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QByteArray m_answer;
};

} // namespace Fuzz
