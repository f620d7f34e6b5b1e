// HTTP answers: whatever a peer sends back (status line, headers, body, or
// anything else) reaches the caller as the answer text or as one
// platform::Exception, through both courier calls: Loggi's form post and the
// routing integrator's document post. A real socket on 127.0.0.1 serves the
// input as the whole answer and closes.
// Input: one byte choosing the call, then the answer's bytes.
#include "fuzz/FuzzSupport.h"

#include "contracts/Support.h"
#include "fuzz/AnswerServer.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    static Fuzz::AnswerServer server;
    if (size == 0)
        return 0;
    server.setAnswer(Fuzz::keptLocal(Fuzz::bytes(data + 1, size - 1)));
    const QString url = server.url(QStringLiteral("/pedido"));
    try {
        if (data[0] % 2 == 0)
            Zel_idhttp::ConectaIdHttp(url, QStringLiteral("2"), QStringLiteral("pedido=1036"), QString());
        else
            Zel_requisicaohttp::RequisicaoHTTPS(url, QStringLiteral("<Pedido/>"), QStringLiteral("POST"), QString(),
                                                QStringLiteral("2"), QString(), QStringLiteral("xml"));
    } catch (const platform::Exception&) {
    }
    return 0;
}
