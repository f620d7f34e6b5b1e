/*
 * Handles the command-line courier report. ehComando looks only at the first argument; executa
 * then checks the whole list, gets branch and store from HostParameters and calls the function the
 * module exports. Messages go to stderr, so stdout carries nothing but the report.
 */
#include "suite/host/ReportCommand.h"

#include "suite/host/HostParameters.h"

#include <cstdio>

namespace ReportCommand {

namespace {

using RelatorioFn = int (*)(const QString&, const QString&, QString&);

void diz(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

} // namespace

bool ehComando(const QStringList& args)
{
    return !args.isEmpty() && args[0] == QLatin1String("--relatorio-entregadores");
}

int executa(const QStringList& args, QLibrary& modulo)
{
    // Accepts the switch alone or the switch, --data and a value. Two arguments, as when the date
    // is left out, give the usage text and exit code 2.
    const bool comData = args.size() == 3 && args[1] == QLatin1String("--data");
    if (args.size() != 1 && !comData) {
        diz(QStringLiteral("Uso: ZelHost --relatorio-entregadores [--data AAAA-MM-DD]"));
        return 2;
    }
    QString filial, loja, erro;
    if (!HostParameters::filialELoja(filial, loja, erro)) {
        diz(erro);
        return 1;
    }
    auto relatorio = reinterpret_cast<RelatorioFn>(modulo.resolve("RelatorioEntregadores"));
    if (!relatorio) {
        diz(QStringLiteral("ZelHost: RelatorioEntregadores não encontrada no módulo."));
        return 1;
    }
    QString texto;
    // The same string brings back the report on zero and the error text otherwise.
    if (relatorio(filial, comData ? args[2] : QString(), texto) != 0) {
        diz(QStringLiteral("ZelHost: %1").arg(texto));
        return 1;
    }
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace ReportCommand
