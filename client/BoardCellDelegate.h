#pragma once
// Draws the board grid's cells over the default drawing: red text for orders
// still in the store, blue for dispatched ones, silver on the current cell,
// and the check pictures in the marking column.
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class TfrmControleSaidaEnt;

class BoardCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    BoardCellDelegate(TfrmControleSaidaEnt* form, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The screen's cell drawing handler, run after the default drawing.
    void dbgControlEntregaDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const;

private:
    // The picture with its olive pixels made transparent (cached per source).
    QPixmap transparente(const QPixmap& origem) const;

    TfrmControleSaidaEnt* m_form;
    mutable QHash<qint64, QPixmap> m_mascaradas;
};
