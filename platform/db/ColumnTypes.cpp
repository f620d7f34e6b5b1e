/*
 * Settles the field type of a column and brings single values into the form of that type. A type
 * comes from the declared SQLite text, from the driver's field or, failing both, from the values
 * read; the first two can answer that they do not know, by leaving known false. convertValue then
 * works from a type and size alone, and turns text it cannot read as a number or date into a null.
 * Throughout, a size of 0 means no length limit.
 */
#include "platform/db/ColumnTypes.h"

#include "platform/DateTimeText.h"

#include <QSqlField>

#include <cctype>
#include <cmath>
#include <limits>
#include <sql.h>
#include <sqlext.h>

namespace platform {

namespace {

// The first "(digits" of the declaration, blanks allowed after the
// parenthesis; 0 when there is none or it does not fit an int.
int declaredSize(const QByteArray& decl)
{
    // A parenthesis without digits behind it is passed over and the next one tried.
    // "NUMERIC(12,2)" gives 12, as the scan stops at the comma.
    for (qsizetype open = decl.indexOf('('); open >= 0; open = decl.indexOf('(', open + 1)) {
        qsizetype i = open + 1;
        while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i])))
            ++i;
        qint64 size = 0;
        const qsizetype first = i;
        while (i < decl.size() && decl[i] >= '0' && decl[i] <= '9') {
            size = size * 10 + (decl[i] - '0');
            // Tested after each digit, so size stays far below the qint64 limit however long the
            // digits run on.
            if (size > std::numeric_limits<int>::max())
                return 0;
            ++i;
        }
        if (i > first)
            return int(size);
    }
    return 0;
}

} // namespace

// Read for every column of every query opened: plain byte scans.
ColumnType fromSqliteDeclType(const char* decl)
{
    ColumnType t;
    if (!decl || !*decl)
        return t;
    const QByteArray d = QByteArray(decl).toUpper();
    const int size = declaredSize(d);
    t.known = true;
    // These are substring tests and the first hit wins, so their order is part of the result.
    // "VARCHAR(40)" falls through to the CHAR test and becomes Text of size 40.
    if (d.contains("DATE") || d.contains("TIME")) {
        t.type = FieldType::DateTime;
    } else if (d.contains("BOOL")) {
        t.type = FieldType::Boolean;
    } else if (d.contains("INT")) {
        t.type = FieldType::Integer;
    } else if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("DEC")
               || d.contains("NUMERIC") || d.contains("MONEY")) {
        // The parsed size is dropped here: "NUMERIC(12,2)" is a Float of size 0. Only the Text
        // branch stores it.
        t.type = FieldType::Float;
    } else if ((d.contains("TEXT") || d.contains("CLOB")) && size == 0) {
        // A bare "TEXT" is a memo, while "TEXT(30)" goes on to the next branch as Text of size 30.
        // A length too big for an int was read as 0 and so also lands here.
        t.type = FieldType::Memo;
    } else if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB")) {
        t.type = FieldType::Text;
        t.size = size;
    } else if (d.contains("BLOB")) {
        t.type = FieldType::Memo;
    } else {
        // The type keeps its default of Text, so a caller must look at known before relying on it.
        t.known = false;
    }
    return t;
}

ColumnType fromSqlField(const QSqlField& field)
{
    ColumnType t;
    t.known = true;
    // The Qt type decides first; the ODBC type code is consulted only where one Qt type can stand
    // for several field types.
    switch (field.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        t.type = FieldType::DateTime;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
        if (field.typeID() == SQL_BIT) { // QODBC hands bits over as integers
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
            // A length of zero or below means the driver gave none, and becomes 0 so that
            // convertValue cuts nothing.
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
    ColumnType t;
    t.known = true;
    // The flags gather over all rows, since SQLite may return a different type in each row of one
    // column. Each row must be wide enough to hold the column.
    bool seenInt = false, seenFloat = false, seenOther = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        // Nulls say nothing of the type; a column of nulls alone, or no rows, ends as Text.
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
        // One byte array settles the column as a memo, whatever the other rows hold.
        case QMetaType::QByteArray:
            t.type = FieldType::Memo;
            return t;
        default:
            seenOther = true;
            break;
        }
    }
    // The widest kind seen wins: 1 and 2.5 make a Float, 1 and "a" make Text.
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
        // The cut counts UTF-16 units, not bytes: size 5 turns "ABCDEFG" into "ABCDE".
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    case FieldType::Memo:
        return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    case FieldType::Integer:
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
        // becomes -3.
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return qlonglong(std::llround(v.toDouble()));
        if (v.metaType().id() == QMetaType::QString) {
            bool ok = false;
            // The whole-number reading goes first because a double cannot hold every 64-bit
            // integer exactly. "12" is taken here; "12.6" fails, is read as a double and gives 13;
            // "abc" fails both and gives a null.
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
        // For text, Qt reads an empty string, "0" and "false" in any case as false, and other text
        // as true.
        return v.toBool();
    case FieldType::DateTime:
        switch (v.metaType().id()) {
        case QMetaType::QDateTime:
            return v.toDateTime();
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            // A time needs some date to become a QDateTime; this one is day zero of OLE automation
            // dates.
            return QDateTime(QDate(1899, 12, 30), v.toTime());
        default: {
            const QDateTime dt = parseDateTimeText(v.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        }
    }
    return v;
}

} // namespace platform
