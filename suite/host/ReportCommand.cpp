#include "suite/host/ReportCommand.h"

#include "suite/host/HostParameters.h"

#include "platform/ControlCharacters.h"

#include <cstdio>

namespace ReportCommand {

namespace {

using RelatorioFn = int (*)(const QString&, const QString&, const QString&, const QString&, const QString&, QString&);

const char* const kUso = "Uso: ZelHost --relatorio-entregadores [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--csv ARQUIVO]";

struct Opcoes {
    QString de, ate, csv;
};

// --de and --ate bound the period (one day when only one is given);
// --data DIA is the one day DIA; --csv writes the CSV form to a file.
bool leOpcoes(const QStringList& args, Opcoes& o)
{
    for (qsizetype i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return false;
        const QString& nome = args[i];
        QString* destino = nome == QLatin1String("--de")    ? &o.de
                           : nome == QLatin1String("--ate") ? &o.ate
                           : nome == QLatin1String("--csv") ? &o.csv
                                                            : nullptr;
        if (nome == QLatin1String("--data")) {
            if (!o.de.isEmpty() || !o.ate.isEmpty())
                return false;
            o.de = o.ate = args[i + 1];
            continue;
        }
        if (!destino || !destino->isEmpty())
            return false;
        *destino = args[i + 1];
    }
    if (o.de.isEmpty())
        o.de = o.ate;
    return true;
}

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
    Opcoes opcoes;
    if (!leOpcoes(args, opcoes)) {
        diz(QString::fromLatin1(kUso));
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
    if (relatorio(filial, loja, opcoes.de, opcoes.ate, opcoes.csv, texto) != 0) {
        diz(QStringLiteral("ZelHost: %1").arg(texto));
        return 1;
    }
    if (!opcoes.csv.isEmpty()) {
        diz(QStringLiteral("ZelHost: relatório gravado em %1").arg(opcoes.csv));
        return 0;
    }
    if (!escreve(stdout, texto)) {
        diz(QStringLiteral("ZelHost: o relatório não pôde ser escrito inteiro na saída padrão."));
        return 1;
    }
    return 0;
}

} // namespace ReportCommand
