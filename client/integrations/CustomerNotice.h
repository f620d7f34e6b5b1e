#pragma once
// The customer told when the order leaves: after a departure is committed,
// one message per sale whose customer has a mobile number, through the
// store's messaging gateway (MessageOutbox). The store's wording takes
// fields in braces: {nome} (the customer's first name), {pedido} (the order
// as the board shows it), {entregador} (the courier), {hora} (the departure's
// time, hh:mm).
#include "client/integrations/MessageOutbox.h"

#include <QString>

namespace platform {
class MemTable;
}

struct AvisoAoCliente {
    QString url;          // DSURLMENSAGEM; empty: no messages
    QString modelo;       // DSTEXTOMENSAGEM; empty: the wording below
    QString arquivoToken; // DSARQTOKENMENSAGEM: a file only its owner can read
    bool ligado() const { return !url.trimmed().isEmpty(); }
};

namespace CustomerNotice {

inline const QString kModeloPadrao = QStringLiteral(
    "Olá, {nome}! Seu pedido {pedido} saiu para entrega às {hora} com {entregador}.");

// The wording with its fields filled in; control characters of the store's
// data become blanks (a message is one text, not lines of a protocol).
QString texto(const QString& modelo, const QString& nomeConsumidor, const QString& pedido, const QString& entregador,
              const QDateTime& saida);

// The gateway's token: env DELIVERY_MENSAGEM_TOKEN over the first line of the
// store's token file. Raises platform::Exception (naming the file, never its
// content) when the file can be read by others than its owner or holds
// control characters; empty when neither is set.
QString token(const QString& arquivoToken);

// Whether the gateway's address may carry the token: HTTPS, or HTTP to this
// machine only (a stand-in). Raises platform::Exception otherwise.
void confereEndereco(const QString& url);

// The message of one sale, from getContatoVenda's row; none (false) without
// a mobile number.
bool mensagemDaVenda(const platform::MemTable& contato, const QString& modelo, MensagemAoCliente& mensagem);

} // namespace CustomerNotice
