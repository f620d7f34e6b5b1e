#pragma once
// The module's courier operations called the way another module of the
// suite would, without the screen:
//   ZelHost --pedido-loggi NUMERO
//   ZelHost --pedido-rot S|F NUMERO
// Branch and store come from PARAMETROSZEL.CDS beside the host.
#include <QLibrary>
#include <QStringList>

namespace IntegrationCommands {

bool ehComando(const QStringList& args);
// Returns the process exit code.
int executa(const QStringList& args, QLibrary& modulo);

} // namespace IntegrationCommands
