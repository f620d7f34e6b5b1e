#include "OdbcReader.h"

#include "OdbcConnect.h"
#include "OdbcSession.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/PreviousRows.h"
#include "platform/db/SqlParameters.h"

#include <QDateTime>

#include <sqlext.h>

#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::odbc {

namespace {

// Runs the kept statement; one whose tables changed under it since it was
// prepared (a server that refuses to run its old plan) is prepared anew once.
KeptStatement& run(OdbcSession& session, const QString& name, const QString& sql, const ParamSet& params,
                   bool& hasResult)
{
    KeptStatement* kept = &session.statements().prepared(sql, name);
    const QVariantList values = params.positionalValues(kept->keys, session.product(), name);
    try {
        hasResult = session.executeKept(*kept, values, name);
    } catch (const EDatabaseError& error) {
        if (session.lost() || !error.message().contains(QLatin1String("cached plan must not change result type")))
            throw;
        session.statements().drop(sql);
        kept = &session.statements().prepared(sql, name);
        hasResult = session.executeKept(*kept, values, name);
    }
    return *kept;
}

struct SourceColumn {
    FieldDef field;
    ColumnType type;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
};

ColumnType fromSqlType(SQLSMALLINT sqlType, SQLULEN size)
{
    ColumnType t;
    t.known = true;
    switch (sqlType) {
    case SQL_BIT:
        t.type = FieldType::Boolean;
        break;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        t.type = FieldType::Integer;
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        t.type = FieldType::Float;
        break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        t.type = FieldType::DateTime;
        break;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        t.type = FieldType::Text;
        t.size = size > 0 && size < 1u << 30 ? int(size) : 0;
        break;
    default:
        t.type = FieldType::Memo;
        break; // long texts, binaries
    }
    return t;
}

QList<SourceColumn> describe(OdbcSession& session, SQLHSTMT h)
{
    SQLSMALLINT count = 0;
    SQLNumResultCols(h, &count);
    // psqlODBC reports a VARCHAR longer than its MaxVarcharSize as a long
    // text, SQLite's driver knows no DECIMAL: the type name says what it is.
    const bool byTypeName = session.product() == DbProduct::PostgreSQL || session.product() == DbProduct::SQLite;
    // PostgreSQL folds unquoted names to lower case; the statements write
    // them in capitals and the packets carry them so on every product.
    const bool folded = session.product() == DbProduct::PostgreSQL;
    QList<SourceColumn> columns;
    columns.reserve(count);
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(h, SQLUSMALLINT(i), name, SQLSMALLINT(std::size(name)), &nameLength,
                                           &sqlType, &size, &digits, &nullable)))
            throw session.failure(SQL_HANDLE_STMT, h);
        SourceColumn c;
        c.field.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                          qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
        if (folded)
            c.field.name = c.field.name.toUpper();
        c.sqlType = sqlType;
        c.size = size;
        ColumnType t;
        if (byTypeName) {
            char typeName[128] = {};
            SQLSMALLINT length = 0;
            if (SQL_SUCCEEDED(SQLColAttribute(h, SQLUSMALLINT(i), SQL_DESC_TYPE_NAME, typeName, sizeof typeName - 1,
                                              &length, nullptr)))
                t = fromSqliteDeclType(typeName);
            if (t.known && t.type == FieldType::Text && t.size == 0)
                t.size = size > 0 && size < 1u << 30 ? int(size) : 0;
        }
        c.type = t.known ? t : fromSqlType(sqlType, size);
        c.field.type = c.type.type;
        c.field.size = c.type.size;
        columns << c;
    }
    return columns;
}

// How one output field is fetched: its source column, the C type the
// driver delivers it in and, bound, the block of values.
struct Cell {
    SQLUSMALLINT column = 0; // 1-based
    FieldType type = FieldType::Text;
    int size = 0; // characters a text keeps
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0; // bytes of one value
    // Left unset until the driver writes them: a block of long texts is
    // mostly room that no value reaches.
    std::unique_ptr<char[]> values;
    std::vector<SQLLEN> indicators;
    QVariant lastMade; // texts and stamps met again are shared
};

constexpr SQLLEN kBlockBytes = SQLLEN(4) << 20;
constexpr SQLLEN kTextLimit = 4000; // characters; a longer or unsized text is read piece by piece

// narrowUtf8: the driver hands narrow texts over in UTF-8 as the server sent
// them, with no conversion of its own; they are read so.
void chooseCType(Cell& cell, const SourceColumn& source, DbProduct product, bool narrowUtf8)
{
    switch (cell.type) {
    case FieldType::Integer:
        cell.cType = SQL_C_SBIGINT;
        cell.width = sizeof(SQLBIGINT);
        break;
    case FieldType::Float:
        cell.cType = SQL_C_DOUBLE;
        cell.width = sizeof(SQLDOUBLE);
        break;
    case FieldType::Boolean:
        cell.cType = SQL_C_BIT;
        cell.width = sizeof(unsigned char);
        break;
    case FieldType::DateTime:
        // SQLite keeps date-times as text in more than one form; parsed here.
        if (product == DbProduct::SQLite) {
            cell.cType = SQL_C_WCHAR;
            cell.width = 64 * sizeof(SQLWCHAR);
        } else if (source.sqlType == SQL_TYPE_TIME) {
            cell.cType = SQL_C_TYPE_TIME;
            cell.width = sizeof(SQL_TIME_STRUCT);
        } else {
            cell.cType = SQL_C_TYPE_TIMESTAMP;
            cell.width = sizeof(SQL_TIMESTAMP_STRUCT);
        }
        break;
    case FieldType::Text:
    case FieldType::Memo: {
        const SQLLEN chars = cell.type == FieldType::Text && cell.size > 0                 ? cell.size
                             : source.type.type == FieldType::Text && source.type.size > 0 ? source.type.size
                                                                                           : 0;
        const bool bound = chars > 0 && chars <= kTextLimit;
        if (narrowUtf8) {
            // Up to three bytes a UTF-16 character the field keeps (a pair of
            // them takes four), four a character of a text kept whole; and
            // the terminator.
            cell.cType = SQL_C_CHAR;
            cell.width = bound ? (cell.type == FieldType::Text && cell.size > 0 ? 3 : 4) * chars + 1 : 0;
        } else {
            // Room for characters outside the basic plane, and the terminator.
            cell.cType = SQL_C_WCHAR;
            cell.width = bound ? (2 * chars + 1) * SQLLEN(sizeof(SQLWCHAR)) : 0;
        }
        break;
    }
    }
}

const char16_t* textAt(const Cell& c, size_t row)
{
    return reinterpret_cast<const char16_t*>(c.values.get() + row * size_t(c.width));
}

qsizetype keptLength(const Cell& c, SQLLEN bytes)
{
    qsizetype n = qsizetype(bytes / SQLLEN(sizeof(SQLWCHAR)));
    if (c.type == FieldType::Text && c.size > 0 && n > c.size)
        n = c.size;
    return n;
}

QDateTime stampOf(const SQL_TIMESTAMP_STRUCT& s)
{
    return QDateTime(QDate(s.year, s.month, s.day), QTime(s.hour, s.minute, s.second, int(s.fraction / 1000000)));
}

bool sameStamp(const QVariant& old, const SQL_TIMESTAMP_STRUCT& s)
{
    if (old.typeId() != QMetaType::QDateTime)
        return false;
    const QDateTime& dt = *static_cast<const QDateTime*>(old.constData());
    return dt.date() == QDate(s.year, s.month, s.day)
           && dt.time() == QTime(s.hour, s.minute, s.second, int(s.fraction / 1000000));
}

// The bytes of a bound narrow text: a longer one was cut to its room, which
// holds all that the field keeps of it.
SQLLEN boundBytes(const Cell& c, SQLLEN ind)
{
    return ind < 0 || ind > c.width - 1 ? c.width - 1 : ind;
}

// A narrow text as its field keeps it.
QString fromUtf8(const Cell& c, const char* bytes, qsizetype length)
{
    QString text = QString::fromUtf8(bytes, length);
    if (c.type == FieldType::Text && c.size > 0 && text.size() > c.size)
        text.truncate(c.size);
    return text;
}

// Whether the bytes, each of them ASCII, spell the n UTF-16 characters.
bool sameAscii(const char* bytes, const char16_t* chars, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (_mm_movemask_epi8(b) != 0)
            return false;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i + 8));
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi16(_mm_unpacklo_epi8(b, zero), low),
                                           _mm_cmpeq_epi16(_mm_unpackhi_epi8(b, zero), high));
        if (_mm_movemask_epi8(same) != 0xFFFF)
            return false;
    }
    if (i + 8 <= n) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + i));
        if ((_mm_movemask_epi8(b) & 0xFF) != 0)
            return false;
        const __m128i same = _mm_cmpeq_epi16(_mm_unpacklo_epi8(b, zero),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i)));
        if (_mm_movemask_epi8(same) != 0xFFFF)
            return false;
        i += 8;
    }
#endif
    for (; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 || byte != chars[i])
            return false;
    }
    return true;
}

// Whether UTF-8 bytes read for the cell are, as the field keeps them, the
// text s. As many bytes as characters is a text of ASCII only (beyond it,
// as many bytes are fewer characters), compared byte by character; any
// other is made and compared.
bool sameUtf8(const Cell& c, const char* bytes, SQLLEN length, const QString& s)
{
    const bool cut = c.type == FieldType::Text && c.size > 0 && length > c.size;
    if (length == s.size() && !cut)
        return sameAscii(bytes, reinterpret_cast<const char16_t*>(s.constData()), s.size());
    if (length < s.size())
        return false; // fewer bytes than characters
    return fromUtf8(c, bytes, qsizetype(length)) == s;
}

// Whether the bound cell of this row is, in its stored form, what old holds.
bool sameCell(const Cell& c, size_t row, const QVariant& old)
{
    const SQLLEN ind = c.indicators[row];
    if (ind == SQL_NULL_DATA)
        return !old.isValid();
    const char* at = c.values.get() + row * size_t(c.width);
    switch (c.cType) {
    case SQL_C_WCHAR: {
        if (c.type == FieldType::DateTime || old.typeId() != QMetaType::QString)
            return false;
        const QString& s = *static_cast<const QString*>(old.constData());
        const qsizetype n = keptLength(c, ind);
        return s.size() == n && std::memcmp(s.utf16(), at, size_t(n) * sizeof(char16_t)) == 0;
    }
    case SQL_C_CHAR:
        return old.typeId() == QMetaType::QString
               && sameUtf8(c, at, boundBytes(c, ind), *static_cast<const QString*>(old.constData()));
    case SQL_C_SBIGINT:
        return old.typeId() == QMetaType::LongLong
               && *static_cast<const qlonglong*>(old.constData()) == *reinterpret_cast<const SQLBIGINT*>(at);
    case SQL_C_DOUBLE:
        return old.typeId() == QMetaType::Double
               && *static_cast<const double*>(old.constData()) == *reinterpret_cast<const SQLDOUBLE*>(at);
    case SQL_C_BIT:
        return old.typeId() == QMetaType::Bool && *static_cast<const bool*>(old.constData()) == (*at != 0);
    case SQL_C_TYPE_TIMESTAMP:
        return sameStamp(old, *reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(at));
    default:
        return false;
    }
}

QVariant makeCell(Cell& c, size_t row)
{
    const SQLLEN ind = c.indicators[row];
    if (ind == SQL_NULL_DATA)
        return {};
    const char* at = c.values.get() + row * size_t(c.width);
    switch (c.cType) {
    case SQL_C_WCHAR: {
        if (c.type == FieldType::DateTime)
            return convertValue(QString::fromUtf16(textAt(c, row), ind / SQLLEN(sizeof(SQLWCHAR))), c.type, c.size);
        if (sameCell(c, row, c.lastMade))
            return c.lastMade;
        c.lastMade = QString::fromUtf16(textAt(c, row), keptLength(c, ind));
        return c.lastMade;
    }
    case SQL_C_CHAR:
        if (!sameCell(c, row, c.lastMade))
            c.lastMade = fromUtf8(c, at, qsizetype(boundBytes(c, ind)));
        return c.lastMade;
    case SQL_C_SBIGINT:
        return qlonglong(*reinterpret_cast<const SQLBIGINT*>(at));
    case SQL_C_DOUBLE:
        return double(*reinterpret_cast<const SQLDOUBLE*>(at));
    case SQL_C_BIT:
        return *at != 0;
    case SQL_C_TYPE_TIMESTAMP: {
        const auto& s = *reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(at);
        if (sameStamp(c.lastMade, s))
            return c.lastMade;
        c.lastMade = stampOf(s);
        return c.lastMade;
    }
    case SQL_C_TYPE_TIME: {
        const auto& t = *reinterpret_cast<const SQL_TIME_STRUCT*>(at);
        return QDateTime(QDate(1899, 12, 30), QTime(t.hour, t.minute, t.second));
    }
    default:
        return {};
    }
}

// A cell read with SQLGetData (long texts, and every cell of a row that has one).
QVariant getCell(OdbcSession& session, SQLHSTMT h, Cell& c)
{
    switch (c.cType) {
    case SQL_C_CHAR: {
        // Gathered whole before it is made: a piece may end inside a character.
        QByteArray bytes;
        char piece[4096];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN rc = SQLGetData(h, c.column, SQL_C_CHAR, piece, sizeof piece, &ind);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                throw session.failure(SQL_HANDLE_STMT, h);
            if (ind == SQL_NULL_DATA)
                return {};
            const qsizetype room = qsizetype(sizeof piece) - 1;
            bytes.append(piece, ind == SQL_NO_TOTAL || ind > room ? room : qsizetype(ind));
            if (rc == SQL_SUCCESS)
                break;
        }
        return fromUtf8(c, bytes.constData(), bytes.size());
    }
    case SQL_C_WCHAR: {
        QString text;
        SQLWCHAR piece[2048];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN rc = SQLGetData(h, c.column, SQL_C_WCHAR, piece, sizeof piece, &ind);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                throw session.failure(SQL_HANDLE_STMT, h);
            if (ind == SQL_NULL_DATA)
                return {};
            const qsizetype room = qsizetype(std::size(piece)) - 1;
            const qsizetype got = ind == SQL_NO_TOTAL || ind / SQLLEN(sizeof(SQLWCHAR)) > room
                                      ? room
                                      : qsizetype(ind / SQLLEN(sizeof(SQLWCHAR)));
            text.append(reinterpret_cast<const QChar*>(piece), got);
            if (rc == SQL_SUCCESS)
                break;
        }
        if (c.type == FieldType::DateTime)
            return convertValue(text, c.type, c.size);
        if (c.type == FieldType::Text && c.size > 0 && text.size() > c.size)
            text.truncate(c.size);
        return text;
    }
    default: {
        char buffer[sizeof(SQL_TIMESTAMP_STRUCT) + 8] = {};
        SQLLEN ind = 0;
        if (!SQL_SUCCEEDED(SQLGetData(h, c.column, c.cType, buffer, sizeof buffer, &ind)))
            throw session.failure(SQL_HANDLE_STMT, h);
        if (!c.values) // read one row at a time: never bound
            c.values = std::make_unique<char[]>(sizeof buffer);
        std::memcpy(c.values.get(), buffer, sizeof buffer);
        c.indicators.assign(1, ind);
        const SQLLEN width = c.width;
        c.width = sizeof buffer;
        const QVariant v = makeCell(c, 0);
        c.width = width;
        return v;
    }
    }
}

// Ends the cursor and lets go of the buffers, whatever happened.
struct CursorEnd {
    SQLHSTMT h;
    ~CursorEnd()
    {
        SQLFreeStmt(h, SQL_CLOSE);
        SQLFreeStmt(h, SQL_UNBIND);
        SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    }
};

} // namespace

void readOdbcRows(OdbcSession& session, const QueryRequest& q, QList<FieldDef>& fieldsOut, QList<QVariantList>& rowsOut)
{
    bool hasResult = false;
    KeptStatement& kept = run(session, q.name, q.sql, q.params, hasResult);
    SQLHSTMT h = kept.handle;
    CursorEnd end{h};
    if (!hasResult)
        throw EDatabaseError(QStringLiteral("%1: a instrução não devolveu linhas.").arg(q.name));

    const QList<SourceColumn> source = describe(session, h);
    QList<FieldDef> columns;
    columns.reserve(source.size());
    for (const SourceColumn& c : source)
        columns << c.field;
    QList<FieldDef> out;
    QList<int> from;
    mapResultFields(columns, q.persistent, q.name, out, from);
    const qsizetype width = out.size();

    std::vector<Cell> cells(static_cast<size_t>(width));
    const bool narrowUtf8 = textsComeAsUtf8(session.connection());
    bool piecewise = false;
    SQLLEN rowBytes = 0;
    for (qsizetype k = 0; k < width; ++k) {
        Cell& c = cells[size_t(k)];
        c.column = SQLUSMALLINT(from[k] + 1);
        c.type = out[k].type;
        c.size = out[k].size;
        chooseCType(c, source[from[k]], session.product(), narrowUtf8);
        piecewise |= c.width == 0;
        rowBytes += c.width + SQLLEN(sizeof(SQLLEN));
    }
    // ODBC reads unbound columns only one row at a time: a statement with a
    // long text is read so, whole.
    const SQLULEN block = piecewise ? 1
                                    : SQLULEN(qBound<SQLLEN>(SQLLEN(1), kBlockBytes / qMax<SQLLEN>(rowBytes, 1),
                                                             SQLLEN(1024)));
    SQLULEN fetched = 0;
    if (!piecewise) {
        SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)), 0);
        if (!SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0)))
            throw session.failure(SQL_HANDLE_STMT, h, q.name);
        SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        for (Cell& c : cells) {
            c.values.reset(new char[size_t(c.width) * block]);
            c.indicators.assign(block, 0);
            if (!SQL_SUCCEEDED(SQLBindCol(h, c.column, c.cType, c.values.get(), c.width, c.indicators.data())))
                throw session.failure(SQL_HANDLE_STMT, h, q.name);
        }
    }

    const bool reuse = !piecewise && q.previousRows && q.previousFields && db::sameFields(*q.previousFields, out);
    const auto sameRow = [&cells](size_t row, const QVariantList& old) {
        for (size_t k = 0; k < cells.size(); ++k)
            if (!sameCell(cells[k], row, old.at(qsizetype(k))))
                return false;
        return true;
    };
    db::PreviousRows<size_t, decltype(sameRow)> previous(reuse ? q.previousRows : nullptr, qsizetype(cells.size()),
                                                         sameRow);

    QList<QVariantList> rows;
    for (;;) {
        SQLRETURN rc;
        {
            LinkWatch::Guard guard(session.watch(), session.callBound());
            rc = SQLFetch(h);
        }
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw session.failure(SQL_HANDLE_STMT, h, q.name);
        if (piecewise) {
            QVariantList row(width);
            for (qsizetype k = 0; k < width; ++k)
                row[k] = getCell(session, h, cells[size_t(k)]);
            rows.emplace_back(std::move(row));
            continue;
        }
        for (size_t r = 0; r < fetched; ++r) {
            if (const QVariantList* same = previous.match(r)) {
                rows.append(*same);
                continue;
            }
            // A new row still takes the values it shares with the previous
            // row at its place.
            const QVariantList* like = previous.like();
            QVariantList row(width);
            QVariant* made = row.data();
            for (qsizetype k = 0; k < width; ++k) {
                Cell& c = cells[size_t(k)];
                made[k] = like && sameCell(c, r, like->at(k)) ? like->at(k) : makeCell(c, r);
            }
            rows.emplace_back(std::move(row));
        }
    }
    fieldsOut = std::move(out);
    rowsOut = std::move(rows);
}

int executeOdbcCommand(OdbcSession& session, const QString& name, const QString& sql, const ParamSet& params)
{
    bool hasResult = false;
    KeptStatement& kept = run(session, name, sql, params, hasResult);
    CursorEnd end{kept.handle};
    return session.rowsAffected(kept);
}

} // namespace platform::odbc
