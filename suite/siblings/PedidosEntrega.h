#pragma once
// What the delivery selection screen lists: the store's open delivery orders
// (departure; those out already are there for a courier swap) or the
// deliveries out with a courier and those back whose closing is not finished
// (arrival), read on a connection of its own from the support package's
// connection setting, for the branch and store of the local parameter file.
// The package's answer is a marked-orders packet of the seven fields the
// delivery screen and its data service exchange.
#include "platform/DataPacket.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace Pkg_Kbn07104 {

struct PedidoEntrega {
    QString nrComanda; // the sale's NRCOMANDAVND
    QString nrSeqVenda;
    QString nmConsumidor;
    bool saiu = false;  // out with a courier
    QString cdVendedor; // then: the courier
    QString nmVendedor;
    QString nrEntrega; // then: NRENTREGAPEDVND
    QString dsComanda; // the label as stored, "DLV_1001"
    QString cdCaixa;
    QString endereco;
    QDateTime hora;                 // departure: when it was sold; arrival: when it left
    bool aguardaFechamento = false; // arrival: back already, its closing not finished
};

// Branch and store of PARAMETROSZEL.CDS beside the host. Raises
// platform::Exception naming the file when it or a field is missing.
struct Loja {
    QString cdFilial;
    QString cdLoja;
};
Loja lojaDosParametros();

// Departure: the board's orders, by order number. Arrival: the dispatched
// ones not closed yet, by delivery number and order number. Raises
// platform::Exception.
QList<PedidoEntrega> carregaPedidos(bool saida, const Loja& loja);

// The order's label as the operator knows it: without "DLV_" or "ENC_".
QString rotuloDoPedido(const QString& dsComanda);

// The order that what the operator typed names, -1 for none: first by its
// label with or without prefix (letter case ignored), then by its number
// without leading zeros.
int localizaPedido(const QList<PedidoEntrega>& pedidos, const QString& digitado);

// The seven fields of the marked-orders set, in their order and widths.
QList<platform::FieldDef> camposPedidosMarcados();
// Courier and delivery number travel only for arrivals.
platform::DataPacket pacotePedidosMarcados(const QList<PedidoEntrega>& pedidos, bool saida);

} // namespace Pkg_Kbn07104
