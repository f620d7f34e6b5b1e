/*
 * Turns the shown rows of a MemTable into rows and columns for Qt views. The table's signals are
 * passed on as the begin/end calls Qt requires around a change, so the table has to send them in
 * pairs. To fill a cell, the view's column is mapped to a field and its row to a table row, then
 * the table is asked for text or value. The current row goes both ways: setCurrentRow() moves the
 * table, and currentRowChanged tells the view where it stands. Once the table is destroyed, the
 * QPointer is null and the model is empty.
 */
#include "MemTableModel.h"

#include <algorithm>

namespace platform {

namespace {
// Field index of the n-th visible field; -1 when there is none.
int nthVisibleField(const MemTable& t, int n)
{
    const QList<FieldDef>& f = t.fields();
    // n counts down on visible fields alone: with fields shown, hidden, shown, n = 1 skips field 0
    // and returns 2.
    for (int i = 0; i < f.size(); ++i)
        if (f.at(i).visible && n-- == 0)
            return i;
    return -1;
}
} // namespace

MemTableModel::MemTableModel(MemTable* table, QObject* parent) : QAbstractTableModel(parent), m_table(table)
{
    if (!table)
        return;
    // The table announces each change before making it and reports it after.
    connect(table, &MemTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(table, &MemTable::layoutReset, this, [this] {
        // The current row is sent after endResetModel() because a reset makes views drop their
        // current index.
        endResetModel();
        if (m_table)
            emit currentRowChanged(m_table->currentVisibleRow());
    });
    connect(table, &MemTable::aboutToInsertRow, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(table, &MemTable::rowInserted, this, [this] { endInsertRows(); });
    connect(table, &MemTable::aboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(table, &MemTable::rowRemoved, this, [this] { endRemoveRows(); });
    connect(table, &MemTable::rowsChanged, this, [this](int first, int last) {
        // The range is cut to the rows that exist; without rows or columns there is no cell to
        // name in dataChanged.
        first = std::max(first, 0);
        last = std::min(last, rowCount() - 1);
        if (first > last || columnCount() == 0)
            return;
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    });
    connect(table, &MemTable::afterScroll, this, [this] {
        if (m_table)
            emit currentRowChanged(m_table->currentVisibleRow());
    });
}

void MemTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

const QList<GridColumn>& MemTableModel::columns() const
{
    return m_columns;
}

MemTable* MemTableModel::table() const
{
    return m_table;
}

QString MemTableModel::fieldOfColumn(int column) const
{
    if (!m_table || column < 0)
        return {};
    if (!m_columns.isEmpty())
        return column < m_columns.size() ? m_columns.at(column).field : QString();
    const int f = nthVisibleField(*m_table, column);
    return f >= 0 ? m_table->fields().at(f).name : QString();
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    return m_table->recordCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    if (!m_columns.isEmpty())
        return int(m_columns.size());
    int n = 0;
    for (const FieldDef& f : m_table->fields())
        n += f.visible ? 1 : 0;
    return n;
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    // Set columns are looked up by name at each call, so they still fit when the fields change
    // order. A negative index leaves the cell empty.
    const int field = m_columns.isEmpty() ? nthVisibleField(*m_table, index.column())
                                          : m_table->fieldIndex(fieldOfColumn(index.column()));
    const int row = m_table->visibleRowIndex(index.row());
    if (field < 0 || row < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table->rowDisplayText(row, field);
    case Qt::EditRole:
    case Qt::UserRole:
        return m_table->rowValue(row, field);
    case Qt::TextAlignmentRole: {
        const FieldType t = m_table->fields().at(field).type;
        if (t == FieldType::Integer || t == FieldType::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_table || section < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole)
        return {};
    if (!m_columns.isEmpty()) {
        if (section >= m_columns.size())
            return {};
        const GridColumn& c = m_columns.at(section);
        // Falls back from the column's own title to the field's label, then to the bare field
        // name.
        if (!c.title.isEmpty())
            return c.title;
        const int f = m_table->fieldIndex(c.field);
        return f >= 0 ? m_table->fields().at(f).label() : c.field;
    }
    const int f = nthVisibleField(*m_table, section);
    return f >= 0 ? QVariant(m_table->fields().at(f).label()) : QVariant();
}

void MemTableModel::setCurrentRow(int visibleRow)
{
    if (!m_table || !m_table->active() || visibleRow < 0 || visibleRow >= m_table->recordCount())
        return;
    // Stops the echo when the view answers currentRowChanged with the same row. During an edit or
    // insert the call goes on, since setRecNo() first runs postPending().
    if (visibleRow == m_table->currentVisibleRow() && m_table->state() == MemTable::State::Browse)
        return;
    // View rows count from 0, record numbers from 1.
    m_table->setRecNo(visibleRow + 1);
}

} // namespace platform
