#pragma once
// The branch's courier list, as the screen's dispatch and the routing
// operation both load it into their own table.
#include "platform/DataPacket.h"
#include "platform/MemTable.h"

#include <QList>
#include <QString>

namespace CourierList {

// The list's fields, labelled for the search dialog.
QList<platform::FieldDef> campos();

// Loads getEntregador of the branch into the table and clears its filter.
// A failure (an error text or nothing in place of the list included) is shown
// with the fixed courier text; the table then keeps whatever it held and
// false is returned.
bool carrega(platform::MemTable& cdsEntregador, const QString& cdFilial, const QString& idEsquema);

// Empty filter text, filtering off; a closed table is left alone.
void limpaFiltro(platform::MemTable& cdsEntregador);

} // namespace CourierList
