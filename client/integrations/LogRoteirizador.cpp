// The integration log: the delivery log's daily file, in its own folder and
// with its own prefix ("Dados/Roteirizador/RoteirizadorDDMMYY.txt").
#include "client/integrations/CourierIntegrations.h"

#include "client/dispatch/DailyLog.h"

namespace Cli_trk04510 {

void LogRoteirizador(const QString& texto)
{
    static const DailyLog log{QStringLiteral("Dados/Roteirizador"), QStringLiteral("Roteirizador")};
    log.escreve(texto);
}

} // namespace Cli_trk04510
