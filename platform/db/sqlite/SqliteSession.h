#pragma once
// A connection to a store's SQLite file through the QSQLITE driver: its
// statements run straight on the driver's handle and kept prepared, a wait
// for another terminal's write served in turn, and the file watched for
// being replaced under the connection.
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteFileState.h"
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <QSqlDatabase>

#include <memory>

struct sqlite3;

namespace platform {

class SqliteTurnWait;

class SqliteSession final : public db::Session {
public:
    SqliteSession(Connection& connection, const QSqlDatabase& db, std::chrono::milliseconds writeWait);
    ~SqliteSession() override;
    SqliteSession(const SqliteSession&) = delete;
    SqliteSession& operator=(const SqliteSession&) = delete;

    QString replacedText() const override;
    void begin() override;
    db::Committed commit() override;
    void rollback() override;
    void read(const QueryRequest& request, QList<FieldDef>& fields, QList<QVariantList>& rows) override;
    int execute(const db::CommandRequest& request) override;
    // A loop of executions: a statement on a local file costs no exchange.
    int executeArray(const db::ArrayRequest& request) override;
    QStringList readFirstTexts(const db::ArrayRequest& request, const QString& column) override;
    void executeDirect(const QString& sql) override;
    db::AfterFailure afterFailure() const override { return m_afterFailure; }
    bool waitRanOut() const override { return false; }
    bool linkDead() const override { return false; }
    void setWriteWait(std::chrono::milliseconds wait) override;

private:
    Connection& m_connection;
    QSqlDatabase m_db;
    sqlite3* m_handle;
    SqliteFileIdentity m_identity;
    SqliteStatementCache m_statements;
    std::unique_ptr<SqliteTurnWait> m_turnWait;
    db::AfterFailure m_afterFailure = db::AfterFailure::TransactionStands;
};

} // namespace platform
