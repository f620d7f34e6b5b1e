/*
 * Holds a statement's text and parameters and hands them to the connection's session, either once
 * or as a batch of gathered parameter sets. Setters only change local state; both ways of running
 * first call useConnection, then requireLiveTransaction, and then go through runStatement, which
 * handles failure and a possible second run.
 */
#include "Database.h"

#include "Exceptions.h"
#include "Formats.h"
#include "platform/ConnectionImpl.h"
#include "platform/PendingSets.h"
#include "platform/db/DriverMessage.h"
#include "platform/db/QueryResult.h"
#include "platform/db/Session.h"
#include "platform/db/SqlParameters.h"

#include <QSqlError>

#include <utility>

namespace platform {

// A command: a statement that writes, run once or as an array of parameter sets.

struct Command::Impl {
    // Not owned: the connection must outlive the command.
    Connection* connection = nullptr;
    QString name;
    QString sql;
    ParamSet params;
    // Passed on by execute alone; the array request is built without it.
    bool undoesOnlyItself = false;
    PendingSets sets;
};

Command::Command(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Command::~Command() = default;

QString Command::name() const
{
    return d->name;
}
void Command::setSql(const QString& sql)
{
    d->sql = sql;
}
QString Command::sql() const
{
    return d->sql;
}
void Command::declareDateTimeParam(const QString& name)
{
    d->params.declareDateTime(name);
}
void Command::setParam(const QString& name, const QString& value)
{
    d->params.setText(name, value);
}
void Command::setParamDateTime(const QString& name, const QDateTime& value)
{
    d->params.setDateTime(name, value);
}
void Command::clearParams()
{
    d->params.clear();
}
void Command::setUndoesOnlyItself(bool on)
{
    d->undoesOnlyItself = on;
}

int Command::execute()
{
    Connection& conn = *d->connection;
    conn.useConnection();
    conn.requireLiveTransaction();
    const db::CommandRequest request{conn, d->name, d->sql, d->params, d->undoesOnlyItself};
    // The session is looked up inside the lambda, which runStatement may call twice, so a second
    // run uses the session the connection holds by then.
    return conn.runStatement(false, [&] { return conn.d->session->execute(request); });
}

void Command::addParamSet()
{
    // The count of ended transactions goes along so that the gathered sets can be tied to the
    // transaction they belong to.
    d->sets.add(d->params, d->connection->transactionsEnded());
}

qsizetype Command::paramSetCount() const
{
    return d->sets.count(d->connection->transactionsEnded());
}

int Command::executeSets()
{
    // Taken before the connection is prepared, so an empty batch returns 0 without calling
    // useConnection or checking the transaction.
    const QList<ParamSet> sets = d->sets.take(d->connection->transactionsEnded());
    if (sets.isEmpty())
        return 0;
    Connection& conn = *d->connection;
    conn.useConnection();
    conn.requireLiveTransaction();
    const db::ArrayRequest request{conn, d->name, d->sql, sets};
    return conn.runStatement(false, [&] { return conn.d->session->executeArray(request); });
}

} // namespace platform
