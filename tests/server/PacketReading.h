#pragma once
// Reading a data service's answer in the query tests: the packet (empty, with
// a warning, when the answer is not one), its field names, one column as text.
#include "platform/DataPacket.h"

#include <QStringList>
#include <QVariant>
#include <QtGlobal>

inline platform::DataPacket packetOf(const QVariant& v)
{
    using platform::DataPacket;
    if (!DataPacket::isPacket(v))
        qWarning("not a packet: %s", qPrintable(v.toString()));
    return DataPacket::isPacket(v) ? DataPacket::fromVariant(v) : DataPacket();
}

inline QStringList names(const platform::DataPacket& p)
{
    QStringList out;
    for (const auto& f : p.fields())
        out << f.name;
    return out;
}

inline QStringList column(const platform::DataPacket& p, const QString& field)
{
    QStringList out;
    for (int r = 0; r < p.rowCount(); ++r)
        out << p.value(r, field).toString();
    return out;
}
