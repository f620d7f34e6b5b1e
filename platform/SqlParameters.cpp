/*
 * Finds the named placeholders of a statement and binds the values set for them, either through
 * QSqlQuery or directly on a prepared SQLite statement. Both paths first refuse a value whose name
 * the statement lacks, then ask one shared routine for each value, so nulls, empty texts and
 * date-times follow the same rules. Names meet in one normalized key, whatever their case and with
 * or without the colon.
 */
#include "SqlParameters.h"

#include "DateTimeText.h"
#include "Exceptions.h"

#include <QSqlQuery>

#include <sqlite3.h>

namespace platform {

namespace {

// " :p_Id" and "P_ID" both become "P_ID". Each name must pass through here before it touches the
// two containers, or a lookup misses it.
QString paramKey(const QString& name)
{
    QString n = name.trimmed();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

} // namespace

QStringList placeholderNames(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A doubled quote needs no case of its own: in 'it''s :x' the first literal ends after
        // "it" and the next quote opens another, so :x stays skipped.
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
            // Stops on the closing slash, which the loop's own increment then passes; an unclosed
            // comment runs to the end of the text.
            i = end < 0 ? n : end + 1;
            continue;
        }
        // A letter or underscore must follow, so the colon in 12:30 starts no name, and neither
        // colon of a::b does: the first is followed by a colon, the second preceded by one.
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
            && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // Compared as written: :P_Id and :P_ID are both listed, and each later gets the same
            // value through its key.
            if (!names.contains(name))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

void ParamSet::declareDateTime(const QString& name) { m_dateTime.insert(paramKey(name)); }

void ParamSet::setText(const QString& name, const QString& value) { m_values.insert(paramKey(name), value); }

// The name stays a date-time one from here on, so a text set for it later is parsed as a date-time
// as well.
void ParamSet::setDateTime(const QString& name, const QDateTime& value)
{
    m_dateTime.insert(paramKey(name));
    m_values.insert(paramKey(name), value);
}

// Only the values go; the names declared as date-time keep that type for the next run.
void ParamSet::clear() { m_values.clear(); }

// A value for a name the statement lacks would bind nothing: the statement
// would run with that parameter's place null and find or change nothing.
void ParamSet::requireKnownNames(const QStringList& placeholders, const QString& statement) const
{
    QSet<QString> known;
    for (const QString& name : placeholders)
        known.insert(paramKey(name));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (!known.contains(it.key()))
            throw EDatabaseError(QStringLiteral("%1: parâmetro '%2' não encontrado na instrução.").arg(statement, it.key()));
}

void ParamSet::bind(QSqlQuery& q, const QString& sql, DbProduct product, const QString& statement) const
{
    const QStringList names = placeholderNames(sql);
    requireKnownNames(names, statement);
    for (const QString& name : names)
        q.bindValue(u':' + name, valueFor(paramKey(name), product, statement));
}

QString ParamSet::bindSqlite(sqlite3_stmt* stmt, const QString& statement) const
{
    const int count = sqlite3_bind_parameter_count(stmt);
    QStringList names;
    // SQLite numbers parameters from 1, while the list built here starts at 0.
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        if (!name || name[0] != ':')
            return QStringLiteral("Parameter count mismatch");
        names << QString::fromUtf8(name);
    }
    requireKnownNames(names, statement);
    for (int i = 1; i <= count; ++i) {
        const QVariant v = valueFor(paramKey(names.at(i - 1)), DbProduct::SQLite, statement);
        const QString text = v.isNull() ? QString() : v.toString();
        int rc;
        // Null and empty differ here: an unset parameter binds NULL, an empty text binds a text of
        // length zero.
        if (text.isNull())
            rc = sqlite3_bind_null(stmt, i);
        else
            rc = sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    }
    return {};
}

QVariant ParamSet::valueFor(const QString& key, DbProduct product, const QString& statement) const
{
    const bool isDateTime = m_dateTime.contains(key);
    const auto it = m_values.constFind(key);
    // An unset parameter is a null of its declared type, whereas a plain text set to a null
    // QString becomes an empty text. A blank text for a date-time is null again.
    if (it == m_values.cend())
        return nullOf(isDateTime ? QMetaType::QDateTime : QMetaType::QString);
    if (!isDateTime)
        return it->toString().isNull() ? QString(QLatin1String("")) : it->toString();
    QDateTime dt;
    if (it->metaType().id() == QMetaType::QDateTime) {
        dt = it->toDateTime();
    } else {
        const QString text = it->toString();
        if (text.trimmed().isEmpty())
            return nullOf(QMetaType::QDateTime);
        dt = parseDateTimeText(text);
        // Bound as text it would be stored as it stands where a date-time belongs.
        if (!dt.isValid())
            throw EDatabaseError(QStringLiteral("%1: parâmetro '%2': '%3' não é uma data e hora válida.")
                                     .arg(statement, key, text));
    }
    if (!dt.isValid())
        return nullOf(QMetaType::QDateTime);
    // SQLite keeps date-times as text: one fixed form keeps them sortable and comparable.
    if (product == DbProduct::SQLite)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return dt;
}

} // namespace platform
