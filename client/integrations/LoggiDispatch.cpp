// The Loggi dispatch: reads one order with the store's Loggi account and the
// order's charge method, sends the request and, when the service confirms
// the order, closes the sale.
#include "client/integrations/CourierIntegrations.h"

#include "client/base/ScreenErrors.h"
#include "client/integrations/IntegrationCalls.h"
#include "client/integrations/LoggiAnswer.h"
#include "client/integrations/LoggiRequest.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/MemTable.h"
#include "server/Srv_trk04510.h"

namespace {

using namespace IntegrationCalls;

const QString kNaoLocalizado = QStringLiteral("Pedido Não Localizado");
const QString kSemTipoRece = QStringLiteral("Tipo de Recebimento do pedido não relacionado ao Recebimento da Loggi");
const QString kFalhaEnvio = QStringLiteral("Falha ao enviar Pedido, tente novamente.");
const QString kEnviado = QStringLiteral("Pedido Enviado com Sucesso!");

// The store's key travels in the request only: an answer or a failure that
// echoes it is shown without it. An error page is shown cut short and ending
// in an ellipsis: a key cut there must not show its first part either.
QString semChave(QString texto, const QString& chave)
{
    constexpr qsizetype kMinimo = 4;
    if (chave.trimmed().size() < kMinimo)
        return texto;
    const QChar reticencias(0x2026);
    for (const QString& forma : {chave, LoggiRequest::codifica(chave)}) {
        texto.replace(forma, QStringLiteral("****"));
        if (!texto.endsWith(reticencias))
            continue;
        const qsizetype fim = texto.size() - 1;
        for (qsizetype n = qMin(forma.size() - 1, fim); n >= kMinimo; --n) {
            if (QStringView(texto).sliced(fim - n, n) == QStringView(forma).first(n)) {
                texto.replace(fim - n, n, QStringLiteral("****"));
                break;
            }
        }
    }
    return texto;
}

void envia(const QString& cdFilial, const QString& cdLoja, QString nrComanda)
{
    // 1. The working tables live for this call only.
    platform::MemTable cdsDadosLoggi(QStringLiteral("cdsDadosLoggi"));
    platform::MemTable cdsTipoReceInte(QStringLiteral("cdsTipoReceInte"));
    preparaServicoDados();

    // 2–4. The order number.
    if (!numeroDoPedido(nrComanda, QStringLiteral("Integração Loggi")))
        return;
    const QString chave = cdFilial + QLatin1Char('-') + cdLoja + QLatin1Char('-') + nrComanda;

    // 5–6. The order with the store's account.
    carrega(
        cdsDadosLoggi, [&](QVariant& r) { return Srv_trk04510::getDadosLoggi(cdFilial, cdLoja, nrComanda, r); },
        QStringLiteral("getDadosLoggi"), chave);
    if (cdsDadosLoggi.isEmpty()) {
        mensagem(kNaoLocalizado, QString(), QStringLiteral("N"), 3);
        return;
    }

    // 7–8. Its Loggi charge method.
    carrega(
        cdsTipoReceInte, [&](QVariant& r) { return Srv_trk04510::getTipoReceInte(cdFilial, cdLoja, nrComanda, r); },
        QStringLiteral("getTipoReceInte"), chave);
    if (cdsTipoReceInte.isEmpty()) {
        mensagem(kSemTipoRece, QString(), QStringLiteral("S"), 0);
        return;
    }

    // 9–10. The request.
    const QString url = cdsDadosLoggi.asString(QStringLiteral("CDURLWSLOGGI"));
    const QString apiKey = cdsDadosLoggi.asString(QStringLiteral("CDAPIKEYLOGGI"));
    const QString forma = LoggiRequest::formaDeCobranca(cdsTipoReceInte.asString(QStringLiteral("CHARGEMETHOD")),
                                                        cdsDadosLoggi.asFloat(QStringLiteral("VRSAIDA")));
    const QString requisicao = LoggiRequest::monta(cdsDadosLoggi, forma);

    // 11. The call.
    QString resposta;
    try {
        resposta = Zel_idhttp::ConectaIdHttp(url, QStringLiteral("20"), requisicao, QString());
    } catch (const std::exception& erro) {
        throw platform::Exception(semChave(ScreenErrors::textoDoErro(erro), apiKey));
    }
    const QString mostrada = LoggiAnswer::detalhe(semChave(resposta, apiKey), nrComanda);

    // 12. Not confirmed: the sale stays open.
    if (!resposta.contains(QLatin1String("\"order\":"))) {
        mensagem(kFalhaEnvio, mostrada, QStringLiteral("S"), 0);
        return;
    }

    // 13. Confirmed: the sale is closed.
    mensagem(kEnviado, mostrada, QStringLiteral("S"), 0);
    const QString nrComandaPedido = cdsDadosLoggi.asString(QStringLiteral("NRCOMANDA"));
    const QString nrVendaRest = cdsDadosLoggi.asString(QStringLiteral("NRVENDAREST"));
    confere(
        [&](QVariant& r) { return Srv_trk04510::setFechaVenda(cdFilial, nrComandaPedido, nrVendaRest, QString(), r); },
        QStringLiteral("setFechaVenda"),
        cdFilial + QLatin1Char('-') + nrComandaPedido + QLatin1Char('-') + nrVendaRest + QLatin1Char('-'));
    // 14. The tables go with the scope, whatever happened.
}

} // namespace

namespace Cli_trk04510 {

void EnviarPedidoLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda)
{
    semEscapar([&] { envia(cdFilial, cdLoja, nrComanda); });
}

} // namespace Cli_trk04510
