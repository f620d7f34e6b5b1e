#pragma once
// What the two courier operations share: the data service they may have to
// create, the order number asked on the keypad, data-service reads loaded
// into a working table, and the message forms they show.
#include "client/base/ServiceCall.h"
#include "client/base/ServicePreparation.h"
#include "contracts/Support.h"
#include "platform/MemTable.h"

#include <QString>
#include <QVariant>

namespace IntegrationCalls {

// The data service, created when there is none (client/base).
using ServiceCall::preparaServicoDados;

// Asks the order number on the keypad when it is empty, then adjusts it to
// ten characters. False: cancelled or confirmed empty (nothing to say).
bool numeroDoPedido(QString& nrComanda, const QString& titulo);

// A read (packet expected, no schema id) loaded into the table, on its first row.
void carrega(platform::MemTable& tabela, const ServiceCall::Chamada& chamada, const QString& funcao,
             const QString& chave);

// A writing function checked with schema id "002"; its returned value is not used.
void confere(const ServiceCall::Chamada& chamada, const QString& funcao, const QString& chave);

// Mensagem(texto, detalhe, flag1, "N", tipo, "", codigo, 0, no table).
void mensagem(const QString& texto, const QString& detalhe, const QString& flag1, int tipo,
              const QString& codigo = QString());

// The operations' general failure handler: a failure MensagemMetodo already
// showed is not shown again; any other is (kind 3, "002").
template <typename Body>
void semEscapar(Body&& body) noexcept;

void mostraFalha(const std::exception& erro);
void mostraFalhaSemTexto();

} // namespace IntegrationCalls

template <typename Body>
void IntegrationCalls::semEscapar(Body&& body) noexcept
{
    try {
        try {
            body();
        } catch (const Mensagemzel::EMensagemMetodo&) {
            // Already shown by MensagemMetodo.
        } catch (const std::exception& erro) {
            mostraFalha(erro);
        } catch (...) {
            mostraFalhaSemTexto();
        }
    } catch (...) {
        // Showing the failure failed too: nothing more can be told.
    }
}
