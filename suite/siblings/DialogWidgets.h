#pragma once
// Widgets the sibling dialogs build alike: labels of outside text, the title
// line, a read-only grid of rows.
#include <QString>

class QAbstractItemModel;
class QLabel;
class QTableView;
class QWidget;

namespace DialogWidgets {

// A named label shown as plain text: titles, names and codes come from outside.
QLabel* rotulo(const QString& nome, const QString& texto, QWidget* pai, bool quebraLinha);

// The dialog's title line "lblTitulo", 14 points, bold.
QLabel* cabecalho(const QString& titulo, QWidget* pai, bool quebraLinha);

// A grid of whole rows, one chosen at a time, nothing edited in place, no row
// numbers, the last column taking the width left.
QTableView* grade(const QString& nome, QAbstractItemModel* modelo, QWidget* pai);

} // namespace DialogWidgets
