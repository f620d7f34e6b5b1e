// The support package's HTTP transport against a real server on 127.0.0.1.
// The server lives on the test's own thread: the transport's local event
// loop is what serves it while the call waits.
#include "contracts/Presenter.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "suite/support/HttpTransport.h"
#include "tests/support/FaultyHttpPeer.h"
#include "tests/support/RecordingHttpServer.h"
#include "tests/support/TestCertificates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QPushButton>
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
#include <QTimer>
#include <QtTest>

#include <memory>

// Drives ConectaIdHttp and RequisicaoHTTPS over real loopback connections and checks what the
// server received, the text returned, or the message of the exception raised. Most tests go
// through call(), which picks the entry point from a table column, so one test body serves both.
// init() and cleanup() run around each data row, giving it its own host folder and a presenter
// whose counters start at zero. That is why the tests can expect exactly one beginWait() and one
// endWait(). The metatype declaration lets a Fault be stored in a data table column.
Q_DECLARE_METATYPE(FaultyHttpPeer::Fault)

namespace {

using LocalHttpServer = RecordingHttpServer;

// Takes the place of the real presenter during a row. It shows nothing and counts the waits, so a
// wait left open shows up as begins and ends that differ.
class CountingPresenter : public Support::Presenter {
public:
    bool showMessage(const Support::MessageRequest&) override { return false; }
    void beginWait(const QString&) override { ++begins; }
    void endWait() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// The idhttp branch drops method, header and kind: that function takes none of them, and the verb
// follows from the body, GET when it is empty and POST otherwise. The two functions also take
// their arguments in different orders, with the time-out second in one and fifth in the other.
QString call(const QString& api, const QString& url, const QString& method, const QString& body, const QString& header,
             const QString& timeout, const QString& kind)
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
    void faultyPeers_data();
    void faultyPeers();
    void answerLimit_data();
    void answerLimit();
    void hugeAnswerCostsTheLimitNotTheAnswer();
    void redirectIsNotFollowed_data();
    void redirectIsNotFollowed();

private:
    LocalHttpServer* tlsServer();

    TestCertificates m_certificates;
    // Held by pointer so that cleanup() can delete the folder after each row and init() can make a
    // new one.
    std::unique_ptr<QTemporaryDir> m_hostFolder;
    // Kept under its concrete type because the tests read the counters, which the
    // Support::Presenter interface does not have.
    std::shared_ptr<CountingPresenter> m_presenter;
    std::shared_ptr<Support::Presenter> m_previousPresenter;
};

void TestHttp::initTestCase()
{
    // A proxy taken from the environment could draw the requests away from the loopback servers.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    // A CA file inherited from the shell could change the outcome of the row that expects a
    // certificate error with no CA configured.
    qunsetenv("DELIVERY_HTTP_CA_FILE");

    // make() reports by text: empty means success, anything else is the reason and becomes the
    // failure message.
    const QString failure = m_certificates.make();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestHttp::init()
{
    // An empty host folder: no ZEL.INI left over by another test reaches these calls.
    m_hostFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_hostFolder->isValid());
    // From here on the host's folder is the temporary one, which is where trustedCertificate()
    // puts its ZEL.INI.
    platform::setHostExecutableOverride(m_hostFolder->path(), QStringLiteral("ZelHost"));
    m_presenter = std::make_shared<CountingPresenter>();
    // setPresenter() hands back the presenter it replaces, and cleanup() needs that one to restore
    // it.
    m_previousPresenter = Support::setPresenter(m_presenter);
}

void TestHttp::cleanup()
{
    // Some tests set this variable and do not clear it themselves. Clearing it here also covers a
    // row that stopped early on a failed check.
    qunsetenv("DELIVERY_HTTP_CA_FILE");
    Support::setPresenter(m_previousPresenter);
    // Drop the override before the folder is deleted, so that the host path does not point to a
    // folder that is gone.
    platform::setHostExecutableOverride(QString());
    m_hostFolder.reset();
}

// The caller owns the server returned; both callers put it in a unique_ptr at once.
LocalHttpServer* TestHttp::tlsServer()
{
    return m_certificates.newServer();
}

// Only a positive number counts, with blanks around it ignored. Empty text, words, zero and
// negative numbers all give 20 seconds.
void TestHttp::timeoutFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");
    // This result equals the fallback, so it is the next row, with 10, that shows the text is
    // really read.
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

// The columns fall into three groups: api to kind are the arguments of call(), the sent ones are
// what the server must have recorded, and the answer ones are the reply's type and bytes, followed
// by the text the caller must get from them.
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
    // With no body the request goes out as GET and without a content type. The reply names no
    // charset, so the two bytes of "ã" must be read as UTF-8.
    QTest::newRow("ConectaIdHttp GET, answer in UTF-8 by default")
        << "idhttp"
        << ""
        << ""
        << ""
        << "" << QByteArray("GET") << QByteArray() << QByteArray() << QByteArray("application/json")
        << QByteArray("{\"order\": \"S\u00e3o Paulo\"}") << QStringLiteral("{\"order\": \"São Paulo\"}");
    // The form is already percent-encoded and must arrive byte for byte: %20%26%20 may not be
    // encoded again. In the reply the single byte E3 is "ã" only if the declared ISO-8859-1 is
    // obeyed.
    QTest::newRow("ConectaIdHttp POST of the form")
        << "idhttp"
        << "" << form << ""
        << "" << QByteArray("POST") << QByteArray("application/x-www-form-urlencoded") << form.toLatin1()
        << QByteArray("text/html; charset=ISO-8859-1") << QByteArray("N\xe3o") << QStringLiteral("Não");
    // The header argument carries two fields parted by CR LF, and each must arrive as a header of
    // its own. The body leaves as UTF-8, in line with the charset in the content type.
    QTest::newRow("RequisicaoHTTPS POST xml with an extra header")
        << "https"
        << "POST" << QStringLiteral("<root><NMCONSUMIDOR>João</NMCONSUMIDOR></root>")
        << "X-Loja: 0001\r\nX-Terminal: 02"
        << "xml" << QByteArray("POST") << QByteArray("application/xml; charset=utf-8")
        << QStringLiteral("<root><NMCONSUMIDOR>João</NMCONSUMIDOR></root>").toUtf8() << QByteArray("text/plain")
        << QByteArray("true") << "true";
    // The method is given in lower case and must reach the server as PUT.
    QTest::newRow("RequisicaoHTTPS PUT json")
        << "https"
        << "put"
        << "{\"a\":1}"
        << ""
        << "json" << QByteArray("PUT") << QByteArray("application/json; charset=utf-8") << QByteArray("{\"a\":1}")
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
    // Names are looked up in lower case. A header that was not sent reads as an empty array, which
    // is what the GET row expects.
    QCOMPARE(request.headers.value("content-type"), sentType);
    QCOMPARE(request.body, sentBody);
    if (!header.isEmpty()) {
        QCOMPARE(request.headers.value("x-loja"), QByteArray("0001"));
        QCOMPARE(request.headers.value("x-terminal"), QByteArray("02"));
    }
    // One call opens the wait once and closes it once.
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
    const QString caFile = m_certificates.caFile();
    if (fromIni) {
        // A relative name is taken beside the host executable.
        QVERIFY(QFile::copy(caFile, m_hostFolder->filePath(QStringLiteral("integrador-ca.pem"))));
        QSettings ini(m_hostFolder->filePath(QStringLiteral("ZEL.INI")), QSettings::IniFormat);
        // The slash makes Http the section and CaFile the key inside it. The sync() that follows
        // puts the file on disk before the call reads it.
        ini.setValue(QStringLiteral("Http/CaFile"), QStringLiteral("integrador-ca.pem"));
        ini.sync();
    } else {
        qputenv("DELIVERY_HTTP_CA_FILE", caFile.toLocal8Bit());
    }

    std::unique_ptr<LocalHttpServer> server(tlsServer());
    server->responseBody = "true";
    // The certificate has to match the host in the URL, so it must be valid for the address and
    // for the name. Each pass makes one request, hence the two counted below.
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
    QTest::addColumn<QString>("server"); // tls, silent, closed, status500
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("untrusted certificate, no CA configured")
        << "https"
        << "tls"
        << "10" << QStringList{"certificado", "autoridade não confiável"};
    // The message must quote the time-out in force, here the 1 second passed in.
    QTest::newRow("time-out, the server never answers") << "idhttp"
                                                        << "silent"
                                                        << "1" << QStringList{"Tempo esgotado (1 s)"};
    QTest::newRow("connection refused") << "idhttp"
                                        << "closed"
                                        << "10" << QStringList{"conexão recusada"};
    // The server's text has a line break and extra blanks, "  falha interna\n no servidor  ", and
    // must appear in the message as a single tidy phrase.
    QTest::newRow("error status") << "https"
                                  << "status500"
                                  << "10" << QStringList{"erro HTTP 500", "falha interna no servidor"};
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
        // Both "silent" and "status500" get a plain server. The silent one has the same status and
        // body set, but they are not sent because answers is false.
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
        QTcpServer probe; // a port that was free a moment ago and has no listener now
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
    // The limit lies between the 1 second of the silent row and the 10 seconds of the others, so a
    // failure noticed only when its time-out expires does not pass.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    for (const QString& part : std::as_const(expected))
        QVERIFY2(message.contains(part), qPrintable(message));
    // The message must still say which host failed, although the credentials and the query are
    // left out.
    QVERIFY2(message.contains(QStringLiteral("127.0.0.1")), qPrintable(message));
    for (const char* secret : {"SEGREDO", "senha", "usuario"})
        QVERIFY2(!message.contains(QLatin1String(secret)), qPrintable(message));
    // The wait must be closed when the call raises too, not only when it returns.
    QCOMPARE(m_presenter->begins, 1);
    QCOMPARE(m_presenter->ends, 1);
}

void TestHttp::inputDuringTheWaitIsDropped()
{
    LocalHttpServer silent(new QTcpServer);
    silent.answers = false;
    QPushButton saida(QStringLiteral("Saída"));
    saida.show();
    // The button must be on screen before it is sent clicks.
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
    // Give input that was merely held back a chance to arrive, so that a count of zero means
    // dropped and not postponed.
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 0);

    // Once the call is over, the button works again.
    QTest::mouseClick(&saida, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

// Each fault is listed once for each entry point, since both must report it in the same words.
void TestHttp::faultyPeers_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<FaultyHttpPeer::Fault>("fault");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");

    using F = FaultyHttpPeer::Fault;
    for (const QString& api : {QStringLiteral("idhttp"), QStringLiteral("https")}) {
        // The prefix keeps the row names apart, as in "idhttp: closes without answering" and
        // "https: closes without answering".
        const QByteArray tag = api.toLatin1() + ": ";
        // Sent once: the transport must not try again on a fresh connection.
        QTest::newRow(tag + "closes without answering")
            << api << F::ClosesWithoutAnswer << QStringList{"encerrou a conexão antes de responder"} << QStringList{};
        QTest::newRow(tag + "closes in the middle of the answer")
            << api << F::ClosedMidAnswer << QStringList{"encerrou a conexão no meio da resposta"}
            << QStringList{"order"};
        // The page must be reduced to its readable words: no tags, no style rules, and the entity
        // turned back into a plain "&".
        QTest::newRow(tag + "500 with an HTML page, told by its words")
            << api << F::ErrorPage
            << QStringList{"erro HTTP 500: 500 Internal Server Error Internal Server Error The server encountered an "
                           "internal error & could not complete your request."}
            << QStringList{"<", "color", "&amp;"};
        // Bytes that are not HTTP count as no answer at all, hence the same message as for a peer
        // that just closes.
        QTest::newRow(tag + "garbage instead of HTTP")
            << api << F::Garbage << QStringList{"encerrou a conexão antes de responder"} << QStringList{};
        QTest::newRow(tag + "1.5 GiB answer refused at the limit")
            << api << F::Huge << QStringList{"passou do limite de 2 MB e foi recusada"} << QStringList{};
    }
}

void TestHttp::faultyPeers()
{
    QFETCH(QString, api);
    QFETCH(FaultyHttpPeer::Fault, fault);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);

    FaultyHttpPeer peer(fault);
    QVERIFY(peer.listening());
    QElapsedTimer clock;
    clock.start();
    QString message;
    try {
        call(api, peer.url("/ws/pedido"), "POST", "P_FUNCAO=CreateRetailOrder", "", "10", "xml");
        QFAIL("the call should have raised");
    } catch (const platform::Exception& error) {
        message = error.message();
    }
    // As every row allows 10 seconds, a fault must be noticed when it happens and not by waiting
    // for the time-out.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    for (const QString& part : std::as_const(expected))
        QVERIFY2(message.contains(part), qPrintable(message));
    for (const QString& part : std::as_const(absent))
        QVERIFY2(!message.contains(part), qPrintable(message));
    // The request is a POST that creates an order, so sending it again could create a second one.
    QCOMPARE(peer.requests(), 1);
    QCOMPARE(m_presenter->begins, 1);
    QCOMPARE(m_presenter->ends, 1);
}

void TestHttp::answerLimit_data()
{
    // Qt Test checks the type of each cell against its column, so DefaultMaxAnswerBytes has to
    // stay a qint64, also after adding 1.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // The limit is inclusive: an answer of exactly that many bytes is returned, and one with a
    // single byte more raises.
    QTest::newRow("exactly the limit is read") << Support::Http::DefaultMaxAnswerBytes << true;
    QTest::newRow("one byte more is refused") << Support::Http::DefaultMaxAnswerBytes + 1 << false;
}

void TestHttp::answerLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    LocalHttpServer server(new QTcpServer);
    server.responseBody = QByteArray(size, 'a');
    if (read) {
        // The body is all "a", one byte and one QString character each, so the length of the text
        // can be compared with the number of bytes sent.
        QCOMPARE(Zel_idhttp::ConectaIdHttp(server.httpUrl("/ws"), "10", "P=1", QString()).size(), size);
    } else {
        QVERIFY_THROWS_EXCEPTION(platform::Exception,
                                 Zel_idhttp::ConectaIdHttp(server.httpUrl("/ws"), "10", "P=1", QString()));
    }
    // Refusing the answer must not lead to another attempt, so both rows see a single request.
    QCOMPARE(server.received.size(), 1);
}

namespace {

// Returns the number from one line of the process status, or -1 if the file or the field is not
// there. The field is passed with its colon: for "VmRSS:" the line "VmRSS:   51200 kB" is cut to
// "51200 kB" and gives 51200.
qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go, because files under /proc report a size of zero and a loop that stops at the
    // reported end could finish too soon.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

// The peer streams 1.5 GiB; the call reads no more than the limit, so the
// process's peak stays near where it was (it once read the whole answer).
void TestHttp::hugeAnswerCostsTheLimitNotTheAnswer()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory in quarantine: the peak measures it, not the call");
#endif
    FaultyHttpPeer peer(FaultyHttpPeer::Fault::Huge);
    // Writing 5 to this file makes Linux lower the recorded peak, VmHWM, to the current resident
    // size. Without it the peak could stem from an earlier test.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        QSKIP("the peak resident size cannot be reset here");
    // QFile buffers the write, so the reset may reach the kernel only here. It has to happen
    // before the first measurement and the calls.
    clear.close();
    const qint64 before = statusKilobytes("VmRSS:");
    for (const QString& api : {QStringLiteral("idhttp"), QStringLiteral("https")})
        QVERIFY_THROWS_EXCEPTION(platform::Exception, call(api, peer.url("/ws"), "POST", "P=1", "", "10", "xml"));
    const qint64 peak = statusKilobytes("VmHWM:");
    // Both values are in kB, so the peak may rise by less than 48 MiB. That leaves room for
    // buffers but not for an answer of 1536 MiB.
    QVERIFY2(peak - before < 48 * 1024, qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(before).arg(peak)));
    // Memory alone would not tell a dropped connection from an answer read and thrown away. The
    // peer must have been cut off long before it had sent everything.
    QVERIFY2(peer.bytesSent() < 256 * 1024 * 1024, qPrintable(QString::number(peer.bytesSent())));
}

void TestHttp::redirectIsNotFollowed_data()
{
    QTest::addColumn<bool>("fromHttps");
    QTest::addColumn<int>("status");
    // With 307 and 308 a client that follows repeats the method and the body, so the data posted
    // would go to the other address, here without encryption. A 302 is usually followed with a
    // GET.
    QTest::newRow("https to plain http, 307 keeps the body") << true << 307;
    QTest::newRow("https to plain http, 302") << true << 302;
    QTest::newRow("http to http, 308") << false << 308;
}

void TestHttp::redirectIsNotFollowed()
{
    QFETCH(bool, fromHttps);
    QFETCH(int, status);
    // With the CA accepted, the https rows get past the handshake, so the redirect is the only
    // thing left to fail.
    qputenv("DELIVERY_HTTP_CA_FILE", m_certificates.caFile().toLocal8Bit());
    LocalHttpServer elsewhere(new QTcpServer);
    std::unique_ptr<LocalHttpServer> service(fromHttps ? tlsServer() : new LocalHttpServer(new QTcpServer));
    // The lambda holds references to status and elsewhere. Both are declared before service and so
    // outlive it.
    service->responder = [&](const RecordingHttpServer::Received&) {
        RecordingHttpServer::Answer a;
        a.status = status;
        a.body = "moved";
        a.headers = {{"Location", elsewhere.httpUrl("/outro?chave=SEGREDO").toLatin1()}};
        return a;
    };
    QString message;
    try {
        call("https", service->url(fromHttps ? "https" : "http", "/isReadyToDeliver"), "POST", "<root/>", "", "10",
             "xml");
        QFAIL("the call should have raised");
    } catch (const platform::Exception& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("redirecionamento recusado")), qPrintable(message));
    // The target is named up to its path; its query holds the key and must be left out, as checked
    // below.
    QVERIFY2(message.contains(elsewhere.httpUrl("/outro")), qPrintable(message));
    // The target is plain http in every row, but the remark is due only when the call began on
    // https and would have lost its encryption.
    QCOMPARE(message.contains(QStringLiteral("(sem criptografia)")), fromHttps);
    QVERIFY2(!message.contains(QStringLiteral("SEGREDO")), qPrintable(message));
    QCOMPARE(service->received.size(), 1);
    // The refusal must come before the other server is contacted, not after its reply.
    QCOMPARE(elsewhere.received.size(), 0);
}

// The test with the QPushButton needs a QApplication, which the guiless variant of this macro does
// not create.
QTEST_MAIN(TestHttp)
#include "tst_http.moc"
