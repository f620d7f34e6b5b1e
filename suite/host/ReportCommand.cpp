#include "suite/host/ReportCommand.h"

#include "suite/host/HostParameters.h"

#include "platform/ControlCharacters.h"

#include <cstdio>

namespace ReportCommand {

namespace {

using RelatorioFn = int (*)(const QString&, const QString&, QString&);

// The report carries the store's data: a NUL in a courier's name must not
// end the text, nor an ESC drive the terminal or the printer it is piped to.
// Every byte is written, or the command fails.
bool escreve(std::FILE* saida, const QString& texto)
{
    const QByteArray bytes = platform::printableLines(texto).toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), saida) == size_t(bytes.size())
           && std::fflush(saida) == 0 && !std::ferror(saida);
}

void diz(const QString& texto)
{
    escreve(stderr, texto + u'\n');
}

} // namespace

bool ehComando(const QStringList& args)
{
    return !args.isEmpty() && args[0] == QLatin1String("--relatorio-entregadores");
}

int executa(const QStringList& args, QLibrary& modulo)
{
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
    if (relatorio(filial, comData ? args[2] : QString(), texto) != 0) {
        diz(QStringLiteral("ZelHost: %1").arg(texto));
        return 1;
    }
    if (!escreve(stdout, texto)) {
        diz(QStringLiteral("ZelHost: o relatório não pôde ser escrito inteiro na saída padrão."));
        return 1;
    }
    return 0;
}

} // namespace ReportCommand
