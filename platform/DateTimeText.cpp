#include "DateTimeText.h"

#include "Formats.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform {

QDateTime parseDateTimeText(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    // Databases (ISO with a blank or a 'T'), the data packet's own form
    // (yyyyMMddTHH:mm:sszzz) and the Brazilian form.
    static const QStringList forms = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),     QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-dd'T'HH:mm"),
        QStringLiteral("yyyyMMdd'T'HH:mm:sszzz"),  QStringLiteral("yyyyMMdd'T'HH:mm:ss"),
        QStringLiteral("yyyyMMdd'T'HH:mm"),        QStringLiteral("dd/MM/yyyy HH:mm:ss"),
        QStringLiteral("dd/MM/yyyy HH:mm"),
    };
    for (const QString& f : forms) {
        const QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid())
            return dt;
    }
    // Fractions of other lengths ("…:05.1", "…:05.123456").
    static const QRegularExpression frac(QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})[ T](\d{2}:\d{2}:\d{2})\.(\d+)$)"));
    const QRegularExpressionMatch m = frac.match(text);
    if (m.hasMatch()) {
        const QDateTime dt = QDateTime::fromString(m.captured(1) + u' ' + m.captured(2),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt.addMSecs((m.captured(3) + QStringLiteral("00")).left(3).toInt());
    }
    const RegionalFormats& rf = regionalFormats();
    if (const QDateTime dt = QDateTime::fromString(text, rf.shortDateFormat + u' ' + rf.longTimeFormat); dt.isValid())
        return dt;
    // A date alone is its first moment (01:00 on a day whose midnight daylight saving skips).
    for (const QString& f :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd"), QStringLiteral("dd/MM/yyyy"), rf.shortDateFormat})
        if (const QDateTime dt = QDateTime::fromString(text, f); dt.isValid())
            return dt;
    return {};
}

} // namespace platform
