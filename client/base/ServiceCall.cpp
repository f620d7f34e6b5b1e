#include "client/base/ServiceCall.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"

namespace ServiceCall {

QVariant chama(const Chamada& chamada, bool esperaPacote, const QString& funcao, const QString& unidade,
               const QString& chave, const QString& esquema)
{
    QVariant resultado;
    // A failure that escaped the function leaves its text in the result:
    // the operator reads it, not the bare code.
    platform::CheckAutoResult(chamada(resultado), resultado);
    return Mensagemzel::MensagemMetodo(resultado, esperaPacote, 0, funcao, unidade, chave, esquema);
}

void carrega(platform::MemTable& tabela, const Chamada& chamada, bool esperaPacote, const QString& funcao,
             const QString& unidade, const QString& chave, const QString& esquema)
{
    tabela.setData(chama(chamada, esperaPacote, funcao, unidade, chave, esquema));
}

} // namespace ServiceCall
