/*
 * Runs one courier operation of the loaded module from the command line. The caller asks ehComando
 * first and passes the same arguments to executa, which checks their count, reads branch and store
 * from the parameter file, resolves the exported function by name and calls it.
 */
#include "suite/host/IntegrationCommands.h"

#include "suite/host/HostParameters.h"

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
    // Reads args[0] unchecked, so the list must not be empty; ehComando has already ruled that
    // out.
    const bool loggi = args[0] == QLatin1String("--pedido-loggi");
    if ((loggi && args.size() != 2) || (!loggi && args.size() != 3)) {
        diz(QStringLiteral("Uso: ZelHost --pedido-loggi NUMERO | --pedido-rot S|F NUMERO"));
        return 2;
    }

    QString filial, loja, erro;
    if (!HostParameters::filialELoja(filial, loja, erro)) {
        diz(erro);
        return 1;
    }

    if (loggi) {
        // The cast is not checked against the module: EnviaLoggiFn has to match the exported
        // function's parameters and calling convention exactly.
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
        // The command line and the function order these differently: "--pedido-rot f 123" passes
        // "123" third and "F" last.
        envia(filial, loja, args[2], args[1].toUpper());
    }
    // The functions are called as returning nothing, so 0 means only that the call was made and
    // came back.
    return 0;
}

} // namespace IntegrationCommands
