// The platform's XML data packet: DATAPACKET / METADATA / FIELDS / ROWDATA.
#include "DataPacket.h"

#include "CodePage.h"
#include "DateTimeText.h"
#include "Exceptions.h"
#include "PacketValueText.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The milliseconds follow the seconds without a dot: 5 March 2024, 14:07:09.250 is written as
// 20240305T14:07:09250.
const QString kDateTimeForm = QStringLiteral("yyyyMMdd'T'HH:mm:sszzz");

// Row states of the file format's change log (only merged on reading).
constexpr int kRowOriginal = 0x1;
// A row with this bit takes its place in the list while the file is read and is dropped at the end
// of fromXml.
constexpr int kRowDeleted = 0x2;
constexpr int kRowModified = 0x8;

// An empty subtype means that toXml writes no SUBTYPE attribute.
struct XmlType {
    QString fieldtype;
    QString subtype;
};

// The type a column gets by default; toXml puts i8 in place of i4 when a value in the column needs
// more than 32 bits.
XmlType xmlTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return {QStringLiteral("string"), {}};
    case FieldType::Integer:
        return {QStringLiteral("i4"), {}};
    case FieldType::Float:
        return {QStringLiteral("r8"), {}};
    case FieldType::DateTime:
        return {QStringLiteral("dateTime"), {}};
    case FieldType::Boolean:
        return {QStringLiteral("boolean"), {}};
    case FieldType::Memo:
        return {QStringLiteral("bin.hex"), QStringLiteral("Text")};
    }
    return {QStringLiteral("string"), {}};
}

// Field type of a FIELD element; size is adjusted for wide strings (bytes).
FieldType fieldTypeOfXml(const QString& fieldtype, int& size)
{
    const QString t = fieldtype.toLower();
    if (t == u"string")
        return FieldType::Text;
    if (t == u"string.uni") {
        // Two bytes per character: a WIDTH of 40 stands for 20 characters.
        size /= 2;
        return FieldType::Text;
    }
    if (t == u"i1" || t == u"i2" || t == u"i4" || t == u"i8" || t == u"ui1" || t == u"ui2" || t == u"ui4"
        || t == u"ui8")
        return FieldType::Integer;
    if (t == u"r4" || t == u"r8" || t == u"fixed" || t == u"fixedfmt")
        return FieldType::Float;
    if (t == u"datetime" || t == u"date" || t == u"time" || t == u"sqldatetime")
        return FieldType::DateTime;
    if (t == u"boolean")
        return FieldType::Boolean;
    if (t == u"bin.hex")
        return FieldType::Memo;
    throw EDataSetError(QStringLiteral("Tipo de campo '%1' não suportado no pacote de dados.").arg(fieldtype));
}

QString xmlText(const QVariant& v, FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        // The fewest digits that read back as the same double, with a dot whatever the regional
        // settings, which is what valueOfXml expects.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::DateTime:
        return v.toDateTime().toString(kDateTimeForm);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    }
    return v.toString();
}

// The range of the file form's integer types: a value beyond its declared
// type would be read as another number by whatever reads the file next.
bool fitsIntegerType(qlonglong n, const QString& fieldtype)
{
    const QString t = fieldtype.toLower();
    if (t == u"i1")
        return n >= -128 && n <= 127;
    if (t == u"ui1")
        return n >= 0 && n <= 255;
    if (t == u"i2")
        return n >= -32768 && n <= 32767;
    if (t == u"ui2")
        return n >= 0 && n <= 65535;
    if (t == u"i4")
        return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
    if (t == u"ui4")
        return n >= 0 && n <= std::numeric_limits<quint32>::max();
    // The value has already been read as a signed 64-bit number, so only its sign is left to
    // check. A ui8 above 2^63 - 1 never gets here from valueOfXml: its conversion fails first and
    // is reported as out of range.
    if (t == u"ui8")
        return n >= 0;
    return true; // i8
}

// Stricter than coerce: an empty integer, real or boolean is an error here, not a null, because
// the file form shows a null by leaving the attribute out. The declared fieldtype is needed
// besides the field type, since i1 and i8 are both Integer but differ in range.
QVariant valueOfXml(const QString& text, FieldType type, const QString& fieldtype)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return text;
    case FieldType::Integer: {
        const QString t = text.trimmed();
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // toLongLong fails alike on nonsense and on overflow, and the two deserve different
        // messages: "99999999999999999999" ends in outOfRange, "12a" in badValue.
        if (!ok) {
            // Digits all right, only too many for any integer.
            const bool signedDigits = t.size() > 1 && (t.at(0) == u'-' || t.at(0) == u'+');
            const QStringView digits = QStringView(t).mid(signedDigits ? 1 : 0);
            if (!digits.isEmpty()
                && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                outOfRange(text, fieldtype);
            badValue(text, type);
        }
        if (!fitsIntegerType(n, fieldtype))
            outOfRange(text, fieldtype);
        return n;
    }
    case FieldType::Float: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok); // the file form always uses a dot
        if (!ok || !std::isfinite(d))                  // nan and inf are no amounts
            badValue(text, type);
        return d;
    }
    case FieldType::DateTime: {
        const QString t = text.trimmed();
        QDateTime dt;
        // A time has no day of its own, so it is set on a fixed one. The day stays with the value:
        // when saved again, the field is declared dateTime and written with that date.
        if (fieldtype.compare(u"time", Qt::CaseInsensitive) == 0) {
            QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:sszzz"));
            if (!tm.isValid())
                tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
            if (tm.isValid())
                dt = QDateTime(QDate(1899, 12, 30), tm);
        } else {
            dt = parseDateTimeText(t);
        }
        if (!dt.isValid())
            badValue(text, type);
        return dt;
    }
    case FieldType::Boolean: {
        const auto b = parseBool(text);
        if (!b)
            badValue(text, type);
        return *b;
    }
    }
    return text;
}

// Narrower than XML's own rule for names: a colon is refused, since it would split the name into a
// namespace prefix and a local part. "unit price" and "2nd" fail as well and get a made-up
// attrname in toXml.
bool isXmlName(const QString& name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    return true;
}

// XML 1.0 cannot hold most control characters, not even as references; the
// writer would drop them without a word.
bool fitsInXml(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A surrogate is accepted only as a high and low pair. The pair is stepped over as one, or
        // its low half would be met alone in the next round and refused.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Returns the text when it settles the encoding itself, and a null string when the declaration
// names one. In the second case fromXml gives the raw bytes to the stream reader, which follows
// the declaration.
QString decodeXml(const QByteArray& xml)
{
    // Files written by older tools carry code-page bytes without declaring an
    // encoding; anything that is not valid UTF-8 is read in the code page.
    const int declEnd = xml.indexOf("?>");
    // Only what stands before the first "?>" is searched, so the word "encoding" further down in
    // the data does not count.
    const bool declared = declEnd > 0 && xml.left(declEnd).contains("encoding");
    if (!declared) {
        // Stateless makes a multi-byte sequence cut off at the end of the data count as an error,
        // where a decoder with state would wait for more bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(xml);
        if (!utf8.hasError())
            return text;
        return fromCodePage(xml);
    }
    return {};
}

} // namespace

// The field list precedes the rows in the file but depends on them, so the data is walked twice:
// once to settle widths and integer sizes, once to write. Attribute names are fixed before both
// and are used for the definitions and the rows alike. Each value passes through coerce, so one
// that does not suit its field throws before any XML is written.
QByteArray DataPacket::toXml() const
{
    // Attribute names must be valid and unique; a field whose name is not
    // gets a made-up attrname and its real name in fieldname.
    QStringList attrNames;
    QList<bool> renamed;
    attrNames.reserve(m_fields.size());
    QSet<QString> used;
    for (int i = 0; i < m_fields.size(); ++i) {
        QString attr = m_fields.at(i).name;
        bool isRenamed = false;
        if (!isXmlName(attr)) {
            attr = QStringLiteral("FIELD%1").arg(i + 1);
            isRenamed = true;
        }
        while (used.contains(attr.toUpper())) {
            // With fields "FIELD2" and "unit price", the second is first called FIELD2, which is
            // taken; "unit price_2" is no XML name, so it ends up as FIELD2_1.
            attr = QStringLiteral("%1_%2").arg(m_fields.at(i).name).arg(i + 1);
            if (!isXmlName(attr))
                attr = QStringLiteral("FIELD%1_%2").arg(i + 1).arg(used.size());
            isRenamed = true;
        }
        used.insert(attr.toUpper());
        attrNames << attr;
        renamed << isRenamed;
    }

    // Each field is saved as wide as its data needs: a text wider than its
    // declared width (or without one) would be cut on reading, a whole number
    // beyond 32 bits would not fit an i4.
    QList<int> widths(m_fields.size());
    QList<bool> wide(m_fields.size());
    // The floor of 1 keeps a WIDTH of 0 out of the file; fromXml takes 0 to mean no limit.
    for (int i = 0; i < m_fields.size(); ++i)
        widths[i] = qMax(1, m_fields.at(i).size);
    for (const QVariantList& row : m_rows) {
        // A row may have fewer cells than there are fields. The missing ones are neither measured
        // here nor written below, and so read back as null.
        for (int i = 0; i < m_fields.size() && i < row.size(); ++i) {
            const QVariant& v = row.at(i);
            const FieldType type = m_fields.at(i).type;
            if ((type != FieldType::Text && type != FieldType::Integer) || !v.isValid() || v.isNull())
                continue;
            // Measured in stored form, because that is what gets written: a real in a text field
            // is as wide as its digits, not as the number it came from.
            const QVariant stored = coerce(v, type);
            if (type == FieldType::Text)
                widths[i] = qMax(widths.at(i), int(stored.toString().size()));
            else if (!fitsIntegerType(stored.toLongLong(), QStringLiteral("i4")))
                wide[i] = true;
        }
    }

    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef& f = m_fields.at(i);
        // Only Integer columns are ever marked wide, so i8 cannot displace another type. A single
        // 3000000000 in the column is enough to declare it i8.
        const XmlType xt = wide.at(i) ? XmlType{QStringLiteral("i8"), {}} : xmlTypeOf(f.type);
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), attrNames.at(i));
        // fromXml takes the field's name from here and uses attrname only to match the row
        // attributes.
        if (renamed.at(i))
            w.writeAttribute(QStringLiteral("fieldname"), f.name);
        w.writeAttribute(QStringLiteral("fieldtype"), xt.fieldtype);
        if (!xt.subtype.isEmpty())
            w.writeAttribute(QStringLiteral("SUBTYPE"), xt.subtype);
        if (f.type == FieldType::Text)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(widths.at(i)));
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    // Counted from 1, for the error message alone.
    int rowNumber = 0;
    for (const QVariantList& row : m_rows) {
        ++rowNumber;
        w.writeEmptyElement(QStringLiteral("ROW"));
        for (int i = 0; i < m_fields.size() && i < row.size(); ++i) {
            const QVariant& v = row.at(i);
            if (!v.isValid() || v.isNull())
                continue; // null: attribute absent
            const QVariant stored = coerce(v, m_fields.at(i).type);
            const QString text = xmlText(stored, m_fields.at(i).type);
            // Checked before the attribute is written. The exception abandons only the local
            // buffer, so no caller ever receives half a document.
            if (!fitsInXml(text))
                throw EDataSetError(
                    QStringLiteral(
                        "O campo '%1' da linha %2 contém caracteres de controle que o pacote de dados não grava.")
                        .arg(m_fields.at(i).name)
                        .arg(rowNumber));
            w.writeAttribute(attrNames.at(i), text);
        }
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

// Reads in one forward pass: a row is sized and typed by the fields known when it is met, so the
// definitions must come first. depth tells where an element stands, which keeps equal names at
// other levels from being mistaken for the packet's own. Change-log entries are merged into the
// row before them as they arrive; deleted rows are filtered out after the loop. Besides malformed
// XML, a wrong root, a row outside ROWDATA and a value that does not fit its field all throw.
DataPacket DataPacket::fromXml(const QByteArray& xml)
{
    QXmlStreamReader r;
    const QString decoded = decodeXml(xml);
    if (!decoded.isNull())
        r.addData(decoded);
    else
        r.addData(xml);

    QList<FieldDef> fields;
    QList<QString> fieldTypes; // as written, for value parsing
    QHash<QString, int> byAttr;
    QList<QVariantList> rows;
    QList<int> rowStates;
    bool sawPacket = false, sawFields = false;
    int depth = 0;
    // Here and in rowDataDepth: -1 before the element is met, its depth while it is open, -2 once
    // it has closed. Both negative values mean outside.
    int fieldsDepth = -1;
    int rowDataDepth = -1; // inside DATAPACKET/ROWDATA, where rows belong

    auto fail = [&](const QString& why) -> EDataSetError {
        return EDataSetError(QStringLiteral("Pacote de dados inválido: %1").arg(why));
    };

    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = r.name();
            const QXmlStreamAttributes attrs = r.attributes();
            if (depth == 1) {
                if (name != u"DATAPACKET")
                    throw fail(QStringLiteral("elemento DATAPACKET ausente."));
                sawPacket = true;
            } else if (name == u"ROWDATA" && depth == 2 && rowDataDepth < 0) {
                rowDataDepth = depth;
            } else if (name == u"FIELDS" && fieldsDepth < 0 && rows.isEmpty()) {
                // A FIELDS nested inside the open one is passed over, and so is one that comes
                // after the first stored row, because the rows read so far were sized without it.
                fieldsDepth = depth;
                sawFields = true;
            } else if (name == u"FIELD" && fieldsDepth >= 0 && depth == fieldsDepth + 1) {
                const QString attr = attrs.value(QLatin1String("attrname")).toString();
                if (attr.isEmpty())
                    throw fail(QStringLiteral("campo sem nome."));
                const QString realName = attrs.hasAttribute(QLatin1String("fieldname"))
                                             ? attrs.value(QLatin1String("fieldname")).toString()
                                             : attr;
                const QString ft = attrs.value(QLatin1String("fieldtype")).toString();
                // A missing or unreadable WIDTH gives 0, and texts in that field are then not cut.
                int size = attrs.value(QLatin1String("WIDTH")).toInt();
                if (size < 0)
                    throw fail(QStringLiteral("campo '%1' com largura %2.").arg(realName).arg(size));
                // A second field of one name would hide the first behind it.
                for (const FieldDef& other : std::as_const(fields))
                    if (other.name.compare(realName, Qt::CaseInsensitive) == 0)
                        throw fail(QStringLiteral("campo '%1' definido duas vezes.").arg(realName));
                // Exact, unlike the test above, because XML attribute names are case-sensitive.
                if (byAttr.contains(attr))
                    throw fail(QStringLiteral("campo '%1' definido duas vezes.").arg(attr));
                FieldDef def;
                def.name = realName;
                def.type = fieldTypeOfXml(ft, size);
                // Depends on the line before: fieldTypeOfXml changes size in place for wide
                // strings.
                def.size = def.type == FieldType::Text ? size : 0;
                // The count before the append is the index that def is about to take.
                byAttr.insert(attr, int(fields.size()));
                fields << def;
                fieldTypes << ft;
            } else if (name == u"ROW") {
                if (rowDataDepth < 0 || depth != rowDataDepth + 1)
                    throw fail(QStringLiteral("linha fora de ROWDATA."));
                // Starts with one invalid QVariant per field, so a field whose attribute is absent
                // stays null.
                QVariantList row(fields.size());
                for (const QXmlStreamAttribute& a : attrs) {
                    const auto it = byAttr.constFind(a.name().toString());
                    if (it == byAttr.constEnd())
                        continue; // RowState and other bookkeeping
                    const FieldDef& f = fields.at(*it);
                    try {
                        row[*it] = valueOfXml(a.value().toString(), f.type, fieldTypes.at(*it));
                    } catch (const EDataSetError& e) {
                        throw fail(QStringLiteral("campo '%1': %2").arg(f.name, e.message()));
                    }
                    // Longer than its width: cut, as the table holding it would.
                    if (f.type == FieldType::Text && f.size > 0 && row[*it].toString().size() > f.size)
                        row[*it] = row[*it].toString().left(f.size);
                }
                // Without a RowState attribute the state is 0: no bit is set, and the row is kept
                // as it stands.
                const int state = attrs.value(QLatin1String("RowState")).toInt();
                if ((state & kRowModified) && !rows.isEmpty() && (rowStates.last() & kRowOriginal)) {
                    // A change-log entry: apply the changed values to the original row.
                    QVariantList& target = rows.last();
                    // Only attributes present in the entry are copied; a field it leaves out keeps
                    // the original value. An original with A=1 and B=2 followed by a change entry
                    // with B=3 gives A=1 and B=3. The values come from row, where they are already
                    // parsed and cut to width.
                    for (const QXmlStreamAttribute& a : attrs) {
                        const auto it = byAttr.constFind(a.name().toString());
                        if (it != byAttr.constEnd())
                            target[*it] = row.at(*it);
                    }
                    // The entry's state replaces the original's. With 8 in place of 1 the original
                    // bit is gone, so this row takes no further entry: the next modified row is
                    // added as a row of its own.
                    rowStates.last() = state;
                } else {
                    // The two lists must grow in step: the merge above and the filter at the end
                    // take rowStates.at(i) as the state of rows.at(i).
                    rows << row;
                    rowStates << state;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Compared before depth is lowered, while it is still the depth of the element being
            // closed.
            if (depth == fieldsDepth)
                fieldsDepth = -2; // done with the one FIELDS list that counts
            if (depth == rowDataDepth)
                rowDataDepth = -2;
            --depth;
        }
    }
    // The reader is also at its end after an error, so a broken document leaves the loop just like
    // a finished one and is told apart only here.
    if (r.hasError())
        throw fail(r.errorString());
    // ROWDATA is not asked for: a packet with definitions alone is valid and has no rows.
    if (!sawPacket || !sawFields)
        throw fail(QStringLiteral("definição de campos ausente."));

    // Deleted rows of a change log are not part of the data.
    bool anyDeleted = false;
    for (int s : rowStates)
        anyDeleted = anyDeleted || (s & kRowDeleted);
    // Filtered only now because a change entry is merged into the last row read; removing a
    // deleted row during the loop would expose the row before it to that entry.
    if (anyDeleted) {
        QList<QVariantList> kept;
        for (int i = 0; i < rows.size(); ++i)
            if (!(rowStates.at(i) & kRowDeleted))
                kept << rows.at(i);
        rows = std::move(kept);
    }
    return DataPacket(std::move(fields), std::move(rows));
}

} // namespace platform
