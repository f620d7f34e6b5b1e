#include "client/base/ServiceCall.h"

#include "contracts/Support.h"
#include "platform/Database.h"
#include "platform/Exceptions.h"

namespace ServiceCall {

QVariant chama(const Chamada& chamada, bool esperaPacote, const QString& funcao, const QString& unidade,
               const QString& chave, const QString& esquema)
{
    QVariant resultado;
    // A failure that escaped the function leaves its text in the result:
    // the operator reads it, not the bare code.
    const int status = chamada(resultado);
    // What was recorded but must still be known (a commit the server kept
    // without its standby) is read whatever the call's answer.
    const QString aviso = platform::takeServerNotice();
    if (!aviso.isEmpty())
        Mensagemzel::Mensagem(aviso, QStringLiteral("Método: %1").arg(funcao), QStringLiteral("N"), QStringLiteral("N"),
                              0, QString(), esquema, 0, nullptr);
    platform::CheckAutoResult(status, resultado);
    return Mensagemzel::MensagemMetodo(resultado, esperaPacote, 0, funcao, unidade, chave, esquema);
}

void carrega(platform::MemTable& tabela, const Chamada& chamada, bool esperaPacote, const QString& funcao,
             const QString& unidade, const QString& chave, const QString& esquema)
{
    tabela.setData(chama(chamada, esperaPacote, funcao, unidade, chave, esquema));
}

} // namespace ServiceCall
