/*
 * Validates a courier code by loading its row into the caller's table and testing whether one came
 * back.
 */
#include "client/couriers/CourierCheck.h"

#include "client/base/ServiceCall.h"
#include "contracts/Support.h"
#include "server/Srv_trk04510.h"

bool CourierCheck::vendedorValido(platform::MemTable& cdsVendedor, const QString& codigo, const QString& idEsquema)
{
    const QString ajustado = Consiste::Ajusta(codigo, 4);
    ServiceCall::carrega(
        cdsVendedor, [&](QVariant& r) { return Srv_trk04510::GetVendedor(ajustado, r); }, true,
        QStringLiteral("GetVendedor"), ServiceCall::kUnidadeTela, ajustado, idEsquema);
    // A code that matches no courier leaves the table empty.
    return !cdsVendedor.isEmpty();
}
