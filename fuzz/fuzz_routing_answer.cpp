// The routing integrator's answer as the screen takes it: one order on the
// platform, on a fresh SQLite file, is reported ready (S) or finished (F) and
// whatever comes back is told (or recorded) through scripted dialogs.
// Input: "F" for a finish report (any other byte: ready), then the whole HTTP answer.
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
    static Fuzz::AnswerServer integrator;
    if (size == 0)
        return 0;
    const bool finished = data[0] == 'F';
    integrator.setAnswer(Fuzz::keptLocal(Fuzz::bytes(data + 1, size - 1)));

    ScreenFixture f(QVariantMap{}, IO::sql());
    ScriptedSiblings siblings;
    f.executaSql(QStringLiteral("UPDATE LOJA SET CDURLROT = '%1'").arg(integrator.url(QStringLiteral("/rot"))));
    if (finished) // ready for pick-up already, as a finish report needs
        f.executaSql(QStringLiteral("UPDATE COMANDAVEN SET IDSITUPEDROT = 'P'"));
    Cli_trk04510::EnviarPedidoRot(IO::kFilial, IO::kLoja, IO::kComanda,
                                  finished ? QStringLiteral("F") : QStringLiteral("S"));
    return 0;
}
