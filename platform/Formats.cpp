/*
 * Writes dates, times and numbers as text, by the regional settings and by patterns made of
 * placeholders, date letters and quoted literals. The settings are read from the system locale on
 * first use and kept in one process-wide value that setRegionalFormats replaces; the formatting
 * functions fetch it on every call, so a replacement shows in the next text. Numbers are first
 * turned into Decimal, a short string of decimal digits, so that rounding and placing digits work
 * on what a reader would see and not on the binary value. Date patterns are walked letter run by
 * letter run.
 */
#include "Formats.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <optional>

namespace platform {

namespace {

bool isNoRegionalSettings(const QLocale& locale)
{
    // The C/POSIX locale is what a process gets when nothing was configured.
    return locale.language() == QLocale::C || locale.name() == u"C" || locale.name() == u"POSIX";
}

// Qt's long time carries the time zone ("HH:mm:ss t"); the system's long time does not.
QString withoutTimeZone(QString format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    // Dropping the zone letter leaves its blank behind: "HH:mm:ss t" becomes "HH:mm:ss ", and
    // simplified() takes the blank off.
    return out.simplified();
}

RegionalFormats fromLocale(const QLocale& locale)
{
    RegionalFormats f;
    f.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f.longTimeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // A locale may give an empty separator or one of several characters; only the first character
    // is kept, and an empty one takes the Brazilian sign.
    f.decimalSeparator = dec.isEmpty() ? QChar(u',') : dec.front();
    f.thousandSeparator = group.isEmpty() ? QChar(u'.') : group.front();
    return f;
}

// Empty until regionalFormats or setRegionalFormats first fills it. When the set comes first, the
// system locale is not read for the formats at all.
std::optional<RegionalFormats>& current()
{
    static std::optional<RegionalFormats> formats;
    return formats;
}

// Source of day names, month names and the locale's am/pm texts. It follows the system locale, not
// setRegionalFormats; under the C locale the names would be English, so Brazilian Portuguese
// stands in.
QLocale namesLocale()
{
    const QLocale system = QLocale::system();
    return isNoRegionalSettings(system) ? QLocale(QLocale::Portuguese, QLocale::Brazil) : system;
}

// Picks the first character outside quotes that is neither letter nor blank: '/' from
// "dd/MM/yyyy", ':' from "HH:mm:ss".
QChar firstSeparator(const QString& format, QChar fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// ---------------------------------------------------------------------------
// Decimal digits of a double, at most 15 significant: value = 0.digits × 10^exp.

struct Decimal {
    QString digits; // no leading or trailing zeros; empty for zero
    // Above zero, the number of digits before the decimal point; below zero, the count of zeros
    // just after it. 123.45 is "12345" with exp 3, 0.00123 is "123" with exp -2.
    int exp = 0;
    bool negative = false;
};

// Restores the rule that zero is an empty digit string with exp 0; the other functions test for
// zero by that emptiness.
void trimTrailingZeros(Decimal& d)
{
    while (!d.digits.isEmpty() && d.digits.back() == u'0')
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exp = 0;
}

Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return d;
    // One digit and 14 decimals make 15 significant digits, which hides binary noise: 0.1 + 0.2
    // comes out as "3" with exp 0.
    const QString s = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    const qsizetype e = s.indexOf(u'e');
    d.digits = s.left(e).remove(u'.');
    // The scientific form has one digit before the point and Decimal has none, hence the 1 added:
    // 1.2345e+02 gives exp 3.
    d.exp = s.mid(e + 1).toInt() + 1;
    trimTrailingZeros(d);
    return d;
}

// Half away from zero, on the decimal digits (the value is kept as its magnitude).
Decimal roundTo(Decimal d, int decimals)
{
    // Number of leading digits that survive. 123.45 to one decimal keeps 3 + 1 = 4 digits, and the
    // fifth, a 5, rounds it up to 123.5.
    const int keep = d.exp + decimals;
    if (keep >= d.digits.size())
        return d;
    // Even the first digit lies beyond the one that decides the rounding, as with 0.004 to one
    // decimal (keep is -1), so the result is zero. A keep of 0 must go on: 0.05 to one decimal
    // still rounds up to 0.1.
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return d;
    }
    const bool up = d.digits[keep] >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == u'9') {
            d.digits[i] = u'0';
            --i;
        }
        // The carry ran past the first digit, or no digit was kept. 9.99 to one decimal goes from
        // "99" to "00", then "100" with exp 2, which trims to "1" and reads 10.
        if (i < 0) {
            d.digits.prepend(u'1');
            d.exp += 1;
        } else {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        }
    }
    trimTrailingZeros(d);
    return d;
}

// Puts back the zeros that trimming removed: 1200 is held as "12" with exp 4. Below 1 the result
// is empty, and the caller decides whether a leading zero is shown.
QString integerDigits(const Decimal& d)
{
    if (d.exp <= 0)
        return {};
    QString s = d.digits.left(d.exp);
    while (s.size() < d.exp)
        s += u'0';
    return s;
}

QString fractionDigits(const Decimal& d)
{
    if (d.digits.isEmpty())
        return {};
    if (d.exp >= 0)
        return d.digits.mid(d.exp);
    // A negative exp stands for zeros after the point: "123" with exp -2 gives "00123".
    return QString(-d.exp, u'0') + d.digits;
}

QString groupThousands(const QString& digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in where the digits still to come number a multiple of three, so
        // "1234567" breaks before the 2 and the 5; i > 0 keeps one from leading the number.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Splits at semicolons outside quotes and leaves the quotes in place, since formatSection reads
// them again. An empty pattern still yields one empty section, so sections[0] exists.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

// Scans the section first to count places and collect literals, then rounds the magnitude to the
// places found and assembles the text. Integer digits are never cut to fit the placeholders.
QString formatSection(const QString& section, double magnitude, bool withSign)
{
    const RegionalFormats& rf = regionalFormats();
    QString prefix, suffix;
    int intPlaces = 0, firstIntZero = -1, fracPlaces = 0, lastFracZero = -1;
    bool seenPoint = false, seenPlaceholder = false, thousands = false;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            literal = section.mid(i + 1, (end < 0 ? n : end) - i - 1);
            // Stops on the closing quote, which the loop's own step then passes; an unclosed
            // literal runs to the end of the section.
            i = end < 0 ? n : end;
        } else if (c == u'0' || c == u'#') {
            seenPlaceholder = true;
            if (seenPoint) {
                if (c == u'0')
                    lastFracZero = fracPlaces;
                ++fracPlaces;
            } else {
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = intPlaces;
                ++intPlaces;
            }
            continue;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            seenPlaceholder = true;
            continue;
        } else if (c == u',') {
            // Where the comma stands among the integer places makes no difference: one before the
            // point turns grouping on for the whole number.
            if (!seenPoint)
                thousands = true;
            continue;
        } else {
            literal = c;
        }
        // Literals go before the number until the first placeholder, after it otherwise.
        (seenPlaceholder ? suffix : prefix) += literal;
    }

    // Every place from the first integer zero on is mandatory, as is every one up to the last
    // fraction zero. "#,##0.0#" has four integer places with the zero at index 3, so at least one
    // integer digit and one decimal are shown.
    const int minInt = firstIntZero < 0 ? 0 : intPlaces - firstIntZero;
    const int minFrac = lastFracZero + 1;
    const Decimal d = roundTo(toDecimal(magnitude), fracPlaces);
    QString intPart = integerDigits(d);
    while (intPart.size() < minInt)
        intPart.prepend(u'0');
    QString frac = fractionDigits(d).left(fracPlaces);
    while (frac.size() < minFrac)
        frac += u'0';
    if (thousands)
        intPart = groupThousands(intPart, rf.thousandSeparator);

    QString number = intPart;
    // With no decimals left the separator goes too: "0.##" writes 5 as "5".
    if (!frac.isEmpty())
        number += rf.decimalSeparator + frac;
    // Judged after rounding, so -0.004 under "0.00" shows no minus. The sign stands before the
    // prefix literals.
    const bool negative = withSign && !d.digits.isEmpty();
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace

RegionalFormats fallbackRegionalFormats()
{
    return {QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"), QChar(u','), QChar(u'.')};
}

const RegionalFormats& regionalFormats()
{
    std::optional<RegionalFormats>& f = current();
    if (!f) {
        const QLocale system = QLocale::system();
        // Done once; a later change of the system locale is not picked up.
        f = isNoRegionalSettings(system) ? fallbackRegionalFormats() : fromLocale(system);
    }
    return *f;
}

void setRegionalFormats(const RegionalFormats& formats)
{
    current() = formats;
}

QString dateToStr(const QDate& date)
{
    return date.isValid() ? date.toString(regionalFormats().shortDateFormat) : QString();
}

QString timeToStr(const QTime& time)
{
    return time.isValid() ? time.toString(regionalFormats().longTimeFormat) : QString();
}

QString dateTimeToStr(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // Midnight to the millisecond is taken as a date without a time and written as the date alone.
    if (dt.time() == QTime(0, 0))
        return dateToStr(dt.date());
    return dateToStr(dt.date()) + u' ' + timeToStr(dt.time());
}

QString formatFloat(const QString& pattern, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    // NaN and infinity must leave before toDecimal, which expects digits and an exponent.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const QStringList sections = splitSections(pattern);
    const double magnitude = std::fabs(value);
    // Sections are positive; negative; zero. The negative one carries its own marking, so no minus
    // is added: "0.00;(0.00)" writes -5 as "(5,00)" with a decimal comma. An empty section falls
    // back to the first, with the minus.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], magnitude, false);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], 0, false);
    return formatSection(sections[0], magnitude, value < 0);
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Decimal d = toDecimal(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QChar sep = regionalFormats().decimalSeparator;
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    // Plain notation covers 0.00001 up to just under 10^15; outside it, 1.5e20 becomes "1,5E20"
    // and 0.000001 becomes "1E-6".
    if (d.exp > 15 || d.exp < -4) {
        QString mantissa = d.digits.left(1);
        if (d.digits.size() > 1)
            mantissa += sep + d.digits.mid(1);
        const int e = d.exp - 1;
        return sign + mantissa + u'E' + (e < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(e));
    }
    QString intPart = integerDigits(d);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    const QString frac = fractionDigits(d);
    return sign + intPart + (frac.isEmpty() ? QString() : sep + frac);
}

QString formatDateTime(const QString& pattern, const QDateTime& dt)
{
    const RegionalFormats& rf = regionalFormats();
    const QChar dateSep = firstSeparator(rf.shortDateFormat, u'/');
    const QChar timeSep = firstSeparator(rf.longTimeFormat, u':');
    const QLocale names = namesLocale();
    const QDate date = dt.date();
    const QTime time = dt.time();
    const QString upper = pattern.toUpper();
    // Settled before the walk because the hour usually comes ahead of its marker, as in "hh:nn
    // am/pm".
    const bool twelveHour = upper.contains(u"AM/PM") || upper.contains(u"A/P") || upper.contains(u"AMPM");
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };

    QString out;
    QChar lastToken;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        const QChar token = c.toUpper();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            out += pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // Length of the run of one letter, upper and lower case alike. The cases below may shorten
        // it, and what is left over then starts a new token.
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toUpper() == token)
            ++run;
        bool consumed = true;
        if (token == u'A') {
            const QString rest = upper.mid(i);
            const int h = time.hour();
            if (rest.startsWith(u"AM/PM")) {
                const QString s = h < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                out += pattern[i].isUpper() ? s.toUpper() : s;
                i += 5;
            } else if (rest.startsWith(u"A/P")) {
                const QString s = h < 12 ? QStringLiteral("a") : QStringLiteral("p");
                out += pattern[i].isUpper() ? s.toUpper() : s;
                i += 3;
            } else if (rest.startsWith(u"AMPM")) {
                out += h < 12 ? names.amText() : names.pmText();
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastToken = token;
            continue;
        }
        switch (token.unicode()) {
        case u'C':
            out += dateTimeToStr(dt);
            run = 1;
            break;
        case u'D':
            switch (run) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += two(date.day());
                break;
            case 3:
                out += names.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                break;
            case 4:
                out += names.dayName(date.dayOfWeek(), QLocale::LongFormat);
                break;
            case 5:
                out += dateToStr(date);
                break;
            default:
                run = 6;
                out += names.toString(date, QLocale::LongFormat);
                break;
            }
            break;
        case u'M':
            // M means minutes when the last letter token was an hour. In "dd/MM/yyyy HH:mm" the
            // first pair follows D and is the month, the second follows H and is the minutes.
            if (lastToken == u'H' && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : two(time.minute());
            } else {
                switch (run) {
                case 1:
                    out += QString::number(date.month());
                    break;
                case 2:
                    out += two(date.month());
                    break;
                case 3:
                    out += names.monthName(date.month(), QLocale::ShortFormat);
                    break;
                default:
                    run = 4;
                    out += names.monthName(date.month(), QLocale::LongFormat);
                    break;
                }
            }
            break;
        case u'Y':
            if (run <= 2)
                out += two(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            break;
        case u'H': {
            run = qMin<qsizetype>(run, 2);
            int h = time.hour();
            if (twelveHour) {
                // On the twelve-hour clock 0 and 12 both show as 12, and 13 as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? QString::number(h) : two(h);
            break;
        }
        case u'N':
            run = qMin<qsizetype>(run, 2);
            out += run == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case u'S':
            run = qMin<qsizetype>(run, 2);
            out += run == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case u'Z':
            if (run >= 3) {
                run = 3;
                out += QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'));
            } else {
                run = 1;
                out += QString::number(time.msec());
            }
            break;
        case u'T':
            run = qMin<qsizetype>(run, 2);
            if (run == 1) {
                QString shortTime = rf.longTimeFormat;
                // The short time is the long one without its seconds: "HH:mm:ss" becomes "HH:mm".
                shortTime.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
                out += time.toString(shortTime);
            } else {
                out += timeToStr(time);
            }
            break;
        default:
            consumed = false;
            break;
        }
        if (consumed) {
            // Only letters are remembered; separators and quoted text leave lastToken alone, which
            // lets the M after "HH:" still see the hour.
            if (token.isLetter())
                lastToken = token;
            i += run;
            continue;
        }
        // Slash and colon stand for the regional separators; other characters are copied as they
        // are.
        if (c == u'/')
            out += dateSep;
        else if (c == u':')
            out += timeSep;
        else
            out += c;
        if (token.isLetter())
            lastToken = token;
        ++i;
    }
    return out;
}

} // namespace platform
