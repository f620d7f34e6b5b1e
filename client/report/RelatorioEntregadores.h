#pragma once
// The couriers' day-end report as an operation of the module, without the
// screen: the host's --relatorio-entregadores.
#include <QString>

namespace Cli_trk04510 {

// The report of the branch for the day dtDia ("AAAA-MM-DD"; empty: the
// report's default day) as 42-column text in `texto`. Returns 0, or 1 with
// the failure's text in `texto`. Creates the data service when there is none.
int RelatorioEntregadores(const QString& cdFilial, const QString& dtDia, QString& texto);

} // namespace Cli_trk04510
