#pragma once
// The couriers' day-end report printed as text, without the screen:
//   ZelHost --relatorio-entregadores [--data AAAA-MM-DD]
// The branch comes from PARAMETROSZEL.CDS in the host's data folder.
#include <QLibrary>
#include <QStringList>

namespace ReportCommand {

bool ehComando(const QStringList& args);
// Returns the process exit code; the report goes to the standard output.
int executa(const QStringList& args, QLibrary& modulo);

} // namespace ReportCommand
