#include "client/board/BoardColumnWidths.h"

#include <algorithm>

namespace BoardColumnWidths {

namespace {
// The cell's text starts 2 pixels in; 3 more keep it off the next column.
constexpr int kFolgaCelula = 5;
// The title's padding (2 each side) and its 1-pixel separator, with a pixel to spare.
constexpr int kFolgaTitulo = 6;
} // namespace

QString amostra(const QString& campo)
{
    // Digits share one width in the fonts a store has; 0 stands for any.
    if (campo == QLatin1String("DSCOMANDA"))
        return QStringLiteral("0000000000"); // the ten digits of an order number
    if (campo == QLatin1String("DTVENDA"))
        return QStringLiteral("00:00:00");
    if (campo == QLatin1String("DTSAIDAVENDA"))
        return QStringLiteral("00/00/0000 00:00:00");
    return {};
}

int largura(const QString& campo, int larguraDoDesenho, const QString& titulo, const QFontMetrics& celula,
            const QFontMetrics& cabecalho)
{
    int w = larguraDoDesenho;
    const QString valor = amostra(campo);
    if (!valor.isEmpty())
        w = std::max(w, celula.horizontalAdvance(valor) + kFolgaCelula);
    if (!titulo.isEmpty() && campo != QLatin1String("IDCHECK")) // the marking column's title is its check mark
        w = std::max(w, cabecalho.horizontalAdvance(titulo) + kFolgaTitulo);
    return w;
}

QList<int> cabeNaGrade(const QList<int>& larguras, const QList<int>& minimos, const QList<bool>& livres, int disponivel)
{
    QList<int> w = larguras;
    int fixas = 0, livresTotal = 0;
    for (int i = 0; i < w.size(); ++i)
        (livres[i] ? livresTotal : fixas) += w[i];
    const int sobra = disponivel - fixas;
    if (livresTotal <= 0 || fixas + livresTotal <= disponivel || sobra <= 0)
        return w;
    int dado = 0, ultima = -1;
    for (int i = 0; i < w.size(); ++i) {
        if (!livres[i])
            continue;
        w[i] = std::max(minimos[i], int(qint64(larguras[i]) * sobra / livresTotal));
        dado += w[i];
        ultima = i;
    }
    // What rounding left over goes to the last free column, never below its least.
    if (ultima >= 0)
        w[ultima] = std::max(minimos[ultima], w[ultima] + sobra - dado);
    return w;
}

} // namespace BoardColumnWidths
