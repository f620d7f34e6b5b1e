#pragma once
// Named :P_… parameters of a statement: the values set by name, bound by
// name onto a QSqlQuery or straight onto a prepared SQLite statement.
#include "ConnectionString.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
struct sqlite3_stmt;

namespace platform {

// Names of the :placeholders as they are written in the statement (string
// literals, quoted names and comments skipped), each once.
QStringList placeholderNames(const QString& sql);

class ParamSet {
public:
    void declareDateTime(const QString& name);
    void setText(const QString& name, const QString& value);
    void setDateTime(const QString& name, const QDateTime& value);
    void clear();

    // Each :name of the statement gets its value (null when unset).
    void bind(QSqlQuery& query, const QString& sql, DbProduct product) const;

    // The same values straight onto a prepared SQLite statement, as text. A
    // parameter of another form (?, @x, $x) is never bound by name, so the
    // statement is refused as the driver refuses it. Returns the failure's
    // text, empty when bound.
    QString bindSqlite(sqlite3_stmt* stmt) const;

private:
    QVariant valueFor(const QString& key, DbProduct product) const;

    QHash<QString, QVariant> m_values;   // by upper-case name without the colon
    QSet<QString> m_dateTime;
};

} // namespace platform
