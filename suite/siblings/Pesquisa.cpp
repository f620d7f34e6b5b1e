/*
 * Shows the visible rows of a MemTable in a modal list, narrows them by typed text and moves the
 * table to the row chosen. Pesquisa builds the dialog, colours it and runs it; the constructor
 * copies the rows into m_modelo, and the list sees them through the filter m_filtro. Each copied
 * cell carries its record number, which links a list row to the table however the list is
 * narrowed. The dialog only reads the table: its position changes after the dialog is accepted,
 * when Pesquisa calls setRecNo.
 */
#include "suite/siblings/Pesquisa.h"

#include "contracts/Support.h"
#include "suite/siblings/DialogWidgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace Pkg_Kbn07102 {

namespace {

// Holds the record number beside the display text, so it is neither shown nor searched.
constexpr int kRecNoRole = Qt::UserRole + 1;

// Lower case without accents, so "sao" finds "São".
QString semAcento(const QString& texto)
{
    return Consiste::RemoveAcentos(texto).toCaseFolded();
}

// Keeps the rows that hold the typed text in any shown column.
class FiltroSemAcento : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The typed text is folded once here and not again for each row. invalidateFilter then makes
    // the proxy ask filterAcceptsRow anew; without it the list would keep its old rows.
    void setTexto(const QString& texto)
    {
        m_texto = semAcento(texto);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        if (m_texto.isEmpty())
            return true;
        const QAbstractItemModel* m = sourceModel();
        // The source model has only the shown columns, so a hidden field cannot cause a match. The
        // text may stand anywhere in a cell, but must lie whole within one cell.
        for (int c = 0; c < m->columnCount(pai); ++c)
            if (semAcento(m->index(linha, c, pai).data().toString()).contains(m_texto))
                return true;
        return false;
    }

private:
    QString m_texto;
};

// A button that leaves the focus in the narrowing box or the list.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a QDialog are auto-default unless told otherwise and could take Enter for
    // themselves; here Enter belongs to eventFilter and keyPressEvent.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QColor corDeTColor(int tcolor)
{
    // The lowest byte is red and the third is blue: 0x0000FF gives red, 0xFF0000 gives blue. Bits
    // above the third byte are dropped.
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

TfrmPesquisa::TfrmPesquisa(platform::MemTable& table, bool comCaixa, QWidget* parent) : QDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("frmPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    setModal(true);
    resize(520, 380);

    // Stores run without a window manager's title bar: the caption is drawn
    // in the dialog itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DialogWidgets::cabecalho(windowTitle(), this, false));
    m_caixa = new QLineEdit(this);
    m_caixa->setObjectName(QStringLiteral("edtPesquisa"));
    m_caixa->setPlaceholderText(QStringLiteral("Digite para pesquisar"));
    // The box is created even when it is not wanted and then only hidden, so the other methods can
    // use m_caixa without a null test.
    m_caixa->setVisible(comCaixa);
    m_caixa->installEventFilter(this);
    layout->addWidget(m_caixa);

    m_modelo = new QStandardItemModel(this);
    m_filtro = new FiltroSemAcento(this);
    m_filtro->setSourceModel(m_modelo);

    m_lista = DialogWidgets::grade(QStringLiteral("grdPesquisa"), m_filtro, this);
    m_lista->installEventFilter(this);
    layout->addWidget(m_lista);

    // The keys stay the way to work the list; the buttons say which they are.
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    QPushButton* ok = botao(QStringLiteral("btnOk"), QStringLiteral("OK (Enter)"), this);
    QPushButton* cancela = botao(QStringLiteral("btnCancela"), QStringLiteral("Cancelar (Esc)"), this);
    connect(ok, &QPushButton::clicked, this, &TfrmPesquisa::escolhe);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    rodape->addWidget(ok);
    rodape->addWidget(cancela);
    layout->addLayout(rodape);

    connect(m_caixa, &QLineEdit::textChanged, this, &TfrmPesquisa::estreita);
    connect(m_lista, &QAbstractItemView::doubleClicked, this, [this] { escolhe(); });

    // Comes after the widgets and the layout are in place, because it measures the header, the
    // list's frame and the layout's margins.
    montaLista();
    if (comCaixa)
        m_caixa->setFocus();
    else
        m_lista->setFocus();
}

// Copies the table's visible fields and rows into the model, then sizes columns and dialog. campos
// maps a model column to its table field: with field 1 of three hidden it holds 0 and 2, so model
// column 1 shows field 2. Rows are appended without clearing, so this is for one call per dialog.
void TfrmPesquisa::montaLista()
{
    QList<int> campos;
    QStringList titulos;
    const auto& defs = m_table.fields();
    for (int i = 0; i < defs.size(); ++i) {
        if (!defs.at(i).visible)
            continue;
        campos << i;
        titulos << defs.at(i).label();
    }
    m_modelo->setColumnCount(int(campos.size()));
    m_modelo->setHorizontalHeaderLabels(titulos);

    // A snapshot of the rows the table shows, each remembering its record number.
    const int linhas = m_table.active() ? m_table.recordCount() : 0;
    for (int v = 0; v < linhas; ++v) {
        // v counts the rows shown, while linha is the table's own index for that row. The number
        // remembered is v + 1, counted from 1, which leaves 0 free to mean that nothing was
        // chosen.
        const int linha = m_table.visibleRowIndex(v);
        QList<QStandardItem*> itens;
        for (int f : campos) {
            auto* item = new QStandardItem(m_table.rowDisplayText(linha, f));
            item->setData(v + 1, kRecNoRole);
            itens << item;
        }
        m_modelo->appendRow(itens);
    }

    // Each column as wide as its data or its whole title, whichever is more,
    // titles measured in the header's own font with the style's margins; the
    // dialog then widens to show every column, within the screen.
    QHeaderView* cabecalho = m_lista->horizontalHeader();
    const QFontMetrics fm(m_lista->font());
    QFont fonteTitulo = cabecalho->font();
    fonteTitulo.setBold(true); // titles may be drawn bold (the current column, the store's colours)
    const QFontMetrics fmTitulo(fonteTitulo);
    const int margemTitulo = 2 * cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho) + 8;
    int total = 0;
    for (int c = 0; c < campos.size(); ++c) {
        const auto& def = defs.at(campos.at(c));
        // Without a display width the field size is used, held between 6 and 30 characters: size 3
        // gives 6, size 10 gives 10, size 50 gives 30.
        const int caracteres = def.displayWidth > 0 ? def.displayWidth : qBound(6, def.size, 30);
        const int largura = qMax(fmTitulo.horizontalAdvance(def.label()) + margemTitulo,
                                 fm.averageCharWidth() * caracteres);
        m_lista->setColumnWidth(c, largura);
        total += largura;
    }
    const int moldura = 2 * m_lista->frameWidth() + m_lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                        + layout()->contentsMargins().left() + layout()->contentsMargins().right() + 4;
    const QScreen* tela = screen();
    const int maximo = tela ? tela->availableGeometry().width() - 40 : 1000;
    // The dialog never gets narrower than it is, and the upper bound is raised to the present
    // width so that the range stays valid on a small screen. With 1024 pixels available the limit
    // is 984: a need of 700 gives 700, one of 1200 gives 984.
    resize(qBound(width(), total + moldura, qMax(width(), maximo)), height());

    const int atual = m_table.active() ? m_table.currentVisibleRow() : -1;
    // Opens on the table's current row. The bound turns -1, no current row, into the first row,
    // and nothing is selected when the list is empty.
    if (m_filtro->rowCount() > 0)
        m_lista->setCurrentIndex(m_filtro->index(qBound(0, atual, m_filtro->rowCount() - 1), 0));
}

void TfrmPesquisa::estreita(const QString& texto)
{
    static_cast<FiltroSemAcento*>(m_filtro)->setTexto(texto);
    // When a text that matched nothing has left the list without a current row, the first row to
    // return becomes current, so Enter has something to choose again.
    if (m_filtro->rowCount() > 0 && !m_lista->currentIndex().isValid())
        m_lista->setCurrentIndex(m_filtro->index(0, 0));
}

void TfrmPesquisa::escolhe()
{
    const QModelIndex atual = m_lista->currentIndex();
    if (!atual.isValid())
        return; // nothing under the cursor: keep the dialog open
    // The row is a position in the narrowed list, not in the table. If records 1, 4 and 9 are
    // left, the second row yields 4.
    m_escolhido = m_filtro->index(atual.row(), 0).data(kRecNoRole).toInt();
    accept();
}

// Colours the header background (inCor1), header text (inCor2), cursor row (inCor3) and window
// (inCor5). A value of 0 counts as not given and leaves the present colour, so it does not mean
// black here.
void TfrmPesquisa::aplicaCores(int inCor1, int inCor2, int inCor3, int inCor5)
{
    QStringList estilo;
    if (inCor1 != 0 || inCor2 != 0) {
        QString secao = QStringLiteral("QHeaderView::section {");
        if (inCor1 != 0)
            secao += QStringLiteral(" background-color: %1;").arg(corDeTColor(inCor1).name());
        if (inCor2 != 0)
            secao += QStringLiteral(" color: %1;").arg(corDeTColor(inCor2).name());
        estilo << secao + QStringLiteral(" }");
    }
    if (!estilo.isEmpty())
        m_lista->horizontalHeader()->setStyleSheet(estilo.join(QLatin1Char('\n')));
    if (inCor3 != 0) {
        // The cursor row's text must stay readable on whatever colour the
        // store chose: dark on light, light on dark.
        const QColor cursor = corDeTColor(inCor3);
        // qGray weighs the three channels into a brightness from 0 to 255: yellow gives 215 and
        // gets black text, pure blue gives 39 and gets white.
        const QColor texto = qGray(cursor.rgb()) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
        QPalette p = m_lista->palette();
        // The inactive group is set too, so the cursor row keeps its colours when the window is
        // not the active one.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, cursor);
            p.setColor(g, QPalette::HighlightedText, texto);
        }
        m_lista->setPalette(p);
    }
    if (inCor5 != 0) {
        QPalette p = palette();
        p.setColor(QPalette::Window, corDeTColor(inCor5));
        setPalette(p);
        setAutoFillBackground(true);
    }
}

// Sees the keys of the box and the list before they do. Returning true ends a key's journey, so
// Enter and Escape act once and do not travel on to the dialog.
bool TfrmPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        escolhe();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The cursor moves in the list while the operator keeps typing.
        if (watched == m_caixa) {
            QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text());
            // The copy passes through this same filter again, now with the list as the watched
            // object, so it falls to the break and reaches the list's own handling instead of
            // looping. sendEvent returns after delivery, so a copy on the stack is enough.
            QApplication::sendEvent(m_lista, &copia);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Catches an Enter that did not come through the box or the list; other keys, Escape among them,
// keep QDialog's handling.
void TfrmPesquisa::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        escolhe();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Pesquisa(platform::MemTable* table, int /*zero*/, const QString& flag, int inCor1, int inCor2, int inCor3,
              int inCor5, int /*modo*/)
{
    if (!table || !table->active())
        return false;
    TfrmPesquisa dialogo(*table, flag.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0,
                         QApplication::activeWindow());
    dialogo.aplicaCores(inCor1, inCor2, inCor3, inCor5);
    // On cancel, or without a record number, the table stays where it was. True means that
    // setRecNo has been called with the chosen row.
    if (dialogo.exec() != QDialog::Accepted || dialogo.escolhido() <= 0)
        return false;
    table->setRecNo(dialogo.escolhido());
    return true;
}

} // namespace Pkg_Kbn07102
