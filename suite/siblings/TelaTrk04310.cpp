/*
 * Lets the operator mark orders for departure or arrival in a modal list, then hands back the
 * marked ones. CriaTelaTrk04310 unpacks its arguments, loads the orders, runs the dialog and packs
 * the result. Row i of the model stands for entry i of m_pedidos throughout, and the marks live
 * only in the model's column 0. Clicks, Space and typed codes lead to marca, which keeps the marks
 * consistent: free on a departure, one delivery at a time on an arrival. Key presses pass through
 * eventFilter first, so Enter behaves alike in the code box, the list and the tick boxes.
 */
#include "suite/siblings/TelaTrk04310.h"

#include "suite/siblings/DialogWidgets.h"

#include "platform/Formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace Pkg_Kbn07104 {

namespace {

// The time alone is today's; an order or delivery of another day says its date.
QString hora(const QDateTime& quando)
{
    // At 14:30 today the result is "14:30"; for another day the date comes first. An invalid time
    // gives an empty cell.
    if (!quando.isValid())
        return QString();
    const QString texto = quando.toString(QStringLiteral("HH:mm"));
    return quando.date() == QDate::currentDate() ? texto : platform::dateToStr(quando.date()) + u' ' + texto;
}

QString entregador(const PedidoEntrega& e)
{
    return e.nmVendedor.isEmpty() ? e.cdVendedor : QStringLiteral("%1 - %2").arg(e.cdVendedor, e.nmVendedor);
}

// A delivery back already whose closing stopped on the way says so: picking
// it finishes the closing.
QString situacao(const PedidoEntrega& e)
{
    return e.aguardaFechamento ? QStringLiteral("Aguardando fechamento") : QString();
}

} // namespace

TfrmTelaTrk04310::TfrmTelaTrk04310(const QString& titulo, bool saida, QList<PedidoEntrega> pedidos,
                                   const QString& pedidoInicial, QWidget* parent)
    : QDialog(parent), m_saida(saida), m_pedidos(std::move(pedidos))
{
    setObjectName(QStringLiteral("frmTrk04310"));
    setWindowTitle(titulo);
    setModal(true);
    resize(760, 480);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DialogWidgets::cabecalho(titulo, this, false));

    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(DialogWidgets::rotulo(QStringLiteral("lblPedido"), QStringLiteral("Pedido:"), this, false));
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("edtPedido"));
    m_codigo->setPlaceholderText(QStringLiteral("Digite o código do pedido e tecle Enter"));
    m_codigo->setMaxLength(50);
    m_codigo->installEventFilter(this);
    linhaCodigo->addWidget(m_codigo, 1);
    layout->addLayout(linhaCodigo);

    m_modelo = new QStandardItemModel(this);
    m_lista = DialogWidgets::grade(QStringLiteral("grdPedidos"), m_modelo, this);
    m_lista->installEventFilter(this);
    // The mark cells cannot be ticked by the view itself, so a click anywhere in a row toggles it
    // exactly once, through alterna.
    connect(m_lista, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { alterna(i.row()); });
    layout->addWidget(m_lista, 1);

    m_aviso = DialogWidgets::rotulo(QStringLiteral("lblAviso"), QString(), this, true);
    layout->addWidget(m_aviso);

    auto* rodape = new QHBoxLayout;
    m_emRota = new QCheckBox(QStringLiteral("Mostrar pedidos em rota"), this);
    m_emRota->setObjectName(QStringLiteral("chkEmRota"));
    m_emRota->setVisible(m_saida);
    connect(m_emRota, &QCheckBox::toggled, this, &TfrmTelaTrk04310::mostraEmRota);
    rodape->addWidget(m_emRota);
    // On an arrival: the marked orders go out again with another courier;
    // what the operator unmarks of the delivery was delivered, and is closed.
    m_troca = new QCheckBox(QStringLiteral("&Trocar entregador: os pedidos marcados saem de novo com outro entregador"),
                            this);
    m_troca->setObjectName(QStringLiteral("chkTrocaEntregador"));
    // Hidden on a departure and so left unticked, which keeps trocaEntregador false there;
    // m_emRota is likewise hidden on an arrival.
    m_troca->setVisible(!m_saida);
    connect(m_troca, &QCheckBox::toggled, this, &TfrmTelaTrk04310::trocaAlternada);
    rodape->addWidget(m_troca);
    // A tick box is ticked between two codes: the code box keeps the typing.
    for (QCheckBox* caixa : {m_emRota, m_troca}) {
        caixa->installEventFilter(this);
        connect(caixa, &QCheckBox::toggled, this, [this] {
            m_codigo->setFocus();
            m_codigo->selectAll();
        });
    }
    rodape->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setAutoDefault(false);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    confirmar->setAutoDefault(false);
    connect(confirmar, &QPushButton::clicked, this, &TfrmTelaTrk04310::confirma);
    for (QPushButton* b : {cancelar, confirmar})
        b->setMinimumSize(120, 44);
    rodape->addWidget(cancelar);
    rodape->addWidget(confirmar);
    layout->addLayout(rodape);

    // Filled only once the widgets exist, because marking reads m_troca and writes to m_aviso. The
    // box starts unticked without sending toggled, so the orders already out are hidden by a
    // direct call.
    montaLista();
    mostraEmRota(false);

    int atual = -1;
    if (!pedidoInicial.trimmed().isEmpty()) {
        // The board hands over the order number itself; a label is only a fallback.
        for (int i = 0; atual < 0 && i < m_pedidos.size(); ++i)
            if (m_pedidos.at(i).nrComanda == pedidoInicial.trimmed())
                atual = i;
        if (atual < 0)
            atual = localizaPedido(m_pedidos, pedidoInicial);
        if (atual >= 0) {
            // A hidden row means an order already out; ticking the box shows it through
            // mostraEmRota before it is marked, so no mark sits on a row out of sight.
            if (m_lista->isRowHidden(atual))
                m_emRota->setChecked(true);
            marca(atual, true);
        } else {
            avisa(QStringLiteral("Pedido %1 não está na lista.").arg(pedidoInicial.trimmed()));
        }
    }
    // Without a starting order found, the cursor goes to the first visible row, unmarked. If no
    // row is visible the notice says so, replacing the message that the order is not in the list.
    for (int i = 0; atual < 0 && i < m_pedidos.size(); ++i)
        if (!m_lista->isRowHidden(i))
            atual = i;
    if (atual < 0)
        avisa(m_saida ? QStringLiteral("Não há pedidos aguardando saída.")
                      : QStringLiteral("Não há entregas em rota."));
    else
        m_lista->setCurrentIndex(m_modelo->index(atual, 1));
    m_codigo->setFocus();
}

void TfrmTelaTrk04310::montaLista()
{
    // The headings have one entry more than the texts of a row, for the mark in column 0: 6
    // against 5 on a departure, 7 against 6 on an arrival. Headings and texts must be changed
    // together and in the same order.
    const QStringList titulos = m_saida ? QStringList{QStringLiteral("\u2713"),  QStringLiteral("Pedido"),
                                                      QStringLiteral("Cliente"), QStringLiteral("Endereço"),
                                                      QStringLiteral("Hora"),    QStringLiteral("Em rota com")}
                                        : QStringList{QStringLiteral("\u2713"),     QStringLiteral("Entrega"),
                                                      QStringLiteral("Entregador"), QStringLiteral("Pedido"),
                                                      QStringLiteral("Cliente"),    QStringLiteral("Saída"),
                                                      QStringLiteral("Situação")};
    m_modelo->setColumnCount(int(titulos.size()));
    m_modelo->setHorizontalHeaderLabels(titulos);
    for (const PedidoEntrega& e : m_pedidos) {
        QStringList textos = m_saida ? QStringList{rotuloDoPedido(e.dsComanda), e.nmConsumidor, e.endereco,
                                                   hora(e.hora), e.saiu ? entregador(e) : QString()}
                                     : QStringList{e.nrEntrega,    entregador(e), rotuloDoPedido(e.dsComanda),
                                                   e.nmConsumidor, hora(e.hora),  situacao(e)};
        QList<QStandardItem*> itens;
        auto* marcaItem = new QStandardItem;
        // Not user-checkable: the state is drawn as a tick box, but the view cannot change it and
        // bypass the rules in marca.
        marcaItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marcaItem->setData(Qt::Unchecked, Qt::CheckStateRole);
        itens << marcaItem;
        for (const QString& t : textos) {
            auto* item = new QStandardItem(t);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            itens << item;
        }
        m_modelo->appendRow(itens);
    }
    // Codes whole, long names and addresses within bounds; the last column stretches.
    m_lista->setColumnWidth(0, 32);
    // With an average character of 7 pixels the cap is 238: a column that needs 100 gets 108 and
    // one that needs 300 gets 238.
    const int maximo = QFontMetrics(m_lista->font()).averageCharWidth() * 34;
    for (int c = 1; c < m_modelo->columnCount() - 1; ++c) {
        m_lista->resizeColumnToContents(c);
        m_lista->setColumnWidth(c, qMin(m_lista->columnWidth(c) + 8, maximo));
    }
}

// A departure shows the orders out only on request: dispatching one again
// swaps its courier.
void TfrmTelaTrk04310::mostraEmRota(bool mostra)
{
    if (!m_saida)
        return;
    for (int i = 0; i < m_pedidos.size(); ++i) {
        if (!m_pedidos.at(i).saiu)
            continue;
        // Marks are taken off before hiding, or marcados would hand back orders the operator no
        // longer sees.
        if (!mostra && marcado(i))
            m_modelo->item(i, 0)->setData(Qt::Unchecked, Qt::CheckStateRole);
        m_lista->setRowHidden(i, !mostra);
    }
}

bool TfrmTelaTrk04310::marcado(int linha) const
{
    return m_modelo->item(linha, 0)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Sets one row's mark and carries the change to the rest of the list. On a departure each order
// stands alone. On an arrival, marking picks the row's whole delivery and clears the others, and
// unmarking clears the whole delivery; a swap with that delivery already marked changes just the
// one row.
void TfrmTelaTrk04310::marca(int linha, bool valor)
{
    if (linha < 0 || linha >= m_pedidos.size())
        return;
    const PedidoEntrega& e = m_pedidos.at(linha);
    if (!m_saida && valor && m_troca->isChecked() && e.aguardaFechamento) {
        avisa(QStringLiteral("A entrega %1 já voltou e só falta fechá-la: desmarque \"Trocar entregador\" para "
                             "fechá-la.")
                  .arg(e.nrEntrega));
        return;
    }
    // An arrival records one delivery, and the whole of it comes back
    // together; on a swap the operator then unmarks, one by one, the orders
    // that were delivered.
    const bool umAUm = !m_saida && m_troca->isChecked() && entregaMarcada() == e.nrEntrega;
    // Say delivery 10 is rows 0 and 1 and delivery 11 is row 2. On an arrival, marking row 2
    // clears rows 0 and 1. On a swap with 10 marked, unmarking row 1 leaves row 0 marked. umAUm is
    // settled before the loop because the loop changes the very marks that entregaMarcada reads.
    for (int i = 0; i < m_pedidos.size(); ++i) {
        bool novo = marcado(i);
        if (i == linha)
            novo = valor;
        else if (m_saida || umAUm)
            continue;
        else if (m_pedidos.at(i).nrEntrega == e.nrEntrega)
            novo = valor;
        else if (valor)
            novo = false;
        m_modelo->item(i, 0)->setData(novo ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    if (m_saida)
        avisa(valor ? QStringLiteral("Pedido %1 marcado.").arg(rotuloDoPedido(e.dsComanda)) : QString());
    else
        avisaEntrega();
}

// The delivery the marks belong to; empty when nothing is marked.
QString TfrmTelaTrk04310::entregaMarcada() const
{
    for (int i = 0; i < m_pedidos.size(); ++i)
        if (marcado(i))
            return m_pedidos.at(i).nrEntrega;
    return QString();
}

void TfrmTelaTrk04310::avisaEntrega()
{
    const QList<PedidoEntrega> escolhidos = marcados();
    if (escolhidos.isEmpty()) {
        avisa(m_troca->isChecked() ? QStringLiteral("Marque os pedidos que saem de novo com outro entregador.")
                                   : QString());
        return;
    }
    const PedidoEntrega& e = escolhidos.first();
    int daEntrega = 0;
    for (const PedidoEntrega& p : m_pedidos)
        daEntrega += p.nrEntrega == e.nrEntrega ? 1 : 0;
    if (m_troca->isChecked())
        avisa(QStringLiteral("Entrega %1 de %2: %3 de %4 pedido(s) saem de novo com outro entregador. Desmarque os "
                             "que foram entregues (o código e Enter, ou Espaço na lista): esses são fechados.")
                  .arg(e.nrEntrega, entregador(e))
                  .arg(escolhidos.size())
                  .arg(daEntrega));
    else
        avisa(QStringLiteral("Entrega %1 de %2: %3 pedido(s).%4")
                  .arg(e.nrEntrega, entregador(e))
                  .arg(escolhidos.size())
                  .arg(e.aguardaFechamento ? QStringLiteral(" Aguardando fechamento.") : QString()));
}

// Leaving the swap brings the whole delivery back again; a delivery that is
// back already cannot go out again.
void TfrmTelaTrk04310::trocaAlternada(bool troca)
{
    // Runs after the box has changed, so m_troca already holds the new state when marca and
    // avisaEntrega read it. With nothing marked only the notice changes.
    const QString entrega = entregaMarcada();
    if (entrega.isEmpty()) {
        avisaEntrega();
        return;
    }
    int primeiro = -1;
    for (int i = 0; primeiro < 0 && i < m_pedidos.size(); ++i)
        if (m_pedidos.at(i).nrEntrega == entrega)
            primeiro = i;
    if (troca && m_pedidos.at(primeiro).aguardaFechamento) {
        // The marks are cleared first because marca returns before touching them when it refuses.
        for (int i = 0; i < m_pedidos.size(); ++i)
            m_modelo->item(i, 0)->setData(Qt::Unchecked, Qt::CheckStateRole);
        marca(primeiro, true); // refused, and says why
        return;
    }
    // Ticking the box keeps the whole delivery marked, ready to be unmarked order by order;
    // unticking marks it whole again, undoing single removals.
    if (!troca)
        marca(primeiro, true);
    else
        avisaEntrega();
}

void TfrmTelaTrk04310::alterna(int linha)
{
    // currentIndex gives row -1 when there is no cursor, and the cursor may sit on a hidden row;
    // both are ignored.
    if (linha >= 0 && linha < m_pedidos.size() && !m_lista->isRowHidden(linha))
        marca(linha, !marcado(linha));
}

QList<PedidoEntrega> TfrmTelaTrk04310::marcados() const
{
    QList<PedidoEntrega> out;
    for (int i = 0; i < m_pedidos.size(); ++i)
        if (marcado(i))
            out << m_pedidos.at(i);
    return out;
}

bool TfrmTelaTrk04310::trocaEntregador() const
{
    return m_troca->isChecked();
}

void TfrmTelaTrk04310::marcaDigitado()
{
    // On failure the text stays, selected, so the next code typed replaces it; on success the box
    // is cleared, and the next Enter then confirms. A code typed twice on a departure leaves the
    // order marked; only during a swap does entering a marked order's code take the mark off.
    const QString digitado = m_codigo->text().trimmed();
    const int linha = localizaPedido(m_pedidos, digitado);
    if (linha < 0) {
        avisa(QStringLiteral("Pedido %1 não está na lista.").arg(digitado));
        m_codigo->selectAll();
        return;
    }
    if (m_lista->isRowHidden(linha)) {
        avisa(QStringLiteral("Pedido %1 já saiu com o entregador %2. Marque \"Mostrar pedidos em rota\" para "
                             "trocar o entregador.")
                  .arg(digitado, entregador(m_pedidos.at(linha))));
        m_codigo->selectAll();
        return;
    }
    // On a swap, the code of an order marked is that of one delivered: it
    // comes off the orders that go out again.
    marca(linha, !(!m_saida && m_troca->isChecked() && marcado(linha)));
    m_lista->setCurrentIndex(m_modelo->index(linha, 1));
    m_lista->scrollTo(m_modelo->index(linha, 1));
    m_codigo->clear();
}

void TfrmTelaTrk04310::confirma()
{
    if (marcados().isEmpty()) {
        avisa(!m_saida && m_troca->isChecked()
                  ? QStringLiteral("Nenhum pedido marcado para sair de novo. Desmarque \"Trocar entregador\" para "
                                   "fechar a entrega inteira, ou tecle Esc para sair.")
                  : QStringLiteral("Nenhum pedido marcado. Marque os pedidos ou tecle Esc para sair."));
        return;
    }
    accept();
}

void TfrmTelaTrk04310::avisa(const QString& texto)
{
    m_aviso->setText(texto);
}

bool TfrmTelaTrk04310::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (watched == m_codigo) {
        if (enter) {
            // Returning true ends the key here. If Enter went on to keyPressEvent after a code was
            // picked, the box would already be empty and the second pass would confirm the dialog.
            confirmaOuMarcaDigitado();
            return true;
        }
        if (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_PageUp
            || tecla->key() == Qt::Key_PageDown) {
            // Arrow and page keys move the list's cursor while the focus stays in the box. The
            // copy meets this filter again as the list's own key and goes through, having no
            // printable text.
            QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text());
            QApplication::sendEvent(m_lista, &copia);
            return true;
        }
    } else if (watched == m_lista || watched == m_emRota || watched == m_troca) {
        if (enter) {
            confirmaOuMarcaDigitado();
            return true;
        }
        if (tecla->key() == Qt::Key_Space) {
            if (watched != m_lista)
                return QDialog::eventFilter(watched, event); // ticks the box
            alterna(m_lista->currentIndex().row());
            return true;
        }
        // Typing a code right after a click goes to the code box.
        if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            m_codigo->setFocus();
            // The key that moved the focus would be lost without this copy, which types it into
            // the box. Keys such as Tab or Esc carry no printable text, so they keep their usual
            // effect.
            QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text());
            QApplication::sendEvent(m_codigo, &copia);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter with a code typed picks that order, wherever the focus is; with the
// box empty it confirms.
void TfrmTelaTrk04310::confirmaOuMarcaDigitado()
{
    m_codigo->text().trimmed().isEmpty() ? confirma() : marcaDigitado();
}

void TfrmTelaTrk04310::keyPressEvent(QKeyEvent* event)
{
    // Reached when a button has the focus, since the buttons are not auto-default; a pending code
    // is picked before anything is confirmed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirmaOuMarcaDigitado();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects
}

void CriaTelaTrk04310(const QVariantList& valores, int ultimoIndice, QVariantList& resultado)
{
    // valores holds the title at 0, the departure flag at 1 (departure when absent) and the
    // starting order at 3, read only if ultimoIndice reaches it. value gives an invalid QVariant
    // past the end, which becomes an empty string.
    const QString titulo = valores.value(0).toString();
    const bool saida = valores.size() > 1 ? valores.at(1).toBool() : true;
    const QString pedidoInicial = ultimoIndice >= 3 ? valores.value(3).toString() : QString();

    QList<PedidoEntrega> pedidos = carregaPedidos(saida, lojaDosParametros());
    TfrmTelaTrk04310 tela(titulo, saida, std::move(pedidos), pedidoInicial, QApplication::activeWindow());
    const bool confirmou = tela.exec() == QDialog::Accepted;

    while (resultado.size() < 2)
        resultado.append(QVariant());
    // Cancelling hands back a packet built from no orders, so old content in resultado does not
    // pass for a choice. The swap flag is true only for a confirmed arrival with the box ticked.
    resultado[0] = pacotePedidosMarcados(confirmou ? tela.marcados() : QList<PedidoEntrega>{}, saida).toVariant();
    resultado[1] = confirmou && !saida && tela.trocaEntregador();
}

} // namespace Pkg_Kbn07104
