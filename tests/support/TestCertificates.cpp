/*
 * Builds a small certificate chain by running the openssl command line, then loads the server's
 * half into an SSL configuration that new servers are given. Errors travel as text: an empty
 * string means success, and the first failure ends the work. make() has to succeed before
 * newServer(), which otherwise hands out a configuration with no certificate or key.
 */
#include "tests/support/TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when the program could not start or ran past 20 seconds. The
    // exit code is read only after a finished run, and merged channels put openssl's error output
    // into the returned text.
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
        return QStringLiteral("openssl %1: %2").arg(arguments.join(u' '), QString::fromLocal8Bit(openssl.readAll()));
    return {};
}

} // namespace

QString TestCertificates::make()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl command not found");
    const QString dir = m_dir.path();
    QFile extensions(dir + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return extensions.errorString();
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                     "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    // Closing flushes the buffered text to disk before openssl reads the file in the last step.
    extensions.close();
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the first step writes ca.key and ca.pem, the second server.key and
    // server.csr, and the third signs that request with the CA files.
    for (const QStringList& step :
         {QStringList{"req", "-x509"} + ecKey
              + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Delivery Test CA",
                            "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                            "keyUsage=critical,keyCertSign,cRLSign"},
          QStringList{"req"} + ecKey
              + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"},
          QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                      "-out", "server.pem", "-days", "2", "-extfile", "server.ext"}}) {
        const QString failure = runOpenssl(dir, step);
        if (!failure.isEmpty())
            return failure;
    }

    QFile keyFile(dir + QStringLiteral("/server.key"));
    if (!keyFile.open(QIODevice::ReadOnly))
        return keyFile.errorString();
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    const auto chain = QSslCertificate::fromPath(dir + QStringLiteral("/server.pem"));
    // A key that cannot be parsed as EC comes back null, and an unreadable certificate gives an
    // empty list.
    if (key.isNull() || chain.size() != 1)
        return QStringLiteral("the server certificate or key could not be read");
    m_server = QSslConfiguration::defaultConfiguration();
    m_server.setLocalCertificate(chain.first());
    m_server.setPrivateKey(key);
    // The server asks clients for no certificate; clients can still verify the server against
    // ca.pem.
    m_server.setPeerVerifyMode(QSslSocket::VerifyNone);
    return {};
}

RecordingHttpServer* TestCertificates::newServer() const
{
    auto* server = new QSslServer;
    server->setSslConfiguration(m_server);
    server->setHandshakeTimeout(3000);
    return new RecordingHttpServer(server);
}
