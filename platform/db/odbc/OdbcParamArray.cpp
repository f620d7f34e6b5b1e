/*
 * Runs one prepared statement for many parameter sets in a single execution, for commands that
 * return a row count and for queries of which one text per set is wanted. The values are turned
 * from sets into one contiguous buffer per marker, which the driver reads during SQLExecute.
 * ArrayRun switches the kept statement to array mode and back, and runArray binds, executes and
 * checks that the sets ran. The two entry points then walk the results with moreResults. When
 * askArrayAbility found no support, or there is a single set, they go through the session set by
 * set.
 */
#include "OdbcParamArray.h"

#include "OdbcDiagnostics.h"
#include "OdbcSession.h"
#include "platform/Database.h"
#include "platform/Exceptions.h"
#include "platform/db/SqlParameters.h"

#include <QDateTime>

#include <sqlext.h>

#include <vector>

namespace platform::odbc {

namespace {

// Decides between narrow and wide binding: below 0x80 a character is the same single byte in
// Latin-1, so toLatin1 loses nothing.
bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

SQL_TIMESTAMP_STRUCT stampOf(const QDateTime& dt)
{
    SQL_TIMESTAMP_STRUCT s{};
    s.year = SQLSMALLINT(dt.date().year());
    s.month = SQLUSMALLINT(dt.date().month());
    s.day = SQLUSMALLINT(dt.date().day());
    s.hour = SQLUSMALLINT(dt.time().hour());
    s.minute = SQLUSMALLINT(dt.time().minute());
    s.second = SQLUSMALLINT(dt.time().second());
    // ODBC counts the fraction in billionths of a second: 123 ms becomes 123000000.
    s.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
    return s;
}

// One marker's values for every set, bound column-wise: the same C type
// for all of them (a date-time, narrow text when every value is ASCII,
// wide text otherwise), each element as wide as the longest value.
struct ArrayColumn {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 255;
    SQLSMALLINT digits = 0;
    SQLLEN width = 1; // bytes an element
    // Element s starts at byte width × s, for as many elements as there are sets.
    std::vector<char> data;
    // One per set: the value's length in bytes, or SQL_NULL_DATA. No terminator is relied on, so
    // the length must be exact.
    std::vector<SQLLEN> indicators;
};

// Goes through the sets twice: first to settle one type and width for the marker, then to copy the
// values in. `marker` counts from 0, and each set must hold a value at that position.
ArrayColumn columnOf(const std::vector<QVariantList>& sets, qsizetype marker)
{
    const size_t n = sets.size();
    ArrayColumn col;
    // Starts out all null; the second pass overwrites the entries that have a value.
    col.indicators.assign(n, SQL_NULL_DATA);
    bool stamp = false, wide = false;
    qsizetype longest = 0;
    for (const QVariantList& set : sets) {
        const QVariant& v = set.at(marker);
        // Tested before isNull, so a null that is typed as a date-time still makes the column a
        // timestamp. One such value decides for the whole column.
        if (v.typeId() == QMetaType::QDateTime) {
            stamp = true;
            continue;
        }
        if (v.isNull())
            continue;
        const QString text = v.toString();
        longest = qMax(longest, text.size());
        wide = wide || !isAscii(text);
    }
    if (stamp) {
        col.cType = SQL_C_TYPE_TIMESTAMP;
        col.sqlType = SQL_TYPE_TIMESTAMP;
        // "yyyy-mm-dd hh:mm:ss.fff" is 23 characters, 3 of them decimals, in step with the
        // milliseconds stampOf keeps.
        col.columnSize = 23;
        col.digits = 3;
        col.width = SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT));
    } else {
        // Declared as 255 for anything shorter, so the parameter's size does not change with each
        // run's values; a longest value of 300 gives 300.
        col.columnSize = SQLULEN(longest <= 255 ? 255 : longest);
        col.cType = wide ? SQL_C_WCHAR : SQL_C_CHAR;
        col.sqlType = wide ? (longest > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR) : SQL_VARCHAR;
        // In bytes, and at least one character, so a column of nulls or empty texts still has room
        // per element. A longest wide value of 10 characters gives 20 bytes, while columnSize
        // stays 255.
        col.width = SQLLEN(qMax<qsizetype>(longest, 1) * (wide ? qsizetype(sizeof(char16_t)) : 1));
    }
    col.data.assign(size_t(col.width) * n, 0);
    for (size_t s = 0; s < n; ++s) {
        const QVariant& v = sets[s].at(marker);
        char* at = col.data.data() + size_t(col.width) * s;
        if (v.isNull())
            continue; // SQL_NULL_DATA
        if (stamp) {
            const SQL_TIMESTAMP_STRUCT st = stampOf(v.toDateTime());
            memcpy(at, &st, sizeof st);
            col.indicators[s] = SQLLEN(sizeof st);
        } else if (wide) {
            const QString text = v.toString();
            memcpy(at, text.utf16(), size_t(text.size()) * sizeof(char16_t));
            // An empty text gets length 0 here, which keeps it apart from a null.
            col.indicators[s] = SQLLEN(size_t(text.size()) * sizeof(char16_t));
        } else {
            const QByteArray narrow = v.toString().toLatin1();
            memcpy(at, narrow.constData(), size_t(narrow.size()));
            col.indicators[s] = SQLLEN(narrow.size());
        }
    }
    return col;
}

// The statement set up for one run of an array, and put back to single
// runs afterwards whatever happened: the kept statement serves both, and
// the attributes point into buffers that end with the run.
class ArrayRun {
public:
    // The statuses start as unused, so a set the driver never reaches counts as failed in
    // firstFailed. The driver is handed the addresses of m_status's buffer and m_processed, so the
    // object must stay in place while the statement runs.
    ArrayRun(SQLHSTMT h, size_t sets) : m_h(h), m_status(sets, SQL_PARAM_UNUSED)
    {
        // Closes a cursor left open and drops earlier bindings, which were made for other buffers.
        SQLFreeStmt(h, SQL_CLOSE);
        SQLFreeStmt(h, SQL_RESET_PARAMS);
        // The chain stops at the first refusal, so the refused call is the last one on the handle
        // and its diagnostics are still there for runArray to report.
        m_ok = SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_PARAM_BIND_TYPE,
                                            reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_PARAM_BIND_BY_COLUMN)), 0))
               && SQL_SUCCEEDED(
                   SQLSetStmtAttr(h, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(sets)), 0))
               && SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_PARAM_STATUS_PTR, m_status.data(), 0))
               && SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_PARAMS_PROCESSED_PTR, &m_processed, 0));
    }
    // Without the set size back at 1, the next single run of this statement would be taken for an
    // array. Errors are ignored, as a destructor has nowhere to report them.
    ~ArrayRun()
    {
        SQLFreeStmt(m_h, SQL_CLOSE);
        SQLFreeStmt(m_h, SQL_RESET_PARAMS);
        SQLSetStmtAttr(m_h, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(m_h, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(m_h, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    }
    ArrayRun(const ArrayRun&) = delete;
    ArrayRun& operator=(const ArrayRun&) = delete;

    bool ok() const { return m_ok; }
    // The first set the driver did not run through, or -1 when each one ran.
    qsizetype firstFailed() const
    {
        // The driver's processed count and the status of each set must both agree. With 5 sets, 3
        // processed and no errors among them, the result is 3, the fourth set counted from 0.
        for (size_t s = 0; s < m_status.size(); ++s)
            if (s >= m_processed || m_status[s] == SQL_PARAM_ERROR || m_status[s] == SQL_PARAM_UNUSED)
                return qsizetype(s);
        return -1;
    }

private:
    SQLHSTMT m_h;
    std::vector<SQLUSMALLINT> m_status;
    SQLULEN m_processed = 0;
    bool m_ok = false;
};

// Binds every set and executes once. Throws EDatabaseError with the
// driver's text when the execution, or any set of it, failed.
void runArray(OdbcSession& session, KeptStatement& kept, const db::ArrayRequest& request, ArrayRun& run,
              std::vector<ArrayColumn>& columns)
{
    SQLHSTMT h = kept.handle;
    if (!run.ok())
        throw session.failure(SQL_HANDLE_STMT, h, request.name);
    // Puts the values in marker order: values[s][k] belongs to set s and marker k.
    std::vector<QVariantList> values;
    values.reserve(size_t(request.sets.size()));
    for (const ParamSet& set : request.sets)
        values.push_back(set.positionalValues(kept.keys, session.product(), request.name));
    columns.reserve(size_t(kept.keys.size()));
    for (qsizetype k = 0; k < kept.keys.size(); ++k) {
        // The driver keeps these pointers and reads through them at SQLExecute, so the columns
        // live with the caller and not in this loop. Markers count from 1, and c.width is the step
        // from one element to the next.
        ArrayColumn& c = columns.emplace_back(columnOf(values, k));
        if (!SQL_SUCCEEDED(SQLBindParameter(h, SQLUSMALLINT(k + 1), SQL_PARAM_INPUT, c.cType, c.sqlType, c.columnSize,
                                            c.digits, c.data.data(), c.width, c.indicators.data())))
            throw session.failure(SQL_HANDLE_STMT, h, request.name);
    }
    // The result is not checked: a driver that refuses the time-out still runs, under the watch's
    // bound below.
    SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(session.waits().statement.count())),
                   0);
    // Declared outside the block so that the guard disarms as soon as the call returns, before any
    // diagnostics are read.
    SQLRETURN rc;
    {
        LinkWatch::Guard guard(session.watch(), session.callBound());
        rc = SQLExecute(h);
    }
    // SQL_NO_DATA is the answer of an update or delete that touched no row, not a failure.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw session.failure(SQL_HANDLE_STMT, h, request.name);
    // An execution can succeed as a whole while single sets failed, so the statuses are read even
    // then.
    if (const qsizetype failed = run.firstFailed(); failed >= 0) {
        EDatabaseError error = session.failure(SQL_HANDLE_STMT, h, request.name);
        if (!error.message().isEmpty())
            throw error;
        // Used when the driver left no text. The position is shown from 1: failed = 3 of 5 sets
        // reads as the 4th.
        throw EDatabaseError(QStringLiteral("%1: o servidor não executou o %2º de %3 conjuntos de parâmetros.")
                                 .arg(request.name)
                                 .arg(failed + 1)
                                 .arg(request.sets.size()));
    }
}

// Guarded like the execution, since moving to the next result may wait on the server.
SQLRETURN moreResults(OdbcSession& session, SQLHSTMT h)
{
    LinkWatch::Guard guard(session.watch(), session.callBound());
    return SQLMoreResults(h);
}

SQLLEN rowCount(SQLHSTMT h)
{
    SQLLEN rows = 0;
    // A driver reports -1 when it does not know the count; taken as 0, it cannot lower the sum.
    if (!SQL_SUCCEEDED(SQLRowCount(h, &rows)) || rows < 0)
        return 0;
    return rows;
}

// The column of the result named so, or 0.
SQLUSMALLINT columnNamed(SQLHSTMT h, const QString& name)
{
    SQLSMALLINT count = 0;
    SQLNumResultCols(h, &count);
    // Columns count from 1, which leaves 0 free to mean not found. A result without columns skips
    // the loop and gives 0.
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
        SQLWCHAR buffer[256];
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLColAttributeW(h, c, SQL_DESC_LABEL, buffer, sizeof buffer, &length, nullptr)))
            continue;
        // The length comes in bytes and is that of the full label even when it was cut, hence the
        // division and the limit of 255 characters, the buffer less its terminator.
        const QString label = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer),
                                                 qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 255));
        if (label.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return 0;
}

// The first row's text of the column in the current result; empty when it
// has no row or the value is null.
QString firstText(OdbcSession& session, SQLHSTMT h, SQLUSMALLINT column, const QString& statementName)
{
    SQLRETURN rc;
    {
        LinkWatch::Guard guard(session.watch(), session.callBound());
        rc = SQLFetch(h);
    }
    // An empty result is an ordinary answer, not an error.
    if (rc == SQL_NO_DATA)
        return {};
    if (!SQL_SUCCEEDED(rc))
        throw session.failure(SQL_HANDLE_STMT, h, statementName);
    QString text;
    // Reads the value in parts, as its length is not known beforehand; successive SQLGetData calls
    // on the same column go on where the last one stopped.
    for (;;) {
        char16_t part[256];
        SQLLEN indicator = 0;
        rc = SQLGetData(h, column, SQL_C_WCHAR, part, sizeof part, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw session.failure(SQL_HANDLE_STMT, h, statementName);
        if (indicator == SQL_NULL_DATA)
            return {};
        const qsizetype room = qsizetype(sizeof part / sizeof(char16_t)) - 1;
        // The indicator gives the bytes left before this call, and a part holds 255 characters
        // plus a terminator. A text of 600 characters reports 1200, 690 and 180 bytes, and yields
        // 255, 255 and 90 characters.
        const qsizetype got = indicator == SQL_NO_TOTAL || indicator / 2 > room ? room : indicator / 2;
        text += QStringView(part, got);
        if (rc == SQL_SUCCESS)
            break; // the whole value fitted
    }
    return text;
}

} // namespace

ArrayAbility askArrayAbility(SQLHDBC connection)
{
    ArrayAbility ability;
    // Zero is none of the values compared below, so an answer the driver leaves unwritten counts
    // as no ability.
    SQLUINTEGER counts = 0, selects = 0;
    // A driver that answers neither has no arrays to speak of.
    const bool knowsCounts = SQL_SUCCEEDED(SQLGetInfo(connection, SQL_PARAM_ARRAY_ROW_COUNTS, &counts, 0, nullptr));
    const bool knowsSelects = SQL_SUCCEEDED(SQLGetInfo(connection, SQL_PARAM_ARRAY_SELECTS, &selects, 0, nullptr));
    // Both answers mean that arrays are taken; they differ in whether the row counts come per set
    // or as one total.
    ability.commands = knowsCounts && (counts == SQL_PARC_BATCH || counts == SQL_PARC_NO_BATCH);
    ability.countsPerSet = ability.commands && counts == SQL_PARC_BATCH;
    // Queries need a result for each set, because the texts are matched to the sets by position.
    ability.queries = ability.commands && knowsSelects && selects == SQL_PAS_BATCH;
    return ability;
}

int executeOdbcArray(OdbcSession& session, const db::ArrayRequest& request)
{
    const qsizetype n = request.sets.size();
    if (n == 0)
        return 0;
    // A single set gains nothing from array mode, so it takes the ordinary path too.
    if (n == 1 || !session.arrayAbility().commands) {
        int rows = 0;
        for (const ParamSet& set : request.sets)
            rows += session.execute({request.connection, request.name, request.sql, set});
        return rows;
    }
    KeptStatement& kept = session.statements().preparedForArrays(request.sql, request.name);
    ArrayRun run(kept.handle, size_t(n));
    std::vector<ArrayColumn> columns;
    runArray(session, kept, request, run, columns);
    // The first count is already current after the execution. A driver without counts per set
    // gives its total here.
    SQLLEN rows = rowCount(kept.handle);
    // Starts at 1 because the first set is already counted. Counts of 2, 0 and 1 for three sets
    // add up to 3; if the results end early, the sum so far stands.
    if (session.arrayAbility().countsPerSet) {
        // A count per set, each in a result of its own.
        for (qsizetype s = 1; s < n; ++s) {
            const SQLRETURN rc = moreResults(session, kept.handle);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                throw session.failure(SQL_HANDLE_STMT, kept.handle, request.name);
            rows += rowCount(kept.handle);
        }
    }
    return int(rows);
}

// The returned list follows request.sets: one text per set, in the same order, with an empty text
// holding the place of a set that found nothing.
QStringList readOdbcFirstTexts(OdbcSession& session, const db::ArrayRequest& request, const QString& column)
{
    const qsizetype n = request.sets.size();
    QStringList texts;
    if (n == 0)
        return texts;
    // Asks for the query ability and not just for commands: a driver may take arrays yet not
    // return a result per set.
    if (n == 1 || !session.arrayAbility().queries) {
        const QList<FieldDef> none;
        for (const ParamSet& set : request.sets) {
            QList<FieldDef> fields;
            QList<QVariantList> rows;
            session.read({request.connection, request.name, request.sql, set, none}, fields, rows);
            texts.append(db::firstTextOf(fields, rows, column, request.name));
        }
        return texts;
    }
    KeptStatement& kept = session.statements().preparedForArrays(request.sql, request.name);
    ArrayRun run(kept.handle, size_t(n));
    std::vector<ArrayColumn> columns;
    runArray(session, kept, request, run, columns);
    for (qsizetype s = 0; s < n; ++s) {
        // The first set's result is already open after the execution. Moving on drops the rows
        // firstText left unread.
        if (s > 0) {
            const SQLRETURN rc = moreResults(session, kept.handle);
            // Unlike the row counts, a missing result is an error here, since the list would no
            // longer match the sets. At this point s results have been read.
            if (rc == SQL_NO_DATA)
                throw EDatabaseError(
                    QStringLiteral("%1: o servidor devolveu %2 de %3 resultados.").arg(request.name).arg(s).arg(n));
            if (!SQL_SUCCEEDED(rc))
                throw session.failure(SQL_HANDLE_STMT, kept.handle, request.name);
        }
        // Looked up again in each result, as the position is asked of whichever result is current.
        const SQLUSMALLINT c = columnNamed(kept.handle, column);
        if (c == 0)
            throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(request.name, column));
        texts.append(firstText(session, kept.handle, c, request.name));
    }
    return texts;
}

} // namespace platform::odbc
