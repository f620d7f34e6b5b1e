/*
 * Turns the diagnostic records on an ODBC handle into a list that the other functions read without
 * touching the driver again. From that list come a failure kind, a check for a commit confirmed
 * only locally, and the text shown to the operator. No state is kept between calls. The records
 * have to be read before another ODBC call on the same handle, which would discard them.
 */
#include "OdbcDiagnostics.h"

#include <QStringList>

#include <sqlext.h>

namespace platform::odbc {

QList<DiagRecord> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QList<DiagRecord> out;
    if (!handle)
        return out;
    // ODBC numbers records from 1. Reading ends at the first number without a record, or after
    // eight.
    for (SQLSMALLINT i = 1; i <= 8; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[2048];
        SQLSMALLINT length = 0;
        // The wide call takes the buffer's size in characters, not bytes.
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, text, SQLSMALLINT(std::size(text)),
                                            &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        DiagRecord r;
        r.state = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5).toLatin1();
        r.native = int(native);
        // The driver reports the full length even when it cut the text: a message of 3000 units
        // yields the 2047 that fit before the terminator.
        r.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                    qMin<qsizetype>(length, qsizetype(std::size(text)) - 1));
        out << r;
    }
    return out;
}

// The first record that matches a rule decides, so the driver's order counts. Within a record,
// locks are tested before time-outs: HYT00 with native code 1222 gives LockTimedOut.
FailureKind classify(const QList<DiagRecord>& records)
{
    for (const DiagRecord& r : records) {
        const QByteArray& s = r.state;
        const QString lower = r.text.toLower();
        if (s.startsWith("08"))
            return FailureKind::LinkLost;
        // PostgreSQL's lock_not_available, SQL Server's lock time-out (1222),
        // Oracle's resource busy (54, 30006).
        if (s == "55P03" || r.native == 1222 || r.native == 54 || r.native == 30006
            || lower.contains(QLatin1String("lock timeout")))
            return FailureKind::LockTimedOut;
        if (s == "HYT00" || s == "HYT01" || lower.contains(QLatin1String("statement timeout"))
            || lower.contains(QLatin1String("canceling statement due to statement timeout")))
            return FailureKind::TimedOut;
        // psqlODBC reports a link the server or the network dropped so.
        if (lower.contains(QLatin1String("server closed the connection"))
            || lower.contains(QLatin1String("could not send data to server"))
            || lower.contains(QLatin1String("could not receive data from server"))
            || lower.contains(QLatin1String("no connection to the server"))
            || lower.contains(QLatin1String("the connection has been lost"))
            || lower.contains(QLatin1String("terminating connection")))
            return FailureKind::LinkLost;
    }
    return FailureKind::Other;
}

bool committedLocallyOnly(const QList<DiagRecord>& records)
{
    for (const DiagRecord& r : records) {
        const QString lower = r.text.toLower();
        if (lower.contains(QLatin1String("canceling wait for synchronous replication"))
            || lower.contains(QLatin1String("already committed locally")))
            return true;
    }
    return false;
}

// "ERROR:  duplicate key;\nError while executing the query" becomes "duplicate key"; DETAIL and
// HINT lines stay.
QString serverText(const QString& text)
{
    QStringList kept;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("Error while ")) || line.startsWith(QLatin1String("CONTEXT:")))
            continue;
        if (line.endsWith(u';'))
            line.chop(1);
        if (line.startsWith(QLatin1String("ERROR:")) || line.startsWith(QLatin1String("FATAL:")))
            line = line.mid(6).trimmed();
        if (!line.isEmpty())
            kept << line;
    }
    // If every line was dropped, the text is returned as it came.
    return kept.isEmpty() ? text : kept.join(u'\n');
}

QString failureText(const QList<DiagRecord>& records)
{
    QStringList texts;
    for (const DiagRecord& r : records) {
        // unixODBC and the drivers put their names first: "[unixODBC][Driver]…".
        QString t = r.text;
        while (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            // Without this exit an unclosed bracket would loop forever, as mid(0) removes nothing.
            if (close < 0)
                break;
            t = t.mid(close + 1);
        }
        t = serverText(t.trimmed());
        // Compared after stripping, so records differing only in their prefixes count as one.
        if (!t.isEmpty() && !texts.contains(t))
            texts << t;
    }
    return texts.isEmpty() ? QStringLiteral("falha desconhecida do driver ODBC.") : texts.join(u'\n');
}

} // namespace platform::odbc
