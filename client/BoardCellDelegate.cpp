/*
 * Paints a board cell in layers: the default drawing, then a handler that covers it with its own
 * background, text and picture, then a grey line on the bottom pixel row. The handler takes
 * colours and marks from the form's cdsConfigComanda table, and uses the model only for the
 * display text and the column's field name. Pictures are masked on first use and then served from
 * a cache, which is mutable because painting is const. The form is not owned and must be alive
 * whenever a cell is painted.
 */
#include "client/BoardCellDelegate.h"

#include "client/TfrmControleSaidaEnt.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QStyle>

namespace {
const QColor kSemSaida(255, 0, 0);
const QColor kDespachado(0, 0, 255);
const QColor kCelulaAtual(192, 192, 192);
const QColor kTransparente(128, 128, 0);   // olive: the pictures' transparent colour
const QColor kLinhaDaGrade(224, 224, 224);
} // namespace

BoardCellDelegate::BoardCellDelegate(TfrmControleSaidaEnt* form, QObject* parent)
    : QStyledItemDelegate(parent), m_form(form)
{
}

void BoardCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The board shows row lines but no column lines: the cell keeps its last
    // pixel row for the line, as the grid's own cells exclude their lines.
    QStyleOptionViewItem celula(option);
    // QRect::bottom() is the last row inside the rectangle: a 20-pixel cell at top 0 has bottom
    // 19, so the contents get rows 0 to 18 and the line gets 19.
    celula.rect.setBottom(option.rect.bottom() - 1);
    QStyledItemDelegate::paint(painter, celula, index);
    // Takes the shortened rectangle as well, so that its fills stay off the line's row.
    dbgControlEntregaDrawColumnCell(painter, celula, index);
    painter->save();
    painter->setPen(kLinhaDaGrade);
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QPixmap BoardCellDelegate::transparente(const QPixmap& origem) const
{
    if (origem.isNull())
        return origem;
    // The key changes when a pixmap's contents change, so a replaced picture gets a new entry and
    // not the old mask.
    auto it = m_mascaradas.constFind(origem.cacheKey());
    if (it != m_mascaradas.constEnd())
        return *it;
    QPixmap pronta = origem;
    // MaskInColor makes the matching pixels the transparent ones. The mask is set on a copy, which
    // leaves the form's picture as it was.
    pronta.setMask(origem.createMaskFromColor(kTransparente, Qt::MaskInColor));
    m_mascaradas.insert(origem.cacheKey(), pronta);
    return pronta;
}

void BoardCellDelegate::dbgControlEntregaDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const
{
    // With no open table or no rows, the default drawing stays as it is.
    platform::MemTable* quadro = m_form->cdsConfigComanda;
    if (!quadro || !quadro->active() || quadro->isEmpty() || !index.isValid())
        return;
    // The view counts visible rows while rowValue expects a row of the table, so the index is
    // translated first; a negative result means there is no such row.
    const int linha = quadro->visibleRowIndex(index.row());
    if (linha < 0)
        return;

    const bool selecionada = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup grupo = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QColor fundo = selecionada ? option.palette.color(grupo, QPalette::Highlight) : QColor(Qt::white);
    const QRect celula = option.rect;

    painter->save();
    painter->setClipRect(celula);
    // Wipes the default drawing, whose text would otherwise show beneath the text drawn below.
    painter->fillRect(celula, fundo);

    const QVariant saida = quadro->rowValue(linha, quadro->fieldIndex(QStringLiteral("DTSAIDAVENDA")));
    // A departure value that is null or an empty string counts as not dispatched. Selection
    // overrides both colours further down.
    QColor cor = (saida.isNull() || saida.toString().isEmpty()) ? kSemSaida : kDespachado;
    if (selecionada) {
        cor = kCelulaAtual;
        painter->fillRect(celula, fundo);
    }

    painter->setPen(cor);
    painter->setFont(option.font);
    painter->drawText(celula.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect foco;
        // Copies just the fields shared by all style options; the rectangle and background are
        // then set for the focus frame.
        foco.QStyleOption::operator=(option);
        foco.rect = celula;
        foco.backgroundColor = fundo;
        QStyle* estilo = option.widget ? option.widget->style() : QApplication::style();
        estilo->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, painter, option.widget);
    }

    // With another kind of model the cast gives null, the field name stays empty and no picture is
    // drawn.
    const auto* modelo = qobject_cast<const platform::MemTableModel*>(index.model());
    const QString campo = modelo ? modelo->fieldOfColumn(index.column()) : QString();
    if (campo.compare(QLatin1String("IDCHECK"), Qt::CaseInsensitive) == 0) {
        // Covers the letter already drawn as text, along with any focus frame. "C" becomes the
        // checked picture, "U" the unchecked one, and any other value leaves the cell blank.
        painter->fillRect(celula, fundo);
        const QString marca = quadro->rowValue(linha, quadro->fieldIndex(campo)).toString();
        const QPixmap* figura = marca == QLatin1String("C")   ? &m_form->imgCheck
                                : marca == QLatin1String("U") ? &m_form->imgUncheck
                                                              : nullptr;
        if (figura && !figura->isNull())
            painter->drawPixmap(celula.left() + 4, celula.top(), transparente(*figura));
    }
    painter->restore();
}
