// Departure and arrival of a delivery (SetGravaOper). Everything one call
// writes, the delivery number included, is one transaction on the service's
// connection: a failure anywhere leaves none of it.
#include "server/Srv_trk04510.h"

#include "server/CommitInDoubt.h"
#include "server/OwnTransaction.h"
#include "server/RecordingStatements.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

#include "contracts/Support.h"

#include <QDateTime>

#include <algorithm>
#include <tuple>

using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;
using Srv_trk04510::detail::setReadParam;
using Srv_trk04510::detail::setTextParam;
using Components = TrdmControlEntradaSaida::Components;

namespace {

// SetGravaOper loads the marked orders into the shared cdsAgrupPed table, opens a transaction and
// runs either the departure or the arrival steps. Departure walks the marked orders themselves;
// arrival takes just the delivery number from them and walks the sales the database holds under
// it. Departure fails only by exception, while arrival can also answer false, and both ways end in
// a rollback. The statements are prepared by the setup method, which must have run first.
// getNrEntregaVenda stands apart and only reads.
QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Every time written is read anew, statement by statement.
QDateTime now()
{
    return QDateTime::currentDateTime();
}

// The orders of a departure, in one order every terminal shares: two
// terminals sending out the same orders at once lock their rows in the same
// sequence, so one waits for the other instead of each holding what the
// other needs (a deadlock the server would end by undoing one of them).
struct Order {
    QString nrComanda, nrSeqVenda, cdCaixa;
};

QList<Order> ordersOf(platform::MemTable& orders)
{
    // Found once for the whole packet; a field it lacks is refused by name.
    const auto column = [&](const QString& name) {
        const int index = orders.fieldIndex(name);
        return [&orders, index, name] { return text(index >= 0 ? orders.value(index) : orders.value(name)); };
    };
    const auto nrComandaOf = column(QStringLiteral("NRCOMANDA"));
    const auto nrSeqVendaOf = column(QStringLiteral("NRSEQVENDA"));
    const auto cdCaixaOf = column(QStringLiteral("CDCAIXA"));
    QList<Order> list;
    for (orders.first(); !orders.eof(); orders.next())
        list.append({nrComandaOf(), nrSeqVendaOf(), cdCaixaOf()});
    std::stable_sort(list.begin(), list.end(), [](const Order& a, const Order& b) {
        return std::tie(a.nrComanda, a.cdCaixa, a.nrSeqVenda) < std::tie(b.nrComanda, b.cdCaixa, b.nrSeqVenda);
    });
    return list;
}

// Each statement goes once for all the orders, as an array of parameter
// sets (on a server one exchange a statement, however many orders): the
// statements of one order still run in their order, and no statement of an
// order reads what another order's statement writes.
//
// The delivery number is drawn last, once every other row of the departure
// is written: the branch's counter stays locked from the draw to the commit
// only, so terminals dispatching at once wait for each other the length of
// the sales' updates, not of the whole departure. It is still drawn inside
// the transaction, so a departure that fails gives its number back. Returns
// the delivery number the orders received.
QString departure(Components& c, const QString& cdFilial, const QString& cdVendedor)
{
    const QList<Order> orders = ordersOf(c.cdsAgrupPed);

    c.adqRetVendaRest.close();
    setTextParam(c.adqRetVendaRest, QStringLiteral("P_CDFILIAL"), cdFilial);
    for (const Order& o : orders) {
        setTextParam(c.adqRetVendaRest, QStringLiteral("P_NRCOMANDA"), o.nrComanda);
        c.adqRetVendaRest.addParamSet();
    }
    const QStringList nrVendaRest = c.adqRetVendaRest.firstTextsOfSets(QStringLiteral("NRVENDAREST"));

    setTextParam(c.acmUpdSaidaCmd, QStringLiteral("P_CDFILIAL"), cdFilial);
    setTextParam(c.acmUpdVendedor, QStringLiteral("P_CDFILIAL"), cdFilial);
    setTextParam(c.acmUpdVendedor, QStringLiteral("P_CDVENDEDOR"), cdVendedor);
    setTextParam(c.acmUpdIdImpVenda, QStringLiteral("P_CDFILIAL"), cdFilial);
    setTextParam(c.acmUpdComanda, QStringLiteral("P_CDFILIAL"), cdFilial);
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const Order& o = orders[i];
        setTextParam(c.acmUpdSaidaCmd, QStringLiteral("P_NRCOMANDA"), o.nrComanda);
        c.acmUpdSaidaCmd.setParamDateTime(QStringLiteral("P_DTSAIDACMD"), now());
        c.acmUpdSaidaCmd.addParamSet();

        setTextParam(c.acmUpdVendedor, QStringLiteral("P_NRVENDAREST"), nrVendaRest[i]);
        c.acmUpdVendedor.addParamSet();

        setTextParam(c.acmUpdIdImpVenda, QStringLiteral("P_CDCAIXA"), o.cdCaixa);
        setTextParam(c.acmUpdIdImpVenda, QStringLiteral("P_NRSEQVENDA"), o.nrSeqVenda);
        c.acmUpdIdImpVenda.addParamSet();

        setTextParam(c.acmUpdComanda, QStringLiteral("P_NRVENDAREST"), nrVendaRest[i]);
        setTextParam(c.acmUpdComanda, QStringLiteral("P_NRCOMANDA"), o.nrComanda);
        c.acmUpdComanda.addParamSet();
    }
    c.acmUpdSaidaCmd.executeSets();
    c.acmUpdVendedor.executeSets();
    c.acmUpdIdImpVenda.executeSets();
    c.acmUpdComanda.executeSets();

    Zel_proximocodigo::TdtmZelProxCodigo proxCodigo(c.adc);
    const QString nrEntrega = proxCodigo.PrxEntrega(cdFilial);

    setTextParam(c.acmUpdSaidaOper, QStringLiteral("P_CDFILIAL"), cdFilial);
    setTextParam(c.acmUpdSaidaOper, QStringLiteral("P_CDVENDEDOR"), cdVendedor);
    setTextParam(c.acmUpdSaidaOper, QStringLiteral("P_NRENTREGA"), nrEntrega);
    for (const Order& o : orders) {
        setTextParam(c.acmUpdSaidaOper, QStringLiteral("P_CDCAIXA"), o.cdCaixa);
        c.acmUpdSaidaOper.setParamDateTime(QStringLiteral("P_DTALTOPER"), now());
        setTextParam(c.acmUpdSaidaOper, QStringLiteral("P_NRSEQVENDA"), o.nrSeqVenda);
        c.acmUpdSaidaOper.addParamSet();
    }
    c.acmUpdSaidaOper.executeSets();
    return nrEntrega;
}

// False when the update of the last sale written changed no row. A sale
// that is back already keeps its arrival: a delivery whose closing stopped
// halfway is picked again only to finish closing it. The sales go as arrays
// of parameter sets; the last sale's arrival runs on its own, for its own
// count of rows is what decides.
bool arrival(Components& c, const QString& cdFilial)
{
    c.cdsAgrupPed.first();
    const QString nrEntrega = text(c.cdsAgrupPed.value(QStringLiteral("NRENTREGAPEDVND")));

    c.adqEntregaVend.close();
    setTextParam(c.adqEntregaVend, QStringLiteral("P_NRENTREGAPEDVND"), nrEntrega);
    c.adqEntregaVend.open();
    const platform::DataPacket sales = c.adqEntregaVend.packet();

    QList<int> pending;
    for (int row = 0; row < sales.rowCount(); ++row)
        if (text(sales.value(row, QStringLiteral("DTCHEGAVENDA"))).isEmpty())
            pending.append(row);
    if (pending.isEmpty())
        return true;

    const auto setArrival = [&](int row) {
        setTextParam(c.acmUpdchegaOper, QStringLiteral("P_CDFILIAL"), cdFilial);
        setTextParam(c.acmUpdchegaOper, QStringLiteral("P_CDCAIXA"), text(sales.value(row, QStringLiteral("CDCAIXA"))));
        c.acmUpdchegaOper.setParamDateTime(QStringLiteral("P_DTALTOPER"), now());
        setTextParam(c.acmUpdchegaOper, QStringLiteral("P_NRSEQVENDA"),
                     text(sales.value(row, QStringLiteral("NRSEQVENDA"))));
    };
    for (qsizetype i = 0; i + 1 < pending.size(); ++i) {
        setArrival(pending[i]);
        c.acmUpdchegaOper.addParamSet();
    }
    c.acmUpdchegaOper.executeSets();
    setArrival(pending.last());
    const bool outcome = c.acmUpdchegaOper.execute() != 0;

    setTextParam(c.acmUpdChegaCmd, QStringLiteral("P_CDFILIAL"), cdFilial);
    for (const int row : pending) {
        setTextParam(c.acmUpdChegaCmd, QStringLiteral("P_NRCOMANDA"),
                     text(sales.value(row, QStringLiteral("NRCOMANDAVND"))));
        c.acmUpdChegaCmd.setParamDateTime(QStringLiteral("P_DTCHEGACMD"), now());
        c.acmUpdChegaCmd.addParamSet();
    }
    c.acmUpdChegaCmd.executeSets();
    return outcome;
}

// After a commit in doubt: the sales of the delivery number, read anew. A
// departure is there when its first order carries the number; an arrival
// when no sale of the delivery is left without one.
bool recorded(Components& c, bool emSaida, const QString& cdFilial, const QString& nrEntrega)
{
    platform::MemTable& orders = c.cdsAgrupPed;
    orders.first();
    if (emSaida && orders.eof())
        return true; // nothing but the number was written
    const QString cdCaixa = text(orders.value(QStringLiteral("CDCAIXA")));
    const QString nrSeqVenda = text(orders.value(QStringLiteral("NRSEQVENDA")));

    Srv_trk04510::detail::ProbeTransaction probe(c.adc);
    platform::Command hold(c.adc, QStringLiteral("acmTravaVenda"));
    if (emSaida) {
        hold.setSql(QString::fromLatin1(RecordingStatements::kTravaVenda));
        setTextParam(hold, QStringLiteral("P_CDFILIAL"), cdFilial);
        setTextParam(hold, QStringLiteral("P_CDCAIXA"), cdCaixa);
        setTextParam(hold, QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
    } else {
        hold.setSql(QString::fromLatin1(RecordingStatements::kTravaEntrega));
        setTextParam(hold, QStringLiteral("P_NRENTREGAPEDVND"), nrEntrega);
    }
    hold.execute();
    c.adqEntregaVend.close();
    setTextParam(c.adqEntregaVend, QStringLiteral("P_NRENTREGAPEDVND"), nrEntrega);
    c.adqEntregaVend.open();
    const platform::DataPacket sales = c.adqEntregaVend.packet();
    if (!emSaida) {
        for (int row = 0; row < sales.rowCount(); ++row)
            if (text(sales.value(row, QStringLiteral("DTCHEGAVENDA"))).isEmpty())
                return false;
        return true;
    }
    for (int row = 0; row < sales.rowCount(); ++row)
        if (text(sales.value(row, QStringLiteral("CDCAIXA"))) == cdCaixa
            && text(sales.value(row, QStringLiteral("NRSEQVENDA"))) == nrSeqVenda)
            return true;
    return false;
}

} // namespace

// Date-time parameters are declared by name for each statement; P_DTALTOPER appears twice because
// the departure and arrival updates of the sale are separate commands. The remaining parameters
// are bound as text.
void TrdmControlEntradaSaida::Components::setupRecordingStatements()
{
    adqRetVendaRest.setSql(QString::fromLatin1(RecordingStatements::kRetVendaRest));
    acmUpdSaidaOper.setSql(QString::fromLatin1(RecordingStatements::kUpdSaidaOper));
    acmUpdSaidaOper.declareDateTimeParam(QStringLiteral("P_DTALTOPER"));
    acmUpdSaidaCmd.setSql(QString::fromLatin1(RecordingStatements::kUpdSaidaCmd));
    acmUpdSaidaCmd.declareDateTimeParam(QStringLiteral("P_DTSAIDACMD"));
    acmUpdVendedor.setSql(QString::fromLatin1(RecordingStatements::kUpdVendedor));
    acmUpdIdImpVenda.setSql(QString::fromLatin1(RecordingStatements::kUpdIdImpVenda));
    acmUpdComanda.setSql(QString::fromLatin1(RecordingStatements::kUpdComanda));
    adqEntregaVend.setSql(QString::fromLatin1(RecordingStatements::kEntregaVend));
    acmUpdchegaOper.setSql(QString::fromLatin1(RecordingStatements::kUpdchegaOper));
    acmUpdchegaOper.declareDateTimeParam(QStringLiteral("P_DTALTOPER"));
    acmUpdChegaCmd.setSql(QString::fromLatin1(RecordingStatements::kUpdChegaCmd));
    acmUpdChegaCmd.declareDateTimeParam(QStringLiteral("P_DTCHEGACMD"));
    adqNrEntregaVenda.setSql(QString::fromLatin1(RecordingStatements::kNrEntregaVenda));
}

namespace Srv_trk04510 {

int SetGravaOper(const QString& cdFilial, const QString& /*cdCaixa*/, const QString& /*vazio*/,
                 const QString& /*nrSeqVenda*/, const QString& /*nrComanda*/, const QString& /*nrVendaRest*/,
                 const QString& cdVendedor, const QVariant& agrupPed, bool emSaida, const QString& /*idSincCaixaDlv*/,
                 QVariant& outcome)
{
    return exported(outcome, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) -> QVariant {
        Components& c = rdm.components();
        c.cdsAgrupPed.setData(agrupPed);

        platform::Connection& adc = rdm.adcControlEntradaSaida;
        bool ok = true;
        QString nrEntrega;
        try {
            adc.beginTrans();
            if (emSaida)
                nrEntrega = departure(c, cdFilial, cdVendedor);
            else
                ok = arrival(c, cdFilial);
            if (ok)
                adc.commitTrans();
        } catch (const platform::ECommitInDoubt&) {
            if (!emSaida) {
                c.cdsAgrupPed.first();
                nrEntrega = text(c.cdsAgrupPed.value(QStringLiteral("NRENTREGAPEDVND")));
            }
            const detail::Settled settled = detail::settleCommit(
                [&] { return recorded(c, emSaida, cdFilial, nrEntrega); });
            if (settled == detail::Settled::Recorded)
                return true;
            return detail::inDoubtText(settled, emSaida ? QStringLiteral("a saída") : QStringLiteral("a chegada"),
                                       true);
        } catch (const std::exception& error) {
            const QString message = detail::ownMessage(error);
            detail::rollbackOrEscape(adc, message);
            return message;
        }
        if (!ok)
            detail::rollbackOrEscape(adc, false);
        return ok;
    });
}

// Needs no transaction. The keys go through setReadParam, so one of 17 characters is refused with
// the text for a query that was not run, not the one for a failed write.
int getNrEntregaVenda(const QString& cdFilial, const QString& cdCaixa, const QString& nrSeqVenda, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqNrEntregaVenda;
        q.close();
        setReadParam(q, QStringLiteral("P_CDFILIAL"), cdFilial);
        setReadParam(q, QStringLiteral("P_CDCAIXA"), cdCaixa);
        setReadParam(q, QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
        q.open();
        return rdm.components().dspNrEntregaVenda.getData();
    });
}

} // namespace Srv_trk04510
