#include "suite/host/IntegrationCommands.h"

#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "platform/MemTable.h"
#include "suite/host/ParametrosDemo.h"

#include <QFileInfo>

#include <cstdio>

namespace IntegrationCommands {

namespace {

using EnviaLoggiFn = void (*)(const QString&, const QString&, const QString&);
using EnviaRotFn = void (*)(const QString&, const QString&, const QString&, const QString&);

void diz(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

} // namespace

bool ehComando(const QStringList& args)
{
    return !args.isEmpty() && (args[0] == QLatin1String("--pedido-loggi") || args[0] == QLatin1String("--pedido-rot"));
}

int executa(const QStringList& args, QLibrary& modulo)
{
    const bool loggi = args[0] == QLatin1String("--pedido-loggi");
    if ((loggi && args.size() != 2) || (!loggi && args.size() != 3)) {
        diz(QStringLiteral("Uso: ZelHost --pedido-loggi NUMERO | --pedido-rot S|F NUMERO"));
        return 2;
    }

    const QString arquivo = platform::hostFilePath(ParametrosDemo::nomeArquivo());
    if (!QFileInfo::exists(arquivo)) {
        diz(QStringLiteral("ZelHost: %1 não encontrado.").arg(arquivo));
        return 1;
    }
    QString filial, loja;
    try {
        platform::MemTable parametros(QStringLiteral("cdsParametrosZel"));
        parametros.loadFromFile(arquivo);
        parametros.first();
        filial = parametros.asString(QStringLiteral("CDFILIAL"));
        loja = parametros.asString(QStringLiteral("CDLOJA"));
    } catch (const platform::Exception& e) {
        diz(QStringLiteral("ZelHost: %1").arg(e.message()));
        return 1;
    }

    if (loggi) {
        auto envia = reinterpret_cast<EnviaLoggiFn>(modulo.resolve("EnviarPedidoLoggi"));
        if (!envia) {
            diz(QStringLiteral("ZelHost: EnviarPedidoLoggi não encontrada no módulo."));
            return 1;
        }
        envia(filial, loja, args[1]);
    } else {
        auto envia = reinterpret_cast<EnviaRotFn>(modulo.resolve("EnviarPedidoRot"));
        if (!envia) {
            diz(QStringLiteral("ZelHost: EnviarPedidoRot não encontrada no módulo."));
            return 1;
        }
        envia(filial, loja, args[2], args[1].toUpper());
    }
    return 0;
}

} // namespace IntegrationCommands
