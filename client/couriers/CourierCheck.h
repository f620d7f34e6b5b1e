#pragma once
// The courier check the screen and the routing integrator both make.
#include "platform/MemTable.h"

#include <QString>

namespace CourierCheck {

// The code adjusted to four characters must name a courier linked to an
// operator; the answer is loaded into `cdsVendedor`. `idEsquema` goes to the
// message check (empty where there is no screen).
bool vendedorValido(platform::MemTable& cdsVendedor, const QString& codigo, const QString& idEsquema);

} // namespace CourierCheck
