#pragma once
// Item model that feeds a grid from a MemTable: one column per shown field,
// display text through the table's display hooks, and the table's current
// row kept in step with the view's current index.
#include "MemTable.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace platform {

struct GridColumn {
    QString field;
    QString title;
    int width = 0; // pixels
};

class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MemTableModel(MemTable* table, QObject* parent = nullptr);
    void setColumns(const QList<GridColumn>& columns); // none set: every visible field
    const QList<GridColumn>& columns() const;
    MemTable* table() const;
    QString fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Make the table's current row the given visible row (view → table).
    void setCurrentRow(int visibleRow);

signals:
    // Table → view: the table's current row moved.
    void currentRowChanged(int visibleRow);

private:
    QPointer<MemTable> m_table;
    QList<GridColumn> m_columns;
};

} // namespace platform
