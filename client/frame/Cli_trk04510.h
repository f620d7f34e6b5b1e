#pragma once
// The delivery control screen's unit: the module entry and the screen's
// exported operations.
#include <QVariant>
#include <QVariantList>

namespace Cli_trk04510 {

// Opens "Controle de Entrega" modally. The parameters are ignored; index 0 of
// the result array receives the screen's result text ("FECHA_SISTEMA") when
// the screen closes normally, and is left untouched after a failure.
void CriaTelaTrk04510(const QVariantList& parametros, int ultimoIndice, QVariantList& resultado);

} // namespace Cli_trk04510
