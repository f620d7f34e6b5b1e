/*
 * Lays out the couriers' report as fixed-width text for the slip printer. texto walks the report
 * courier by courier, and the helpers append to one Folha, which fits lines to kLargura; a single
 * Horas serves all trips. Text that comes from the data passes through limpo on its way to a line.
 * paraImpressora wraps the finished text in the printer's commands, and must come after that
 * cleaning, which would otherwise alter them.
 */
#include "client/report/CourierReportText.h"

#include "platform/ControlCharacters.h"
#include "platform/Formats.h"

namespace CourierReportText {

namespace {

using CourierReport::dinheiro;
using CourierReport::duracao;

// "hh:nn" in the machine's format, worked out once per minute of the day:
// a year's form writes hundreds of thousands of them.
class Horas {
public:
    QString operator()(const QDateTime& dt)
    {
        if (!dt.isValid())
            return platform::formatDateTime(QStringLiteral("hh:nn"), dt);
        const QTime t = dt.time();
        // The minute of the day is the index: 13:05 is 785 and 23:59 is 1439, the last of the 1440
        // entries. An empty entry has not been worked out yet. Date and seconds play no part, so
        // trips on different days share entries.
        QString& h = m_feitas[t.hour() * 60 + t.minute()];
        if (h.isEmpty())
            h = platform::formatDateTime(QStringLiteral("hh:nn"), dt);
        return h;
    }

private:
    QList<QString> m_feitas = QList<QString>(24 * 60);
};

// A text from the database, as paper takes it: no control byte of its own
// reaches the printer (the form's reset and cut are added after).
QString limpo(const QString& t)
{
    // One control character is enough to send the whole text through platform::printable.
    for (const QChar c : t)
        if (platform::isControlCharacter(c))
            return platform::printable(t);
    return t; // the usual case, as it is
}

// Gathers the form line by line; each line added ends in a line feed.
class Folha {
public:
    void linha(const QString& t)
    {
        // Cut first, then stripped of trailing spaces, so padded columns leave none at the end of
        // the line.
        QString l = t.left(kLargura);
        while (l.endsWith(u' '))
            l.chop(1);
        m_texto += l + u'\n';
    }
    void centro(const QString& t)
    {
        // The title has 25 characters, so on 42 columns it gets a margin of (42 - 25) / 2 = 8. A
        // text wider than the form gets no margin and is cut by linha.
        const qsizetype margem = qMax<qsizetype>(0, (kLargura - t.size()) / 2);
        linha(QString(margem, u' ') + t);
    }
    // A label on the left, its value on the right; a long label gives way.
    void par(const QString& rotulo, const QString& v)
    {
        // The value is never cut: the label is shortened to leave room for it and at least one
        // space. With a value of 10 characters on 42 columns, the label keeps up to 31.
        const QString esquerda = rotulo.left(qMax<qsizetype>(0, kLargura - v.size() - 1));
        m_texto += esquerda + QString(qMax<qsizetype>(1, kLargura - esquerda.size() - v.size()), u' ') + v + u'\n';
    }
    // Words over as many lines as they need.
    void paragrafo(const QString& t, int recuo = 0)
    {
        QString atual;
        for (const QString& palavra : t.split(u' ', Qt::SkipEmptyParts)) {
            // The 1 counts the space before the next word. A line is written only when it already
            // holds something, so an overlong word does not cause an empty line; linha cuts it.
            if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > kLargura - recuo) {
                linha(QString(recuo, u' ') + atual);
                atual.clear();
            }
            atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
        }
        if (!atual.isEmpty())
            linha(QString(recuo, u' ') + atual);
    }
    void traco(QChar c = u'-') { linha(QString(kLargura, c)); }
    void assinatura(const QString& quem)
    {
        m_texto += u'\n';
        const QString rotulo = quem + QStringLiteral(": ");
        // The underscores fill the rest of the width: "Caixa: " takes 7 columns and leaves 35 of
        // 42 for the signature.
        linha(rotulo + QString(kLargura - rotulo.size(), u'_'));
    }
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// Delivery (10), orders (10), departure (5), arrival (7), time (6); below
// it what the manager must see: lateness, an end at the closing, a clock
// that went wrong.
void viagem(Folha& f, Horas& hora, const CourierReport::Viagem& v)
{
    QStringList pedidos; // the orders, ten columns a line
    QString atual;
    for (const CourierReport::Pedido& p : v.pedidos) {
        // With the labels 101, 102 and 103, "101 102" takes 7 columns and a third would need 11,
        // so 103 starts a new line.
        if (!atual.isEmpty() && atual.size() + 1 + limpo(p.rotulo).size() > 10) {
            pedidos << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + limpo(p.rotulo);
    }
    // Added even when empty, so pedidos has at least one entry and first() below is valid for a
    // trip without orders.
    pedidos << atual;
    const auto segundos = v.segundos();
    const QString chegada = v.emRota() ? QStringLiteral("em rota") : hora(v.fim);
    const QString tempo = segundos ? duracao(*segundos) : v.inconsistente() ? QStringLiteral("?") : QString();
    // The widths and the four spaces between them make 10+1+10+1+5+1+7+1+6 = 42, in step with the
    // heading texto writes. The first two columns are cut to size as well as padded, so a long
    // code cannot push the times aside.
    f.linha(limpo(v.entrega).leftJustified(10, u' ', true) + u' ' + pedidos.first().leftJustified(10, u' ', true) + u' '
            + hora(v.saida).leftJustified(5) + u' ' + chegada.leftJustified(7) + u' ' + tempo.rightJustified(6));
    // Further orders start at column 11, below the first ones, past the delivery and its space.
    for (qsizetype i = 1; i < pedidos.size(); ++i)
        f.linha(QString(11, u' ') + pedidos.at(i));
    const QString recuo(11, u' ');
    // Lateness has its own line and can appear beside either note below. Of those two only one is
    // written, and inconsistent times take precedence.
    if (v.atrasada())
        f.linha(recuo + QStringLiteral("ATRASADA +%1 min").arg(v.minutosAlem()));
    if (v.inconsistente())
        f.linha(recuo + QStringLiteral("horário inconsistente"));
    else if (v.encerradaNoFechamento())
        f.linha(recuo + QStringLiteral("fim no fechamento da venda"));
}

// Shared by each courier and the final total, so both show the same lines in the same order.
void dinheiroDe(Folha& f, const CourierReport::Entregador& e)
{
    f.linha(QStringLiteral("Formas de pagamento:"));
    if (e.formas.isEmpty())
        f.linha(QStringLiteral("  nenhuma"));
    for (const CourierReport::Forma& forma : e.formas)
        f.par(QStringLiteral("  %1 (%2)").arg(limpo(forma.nome)).arg(forma.quantidade), dinheiro(forma.centavos));
    f.par(QStringLiteral("Valor dos pedidos:"), dinheiro(e.valorPedidosCentavos));
    f.par(QStringLiteral("Dinheiro recebido:"), dinheiro(e.dinheiroCentavos));
    f.par(QStringLiteral("Troco levado:"), dinheiro(e.trocoCentavos));
    f.par(QStringLiteral("Taxas de entrega:"), dinheiro(e.taxasCentavos));
}

} // namespace

QString texto(const CourierReport::Relatorio& r)
{
    Folha f;
    Horas hora;
    f.centro(QStringLiteral("Relatório de Entregadores"));
    const QString periodo = r.umDia() ? QStringLiteral("Dia: ") + platform::dateToStr(r.de)
                                      : QStringLiteral("De %1 a %2")
                                            .arg(platform::dateToStr(r.de), platform::dateToStr(r.ate));
    f.par(QStringLiteral("Filial: %1 Loja: %2").arg(limpo(r.filial), limpo(r.loja)), periodo);
    f.linha(QStringLiteral("Emitido em ") + platform::dateTimeToStr(r.emitidoEm));
    f.linha(QStringLiteral("Atrasado: mais de %1 min fora da loja").arg(r.ajustes.limiteMinutos));
    f.paragrafo(r.ajustes.regra().join(u' '));
    f.traco(u'=');
    for (const CourierReport::Entregador& e : r.entregadores) {
        f.linha(e.codigo.isEmpty() ? limpo(e.nome) : QStringLiteral("%1 (%2)").arg(limpo(e.nome), limpo(e.codigo)));
        if (e.viagens.isEmpty()) {
            f.linha(r.umDia() ? QStringLiteral("Nenhuma entrega no dia.")
                              : QStringLiteral("Nenhuma entrega no período."));
        } else {
            f.linha(QStringLiteral("Entrega    Pedidos    Saída Chegada  Tempo"));
            // The day starts out null, so the first trip of a longer period gets a date line.
            // Another follows whenever the departure day differs from that of the trip before,
            // which means the trips must come in order of departure to have one heading per day.
            QDate dia;
            for (const CourierReport::Viagem& v : e.viagens) {
                if (!r.umDia() && v.saida.date() != dia) {
                    dia = v.saida.date();
                    f.linha(platform::dateToStr(dia));
                }
                viagem(f, hora, v);
            }
            f.traco();
            f.par(QStringLiteral("Viagens / em rota / pedidos:"),
                  QStringLiteral("%1 / %2 / %3").arg(e.viagens.size()).arg(e.emRota).arg(e.pedidos));
            // The shortest time stands for all four: the others are dereferenced without a test,
            // so they must be set whenever menor is.
            if (e.menor) {
                f.par(QStringLiteral("Viagem mais curta:"), duracao(*e.menor));
                f.par(QStringLiteral("Mediana:"), duracao(*e.mediana));
                f.par(QStringLiteral("Média:"), duracao(*e.media));
                f.par(QStringLiteral("Viagem mais longa:"), duracao(*e.maior));
            }
            if (e.inconsistentes)
                f.par(QStringLiteral("Viagens com horário inconsistente:"), QString::number(e.inconsistentes));
            f.par(QStringLiteral("Pedidos atrasados:"), QString::number(e.atrasados));
        }
        // Written for a courier without trips too, so that each one has amounts and both signature
        // lines.
        dinheiroDe(f, e);
        f.par(QStringLiteral("A entregar:"), dinheiro(e.aEntregarCentavos));
        f.assinatura(QStringLiteral("Entregador"));
        f.assinatura(QStringLiteral("Caixa"));
        f.traco(u'=');
    }
    // The total comes from the report itself, the same call the dialog uses for its last row, so
    // paper and screen agree.
    const CourierReport::Entregador total = r.total();
    f.linha(QStringLiteral("TOTAL"));
    f.par(QStringLiteral("Pedidos / atrasados:"), QStringLiteral("%1 / %2").arg(total.pedidos).arg(total.atrasados));
    dinheiroDe(f, total);
    f.par(QStringLiteral("TOTAL A ENTREGAR:"), dinheiro(total.aEntregarCentavos));
    return f.texto();
}

// `corte` is appended as it is, and may be empty. In the reset, the @ ends the hexadecimal escape
// because it is no hex digit; a digit or a letter from a to f in that place would be read as part
// of it.
QString paraImpressora(const QString& texto, const QString& corte)
{
    // The printer's reset first; after the text a feed past the cutter.
    return QStringLiteral("\x1b@") + texto + QStringLiteral("\n\n\n\n") + corte;
}

} // namespace CourierReportText
