#pragma once
// The delivery log of the dispatch, arrival and closing flows: one file a day,
// "Dados/LogTrk4510/LogEntregaDDMMYY.txt" beside the host executable.
#include "client/dispatch/DailyLog.h"

#include <QString>

namespace Cli_trk04510 {

const DailyLog& logEntrega();

// Appends one line; raises platform::Exception when it cannot be written.
void LogControleEntrega(const QString& texto);

} // namespace Cli_trk04510
