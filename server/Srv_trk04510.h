#pragma once
// The data service: owns the one database connection and every statement.
// Each database task is one exported function: wide-text arguments, the
// result variant by reference (emptied on entry), and a status code that is
// 0 when the function ran to its end (also when it caught an error and put
// the error's text in the result) and negative only when an error escaped.
#include "contracts/Support.h"
#include "platform/Database.h"
#include "platform/MemTable.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class TrdmControlEntradaSaida : public QObject {
    Q_OBJECT
public:
    explicit TrdmControlEntradaSaida(QObject* owner = nullptr);
    ~TrdmControlEntradaSaida() override;

    platform::Connection adcControlEntradaSaida;

    // Looks up the server address (registry or local parameter file).
    bool BuscaIP();
    QString IpServidor() const { return m_ipServidor; }
    int PortaServidor() const { return m_portaServidor; }

    // Queries, providers, storage objects and tables are public members so the
    // exported functions (and support technicians' tests) reach them by name;
    // see SrvComponents.h.
    struct Components;
    Components& components();

private:
    void adcControlEntradaSaidaBeforeConnect(platform::Connection& connection);
    void adcControlEntradaSaidaAfterConnect(platform::Connection& connection);

    std::unique_ptr<Components> m_components;
    QString m_ipServidor;
    int m_portaServidor = 0;
};

extern TrdmControlEntradaSaida* rdmControlEntradaSaida;

namespace Srv_trk04510 {

// Board and configuration queries.
int GetCarregaGrid(const QString& cdFilial, const QString& cdLoja, QVariant& result);
int GetControlEntradaSaida(const QString& cdOperador, const QString& cdSenhOper, QVariant& result);
int GetVendedor(const QString& cdVendedor, QVariant& result);
int getParamCaixa(const QString& cdCaixa, const QString& cdFilial, const QString& cdLoja, QVariant& result);
int getIDUTILLOGGI(const QString& cdFilial, const QString& cdLoja, QVariant& result);
int getEntregador(const QString& cdFilial, QVariant& result);
int getAgruPed(const QString& cdFilial, const QString& dsComanda, QVariant& result);
int getRoteirizador(const QString& cdFilial, const QString& cdLoja, QVariant& result);

// Departure (emSaida true) or arrival of one delivery, in one transaction.
// Outcome: true committed; false an arrival rolled back because its last
// sale's update changed no row; a text the failure's message (rolled back).
int SetGravaOper(const QString& cdFilial, const QString& cdCaixa, const QString& vazio, const QString& nrSeqVenda,
                 const QString& nrComanda, const QString& nrVendaRest, const QString& cdVendedor,
                 const QVariant& agrupPed, bool emSaida, const QString& idSincCaixaDlv, QVariant& outcome);
// The delivery number and courier one sale travels under now (a packet of
// NRENTREGAPEDVND and CDVENDEDOR; empty when no such sale).
int getNrEntregaVenda(const QString& cdFilial, const QString& cdCaixa, const QString& nrSeqVenda, QVariant& result);

// Sale closing.
int getEntregaVend(const QString& nrEntregaPedVnd, QVariant& result);
int getValVenda(const QString& cdFilial, const QString& nrComanda, QVariant& result);
// result: empty text when the ticket is closed, else the error text.
int setFechaVenda(const QString& cdFilial, const QString& nrComanda, const QString& nrVendaRest, const QString& quarto,
                  QVariant& result);
// The closing of one sale of a delivery: result true when this call closed
// its tickets (or the order has none), false when they were all closed
// already (by another terminal, or a closing that stopped halfway) and
// nothing was written; else the error text.
int setFechaVendaEntrega(const QString& cdFilial, const QString& nrComanda, QVariant& result);
// Empty text when stored (or the payment holds that code already), else the
// error text: also when the payment holds another code, which stays. No
// status code: a rollback that fails is raised to the caller.
QVariant setMovCaixaNSU(const QString& cdFilial, const QString& cdCaixa, const QString& nrSeqVenda,
                        const QString& nrSeqUmovi, const QString& cdNsuHostTef);

// Courier integration data (Loggi and the routing integrator).
int getDadosLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, QVariant& result);
int getTipoReceInte(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, QVariant& result);
int getDadosRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, QVariant& result);
int getDadosRotItVen(const QString& nrComanda, const QString& cdCliente, const QString& cdConsumidor, QVariant& result);
int getDadosRotMovCx(const QString& cdFilial, const QString& cdCliente, const QString& cdConsumidor,
                     const QString& nrVendaRest, QVariant& result);
// Marks the order ready for pick-up (routing state "P"); the third and
// fourth texts are not read.
int setEntrega(const QString& cdFilial, const QString& nrComanda, const QString& nrVendaRest, const QString& quarto,
               QVariant& result);

} // namespace Srv_trk04510

// --- couriers' day-end report (CourierReportQueries.cpp) -----------------------
namespace Srv_trk04510 {

// The departures of the branch's store from day dtInicio to day dtFim, both
// included ("AAAA-MM-DD", a year at most): a variant array of two packets,
// the branch's couriers and one row per sale and delivery-desk movement
// (cancelled sales left out), with the sale's courier, delivery, times, the
// closing time of a ticket closed without an arrival, and its fee.
int getRelEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtInicio, const QString& dtFim,
                       QVariant& result);
// The branch's last departure before the end of dtDia ("AAAA-MM-DD"): a
// packet of one row, DTSAIDAVENDA, null when it never recorded one.
int getUltimoDiaEntrega(const QString& cdFilial, const QString& dtDia, QVariant& result);

} // namespace Srv_trk04510

// --- the customer told when the order leaves (CustomerNoticeQueries.cpp) --------
namespace Srv_trk04510 {

// One sale's notice data: a packet of one row (none when the sale is not
// there) with its order label, delivery number, departure time, customer's
// name and mobile number, and its courier's name.
int getContatoVenda(const QString& cdFilial, const QString& cdCaixa, const QString& nrSeqVenda, QVariant& result);

} // namespace Srv_trk04510

// --- delivery slip data (SlipQueries.cpp) -------------------------------------
namespace Srv_trk04510 {

// A variant array of three packets of one sale: header, items, payments.
int GetImpPedido(const QString& cdCliente, const QString& cdConsumidor, const QString& nrSeqVenda,
                 const QString& nrVendaRest, QVariant& result);
// The same array for the sale of one branch and register: its header by the
// sale's key (with the sale's own customer), the items of the customer's
// restaurant sale in that branch, the payments of the sale. What the print
// command calls.
int GetImpPedidoFilial(const QString& cdFilial, const QString& cdCaixa, const QString& cdCliente,
                       const QString& cdConsumidor, const QString& nrSeqVenda, const QString& nrVendaRest,
                       QVariant& result);

} // namespace Srv_trk04510
