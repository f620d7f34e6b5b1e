// Where the module's database is (unit Geralzel).
#include "contracts/Support.h"
#include "platform/CodePage.h"
#include "platform/HostPaths.h"

#include <QFile>
#include <QStringDecoder>

namespace Geralzel {

QString demoDatabasePath() { return platform::hostFilePath(QStringLiteral("Dados/demo.db")); }

namespace {

// The file as the store wrote it: UTF-8, or the configured code page when it
// is not valid UTF-8.
QString iniText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? platform::fromCodePage(bytes) : text;
}

// A value exactly as written, read without QSettings: its escapes would turn
// a "\b" in a password into a backspace, and it takes an unquoted ';' for a
// comment and an unquoted ',' for a list separator, both everywhere in
// connection strings. A value in double quotes is what stands between them.
QString iniValue(const QString& file, const QString& section, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString current;
    for (const QString& raw : iniText(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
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
        const qsizetype close = value.lastIndexOf(QLatin1Char('"'));
        if (value.startsWith(QLatin1Char('"')) && close > 0)
            return value.mid(1, close - 1);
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

    const QString fromFile =
        iniValue(platform::hostFilePath(QStringLiteral("ZEL.INI")), QStringLiteral("Conexao"), QStringLiteral("String"))
            .trimmed();
    if (!fromFile.isEmpty())
        return fromFile;

    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(demoDatabasePath());
}

} // namespace Geralzel
