#pragma once
// Declared fields of the data module's queries and tables.
#include "platform/DataPacket.h"

namespace Srv_trk04510 {

// origin: the statement's column when the packet names it differently.
inline platform::FieldDef textField(const QString& name, int size, const QString& origin = {})
{
    platform::FieldDef f;
    f.name = name;
    f.type = platform::FieldType::Text;
    f.size = size;
    f.origin = origin;
    return f;
}

inline platform::FieldDef dateTimeField(const QString& name)
{
    platform::FieldDef f;
    f.name = name;
    f.type = platform::FieldType::DateTime;
    return f;
}

} // namespace Srv_trk04510
