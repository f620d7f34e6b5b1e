/*
 * Turns the bytes of a settings file into a list of section, key and value entries kept in file
 * order, then answers lookups by scanning that list without regard to letter case. Reading from
 * disk ends in the same parser that takes bytes directly, and decoding comes first, so a file
 * refused as text yields no entries at all. Failures are not thrown: the reason is left in the
 * returned object.
 */
#include "suite/support/ZelIni.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Geralzel {

namespace {

// The text as the file's byte-order mark or, without one, its bytes say;
// an empty optional when it is no text at all (the reason in `why`).
std::optional<QString> decoded(QByteArray bytes, QString& why)
{
    std::optional<QStringDecoder::Encoding> encoding;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        encoding = QStringDecoder::Utf8;
    } else if (bytes.startsWith("\xFF\xFE")) {
        bytes.remove(0, 2);
        encoding = QStringDecoder::Utf16LE;
    } else if (bytes.startsWith("\xFE\xFF")) {
        bytes.remove(0, 2);
        encoding = QStringDecoder::Utf16BE;
    }
    QString text;
    if (encoding) {
        QStringDecoder decoder(*encoding, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
        // UTF-16 units take two bytes, so an odd count after the mark means a truncated file.
        if (decoder.hasError() || (*encoding != QStringDecoder::Utf8 && bytes.size() % 2 != 0)) {
            why = *encoding == QStringDecoder::Utf8 ? QStringLiteral("o texto não é UTF-8 válido")
                                                    : QStringLiteral("o texto não é UTF-16 válido");
            return std::nullopt;
        }
    } else {
        // UTF-8 goes first because it is strict: a code page "ç" (0xE7) before a plain letter is
        // invalid there and leads to the fallback.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        // A store's older file is in the code page its editor used.
        if (utf8.hasError())
            text = platform::fromCodePage(bytes);
    }
    // NUL and the other control characters are in no settings file: a
    // UTF-16 file without its mark, a binary file, a damaged copy.
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        // The bytes 41 00 3D 00 ("A=" in UTF-16 without a mark) pass as valid UTF-8, and only
        // their NULs give them away here.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u < 0xA0) || u == 0xFFFD) {
            why = QStringLiteral("há nele caracteres que não são texto (o arquivo foi salvo em outro formato ou "
                                 "está danificado)");
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

ZelIni ZelIni::read(const QString& path)
{
    ZelIni ini;
    ini.m_path = path;
    if (!QFileInfo(path).isFile())
        return ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Marked as existing, so that a locked file is not taken for a missing one.
        ini.m_exists = true;
        ini.m_unreadable = QStringLiteral("não foi possível abrir o arquivo (%1)").arg(f.errorString());
        return ini;
    }
    return fromBytes(f.readAll(), path);
}

ZelIni ZelIni::fromBytes(const QByteArray& bytes, const QString& path)
{
    ZelIni ini;
    ini.m_path = path;
    ini.m_exists = true;
    const std::optional<QString> text = decoded(bytes, ini.m_unreadable);
    if (!text)
        return ini;
    QString current;
    for (const QString& raw : text->split(QLatin1Char('\n'))) {
        // Trimming also drops the CR of CRLF files, which would otherwise hide the closing
        // bracket.
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            ini.m_sections << current;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Text after the last quote is dropped: "C:\Zel" ; loja has it at 7 and gives C:\Zel. A
        // lone opening quote stays.
        const qsizetype close = value.lastIndexOf(QLatin1Char('"'));
        if (value.startsWith(QLatin1Char('"')) && close > 0)
            value = value.mid(1, close - 1);
        ini.m_entries.append({current, line.left(eq).trimmed(), value});
    }
    return ini;
}

bool ZelIni::hasSection(const QString& section) const
{
    return m_sections.contains(section, Qt::CaseInsensitive);
}

std::optional<QString> ZelIni::value(const QString& section, const QString& key) const
{
    // With a repeated key the first entry wins; "key=" gives an empty text, not nullopt.
    for (const Entry& e : m_entries)
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    return std::nullopt;
}

} // namespace Geralzel
