// Where the module's database is (unit Geralzel).
#include "contracts/Support.h"
#include "platform/HostPaths.h"

#include <QSettings>

namespace Geralzel {

QString demoDatabasePath() { return platform::hostFilePath(QStringLiteral("Dados/demo.db")); }

// ZEL.INI beside the host:
//   [Conexao]
//   String="Provider=SQLOLEDB;Data Source=srv,1433;Initial Catalog=loja;..."
// (quoted: unquoted commas would split the value). DELIVERY_CONNECTION, when
// set, wins over the file so that a store can be pointed elsewhere for a run.
QString _GetStringConexZel(const QString& vazio)
{
    const QString fromEnv = qEnvironmentVariable("DELIVERY_CONNECTION").trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv;

    const QSettings ini(platform::hostFilePath(QStringLiteral("ZEL.INI")), QSettings::IniFormat);
    const QVariant value = ini.value(QStringLiteral("Conexao/String"));
    const QString fromFile = (value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                       : value.toString())
                                 .trimmed();
    if (!fromFile.isEmpty())
        return fromFile;

    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(demoDatabasePath());
}

} // namespace Geralzel
