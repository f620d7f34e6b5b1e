/*
 * Answers the grid's per-cell requests by combining the table's values with state pushed in from
 * outside: the current cell, the marking pictures, the alert settings, the reference moment and
 * the set of new orders. BoardCellDelegate reads the results back through data() as it paints.
 * Roles with no special rule here fall through to the base model. The setters for the cell and the
 * pictures emit dataChanged, but those for the alerts only store, so their caller has to repaint
 * the grid, as MostraContagem does.
 */
#include "client/board/BoardModel.h"

#include "client/base/ScreenColors.h"

#include <QBitmap>

namespace {

const QString kIdCheck = QStringLiteral("IDCHECK");
const QString kSaida = QStringLiteral("DTSAIDAVENDA");

QPixmap semOliva(const QPixmap& origem)
{
    // A null picture goes back untouched; data() later tests for null and then gives no
    // decoration.
    if (origem.isNull())
        return origem;
    QPixmap pronta = origem;
    pronta.setMask(origem.createMaskFromColor(ScreenColors::kTransparente, Qt::MaskInColor));
    return pronta;
}

} // namespace

BoardModel::BoardModel(platform::MemTable* quadro, QObject* parent) : platform::MemTableModel(quadro, parent) {}

bool BoardModel::ehColunaDeMarcacao(int coluna) const
{
    return fieldOfColumn(coluna).compare(kIdCheck, Qt::CaseInsensitive) == 0;
}

QVariant BoardModel::data(const QModelIndex& index, int role) const
{
    platform::MemTable* quadro = table();
    if (!quadro || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (ehColunaDeMarcacao(index.column()))
            return QString();
        break;
    case kPapelAtraso: {
        if (!m_avisos.atrasos)
            return int(BoardAlerts::Atraso::NoPrazo);
        // The grid's row counts only the rows the filter shows, while rowValue wants the table's
        // own row, so the index is translated first.
        const int linha = quadro->visibleRowIndex(index.row());
        if (linha < 0)
            return {};
        return int(BoardAlerts::atraso(quadro->rowValue(linha, quadro->fieldIndex(QStringLiteral("DTVENDA"))),
                                       quadro->rowValue(linha, quadro->fieldIndex(kSaida)), m_agora, m_avisos));
    }
    case kPapelNovo: {
        // With no new orders this answers at once, without looking up columns or building a key
        // for each painted cell.
        if (m_novos.isEmpty())
            return false;
        const int linha = quadro->visibleRowIndex(index.row());
        return linha >= 0 && m_novos.contains(BoardAlerts::chave(*quadro, linha, BoardAlerts::Colunas(*quadro)));
    }
    case Qt::ToolTipRole:
        // The whole text of a cell the column may cut short.
        if (ehColunaDeMarcacao(index.column()))
            return {};
        // Asks the base class for the text, unshortened, since the ellipsis is added only in the
        // delegate's drawing.
        return platform::MemTableModel::data(index, Qt::DisplayRole);
    case Qt::ForegroundRole: {
        // Tested before the departure is read, so the current cell's colour wins over the
        // dispatched or in-store one.
        if (index.row() == m_linhaAtual && index.column() == m_colunaAtual)
            return ScreenColors::kCelulaAtual;
        const int linha = quadro->visibleRowIndex(index.row());
        if (linha < 0)
            return {};
        const QVariant saida = quadro->rowValue(linha, quadro->fieldIndex(kSaida));
        return (saida.isNull() || saida.toString().isEmpty()) ? ScreenColors::kSemSaida : ScreenColors::kDespachado;
    }
    case Qt::DecorationRole: {
        if (!ehColunaDeMarcacao(index.column()))
            return {};
        // Reads EditRole because DisplayRole is blanked for this column.
        const QString marca = platform::MemTableModel::data(index, Qt::EditRole).toString();
        if (marca == QLatin1String("C") && !m_marcado.isNull())
            return m_marcado;
        if (marca == QLatin1String("U") && !m_desmarcado.isNull())
            return m_desmarcado;
        return {};
    }
    default:
        break;
    }
    return platform::MemTableModel::data(index, role);
}

void BoardModel::setAvisos(const AvisosDoQuadro& avisos)
{
    m_avisos = avisos;
}

void BoardModel::setMomento(const BoardAlerts::Momento& agora)
{
    m_agora = agora;
}

void BoardModel::setNovos(const QSet<BoardAlerts::Chave>& novos)
{
    m_novos = novos;
}

void BoardModel::setCelulaAtual(const QModelIndex& celula)
{
    const int linha = celula.isValid() ? celula.row() : -1;
    const int coluna = celula.isValid() ? celula.column() : -1;
    if (linha == m_linhaAtual && coluna == m_colunaAtual)
        return;
    // The new position is stored before either signal, so a view that asks again gets the new
    // colours. Moving from row 2 to row 3 refreshes both cells; a former position of -1 is dropped
    // by avisaCelula.
    const int linhaAntiga = m_linhaAtual, colunaAntiga = m_colunaAtual;
    m_linhaAtual = linha;
    m_colunaAtual = coluna;
    avisaCelula(linhaAntiga, colunaAntiga, {Qt::ForegroundRole});
    avisaCelula(linha, coluna, {Qt::ForegroundRole});
}

QModelIndex BoardModel::celulaAtual() const
{
    return index(m_linhaAtual, m_colunaAtual);
}

void BoardModel::setFiguras(const QPixmap& marcado, const QPixmap& desmarcado)
{
    m_marcado = semOliva(marcado);
    m_desmarcado = semOliva(desmarcado);
    for (int c = 0; c < columnCount(); ++c)
        if (ehColunaDeMarcacao(c) && rowCount() > 0)
            emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::DecorationRole});
}

void BoardModel::avisaCelula(int linha, int coluna, const QList<int>& papeis)
{
    // The remembered cell may lie past the end after a shorter load: row 5 of a 3-row board emits
    // nothing.
    if (linha >= 0 && linha < rowCount() && coluna >= 0 && coluna < columnCount())
        emit dataChanged(index(linha, coluna), index(linha, coluna), papeis);
}
