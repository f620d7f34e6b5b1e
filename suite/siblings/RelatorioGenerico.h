#pragma once
// Pkg_Kbn07101's generic report: a text (a slip, say) laid out in a
// monospaced font, kept as a PDF under the host's "Dados/Relatorios" folder
// and printed on the system's default printer when one is set. Printer
// control sequences are dropped, since a page printer would print them as
// letters; a line wider than the page wraps (a receipt printer wraps by
// itself, a page would lose the rest past its edge).
#include <QString>
#include <QStringList>

namespace Pkg_Kbn07101 {

// Raises platform::Exception when the PDF cannot be written or the default
// printer refuses the job (the PDF is kept then, and the message says where).
// With no default printer it tells the operator where the PDF was written.
void Relatorio_Generico(const QString& idEsquema, const QString& cdFilial, const QString& cdCaixa, const QString& texto,
                        const QString& nrSerieImp, int zero);

// The text as the report shows it: printer commands dropped (ESC with its
// command byte, and the switch byte after ESC "E"), other control characters
// dropped, tabs as blanks, trailing empty lines left out.
QStringList linhasDoRelatorio(const QString& texto);

// Lines longer than the page's columns wrap, at the last blank that fits
// (the blanks there go) or, for a word longer than a line, at the column.
QStringList quebraNaLargura(const QStringList& linhas, int colunas);

QString pastaRelatorios();

// Path of the last PDF written in this process (empty before the first).
QString ultimoRelatorio();

} // namespace Pkg_Kbn07101
