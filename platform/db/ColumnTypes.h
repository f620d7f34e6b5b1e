#pragma once
// Column types: a field type from a declared SQLite type, from a Qt field or
// from the values a column holds, and a value in its field's stored form.
#include "platform/DataPacket.h"

#include <QList>
#include <QVariant>

class QSqlField;

namespace platform {

struct ColumnType {
    bool known = false;
    FieldType type = FieldType::Text;
    int size = 0;
};

// From a declared type ("VARCHAR(40)", "DATETIME", "NUMERIC(12,2)", …); not
// known when the declaration says nothing sure.
ColumnType fromSqliteDeclType(const char* decl);
// From the driver's description of a result column.
ColumnType fromSqlField(const QSqlField& field);
// Columns the driver says nothing about (SQLite expressions): from their values.
ColumnType fromValues(const QList<QVariantList>& rows, int column);

// A driver's value in the stored form of its field (texts cut to their size).
QVariant convertValue(const QVariant& value, FieldType type, int size);

} // namespace platform
