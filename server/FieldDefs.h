#pragma once
// Declared fields of the data module's queries and tables.
#include "platform/DataPacket.h"

namespace Srv_trk04510 {

// origin: the statement's column when the packet names it differently.
inline platform::FieldDef textField(const QString& name, int size, const QString& origin = {})
{
    return platform::makeField(name, platform::FieldType::Text, size, origin);
}

inline platform::FieldDef dateTimeField(const QString& name)
{
    return platform::makeField(name, platform::FieldType::DateTime);
}

} // namespace Srv_trk04510
