#pragma once
// One ODBC connection as the module uses it, whatever the product behind
// it: statements kept prepared, every wait bounded, the link's loss met in
// one place, the transaction and its commit settled. The connection itself
// is opened by the driver manager through QODBC; the session works on its
// handle.
#include "OdbcDiagnostics.h"
#include "OdbcLinkWatch.h"
#include "OdbcParamArray.h"
#include "OdbcStatementCache.h"
#include "platform/ConnectionString.h"
#include "platform/Exceptions.h"
#include "platform/db/ServerWaits.h"
#include "platform/db/Session.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <sql.h>

#include <optional>

namespace platform::odbc {

class OdbcSession final : public db::Session {
public:
    // socketsBefore: the process's sockets just before the connect;
    // serverPort: the one the connect string names (0: not named).
    OdbcSession(const QSqlDatabase& db, DbProduct product, QString displayName, const ServerWaits& waits,
                const std::vector<int>& socketsBefore, int serverPort);
    ~OdbcSession() override;
    OdbcSession(const OdbcSession&) = delete;
    OdbcSession& operator=(const OdbcSession&) = delete;

    DbProduct product() const { return m_product; }
    SQLHDBC connection() const { return m_connection; }
    const ServerWaits& waits() const { return m_waits; }
    OdbcStatementCache& statements() { return m_statements; }

    // The link broke (or a wait ran out and the watch cut it): nothing more
    // goes over this connection.
    bool lost() const { return m_lost; }

    // Binds the values onto the kept statement and runs it; true when it
    // produced a result to read. Throws EDatabaseError.
    bool executeKept(KeptStatement& statement, const QVariantList& values, const QString& statementName);
    // Rows the last execute changed.
    int rowsAffected(KeptStatement& statement);
    // Fetching is a wait on the server too.
    LinkWatch& watch() { return m_watch; }
    std::chrono::milliseconds callBound() const;
    // What the driver does with arrays of parameters (asked on first use).
    const ArrayAbility& arrayAbility();

    QString replacedText() const override { return {}; }
    void begin() override;
    // The server held the commit past the statement bound (waiting for its
    // synchronous standby), was sent a cancel and kept it: LocallyOnly.
    // ECommitInDoubt when the link broke (or the bound ran out) before the
    // server's answer came, or when a commit that was sent a cancel failed.
    db::Committed commit() override;
    void rollback() override;
    void read(const QueryRequest& request, QList<FieldDef>& fields, QList<QVariantList>& rows) override;
    int execute(const db::CommandRequest& request) override;
    int executeArray(const db::ArrayRequest& request) override;
    QStringList readFirstTexts(const db::ArrayRequest& request, const QString& column) override;
    void executeDirect(const QString& sql) override;
    db::AfterFailure afterFailure() const override;
    bool waitRanOut() const override { return m_watch.fired(); }
    bool linkDead() const override;
    void setWriteWait(std::chrono::milliseconds) override {}

    // The error for a failed call on this handle: the server's text, the
    // reason in the operator's words for a wait that ran out, the link
    // marked lost when it is.
    EDatabaseError failure(SQLSMALLINT handleType, SQLHANDLE handle, const QString& statementName = {});

private:
    void setUpSession();
    SQLHSTMT commitStatement();
    db::Committed commitOnServer();
    void rollbackOnServer();
    int executeCommand(const db::CommandRequest& request, bool ownSavepoint);
    // Set-up text outside the cache (no parameters, no result kept).
    void runDirect(const QString& sql);

    QSqlDatabase m_db;
    SQLHDBC m_connection;
    DbProduct m_product;
    QString m_displayName;
    ServerWaits m_waits;
    OdbcStatementCache m_statements;
    LinkWatch m_watch;
    SQLHSTMT m_commit = nullptr; // the commit's own statement
    std::optional<ArrayAbility> m_arrays;
    bool m_lost = false;
    // The last failed command ran under a savepoint of its own: its refusal
    // undid only itself.
    bool m_undidOnlyItself = false;
};

} // namespace platform::odbc
