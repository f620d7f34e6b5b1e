#pragma once
// The screen's one edge for errors: a handler runs inside executaProtegido,
// whose failure is shown to the operator in the support package's error form
// and never leaves the event.
#include <QString>
#include <exception>
#include <functional>

namespace ScreenErrors {

// Mensagem in its error form: the text, "", "N", "N", kind 3, "", "002", 0, no table.
void mostraErro(const QString& texto);

// The text an exception carries (our own exceptions keep it as QString).
QString textoDoErro(const std::exception& erro);

// Runs acao. A failure already shown by MensagemMetodo is not shown again; any
// other exception shows its text; a failure without text shows semTexto.
void executaProtegido(const std::function<void()>& acao, const QString& semTexto);

} // namespace ScreenErrors
