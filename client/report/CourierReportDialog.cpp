/*
 * Builds the couriers' report dialog in code and drives it from two dates. A date change goes
 * through agendaCarga and a timer to carrega, which keeps the period read in m_relatorio and
 * refills the courier table, the chart and the total. The row under the cursor then decides what
 * mostraViagens puts in the two lower grids. Printing and exporting work from the same
 * m_relatorio, and emDia runs a reload still pending before either. The constructor reads no data,
 * so the tables stay empty until carrega has run once.
 */
#include "client/report/CourierReportDialog.h"

#include "client/base/ScreenColors.h"
#include "client/base/ScreenErrors.h"
#include "client/report/CourierReportCsv.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "client/report/TripChart.h"
#include "contracts/Support.h"
#include "platform/Formats.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace CourierReport;

namespace {

const QString kSemTexto = QStringLiteral("Erro inesperado no relatório de entregadores.");
// Typing a date pauses this long before the report is read again.
constexpr int kPausaDigitacaoMs = 400;

// The table starts without rows, so a caller sets the row count before filling cells with poe.
// Selection is one whole row at a time, and nothing can be edited, so the cells show what the
// report holds.
QTableWidget* tabela(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, int(titulos.size()), pai);
    t->setObjectName(QLatin1String(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    // The second colour serves twice, as the text and as the line between header sections; the
    // two-argument arg replaces both places at once.
    t->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; font-weight: bold; border: none;"
                       " border-right: 1px solid %2; padding: 2px; }")
            .arg(ScreenColors::css(ScreenColors::kDestaque), ScreenColors::css(ScreenColors::kTextoBotao)));
    return t;
}

// Items hold plain text: names come from the database.
QTableWidgetItem* poe(QTableWidget* t, int linha, int coluna, const QString& texto, bool numero = false)
{
    // The table owns the item from setItem on and deletes the one it replaces. A refill therefore
    // also drops the colour, bold and tooltip of the previous contents, and the returned pointer
    // is good only until the cell is filled again or its row goes.
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    t->setItem(linha, coluna, item);
    return item;
}

// A missing time shows as "-", so that it is not read as a trip of zero seconds.
QString tempo(const std::optional<qint64>& segundos)
{
    return segundos ? duracao(*segundos) : QStringLiteral("-");
}

QDateEdit* campoData(QWidget* pai, const char* nome, const QDate& dia)
{
    auto* d = new QDateEdit(dia, pai);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// A push button inside a QDialog is auto-default unless told otherwise, and Enter then clicks it
// from another field; that is why both flags are cleared for every button made here.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Enter in a date field must never print or export.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Serves the couriers' rows and the total row alike, as total() also gives an Entregador. The trip
// count is a parameter because the total row shows the sum carrega adds up. Amounts arrive in
// centavos and become text only here, through dinheiro.
void linhaDe(QTableWidget* t, int i, const Entregador& e, qsizetype viagens)
{
    using C = TfrmRelEntregadores::Coluna;
    poe(t, i, C::cEntregador, e.nome);
    poe(t, i, C::cViagens, QString::number(viagens), true);
    poe(t, i, C::cEmRota, QString::number(e.emRota), true);
    poe(t, i, C::cPedidos, QString::number(e.pedidos), true);
    // The item is kept so that a count above zero can be coloured; zero stays in the normal
    // colour.
    QTableWidgetItem* atrasados = poe(t, i, C::cAtrasados, QString::number(e.atrasados), true);
    if (e.atrasados)
        atrasados->setForeground(ScreenColors::kSemSaida);
    poe(t, i, C::cMaisCurta, tempo(e.menor), true);
    poe(t, i, C::cMediana, tempo(e.mediana), true);
    poe(t, i, C::cMedia, tempo(e.media), true);
    poe(t, i, C::cMaisLonga, tempo(e.maior), true);
    poe(t, i, C::cValorPedidos, dinheiro(e.valorPedidosCentavos), true);
    poe(t, i, C::cDinheiro, dinheiro(e.dinheiroCentavos), true);
    poe(t, i, C::cTroco, dinheiro(e.trocoCentavos), true);
    poe(t, i, C::cTaxas, dinheiro(e.taxasCentavos), true);
    poe(t, i, C::cAEntregar, dinheiro(e.aEntregarCentavos), true);
}

} // namespace

// Every widget made here has the dialog as its parent and is deleted with it, so the raw pointers
// need no cleanup and end with the dialog. `dia` fills both date fields, which makes the first
// period a single day.
TfrmRelEntregadores::TfrmRelEntregadores(const QString& filial, const QString& loja, const QString& esquema,
                                         const Ajustes& ajustes, const QDate& dia,
                                         std::function<void(const QString& texto)> imprime, QWidget* pai)
    : QDialog(pai), m_filial(filial), m_loja(loja), m_esquema(esquema), m_ajustes(ajustes),
      m_imprime(std::move(imprime))
{
    setObjectName(QStringLiteral("frmRelEntregadores"));
    setWindowTitle(QStringLiteral("Relatório de Entregadores"));
    setModal(true);
    resize(1000, 680);

    auto* titulo = new QLabel(QStringLiteral("Relatório de Entregadores"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    titulo->setTextFormat(Qt::PlainText);
    QFont f = titulo->font();
    f.setPixelSize(20);
    f.setBold(true);
    titulo->setFont(f);
    QPalette p = titulo->palette();
    p.setColor(QPalette::WindowText, ScreenColors::kDestaque);
    titulo->setPalette(p);

    dtpDe = campoData(this, "dtpDe", dia);
    dtpAte = campoData(this, "dtpAte", dia);
    auto* rotuloDe = new QLabel(QStringLiteral("De:"), this);
    auto* rotuloAte = new QLabel(QStringLiteral("Até:"), this);
    rotuloDe->setBuddy(dtpDe);
    rotuloAte->setBuddy(dtpAte);

    lblRegra = new QLabel(this);
    lblRegra->setObjectName(QStringLiteral("lblRegra"));
    lblRegra->setTextFormat(Qt::PlainText);
    lblRegra->setWordWrap(true);
    // Written once, because the settings stay as they were given while only the period changes.
    // regra() returns lines without a final full stop, so they are joined into one sentence and
    // the stop is added here.
    lblRegra->setText(QStringLiteral("Atrasado: mais de %1 min fora da loja. ").arg(m_ajustes.limiteMinutos)
                      + m_ajustes.regra().join(u' ') + u'.');

    grdEntregadores = tabela(this, "grdEntregadores",
                             {QStringLiteral("Entregador"), QStringLiteral("Viagens"), QStringLiteral("Em rota"),
                              QStringLiteral("Pedidos"), QStringLiteral("Atrasados"), QStringLiteral("Menor"),
                              QStringLiteral("Mediana"), QStringLiteral("Média"), QStringLiteral("Maior"),
                              QStringLiteral("Valor pedidos"), QStringLiteral("Dinheiro"), QStringLiteral("Troco"),
                              QStringLiteral("Taxas"), QStringLiteral("A entregar")});
    // Fourteen columns: every one as wide as its contents, a size smaller.
    grdEntregadores->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QFont menor = grdEntregadores->font();
    menor.setPointSizeF(menor.pointSizeF() - 1);
    grdEntregadores->setFont(menor);
    grdEntregadores->horizontalHeader()->setFont(menor);
    grdViagens = tabela(this, "grdViagens",
                        {QStringLiteral("Entrega"), QStringLiteral("Pedidos"), QStringLiteral("Saída"),
                         QStringLiteral("Chegada"), QStringLiteral("Tempo"), QStringLiteral("Atraso")});
    grdViagens->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdViagens->horizontalHeader()->setStretchLastSection(true);
    grdFormas = tabela(this, "grdFormas",
                       {QStringLiteral("Forma de pagamento"), QStringLiteral("Qtde"), QStringLiteral("Valor")});
    grdFormas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The call without a column sets the mode of all of them, so this exception for the first
    // column has to come after it.
    grdFormas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    chtViagens = new TripChart(this);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setTextFormat(Qt::PlainText);
    QFont negrito = lblTotal->font();
    negrito.setBold(true);
    lblTotal->setFont(negrito);
    btnImprimir = botao(this, "btnImprimir", QStringLiteral("Imprimir"));
    btnExportar = botao(this, "btnExportar", QStringLiteral("Exportar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(rotuloDe);
    topo->addWidget(dtpDe);
    topo->addWidget(rotuloAte);
    topo->addWidget(dtpAte);
    auto* meio = new QHBoxLayout;
    // The trips take three parts of the width and the payment kinds two.
    meio->addWidget(grdViagens, 3);
    meio->addWidget(grdFormas, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblTotal);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnExportar);
    botoes->addWidget(btnFechar);
    // Passing the dialog makes this its layout. Spare height is shared 2:2:3 between the courier
    // table, the two lower grids and the chart; the other rows keep the height they need.
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(lblRegra);
    tudo->addWidget(grdEntregadores, 2);
    tudo->addLayout(meio, 2);
    tudo->addWidget(chtViagens, 3);
    tudo->addLayout(botoes);

    // Single shot: a pause in typing brings one reading of the report, not one every 400 ms.
    m_recarga.setSingleShot(true);
    m_recarga.setInterval(kPausaDigitacaoMs);
    connect(&m_recarga, &QTimer::timeout, this, [this]() { carrega(); });
    // Connected after the fields received their first date, so building the dialog schedules no
    // reload.
    connect(dtpDe, &QDateEdit::dateChanged, this, [this]() { agendaCarga(); });
    connect(dtpAte, &QDateEdit::dateChanged, this, [this]() { agendaCarga(); });
    // This also fires when carrega moves the cursor or removes the row it stands on, not only when
    // the operator does.
    connect(grdEntregadores, &QTableWidget::currentCellChanged, this, [this]() { mostraViagens(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this]() { btnImprimirClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this]() { btnExportarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    // The operator types the first day at once.
    dtpDe->setFocus();
    dtpDe->setSelectedSection(QDateTimeEdit::DaySection);
}

// Starting a running timer begins its wait again, so a burst of changes costs one reading: with
// changes at 0, 300 and 600 ms, the report is read at about 1000 ms.
void TfrmRelEntregadores::agendaCarga()
{
    m_recarga.start();
}

// Without this, a click within 400 ms of a date change would print or export the period read
// before it. With no reload pending it does nothing, and the report already held is used.
void TfrmRelEntregadores::emDia()
{
    if (m_recarga.isActive()) {
        m_recarga.stop();
        carrega();
    }
}

// Reads the period and redraws everything from m_relatorio. The order matters: the report is
// replaced before the table is touched, because resizing the table can already call mostraViagens,
// which looks rows up in that report.
void TfrmRelEntregadores::carrega()
{
    // A direct call also cancels a waiting reload, which would otherwise read the same dates a
    // second time.
    m_recarga.stop();
    // A period backwards reads as the one day it starts on.
    QDate de = dtpDe->date(), ate = dtpAte->date();
    // From 10/05 to 03/05 reads 10/05 alone. Only the local copy changes; the field keeps what was
    // typed.
    if (ate < de)
        ate = de;
    ScreenErrors::executaProtegido(
        [&] {
            // The time is taken at each load, not when the dialog opens, so trips still out are
            // judged by the moment of reading.
            const QDateTime agora = relogio ? relogio() : QDateTime::currentDateTime();
            // The assignment is reached only when the load returns; if it raises, m_relatorio
            // keeps its previous contents.
            m_relatorio = CourierReportLoad::carrega(m_filial, m_loja, de, ate, m_ajustes, m_esquema, agora);
        },
        kSemTexto);

    const auto& todos = m_relatorio.entregadores;
    // One row more than there are couriers: three couriers take rows 0 to 2 and the total row 3.
    // With no couriers the total is row 0.
    grdEntregadores->setRowCount(int(todos.size()) + 1);
    qsizetype viagens = 0;
    for (int i = 0; i < todos.size(); ++i) {
        linhaDe(grdEntregadores, i, todos.at(i), todos.at(i).viagens.size());
        viagens += todos.at(i).viagens.size();
    }
    const Entregador total = m_relatorio.total();
    linhaDe(grdEntregadores, int(todos.size()), total, viagens);
    // The bold has to be set again at every load, since linhaDe has just put new items in the row.
    // cColunas closes the enum and so equals the number of columns.
    QFont negrito = grdEntregadores->font();
    negrito.setBold(true);
    for (int c = 0; c < cColunas; ++c)
        if (QTableWidgetItem* item = grdEntregadores->item(int(todos.size()), c))
            item->setFont(negrito);

    chtViagens->setRelatorio(m_relatorio);
    lblTotal->setText(QStringLiteral("Total a entregar: %1").arg(dinheiro(total.aEntregarCentavos)));
    // Qt signals a cell change only when the current cell really changes. If the cursor was
    // already on the first cell nothing would fire and the lower grids would keep the old trips,
    // hence the direct call that follows.
    grdEntregadores->setCurrentCell(0, 0);
    mostraViagens();
}

// The row number is used as the index into the report's couriers, so the table must stay in the
// report's order and must not be sorted. The row just past the last courier is the total. With no
// current row (-1) an empty Entregador is used, which clears both grids.
void TfrmRelEntregadores::mostraViagens()
{
    const int linha = grdEntregadores->currentRow();
    const auto& todos = m_relatorio.entregadores;
    const bool total = linha == todos.size();
    const Entregador e = linha >= 0 && linha < todos.size() ? todos.at(linha)
                         : total                            ? m_relatorio.total()
                                                            : Entregador();
    // Over several days the hour alone would not tell which day a trip belongs to, so the date
    // goes in front.
    const bool varios = !m_relatorio.umDia();
    const QString padrao = varios ? QStringLiteral("dd/mm hh:nn") : QStringLiteral("hh:nn");
    grdViagens->setRowCount(int(e.viagens.size()));
    for (int i = 0; i < e.viagens.size(); ++i) {
        const Viagem& v = e.viagens.at(i);
        QStringList pedidos;
        for (const Pedido& p : v.pedidos)
            pedidos << p.rotulo;
        const auto s = v.segundos();
        poe(grdViagens, i, 0, v.entrega);
        poe(grdViagens, i, 1, pedidos.join(QStringLiteral(", ")));
        poe(grdViagens, i, 2, platform::formatDateTime(padrao, v.saida));
        // The end time is formatted only for a trip that is no longer out.
        QString chegada = v.emRota() ? QStringLiteral("em rota") : platform::formatDateTime(padrao, v.fim);
        if (v.encerradaNoFechamento())
            chegada += QStringLiteral(" (fechamento)");
        poe(grdViagens, i, 3, chegada);
        // A trip with a measured time shows it. Without one, the cell says whether the clock times
        // contradict each other, and otherwise stays empty.
        QTableWidgetItem* t = poe(grdViagens, i, 4,
                                  s                   ? duracao(*s)
                                  : v.inconsistente() ? QStringLiteral("inconsistente")
                                                      : QString(),
                                  true);
        if (v.inconsistente())
            t->setToolTip(QStringLiteral("Chegada anterior à saída: fora dos tempos do relatório."));
        // The cell is filled even when the trip is not late, with an empty text, so that a mark
        // left by the courier shown before disappears.
        QTableWidgetItem* atraso = poe(grdViagens, i, 5,
                                       v.atrasada() ? QStringLiteral("+%1 min").arg(v.minutosAlem()) : QString(), true);
        if (v.atrasada()) {
            atraso->setForeground(ScreenColors::kSemSaida);
            QFont negrito = atraso->font();
            negrito.setBold(true);
            atraso->setFont(negrito);
        }
    }
    // The payment kinds follow the same row as the trips, so on the total row they are those of
    // the whole report.
    grdFormas->setRowCount(int(e.formas.size()));
    for (int i = 0; i < e.formas.size(); ++i) {
        const Forma& f = e.formas.at(i);
        poe(grdFormas, i, 0, f.dinheiro ? f.nome + QStringLiteral(" (dinheiro)") : f.nome);
        poe(grdFormas, i, 1, QString::number(f.quantidade), true);
        poe(grdFormas, i, 2, dinheiro(f.centavos), true);
    }
}

// emDia stays outside the protected call because carrega protects its own reading. Without a print
// function nothing is sent.
void TfrmRelEntregadores::btnImprimirClick()
{
    emDia();
    ScreenErrors::executaProtegido(
        [this] {
            if (m_imprime)
                m_imprime(CourierReportText::texto(m_relatorio));
        },
        kSemTexto);
}

void TfrmRelEntregadores::btnExportarClick()
{
    emDia();
    ScreenErrors::executaProtegido(
        [this] {
            // The suggested name takes its dates from the report, not from the fields, so it
            // matches the rows written even when the period was typed backwards. 1 to 31 May 2024
            // gives entregadores_20240501_20240531.csv; a single day appears twice.
            const QString nome = QStringLiteral("entregadores_%1_%2.csv")
                                     .arg(m_relatorio.de.toString(QStringLiteral("yyyyMMdd")),
                                          m_relatorio.ate.toString(QStringLiteral("yyyyMMdd")));
            const QString arquivo = escolheArquivo
                                        ? escolheArquivo()
                                        : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar relatório"), nome,
                                                                       QStringLiteral("CSV (*.csv)"));
            // An empty path means the operator gave up: nothing is written and no message appears.
            if (arquivo.isEmpty())
                return;
            // grava raises when it cannot write, so the confirmation below is reached only after
            // the file is complete.
            CourierReportCsv::grava(m_relatorio, arquivo);
            Mensagemzel::Mensagem(QStringLiteral("Relatório exportado para %1.").arg(arquivo), QString(),
                                  QStringLiteral("N"), QStringLiteral("N"), 0, QString(), QStringLiteral("002"), 0,
                                  nullptr);
        },
        kSemTexto);
}
