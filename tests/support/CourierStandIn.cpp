/*
 * Each answer function inspects one received request and builds the reply in memory, without
 * touching a socket, so a server or a test can call it directly. The refuse flag turns an
 * otherwise good request into that service's way of saying no. The only state is two function
 * statics, the last order number and the set of keys taken; they last as long as the process and
 * are shared by its callers.
 */
#include "tests/support/CourierStandIn.h"

#include <QSet>

#include <QRegularExpression>

namespace CourierStandIn {

namespace {

RecordingHttpServer::Answer json(int status, const QByteArray& body)
{
    RecordingHttpServer::Answer a;
    a.status = status;
    a.type = "application/json; charset=utf-8";
    a.body = body;
    return a;
}

} // namespace

RecordingHttpServer::Answer loggi(const RecordingHttpServer::Received& request, bool refuse)
{
    // Incremented before use and only for a confirmed order: the first confirmation carries pk
    // 7101, and a refused or malformed request uses up no number.
    static int next = 7100;
    if (request.method != "POST" || !request.body.startsWith("P_FUNCAO=CreateRetailOrder&"))
        return json(400, R"({"errors": ["P_FUNCAO=CreateRetailOrder esperado"]})");
    // A refusal also travels with status 200, so the caller has to read the body to tell it from a
    // confirmation.
    if (refuse)
        return json(200, R"({"errors": ["Endereço fora da área de atendimento"]})");
    return json(200, R"({"order": {"pk": )" + QByteArray::number(++next) + R"(, "status": "allocating"}})");
}

RecordingHttpServer::Answer integrador(const RecordingHttpServer::Received& request, bool refuse)
{
    const bool path = request.target.endsWith("/isReadyToDeliver") || request.target.endsWith("/patchOrder");
    if (request.method != "POST" || !path)
        return json(404, R"({"success": false, "message": "caminho desconhecido"})");
    if (refuse || !request.body.contains("<root>"))
        return json(200, R"({"success": false})");
    return json(200, R"({"success": true})");
}

RecordingHttpServer::Answer mensagens(const RecordingHttpServer::Received& request, bool refuse)
{
    // Tested before the key is stored, so a message turned away with 503 can be sent again under
    // the same key and still counts as new.
    if (refuse)
        return json(503, R"({"success": false, "message": "fora do ar"})");
    if (request.method != "POST" || !request.headers.value("authorization").startsWith("Bearer ")
        || request.headers.value("idempotency-key").isEmpty())
        return json(400, R"({"success": false})");
    // The keys this process has taken: a repeat is acknowledged, never delivered twice.
    static QSet<QByteArray> vistas;
    const QByteArray chave = request.headers.value("idempotency-key");
    const bool repetida = vistas.contains(chave);
    vistas.insert(chave);
    return json(200, repetida ? R"({"success": true, "repetida": true})" : R"({"success": true})");
}

QString describe(const RecordingHttpServer::Received& request, const RecordingHttpServer::Answer& answer)
{
    static const QRegularExpression key(QStringLiteral("(P_APIKEY=)[^&]*"));
    QString body = QString::fromUtf8(request.body);
    body.replace(key, QStringLiteral("\\1****"));
    return QStringLiteral("%1 %2 (%3)\n%4\n-> %5 %6\n")
        .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.target),
             QString::fromLatin1(request.headers.value("content-type")), body)
        .arg(answer.status)
        .arg(QString::fromUtf8(answer.body));
}

} // namespace CourierStandIn
