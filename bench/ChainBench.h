#pragma once
// What the chain benches share: a failure that ends the run naming the
// bench, statements run outside the data service, and the server's
// connection string pointed at another database.
#include "platform/Database.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void benchDie(const char* bench, const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s: %s\n", bench, what, qPrintable(detail));
    std::exit(1);
}

inline void benchSqlExec(const char* bench, QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        benchDie(bench, "statement", q.lastError().text() + QStringLiteral(" in ") + sql);
}

// The first column of the statement's first row.
inline QVariant benchSqlValue(const char* bench, QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        benchDie(bench, "query", q.lastError().text() + QStringLiteral(" in ") + sql);
    return q.value(0);
}

inline QString withDatabase(QString server, const QString& database)
{
    static const QRegularExpression key(QStringLiteral(R"((^|;)\s*Database\s*=[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return server.contains(key) ? server.replace(key, QStringLiteral("\\1Database=%1").arg(database))
                                : server + QStringLiteral(";Database=%1;").arg(database);
}

// A statement on the server outside any store database (CREATE DATABASE, …).
inline void adminExec(const QString& server, const QString& sql)
{
    platform::Connection admin(QStringLiteral("adcAdmin"));
    admin.setConnectionString(server);
    admin.open();
    admin.executeDirect(sql);
}
