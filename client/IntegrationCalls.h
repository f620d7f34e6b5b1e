#pragma once
// What the two courier operations share: the data service they may have to
// create, the order number asked on the keypad, data-service reads loaded
// into a working table, and the message forms they show.
#include "contracts/Support.h"
#include "platform/MemTable.h"

#include <QString>
#include <QVariant>

namespace IntegrationCalls {

inline const QString kUnidade = QStringLiteral("Cli_Trk04510");

// Creates the data service when there is none (it stays for later calls) and
// opens its connection.
void preparaServicoDados();

// Asks the order number on the keypad when it is empty, then adjusts it to
// ten characters. False: cancelled or confirmed empty (nothing to say).
bool numeroDoPedido(QString& nrComanda, const QString& titulo);

// Result-code check, MensagemMetodo (packet expected) and load into the table.
void carrega(platform::MemTable& tabela, int status, const QVariant& resultado, const QString& funcao,
             const QString& unidade, const QString& chave);

// Result-code check and MensagemMetodo of a writing function; its returned
// value is not used.
void confere(int status, const QVariant& resultado, const QString& funcao, const QString& chave);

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
