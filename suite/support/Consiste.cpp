// Text helpers of the suite (unit Consiste).
#include "contracts/Support.h"

namespace Consiste {

bool EmptyString(const QString& text)
{
    return text.trimmed().isEmpty();
}

QVariant iif(bool condition, const QVariant& whenTrue, const QVariant& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

// Blanks around the code are dropped first; an empty code stays empty (a
// row of zeros would pass for a real code).
QString Ajusta(const QString& code, int width)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || width <= 0)
        return QString();
    if (trimmed.size() > width)
        return trimmed.right(width);
    return trimmed.rightJustified(width, QLatin1Char('0'));
}

QString PadL(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    // A longer text is kept whole: on a slip a cut amount would print a wrong figure.
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QString TamFixo(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// The odd blank goes to the right.
QString Centraliza(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    const qsizetype left = (width - text.size()) / 2;
    return QString(left, QLatin1Char(' ')) + text.leftJustified(width - left, QLatin1Char(' '));
}

QString Replicate(QChar ch, int count)
{
    return count > 0 ? QString(count, ch) : QString();
}

// Canonical decomposition splits every accented letter (ç included) into its
// base letter and combining marks; dropping the marks leaves the plain text.
QString RemoveAcentos(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        const auto cat = ch.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(ch);
    }
    return out.normalized(QString::NormalizationForm_C);
}

QString TrocaVirgPPto(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

} // namespace Consiste
