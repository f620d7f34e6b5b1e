/*
 * Sends one HTTP request and blocks its caller until the answer is decoded to text or a
 * platform::Exception with a Portuguese message is raised. send() checks the address, builds the
 * TLS settings (with an extra CA when one is configured), hands the body to QtNetwork through a
 * device that can be read once, and spins a local event loop under a deadline and a size limit.
 * The outcome is then sorted in a fixed order, because aborts, HTTP errors and refused redirects
 * can also appear as QtNetwork errors. The parsing helpers turn configured text into the timeout,
 * headers and CA path.
 */
#include "suite/support/HttpTransport.h"

#include "contracts/Presenter.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "suite/support/ZelIni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <memory>

namespace Support::Http {

namespace {

// Counted in QString characters after blanks are collapsed; the ellipsis comes on top, so a cut
// excerpt has 201.
constexpr int BodyExcerptLength = 200;

// Being noreturn, it lets callers end a branch with it and go on as if the condition were ruled
// out, with no return after it.
[[noreturn]] void fail(const QString& message)
{
    throw platform::Exception(message);
}

// The system store is read once; a configured CA is added to it, never in
// its place, so public services keep working beside a private integrator.
const QList<QSslCertificate>& systemCaCertificates()
{
    static const QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
    return certificates;
}

// Tries PEM first, then DER, since fromPath gives an empty list both for a missing file and for
// the wrong format. An empty result raises instead of falling back to the system store, so a
// mistyped path shows up as such and not as an untrusted certificate later.
QList<QSslCertificate> loadCaFile(const QString& path)
{
    QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty())
        certificates = QSslCertificate::fromPath(path, QSsl::Der);
    if (certificates.isEmpty())
        fail(QStringLiteral("O arquivo de certificados %1 não foi encontrado ou não contém certificados válidos.")
                 .arg(QDir::toNativeSeparators(path)));
    return certificates;
}

// Built anew for each request, so a changed CA setting applies from the next call; only the system
// list is kept between calls. The configured file is loaded even for a plain http address, and a
// bad one stops that call too.
QSslConfiguration sslConfiguration()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = extraCaFile();
    if (!caFile.isEmpty())
        ssl.setCaCertificates(systemCaCertificates() + loadCaFile(caFile));
    return ssl;
}

// Several codes share one sentence on purpose: a single untrusted chain often raises more than one
// of them, and send() drops repeated reasons by comparing these texts.
QString describeSslError(const QSslError& error)
{
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("certificado emitido por autoridade não confiável");
    case QSslError::HostNameMismatch:
        return QStringLiteral("o certificado não pertence a este servidor");
    case QSslError::CertificateExpired:
        return QStringLiteral("certificado expirado");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("certificado ainda não válido");
    case QSslError::CertificateRevoked:
        return QStringLiteral("certificado revogado");
    default:
        return error.errorString();
    }
}

// Used for what is left once send() has dealt with size, timeout, HTTP status, certificate and
// redirect, so its texts speak of the connection alone. An unlisted code keeps its number in the
// message.
QString describeNetworkError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("conexão recusada pelo servidor");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("servidor não encontrado");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // closed before answering; not sent again
        return QStringLiteral("o servidor encerrou a conexão antes de responder");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("comunicação cancelada");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("rede indisponível");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("falha no servidor proxy");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("redirecionamento recusado");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("resposta fora do protocolo HTTP");
    default:
        return QStringLiteral("erro de rede %1").arg(int(error));
    }
}

// The name ends at a quote, a semicolon or a blank: both charset=utf-8; x=1 and charset="utf-8"
// give utf-8. No charset gives an empty string.
QString charsetOf(const QByteArray& contentType)
{
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*"?([^";\s]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Qt's own decoder is tried first; which names it knows depends on how Qt was built, so the
// platform code page is matched by name as a second chance. A missing or unknown charset is read
// as UTF-8, where invalid bytes become replacement characters rather than an error.
QString decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    const QString charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
        if (charset.compare(platform::codePageName(), Qt::CaseInsensitive) == 0)
            return platform::fromCodePage(body);
    }
    return QString::fromUtf8(body);
}

QString excerpt(const QString& text)
{
    const QString simplified = text.simplified();
    if (simplified.size() <= BodyExcerptLength)
        return simplified;
    return simplified.left(BodyExcerptLength) + QChar(0x2026);
}

// The request body, readable once. QtNetwork sends a request again by
// itself when the connection closes before an answer; a body it cannot
// rewind makes that a failure instead, so the peer gets each press once.
class OneShotBody : public QIODevice {
public:
    // Opened at once because QtNetwork needs a readable device when the request is handed over.
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    // Declared random-access although it refuses to go back: QtNetwork by default buffers a
    // sequential upload, and such a copy could be rewound and sent again.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    // Rewinding works until the first byte has been handed out, and fails from then on.
    bool reset() override { return !m_started && QIODevice::reset(); }
    // A seek to the current position moves nothing and stays allowed after the start; any other
    // then fails, as it would be another way to rewind.
    bool seek(qint64 position) override { return (!m_started || position == pos()) && QIODevice::seek(position); }

protected:
    // Copies from the base class's position: with 10 bytes and position 8, a request for 64 yields
    // 2, and the next one yields 0. The started flag is set just before bytes leave, which is what
    // closes reset() and seek().
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_bytes.size()) - pos());
        if (n <= 0)
            return 0;
        m_started = true;
        memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    // Goes from false to true once and is never cleared; clearing it would let the same body be
    // sent twice.
    bool m_started = false;
};

QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(QLocale::c().toString(double(bytes) / (1024 * 1024), 'g', 3));
    return QStringLiteral("%1 KB").arg(QLocale::c().toString(double(bytes) / 1024, 'g', 3));
}

// An error page in HTML is told by its words, not its markup.
QString pageText(const QString& html)
{
    // The back-reference makes a script end at its own closing tag, and the lazy match stops at
    // the first one, so text between two scripts is kept. This must run before the tags are
    // removed, or the script's code would be left as words.
    static const QRegularExpression hidden(QStringLiteral(R"(<(script|style)\b[^>]*>.*?</\1\s*>)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Caps the work of the expressions on a huge page; the message shows only a short excerpt
    // anyway.
    QString text = html.left(16 * 1024);
    text.remove(hidden);
    // A blank, not nothing, so that words in neighbouring table cells do not run together;
    // excerpt() collapses the surplus.
    text.replace(tag, QStringLiteral(" "));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Decoded after the tags are gone, otherwise an escaped "<" in the text would be taken for the
    // start of a tag.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // Must stay last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand earlier
    // would turn it into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// Keyboard and mouse input that arrives while an answer is awaited is
// dropped, not held back: a cashier who clicks "Saída" three times during a
// slow call must not get three departures afterwards. A dialog that opens
// during the wait (a board refresh error, say) still gets its input.
class InputDiscard : public QObject {
public:
    // Installed on the application, so it sees input bound for any widget. The dialog that is
    // modal now is remembered as the mark of the screen that is waiting.
    InputDiscard() : m_modal(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
    ~InputDiscard() override { qApp->removeEventFilter(this); }

protected:
    // Returning true swallows the event. Once another dialog becomes the active modal one, the
    // comparison fails and input passes; when that dialog closes, dropping resumes. Paint, timer
    // and close events are not in the list and go through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return QApplication::activeModalWidget() == m_modal;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Turns null if that dialog is destroyed during the wait; with no other modal dialog open both
    // sides are then null, and input is still dropped.
    QPointer<QWidget> m_modal;
};

} // namespace

// " 45 " gives 45; an empty text, "abc", "30s", "0" and "-5" all give the default, so the result
// is usable as a deadline without further checks.
int timeoutFromText(const QString& text)
{
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : DefaultTimeoutSeconds;
}

// User name, password, query and fragment are cut because messages reach the screen and these
// parts can carry credentials. Use it for every address put in a message.
QString urlForMessages(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Raises on the first malformed line, so the caller gets either all headers or none. Order and
// repeated names are kept in the list.
QList<QPair<QByteArray, QByteArray>> parseHeaderLines(const QString& lines)
{
    // The pair comes first in the alternation; otherwise CR LF would count as two breaks and the
    // line number in the error message would be wrong.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
    QList<QPair<QByteArray, QByteArray>> headers;
    const QStringList all = lines.split(lineBreak);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString line = all.at(i).trimmed();
        if (line.isEmpty())
            continue;
        // Only the first colon separates, so "X-Hora: 10:30" has the value "10:30". A missing or
        // leading colon leaves the name empty, which the token test then rejects.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString name = colon > 0 ? line.left(colon).trimmed() : QString();
        if (!token.match(name).hasMatch())
            fail(QStringLiteral("Cabeçalho HTTP inválido na linha %1: use o formato \"Nome: valor\".").arg(i + 1));
        // The token test admits ASCII alone, so Latin-1 loses nothing in the name; the value may
        // hold accents and goes as UTF-8.
        headers.append({name.toLatin1(), line.mid(colon + 1).trimmed().toUtf8()});
    }
    return headers;
}

// The environment wins over the INI file. A relative path from the environment is resolved against
// the working directory, one from the INI against the INI's own folder. An empty result means the
// system store alone.
QString extraCaFile()
{
    const QString fromEnvironment = qEnvironmentVariable("DELIVERY_HTTP_CA_FILE").trimmed();
    if (!fromEnvironment.isEmpty())
        return QFileInfo(fromEnvironment).absoluteFilePath();

    const Geralzel::ZelIni ini = Geralzel::ZelIni::read(Geralzel::zelIniPath());
    const QString fromIni = ini.value(QStringLiteral("Http"), QStringLiteral("CaFile")).value_or(QString()).trimmed();
    if (fromIni.isEmpty())
        return {};
    // A relative name is the file's neighbour.
    return QFileInfo(ini.path()).absoluteDir().absoluteFilePath(fromIni);
}

// Every failure leaves by exception, so a returned text, even an empty one, means an answer
// arrived complete with no error or redirect status. Other events run during the wait, so callers
// must expect timers to fire and their own state to be touched before this returns.
QString send(const Request& request)
{
    const QUrl url(request.url.trimmed());
    const QString shownUrl = urlForMessages(url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        fail(QStringLiteral("Endereço inválido para a comunicação HTTP: \"%1\".").arg(shownUrl));
    // Without an application object the event loop below could not run.
    if (!QCoreApplication::instance())
        fail(QStringLiteral("A comunicação com %1 exige a aplicação em execução.").arg(shownUrl));

    QNetworkRequest networkRequest(url);
    networkRequest.setSslConfiguration(sslConfiguration());
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 only: the once-only body (OneShotBody) is proven on it, and the
    // courier services need nothing of HTTP/2.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (!request.contentType.isEmpty())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    // Set after the content type, and setRawHeader replaces an earlier value: a Content-Type among
    // these headers wins, and of a repeated name the last one is sent.
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    const int timeoutSeconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : DefaultTimeoutSeconds;
    const qint64 maxAnswer = request.maxAnswerBytes > 0 ? request.maxAnswerBytes : DefaultMaxAnswerBytes;
    ScopedWait wait(QStringLiteral("Aguardando resposta de %1").arg(url.host()));

    // Declared before the manager and the reply so that it is destroyed after them; QtNetwork
    // reads from it while the request is running.
    OneShotBody upload(request.body);
    // A manager of its own: a fresh connection, nothing kept from an earlier call.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply;
    // A GET that carries a body cannot go through get(), so it takes the custom request path
    // below.
    if (request.method == "GET" && request.body.isEmpty()) {
        reply.reset(manager.get(networkRequest));
    } else {
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, upload.size());
        if (request.method == "POST")
            reply.reset(manager.post(networkRequest, &upload));
        else if (request.method == "PUT")
            reply.reset(manager.put(networkRequest, &upload));
        else
            reply.reset(manager.sendCustomRequest(networkRequest, request.method, &upload));
    }

    QList<QSslError> sslErrors;
    // Errors are only collected for the message. Nothing here tells QtNetwork to ignore them, so
    // the handshake still fails.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                     [&sslErrors](const QList<QSslError>& errors) { sslErrors += errors; });

    // The answer is taken as it arrives, in small steps, and no further than
    // the limit: an endless or enormous answer costs the limit, not the answer.
    QByteArray body;
    bool tooLarge = false;
    // With its buffer full, QtNetwork stops reading from the socket, so memory stays near the
    // limit plus 64 KB even if the server sends faster than take() drains.
    reply->setReadBufferSize(64 * 1024);
    // The flag is set before abort(), which emits finished at once; it also stops take() and later
    // tells this abort from a lost connection.
    const auto refuse = [&] {
        tooLarge = true;
        reply->abort();
    };
    const auto take = [&] {
        while (!tooLarge && reply->bytesAvailable() > 0) {
            // Reads at most one byte past the limit: with a limit of 10, an answer of 10 bytes
            // passes and the 11th byte proves it too large.
            body += reply->read(qMin(reply->bytesAvailable(), maxAnswer + 1 - body.size()));
            if (body.size() > maxAnswer)
                refuse();
        }
    };
    // A declared length over the limit is refused before the body is taken. Without a usable
    // Content-Length, the count in take() decides alone.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxAnswer)
            refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);

    // Paint and timer events go on (the screen repaints, the board timer may
    // fire); keyboard and mouse input are dropped until the answer is in.
    bool timedOut = false;
    QEventLoop loop;
    // Bounds the whole exchange and is not restarted by progress, so a server that trickles bytes
    // cannot hold the caller past it.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutSeconds * 1000);
    // A reply that is already finished has emitted its signal, and a loop started now would wait
    // for a quit that has passed.
    if (!reply->isFinished()) {
        // Lives only inside this block, so the operator's input works again before any error
        // raised below can be shown.
        std::unique_ptr<InputDiscard> discard;
        // Input belongs to the screen's thread; a caller on a thread of its own takes none.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())
            && QThread::currentThread() == QCoreApplication::instance()->thread())
            discard = std::make_unique<InputDiscard>();
        loop.exec();
    }
    deadline.stop();
    // The wait can also end because the application or the calling thread is
    // quitting: the answer is not in, and that is no success.
    if (!reply->isFinished()) {
        reply->abort();
        fail(QStringLiteral("A espera pela resposta de %1 foi interrompida antes do fim; a resposta não foi recebida.")
                 .arg(shownUrl));
    }
    // Fetches bytes still buffered when finished arrived. It can itself pass the limit, hence the
    // size check comes after it.
    take();

    // Size and timeout come first because both end in abort(), which leaves a "cancelled" error
    // that would hide the real cause.
    if (tooLarge)
        fail(QStringLiteral("A resposta de %1 passou do limite de %2 e foi recusada; nada além disso foi lido.")
                 .arg(shownUrl, sizeText(maxAnswer)));

    if (timedOut || reply->error() == QNetworkReply::TimeoutError)
        fail(QStringLiteral("Tempo esgotado (%1 s) aguardando a resposta de %2.")
                 .arg(QString::number(timeoutSeconds), shownUrl));

    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    // Tested before the reply's error, since QtNetwork reports these statuses as errors too and
    // the server's own words tell more. With no HTTP answer the status is 0 and falls through to
    // the checks below.
    if (status >= 400) {
        QString page = decodeBody(body, contentType);
        if (contentType.toLower().contains("html"))
            page = pageText(page);
        const QString text = excerpt(page);
        // One-pass arg(): a percent-encoded URL must not be read as a place marker.
        const QString code = QString::number(status);
        fail(text.isEmpty()
                 ? QStringLiteral("O servidor %1 respondeu com o erro HTTP %2.").arg(shownUrl, code)
                 : QStringLiteral("O servidor %1 respondeu com o erro HTTP %2: %3").arg(shownUrl, code, text));
    }

    if (reply->error() == QNetworkReply::SslHandshakeFailedError || !sslErrors.isEmpty()) {
        QStringList reasons;
        for (const QSslError& error : std::as_const(sslErrors)) {
            const QString reason = describeSslError(error);
            if (!reasons.contains(reason))
                reasons << reason;
        }
        // A handshake can fail with no certificate error listed, for instance when the two sides
        // share no protocol version.
        if (reasons.isEmpty())
            reasons << QStringLiteral("falha na negociação segura");
        fail(QStringLiteral("Falha na verificação do certificado de segurança de %1: %2.")
                 .arg(shownUrl, reasons.join(QStringLiteral("; "))));
    }

    // Followed, a redirect would send the request a second time, to an
    // address the store did not configure (and perhaps without encryption).
    // QtNetwork reports a 307 or 308 as a failure to send the body again.
    if (status >= 300 && status < 400) {
        QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (location.isEmpty())
            location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed());
        // A relative Location is resolved against the address called. No target, or the same
        // address again, gets the plain status message below.
        const QUrl target = location.isEmpty() ? QUrl() : url.resolved(location);
        const QString code = QString::number(status);
        if (target.isEmpty() || target == url)
            fail(QStringLiteral("O servidor %1 respondeu com o código HTTP %2 em vez de uma resposta.")
                     .arg(shownUrl, code));
        const bool plain = scheme == QLatin1String("https") && target.scheme().toLower() != QLatin1String("https");
        fail(QStringLiteral("O servidor %1 redirecionou a chamada para %2%3; redirecionamento recusado, a chamada não "
                            "foi repetida lá.")
                 .arg(shownUrl, urlForMessages(target), plain ? QStringLiteral(" (sem criptografia)") : QString()));
    }

    // A known status means the headers had arrived, so the answer was cut midway; without one,
    // describeNetworkError() says the server closed before answering.
    if (reply->error() == QNetworkReply::RemoteHostClosedError && statusAttribute.isValid())
        fail(QStringLiteral("Falha na comunicação com %1: o servidor encerrou a conexão no meio da resposta.")
                 .arg(shownUrl));
    if (reply->error() != QNetworkReply::NoError)
        fail(QStringLiteral("Falha na comunicação com %1: %2.").arg(shownUrl, describeNetworkError(reply->error())));

    return decodeBody(body, contentType);
}

} // namespace Support::Http
