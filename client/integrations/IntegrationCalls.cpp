/*
 * Fixes the arguments that the courier operations would otherwise repeat around the keypad, the
 * data-service calls and the message box. A caller obtains the order number first, because false
 * ends its operation, and then reads into tables it owns. The two failure forms turn an escaped
 * exception into one message. Nothing is kept between calls: results go back through the reference
 * parameters.
 */
#include "client/integrations/IntegrationCalls.h"

#include "client/base/ScreenErrors.h"
#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "server/Srv_trk04510.h"

namespace IntegrationCalls {

bool numeroDoPedido(QString& nrComanda, const QString& titulo)
{
    if (Consiste::EmptyString(nrComanda)) {
        if (!Siblings::callTecladoNumerico(nrComanda, titulo, QStringLiteral("Informe o número do pedido"),
                                           QStringLiteral("O número do pedido deve ser informado."), 10))
            return false;
    }
    // The keypad can be confirmed with nothing typed, so emptiness is tested again before the
    // adjustment.
    if (Consiste::EmptyString(nrComanda))
        return false;
    nrComanda = Consiste::Ajusta(nrComanda, 10);
    return true;
}

void carrega(platform::MemTable& tabela, const ServiceCall::Chamada& chamada, const QString& funcao,
             const QString& chave)
{
    ServiceCall::carrega(tabela, chamada, true, funcao, ServiceCall::kUnidadeTela, chave, QString());
    // Callers read columns of the current row straight after this.
    tabela.first();
}

void confere(const ServiceCall::Chamada& chamada, const QString& funcao, const QString& chave)
{
    ServiceCall::chama(chamada, true, funcao, ServiceCall::kUnidadeTela, chave, QStringLiteral("002"));
}

void mensagem(const QString& texto, const QString& detalhe, const QString& flag1, int tipo, const QString& codigo)
{
    Mensagemzel::Mensagem(texto, detalhe, flag1, QStringLiteral("N"), tipo, QString(), codigo, 0, nullptr);
}

void mostraFalha(const std::exception& erro)
{
    mensagem(ScreenErrors::textoDoErro(erro), QString(), QStringLiteral("N"), 3, QStringLiteral("002"));
}

void mostraFalhaSemTexto()
{
    mensagem(QStringLiteral("Erro inesperado na integração de entrega."), QString(), QStringLiteral("N"), 3,
             QStringLiteral("002"));
}

} // namespace IntegrationCalls
