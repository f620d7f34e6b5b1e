#pragma once
// The inside of MemTable, shared by the files that implement it.
#include "Exceptions.h"
#include "MemTable.h"

#include <QHash>

namespace platform {

// Text of a stored value as the table shows it (AsString).
QString storedValueText(const QVariant& value, FieldType type);

inline bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The rows a filter lets through: all-row indexes, ascending. Found anew only
// when rows or the filter were replaced; single edits keep it up to date.
class FilterIndex {
public:
    void invalidate() { m_built = false; }
    bool built() const { return m_built; }
    int builds() const { return m_builds; }
    // column: where the filter's field sits in a stored row.
    void build(const QList<QVariantList>& rows, int column, FieldType type, const QString& value);
    const QList<int>& rows() const { return m_rows; }
    // Visible position of an all-row index; -1 when it is hidden or absent.
    int positionOf(int all) const;
    void append(int all) { m_rows.append(all); }
    void removeAt(int position);
    // The row at this all-row index was deleted: the ones behind it move up.
    void shiftAfter(int all);

private:
    QList<int> m_rows;
    bool m_built = false;
    int m_builds = 0;
};

struct ParsedFilter {
    QString field;
    QString value;
};
// FIELD = 'value', the value in quotes with inner quotes doubled; nothing
// else, so a value can never end its literal early.
bool parseFilter(const QString& text, ParsedFilter& out);

struct MemTable::Impl {
    QString name;
    QList<FieldDef> declared;
    bool hasDeclared = false;
    QList<FieldDef> packetFields;
    QList<QVariantList> rows;
    // Where each field's value sits in a stored row. Rows taken from a packet
    // whose fields come in another order (or with more fields) keep the
    // packet's layout; empty: field i is column i.
    QList<int> columnOf;
    int storedWidth = 0; // columns of a stored row while columnOf is set
    bool active = false;
    State state = State::Inactive;
    bool logChanges = true;

    // Filter: the expression as given, its parts, and the switch.
    QString filterText;
    QString filterField;
    QString filterValue;
    bool hasFilterExpr = false;
    bool filtered = false;
    int filterFieldIndex = -1;   // resolved against the current fields
    mutable FilterIndex visible; // when a filter is in force

    int pos = -1; // current visible row, -1 when none
    bool eof = true;
    bool bof = true;

    QVariantList buffer; // row being edited or inserted
    int editRow = -1;    // all-row index in Edit state

    // Listeners held back during a bulk edit: what they will hear at its end.
    struct Held {
        int depth = 0;
        bool scroll = false;       // the after-scroll event is due
        bool reset = false;        // a reset was announced; its report is due
        int first = -1, last = -1; // visible rows changed in place
    } held;

    QHash<QString, DisplayTextHook> hooks; // by upper-case field name
    QList<DisplayTextHook> hookByIndex;

    const QList<FieldDef>& fields() const { return hasDeclared ? declared : packetFields; }
    int column(int field) const { return columnOf.isEmpty() ? field : columnOf.at(field); }
    int rowWidth() const { return columnOf.isEmpty() ? int(fields().size()) : storedWidth; }
    QVariant cell(const QVariantList& row, int field) const
    {
        const int c = column(field);
        return c < row.size() ? row.at(c) : QVariant();
    }
    QList<FieldDef>& fields() { return hasDeclared ? declared : packetFields; }
    int indexOf(const QString& field) const;
    bool filterOn() const { return filtered && hasFilterExpr; }
    bool passesFilter(const QVariantList& row) const;
    const FilterIndex& visibleRows() const;
    int count() const;
    int allIndex(int visiblePos) const;
    int positionOf(int all) const;
    void rebuildHooks();
    // Re-applies the filter after a change: the current row stays when it is
    // still shown, otherwise the first shown row becomes current.
    void refilter(int previousAll);
    QString tableName() const { return name.isEmpty() ? QStringLiteral("tabela sem nome") : name; }
};

[[noreturn]] inline void raise(const QString& text)
{
    throw EDataSetError(text);
}

} // namespace platform
