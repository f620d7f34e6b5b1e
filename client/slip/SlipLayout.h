#pragma once
// The delivery slip's text: 42 columns, line feeds, and the two-byte bold
// sequences of the store's non-fiscal printer.
#include "contracts/Support.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <QString>

namespace SlipLayout {

struct Contexto {
    bool utilizaImpFis = false; // a fiscal printer: no bold sequences but the trailer's
    QString tipoImpressora;     // only "17" changes the layout (a shorter separator)
    QDateTime emissao;          // printed as the issue time
};

// The slip of the order held by the three tables (header, items, payments),
// as the data service delivers them. The header's first row is read; the
// tables are navigated. Raises on a missing column.
QString texto(platform::MemTable& endereco, platform::MemTable& itens, platform::MemTable& recebimento,
              const Vor_msg::TMessages& mensagens, const Contexto& contexto);

} // namespace SlipLayout
