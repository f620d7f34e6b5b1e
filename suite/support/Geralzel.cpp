// Where the module's database is (unit Geralzel).
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "suite/support/ZelIni.h"

namespace Geralzel {

QString demoDatabasePath()
{
    return platform::hostFilePath(QStringLiteral("Dados/demo.db"));
}

QString zelIniPath()
{
    return platform::hostSettingsFile(QStringLiteral("ZEL.INI"));
}

// ZEL.INI beside the host:
//   [Conexao]
//   String=Provider=SQLOLEDB;Data Source=srv,1433;Initial Catalog=loja;...
// DELIVERY_CONNECTION, when set, wins over the file so that a store can be
// pointed elsewhere for a run. The demo database serves only a host that
// names no database at all: a file that cannot be read, or whose [Conexao]
// lacks its String, stops the start, so that a shift is never recorded in the
// demo store by mistake.
QString _GetStringConexZel(const QString& vazio)
{
    Q_UNUSED(vazio);
    const QString fromEnv = qEnvironmentVariable("DELIVERY_CONNECTION").trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv;

    const ZelIni ini = ZelIni::read(zelIniPath());
    const QString section = QStringLiteral("Conexao");
    const QString key = QStringLiteral("String");
    if (!ini.unreadable().isEmpty())
        throw platform::EDatabaseError(
            QStringLiteral("O arquivo de configuração %1 não pôde ser lido: %2. A conexão com o banco de dados "
                           "(seção [%3], chave %4) não foi lida e a tela não abre. Salve o arquivo como texto "
                           "(UTF-8 ou ANSI) e abra a tela de novo.")
                .arg(ini.path(), ini.unreadable(), section, key));
    if (ini.hasSection(section)) {
        const QString fromFile = ini.value(section, key).value_or(QString()).trimmed();
        if (fromFile.isEmpty())
            throw platform::EDatabaseError(
                QStringLiteral("O arquivo de configuração %1 tem a seção [%2], mas nela a chave %3 (a conexão com o "
                               "banco de dados) falta, está vazia ou está escrita de outro modo. A tela não abre: "
                               "escreva em %3= a conexão do banco de dados da loja.")
                    .arg(ini.path(), section, key));
        return fromFile;
    }

    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(demoDatabasePath());
}

} // namespace Geralzel
