// The delivery board: loading and refreshing cdsConfigComanda, the main
// buttons that follow its content, the address labels of the current row,
// the order code display, and the wiring of the grid to the table.
#include "client/base/ServiceCall.h"
#include "client/board/BoardCellDelegate.h"
#include "client/frame/TfrmControleSaidaEnt.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "server/Srv_trk04510.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <memory>

using platform::MemTable;

namespace {

// An address label shows one line: line breaks read as blanks, a text too
// long for the label is cut with an ellipsis, and the whole text is its tooltip.
void poeNoRotulo(QLabel* rotulo, const QString& valor)
{
    if (!rotulo)
        return;
    static const QRegularExpression quebra(QStringLiteral(R"(\r\n|[\n\r\v\f\x{2028}\x{2029}])"));
    QString linha = valor;
    linha.replace(quebra, QStringLiteral(" "));
    rotulo->setText(rotulo->fontMetrics().elidedText(linha, Qt::ElideRight, rotulo->width()));
    // Tooltips take markup as formatting: the text goes in escaped.
    QString inteiro = valor;
    inteiro.replace(quebra, QStringLiteral("\n"));
    rotulo->setToolTip(linha.trimmed().isEmpty() ? QString() : Qt::convertFromPlainText(inteiro, Qt::WhiteSpaceNormal));
}

} // namespace

void TfrmControleSaidaEnt::CarregaGrid()
{
    const QVariant pacote = ServiceCall::chama(
        [this](QVariant& r) { return Srv_trk04510::GetCarregaGrid(CdFilial, CdLoja, r); }, true,
        QStringLiteral("GetCarregaGrid"), ServiceCall::kUnidadeTela, CdFilial + QLatin1Char('-') + CdLoja, IdEsquema);

    // A region or neighbourhood filter outlives the reload.
    const QString filtro = cdsConfigComanda->filter();
    const bool filtrado = cdsConfigComanda->filtered();
    {
        const QScopedValueRollback carregando(CarregandoQuadro, true);
        cdsConfigComanda->setData(pacote);
        if (cdsConfigComanda->filter() != filtro)
            cdsConfigComanda->setFilter(filtro);
        if (cdsConfigComanda->filtered() != filtrado)
            cdsConfigComanda->setFiltered(filtrado);
    }
    // Every row arrives unmarked.
    QtdMarcados = 0;
    AtualizaAvisos(pacote);
}

// Runs inside executa (showEvent): a failure is shown and the screen stays open.
void TfrmControleSaidaEnt::FormShow()
{
    CarregaGrid();
    Habilita_Botao();
    if (!cdsConfigComanda->active())
        cdsConfigComanda->createDataSet();
    CarregaGrid();
}

void TfrmControleSaidaEnt::Timer1Timer()
{
    if (!frmControleSaidaEnt)
        return;
    PosicaoGrid = cdsConfigComanda->savePosition();
    CarregaGrid();
    cdsConfigComanda->restorePosition(PosicaoGrid);
    Habilita_Botao();
}

void TfrmControleSaidaEnt::Habilita_Botao()
{
    const bool temLinha = cdsConfigComanda->active() && !cdsConfigComanda->isEmpty();
    for (auto* botao : {bldSaida, bldChegada, bldImpEntrega, bldTroca})
        if (botao)
            botao->setEnabled(temLinha);
}

void TfrmControleSaidaEnt::cdsConfigComandaAfterOpen()
{
    cdsConfigComanda->setLogChanges(false);
}

void TfrmControleSaidaEnt::cdsConfigComandaAfterScroll()
{
    const bool temLinha = cdsConfigComanda->active() && !cdsConfigComanda->isEmpty();
    auto texto = [&](const char* campo) {
        return temLinha ? cdsConfigComanda->asString(QLatin1String(campo)) : QString();
    };
    const auto poe = poeNoRotulo;
    poe(lblConsumidor, texto("NMCONSUMIDOR"));
    poe(lblEnde, texto("DSENDECONSVENDA") + QLatin1Char(' ') + texto("DSCOMPLENDCOVEN"));
    poe(lblRefe, texto("DSREFENDCONSVEN"));
    poe(lblBairro, texto("NMBAIRRO"));
    poe(lblRegiao, texto("NMREGIAOMUNI"));
    poe(lblEstado, texto("NMESTADO"));
    poe(lblCidade, texto("NMMUNICIPIO"));
}

QString TfrmControleSaidaEnt::cdsConfigComandaDSCOMANDAGetText(const QVariant& value) const
{
    QString codigo = value.isNull() ? QString() : value.toString();
    const QString dlv = QStringLiteral("DLV_");
    const QString enc = QStringLiteral("ENC_");
    if (codigo.contains(dlv) || codigo.contains(enc)) {
        codigo.remove(dlv);
        codigo.remove(enc);
    }
    return codigo;
}

void TfrmControleSaidaEnt::ligaGrid()
{
    // --- table events and display rules ---------------------------------------
    cdsConfigComanda->onAfterOpen = [this](MemTable&) { cdsConfigComandaAfterOpen(); };
    cdsConfigComanda->onAfterScroll = [this](MemTable&) { cdsConfigComandaAfterScroll(); };
    cdsConfigComanda->setDisplayTextHook(QStringLiteral("DSCOMANDA"), [this](const MemTable&, const QVariant& v) {
        return cdsConfigComandaDSCOMANDAGetText(v);
    });
    cdsConfigComanda->setDisplayTextHook(QStringLiteral("DTSAIDAVENDA"), [](const MemTable&, const QVariant& v) {
        const QDateTime saida = v.toDateTime();
        if (v.isNull() || !saida.isValid())
            return QString();
        return platform::dateToStr(saida.date()) + QLatin1Char(' ') + platform::timeToStr(saida.time());
    });

    // --- grid (its model and seven columns come with the design) ---------------
    // One current cell, no in-place editing, no sorting.
    dbgControlEntrega->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgControlEntrega->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgControlEntrega->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgControlEntrega->setSortingEnabled(false);
    dbgControlEntrega->horizontalHeader()->setSectionsClickable(true);
    dbgControlEntrega->setItemDelegate(new BoardCellDelegate(dbgControlEntrega));

    // --- current row: grid ↔ table ------------------------------------------------
    auto sincronizando = std::make_shared<bool>(false);
    // A reload clears the grid's current index: the column comes back from here.
    auto coluna = std::make_shared<int>(0);
    const auto gridSegueTabela = [this, sincronizando, coluna]() {
        if (*sincronizando)
            return;
        const int linha = cdsConfigComanda->active() ? cdsConfigComanda->currentVisibleRow() : -1;
        if (linha < 0 || linha >= dtsControlEntrega->rowCount())
            return;
        const QModelIndex atual = dbgControlEntrega->currentIndex();
        const QModelIndex alvo = dtsControlEntrega->index(linha, atual.isValid() ? atual.column() : *coluna);
        if (alvo == atual)
            return;
        *sincronizando = true;
        dbgControlEntrega->selectionModel()->setCurrentIndex(alvo, QItemSelectionModel::ClearAndSelect);
        *sincronizando = false;
    };
    connect(dtsControlEntrega, &platform::MemTableModel::currentRowChanged, this, gridSegueTabela);
    connect(dtsControlEntrega, &QAbstractItemModel::modelReset, this, gridSegueTabela);
    connect(dtsControlEntrega, &QAbstractItemModel::layoutChanged, this, gridSegueTabela);
    connect(dbgControlEntrega->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, sincronizando, coluna](const QModelIndex& atual, const QModelIndex&) {
                dtsControlEntrega->setCelulaAtual(atual);
                if (atual.isValid())
                    *coluna = atual.column();
                if (*sincronizando || !atual.isValid())
                    return;
                // Moving runs the table's after-scroll event: its failure is
                // shown here, it must not leave the slot.
                *sincronizando = true;
                executa([&] { dtsControlEntrega->setCurrentRow(atual.row()); });
                *sincronizando = false;
            });

    // --- clicks and the refresh tick -------------------------------------------------
    // No exception may leave a Qt slot: each handler shows its failure and the
    // screen carries on.
    connect(dbgControlEntrega, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { executa([&] { dbgControlEntregaCellClick(index); }); });
    connect(dbgControlEntrega->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { executa([&] { dbgControlEntregaTitleClick(coluna); }); });
    if (Timer1)
        connect(Timer1, &QTimer::timeout, this, [this]() { executa([this] { Timer1Timer(); }); });
}
