#pragma once
// The couriers' report as an operation of the module, without the screen:
// the host's --relatorio-entregadores.
#include <QString>

namespace Cli_trk04510 {

// The report of the branch's store from day dtDe to day dtAte ("AAAA-MM-DD";
// dtDe empty: the report's default day; dtAte empty: dtDe) as 42-column text
// in `texto`; with arquivoCsv, the CSV form is also written to that file.
// The settings come from PARAMETROSZEL.CDS. Returns 0, or 1 with the
// failure's text in `texto`. Creates the data service when there is none.
int RelatorioEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtDe, const QString& dtAte,
                          const QString& arquivoCsv, QString& texto);

} // namespace Cli_trk04510
