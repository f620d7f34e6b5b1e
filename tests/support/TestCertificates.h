#pragma once
// A throw-away certificate authority and a certificate for 127.0.0.1 and
// localhost that it signs, made with openssl in a temporary folder (no key
// leaves it), and a server that speaks HTTPS with them.
#include "tests/support/RecordingHttpServer.h"

#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

class TestCertificates {
public:
    // Empty when the certificates could be made; otherwise what went wrong.
    QString make();

    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    const QSslConfiguration& serverConfiguration() const { return m_server; }

    // A recording server on 127.0.0.1 that answers over TLS with the certificate.
    RecordingHttpServer* newServer() const;

private:
    QTemporaryDir m_dir;
    QSslConfiguration m_server;
};
