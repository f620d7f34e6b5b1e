// Courier integration data: the order, its Loggi charge method, items and
// cash movements as the two courier integrations send them, and the ready
// mark of the routing integrator. The reads close their query, bind their
// parameters by name as text, open it and return the provider's packet.
#include "server/Srv_trk04510.h"

#include "server/IntegrationStatements.h"
#include "server/OwnTransaction.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

#include <QDateTime>

using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;

namespace {

const QString kCdFilial = QStringLiteral("P_CDFILIAL");
const QString kCdLoja = QStringLiteral("P_CDLOJA");
const QString kNrComanda = QStringLiteral("P_NRCOMANDA");
const QString kCdCliente = QStringLiteral("P_CDCLIENTE");
const QString kCdConsumidor = QStringLiteral("P_CDCONSUMIDOR");
const QString kNrVendaRest = QStringLiteral("P_NRVENDAREST");
const QString kDtSaidaCmd = QStringLiteral("P_DTSAIDACMD");

// One order of a branch and store, the shape of three of the reads.
QVariant orderPacket(platform::Query& query, platform::Provider& provider, const QString& cdFilial,
                     const QString& cdLoja, const QString& nrComanda)
{
    query.close();
    query.setParam(kCdFilial, cdFilial);
    query.setParam(kCdLoja, cdLoja);
    query.setParam(kNrComanda, nrComanda);
    query.open();
    return provider.getData();
}

} // namespace

void TrdmControlEntradaSaida::Components::setupIntegrationQueries()
{
    // The storage objects put each dialect's text in place; the queries hold
    // SQL Server's by themselves.
    adqTipoReceInte.setSql(QString::fromLatin1(IntegrationStatements::kTipoReceInte));
    acmUpdStatusCmdRot.setSql(QString::fromLatin1(IntegrationStatements::kUpdStatusCmdRot));
    acmUpdStatusCmdRot.declareDateTimeParam(kDtSaidaCmd);
}

namespace Srv_trk04510 {

int getDadosLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& c = rdm.components();
        return orderPacket(c.adqDadosLoggi, c.dspDadosLoggi, cdFilial, cdLoja, nrComanda);
    });
}

int getTipoReceInte(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& c = rdm.components();
        return orderPacket(c.adqTipoReceInte, c.dspTipoReceInte, cdFilial, cdLoja, nrComanda);
    });
}

int getDadosRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& c = rdm.components();
        return orderPacket(c.adqDadosRot, c.dspDadosRot, cdFilial, cdLoja, nrComanda);
    });
}

int getDadosRotItVen(const QString& nrComanda, const QString& cdCliente, const QString& cdConsumidor, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqDadosRotItVen;
        q.close();
        q.setParam(kNrComanda, nrComanda);
        q.setParam(kCdCliente, cdCliente);
        q.setParam(kCdConsumidor, cdConsumidor);
        q.open();
        return rdm.components().dspDadosRotItVen.getData();
    });
}

int getDadosRotMovCx(const QString& cdFilial, const QString& cdCliente, const QString& cdConsumidor,
                     const QString& nrVendaRest, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqDadosRotMovCx;
        q.close();
        q.setParam(kCdFilial, cdFilial);
        q.setParam(kCdCliente, cdCliente);
        q.setParam(kCdConsumidor, cdConsumidor);
        q.setParam(kNrVendaRest, nrVendaRest);
        q.open();
        return rdm.components().dspDadosRotMovCx.getData();
    });
}

// A caught failure leaves "ERRO" and its message while the transaction is
// rolled back, then the connection's error text; a roll-back that fails
// leaves the function with the first text (failing status).
int setEntrega(const QString& cdFilial, const QString& nrComanda, const QString& /*nrVendaRest*/,
               const QString& /*quarto*/, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) -> QVariant {
        platform::Connection& connection = rdm.adcControlEntradaSaida;
        try {
            connection.beginTrans();
            auto& command = rdm.components().acmUpdStatusCmdRot;
            detail::setTextParam(command, kCdFilial, cdFilial);
            detail::setTextParam(command, kNrComanda, nrComanda);
            command.setParamDateTime(kDtSaidaCmd, QDateTime::currentDateTime());
            command.execute(); // no ticket of that number is no failure
            const QVariant outcome = QString(QLatin1String(""));
            connection.commitTrans();
            return outcome;
        } catch (const EscapedFailure&) {
            throw;
        } catch (const std::exception& error) {
            detail::rollbackOrEscape(connection, QStringLiteral("ERRO") + detail::ownMessage(error));
            return detail::errorText(ErrorText::Ado, error, rdm);
        }
    });
}

} // namespace Srv_trk04510
