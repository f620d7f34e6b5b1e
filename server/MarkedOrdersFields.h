#pragma once
// The marked-orders record (cdsAgrupPed): the seven text fields that carry the
// orders of one departure or arrival between the screen and the data service.
#include "server/FieldDefs.h"

#include <QList>

namespace Srv_trk04510 {

inline QList<platform::FieldDef> markedOrdersFields()
{
    return {
        textField(QStringLiteral("NRCOMANDA"), 10),       textField(QStringLiteral("NRSEQVENDA"), 10),
        textField(QStringLiteral("NMCONSUMIDOR"), 50),    textField(QStringLiteral("CDVENDEDOR"), 4),
        textField(QStringLiteral("NRENTREGAPEDVND"), 10), textField(QStringLiteral("DSCOMANDA"), 50),
        textField(QStringLiteral("CDCAIXA"), 3),
    };
}

} // namespace Srv_trk04510
