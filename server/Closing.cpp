// Sale closing: the sales of a delivery, the payments of an order, the NSU
// code of a card payment and the closing of the order's ticket. The two
// writing functions hold a transaction of their own each.
#include "server/Srv_trk04510.h"

#include "server/ClosingStatements.h"
#include "server/CommitInDoubt.h"
#include "server/OwnTransaction.h"
#include "server/RecordingStatements.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

#include "contracts/Support.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <type_traits>

using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;
using Srv_trk04510::detail::setReadParam;
using Srv_trk04510::detail::setTextParam;

namespace {

// On a failure the text first becomes "ERRO" and the error's message, the
// transaction is rolled back, and only then the text becomes the support
// package's error text: a rollback that fails escapes with the first.
// A body that answers gives the result; one that does not, an empty text.
// A commit the link lost is settled by asking the database before the
// function answers: `recorded` reads it anew and gives the answer of a call
// that was recorded, nothing when it was not.
using RecordedProbe = std::function<std::optional<QVariant>()>;
template <typename Body>
QVariant writeInOwnTransaction(TrdmControlEntradaSaida& rdm, Body&& body, const RecordedProbe& recorded = {})
{
    platform::Connection& adc = rdm.adcControlEntradaSaida;
    QVariant text;
    try {
        adc.beginTrans();
        if constexpr (std::is_void_v<std::invoke_result_t<Body&, TrdmControlEntradaSaida::Components&>>) {
            body(rdm.components());
            text = QString(QLatin1String(""));
        } else {
            text = body(rdm.components());
        }
        adc.commitTrans();
        return text;
    } catch (const platform::ECommitInDoubt& doubt) {
        using namespace Srv_trk04510::detail;
        // Nothing to ask: the caller must hear of it, as of a failed rollback.
        if (!recorded)
            throw Srv_trk04510::EscapedFailure(QStringLiteral("ERRO") + ownMessage(doubt), ownMessage(doubt));
        std::optional<QVariant> answer;
        const Settled settled = settleCommit([&] {
            answer = recorded();
            return answer.has_value();
        });
        if (settled == Settled::Recorded)
            return *answer;
        return inDoubtText(settled, QStringLiteral("o fechamento do pedido"), false);
    } catch (const std::exception& error) {
        text = QStringLiteral("ERRO") + Srv_trk04510::detail::ownMessage(error);
        Srv_trk04510::detail::rollbackOrEscape(adc, text);
        return Zel_vortane::ADOExceptionMessage(error, adc, QString());
    }
}

// Where a ticket stands after a commit the link lost. A ticket this call
// closed carries its closing time (to the millisecond).
enum class Closed { No, ByThisCall, Before, NoTicket };
Closed closedNow(TrdmControlEntradaSaida& rdm, const QString& cdFilial, const QString& nrComanda,
                 const QDateTime& closedAt)
{
    Srv_trk04510::detail::ProbeTransaction probe(rdm.adcControlEntradaSaida);
    platform::Command hold(rdm.adcControlEntradaSaida, QStringLiteral("acmTravaComanda"));
    hold.setSql(QString::fromLatin1(ClosingStatements::kTravaComanda));
    setTextParam(hold, QStringLiteral("P_CDFILIAL"), cdFilial);
    setTextParam(hold, QStringLiteral("P_NRCOMANDA"), nrComanda);
    hold.execute();
    platform::Query q(rdm.adcControlEntradaSaida, QStringLiteral("adqStatusComanda"));
    q.setSql(QString::fromLatin1(ClosingStatements::kStatusComanda));
    setReadParam(q, QStringLiteral("P_CDFILIAL"), cdFilial);
    setReadParam(q, QStringLiteral("P_NRCOMANDA"), nrComanda);
    q.open();
    if (q.isEmpty())
        return Closed::NoTicket; // the update changed nothing either way
    if (q.fieldAsString(QStringLiteral("IDSTCOMANDA")) != u"X")
        return Closed::No;
    return q.fieldValue(QStringLiteral("DTSAIDACMD")).toDateTime() == closedAt ? Closed::ByThisCall : Closed::Before;
}

} // namespace

void TrdmControlEntradaSaida::Components::setupClosingStatements()
{
    adqValVenda.setSql(QString::fromLatin1(ClosingStatements::kValVenda));
    acmUpdMovCaixaNSU.setSql(QString::fromLatin1(ClosingStatements::kUpdMovCaixaNSU));
    acmUpdStatusComanda.setSql(QString::fromLatin1(ClosingStatements::kUpdStatusComanda));
    acmUpdStatusComanda.declareDateTimeParam(QStringLiteral("P_DTSAIDACMD"));
    adqNsuMovCaixa.setSql(QString::fromLatin1(ClosingStatements::kNsuMovCaixa));
    acmUpdComandaAberta.setSql(QString::fromLatin1(ClosingStatements::kUpdComandaAberta));
    acmUpdComandaAberta.declareDateTimeParam(QStringLiteral("P_DTSAIDACMD"));
    adqQtComandas.setSql(QString::fromLatin1(ClosingStatements::kQtComandas));
}

namespace Srv_trk04510 {

int getEntregaVend(const QString& nrEntregaPedVnd, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqEntregaVend;
        q.close();
        setReadParam(q, QStringLiteral("P_NRENTREGAPEDVND"), nrEntregaPedVnd);
        q.open();
        return rdm.components().dspEntregaVend.getData();
    });
}

int getValVenda(const QString& cdFilial, const QString& nrComanda, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqValVenda;
        q.close();
        setReadParam(q, QStringLiteral("P_NRCOMANDA"), nrComanda);
        setReadParam(q, QStringLiteral("P_CDFILIAL"), cdFilial);
        q.open();
        return rdm.components().dspValVenda.getData();
    });
}

// The restaurant-sale number and the fourth text are not read: the ticket is
// found by branch and order number.
int setFechaVenda(const QString& cdFilial, const QString& nrComanda, const QString& /*nrVendaRest*/,
                  const QString& /*quarto*/, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        QDateTime closedAt;
        const RecordedProbe closed = [&]() -> std::optional<QVariant> {
            switch (closedNow(rdm, cdFilial, nrComanda, closedAt)) {
            case Closed::NoTicket:
            case Closed::ByThisCall:
                return QVariant(QString(QLatin1String("")));
            default:
                return std::nullopt;
            }
        };
        return writeInOwnTransaction(
            rdm,
            [&](TrdmControlEntradaSaida::Components& c) {
                closedAt = QDateTime::currentDateTime();
                setTextParam(c.acmUpdStatusComanda, QStringLiteral("P_CDFILIAL"), cdFilial);
                setTextParam(c.acmUpdStatusComanda, QStringLiteral("P_NRCOMANDA"), nrComanda);
                c.acmUpdStatusComanda.setParamDateTime(QStringLiteral("P_DTSAIDACMD"), closedAt);
                c.acmUpdStatusComanda.execute();
            },
            closed);
    });
}

// Another terminal closing the same delivery, or a closing that stopped
// after this sale, closed it first: its ticket is not closed again (its
// closing time stays), and the caller does not count it.
int setFechaVendaEntrega(const QString& cdFilial, const QString& nrComanda, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        QDateTime closedAt;
        const RecordedProbe closed = [&]() -> std::optional<QVariant> {
            switch (closedNow(rdm, cdFilial, nrComanda, closedAt)) {
            case Closed::NoTicket:
            case Closed::ByThisCall:
                return QVariant(true);
            case Closed::Before:
                return QVariant(false);
            case Closed::No:
                break;
            }
            return std::nullopt;
        };
        return writeInOwnTransaction(
            rdm,
            [&](TrdmControlEntradaSaida::Components& c) -> QVariant {
                closedAt = QDateTime::currentDateTime();
                setTextParam(c.acmUpdComandaAberta, QStringLiteral("P_CDFILIAL"), cdFilial);
                setTextParam(c.acmUpdComandaAberta, QStringLiteral("P_NRCOMANDA"), nrComanda);
                c.acmUpdComandaAberta.setParamDateTime(QStringLiteral("P_DTSAIDACMD"), closedAt);
                if (c.acmUpdComandaAberta.execute() > 0)
                    return true;
                // An order without a ticket counts as closed, as setFechaVenda
                // has it.
                c.adqQtComandas.close();
                setTextParam(c.adqQtComandas, QStringLiteral("P_CDFILIAL"), cdFilial);
                setTextParam(c.adqQtComandas, QStringLiteral("P_NRCOMANDA"), nrComanda);
                c.adqQtComandas.open();
                const bool semComanda = c.adqQtComandas.fieldAsString(QStringLiteral("QTCOMANDA")).toInt() == 0;
                c.adqQtComandas.close();
                return semComanda;
            },
            closed);
    });
}

QVariant setMovCaixaNSU(const QString& cdFilial, const QString& cdCaixa, const QString& nrSeqVenda,
                        const QString& nrSeqUmovi, const QString& cdNsuHostTef)
{
    TrdmControlEntradaSaida* const rdm = rdmControlEntradaSaida;
    if (!rdm)
        throw platform::Exception(QStringLiteral("O serviço de dados não foi criado."));
    try {
        return writeInOwnTransaction(*rdm, [&](TrdmControlEntradaSaida::Components& c) {
            setTextParam(c.acmUpdMovCaixaNSU, QStringLiteral("P_CDFILIAL"), cdFilial);
            setTextParam(c.acmUpdMovCaixaNSU, QStringLiteral("P_CDCAIXA"), cdCaixa);
            setTextParam(c.acmUpdMovCaixaNSU, QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
            setTextParam(c.acmUpdMovCaixaNSU, QStringLiteral("P_NRSEQUMOVI"), nrSeqUmovi);
            setTextParam(c.acmUpdMovCaixaNSU, QStringLiteral("P_CDNSUHOSTTEF"), cdNsuHostTef);
            if (c.acmUpdMovCaixaNSU.execute() > 0)
                return QVariant(QString(QLatin1String("")));
            // Nothing changed: no such payment (not looked at), or one that
            // holds a code already, which is kept.
            c.adqNsuMovCaixa.close();
            setTextParam(c.adqNsuMovCaixa, QStringLiteral("P_CDFILIAL"), cdFilial);
            setTextParam(c.adqNsuMovCaixa, QStringLiteral("P_CDCAIXA"), cdCaixa);
            setTextParam(c.adqNsuMovCaixa, QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
            setTextParam(c.adqNsuMovCaixa, QStringLiteral("P_NRSEQUMOVI"), nrSeqUmovi);
            c.adqNsuMovCaixa.open();
            const QString guardado = c.adqNsuMovCaixa.fieldAsString(QStringLiteral("CDNSUHOSTTEF"));
            c.adqNsuMovCaixa.close();
            if (guardado.isEmpty() || guardado == cdNsuHostTef)
                return QVariant(QString(QLatin1String("")));
            return QVariant(QStringLiteral("O pagamento %1 da venda %2 já tem o código NSU %3, gravado por outro "
                                           "terminal ou por um fechamento anterior. O código %4 não foi gravado.")
                                .arg(nrSeqUmovi, nrSeqVenda, guardado, cdNsuHostTef));
        });
    } catch (const EscapedFailure& escaped) {
        // No status code to carry it: the caller's handler gets the failure.
        throw platform::EDatabaseError(escaped.message());
    }
}

} // namespace Srv_trk04510
