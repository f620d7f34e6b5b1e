// Exported names of the unit Srv_trk04510: each data-service function is
// reachable from the module library by its unit-qualified name, e.g.
// QLibrary::resolve("Srv_trk04510.GetCarregaGrid"). Same arguments and status
// code as the C++ function; the C++ functions never let an exception out,
// save setMovCaixaNSU's failed rollback, which has no status code to carry it.
#include "server/Srv_trk04510.h"

#include <QString>
#include <QVariant>

#include "PKG_TRK04510_export.h"

// Makes the Srv_trk04510 functions available under dotted symbol names to callers that look them
// up at run time. Each one is declared with C linkage and an __asm__ label that sets its symbol,
// and is then defined as a plain forward to the namespace function. Except for srv_setMovCaixaNSU,
// they return an int status and give their data through a QVariant reference that the caller owns.
// The declarations show types only, so the order of the arguments has to be read from the
// definitions.
#define SRV_EXPORT extern "C" PKG_TRK04510_EXPORT

using S = const QString&;
using R = QVariant&;

// --- board and configuration queries ---------------------------------------

SRV_EXPORT int srv_GetCarregaGrid(S, S, R) __asm__("Srv_trk04510.GetCarregaGrid");
// The label holds the name a caller must ask for, letter case included: GetControlEntradaSaida
// begins with a capital, getParamCaixa does not.
SRV_EXPORT int srv_GetControlEntradaSaida(S, S, R) __asm__("Srv_trk04510.GetControlEntradaSaida");
SRV_EXPORT int srv_GetVendedor(S, R) __asm__("Srv_trk04510.GetVendedor");
SRV_EXPORT int srv_getParamCaixa(S, S, S, R) __asm__("Srv_trk04510.getParamCaixa");
SRV_EXPORT int srv_getIDUTILLOGGI(S, S, R) __asm__("Srv_trk04510.getIDUTILLOGGI");
SRV_EXPORT int srv_getEntregador(S, R) __asm__("Srv_trk04510.getEntregador");
SRV_EXPORT int srv_getAgruPed(S, S, R) __asm__("Srv_trk04510.getAgruPed");
SRV_EXPORT int srv_getRoteirizador(S, S, R) __asm__("Srv_trk04510.getRoteirizador");

// --- departure and arrival recording, sale closing --------------------------

using P = const QVariant&;

// This group is defined further down, after the delivery slip functions. The label must already be
// known when the compiler reaches a definition, so the declarations have to stay ahead.
SRV_EXPORT int srv_SetGravaOper(S, S, S, S, S, S, S, P, bool, S, R) __asm__("Srv_trk04510.SetGravaOper");
SRV_EXPORT int srv_getNrEntregaVenda(S, S, S, R) __asm__("Srv_trk04510.getNrEntregaVenda");
SRV_EXPORT int srv_getEntregaVend(S, R) __asm__("Srv_trk04510.getEntregaVend");
SRV_EXPORT int srv_getValVenda(S, S, R) __asm__("Srv_trk04510.getValVenda");
SRV_EXPORT int srv_setFechaVenda(S, S, S, S, R) __asm__("Srv_trk04510.setFechaVenda");
SRV_EXPORT int srv_setFechaVendaEntrega(S, S, R) __asm__("Srv_trk04510.setFechaVendaEntrega");
// Returns its text directly; a rollback that fails is raised to the caller.
SRV_EXPORT QVariant srv_setMovCaixaNSU(S, S, S, S, S) __asm__("Srv_trk04510.setMovCaixaNSU");

// The definition repeats neither macro nor label; it takes both from the earlier declaration
// because its parameter types match. With other types it would be a new overload, and the exported
// symbol would stay undefined.
int srv_GetCarregaGrid(S cdFilial, S cdLoja, R result)
{
    return Srv_trk04510::GetCarregaGrid(cdFilial, cdLoja, result);
}
int srv_GetControlEntradaSaida(S cdOperador, S cdSenhOper, R result)
{
    return Srv_trk04510::GetControlEntradaSaida(cdOperador, cdSenhOper, result);
}
int srv_GetVendedor(S cdVendedor, R result)
{
    return Srv_trk04510::GetVendedor(cdVendedor, result);
}
// cdCaixa comes before cdFilial here, while srv_getNrEntregaVenda takes cdFilial first. Both are
// strings, so a swap compiles and goes unnoticed at this level.
int srv_getParamCaixa(S cdCaixa, S cdFilial, S cdLoja, R result)
{
    return Srv_trk04510::getParamCaixa(cdCaixa, cdFilial, cdLoja, result);
}
int srv_getIDUTILLOGGI(S cdFilial, S cdLoja, R result)
{
    return Srv_trk04510::getIDUTILLOGGI(cdFilial, cdLoja, result);
}
int srv_getEntregador(S cdFilial, R result)
{
    return Srv_trk04510::getEntregador(cdFilial, result);
}
// Has the same type as srv_getRoteirizador, but the second string is dsComanda and not cdLoja.
int srv_getAgruPed(S cdFilial, S dsComanda, R result)
{
    return Srv_trk04510::getAgruPed(cdFilial, dsComanda, result);
}
int srv_getRoteirizador(S cdFilial, S cdLoja, R result)
{
    return Srv_trk04510::getRoteirizador(cdFilial, cdLoja, result);
}

// --- delivery slip data -----------------------------------------------------

SRV_EXPORT int srv_GetImpPedido(S, S, S, S, R) __asm__("Srv_trk04510.GetImpPedido");
// Takes the four arguments of srv_GetImpPedido in the same order, with cdFilial and cdCaixa put in
// front.
SRV_EXPORT int srv_GetImpPedidoFilial(S, S, S, S, S, S, R) __asm__("Srv_trk04510.GetImpPedidoFilial");

int srv_GetImpPedido(S cdCliente, S cdConsumidor, S nrSeqVenda, S nrVendaRest, R result)
{
    return Srv_trk04510::GetImpPedido(cdCliente, cdConsumidor, nrSeqVenda, nrVendaRest, result);
}
int srv_GetImpPedidoFilial(S cdFilial, S cdCaixa, S cdCliente, S cdConsumidor, S nrSeqVenda, S nrVendaRest, R result)
{
    return Srv_trk04510::GetImpPedidoFilial(cdFilial, cdCaixa, cdCliente, cdConsumidor, nrSeqVenda, nrVendaRest,
                                            result);
}
// Seven strings come before the variant and the flag, and one more string follows them. The
// compiler can only notice a misplaced agrupPed or emSaida, so the strings have to be matched by
// position. vazio is passed on like the others and keeps its place in the signature.
int srv_SetGravaOper(S cdFilial, S cdCaixa, S vazio, S nrSeqVenda, S nrComanda, S nrVendaRest, S cdVendedor, P agrupPed,
                     bool emSaida, S idSincCaixaDlv, R outcome)
{
    return Srv_trk04510::SetGravaOper(cdFilial, cdCaixa, vazio, nrSeqVenda, nrComanda, nrVendaRest, cdVendedor,
                                      agrupPed, emSaida, idSincCaixaDlv, outcome);
}
int srv_getNrEntregaVenda(S cdFilial, S cdCaixa, S nrSeqVenda, R result)
{
    return Srv_trk04510::getNrEntregaVenda(cdFilial, cdCaixa, nrSeqVenda, result);
}
// The one key is nrEntregaPedVnd; no cdFilial narrows the call, unlike the functions around it.
int srv_getEntregaVend(S nrEntregaPedVnd, R result)
{
    return Srv_trk04510::getEntregaVend(nrEntregaPedVnd, result);
}
int srv_getValVenda(S cdFilial, S nrComanda, R result)
{
    return Srv_trk04510::getValVenda(cdFilial, nrComanda, result);
}
// Shares its parameter list with srv_setEntrega, so a pointer resolved under the wrong one of the
// two names would still be called without a type error.
int srv_setFechaVenda(S cdFilial, S nrComanda, S nrVendaRest, S quarto, R result)
{
    return Srv_trk04510::setFechaVenda(cdFilial, nrComanda, nrVendaRest, quarto, result);
}
int srv_setFechaVendaEntrega(S cdFilial, S nrComanda, R result)
{
    return Srv_trk04510::setFechaVendaEntrega(cdFilial, nrComanda, result);
}
// The QVariant is returned by value, not through a result argument. A pointer resolved for this
// name must be declared to return QVariant, as a cast to the int form of the other functions would
// not match the call.
QVariant srv_setMovCaixaNSU(S cdFilial, S cdCaixa, S nrSeqVenda, S nrSeqUmovi, S cdNsuHostTef)
{
    return Srv_trk04510::setMovCaixaNSU(cdFilial, cdCaixa, nrSeqVenda, nrSeqUmovi, cdNsuHostTef);
}

// --- couriers' report ------------------------------------------------------------

SRV_EXPORT int srv_getRelEntregadores(S, S, S, S, R) __asm__("Srv_trk04510.getRelEntregadores");
SRV_EXPORT int srv_getUltimoDiaEntrega(S, S, R) __asm__("Srv_trk04510.getUltimoDiaEntrega");

// Both ends of the period travel as text and are not parsed or put in order here.
int srv_getRelEntregadores(S cdFilial, S cdLoja, S dtInicio, S dtFim, R result)
{
    return Srv_trk04510::getRelEntregadores(cdFilial, cdLoja, dtInicio, dtFim, result);
}
int srv_getUltimoDiaEntrega(S cdFilial, S dtDia, R result)
{
    return Srv_trk04510::getUltimoDiaEntrega(cdFilial, dtDia, result);
}

// --- the customer told when the order leaves ----------------------------------

SRV_EXPORT int srv_getContatoVenda(S, S, S, R) __asm__("Srv_trk04510.getContatoVenda");

// Uses the same three keys, in the same order, as srv_getNrEntregaVenda.
int srv_getContatoVenda(S cdFilial, S cdCaixa, S nrSeqVenda, R result)
{
    return Srv_trk04510::getContatoVenda(cdFilial, cdCaixa, nrSeqVenda, result);
}

// --- courier integration data ------------------------------------------------

SRV_EXPORT int srv_getDadosLoggi(S, S, S, R) __asm__("Srv_trk04510.getDadosLoggi");
SRV_EXPORT int srv_getTipoReceInte(S, S, S, R) __asm__("Srv_trk04510.getTipoReceInte");
SRV_EXPORT int srv_getDadosRot(S, S, S, R) __asm__("Srv_trk04510.getDadosRot");
// This one and the next do not start from the cdFilial, cdLoja, nrComanda keys that
// srv_getDadosRot takes, so the arguments of one call cannot simply be reused for the others.
SRV_EXPORT int srv_getDadosRotItVen(S, S, S, R) __asm__("Srv_trk04510.getDadosRotItVen");
SRV_EXPORT int srv_getDadosRotMovCx(S, S, S, S, R) __asm__("Srv_trk04510.getDadosRotMovCx");
SRV_EXPORT int srv_setEntrega(S, S, S, S, R) __asm__("Srv_trk04510.setEntrega");

int srv_getDadosLoggi(S cdFilial, S cdLoja, S nrComanda, R result)
{
    return Srv_trk04510::getDadosLoggi(cdFilial, cdLoja, nrComanda, result);
}
int srv_getTipoReceInte(S cdFilial, S cdLoja, S nrComanda, R result)
{
    return Srv_trk04510::getTipoReceInte(cdFilial, cdLoja, nrComanda, result);
}
int srv_getDadosRot(S cdFilial, S cdLoja, S nrComanda, R result)
{
    return Srv_trk04510::getDadosRot(cdFilial, cdLoja, nrComanda, result);
}
// nrComanda comes first and there is no cdFilial, whereas srv_getDadosRotMovCx starts with
// cdFilial and ends its keys with nrVendaRest.
int srv_getDadosRotItVen(S nrComanda, S cdCliente, S cdConsumidor, R result)
{
    return Srv_trk04510::getDadosRotItVen(nrComanda, cdCliente, cdConsumidor, result);
}
int srv_getDadosRotMovCx(S cdFilial, S cdCliente, S cdConsumidor, S nrVendaRest, R result)
{
    return Srv_trk04510::getDadosRotMovCx(cdFilial, cdCliente, cdConsumidor, nrVendaRest, result);
}
// The fourth string is handed on by position only; nothing here reads it.
int srv_setEntrega(S cdFilial, S nrComanda, S nrVendaRest, S quarto, R result)
{
    return Srv_trk04510::setEntrega(cdFilial, nrComanda, nrVendaRest, quarto, result);
}
