#pragma once
// Statements kept prepared per text on one ODBC connection: prepared once
// (the server parses and plans it once), run again with its parameters
// bound anew. Dropped with the connection, or when the link is lost.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

#include <sql.h>

namespace platform::odbc {

struct KeptStatement {
    SQLHSTMT handle = nullptr;
    QString text;     // with ? markers
    QStringList keys; // the parameter key of each marker
};

class OdbcStatementCache {
public:
    OdbcStatementCache() = default;
    ~OdbcStatementCache() { clear(); }
    OdbcStatementCache(const OdbcStatementCache&) = delete;
    OdbcStatementCache& operator=(const OdbcStatementCache&) = delete;

    void attach(SQLHDBC connection)
    {
        clear();
        m_connection = connection;
    }
    // The statement for this text, prepared on first use. Throws
    // EDatabaseError (with the driver's records) when it cannot be prepared.
    KeptStatement& prepared(const QString& sql, const QString& statementName);
    // The same text kept apart for arrays of parameter sets: prepared with an
    // array already set, so that a driver picks its way of sending sets
    // together (it may choose at the prepare) and single runs keep theirs.
    KeptStatement& preparedForArrays(const QString& sql, const QString& statementName);
    // A statement that failed in a way that may leave it unusable (its
    // tables changed under it) is prepared anew on next use.
    void drop(const QString& sql);
    void clear();
    qsizetype size() const { return m_kept.size() + m_keptForArrays.size(); }

private:
    KeptStatement& prepare(const QString& sql, const QString& statementName, bool arrays);

    SQLHDBC m_connection = nullptr;
    QHash<QString, std::shared_ptr<KeptStatement>> m_kept;
    QHash<QString, std::shared_ptr<KeptStatement>> m_keptForArrays;
};

} // namespace platform::odbc
