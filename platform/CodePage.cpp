#include "CodePage.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

QString& currentName()
{
    static QString name = QStringLiteral("windows-1252");
    return name;
}

bool isWindows1252(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n == u"windows-1252" || n == u"cp1252" || n == u"1252" || n == u"win1252";
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; 0 marks the five unused bytes.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char encode1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    // The five unused bytes read as the control character of the same value; written back as that byte.
    if (cp <= 0x9F && kHigh1252[cp - 0x80] == 0)
        return char(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] != 0 && kHigh1252[i] == cp)
            return char(0x80 + i);
    return '?';
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const uint cp : text.toUcs4())
        out += encode1252(cp);
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = uchar(b);
        if (u >= 0x80 && u <= 0x9F && kHigh1252[u - 0x80] != 0)
            out += QChar(kHigh1252[u - 0x80]);
        else
            out += QChar(u); // unused bytes map to the control characters of the same value
    }
    return out;
}

// Any other code page through Qt's converters; unmappable characters one by one become '?'.
QByteArray encodeWithQt(const QString& name, const QString& text)
{
    QStringEncoder encoder(name.toLatin1().constData());
    if (!encoder.isValid())
        return toWindows1252(text);
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;
    QByteArray out;
    const QList<uint> cps = text.toUcs4();
    for (const uint cp : cps) {
        QStringEncoder one(name.toLatin1().constData());
        const char32_t c = cp;
        const QByteArray b = one.encode(QString::fromUcs4(&c, 1));
        out += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
    }
    return out;
}

} // namespace

QString codePageName()
{
    return currentName();
}

void setCodePageName(const QString& name)
{
    currentName() = name.trimmed().isEmpty() ? QStringLiteral("windows-1252") : name.trimmed();
}

QByteArray toCodePage(const QString& text)
{
    // The table is exact and replaces with '?', where converters would put their own substitute byte.
    if (isWindows1252(currentName()))
        return toWindows1252(text);
    return encodeWithQt(currentName(), text);
}

QString fromCodePage(const QByteArray& bytes)
{
    if (isWindows1252(currentName()))
        return fromWindows1252(bytes);
    QStringDecoder decoder(currentName().toLatin1().constData());
    if (!decoder.isValid())
        return fromWindows1252(bytes);
    return decoder.decode(bytes);
}

} // namespace platform
