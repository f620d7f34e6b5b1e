#include "platform/db/sqlite/SqliteReader.h"

#include "platform/Database.h"
#include "platform/DateTimeText.h"
#include "platform/Exceptions.h"
#include "platform/db/PreviousRows.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <QAnyStringView>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace platform {

namespace {

// The value as the QSQLITE driver hands it over (null as a null text).
QVariant sqliteRawValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_NULL:
        return QVariant(QMetaType(QMetaType::QString));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    }
    }
}

int digitsAt(const char* s, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The forms SQLite files hold: "yyyy-MM-dd", then optionally " HH:mm",
// ":ss" and ".zzz" (or 'T' for the blank), digits at fixed places. Anything
// else (blanks around, other fraction lengths, other orders) is not taken
// here and goes through the general parser.
struct StampFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // The digits side by side: one key per text, also for fields out of range.
    qint64 key() const
    {
        return (((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second) * 1000
               + msec;
    }
};

bool parseStamp(const char* s, int n, StampFields& f)
{
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return false;
    if (s[4] != '-' || s[7] != '-')
        return false;
    f.year = digitsAt(s, 0, 4);
    f.month = digitsAt(s, 5, 2);
    f.day = digitsAt(s, 8, 2);
    if (f.year < 0 || f.month < 0 || f.day < 0)
        return false;
    if (n == 10)
        return true;
    if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':')
        return false;
    f.hour = digitsAt(s, 11, 2);
    f.minute = digitsAt(s, 14, 2);
    if (f.hour < 0 || f.minute < 0)
        return false;
    if (n == 16)
        return true;
    if (s[16] != ':' || (f.second = digitsAt(s, 17, 2)) < 0)
        return false;
    if (n == 19)
        return true;
    return s[19] == '.' && (f.msec = digitsAt(s, 20, 3)) >= 0;
}

// Local date-times cost a time-zone lookup each to build; orders dispatched
// together share their times, so one query builds each distinct value once.
using StampCache = QHash<qint64, QDateTime>;

QVariant sqliteDateTime(const char* text, int bytes, StampCache& cache)
{
    StampFields f;
    if (parseStamp(text, bytes, f)) {
        const qint64 key = f.key();
        const auto hit = cache.constFind(key);
        if (hit != cache.cend())
            return *hit;
        const QDate date(f.year, f.month, f.day);
        const QTime time(f.hour, f.minute, f.second, f.msec);
        // QDateTime would take an invalid time for midnight and move a time
        // skipped by daylight saving: only what it keeps as written is taken.
        if (date.isValid() && time.isValid()) {
            const QDateTime dt(date, time);
            if (dt.isValid() && dt.time() == time && dt.date() == date) {
                cache.insert(key, dt);
                return dt;
            }
        }
    }
    // Other forms and the values above: the general parser, as always.
    const QDateTime dt = parseDateTimeText(QString::fromUtf8(text, bytes));
    return dt.isValid() ? QVariant(dt) : QVariant();
}

// Texts met again in a column (a store's code, a state, a courier, the
// neighbourhoods of a town, the customers' names) share one string instead
// of one each, found by their bytes. A column whose texts hardly repeat
// (order numbers, times of sale) stops looking after a while and builds
// each text directly.
class SharedTexts {
public:
    QString take(const char* text, int bytes, FieldType type, int size)
    {
        if (m_off)
            return build(text, bytes, type, size);
        if (m_index.empty())
            m_index.assign(kSlots, -1);
        const size_t hash = qHashBits(text, size_t(bytes));
        size_t i = hash & (kSlots - 1);
        for (; m_index[i] >= 0; i = (i + 1) & (kSlots - 1)) {
            const Entry& e = m_entries[size_t(m_index[i])];
            if (e.hash == hash && e.bytes.size() == size_t(bytes)
                && std::memcmp(e.bytes.data(), text, size_t(bytes)) == 0) {
                ++m_hits;
                return e.value;
            }
        }
        QString s = build(text, bytes, type, size);
        if (m_entries.size() < kMaxEntries) {
            m_index[i] = int(m_entries.size());
            m_entries.push_back({hash, std::string(text, size_t(bytes)), s});
        }
        if (++m_misses >= kTrial && m_hits < m_misses) {
            m_off = true;
            m_entries.clear();
            m_index.clear();
        }
        return s;
    }

private:
    static QString build(const char* text, int bytes, FieldType type, int size)
    {
        QString s = QString::fromUtf8(text, bytes);
        if (type == FieldType::Text && size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    // Open addressing over at most kMaxEntries texts: the table stays half empty.
    static constexpr size_t kSlots = 1024;
    static constexpr size_t kMaxEntries = kSlots / 2;
    // Distinct texts seen before a column is judged: a column holding fewer
    // never stops sharing.
    static constexpr int kTrial = 256;
    struct Entry {
        size_t hash;
        std::string bytes;
        QString value;
    };
    std::vector<int> m_index;
    std::vector<Entry> m_entries;
    int m_hits = 0, m_misses = 0;
    bool m_off = false;
};

// How one output field is read: its source column and stored form.
struct CellReader {
    int column = 0;
    FieldType type = FieldType::Text;
    int size = 0;
    SharedTexts texts;
};

// A cell of a column of no declared type, as it comes (its type is found
// from all the column's values afterwards); texts shared as above.
QVariant sqliteUntypedCell(sqlite3_stmt* stmt, CellReader& reader)
{
    const int column = reader.column;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT:
        return reader.texts.take(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column), FieldType::Memo, 0);
    default:
        return sqliteRawValue(stmt, column);
    }
}

// Already in the stored form of its field (nothing to convert).
bool inStoredForm(const QVariant& v, FieldType type)
{
    if (!v.isValid())
        return true;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.typeId() == QMetaType::QString;
    case FieldType::Integer:
        return v.typeId() == QMetaType::LongLong;
    case FieldType::Float:
        return v.typeId() == QMetaType::Double;
    default:
        return false;
    }
}

// One cell in the stored form of its field; the same result as
// convertValue(sqliteRawValue(…)) with the common cases taken directly.
QVariant sqliteCell(sqlite3_stmt* stmt, CellReader& reader, StampCache& stamps)
{
    const int column = reader.column;
    const FieldType type = reader.type;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        if (type == FieldType::Text || type == FieldType::Memo)
            return reader.texts.take(text, bytes, type, reader.size);
        if (type == FieldType::DateTime)
            return sqliteDateTime(text, bytes, stamps);
        break;
    }
    case SQLITE_INTEGER:
        if (type == FieldType::Integer)
            return qlonglong(sqlite3_column_int64(stmt, column));
        if (type == FieldType::Float)
            return double(sqlite3_column_int64(stmt, column));
        if (type == FieldType::Boolean)
            return sqlite3_column_int64(stmt, column) != 0;
        break;
    case SQLITE_FLOAT:
        if (type == FieldType::Float)
            return sqlite3_column_double(stmt, column);
        break;
    default:
        break;
    }
    return convertValue(sqliteRawValue(stmt, column), type, reader.size);
}

// Whether UTF-8 bytes read as old. A text of only ASCII bytes has as many
// characters as bytes and compares as Latin-1; any other has fewer
// characters than bytes.
bool sameText(const QString& old, const char* text, int bytes)
{
    if (old.size() > bytes)
        return false;
    if (old.size() < bytes)
        return QAnyStringView::equal(old, QUtf8StringView(text, bytes));
    for (int i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return old == QLatin1StringView(text, bytes);
}

// Whether the cell the statement holds is, in its field's stored form, the
// value old already holds (only the cases sqliteCell takes directly; any
// other is made anew).
bool sameCell(sqlite3_stmt* stmt, const CellReader& reader, const QVariant& old)
{
    const int column = reader.column;
    const FieldType type = reader.type;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return !old.isValid();
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        if (type == FieldType::Text || type == FieldType::Memo) {
            // A text cut to its field's size never equals the whole text: made anew.
            return old.typeId() == QMetaType::QString
                   && sameText(*static_cast<const QString*>(old.constData()), text, bytes);
        }
        if (type == FieldType::DateTime && old.typeId() == QMetaType::QDateTime) {
            StampFields f;
            if (!parseStamp(text, bytes, f))
                return false;
            const QDateTime& dt = *static_cast<const QDateTime*>(old.constData());
            return dt.timeSpec() == Qt::LocalTime && dt.date() == QDate(f.year, f.month, f.day)
                   && dt.time() == QTime(f.hour, f.minute, f.second, f.msec);
        }
        return false;
    }
    case SQLITE_INTEGER: {
        const qlonglong n = sqlite3_column_int64(stmt, column);
        if (type == FieldType::Integer)
            return old.typeId() == QMetaType::LongLong && *static_cast<const qlonglong*>(old.constData()) == n;
        if (type == FieldType::Float)
            return old.typeId() == QMetaType::Double && *static_cast<const double*>(old.constData()) == double(n);
        if (type == FieldType::Boolean)
            return old.typeId() == QMetaType::Bool && *static_cast<const bool*>(old.constData()) == (n != 0);
        return false;
    }
    case SQLITE_FLOAT:
        return type == FieldType::Float && old.typeId() == QMetaType::Double
               && *static_cast<const double*>(old.constData()) == sqlite3_column_double(stmt, column);
    default:
        return false;
    }
}

} // namespace

sqlite3* sqliteHandleOf(const QSqlDatabase& db)
{
    if (db.driverName() != u"QSQLITE" || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// SQLite through QSQLITE: the driver's own handle, the statement kept
// prepared between opens, rows read once, each cell stored in its field's
// form as it is read.
void readSqliteRows(sqlite3* handle, SqliteStatementCache& statements, const QueryRequest& q,
                    QList<FieldDef>& fieldsOut, QList<QVariantList>& rowsOut)
{
    Connection& conn = q.connection;
    const auto lastError = [&] { return QString::fromUtf8(sqlite3_errmsg(handle)); };

    SqliteStatementRun run(statements, handle, q.sql);
    sqlite3_stmt* stmt = preparedAndBound(run, handle, conn, SqliteRunKind::Reads, q.params, q.name,
                                          "Unable to fetch row");

    // The first step comes before the columns are read: a kept statement
    // whose tables changed is compiled again there, columns and all.
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throwSqliteError(conn, SqliteRunKind::Reads, "Unable to fetch row", lastError());

    // SQLite keeps no column types of its own: the declared type says what
    // the text is. Read once per compile of the statement.
    SqliteStatementCache::ResultColumns& result = run.resultColumns();
    const int reprepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!result.known || result.reprepares != reprepares) {
        const int n = sqlite3_column_count(stmt);
        QList<FieldDef> columns;
        QList<ColumnType> declared;
        columns.reserve(n);
        declared.reserve(n);
        for (int i = 0; i < n; ++i) {
            FieldDef f;
            f.name = QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"');
            const ColumnType t = fromSqliteDeclType(sqlite3_column_decltype(stmt, i));
            f.type = t.type;
            f.size = t.size;
            columns << f;
            declared << t;
        }
        result.columns = withUniqueNames(std::move(columns));
        result.declared = std::move(declared);
        result.reprepares = reprepares;
        result.known = true;
    }
    const QList<ColumnType>& declared = result.declared;

    QList<FieldDef> out;
    QList<int> source;
    mapUniqueResultFields(result.columns, q.persistent, q.name, out, source);
    const qsizetype width = out.size();
    // A column of no declared type (an expression) takes its type from all
    // its values: those are kept raw and converted once the rows are in.
    QList<bool> fromRows(width, false);
    bool anyFromRows = false;
    if (q.persistent.isEmpty())
        for (qsizetype k = 0; k < width; ++k)
            anyFromRows |= fromRows[k] = !declared[k].known;

    std::vector<CellReader> readers(static_cast<size_t>(width));
    for (qsizetype k = 0; k < width; ++k) {
        readers[k].column = source[k];
        readers[k].type = out[k].type;
        readers[k].size = out[k].size;
    }
    // Rows of the previous open are taken again only where every cell is read
    // in its field's form (no column whose type comes from its values).
    const bool reuse = !anyFromRows && q.previousRows && q.previousFields && db::sameFields(*q.previousFields, out);
    const auto sameRow = [&readers](sqlite3_stmt* row, const QVariantList& old) {
        for (size_t k = 0; k < readers.size(); ++k)
            if (!sameCell(row, readers[k], old.at(qsizetype(k))))
                return false;
        return true;
    };
    db::PreviousRows<sqlite3_stmt*, decltype(sameRow)> previous(reuse ? q.previousRows : nullptr,
                                                                qsizetype(readers.size()), sameRow);
    QList<QVariantList> rows;
    StampCache stamps;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        if (const QVariantList* same = previous.match(stmt)) {
            rows.append(*same);
            continue;
        }
        // The row made at its width, each cell moved into its place; a value
        // the previous row at this place already holds is shared.
        QVariantList row(width);
        QVariant* cells = row.data();
        const QVariantList* like = previous.like();
        for (qsizetype k = 0; k < width; ++k) {
            if (like && sameCell(stmt, readers[k], like->at(k)))
                cells[k] = like->at(k);
            else
                cells[k] = fromRows[k] ? sqliteUntypedCell(stmt, readers[k]) : sqliteCell(stmt, readers[k], stamps);
        }
        rows.emplace_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throwSqliteError(conn, SqliteRunKind::Reads, "Unable to fetch row", lastError());
    run.markDone();

    if (anyFromRows) {
        for (qsizetype k = 0; k < width; ++k) {
            if (!fromRows[k])
                continue;
            const ColumnType t = fromValues(rows, int(k));
            out[k].type = t.type;
            out[k].size = t.size;
            for (QVariantList& row : rows)
                if (!inStoredForm(row.at(k), t.type))
                    row[k] = convertValue(row.at(k), t.type, t.size);
        }
    }
    fieldsOut = std::move(out);
    rowsOut = std::move(rows);
}

QList<ColumnType> sqliteDeclaredTypes(const QSqlQuery& query, int columns)
{
    sqlite3_stmt* stmt = nullptr;
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    QList<ColumnType> types;
    for (int i = 0; i < columns; ++i)
        types << (stmt && i < sqlite3_column_count(stmt) ? fromSqliteDeclType(sqlite3_column_decltype(stmt, i))
                                                         : ColumnType{});
    return types;
}

} // namespace platform
