// The integration log: the delivery log's daily file, in its own folder and
// with its own prefix ("Dados/Roteirizador/RoteirizadorDDMMYY.txt").
#include "client/integrations/CourierIntegrations.h"
#include "client/integrations/IntegrationLog.h"

namespace IntegrationLog {

const DailyLog& diario()
{
    static const DailyLog log{QStringLiteral("Dados/Roteirizador"), QStringLiteral("Roteirizador")};
    return log;
}

} // namespace IntegrationLog

namespace Cli_trk04510 {

void LogRoteirizador(const QString& texto)
{
    IntegrationLog::diario().escreve(texto);
}

} // namespace Cli_trk04510
