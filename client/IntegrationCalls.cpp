/*
 * Carries the steps around a data-service call: opening the connection, getting the order number,
 * checking the outcome and showing messages. preparaServicoDados has to run before the calls that
 * need the service. carrega and confere check the status first and the result packet second.
 * Exceptions that reach semEscapar go to mostraFalha or mostraFalhaSemTexto, and both end in
 * mensagem.
 */
#include "client/IntegrationCalls.h"

#include "client/ScreenErrors.h"
#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "server/Srv_trk04510.h"

namespace IntegrationCalls {

void preparaServicoDados()
{
    if (!rdmControlEntradaSaida)
        rdmControlEntradaSaida = new TrdmControlEntradaSaida(nullptr);
    // Tested apart from the creation, so an existing service whose connection was closed is opened
    // again.
    if (!rdmControlEntradaSaida->adcControlEntradaSaida.connected())
        rdmControlEntradaSaida->adcControlEntradaSaida.open();
}

bool numeroDoPedido(QString& nrComanda, const QString& titulo)
{
    if (Consiste::EmptyString(nrComanda)) {
        if (!Siblings::callTecladoNumerico(nrComanda, titulo, QStringLiteral("Informe o número do pedido"),
                                           QStringLiteral("O número do pedido deve ser informado."), 10))
            return false;
    }
    // The keypad can be confirmed without a number, so the text is tested again before it is
    // adjusted.
    if (Consiste::EmptyString(nrComanda))
        return false;
    nrComanda = Consiste::Ajusta(nrComanda, 10);
    return true;
}

void carrega(platform::MemTable& tabela, int status, const QVariant& resultado, const QString& funcao,
             const QString& unidade, const QString& chave)
{
    platform::CheckAutoResult(status);
    tabela.setData(Mensagemzel::MensagemMetodo(resultado, true, 0, funcao, unidade, chave, QString()));
    // Leaves the caller on the first record.
    tabela.first();
}

void confere(int status, const QVariant& resultado, const QString& funcao, const QString& chave)
{
    platform::CheckAutoResult(status);
    Mensagemzel::MensagemMetodo(resultado, true, 0, funcao, kUnidade, chave, QStringLiteral("002"));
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
