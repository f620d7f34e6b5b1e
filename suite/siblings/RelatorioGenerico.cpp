/*
 * Turns a receipt-style text into pages: linhasDoRelatorio strips control codes and splits lines,
 * then desenha measures the font on the target device, has quebraNaLargura wrap the lines to that
 * width and paints them. Relatorio_Generico runs the drawing for a PDF first and then, when a
 * default printer exists, again for the printer, so paper and file may break lines differently.
 * The path of the last PDF is process-wide state, set once the file is written and before printing
 * starts.
 */
#include "suite/siblings/RelatorioGenerico.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace Pkg_Kbn07101 {

namespace {

constexpr QChar kEsc(0x1B);
constexpr int kTabulacao = 8;

QString& ultimo()
{
    static QString caminho;
    return caminho;
}

// Codes end up in a file name: anything but letters, digits, '-' and '_' goes.
QString paraNomeDeArquivo(const QString& texto)
{
    QString out;
    // "Loja 1/A" becomes "Loja_1_A", and an accented letter also becomes '_' because only ASCII
    // letters and digits pass. A blank code gives "0", so the file name keeps all its parts.
    for (const QChar c : texto.trimmed())
        out += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_' ? c : QChar(u'_');
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QFont fonteMonoespacada()
{
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setFixedPitch(true);
    // QFontInfo tells which font was really matched; if that one is not fixed pitch, columns would
    // not line up, so the system's fixed font takes over. The size is set afterwards because the
    // replacement brings its own.
    if (!QFontInfo(fonte).fixedPitch())
        fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSizeF(10.0);
    return fonte;
}

struct Cabecalho {
    QString esquerda; // branch, register, serial number
    QString direita;  // when it was issued
};

// Header line, the text's lines, page number at the foot; a new page when
// the next line would not fit.
bool desenha(QPagedPaintDevice& pagina, const QStringList& linhas, const Cabecalho& cabecalho)
{
    QPainter p;
    if (!p.begin(&pagina))
        return false;
    const QFont texto = fonteMonoespacada();
    QFont miudo = texto;
    miudo.setPointSizeF(8.0);

    const QRect area = p.viewport();
    p.setFont(texto);
    const int altura = p.fontMetrics().lineSpacing();
    int numeroPagina = 1;

    // Draws the frame of the current page and returns the top of the first text line, two
    // small-font lines down. It puts the text font and black pen back because the loop below draws
    // with whatever is set.
    auto molduraDaPagina = [&]() {
        p.setFont(miudo);
        p.setPen(QColor(90, 90, 90));
        const int h = p.fontMetrics().lineSpacing();
        p.drawText(QRect(area.left(), area.top(), area.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   cabecalho.esquerda);
        p.drawText(QRect(area.left(), area.top(), area.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                   cabecalho.direita);
        p.drawLine(area.left(), area.top() + h + h / 4, area.right(), area.top() + h + h / 4);
        p.drawText(QRect(area.left(), area.bottom() - h, area.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1").arg(numeroPagina));
        p.setFont(texto);
        p.setPen(Qt::black);
        return area.top() + 2 * h;
    };

    int y = molduraDaPagina();
    const int limite = area.bottom() - 2 * altura;
    // Monospaced: as many columns as the letter's exact advance fits across
    // the page (the rounded one would let the last column run past it).
    const qreal avanco = QFontMetricsF(p.font(), p.device()).horizontalAdvance(QLatin1Char('W'));
    // A width of 2000 with an advance of 25.3 gives 79 columns. The lower bound of 1 matters: with
    // 0 columns quebraNaLargura would cut nothing off and never finish.
    const int colunas = qMax(1, int(area.width() / qMax<qreal>(1, avanco)));
    for (const QString& linha : quebraNaLargura(linhas, colunas)) {
        // Checked before drawing, so a page is added only when a line is waiting for it; an empty
        // report still gets one framed page.
        if (y + altura > limite) {
            if (!pagina.newPage())
                return false;
            ++numeroPagina;
            y = molduraDaPagina();
        }
        p.drawText(QPoint(area.left(), y + p.fontMetrics().ascent()), linha);
        y += altura;
    }
    return p.end();
}

} // namespace

QStringList linhasDoRelatorio(const QString& texto)
{
    QStringList linhas;
    QString atual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == kEsc) {
            // ESC and its command byte (ESC "F", ESC "m"…); ESC "E" takes one
            // more byte, its on/off switch, which is how the slip's "C" before
            // the consumer line reaches a receipt printer.
            if (i + 1 < texto.size() && texto.at(i + 1).unicode() >= 0x40 && texto.at(i + 1).unicode() <= 0x7E) {
                // ESC, 'E', 'C' are dropped together, but a line break after ESC 'E' is kept so
                // two lines do not merge. An ESC followed by a character outside this range is
                // dropped alone, and that character is read as usual.
                ++i;
                if (texto.at(i) == u'E' && i + 1 < texto.size() && texto.at(i + 1) != u'\n')
                    ++i;
            }
            continue;
        }
        if (c == u'\n') {
            linhas << atual;
            atual.clear();
            continue;
        }
        if (c == u'\t') {
            // With 5 characters so far a tab adds 3 blanks, with 8 it adds 8; the position counts
            // only what is kept, not dropped codes.
            atual += QString(kTabulacao - atual.size() % kTabulacao, QLatin1Char(' '));
            continue;
        }
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
            continue;
        atual += c;
    }
    linhas << atual;
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

QStringList quebraNaLargura(const QStringList& linhas, int colunas)
{
    QStringList out;
    for (QString resto : linhas) {
        // Example with 5 columns: "abcde fgh" has its blank at index 5, which counts as fitting,
        // and gives "abcde" and "fgh".
        while (resto.size() > colunas) {
            // At the last blank that fits; a word longer than the line is cut.
            qsizetype corte = resto.lastIndexOf(u' ', colunas);
            // Steps back over a run of blanks so the line does not end in them. If that reaches
            // the start, only indentation lay before the cut, and the line is cut at the column
            // instead, which keeps the loop moving forward.
            while (corte > 0 && resto.at(corte - 1) == u' ')
                --corte;
            if (corte <= 0)
                corte = colunas;
            out << resto.left(corte);
            qsizetype inicio = corte;
            while (inicio < resto.size() && resto.at(inicio) == u' ')
                ++inicio;
            resto = resto.mid(inicio);
        }
        out << resto;
    }
    return out;
}

QString pastaRelatorios()
{
    return platform::hostFilePath(QStringLiteral("Dados/Relatorios"));
}

QString ultimoRelatorio()
{
    return ultimo();
}

void Relatorio_Generico(const QString& idEsquema, const QString& cdFilial, const QString& cdCaixa, const QString& texto,
                        const QString& nrSerieImp, int /*zero*/)
{
    const QString pasta = pastaRelatorios();
    if (!QDir().mkpath(pasta))
        throw platform::Exception(QStringLiteral("Não foi possível criar a pasta de relatórios %1.").arg(pasta));

    const QDateTime agora = QDateTime::currentDateTime();
    const QString base = QStringLiteral("Relatorio_%1_%2_%3")
                             .arg(paraNomeDeArquivo(cdFilial), paraNomeDeArquivo(cdCaixa),
                                  agora.toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")));
    QString caminho = QDir(pasta).filePath(base + QStringLiteral(".pdf"));
    // Two reports in the same millisecond get "_2", "_3" and so on, so an earlier file is not
    // overwritten.
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = QDir(pasta).filePath(QStringLiteral("%1_%2.pdf").arg(base).arg(n));

    Cabecalho cabecalho;
    cabecalho.esquerda = QStringLiteral("Filial %1   Caixa %2").arg(cdFilial.trimmed(), cdCaixa.trimmed());
    if (!nrSerieImp.trimmed().isEmpty())
        cabecalho.esquerda += QStringLiteral("   Série %1").arg(nrSerieImp.trimmed());
    if (!idEsquema.trimmed().isEmpty())
        cabecalho.esquerda += QStringLiteral("   Esquema %1").arg(idEsquema.trimmed());
    cabecalho.direita = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QStringList linhas = linhasDoRelatorio(texto);

    {
        QPdfWriter pdf(caminho);
        pdf.setTitle(QStringLiteral("Relatório %1").arg(base));
        pdf.setCreator(QStringLiteral("Pkg_Kbn07101"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        if (!desenha(pdf, linhas, cabecalho)) {
            QFile::remove(caminho);
            throw platform::Exception(QStringLiteral("Não foi possível gravar o relatório em %1.").arg(caminho));
        }
    }
    // Set before printing, so the path can still be found when the printer refuses the job.
    ultimo() = caminho;

    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull()) {
        // Nothing comes out of a printer: the operator must know where the slip went.
        Mensagemzel::Mensagem(QStringLiteral("Não há impressora padrão definida. O relatório foi gravado em %1.")
                                  .arg(QDir::toNativeSeparators(caminho)),
                              QString(), QStringLiteral("N"), QStringLiteral("N"), 0, QString(), QStringLiteral("002"),
                              0, nullptr);
        return;
    }
    // Same margins as the PDF, but paper size and resolution are the printer's; desenha measures
    // again for them.
    QPrinter impressora(padrao, QPrinter::HighResolution);
    impressora.setDocName(base);
    impressora.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
    if (!desenha(impressora, linhas, cabecalho))
        throw platform::Exception(QStringLiteral("A impressora %1 recusou o relatório; ele foi gravado em %2.")
                                      .arg(padrao.printerName(), caminho));
}

} // namespace Pkg_Kbn07101
