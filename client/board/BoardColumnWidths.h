#pragma once
// The board's column widths on this machine's fonts. The design's widths are
// the least a column gets; a column whose values have one fixed form (the
// order, the sale's time, the departure's date and time) and any title widen
// until they fit whatever font the machine drew them in. Free texts (courier,
// region, neighbourhood) give up what the grid lacks, so that the last column
// ends inside the grid, and a text longer than its column ends in an ellipsis.
#include <QFontMetrics>
#include <QList>
#include <QString>

namespace BoardColumnWidths {

// The widest value the column shows in its one fixed form; empty for free texts.
QString amostra(const QString& campo);

// The column's width: the design's, or what its title and its widest value need.
int largura(const QString& campo, int larguraDoDesenho, const QString& titulo, const QFontMetrics& celula,
            const QFontMetrics& cabecalho);

// Widths (each with its least: its title) that end inside `disponivel`: the
// free-text columns (empty sample) narrowed in proportion when the others'
// needs leave them less than designed.
QList<int> cabeNaGrade(const QList<int>& larguras, const QList<int>& minimos, const QList<bool>& livres,
                       int disponivel);

} // namespace BoardColumnWidths
