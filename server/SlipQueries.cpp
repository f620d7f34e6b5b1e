// The delivery slip data of one sale in one call: the header with consumer,
// address and courier; the items with their observations; the sale's cash
// movements. The three packets travel together as one variant array. Two
// entries: by customer and numbers, and led by the sale's branch and
// register (what the screen calls: on a chain's server the numbers and the
// customers are no branch's own).
#include "server/Srv_trk04510.h"

#include "server/SlipBranchStatements.h"
#include "server/SlipStatements.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariantList>

using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;

namespace {

// The suite keeps these statements for SQL Server only; the embedded
// database and PostgreSQL get their own text once the connected product is
// known.
void withOwnTexts(platform::Query& query, const char* sqlite, const char* postgres)
{
    query.beforeFirstOpen = [sqlite = QString::fromUtf8(sqlite),
                             postgres = QString::fromUtf8(postgres)](platform::Query& q) {
        if (q.connection().product() == platform::DbProduct::SQLite)
            q.setSql(sqlite);
        else if (q.connection().product() == platform::DbProduct::PostgreSQL)
            q.setSql(postgres);
    };
}

// A missing opening reads as the zero date, as a date-time field without a
// value does; no movement carries it, so the payments come back empty.
QDateTime aberturaDoCaixa(const platform::Query& header)
{
    const QDateTime abertura = header.fieldValue(QStringLiteral("DTABERTUR")).toDateTime();
    return abertura.isValid() ? abertura : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

} // namespace

void TrdmControlEntradaSaida::Components::setupSlipQueries()
{
    adqEndePedido.setSql(QString::fromUtf8(SlipStatements::kEndePedidoMssql));
    withOwnTexts(adqEndePedido, SlipStatements::kEndePedidoSqlite, SlipStatements::kEndePedidoPostgres);
    adqItens.setSql(QString::fromUtf8(SlipStatements::kItensMssql));
    withOwnTexts(adqItens, SlipStatements::kItensSqlite, SlipStatements::kItensPostgres);
    adqRecebimento.setSql(QString::fromUtf8(SlipStatements::kRecebimento));
    adqRecebimento.declareDateTimeParam(QStringLiteral("P_DTABERCAIX"));
    acmSetArithAbort.setSql(QString::fromUtf8(SlipStatements::kSetArithAbort));

    adqEndePedidoFilial.setSql(QString::fromUtf8(SlipBranchStatements::kEndePedidoFilialMssql));
    withOwnTexts(adqEndePedidoFilial, SlipBranchStatements::kEndePedidoFilialSqlite,
                 SlipBranchStatements::kEndePedidoFilialPostgres);
    adqItensFilial.setSql(QString::fromUtf8(SlipBranchStatements::kItensFilialMssql));
    withOwnTexts(adqItensFilial, SlipBranchStatements::kItensFilialSqlite, SlipBranchStatements::kItensFilialPostgres);
    adqRecebimentoFilial.setSql(QString::fromUtf8(SlipStatements::kRecebimento));
    adqRecebimentoFilial.declareDateTimeParam(QStringLiteral("P_DTABERCAIX"));
}

namespace {

// The items' XML list needs it on SQL Server; SQLite and PostgreSQL have no
// such setting and nothing to set. Any other product reports its error.
void setArithAbort(TrdmControlEntradaSaida& rdm)
{
    const platform::DbProduct product = rdm.adcControlEntradaSaida.product();
    if (product != platform::DbProduct::SQLite && product != platform::DbProduct::PostgreSQL)
        rdm.components().acmSetArithAbort.execute();
}

// The movements of the header's (first) sale.
void openPayments(platform::Query& payments, const platform::Query& header)
{
    payments.close();
    payments.setParam(QStringLiteral("P_CDCLIENTE"), header.fieldAsString(QStringLiteral("CDCLIENTE")));
    payments.setParam(QStringLiteral("P_NRSEQVENDA"), header.fieldAsString(QStringLiteral("NRSEQVENDA")));
    payments.setParam(QStringLiteral("P_CDFILIAL"), header.fieldAsString(QStringLiteral("CDFILIAL")));
    payments.setParam(QStringLiteral("P_CDCAIXA"), header.fieldAsString(QStringLiteral("CDCAIXA")));
    payments.setParamDateTime(QStringLiteral("P_DTABERCAIX"), aberturaDoCaixa(header));
    payments.open();
}

} // namespace

namespace Srv_trk04510 {

int GetImpPedido(const QString& cdCliente, const QString& cdConsumidor, const QString& nrSeqVenda,
                 const QString& nrVendaRest, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& c = rdm.components();

        c.adqEndePedido.close();
        c.adqEndePedido.setParam(QStringLiteral("P_CDCLIENTE"), cdCliente);
        c.adqEndePedido.setParam(QStringLiteral("P_CDCONSUMIDOR"), cdConsumidor);
        c.adqEndePedido.setParam(QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
        c.adqEndePedido.open();

        setArithAbort(rdm);

        c.adqItens.close();
        c.adqItens.setParam(QStringLiteral("P_CDCLIENTE"), cdCliente);
        c.adqItens.setParam(QStringLiteral("P_CDCONSUMIDOR"), cdConsumidor);
        c.adqItens.setParam(QStringLiteral("P_NRVENDAREST"), nrVendaRest);
        c.adqItens.open();

        openPayments(c.adqRecebimento, c.adqEndePedido);

        const QVariantList dados{c.dspEndePedido.getData(), c.dspItens.getData(), c.dspRecebimento.getData()};
        return QVariant(dados);
    });
}

int GetImpPedidoFilial(const QString& cdFilial, const QString& cdCaixa, const QString& cdCliente,
                       const QString& cdConsumidor, const QString& nrSeqVenda, const QString& nrVendaRest,
                       QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& c = rdm.components();

        c.adqEndePedidoFilial.close();
        c.adqEndePedidoFilial.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        c.adqEndePedidoFilial.setParam(QStringLiteral("P_CDCAIXA"), cdCaixa);
        c.adqEndePedidoFilial.setParam(QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
        c.adqEndePedidoFilial.open();

        setArithAbort(rdm);

        c.adqItensFilial.close();
        c.adqItensFilial.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        c.adqItensFilial.setParam(QStringLiteral("P_CDCLIENTE"), cdCliente);
        c.adqItensFilial.setParam(QStringLiteral("P_CDCONSUMIDOR"), cdConsumidor);
        c.adqItensFilial.setParam(QStringLiteral("P_NRVENDAREST"), nrVendaRest);
        c.adqItensFilial.open();

        openPayments(c.adqRecebimentoFilial, c.adqEndePedidoFilial);

        const QVariantList dados{c.dspEndePedidoFilial.getData(), c.dspItensFilial.getData(),
                                 c.dspRecebimentoFilial.getData()};
        return QVariant(dados);
    });
}

} // namespace Srv_trk04510
