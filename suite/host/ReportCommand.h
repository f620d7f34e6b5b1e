#pragma once
// The couriers' report printed as text, or written as CSV, without the screen:
//   ZelHost --relatorio-entregadores [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--csv ARQUIVO]
// (--data AAAA-MM-DD: that one day). The branch, the store and the report's
// settings come from PARAMETROSZEL.CDS in the host's data folder.
#include <QLibrary>
#include <QStringList>

namespace ReportCommand {

bool ehComando(const QStringList& args);
// Returns the process exit code; the report goes to the standard output.
int executa(const QStringList& args, QLibrary& modulo);

} // namespace ReportCommand
