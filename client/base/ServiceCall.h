#pragma once
// The one way the screen calls a data-service function that answers with a
// value: empty the result, call, check the status code, pass the result
// through MensagemMetodo (which reports an error text in place of a packet)
// and use what it hands back. Text-result functions that the screen reads
// as they are do not go through here.
#include "platform/MemTable.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace ServiceCall {

// The calling unit's name, as MensagemMetodo reports it.
inline const QString kUnidadeTela = QStringLiteral("Cli_Trk04510");
// The name the courier-list loads report instead.
inline const QString kUnidadeServico = QStringLiteral("Trk_04510");

// The function call: fills the result it is given and returns its status code.
using Chamada = std::function<int(QVariant&)>;

// Runs the call and returns the variant MensagemMetodo hands back; raises
// what the status check or MensagemMetodo raise.
QVariant chama(const Chamada& chamada, bool esperaPacote, const QString& funcao, const QString& unidade,
               const QString& chave, const QString& esquema);

// The same, loaded into the table (its data and fields replaced).
void carrega(platform::MemTable& tabela, const Chamada& chamada, bool esperaPacote, const QString& funcao,
             const QString& unidade, const QString& chave, const QString& esquema);

} // namespace ServiceCall
