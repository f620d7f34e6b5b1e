/*
 * Looks up a courier code, adjusted to four characters, through GetVendedor and loads the answer
 * into the caller's table; the code is valid when that table has a row.
 */
#include "client/CourierCheck.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "server/Srv_trk04510.h"

#include <QVariant>

bool CourierCheck::vendedorValido(platform::MemTable& cdsVendedor, const QString& codigo, const QString& idEsquema)
{
    const QString ajustado = Consiste::Ajusta(codigo, 4);
    QVariant resultado;
    // The status is checked before the packet is used.
    platform::CheckAutoResult(Srv_trk04510::GetVendedor(ajustado, resultado));
    cdsVendedor.setData(Mensagemzel::MensagemMetodo(resultado, true, 0, QStringLiteral("GetVendedor"),
                                                    QStringLiteral("Cli_Trk04510"), ajustado, idEsquema));
    return !cdsVendedor.isEmpty();
}
