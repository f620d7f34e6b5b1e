#include "platform/db/SqlParameters.h"

#include "platform/DateTimeText.h"
#include "platform/Exceptions.h"

#include <QSqlQuery>
#include <QVarLengthArray>

#include <sqlite3.h>

namespace platform {

namespace {

QString paramKey(const QString& name)
{
    // Most names come written as they are kept (P_CDFILIAL): taken as they stand.
    bool asKept = !name.isEmpty();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_')) {
            asKept = false;
            break;
        }
    }
    if (asKept)
        return name;
    QString n = name.trimmed();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

void putDigits(char* at, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

// The form SQLite files keep date-times in, "yyyy-MM-dd HH:mm:ss.zzz".
QString sqliteStamp(const QDateTime& dt)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    // Years the four fixed digits cannot hold keep Qt's own form of the same pattern.
    if (date.year() < 1 || date.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    char text[] = "0000-00-00 00:00:00.000";
    putDigits(text, date.year(), 4);
    putDigits(text + 5, date.month(), 2);
    putDigits(text + 8, date.day(), 2);
    putDigits(text + 11, time.hour(), 2);
    putDigits(text + 14, time.minute(), 2);
    putDigits(text + 17, time.second(), 2);
    putDigits(text + 20, time.msec(), 3);
    return QString::fromLatin1(text, sizeof text - 1);
}

} // namespace

namespace {

// Calls found(start, length, name) for each :name outside literals, quoted
// names and comments.
template <typename Found>
void scanPlaceholders(const QString& sql, Found&& found)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_') && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            found(i, j - i, sql.mid(i + 1, j - i - 1));
            i = j - 1;
        }
    }
}

} // namespace

QStringList placeholderNames(const QString& sql)
{
    QStringList names;
    scanPlaceholders(sql, [&](qsizetype, qsizetype, const QString& name) {
        if (!names.contains(name))
            names << name;
    });
    return names;
}

PositionalSql positionalSql(const QString& sql)
{
    PositionalSql out;
    qsizetype copied = 0;
    scanPlaceholders(sql, [&](qsizetype start, qsizetype length, const QString& name) {
        out.text += QStringView(sql).mid(copied, start - copied);
        out.text += u'?';
        out.keys << paramKey(name);
        copied = start + length;
    });
    out.text += QStringView(sql).mid(copied);
    return out;
}

QVariantList ParamSet::positionalValues(const QStringList& keys, DbProduct product, const QString& statement) const
{
    requireKnownKeys(keys, statement);
    QVariantList values;
    values.reserve(keys.size());
    for (const QString& key : keys)
        values << valueFor(key, find(key), product, statement);
    return values;
}

ParamSet::Entry& ParamSet::entryFor(const QString& key)
{
    for (Entry& e : m_entries)
        if (e.key == key)
            return e;
    m_entries.append(Entry{key, {}, false, false});
    return m_entries.last();
}

const ParamSet::Entry* ParamSet::find(const QString& key) const
{
    for (const Entry& e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

void ParamSet::declareDateTime(const QString& name)
{
    entryFor(paramKey(name)).dateTime = true;
}

void ParamSet::setText(const QString& name, const QString& value)
{
    Entry& e = entryFor(paramKey(name));
    m_setCount += !e.set;
    e.set = true;
    e.value = value;
}

void ParamSet::setDateTime(const QString& name, const QDateTime& value)
{
    Entry& e = entryFor(paramKey(name));
    m_setCount += !e.set;
    e.set = true;
    e.dateTime = true;
    e.value = value;
}

// Values go; what was declared a date-time stays one.
void ParamSet::clear()
{
    for (Entry& e : m_entries) {
        e.set = false;
        e.value = QVariant();
    }
    m_setCount = 0;
}

// A value for a name the statement lacks would bind nothing: the statement
// would run with that parameter's place null and find or change nothing.
void ParamSet::requireKnownKeys(const QStringList& keys, const QString& statement) const
{
    for (const Entry& e : m_entries)
        if (e.set && !keys.contains(e.key))
            throw EDatabaseError(
                QStringLiteral("%1: parâmetro '%2' não encontrado na instrução.").arg(statement, e.key));
}

void ParamSet::bind(QSqlQuery& q, const QString& sql, DbProduct product, const QString& statement) const
{
    const QStringList names = placeholderNames(sql);
    QStringList keys;
    keys.reserve(names.size());
    for (const QString& name : names)
        keys << paramKey(name);
    requireKnownKeys(keys, statement);
    for (qsizetype i = 0; i < names.size(); ++i)
        q.bindValue(u':' + names.at(i), valueFor(keys.at(i), find(keys.at(i)), product, statement));
}

SqliteParameters sqliteParameters(sqlite3_stmt* stmt)
{
    SqliteParameters parameters;
    const int count = sqlite3_bind_parameter_count(stmt);
    parameters.keys.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        if (!name || name[0] != ':')
            parameters.namedOnly = false;
        const QString key = name ? paramKey(QString::fromUtf8(name)) : QString();
        // :p_x and :P_X are two parameters of SQLite's that take one value.
        if (parameters.keys.contains(key))
            parameters.distinctKeys = false;
        parameters.keys << key;
    }
    return parameters;
}

namespace {

// A text bound as UTF-8; texts of ASCII only (codes, numbers, stamps) are
// written out without a conversion of their own.
int bindSqliteText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    QVarLengthArray<char, 128> ascii(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i] >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        ascii[i] = char(units[i]);
    }
    // A null pointer would bind a null: the empty text keeps a pointer of its own.
    return sqlite3_bind_text(stmt, index, n ? ascii.constData() : "", int(n), SQLITE_TRANSIENT);
}

} // namespace

QString ParamSet::bindSqlite(sqlite3_stmt* stmt, const SqliteParameters& parameters, const QString& statement) const
{
    if (!parameters.namedOnly)
        return QStringLiteral("Parameter count mismatch");
    const QStringList& keys = parameters.keys;
    const qsizetype count = keys.size();
    QVarLengthArray<const Entry*, 16> entries(count);
    qsizetype found = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Entry* e = find(keys.at(i));
        entries[i] = e;
        found += e && e->set;
    }
    // Each key found once and as many as there are values: none is unknown.
    if (!parameters.distinctKeys || found != m_setCount)
        requireKnownKeys(keys, statement);
    for (int i = 1; i <= int(count); ++i) {
        const Entry* e = entries[i - 1];
        int rc;
        if (e && e->set && !e->dateTime) {
            // A text parameter: its text as set (an unset text is the empty one).
            if (e->value.typeId() == QMetaType::QString)
                rc = bindSqliteText(stmt, i, *static_cast<const QString*>(e->value.constData()));
            else
                rc = bindSqliteText(stmt, i, e->value.toString());
        } else {
            const QVariant v = valueFor(keys.at(i - 1), e, DbProduct::SQLite, statement);
            rc = v.isNull() ? sqlite3_bind_null(stmt, i) : bindSqliteText(stmt, i, v.toString());
        }
        if (rc != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    }
    return {};
}

QVariant ParamSet::valueFor(const QString& key, const Entry* entry, DbProduct product, const QString& statement) const
{
    const bool isDateTime = entry && entry->dateTime;
    const QVariant* value = entry && entry->set ? &entry->value : nullptr;
    if (!value)
        return nullOf(isDateTime ? QMetaType::QDateTime : QMetaType::QString);
    if (!isDateTime) {
        const QString text = value->toString();
        return text.isNull() ? QString(QLatin1String("")) : text;
    }
    QDateTime dt;
    if (value->metaType().id() == QMetaType::QDateTime) {
        dt = value->toDateTime();
    } else {
        const QString text = value->toString();
        if (text.trimmed().isEmpty())
            return nullOf(QMetaType::QDateTime);
        dt = parseDateTimeText(text);
        // Bound as text it would be stored as it stands where a date-time belongs.
        if (!dt.isValid())
            throw EDatabaseError(
                QStringLiteral("%1: parâmetro '%2': '%3' não é uma data e hora válida.").arg(statement, key, text));
    }
    if (!dt.isValid())
        return nullOf(QMetaType::QDateTime);
    // SQLite keeps date-times as text: one fixed form keeps them sortable and comparable.
    if (product == DbProduct::SQLite)
        return sqliteStamp(dt);
    return dt;
}

} // namespace platform
