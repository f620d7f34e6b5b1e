#pragma once
// The lines "key|text" of the screen's message component msgPadrao.
#include <QStringList>

namespace MessageTable {
const QStringList& linhasMsgPadrao();
}
