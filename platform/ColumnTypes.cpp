/*
 * Finds a column's type from one of three sources and brings values to that type. A SQLite
 * declaration is judged by the words in its text, a driver's field by its Qt metatype and ODBC
 * type code, and a column with neither by the values in its rows. The resulting ColumnType carries
 * the type, a text size and a known flag that turns false when nothing matched. convertValue then
 * takes such a type and size and turns a single value into it, giving a null QVariant for what
 * cannot be read.
 */
#include "ColumnTypes.h"

#include "DateTimeText.h"

#include <QRegularExpression>
#include <QSqlField>

#include <cmath>
#include <sql.h>
#include <sqlext.h>

namespace platform {

ColumnType fromSqliteDeclType(const char* decl)
{
    // Matches words anywhere in the upper-cased declaration, so the order of the tests decides:
    // TIMESTAMP stops at the date test, BIGINT at INT. A null or empty declaration returns the
    // default ColumnType.
    ColumnType t;
    if (!decl || !*decl)
        return t;
    const QString d = QString::fromUtf8(decl).toUpper();
    // Takes the digits after an opening parenthesis: VARCHAR(40) gives 40, DECIMAL(10,2) gives 10,
    // plain TEXT gives 0. Only the Text branch stores the size.
    static const QRegularExpression sizeRe(QStringLiteral(R"(\(\s*(\d+))"));
    const QRegularExpressionMatch sm = sizeRe.match(d);
    const int size = sm.hasMatch() ? sm.captured(1).toInt() : 0;
    t.known = true;
    if (d.contains(u"DATE") || d.contains(u"TIME")) {
        t.type = FieldType::DateTime;
    } else if (d.contains(u"BOOL")) {
        t.type = FieldType::Boolean;
    } else if (d.contains(u"INT")) {
        t.type = FieldType::Integer;
    } else if (d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB") || d.contains(u"DEC")
               || d.contains(u"NUMERIC") || d.contains(u"MONEY")) {
        // A declared size separates memo from text: TEXT is a Memo, while TEXT(50) fails this test
        // and becomes Text of size 50 in the next branch.
        t.type = FieldType::Float;
    } else if ((d.contains(u"TEXT") || d.contains(u"CLOB")) && size == 0) {
        t.type = FieldType::Memo;
    } else if (d.contains(u"CHAR") || d.contains(u"TEXT") || d.contains(u"CLOB")) {
        t.type = FieldType::Text;
        t.size = size;
    } else if (d.contains(u"BLOB")) {
        t.type = FieldType::Memo;
    } else {
        t.known = false;
    }
    return t;
}

ColumnType fromSqlField(const QSqlField& field)
{
    ColumnType t;
    t.known = true;
    switch (field.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        t.type = FieldType::DateTime;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
        // The bit test must come before the Integer assignment, or a yes/no column would be typed
        // as a number.
        if (field.typeID() == SQL_BIT) {   // QODBC hands bits over as integers
            t.type = FieldType::Boolean;
            break;
        }
        t.type = FieldType::Integer;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        t.type = FieldType::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        t.type = FieldType::Float;
        break;
    case QMetaType::Bool:
        t.type = FieldType::Boolean;
        break;
    case QMetaType::QByteArray:
        t.type = FieldType::Memo;
        break;
    case QMetaType::QString: {
        if (field.typeID() == SQL_BIT) {
            t.type = FieldType::Boolean;
            break;
        }
        // ODBC long types (SQL_LONGVARCHAR, SQL_WLONGVARCHAR) are memos.
        const int sqlType = field.typeID();
        if (sqlType == -1 || sqlType == -10) {
            t.type = FieldType::Memo;
        } else {
            t.type = FieldType::Text;
            // Size 0 means no limit; convertValue cuts text only when the size is above 0.
            t.size = field.length() > 0 ? field.length() : 0;
        }
        break;
    }
    default:
        t.known = false;
        break;
    }
    return t;
}

// Columns the driver says nothing about (SQLite expressions): from their values.
ColumnType fromValues(const QList<QVariantList>& rows, int column)
{
    // Nulls are skipped and a byte array settles the type at once. Otherwise the flags decide
    // after the last row: 1 and 2.5 give Float, 1 and "x" give Text, and a column without rows or
    // with nulls alone gives Text.
    ColumnType t;
    t.known = true;
    bool seenInt = false, seenFloat = false, seenOther = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        if (v.isNull())
            continue;
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            seenInt = true;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            seenFloat = true;
            break;
        case QMetaType::QByteArray:
            t.type = FieldType::Memo;
            return t;
        default:
            seenOther = true;
            break;
        }
    }
    if (!seenOther && seenFloat)
        t.type = FieldType::Float;
    else if (!seenOther && seenInt)
        t.type = FieldType::Integer;
    else
        t.type = FieldType::Text;
    return t;
}

QVariant convertValue(const QVariant& v, FieldType type, int size)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Text: {
        QString s = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        // Size counts QString's UTF-16 units; "abcdef" with size 4 becomes "abcd".
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    case FieldType::Memo:
        return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    case FieldType::Integer:
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return qlonglong(std::llround(v.toDouble()));
        // Whole numbers are tried first because going through double would lose digits above 2^53.
        // " 42 " gives 42, "2.6" fails that test and is rounded to 3, and "abc" gives null.
        if (v.metaType().id() == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            if (ok)
                return n;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(qlonglong(std::llround(d))) : QVariant();
        }
        return v.toLongLong();
    case FieldType::Float:
        if (v.metaType().id() == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        return v.toDouble();
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::DateTime:
        switch (v.metaType().id()) {
        case QMetaType::QDateTime: return v.toDateTime();
        case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
        // A time alone needs a day to become a QDateTime: 08:30 is stored as 1899-12-30 08:30.
        case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
        default: {
            const QDateTime dt = parseDateTimeText(v.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        }
    }
    return v;
}

} // namespace platform
