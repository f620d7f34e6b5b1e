// The delivery slip data of one sale in one call: the header with consumer,
// address and courier; the items with their observations; the sale's cash
// movements. The three packets travel together as one variant array.
#include "server/Srv_trk04510.h"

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
}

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

        // The items' XML list needs it on SQL Server; SQLite and PostgreSQL
        // have no such setting and nothing to set. Any other product reports
        // its error.
        const platform::DbProduct product = rdm.adcControlEntradaSaida.product();
        if (product != platform::DbProduct::SQLite && product != platform::DbProduct::PostgreSQL)
            c.acmSetArithAbort.execute();

        c.adqItens.close();
        c.adqItens.setParam(QStringLiteral("P_CDCLIENTE"), cdCliente);
        c.adqItens.setParam(QStringLiteral("P_CDCONSUMIDOR"), cdConsumidor);
        c.adqItens.setParam(QStringLiteral("P_NRVENDAREST"), nrVendaRest);
        c.adqItens.open();

        // The movements of the header's (first) sale.
        const platform::Query& header = c.adqEndePedido;
        c.adqRecebimento.close();
        c.adqRecebimento.setParam(QStringLiteral("P_CDCLIENTE"), header.fieldAsString(QStringLiteral("CDCLIENTE")));
        c.adqRecebimento.setParam(QStringLiteral("P_NRSEQVENDA"), header.fieldAsString(QStringLiteral("NRSEQVENDA")));
        c.adqRecebimento.setParam(QStringLiteral("P_CDFILIAL"), header.fieldAsString(QStringLiteral("CDFILIAL")));
        c.adqRecebimento.setParam(QStringLiteral("P_CDCAIXA"), header.fieldAsString(QStringLiteral("CDCAIXA")));
        c.adqRecebimento.setParamDateTime(QStringLiteral("P_DTABERCAIX"), aberturaDoCaixa(header));
        c.adqRecebimento.open();

        const QVariantList dados{c.dspEndePedido.getData(), c.dspItens.getData(), c.dspRecebimento.getData()};
        return QVariant(dados);
    });
}

} // namespace Srv_trk04510
