// Values of an in-memory table's current row: read, written, shown.
#include "MemTablePrivate.h"

#include "Formats.h"

#include <limits>

namespace platform {

// Text of a stored value as the table shows it (AsString).
QString storedValueText(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Integer:
        // Read as 64 bits, so a value wider than int is shown in full.
        return QString::number(v.toLongLong());
    case FieldType::Float:
        return floatToStr(v.toDouble());
    case FieldType::DateTime:
        // A date kept as text is shown as it stands, without a parse that could fail; booleans
        // below do the same.
        return v.typeId() == QMetaType::QString ? v.toString() : dateTimeToStr(v.toDateTime());
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return v.toString();
}

QVariant MemTable::value(const QString& field) const
{
    return value(requireField(field));
}

QVariant MemTable::value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        raise(QStringLiteral("Campo %1 não existe em %2").arg(fieldIndex).arg(d->tableName()));
    // During an edit or insert the buffer answers, so callers see values set but not yet posted.
    // Otherwise the stored row answers, and having no current row gives an invalid QVariant.
    if (d->state == State::Edit || d->state == State::Insert)
        return d->cell(d->buffer, fieldIndex);
    const int all = d->allIndex(d->pos);
    if (all < 0)
        return {};
    return d->cell(d->rows.at(all), fieldIndex);
}

bool MemTable::isNull(const QString& field) const
{
    return isNullValue(value(field));
}

QString MemTable::asString(const QString& field) const
{
    const int f = requireField(field);
    return storedValueText(value(f), d->fields().at(f).type);
}

int MemTable::asInteger(const QString& field) const
{
    const int f = requireField(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::QDateTime)
        raise(QStringLiteral("O campo '%1' de %2 não pode ser lido como inteiro.").arg(field, d->tableName()));
    // Declared outside the try so that the range check below can raise its own error; inside, the
    // catch would reword it as an invalid integer.
    QVariant n;
    try {
        n = DataPacket::coerce(v, FieldType::Integer);
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é um valor inteiro válido (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
    if (isNullValue(n))
        return 0;
    // An int is what the caller gets: a wider value must not come out as another number.
    const qlonglong whole = n.toLongLong();
    // Tested in 64 bits before narrowing: 3000000000 is above 2147483647 and raises, where a plain
    // cast would give -1294967296.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        raise(QStringLiteral("'%1' está fora da faixa de um valor inteiro (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    return int(whole);
}

// Follows asInteger(): null reads as zero, a QDateTime is refused, and a failed coercion is raised
// again with the field and table named.
double MemTable::asFloat(const QString& field) const
{
    const int f = requireField(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return 0.0;
    if (v.typeId() == QMetaType::QDateTime)
        raise(QStringLiteral("O campo '%1' de %2 não pode ser lido como número.").arg(field, d->tableName()));
    try {
        const QVariant n = DataPacket::coerce(v, FieldType::Float);
        return isNullValue(n) ? 0.0 : n.toDouble();
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é um valor numérico válido (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

bool MemTable::asBoolean(const QString& field) const
{
    const int f = requireField(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return false;
    try {
        const QVariant b = DataPacket::coerce(v, FieldType::Boolean);
        // Null, before or after coercion, reads as false, so isNull() is needed to tell it from a
        // stored false.
        return !isNullValue(b) && b.toBool();
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é um valor lógico válido (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

QDateTime MemTable::asDateTime(const QString& field) const
{
    const int f = requireField(field);
    const QVariant v = value(f);
    // Null gives an invalid QDateTime, which callers can test with isValid().
    if (isNullValue(v))
        return {};
    try {
        return DataPacket::coerce(v, FieldType::DateTime).toDateTime();
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é uma data e hora válida (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

// Writes to the buffer alone; the stored row changes when post() runs. The value is coerced first,
// so one that fails leaves the buffer as it was.
void MemTable::setValue(const QString& field, const QVariant& value)
{
    const int f = requireField(field);
    if (d->state != State::Edit && d->state != State::Insert)
        raise(QStringLiteral("A tabela %1 não está em edição ou inserção.").arg(d->tableName()));
    const FieldDef& def = d->fields().at(f);
    QVariant stored;
    try {
        stored = DataPacket::coerce(value, def.type);
    } catch (const EDataSetError& e) {
        raise(QStringLiteral("Campo '%1' de %2: %3").arg(def.name, d->tableName(), e.message()));
    }
    if (d->buffer.size() < d->rowWidth())
        d->buffer.resize(d->rowWidth());
    // Rows can keep another column order than the fields: with columnOf 2, 0, 1, field 0 is
    // written to column 2.
    d->buffer[d->column(f)] = stored;
}

QString MemTable::displayText(const QString& field) const
{
    return displayText(requireField(field));
}

QString MemTable::displayText(int fieldIndex) const
{
    // Also checks the index: value() raises when it is out of range, before it is used on the
    // lists below.
    const QVariant v = value(fieldIndex);
    if (fieldIndex < d->hookByIndex.size() && d->hookByIndex.at(fieldIndex))
        return d->hookByIndex.at(fieldIndex)(*this, v);
    return storedValueText(v, d->fields().at(fieldIndex).type);
}

void MemTable::setDisplayTextHook(const QString& field, DisplayTextHook hook)
{
    // Worked out once, so that a reset announced before the change is also reported after it.
    const bool shown = d->active && d->count() > 0;
    if (shown)
        notifyAboutToReset();
    // Keys are upper-case, so the field name matches in any case, and an empty hook removes the
    // entry. displayText() reads hookByIndex, not this map, so rebuildHooks() has to follow.
    if (hook)
        d->hooks.insert(field.toUpper(), std::move(hook));
    else
        d->hooks.remove(field.toUpper());
    d->rebuildHooks();
    if (shown)
        notifyReset();
}

} // namespace platform
