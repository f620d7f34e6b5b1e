// Where the module's database is (unit Geralzel).
#include "contracts/Support.h"
#include "platform/HostPaths.h"

#include <QFile>
#include <QSettings>

namespace Geralzel {

QString demoDatabasePath() { return platform::hostFilePath(QStringLiteral("Dados/demo.db")); }

namespace {

// QSettings takes an unquoted ';' for the start of a comment and an unquoted
// ',' for a list separator, and both are everywhere in connection strings. A
// value written by hand without quotes is therefore taken as it stands in the
// file; a quoted one (as QSettings writes it) goes through QSettings.
QString rawIniValue(const QString& file, const QString& section, const QString& key, bool& quoted)
{
    quoted = false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString current;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        quoted = value.startsWith(QLatin1Char('"'));
        return value;
    }
    return QString();
}

} // namespace

// ZEL.INI beside the host:
//   [Conexao]
//   String=Provider=SQLOLEDB;Data Source=srv,1433;Initial Catalog=loja;...
// DELIVERY_CONNECTION, when set, wins over the file so that a store can be
// pointed elsewhere for a run.
QString _GetStringConexZel(const QString& vazio)
{
    const QString fromEnv = qEnvironmentVariable("DELIVERY_CONNECTION").trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv;

    const QString file = platform::hostFilePath(QStringLiteral("ZEL.INI"));
    bool quoted = false;
    QString fromFile = rawIniValue(file, QStringLiteral("Conexao"), QStringLiteral("String"), quoted);
    if (quoted) {
        const QSettings ini(file, QSettings::IniFormat);
        const QVariant value = ini.value(QStringLiteral("Conexao/String"));
        fromFile = (value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                             : value.toString())
                       .trimmed();
    }
    if (!fromFile.isEmpty())
        return fromFile;

    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(demoDatabasePath());
}

} // namespace Geralzel
