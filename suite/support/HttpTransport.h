#pragma once
// The one HTTP exchange behind Zel_idhttp and Zel_requisicaohttp: QtNetwork,
// certificates verified, each request sent once, the answer read no further
// than a limit, a local event loop that repaints but takes no user input
// while it waits, failures raised as platform::Exception.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace Support::Http {

inline constexpr int DefaultTimeoutSeconds = 20;
// Far above any answer the courier services give (a few kilobytes); an
// answer beyond it is refused without being read further.
inline constexpr qint64 DefaultMaxAnswerBytes = 2 * 1024 * 1024;

struct Request {
    QString url;
    QByteArray method = "GET";                     // GET, POST or PUT
    QByteArray body;                               // sent as is
    QByteArray contentType;                        // empty: no Content-Type header
    QList<QPair<QByteArray, QByteArray>> headers;  // extra headers, applied last
    int timeoutSeconds = DefaultTimeoutSeconds;    // whole exchange
    qint64 maxAnswerBytes = DefaultMaxAnswerBytes; // answer body, after any decompression
};

// Seconds from the callers' text argument; empty, invalid or not positive gives 20.
int timeoutFromText(const QString& text);

// scheme://host[:port]/path only: messages never carry user, password,
// query string or fragment, where integrators put their keys.
QString urlForMessages(const QUrl& url);

// Extra "Name: value" lines (CR/LF separated); a malformed line raises,
// naming its number but not its content (it may hold a credential).
QList<QPair<QByteArray, QByteArray>> parseHeaderLines(const QString& lines);

// The CA file added to the system ones: env DELIVERY_HTTP_CA_FILE over the
// key Http/CaFile of ZEL.INI (a relative name is beside that file).
// Empty when none is set.
QString extraCaFile();

// Sends the request once and waits for the answer, decoded per its charset
// (UTF-8 by default). Raises on refusal, time-out, TLS failure, a connection
// closed before the answer is complete, status >= 400, a redirect (never
// followed: the request would go out a second time, elsewhere) and an answer
// larger than maxAnswerBytes. A request is never sent again by the transport.
QString send(const Request& request);

} // namespace Support::Http
