// Messages of the suite: the modal message, the check of a data-service
// result and the footer text of a screen.
#include "contracts/Presenter.h"
#include "contracts/Support.h"
#include "platform/DataPacket.h"

namespace Mensagemzel {

// The table argument is accepted for the suite's signature; no caller of this
// module passes one, so it is not shown.
bool Mensagem(const QString& texto, const QString& detalhe, const QString& flag1, const QString& flag2, int tipo,
              const QString& vazio, const QString& codigo, int zero, platform::MemTable* tabela)
{
    Support::MessageRequest request;
    request.texto = texto;
    request.detalhe = detalhe;
    request.flag1 = flag1;
    request.flag2 = flag2;
    request.tipo = tipo;
    request.vazio = vazio;
    request.codigo = codigo;
    request.zero = zero;
    const bool answer = Support::presenter().showMessage(request);
    return tipo == 1 && answer;
}

// What counts as an error in a result, with the flag true (a result was due):
// - a non-empty text: the function caught a failure and returned its text;
// - nothing at all (invalid variant): the function never filled its result.
// Everything else passes unchanged: a data packet, an array of packets, a
// flag, a number, and an empty text (the success outcome of the writing
// functions). With the flag false every value passes: the text-result
// functions and callers that handle a failed load themselves.
// An error is shown (kind 3, code = schema id) and then EMensagemMetodo is
// raised, so the caller's flow stops instead of loading a text as a table.
QVariant MensagemMetodo(const QVariant& resultado, bool esperaPacote, int zero, const QString& funcao,
                        const QString& unidade, const QString& chave, const QString& esquema)
{
    if (!esperaPacote || platform::DataPacket::isPacket(resultado))
        return resultado;

    QString erro;
    if (!resultado.isValid() || resultado.isNull())
        erro = QStringLiteral("Retorno vazio de %1").arg(funcao);
    else if (resultado.typeId() == QMetaType::QString || resultado.typeId() == QMetaType::QByteArray)
        erro = resultado.toString().trimmed();
    if (erro.isEmpty())
        return resultado;

    QStringList detalhe;
    if (!funcao.isEmpty())
        detalhe << QStringLiteral("Método: %1").arg(funcao);
    if (!unidade.isEmpty())
        detalhe << QStringLiteral("Unidade: %1").arg(unidade);
    if (!chave.isEmpty())
        detalhe << QStringLiteral("Chave: %1").arg(chave);
    Mensagem(erro, detalhe.join(QStringLiteral(" - ")), QStringLiteral("N"), QStringLiteral("N"), 3, QString(), esquema,
             zero, nullptr);
    throw EMensagemMetodo(erro);
}

// The footer names the screen; screens that drive a fiscal printer say so.
// Nothing is shown: the caller decides where the text goes.
QString MontaRodapeGeral(bool utilizaImpFis, const QString& tela, const QString& flag)
{
    QString rodape = tela.trimmed().toUpper();
    if (utilizaImpFis && flag.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        rodape += QStringLiteral(" - Impressora fiscal");
    return rodape;
}

} // namespace Mensagemzel
