#include "client/report/CourierReportDialog.h"

#include "client/base/ScreenColors.h"
#include "client/base/ScreenErrors.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "client/report/TripChart.h"
#include "platform/Formats.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace CourierReport;

namespace {

const QString kSemTexto = QStringLiteral("Erro inesperado no relatório de entregadores.");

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
    t->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; font-weight: bold; border: none;"
                       " border-right: 1px solid %2; padding: 2px; }")
            .arg(ScreenColors::css(ScreenColors::kDestaque), ScreenColors::css(ScreenColors::kTextoBotao)));
    return t;
}

// Items hold plain text: names come from the database.
void poe(QTableWidget* t, int linha, int coluna, const QString& texto, bool numero = false)
{
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    t->setItem(linha, coluna, item);
}

QString tempo(const std::optional<qint64>& segundos)
{
    return segundos ? duracao(*segundos) : QStringLiteral("-");
}

QString hora(const QDateTime& dt)
{
    return platform::formatDateTime(QStringLiteral("hh:nn"), dt);
}

} // namespace

TfrmRelEntregadores::TfrmRelEntregadores(const QString& filial, const QString& esquema, const QDate& dia,
                                         std::function<void(const QString& texto)> imprime, QWidget* pai)
    : QDialog(pai), m_filial(filial), m_esquema(esquema), m_imprime(std::move(imprime))
{
    setObjectName(QStringLiteral("frmRelEntregadores"));
    setWindowTitle(QStringLiteral("Relatório de Entregadores"));
    setModal(true);
    resize(900, 580);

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

    dtpDia = new QDateEdit(dia, this);
    dtpDia->setObjectName(QStringLiteral("dtpDia"));
    dtpDia->setCalendarPopup(true);
    dtpDia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* rotuloDia = new QLabel(QStringLiteral("Dia:"), this);

    grdEntregadores = tabela(this, "grdEntregadores",
                             {QStringLiteral("Entregador"), QStringLiteral("Viagens"), QStringLiteral("Em rota"),
                              QStringLiteral("Pedidos"), QStringLiteral("Atrasados"), QStringLiteral("Mais curta"),
                              QStringLiteral("Mediana"), QStringLiteral("Mais longa"), QStringLiteral("Dinheiro"),
                              QStringLiteral("Troco"), QStringLiteral("A entregar")});
    grdEntregadores->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdEntregadores->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdViagens = tabela(this, "grdViagens",
                        {QStringLiteral("Entrega"), QStringLiteral("Pedidos"), QStringLiteral("Saída"),
                         QStringLiteral("Chegada"), QStringLiteral("Tempo")});
    grdViagens->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdViagens->horizontalHeader()->setStretchLastSection(true);
    chtViagens = new TripChart(this);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setTextFormat(Qt::PlainText);
    QFont negrito = lblTotal->font();
    negrito.setBold(true);
    lblTotal->setFont(negrito);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(rotuloDia);
    topo->addWidget(dtpDia);
    auto* meio = new QHBoxLayout;
    meio->addWidget(grdViagens, 1);
    meio->addWidget(chtViagens, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblTotal);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(grdEntregadores, 3);
    tudo->addLayout(meio, 2);
    tudo->addLayout(botoes);

    connect(dtpDia, &QDateEdit::dateChanged, this, [this]() { carrega(); });
    connect(grdEntregadores, &QTableWidget::currentCellChanged, this, [this]() { mostraViagens(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this]() { btnImprimirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmRelEntregadores::carrega()
{
    ScreenErrors::executaProtegido([this] {
        const QDateTime agora = relogio ? relogio() : QDateTime::currentDateTime();
        m_relatorio = CourierReportLoad::carrega(m_filial, dtpDia->date(), m_esquema, agora);
    }, kSemTexto);

    grdEntregadores->setRowCount(int(m_relatorio.entregadores.size()));
    for (int i = 0; i < m_relatorio.entregadores.size(); ++i) {
        const Entregador& e = m_relatorio.entregadores.at(i);
        poe(grdEntregadores, i, 0, e.nome);
        poe(grdEntregadores, i, 1, QString::number(e.viagens.size()), true);
        poe(grdEntregadores, i, 2, QString::number(e.emRota), true);
        poe(grdEntregadores, i, 3, QString::number(e.pedidos), true);
        poe(grdEntregadores, i, 4, QString::number(e.atrasados), true);
        poe(grdEntregadores, i, 5, tempo(e.menor), true);
        poe(grdEntregadores, i, 6, tempo(e.mediana), true);
        poe(grdEntregadores, i, 7, tempo(e.maior), true);
        poe(grdEntregadores, i, 8, valor(e.dinheiroCentavos), true);
        poe(grdEntregadores, i, 9, valor(e.trocoCentavos), true);
        poe(grdEntregadores, i, 10, valor(e.aEntregarCentavos()), true);
    }
    chtViagens->setRelatorio(m_relatorio);
    lblTotal->setText(QStringLiteral("Total a entregar: %1").arg(valor(m_relatorio.totalAEntregarCentavos())));
    if (grdEntregadores->rowCount() > 0)
        grdEntregadores->setCurrentCell(0, 0);
    mostraViagens();
}

void TfrmRelEntregadores::mostraViagens()
{
    const int linha = grdEntregadores->currentRow();
    const bool ha = linha >= 0 && linha < m_relatorio.entregadores.size();
    const QList<Viagem> viagens = ha ? m_relatorio.entregadores.at(linha).viagens : QList<Viagem>();
    grdViagens->setRowCount(int(viagens.size()));
    for (int i = 0; i < viagens.size(); ++i) {
        const Viagem& v = viagens.at(i);
        poe(grdViagens, i, 0, v.entrega);
        poe(grdViagens, i, 1, v.pedidos.join(QStringLiteral(", ")));
        poe(grdViagens, i, 2, hora(v.saida));
        poe(grdViagens, i, 3, v.emRota() ? QStringLiteral("em rota") : hora(v.chegada));
        poe(grdViagens, i, 4, v.emRota() ? QString() : duracao(v.segundos()), true);
    }
}

void TfrmRelEntregadores::btnImprimirClick()
{
    ScreenErrors::executaProtegido([this] {
        if (m_imprime)
            m_imprime(CourierReportText::texto(m_relatorio));
    }, kSemTexto);
}
