#pragma once
// The tests that run PostgreSQL servers of their own (a server to restart, a
// primary with its standby) drive them through scripts/with-postgres.sh.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pgscript {

inline QString script()
{
    return QStringLiteral(SOURCE_ROOT "/scripts/with-postgres.sh");
}

inline bool postgresInstalled()
{
    QProcess find;
    find.start(QStringLiteral("sh"),
               {QStringLiteral("-c"), QStringLiteral("ls /usr/lib/postgresql/*/bin/initdb || command -v initdb")});
    return find.waitForFinished(10000) && find.exitCode() == 0;
}

// The script's last line of output (the connection string where it prints one).
inline QString runScript(const QString& action, const QString& folder, bool* ok = nullptr)
{
    QProcess p;
    p.start(script(), {action, folder});
    const bool done = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done)
        qWarning("%s %s: %s", qPrintable(action), qPrintable(folder), p.readAllStandardError().constData());
    if (ok)
        *ok = done;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace pgscript
