/*
 * Brings loose QVariant values into the stored form of a field type and gives a packet its lookup,
 * QVariant and file access. Most of the rules sit in coerce: it passes through a value already in
 * the right form, hands text to parseBool, parseFloat or parseDateTimeText, and ends in badValue
 * or outOfRange when nothing fits. Those two throw EDataSetError and, like parseBool, also serve
 * the XML reader. The file methods wrap toXml and fromXml and put the path into the message.
 */
#include "DataPacket.h"

#include "CodePage.h"
#include "DateTimeText.h"
#include "Exceptions.h"
#include "Formats.h"
#include "PacketValueText.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace platform {

namespace {

// The metatype must be known by name before the first packet crosses a
// library boundary inside a QVariant.
[[maybe_unused]] const int dataPacketTypeId = qRegisterMetaType<DataPacket>("platform::DataPacket");

} // namespace

[[noreturn]] void badValue(const QVariant& v, FieldType type)
{
    throw EDataSetError(
        QStringLiteral("Valor '%1' inválido para um campo do tipo %2.").arg(v.toString(), fieldTypeName(type)));
}

[[noreturn]] void outOfRange(const QVariant& v, const QString& kind)
{
    throw EDataSetError(QStringLiteral("Valor '%1' fora da faixa de um campo do tipo %2.").arg(v.toString(), kind));
}

namespace {

// A whole double as a 64-bit integer; a cast of anything beyond is undefined.
qlonglong wholeToLongLong(const QVariant& v, double d)
{
    // The range test is negated so that NaN, which fails both comparisons, is refused too. 2^63
    // itself is excluded: a double can hold it, but it is one more than the largest qlonglong.
    if (!(d >= -0x1p63 && d < 0x1p63))
        outOfRange(v, fieldTypeName(FieldType::Integer));
    return qlonglong(std::llround(d));
}

} // namespace

std::optional<bool> parseBool(QString text)
{
    text = text.trimmed().toUpper();
    // Letter case and outer blanks do not matter. A text in neither list, "2" or an empty one for
    // instance, gives nullopt, and the callers decide what that means.
    if (text == u"TRUE" || text == u"T" || text == u"S" || text == u"SIM" || text == u"Y" || text == u"1")
        return true;
    if (text == u"FALSE" || text == u"F" || text == u"N" || text == u"NAO" || text == u"NÃO" || text == u"0")
        return false;
    return std::nullopt;
}

std::optional<double> parseFloat(QString text)
{
    text = text.trimmed();
    bool ok = false;
    // The dotted form goes first, so "1.234" is read as 1.234 even where the dot separates
    // thousands. Only a text refused here is read in the regional form: with dot and comma as its
    // marks, "1.234,56" becomes 1234.56.
    double d = text.toDouble(&ok);
    if (!ok) {
        // Regional form: thousands dots and a decimal comma.
        const QChar dec = regionalFormats().decimalSeparator;
        const QChar th = regionalFormats().thousandSeparator;
        QString t = text;
        // The thousands marks must go before the decimal mark turns into a dot; the other way
        // round, the new dot would be removed along with them.
        if (!th.isNull() && th != dec)
            t.remove(th);
        t.replace(dec, u'.');
        d = t.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// --- DataPacket ------------------------------------------------------------------

DataPacket::DataPacket(QList<FieldDef> fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

int DataPacket::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataPacket::value(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw EDataSetError(QStringLiteral("Campo '%1' não encontrado no pacote de dados.").arg(field));
    if (row < 0 || row >= m_rows.size())
        throw EDataSetError(QStringLiteral("Linha %1 fora do pacote de dados.").arg(row));
    const QVariantList& r = m_rows.at(row);
    // A row may be shorter than the field list; the cells it lacks read as null.
    return f < r.size() ? r.at(f) : QVariant();
}

bool DataPacket::isPacket(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<DataPacket>();
}

DataPacket DataPacket::fromVariant(const QVariant& v)
{
    if (!isPacket(v))
        throw EDataSetError(QStringLiteral("O valor recebido não contém um pacote de dados."));
    return v.value<DataPacket>();
}

QVariant DataPacket::coerce(const QVariant& v, FieldType type)
{
    // A null that carries a type comes back without it, as an invalid QVariant.
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.typeId();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (id == QMetaType::QString)
            return v;
        // Dates, reals and booleans are spelled out here because QVariant::toString would write
        // ISO dates and a lower-case "true".
        if (id == QMetaType::QDateTime)
            return dateTimeToStr(v.toDateTime());
        if (id == QMetaType::QDate)
            return dateToStr(v.toDate());
        if (id == QMetaType::Double || id == QMetaType::Float)
            return floatToStr(v.toDouble());
        if (id == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (id == QMetaType::QByteArray)
            return fromCodePage(v.toByteArray());
        return v.toString();
    case FieldType::Integer: {
        if (id == QMetaType::LongLong)
            return v;
        if (id == QMetaType::Double || id == QMetaType::Float)
            return wholeToLongLong(v, v.toDouble());
        if (id == QMetaType::Bool)
            return qlonglong(v.toBool() ? 1 : 0);
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            // Compared while still unsigned: from 2^63 on, the cast would give a negative number.
            if (v.toULongLong() > quint64(std::numeric_limits<qlonglong>::max()))
                outOfRange(v, fieldTypeName(type));
            return qlonglong(v.toULongLong());
        }
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return {};
            // Qt's conversion stops at a NUL and calls the digits before it a number.
            if (t.contains(QChar(0)))
                badValue(v, type);
            bool ok = false;
            const qlonglong n = t.toLongLong(&ok);
            if (ok)
                return n;
            // A whole number may be written as a real: "3.0" gives 3, while "3.5" is refused. The
            // plain integer reading comes first because a double holds every whole number exactly
            // only up to 2^53.
            if (const auto d = parseFloat(t); d && std::floor(*d) == *d)
                return wholeToLongLong(v, *d);
            badValue(v, type);
        }
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            badValue(v, type);
        return n;
    }
    case FieldType::Float: {
        if (id == QMetaType::Double)
            return v;
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return {};
            if (const auto d = parseFloat(t))
                return *d;
            badValue(v, type);
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            badValue(v, type);
        return d;
    }
    case FieldType::DateTime: {
        if (id == QMetaType::QDateTime)
            return v;
        // A date alone becomes midnight of that day, in local time.
        if (id == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return {};
            const QDateTime dt = parseDateTimeText(t);
            if (!dt.isValid())
                badValue(v, type);
            return dt;
        }
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            badValue(v, type);
        return dt;
    }
    case FieldType::Boolean: {
        if (id == QMetaType::Bool)
            return v;
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return {};
            const auto b = parseBool(t);
            if (!b)
                badValue(v, type);
            return *b;
        }
        // Numbers are looser than text here: the number 2 is true, but the text "2" is refused by
        // parseBool.
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            badValue(v, type);
        return n != 0;
    }
    }
    // Each enumerator's case returns or throws, so only a value outside the enumeration gets this
    // far.
    return v;
}

void DataPacket::saveToFile(const QString& path) const
{
    // The whole document is built before the file is opened, so a value that toXml refuses leaves
    // the disk untouched. QSaveFile then replaces the old file only on commit; a failed write
    // leaves the old one in place.
    const QByteArray xml = toXml();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        throw EDataSetError(QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(path, f.errorString()));
}

DataPacket DataPacket::loadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDataSetError(QStringLiteral("Não foi possível abrir o arquivo '%1': %2").arg(path, f.errorString()));
    const QByteArray xml = f.readAll();
    try {
        return fromXml(xml);
    } catch (const EDataSetError& e) {
        // fromXml knows nothing of files, so its error is raised again with the path in front.
        throw EDataSetError(QStringLiteral("Arquivo '%1': %2").arg(path, e.message()));
    }
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("texto");
    case FieldType::Integer:
        return QStringLiteral("inteiro");
    case FieldType::Float:
        return QStringLiteral("real");
    case FieldType::DateTime:
        return QStringLiteral("data e hora");
    case FieldType::Boolean:
        return QStringLiteral("lógico");
    case FieldType::Memo:
        return QStringLiteral("memorando");
    }
    return {};
}

} // namespace platform
