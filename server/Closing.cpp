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

using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;
using Srv_trk04510::detail::setReadParam;
using Srv_trk04510::detail::setTextParam;

namespace {

// On a failure the text first becomes "ERRO" and the error's message, the
// transaction is rolled back, and only then the text becomes the support
// package's error text: a rollback that fails escapes with the first.
// A commit the link lost is settled by asking the database (isRecorded)
// before the function answers.
template <typename Body, typename Probe>
QVariant writeInOwnTransaction(TrdmControlEntradaSaida& rdm, Body&& body, Probe&& isRecorded)
{
    platform::Connection& adc = rdm.adcControlEntradaSaida;
    QVariant text;
    try {
        adc.beginTrans();
        body(rdm.components());
        text = QString(QLatin1String(""));
        adc.commitTrans();
        return text;
    } catch (const platform::ECommitInDoubt& doubt) {
        using namespace Srv_trk04510::detail;
        // Nothing to ask: the caller must hear of it, as of a failed rollback.
        if (!isRecorded)
            throw Srv_trk04510::EscapedFailure(QStringLiteral("ERRO") + ownMessage(doubt), ownMessage(doubt));
        const Settled settled = settleCommit(isRecorded);
        if (settled == Settled::Recorded)
            return QString(QLatin1String(""));
        return inDoubtText(settled, QStringLiteral("o fechamento do pedido"), false);
    } catch (const std::exception& error) {
        text = QStringLiteral("ERRO") + Srv_trk04510::detail::ownMessage(error);
        Srv_trk04510::detail::rollbackOrEscape(adc, text);
        return Zel_vortane::ADOExceptionMessage(error, adc, QString());
    }
}

} // namespace

void TrdmControlEntradaSaida::Components::setupClosingStatements()
{
    adqValVenda.setSql(QString::fromLatin1(ClosingStatements::kValVenda));
    acmUpdMovCaixaNSU.setSql(QString::fromLatin1(ClosingStatements::kUpdMovCaixaNSU));
    acmUpdStatusComanda.setSql(QString::fromLatin1(ClosingStatements::kUpdStatusComanda));
    acmUpdStatusComanda.declareDateTimeParam(QStringLiteral("P_DTSAIDACMD"));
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
        // Closed by this call: the ticket carries its time (to the millisecond).
        const std::function<bool()> closed = [&] {
            platform::Query q(rdm.adcControlEntradaSaida, QStringLiteral("adqStatusComanda"));
            q.setSql(QString::fromLatin1(ClosingStatements::kStatusComanda));
            setReadParam(q, QStringLiteral("P_CDFILIAL"), cdFilial);
            setReadParam(q, QStringLiteral("P_NRCOMANDA"), nrComanda);
            q.open();
            if (q.isEmpty())
                return true;   // no ticket: the update changed nothing either way
            const QVariant at = q.fieldValue(QStringLiteral("DTSAIDACMD"));
            return q.fieldAsString(QStringLiteral("IDSTCOMANDA")) == u"X" && at.toDateTime() == closedAt;
        };
        return writeInOwnTransaction(rdm, [&](TrdmControlEntradaSaida::Components& c) {
            closedAt = QDateTime::currentDateTime();
            setTextParam(c.acmUpdStatusComanda, QStringLiteral("P_CDFILIAL"), cdFilial);
            setTextParam(c.acmUpdStatusComanda, QStringLiteral("P_NRCOMANDA"), nrComanda);
            c.acmUpdStatusComanda.setParamDateTime(QStringLiteral("P_DTSAIDACMD"), closedAt);
            c.acmUpdStatusComanda.execute();
        }, closed);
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
            c.acmUpdMovCaixaNSU.execute();
        }, std::function<bool()>());
    } catch (const EscapedFailure& escaped) {
        // No status code to carry it: the caller's handler gets the failure.
        throw platform::EDatabaseError(escaped.message());
    }
}

} // namespace Srv_trk04510
