#pragma once
// Draws the board grid's cells from the model's roles (text colour, marking
// picture) at the board's fixed places, and the row line under each row,
// which no role can give.
#include <QStyledItemDelegate>

class BoardCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BoardCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The screen's cell drawing handler, run after the default drawing.
    void dbgControlEntregaDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const;
};
