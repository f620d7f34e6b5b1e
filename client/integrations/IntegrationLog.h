#pragma once
// The integration log's daily file (Dados/Roteirizador/RoteirizadorDDMMYY.txt),
// for a caller that needs to say where a line went.
#include "client/base/DailyLog.h"

namespace IntegrationLog {

const DailyLog& diario();

} // namespace IntegrationLog
