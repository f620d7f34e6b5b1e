// The message component: lines "key|text".
#include "contracts/Support.h"

namespace Vor_msg {

void TMessages::setLines(const QStringList& lines)
{
    m_lines = lines;
}

// Only the first '|' separates: texts may hold bars of their own. A key the
// table lacks gives the key itself, so a missing text shows up as its name
// on the screen instead of an empty message.
QString TMessages::Msg(const QString& key) const
{
    const QString wanted = key.trimmed();
    for (const QString& line : m_lines) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        if (QStringView(line).left(bar).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return line.mid(bar + 1);
    }
    return key;
}

} // namespace Vor_msg
