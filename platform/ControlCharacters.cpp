/*
 * Walks text one UTF-16 unit at a time and replaces or drops what isControlCharacter marks:
 * printable for a single value, printableLines for a text whose LFs must survive, escapeControls
 * for a log, where each control character stays visible as an escape.
 */
#include "platform/ControlCharacters.h"

namespace platform {

bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString printable(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r' || c == u'\n') {
            // The pair counts as one break: "a\r\nb" gives "a b". The size test keeps a CR at the
            // very end from reading past the view.
            if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
            out += u' ';
        } else if (!isControlCharacter(c)) {
            out += c;
        }
    }
    return out;
}

QString printableLines(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype fim = text.indexOf(u'\n', inicio);
        QStringView linha = text.sliced(inicio, (fim < 0 ? text.size() : fim) - inicio);
        // A CR that ends the last line, with no LF after it, stays and becomes a blank in
        // printable.
        if (fim >= 0 && linha.endsWith(u'\r'))
            linha.chop(1);
        out += printable(linha);
        if (fim < 0)
            return out;
        out += u'\n';
        inicio = fim + 1;
    }
}

QString escapeControls(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (!isControlCharacter(c))
            out += c;
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else
            out += QLatin1String("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
    }
    return out;
}

} // namespace platform
