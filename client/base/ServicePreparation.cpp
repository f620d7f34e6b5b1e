/*
 * Ensures that the shared rdmControlEntradaSaida exists and is connected; a call that finds both
 * in place changes nothing.
 */
#include "client/base/ServicePreparation.h"

#include "server/Srv_trk04510.h"

namespace ServiceCall {

void preparaServicoDados()
{
    if (!rdmControlEntradaSaida)
        rdmControlEntradaSaida = new TrdmControlEntradaSaida(nullptr);
    if (!rdmControlEntradaSaida->adcControlEntradaSaida.connected())
        rdmControlEntradaSaida->adcControlEntradaSaida.open();
}

} // namespace ServiceCall
