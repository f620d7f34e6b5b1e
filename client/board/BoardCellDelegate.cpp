#include "client/board/BoardCellDelegate.h"

#include "client/base/ScreenColors.h"
#include "client/board/BoardModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

BoardCellDelegate::BoardCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void BoardCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The board shows row lines but no column lines: the cell keeps its last
    // pixel row for the line, as the grid's own cells exclude their lines.
    QStyleOptionViewItem celula(option);
    celula.rect.setBottom(option.rect.bottom() - 1);
    // The drawing handler fills the whole cell before it writes: the grid's
    // default drawing under it would never show, so it is not drawn (it was
    // most of the cost of a repaint).
    dbgControlEntregaDrawColumnCell(painter, celula, index);
    painter->save();
    painter->setPen(ScreenColors::kLinhaDaGrade);
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

void BoardCellDelegate::dbgControlEntregaDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const bool selecionada = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup grupo = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool novo = index.data(BoardModel::kPapelNovo).toBool();
    const bool atrasado = index.data(BoardModel::kPapelAtraso).toInt() != int(BoardAlerts::Atraso::NoPrazo);
    const QColor fundo = selecionada ? option.palette.color(grupo, QPalette::Highlight)
                         : novo      ? ScreenColors::kPedidoNovo
                                     : ScreenColors::kFundo;
    const QRect celula = option.rect;

    painter->save();
    painter->setClipRect(celula);
    painter->fillRect(celula, fundo);

    // Text 2 pixels in from the left edge and 2 below the top, in the row's colour.
    const QVariant cor = index.data(Qt::ForegroundRole);
    painter->setPen(cor.canConvert<QColor>() ? cor.value<QColor>() : option.palette.color(grupo, QPalette::Text));
    // A late order's row in bold, in its own red or blue.
    QFont fonte = option.font;
    if (atrasado)
        fonte.setBold(true);
    painter->setFont(fonte);
    // A text longer than its column ends in an ellipsis (its whole value is the cell's tip).
    const QRect area = celula.adjusted(2, 2, 0, 0);
    const QString texto = QFontMetrics(fonte).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                         area.width() - 1);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect foco;
        foco.QStyleOption::operator=(option);
        foco.rect = celula;
        foco.backgroundColor = fundo;
        QStyle* estilo = option.widget ? option.widget->style() : QApplication::style();
        estilo->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, painter, option.widget);
    }

    // The marking picture: 4 pixels in, at the cell's top.
    const QVariant figura = index.data(Qt::DecorationRole);
    if (figura.canConvert<QPixmap>()) {
        const QPixmap p = figura.value<QPixmap>();
        if (!p.isNull()) {
            painter->fillRect(celula, fundo);
            painter->drawPixmap(celula.left() + 4, celula.top(), p);
        }
    }
    // And a stripe at its very left, in the marking column before the box.
    if (atrasado && index.column() == 0)
        painter->fillRect(QRect(celula.left(), celula.top(), 3, celula.height()), ScreenColors::kAtraso);
    painter->restore();
}
