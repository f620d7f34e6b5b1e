#pragma once
// How a data packet's values read from text, for the table and for the file.
#include "DataPacket.h"

#include <optional>

namespace platform {

[[noreturn]] void badValue(const QVariant& v, FieldType type); // throws EDataSetError
// A whole number its field cannot hold (kind: "inteiro", "i4", …); throws EDataSetError.
[[noreturn]] void outOfRange(const QVariant& v, const QString& kind);
std::optional<bool> parseBool(QString text);
// A dot or the regional decimal separator; nan and inf are no amounts.
std::optional<double> parseFloat(QString text);

} // namespace platform
