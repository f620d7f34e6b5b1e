#pragma once
// Named :P_… parameters of a statement: the values set by name, bound by
// name onto a QSqlQuery or straight onto a prepared SQLite statement.
#include "platform/ConnectionString.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
struct sqlite3_stmt;

namespace platform {

// Names of the :placeholders as they are written in the statement (string
// literals, quoted names and comments skipped), each once.
QStringList placeholderNames(const QString& sql);

// The statement with each :name as a ? marker (the ODBC form), and the key
// of each marker in order, a name used twice given twice.
struct PositionalSql {
    QString text;
    QStringList keys;
};
PositionalSql positionalSql(const QString& sql);

// The parameters of a prepared SQLite statement, in their order, by the
// key values are set under; read once per prepared statement.
struct SqliteParameters {
    QStringList keys;
    bool namedOnly = true;    // all of the :name form
    bool distinctKeys = true; // no two under one key
};
SqliteParameters sqliteParameters(sqlite3_stmt* stmt);

class ParamSet {
public:
    void declareDateTime(const QString& name);
    void setText(const QString& name, const QString& value);
    void setDateTime(const QString& name, const QDateTime& value);
    void clear();

    // Each :name of the statement gets its value (null when unset). A value
    // set for a name the statement lacks, or a date-time parameter whose text
    // is no date-time, throws EDatabaseError naming the parameter and the
    // statement.
    void bind(QSqlQuery& query, const QString& sql, DbProduct product, const QString& statement) const;

    // The same values straight onto a prepared SQLite statement whose
    // parameters are those given, as text, refused the same way. A parameter
    // of another form (?, @x, $x) is never bound by name, so the statement is
    // refused as the driver refuses it. Every parameter is bound, so nothing
    // of an earlier run stays. Returns the driver's failure text, empty when bound.
    QString bindSqlite(sqlite3_stmt* stmt, const SqliteParameters& parameters, const QString& statement) const;

    // The value of each marker of a positional statement (keys as
    // positionalSql gives them), refused the same way as bind().
    QVariantList positionalValues(const QStringList& keys, DbProduct product, const QString& statement) const;

private:
    // A parameter named so far: its value when set, and whether it is a date-time.
    struct Entry {
        QString key; // upper-case name without the colon
        QVariant value;
        bool set = false;
        bool dateTime = false;
    };
    // A statement has a handful of parameters: a short list looked through
    // beats hashing every name at every set and every bind.
    Entry& entryFor(const QString& key);
    const Entry* find(const QString& key) const;
    void requireKnownKeys(const QStringList& keys, const QString& statement) const;
    // The value to bind for the key (null when unset).
    QVariant valueFor(const QString& key, const Entry* entry, DbProduct product, const QString& statement) const;

    QList<Entry> m_entries;
    qsizetype m_setCount = 0;
};

} // namespace platform
