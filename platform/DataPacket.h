#pragma once
// One self-describing table (field definitions, then all rows) that travels
// inside a QVariant. Copies share the same data (QList is implicitly shared).
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace platform {

enum class FieldType { Text, Integer, Float, DateTime, Boolean, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // text size; 0 for non-text types
    // Presentation, used by tables with declared fields (grids, search lists).
    QString displayLabel; // empty: the field name
    bool visible = true;
    int displayWidth = 0; // characters; 0: from size
    // Source column for a declared persistent field of a query (renaming);
    // empty: same as name.
    QString origin;

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

class DataPacket {
public:
    DataPacket() = default;
    DataPacket(QList<FieldDef> fields, QList<QVariantList> rows = {});

    const QList<FieldDef>& fields() const { return m_fields; }
    const QList<QVariantList>& rows() const { return m_rows; }
    int fieldCount() const { return int(m_fields.size()); }
    int rowCount() const { return int(m_rows.size()); }
    // Field names are matched without regard to letter case; -1 when absent.
    int fieldIndex(const QString& name) const;
    QVariant value(int row, const QString& field) const;

    // The platform's XML data packet: DATAPACKET Version="2.0" / METADATA /
    // FIELDS / FIELD attrname fieldtype WIDTH, ROWDATA / ROW with attributes.
    QByteArray toXml() const;                            // throws EDataSetError on text XML cannot hold
    static DataPacket fromXml(const QByteArray& xml);    // throws EDataSetError
    void saveToFile(const QString& path) const;          // throws EDataSetError
    static DataPacket loadFromFile(const QString& path); // throws EDataSetError

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    static bool isPacket(const QVariant& v);
    static DataPacket fromVariant(const QVariant& v); // throws EDataSetError when v holds none

    // Stored form of a value of the given type: null stays null (invalid
    // QVariant), otherwise converted (text → QString, Integer → qlonglong,
    // Float → double, DateTime → QDateTime, Boolean → bool).
    static QVariant coerce(const QVariant& v, FieldType type);

private:
    QList<FieldDef> m_fields;
    QList<QVariantList> m_rows;
};

QString fieldTypeName(FieldType type);

// A field definition by name, type and text size (origin: the statement's
// column when a query's declared field renames it).
inline FieldDef makeField(const QString& name, FieldType type, int size = 0, const QString& origin = {})
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.origin = origin;
    return f;
}

} // namespace platform

Q_DECLARE_METATYPE(platform::DataPacket)
