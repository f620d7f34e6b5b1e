#pragma once
// One open connection as its product serves it. The facade (Connection,
// Query, Command) keeps what every product shares: the QtSql connection, the
// transaction's state, reopening a lost link. The session runs the
// transaction and the statements, and says what a failure left behind.
// Every failure it raises carries the operator's text.
#include "platform/DataPacket.h"
#include "platform/db/QueryResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <chrono>

namespace platform {
class Connection;
class ParamSet;
} // namespace platform

namespace platform::db {

// What a command runs.
struct CommandRequest {
    Connection& connection;
    const QString& name;
    const QString& sql;
    const ParamSet& params;
    // A refusal inside a transaction undoes only this statement.
    bool undoesOnlyItself = false;
};

// One statement run once for each set of parameters, in their order.
struct ArrayRequest {
    Connection& connection;
    const QString& name;
    const QString& sql;
    const QList<ParamSet>& sets;
};

enum class Committed {
    Confirmed,
    // Recorded on the server the connection reaches; its synchronous standby
    // did not confirm the copy within the statement bound.
    LocallyOnly,
};

// What the last failed call left of the connection, asked right after it.
enum class AfterFailure {
    TransactionStands, // the transaction (if any) goes on, or waits for its rollback
    TransactionEnded,  // the database undid the transaction and closed it: nothing to roll back
    TransactionUndone, // the server undid it but keeps it open: it runs nothing more until rolled back
    LinkLost,          // the link is gone, and an open transaction with it
};

// The text of `column` (matched without regard to case) in the first of the
// rows, empty when there is none or it is null; a column the result lacks is
// an error naming it and the statement.
QString firstTextOf(const QList<FieldDef>& fields, const QList<QVariantList>& rows, const QString& column,
                    const QString& statementName);

class Session {
public:
    virtual ~Session() = default; // releases what the product holds before QtSql closes

    // Before a transaction: empty while the database this session opened is
    // still the one the connection names; else the operator's text (nothing
    // was written, the next action opens anew).
    virtual QString replacedText() const = 0;

    virtual void begin() = 0;
    // ECommitInDoubt when the link broke before the server's answer came.
    virtual Committed commit() = 0;
    virtual void rollback() = 0;

    // The whole result; previousRows in the request lend the rows read again unchanged.
    virtual void read(const QueryRequest& request, QList<FieldDef>& fields, QList<QVariantList>& rows) = 0;
    // Rows affected.
    virtual int execute(const CommandRequest& request) = 0;
    // The command once per set, as one array of parameters where the driver
    // takes one (one exchange with the server instead of one a set); a
    // product without arrays runs its loop of executions. Rows affected, all
    // sets together. A set that fails fails the whole call.
    virtual int executeArray(const ArrayRequest& request) = 0;
    // The query once per set, as one array where the driver returns a result
    // for each set; the text of `column` in each set's first row (empty where
    // a set finds no row or the value is null), in the sets' order.
    virtual QStringList readFirstTexts(const ArrayRequest& request, const QString& column) = 0;
    // Set-up text: no parameters, no result; no kept statement outlives it.
    virtual void executeDirect(const QString& sql) = 0;

    virtual AfterFailure afterFailure() const = 0;
    // The link was cut because the server did not answer in time: no
    // restart that running again would mend.
    virtual bool waitRanOut() const = 0;
    // Asks the driver whether the link is gone (after a failure of a QtSql
    // query the session did not run).
    virtual bool linkDead() const = 0;

    // How long a statement waits for another terminal's write to a shared
    // file; a server bounds its waits by ServerWaits instead.
    virtual void setWriteWait(std::chrono::milliseconds wait) = 0;
};

} // namespace platform::db
