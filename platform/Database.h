#pragma once
// Database access over QtSql: the adc… connection, adq… read-only queries,
// acm… commands and dsp… providers. SQLite through the QSQLITE driver; SQL
// Server, Oracle (and any other ODBC source) through QODBC.
#include "ConnectionString.h"
#include "DataPacket.h"
#include "Exceptions.h"
#include "db/ServerWaits.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class QSqlQuery;
class QSqlError;

namespace platform {

class Connection {
public:
    explicit Connection(const QString& name = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString name() const;
    void setConnectionString(const QString& cs);
    QString connectionString() const;

    // Handlers run around open(): BeforeConnect may set the connection string.
    std::function<void(Connection&)> beforeConnect;
    std::function<void(Connection&)> afterConnect;

    // SQLite: open() refuses a file that does not exist unless this is set
    // (the demo database is created on purpose, never by accident).
    void setCreateIfMissing(bool on);
    bool createIfMissing() const;

    // SQLite: how long a statement waits for another terminal's write
    // before the operator is told the file is busy (kSqliteWriteWait).
    void setWriteWait(std::chrono::milliseconds wait);

    void open(); // throws EDatabaseError (no credentials in the text)
    void close();
    bool connected() const;
    void setConnected(bool on) { on ? open() : close(); }

    DbProduct product() const; // of the database behind the open connection
    QString databaseDisplayName() const;

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // Servers: every wait on them bounded (login, statement, lock, a stalled
    // transaction, a quiet link); taken at the next open.
    void setServerWaits(const ServerWaits& waits);
    const ServerWaits& serverWaits() const;

    // Runs a statement that is part of the connection's own set-up (PRAGMA…).
    void executeDirect(const QString& sql);

    QSqlDatabase database() const;
    // The driver's own text of an error, without credentials.
    QString errorText(const QSqlError& error) const;
    // The error a failed statement raises. On a server connection whose link
    // is gone it says so, and the next statement outside a transaction opens
    // the connection anew.
    EDatabaseError statementFailure(const QSqlError& error);

private:
    // Before each statement: reopens a lost connection, refuses a closed one.
    void useConnection();
    bool runAgainAfterLoss(bool reads);
    // Runs one statement of this connection's; one the lost link stopped runs
    // once more where that is safe (a read outside a transaction, or the
    // first statement of one). Defined in ConnectionImpl.h.
    template <typename Run>
    auto runStatement(bool reads, Run run) -> decltype(run());
    void noteStatement();
    quint64 transactionsEnded() const;
    void requireLiveTransaction() const;
    void noteFailure();

    // They run through the connection's session.
    friend class Query;
    friend class Command;

    struct Impl;
    std::unique_ptr<Impl> d;
};

// What the operator must still read of an action that was recorded: a
// commit the server kept without its standby's confirmation. Left by the
// connection that committed, taken (and so cleared) by the screen once the
// call that ran it has answered.
QString takeServerNotice();

// Read-only, forward query with named :P_… parameters bound as text (or as
// date-time when declared so). Its result is read whole when it opens.
class Query {
public:
    Query(Connection& connection, const QString& name);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QString name() const;
    Connection& connection() const;
    void setSql(const QString& sql);
    QString sql() const;

    // Called once before the first open (the SQL storage objects hook here).
    std::function<void(Query&)> beforeFirstOpen;

    void declareDateTimeParam(const QString& name);
    void setParam(const QString& name, const QString& value); // as text
    void setParamDateTime(const QString& name, const QDateTime& value);
    void clearParams();

    // Persistent fields: only those reach the packet, at their sizes and
    // types; FieldDef::origin names the source column when renamed. A declared
    // field the statement does not return is an error at open.
    void setPersistentFields(const QList<FieldDef>& fields);
    const QList<FieldDef>& persistentFields() const;

    void open(); // throws EDatabaseError
    void close();
    bool active() const;
    // For a query opened again and again on tables that change little (the
    // board, every minute): its last rows outlive close, and the next open
    // shares each row read again unchanged with them instead of making it
    // anew (SQLite). They go at the end of that open.
    void setReusesUnchangedRows(bool on);

    // Result of the open query.
    const QList<FieldDef>& fields() const;
    int rowCount() const;
    bool isEmpty() const;
    // Current row is the first; value of a field there (null when no row).
    QVariant fieldValue(const QString& field) const;
    QString fieldAsString(const QString& field) const;
    DataPacket packet() const;

    // The parameters as set now become the next set of an array; they stay
    // set, so the next set names only what differs.
    void addParamSet();
    qsizetype paramSetCount() const;
    // Runs the query once for each set added, in their order, as one array
    // of parameters where the driver returns a result for each set (one
    // exchange with a server), and forgets the sets. The text of `field` in
    // each set's first row, empty where a set finds no row or a null; the
    // query itself stays closed. Throws EDatabaseError.
    QStringList firstTextsOfSets(const QString& field);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Update statement with named parameters and no time-out.
class Command {
public:
    Command(Connection& connection, const QString& name);
    ~Command();
    QString name() const;
    void setSql(const QString& sql);
    QString sql() const;
    void declareDateTimeParam(const QString& name);
    void setParam(const QString& name, const QString& value);
    void setParamDateTime(const QString& name, const QDateTime& value);
    void clearParams();
    // A refusal of this statement inside a transaction undoes only the
    // statement, on every product (PostgreSQL would undo the transaction).
    void setUndoesOnlyItself(bool on);
    int execute(); // rows affected; throws EDatabaseError

    // The parameters as set now become the next set of an array; they stay
    // set, so the next set names only what differs.
    void addParamSet();
    qsizetype paramSetCount() const;
    // Runs the statement once for each set added, in their order, as one
    // array of parameters where the driver takes one (one exchange with a
    // server instead of one a set), and forgets the sets. Rows affected,
    // all sets together; a set that fails fails the call (inside a
    // transaction, roll it back). Throws EDatabaseError.
    int executeSets();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Turns an open query into a data packet.
class Provider {
public:
    Provider(Query& query, const QString& name = {});
    QString name() const;
    DataPacket getPacket() const; // throws EDatabaseError when the query is not open
    QVariant getData() const { return getPacket().toVariant(); }

private:
    Query& m_query;
    QString m_name;
};

} // namespace platform
