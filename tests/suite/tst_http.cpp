// The support package's HTTP transport against a real server on 127.0.0.1.
// The server lives on the test's own thread: the transport's local event
// loop is what serves it while the call waits.
#include "contracts/Presenter.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "suite/support/HttpTransport.h"
#include "tests/support/RecordingHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using LocalHttpServer = RecordingHttpServer;

class CountingPresenter : public Support::Presenter {
public:
    bool showMessage(const Support::MessageRequest&) override { return false; }
    void beginWait(const QString&) override { ++begins; }
    void endWait() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

bool runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
        qWarning() << "openssl" << arguments << openssl.readAll();
        return false;
    }
    return true;
}

QString call(const QString& api, const QString& url, const QString& method, const QString& body,
             const QString& header, const QString& timeout, const QString& kind)
{
    if (api == QLatin1String("idhttp"))
        return Zel_idhttp::ConectaIdHttp(url, timeout, body, QString());
    return Zel_requisicaohttp::RequisicaoHTTPS(url, body, method, header, timeout, QString(), kind);
}

} // namespace

class TestHttp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void timeoutFromText_data();
    void timeoutFromText();
    void plainExchange_data();
    void plainExchange();
    void trustedCertificate_data();
    void trustedCertificate();
    void failures_data();
    void failures();
    void inputDuringTheWaitIsDropped();

private:
    LocalHttpServer* tlsServer();

    QTemporaryDir m_certificates;
    QSslConfiguration m_serverTls;
    std::unique_ptr<QTemporaryDir> m_hostFolder;
    std::shared_ptr<CountingPresenter> m_presenter;
    std::shared_ptr<Support::Presenter> m_previousPresenter;
};

void TestHttp::initTestCase()
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    qunsetenv("DELIVERY_HTTP_CA_FILE");

    // A throw-away CA and a localhost certificate it signs; no key leaves the temporary folder.
    QVERIFY(m_certificates.isValid());
    const QString dir = m_certificates.path();
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty(), "openssl command not found");
    QFile extensions(dir + QStringLiteral("/server.ext"));
    QVERIFY(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                     "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QVERIFY(runOpenssl(dir, QStringList{"req", "-x509"} + ecKey
                                + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                              "/CN=Delivery Test CA", "-addext",
                                              "basicConstraints=critical,CA:TRUE", "-addext",
                                              "keyUsage=critical,keyCertSign,cRLSign"}));
    QVERIFY(runOpenssl(dir, QStringList{"req"} + ecKey
                                + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"}));
    QVERIFY(runOpenssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                             "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"}));

    QFile keyFile(dir + QStringLiteral("/server.key"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    QVERIFY(!key.isNull());
    const auto chain = QSslCertificate::fromPath(dir + QStringLiteral("/server.pem"));
    QCOMPARE(chain.size(), 1);
    m_serverTls = QSslConfiguration::defaultConfiguration();
    m_serverTls.setLocalCertificate(chain.first());
    m_serverTls.setPrivateKey(key);
    m_serverTls.setPeerVerifyMode(QSslSocket::VerifyNone);
}

void TestHttp::init()
{
    // An empty host folder: no ZEL.INI left over by another test reaches these calls.
    m_hostFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_hostFolder->isValid());
    platform::setHostExecutableOverride(m_hostFolder->path(), QStringLiteral("ZelHost"));
    m_presenter = std::make_shared<CountingPresenter>();
    m_previousPresenter = Support::setPresenter(m_presenter);
}

void TestHttp::cleanup()
{
    qunsetenv("DELIVERY_HTTP_CA_FILE");
    Support::setPresenter(m_previousPresenter);
    platform::setHostExecutableOverride(QString());
    m_hostFolder.reset();
}

LocalHttpServer* TestHttp::tlsServer()
{
    auto* server = new QSslServer;
    server->setSslConfiguration(m_serverTls);
    server->setHandshakeTimeout(3000);
    return new LocalHttpServer(server);
}

void TestHttp::timeoutFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");
    QTest::newRow("twenty") << "20" << 20;
    QTest::newRow("ten, blanks around") << " 10 " << 10;
    QTest::newRow("empty") << "" << 20;
    QTest::newRow("not a number") << "dez" << 20;
    QTest::newRow("zero") << "0" << 20;
    QTest::newRow("negative") << "-3" << 20;
}

void TestHttp::timeoutFromText()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QCOMPARE(Support::Http::timeoutFromText(text), seconds);
}

void TestHttp::plainExchange_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("sentMethod");
    QTest::addColumn<QByteArray>("sentType");
    QTest::addColumn<QByteArray>("sentBody");
    QTest::addColumn<QByteArray>("answerType");
    QTest::addColumn<QByteArray>("answerBytes");
    QTest::addColumn<QString>("answer");

    const QString form = QStringLiteral("P_FUNCAO=CreateRetailOrder&P_NMCONSUMIDOR=Joao%20%26%20Maria&P_VRSAIDA=0.00");
    QTest::newRow("ConectaIdHttp GET, answer in UTF-8 by default")
        << "idhttp" << "" << "" << "" << "" << QByteArray("GET") << QByteArray() << QByteArray()
        << QByteArray("application/json") << QByteArray("{\"order\": \"S\u00e3o Paulo\"}")
        << QStringLiteral("{\"order\": \"São Paulo\"}");
    QTest::newRow("ConectaIdHttp POST of the form")
        << "idhttp" << "" << form << "" << "" << QByteArray("POST")
        << QByteArray("application/x-www-form-urlencoded") << form.toLatin1()
        << QByteArray("text/html; charset=ISO-8859-1") << QByteArray("N\xe3o")
        << QStringLiteral("Não");
    QTest::newRow("RequisicaoHTTPS POST xml with an extra header")
        << "https" << "POST" << QStringLiteral("<root><NMCONSUMIDOR>João</NMCONSUMIDOR></root>")
        << "X-Loja: 0001\r\nX-Terminal: 02" << "xml" << QByteArray("POST")
        << QByteArray("application/xml; charset=utf-8")
        << QStringLiteral("<root><NMCONSUMIDOR>João</NMCONSUMIDOR></root>").toUtf8()
        << QByteArray("text/plain") << QByteArray("true") << "true";
    QTest::newRow("RequisicaoHTTPS PUT json")
        << "https" << "put" << "{\"a\":1}" << "" << "json" << QByteArray("PUT")
        << QByteArray("application/json; charset=utf-8") << QByteArray("{\"a\":1}")
        << QByteArray("application/json; charset=utf-8") << QByteArray("{}") << "{}";
}

void TestHttp::plainExchange()
{
    QFETCH(QString, api);
    QFETCH(QString, method);
    QFETCH(QString, body);
    QFETCH(QString, header);
    QFETCH(QString, kind);
    QFETCH(QByteArray, sentMethod);
    QFETCH(QByteArray, sentType);
    QFETCH(QByteArray, sentBody);
    QFETCH(QByteArray, answerType);
    QFETCH(QByteArray, answerBytes);
    QFETCH(QString, answer);

    LocalHttpServer server(new QTcpServer);
    server.responseType = answerType;
    server.responseBody = answerBytes;
    QCOMPARE(call(api, server.url("http", "/ws/pedido"), method, body, header, "10", kind), answer);

    QCOMPARE(server.received.size(), 1);
    const auto& request = server.received.first();
    QCOMPARE(request.method, sentMethod);
    QCOMPARE(request.target, QByteArray("/ws/pedido"));
    QCOMPARE(request.headers.value("content-type"), sentType);
    QCOMPARE(request.body, sentBody);
    if (!header.isEmpty()) {
        QCOMPARE(request.headers.value("x-loja"), QByteArray("0001"));
        QCOMPARE(request.headers.value("x-terminal"), QByteArray("02"));
    }
    QCOMPARE(m_presenter->begins, 1);
    QCOMPARE(m_presenter->ends, 1);
}

void TestHttp::trustedCertificate_data()
{
    QTest::addColumn<bool>("fromIni");
    QTest::newRow("CA named by DELIVERY_HTTP_CA_FILE") << false;
    QTest::newRow("CA named by Http/CaFile in ZEL.INI") << true;
}

void TestHttp::trustedCertificate()
{
    QFETCH(bool, fromIni);
    const QString caFile = m_certificates.filePath(QStringLiteral("ca.pem"));
    if (fromIni) {
        // A relative name is taken beside the host executable.
        QVERIFY(QFile::copy(caFile, m_hostFolder->filePath(QStringLiteral("integrador-ca.pem"))));
        QSettings ini(m_hostFolder->filePath(QStringLiteral("ZEL.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Http/CaFile"), QStringLiteral("integrador-ca.pem"));
        ini.sync();
    } else {
        qputenv("DELIVERY_HTTP_CA_FILE", caFile.toLocal8Bit());
    }

    std::unique_ptr<LocalHttpServer> server(tlsServer());
    server->responseBody = "true";
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        QString url = server->url("https", "/isReadyToDeliver");
        url.replace(QStringLiteral("127.0.0.1"), host);
        QCOMPARE(Zel_requisicaohttp::RequisicaoHTTPS(url, "<root/>", "POST", "", "10", "", "xml"), QString("true"));
    }
    QCOMPARE(server->received.size(), 2);
    QCOMPARE(server->received.last().body, QByteArray("<root/>"));
}

void TestHttp::failures_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("server");   // tls, silent, closed, status500
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("untrusted certificate, no CA configured")
        << "https" << "tls" << "10" << QStringList{"certificado", "autoridade não confiável"};
    QTest::newRow("time-out, the server never answers")
        << "idhttp" << "silent" << "1" << QStringList{"Tempo esgotado (1 s)"};
    QTest::newRow("connection refused")
        << "idhttp" << "closed" << "10" << QStringList{"conexão recusada"};
    QTest::newRow("error status")
        << "https" << "status500" << "10" << QStringList{"erro HTTP 500", "falha interna no servidor"};
}

void TestHttp::failures()
{
    QFETCH(QString, api);
    QFETCH(QString, server);
    QFETCH(QString, timeout);
    QFETCH(QStringList, expected);

    std::unique_ptr<LocalHttpServer> responder;
    QString scheme = QStringLiteral("http");
    if (server == QLatin1String("tls")) {
        responder.reset(tlsServer());
        scheme = QStringLiteral("https");
    } else if (server != QLatin1String("closed")) {
        responder = std::make_unique<LocalHttpServer>(new QTcpServer);
        responder->answers = server != QLatin1String("silent");
        responder->status = 500;
        responder->responseBody = "  falha interna\n no servidor  ";
    }
    QString url;
    if (responder) {
        url = responder->url(scheme, "/ws/pedido?chave=SEGREDO");
    } else {
        QTcpServer probe;   // a port that was free a moment ago and has no listener now
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("http://127.0.0.1:%1/ws/pedido?chave=SEGREDO").arg(probe.serverPort());
        probe.close();
    }
    url.replace(QStringLiteral("://"), QStringLiteral("://usuario:senha@"));

    QElapsedTimer clock;
    clock.start();
    QString message;
    try {
        call(api, url, "POST", "P_FUNCAO=CreateRetailOrder", "", timeout, "xml");
        QFAIL("the call should have raised");
    } catch (const platform::Exception& error) {
        message = error.message();
    }
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    for (const QString& part : std::as_const(expected))
        QVERIFY2(message.contains(part), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("127.0.0.1")), qPrintable(message));
    for (const char* secret : {"SEGREDO", "senha", "usuario"})
        QVERIFY2(!message.contains(QLatin1String(secret)), qPrintable(message));
    QCOMPARE(m_presenter->begins, 1);
    QCOMPARE(m_presenter->ends, 1);
}

void TestHttp::inputDuringTheWaitIsDropped()
{
    LocalHttpServer silent(new QTcpServer);
    silent.answers = false;
    QPushButton saida(QStringLiteral("Saída"));
    saida.show();
    QVERIFY(QTest::qWaitForWindowExposed(&saida));
    int clicks = 0;
    connect(&saida, &QPushButton::clicked, this, [&clicks] { ++clicks; });

    // Three clicks and a key while the call waits for an answer that never comes.
    QTimer::singleShot(100, &saida, [&saida] {
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(&saida, Qt::LeftButton);
        QTest::keyClick(&saida, Qt::Key_Space);
    });
    QVERIFY_THROWS_EXCEPTION(platform::Exception,
                             Zel_idhttp::ConectaIdHttp(silent.url("http", "/lento"), "1", QString(), QString()));
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 0);

    // Once the call is over, the button works again.
    QTest::mouseClick(&saida, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(TestHttp)
#include "tst_http.moc"
