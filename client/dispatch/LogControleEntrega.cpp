#include "client/dispatch/LogControleEntrega.h"

namespace Cli_trk04510 {

const DailyLog& logEntrega()
{
    static const DailyLog log{QStringLiteral("Dados/LogTrk4510"), QStringLiteral("LogEntrega")};
    return log;
}

void LogControleEntrega(const QString& texto)
{
    logEntrega().escreve(texto);
}

} // namespace Cli_trk04510
