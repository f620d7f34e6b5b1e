/*
 * Tells whether the connection in force is the embedded demo database, prepares that database with
 * its parameter file, and writes parameter files with overrides. Both writers start from the same
 * demo terminal values.
 */
#include "suite/host/HostSetup.h"

#include "contracts/Support.h"
#include "db/DemoDatabase.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "suite/host/ParametrosDemo.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace HostSetup {

bool usaBancoDemo()
{
    try {
        // The whole text must match, so the same file named by another path does not count as the
        // demo.
        return Geralzel::_GetStringConexZel(QString())
               == QStringLiteral("Provider=SQLite;Data Source=%1").arg(Geralzel::demoDatabasePath());
    } catch (const platform::Exception&) {
        // A ZEL.INI that names no usable connection: the module's start says
        // so; nothing is prepared meanwhile.
        return false;
    }
}

void preparaDemo()
{
    const QString banco = Geralzel::demoDatabasePath();
    QDir().mkpath(QFileInfo(banco).absolutePath());
    DemoDb::ensureDemoDatabase(banco);

    const QString parametros = platform::hostSettingsFile(ParametrosDemo::nomeArquivo());
    // An existing file is kept, with whatever settings it holds.
    if (!QFileInfo::exists(parametros))
        ParametrosDemo::pacote(ParametrosDemo::terminalDemo()).saveToFile(parametros);
}

void escreveParametros(const QString& arquivo, const QStringList& trocas)
{
    QVariantMap valores = ParametrosDemo::terminalDemo();
    for (const QString& troca : trocas) {
        const qsizetype igual = troca.indexOf(QLatin1Char('='));
        if (igual <= 0)
            throw platform::Exception(QStringLiteral("Parâmetro inválido \"%1\": use CAMPO=VALOR.").arg(troca));
        // The first '=' splits, so "cdloja=02" stores "02" under CDLOJA; a repeated field keeps
        // its last value.
        valores.insert(troca.left(igual).trimmed().toUpper(), troca.mid(igual + 1));
    }
    ParametrosDemo::pacote(valores).saveToFile(arquivo);
}

} // namespace HostSetup
