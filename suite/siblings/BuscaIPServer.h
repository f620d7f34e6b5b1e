#pragma once
// Pkg_Kbn07102's server lookup: which of the store's two servers to use.
#include <QString>
#include <QVariantList>

namespace Pkg_Kbn07102 {

// Element 0: the primary address, or the secondary one when the primary is
// blank; element 1: the server's port. Element 2 is left as it came.
void BuscaIPServer(const QString& ipPrincipal, const QString& ipSecundario, QVariantList& resultado);

} // namespace Pkg_Kbn07102
