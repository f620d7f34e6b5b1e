// Loggi's answer as the screen takes it: one open order on a fresh SQLite
// file is handed to Loggi and whatever comes back is shown (or closes the
// sale) through scripted dialogs; no message ever carries the store's key.
// The input is the whole HTTP answer.
#include "fuzz/FuzzSupport.h"

#include "client/integrations/CourierIntegrations.h"
#include "fuzz/AnswerServer.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

namespace IO = IntegrationOrders;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    static Fuzz::AnswerServer loggi;
    loggi.setAnswer(Fuzz::keptLocal(Fuzz::bytes(data, size)));

    ScreenFixture f(QVariantMap{}, IO::sql());
    ScriptedSiblings siblings;
    f.executaSql(QStringLiteral("UPDATE LOJA SET CDURLWSLOGGI = '%1'").arg(loggi.url(QStringLiteral("/loggi/ws"))));
    Cli_trk04510::EnviarPedidoLoggi(IO::kFilial, IO::kLoja, IO::kComanda);

    for (const auto& m : f.presenter->messages)
        Fuzz::require(!(m.texto + m.detalhe).contains(IO::kApiKey), "loggi_answer",
                      QStringLiteral("the key is shown: %1 / %2").arg(m.texto, m.detalhe));
    return 0;
}
