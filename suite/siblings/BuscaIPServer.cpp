/*
 * Fills the caller's result list by position with the chosen address and the fixed port.
 */
#include "suite/siblings/BuscaIPServer.h"

namespace Pkg_Kbn07102 {

namespace {
const int kPortaServidor = 211;
}

void BuscaIPServer(const QString& ipPrincipal, const QString& ipSecundario, QVariantList& resultado)
{
    // Indexed writes need existing elements; a longer list keeps its extra ones.
    while (resultado.size() < 3)
        resultado.append(QVariant());
    const QString principal = ipPrincipal.trimmed();
    resultado[0] = principal.isEmpty() ? ipSecundario.trimmed() : principal;
    resultado[1] = kPortaServidor;
}

} // namespace Pkg_Kbn07102
