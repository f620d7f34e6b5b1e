#pragma once
// Regional formats and the number patterns the module prints.
#include <QDateTime>
#include <QString>

namespace platform {

struct RegionalFormats {
    QString shortDateFormat; // Qt format, e.g. "dd/MM/yyyy"
    QString longTimeFormat;  // Qt format, e.g. "HH:mm:ss"
    QChar decimalSeparator;
    QChar thousandSeparator;
};

// From the system locale, falling back to dd/mm/yyyy, hh:nn:ss and a comma.
const RegionalFormats& regionalFormats();
void setRegionalFormats(const RegionalFormats& formats); // tests
RegionalFormats fallbackRegionalFormats();

QString dateToStr(const QDate& date);       // short date
QString timeToStr(const QTime& time);       // long time
QString dateTimeToStr(const QDateTime& dt); // date, a blank, time; no time at exactly midnight
// Delphi-style patterns: "0.00", "0.000", "#########0.00", "###0.00", … The
// '.' in the pattern is the decimal separator of the regional formats.
QString formatFloat(const QString& pattern, double value);
QString floatToStr(double value); // general format, up to 15 significant digits
// Delphi-style date-time pattern: dd, mm, yyyy, hh, nn, ss, zzz, "/" and ":"
// taken from the regional separators.
QString formatDateTime(const QString& pattern, const QDateTime& dt);

} // namespace platform
