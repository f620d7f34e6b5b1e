/*
 * Turns a failure of a screen action into one message: executaProtegido catches it, textoDoErro
 * gets its text and mostraErro displays it.
 */
#include "client/base/ScreenErrors.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"

namespace ScreenErrors {

void mostraErro(const QString& texto)
{
    Mensagemzel::Mensagem(texto, QString(), QStringLiteral("N"), QStringLiteral("N"), 3, QString(),
                          QStringLiteral("002"), 0, nullptr);
}

QString textoDoErro(const std::exception& erro)
{
    // The pointer cast gives null for other exception types, whose what() is then read as UTF-8.
    const auto* nosso = dynamic_cast<const platform::Exception*>(&erro);
    return nosso ? nosso->message() : QString::fromUtf8(erro.what());
}

void executaProtegido(const std::function<void()>& acao, const QString& semTexto)
{
    try {
        // EMensagemMetodo has to be caught first, or a later handler would show it twice.
        acao();
    } catch (const Mensagemzel::EMensagemMetodo&) {
        // Already shown by MensagemMetodo.
    } catch (const std::exception& erro) {
        const QString texto = textoDoErro(erro);
        mostraErro(texto.isEmpty() ? semTexto : texto);
    } catch (...) {
        mostraErro(semTexto);
    }
}

} // namespace ScreenErrors
