#pragma once
// What an ODBC driver says of a failure: its records (state, native code,
// text), read once, and what they mean to the module: a lost link, a wait
// that ran out, a row another session holds.
#include <QByteArray>
#include <QList>
#include <QString>

#include <sql.h>

namespace platform::odbc {

struct DiagRecord {
    QByteArray state; // SQLSTATE, five characters
    int native = 0;
    QString text;
};

QList<DiagRecord> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

enum class FailureKind {
    Other,
    LinkLost,     // 08xxx: the connection no longer leads anywhere
    TimedOut,     // the statement's bound ran out (HYT00, a cancel for a time-out)
    LockTimedOut, // a row another session holds stayed locked past the lock bound
};

FailureKind classify(const QList<DiagRecord>& records);

// A commit whose wait for a synchronous standby was cancelled says so in a
// warning: it stands on the server it ran on, the standby has not confirmed
// it (PostgreSQL: "canceling wait for synchronous replication …").
bool committedLocallyOnly(const QList<DiagRecord>& records);

// The operator's text: the server's own message (psqlODBC's wrapping and
// context lines taken away), every record once.
QString failureText(const QList<DiagRecord>& records);

// psqlODBC wraps the server's message: "ERROR:  text" with DETAIL, HINT and
// CONTEXT lines, then ";\nError while executing the query".
QString serverText(const QString& text);

} // namespace platform::odbc
