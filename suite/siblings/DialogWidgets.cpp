/*
 * Creates preconfigured Qt widgets as children of pai, which then deletes them, and names each one
 * so that findChild can reach it.
 */
#include "suite/siblings/DialogWidgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace DialogWidgets {

QLabel* rotulo(const QString& nome, const QString& texto, QWidget* pai, bool quebraLinha)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    // Otherwise QLabel guesses the format and would render text that looks like HTML.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(quebraLinha);
    l->setText(texto);
    return l;
}

QLabel* cabecalho(const QString& titulo, QWidget* pai, bool quebraLinha)
{
    QLabel* l = rotulo(QStringLiteral("lblTitulo"), titulo, pai, quebraLinha);
    // A copy of the label's font, so it has to be set back.
    QFont grande = l->font();
    grande.setPointSize(14);
    grande.setBold(true);
    l->setFont(grande);
    return l;
}

QTableView* grade(const QString& nome, QAbstractItemModel* modelo, QWidget* pai)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    // The view does not own the model; it must be kept alive elsewhere.
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace DialogWidgets
