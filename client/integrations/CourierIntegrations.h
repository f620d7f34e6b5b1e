#pragma once
// The courier integrations' exported operations of the unit Cli_trk04510.
// Neither needs the screen: each owns its working tables for one call,
// reports every outcome to the operator itself and lets no failure escape.
#include <QString>

namespace Cli_trk04510 {

// Hands one order to the store's Loggi web service and closes its sale when
// the service accepts it. An empty order number is asked on the keypad.
void EnviarPedidoLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda);

// Reports one order to the routing integrator: mode "S" ready for pick-up,
// "F" finished; any other mode builds and logs the document and sends nothing.
void EnviarPedidoRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, const QString& modo);

// One line in the day's integration log (Dados/Roteirizador beside the host).
// Input/output failures are raised to the caller.
void LogRoteirizador(const QString& texto);

} // namespace Cli_trk04510
