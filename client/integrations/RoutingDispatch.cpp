// The routing integrator: reads one order with its items and payments, lets
// the operator pick its courier, builds the order document, logs it and,
// by the order's routing state and the mode, reports it ready for pick-up
// ("S") or finished ("F").
#include "client/integrations/CourierIntegrations.h"

#include "client/base/MessageTable.h"
#include "client/base/ScreenErrors.h"
#include "client/couriers/CourierCheck.h"
#include "client/couriers/CourierList.h"
#include "client/integrations/IntegrationCalls.h"
#include "client/integrations/RoutingDocument.h"
#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/ControlCharacters.h"
#include "platform/Exceptions.h"
#include "platform/MemTable.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>

namespace {

using namespace IntegrationCalls;

const QString kTitulo = QStringLiteral("Integração Roteirizador");
const QString kSemEntregadores = QStringLiteral(
    "Não existem entregadores para a filial. Verifique os cadastros de Vendedor/Garçom no Vendara.");

QString pedido(const QString& n, const char* resto)
{
    return QStringLiteral("Pedido ") + n + QString::fromUtf8(resto);
}

// Every message of the routing states: kind 3, no schema id.
void avisa(const QString& texto)
{
    mensagem(texto, QString(), QStringLiteral("N"), 3);
}

// The working set of one call.
struct Trabalho {
    platform::MemTable cdsDadosRot{QStringLiteral("cdsDadosRot")};
    platform::MemTable cdsDadosRotItVen{QStringLiteral("cdsDadosRotItVen")};
    platform::MemTable cdsDadosRotMovCx{QStringLiteral("cdsDadosRotMovCx")};
    platform::MemTable cdsEntregador{QStringLiteral("cdsEntregador")};
    platform::MemTable cdsVendedor{QStringLiteral("cdsVendedor")};

    Trabalho() { cdsEntregador.setDeclaredFields(CourierList::campos()); }

    QString rot(const char* coluna) const
    {
        return cdsDadosRot.isEmpty() ? QString() : cdsDadosRot.asString(QLatin1String(coluna));
    }
};

// The courier written into the document is whatever row the search left
// current; a failure here is told and the document goes on without one.
void escolheEntregador(Trabalho& t, const QString& cdFilial)
{
    if (!CourierList::carrega(t.cdsEntregador, cdFilial, QString()))
        return;
    try {
        t.cdsEntregador.first();
        const bool escolheu = Siblings::callPesquisa(&t.cdsEntregador, 0, QString(), 0, 0, 0, 0, 1);
        if (escolheu && !t.cdsEntregador.isEmpty()) {
            QCoreApplication::processEvents();
            const QString codigo = t.cdsEntregador.asString(QStringLiteral("CDVENDEDOR"));
            if (!CourierCheck::vendedorValido(t.cdsVendedor, codigo, QString())) {
                static const Vor_msg::TMessages mensagens(MessageTable::linhasMsgPadrao());
                avisa(mensagens.Msg(QStringLiteral("Vend_NCad")));
            }
        }
    } catch (const std::exception& erro) {
        mensagem(ScreenErrors::textoDoErro(erro), kSemEntregadores, QStringLiteral("N"), 3, QStringLiteral("002"));
    }
}

QString requisita(const QString& url, const QString& documento)
{
    return Zel_requisicaohttp::RequisicaoHTTPS(url, RoutingDocument::corpo(documento), QStringLiteral("POST"),
                                               QString(), QStringLiteral("10"), QString(), QStringLiteral("xml"));
}

void envia(const QString& cdFilial, const QString& cdLoja, QString nrComanda, const QString& modo)
{
    // 1. The working set lives for this call only.
    Trabalho t;
    preparaServicoDados();

    // 2–4. The order number.
    if (!numeroDoPedido(nrComanda, kTitulo))
        return;

    // 5. The three reads, before anything looks at whether the order exists.
    carrega(
        t.cdsDadosRot, [&](QVariant& r) { return Srv_trk04510::getDadosRot(cdFilial, cdLoja, nrComanda, r); },
        QStringLiteral("getDadosRot"), cdFilial + QLatin1Char('-') + cdLoja + QLatin1Char('-') + nrComanda);

    const QString cdCliente = t.rot("CDCLIENTE");
    const QString cdConsumidor = t.rot("CDCONSUMIDOR");
    carrega(
        t.cdsDadosRotItVen,
        [&](QVariant& r) { return Srv_trk04510::getDadosRotItVen(nrComanda, cdCliente, cdConsumidor, r); },
        QStringLiteral("cdsDadosRotItVen"), nrComanda + QLatin1Char('-') + cdCliente + QLatin1Char('-') + cdConsumidor);

    const QString nrVendaRest = t.rot("NRVENDAREST");
    carrega(
        t.cdsDadosRotMovCx,
        [&](QVariant& r) { return Srv_trk04510::getDadosRotMovCx(cdFilial, cdCliente, cdConsumidor, nrVendaRest, r); },
        QStringLiteral("getDadosRotMovCx"),
        cdFilial + QLatin1Char('-') + cdCliente + QLatin1Char('-') + cdConsumidor + QLatin1Char('-') + nrVendaRest);

    // 6. Not found.
    if (t.cdsDadosRot.isEmpty()) {
        avisa(QStringLiteral("Pedido Não Localizado"));
        return;
    }

    // 7. Only orders on the platform go on.
    const QString n = t.rot("NRCOMANDA");
    const QString situacao = t.rot("IDSITUPEDROT");
    if (situacao.isEmpty()) {
        avisa(pedido(n, " não enviado para a plataforma Roteirizador. Aguarde o envio automático."));
        return;
    }
    if (situacao != QLatin1String("S") && situacao != QLatin1String("P"))
        return;

    // 8–10. Courier, document, log.
    escolheEntregador(t, cdFilial);
    const QString base = t.rot("CDURLROT");
    const QString documento = RoutingDocument::monta(t.cdsDadosRot, t.cdsDadosRotItVen, t.cdsDadosRotMovCx,
                                                     t.cdsEntregador);
    Cli_trk04510::LogRoteirizador(documento);
    Cli_trk04510::LogRoteirizador(platform::escapeControls(base));

    // 11. Mode and state.
    const QString chave = cdFilial + QLatin1Char('-') + n + QLatin1Char('-') + nrVendaRest + QLatin1Char('-');
    const QString erroApi = QStringLiteral("Erro ao atualizar pedido ") + n
                            + QStringLiteral(
                                " na API Roteirizador. Verifique se o pedido já foi enviado para a integração.");
    if (modo == QLatin1String("S")) {
        if (situacao == QLatin1String("P")) {
            avisa(pedido(n, " já foi marcado como pronto para retirada na plataforma Roteirizador."));
            return;
        }
        if (!requisita(base + QStringLiteral("/isReadyToDeliver"), documento).contains(QLatin1String("true"))) {
            avisa(erroApi);
            return;
        }
        // Told first, recorded after.
        avisa(pedido(n, " marcado como pronto para retirada na plataforma Roteirizador."));
        confere([&](QVariant& r) { return Srv_trk04510::setEntrega(cdFilial, n, nrVendaRest, QString(), r); },
                QStringLiteral("setEntrega"), chave);
    } else if (modo == QLatin1String("F")) {
        if (situacao == QLatin1String("S")) {
            avisa(pedido(n, " ainda não marcado como pronto para entrega na plataforma Roteirizador."));
            return;
        }
        if (!requisita(base + QStringLiteral("/patchOrder"), documento).contains(QLatin1String("true"))) {
            avisa(erroApi);
            return;
        }
        // Closed first, told after.
        confere([&](QVariant& r) { return Srv_trk04510::setFechaVenda(cdFilial, n, nrVendaRest, QString(), r); },
                QStringLiteral("setFechaVenda"), chave);
        avisa(pedido(n, " atualizado na API Roteirizador com sucesso"));
    }
    // 12. The working set goes with the scope.
}

} // namespace

namespace Cli_trk04510 {

void EnviarPedidoRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, const QString& modo)
{
    semEscapar([&] { envia(cdFilial, cdLoja, nrComanda, modo); });
}

} // namespace Cli_trk04510
