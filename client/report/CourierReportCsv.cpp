/*
 * Writes the couriers' report as semicolon-separated text, one line per order, and saves it to
 * disk. csv walks couriers, trips and orders in the report's own order, passing database texts
 * through campo and formatting amounts and times in fixed forms that do not follow the machine's
 * regional settings. grava puts the resulting bytes into a file and throws platform::Exception
 * when it cannot be created or written.
 */
#include "client/report/CourierReportCsv.h"

#include "platform/ControlCharacters.h"
#include "platform/Exceptions.h"

#include <QSaveFile>

#include <algorithm>

namespace CourierReportCsv {

namespace {

// A text from the database without its control characters, quoted when it
// holds the separator or a quote; one a spreadsheet would run as a formula
// is kept as text.
QString campo(const QString& valor)
{
    QString t = std::any_of(valor.begin(), valor.end(), platform::isControlCharacter) ? platform::printable(valor)
                                                                                      : valor;
    // Checked after the control characters are gone, since their removal can bring one of these
    // signs to the front, and before quoting, which would put a quote there instead.
    if (!t.isEmpty() && QStringLiteral("=+-@").contains(t.front()))
        t.prepend(u'\'');
    // Quotes inside are doubled before the outer pair is added, so a"b becomes "a""b".
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        return u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

QString numero(qint64 centavos)
{
    // The sign is split off because -5 / 100 is 0 and would lose it: -5 cents must come out as
    // "-0,05".
    const qint64 a = centavos < 0 ? -centavos : centavos;
    return QStringLiteral("%1%2,%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString momento(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// The order of the tests decides: a ticket closed before the departure reads as inconsistent, not
// as ended at closing.
QString situacao(const CourierReport::Pedido& p)
{
    if (p.emRota())
        return QStringLiteral("em rota");
    if (p.inconsistente())
        return QStringLiteral("horário inconsistente");
    if (p.encerradoNoFechamento())
        return QStringLiteral("fim no fechamento");
    return QStringLiteral("chegou");
}

} // namespace

QByteArray csv(const CourierReport::Relatorio& r)
{
    // Headings and the values below are matched by position alone, so a column added or moved here
    // must change in both lists.
    const QStringList cabecalho{QStringLiteral("Entregador"),
                                QStringLiteral("Código"),
                                QStringLiteral("Entrega"),
                                QStringLiteral("Pedido"),
                                QStringLiteral("Caixa"),
                                QStringLiteral("Venda"),
                                QStringLiteral("Saída"),
                                QStringLiteral("Chegada"),
                                QStringLiteral("Fechamento"),
                                QStringLiteral("Situação"),
                                QStringLiteral("Tempo (min)"),
                                QStringLiteral("Atraso (min)"),
                                QStringLiteral("Formas de pagamento"),
                                QStringLiteral("Valor recebido"),
                                QStringLiteral("Dinheiro"),
                                QStringLiteral("Troco"),
                                QStringLiteral("Taxa de entrega"),
                                QStringLiteral("Valor do pedido")};
    QString out = cabecalho.join(u';') + QStringLiteral("\r\n");
    // A courier without trips yields no line.
    for (const CourierReport::Entregador& e : r.entregadores) {
        for (const CourierReport::Viagem& v : e.viagens) {
            for (const CourierReport::Pedido& p : v.pedidos) {
                QString tempo;
                // Left empty where no time can be told. The value rounds to the nearest minute
                // while lateness rounds up, so 2101 s against a limit of 35 minutes shows 35 and
                // 1. An order still out can show lateness with no time.
                if (!p.emRota() && !p.inconsistente() && p.saidaMs != CourierReport::kSemHora)
                    tempo = QString::number(((p.fimMs() - p.saidaMs) / 1000 + 30) / 60);
                const QStringList linha{campo(e.nome),
                                        campo(e.codigo),
                                        campo(v.entrega),
                                        campo(p.rotulo),
                                        campo(p.caixa),
                                        campo(p.venda),
                                        momento(p.saida),
                                        momento(p.chegada),
                                        momento(p.fechamento),
                                        situacao(p),
                                        tempo,
                                        p.atrasado ? QString::number(p.minutosAlem) : QString(),
                                        campo(p.formas.join(QStringLiteral(", "))),
                                        numero(p.recebidoCentavos),
                                        numero(p.dinheiroCentavos),
                                        numero(p.trocoCentavos),
                                        numero(p.taxaCentavos),
                                        numero(p.valorCentavos())};
                out += linha.join(u';') + QStringLiteral("\r\n");
            }
        }
    }
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding and show the accents
    // properly.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void grava(const CourierReport::Relatorio& relatorio, const QString& arquivo)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves an existing file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw platform::Exception(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QByteArray dados = csv(relatorio);
    // A short write throws without reaching commit, and the unfinished data is dropped when f is
    // destroyed.
    if (f.write(dados) != dados.size() || !f.commit())
        throw platform::Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}

} // namespace CourierReportCsv
