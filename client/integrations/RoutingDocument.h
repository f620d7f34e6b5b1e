#pragma once
// The order document of the routing integrator: customer and address, times,
// amount, courier, store, items and payments, as one XML tree without
// attributes. Its text goes to the integration log; the request body is the
// same text without its line breaks.
#include "platform/MemTable.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace RoutingDocument {

using Relogio = std::function<QDateTime()>;

// rot: the getDadosRot row; itens and pagamentos are walked from their
// first row (their position moves); entregador: its current row, or empty
// texts when it has none. The two times taken at building are read from the
// clock one after the other, "DataHoraPronto" first.
QString monta(const platform::MemTable& rot, platform::MemTable& itens, platform::MemTable& pagamentos,
              const platform::MemTable& entregador, const Relogio& agora = &QDateTime::currentDateTime);

// The document text with every carriage-return line-feed pair removed.
QString corpo(const QString& documento);

} // namespace RoutingDocument
