#pragma once
// Values a store's database may hold that must not drive a printer or break
// a log line, each with what a printed text and a log line make of it. Every
// output that takes data from the database runs this one table.
#include <QList>
#include <QString>

struct HostileText {
    const char* nome;
    QString valor;    // as the database holds it
    QString impresso; // on a slip, a page, a report, the console
    QString noLog;    // inside one line of a log
};

inline QList<HostileText> hostileTexts()
{
    const QChar esc(0x1B), gs(0x1D), nul(0), del(0x7F);
    return {
        {"ESC p opens the cash drawer",
         QStringLiteral("Ana") + esc + QStringLiteral("p") + QChar(0) + QStringLiteral("x"), QStringLiteral("Anapx"),
         QStringLiteral("Ana\\x1Bp\\x00x")},
        {"GS V cuts the paper", QStringLiteral("Rua 1") + gs + QStringLiteral("V") + QChar(1) + QStringLiteral(" fim"),
         QStringLiteral("Rua 1V fim"), QStringLiteral("Rua 1\\x1DV\\x01 fim")},
        {"NUL inside", QStringLiteral("Jo") + nul + QStringLiteral("se"), QStringLiteral("Jose"),
         QStringLiteral("Jo\\x00se")},
        {"CR LF forges a line", QStringLiteral("Bloco B\r\n17/12/2024 09:00:00 - forjada"),
         QStringLiteral("Bloco B 17/12/2024 09:00:00 - forjada"),
         QStringLiteral("Bloco B\\r\\n17/12/2024 09:00:00 - forjada")},
        {"lone LF and CR", QStringLiteral("a\nb\rc"), QStringLiteral("a b c"), QStringLiteral("a\\nb\\rc")},
        {"DEL", QStringLiteral("Casa") + del + QStringLiteral("2"), QStringLiteral("Casa2"),
         QStringLiteral("Casa\\x7F2")},
        {"accented text unchanged",
         QStringLiteral("Jo\u00e3o Ara\u00fajo, S\u00e3o Paulo \u00e7\u00e9\u00ea\u00f4 \u20ac"),
         QStringLiteral("Jo\u00e3o Ara\u00fajo, S\u00e3o Paulo \u00e7\u00e9\u00ea\u00f4 \u20ac"),
         QStringLiteral("Jo\u00e3o Ara\u00fajo, S\u00e3o Paulo \u00e7\u00e9\u00ea\u00f4 \u20ac")},
    };
}
