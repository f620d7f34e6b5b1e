// Zel_requisicaohttp: document calls (XML or JSON) to integrators over HTTPS.
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "suite/support/HttpTransport.h"

namespace Zel_requisicaohttp {

namespace {

QByteArray contentTypeFor(const QString& kind, bool hasBody)
{
    const QString k = kind.trimmed().toLower();
    if (k == QLatin1String("xml"))
        return "application/xml; charset=utf-8";
    if (k == QLatin1String("json"))
        return "application/json; charset=utf-8";
    return hasBody ? QByteArray("text/plain; charset=utf-8") : QByteArray();
}

} // namespace

// header: extra "Name: value" lines, applied after the content type so an
// integrator that needs another one can have it. extra is kept for the
// callers' argument list and carries nothing.
QString RequisicaoHTTPS(const QString& url, const QString& body, const QString& method, const QString& header,
                        const QString& timeoutSeconds, const QString& extra, const QString& contentKind)
{
    Q_UNUSED(extra);
    const QByteArray verb = method.trimmed().toUpper().toLatin1();
    if (verb != "POST" && verb != "GET" && verb != "PUT")
        throw platform::Exception(QStringLiteral("Método HTTP não suportado: \"%1\".").arg(method));

    Support::Http::Request request;
    request.url = url;
    request.method = verb;
    request.body = body.toUtf8();
    request.contentType = contentTypeFor(contentKind, !body.isEmpty());
    request.headers = Support::Http::parseHeaderLines(header);
    request.timeoutSeconds = Support::Http::timeoutFromText(timeoutSeconds);
    return Support::Http::send(request);
}

} // namespace Zel_requisicaohttp
