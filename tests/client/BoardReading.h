#pragma once
// What the board shows, read from its table: one column of the shown rows
// (the filter applied), in the board's order.
#include "platform/MemTable.h"

#include <QStringList>

namespace BoardReading {

inline QStringList coluna(const platform::MemTable* quadro, const QString& campo)
{
    QStringList out;
    const int f = quadro->fieldIndex(campo);
    for (int v = 0; v < quadro->recordCount(); ++v)
        out << quadro->rowValue(quadro->visibleRowIndex(v), f).toString();
    return out;
}

// The marking column.
inline QStringList marcas(const platform::MemTable* quadro)
{
    return coluna(quadro, QStringLiteral("IDCHECK"));
}

} // namespace BoardReading
