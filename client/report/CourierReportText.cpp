/*
 * Lays a finished report out as plain text in 42 columns. texto() walks the couriers in the
 * report's order and writes through one Folha, which collects the lines and keeps the width;
 * viagem() adds the lines of a single trip. Nothing is loaded here, and the only figures worked
 * out are those the report's own methods return.
 */
#include "client/report/CourierReportText.h"

#include "platform/Formats.h"

namespace CourierReportText {

namespace {

using CourierReport::duracao;
using CourierReport::valor;

QString hora(const QDateTime& dt)
{
    return platform::formatDateTime(QStringLiteral("hh:nn"), dt);
}

class Folha {
public:
    void linha(const QString& t)
    {
        // Cuts at 42 columns and drops trailing blanks, so a line of blanks only becomes an empty
        // line.
        QString l = t.left(kLargura);
        while (l.endsWith(u' '))
            l.chop(1);
        m_texto += l + u'\n';
    }
    void centro(const QString& t)
    {
        // The odd blank goes to the right: the 25-character title leaves 17, and 17 / 2 gives a
        // margin of 8. The maximum with 0 keeps the margin from going negative for a text wider
        // than the form.
        const qsizetype margem = qMax<qsizetype>(0, (kLargura - t.size()) / 2);
        linha(QString(margem, u' ') + t);
    }
    // A label on the left, its value on the right; a long label gives way.
    void par(const QString& rotulo, const QString& v)
    {
        // The value is never cut; the label gets what is left after it and one blank. A value of 6
        // characters leaves the label at most 35 columns, and 35 + 1 + 6 = 42.
        const QString esquerda = rotulo.left(qMax<qsizetype>(0, kLargura - v.size() - 1));
        m_texto += esquerda + QString(qMax<qsizetype>(1, kLargura - esquerda.size() - v.size()), u' ') + v + u'\n';
    }
    void traco(QChar c = u'-') { linha(QString(kLargura, c)); }
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// Delivery (10), orders (10), departure (5), arrival (7), time (6).
void viagem(Folha& f, const CourierReport::Viagem& v)
{
    QStringList pedidos;   // the orders, ten columns a line
    QString atual;
    for (const QString& p : v.pedidos) {
        // The 1 is the blank between two orders. With four-character orders, two take 9 columns
        // and a third would need 14, so it starts a new line. The test on atual keeps a first long
        // order from pushing out an empty line.
        if (!atual.isEmpty() && atual.size() + 1 + p.size() > 10) {
            pedidos << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + p;
    }
    // Added even when empty, so that pedidos.first() below exists for a trip without orders.
    pedidos << atual;
    const QString chegada = v.emRota() ? QStringLiteral("em rota") : hora(v.chegada);
    const QString tempo = v.emRota() ? QString() : duracao(v.segundos());
    // The columns and their blanks add up to the form: 10 + 1 + 10 + 1 + 5 + 1 + 7 + 1 + 6 = 42.
    // The heading in texto() is spaced to match, so a change of width here has to be made there
    // too.
    f.linha(v.entrega.leftJustified(10, u' ', true) + u' ' + pedidos.first().leftJustified(10, u' ', true) + u' '
            + hora(v.saida).leftJustified(5) + u' ' + chegada.leftJustified(7) + u' ' + tempo.rightJustified(6));
    // Eleven blanks, the delivery column and its separator, put the remaining orders under the
    // first ones.
    for (qsizetype i = 1; i < pedidos.size(); ++i)
        f.linha(QString(11, u' ') + pedidos.at(i));
}

} // namespace

QString texto(const CourierReport::Relatorio& r)
{
    Folha f;
    f.centro(QStringLiteral("Relatório de Entregadores"));
    f.par(QStringLiteral("Filial: ") + r.filial, QStringLiteral("Dia: ") + platform::dateToStr(r.dia));
    f.linha(QStringLiteral("Emitido em ") + platform::dateTimeToStr(r.emitidoEm));
    f.linha(QStringLiteral("Atrasado: mais de %1 min fora da loja").arg(r.limiteMinutos));
    f.traco(u'=');
    for (const CourierReport::Entregador& e : r.entregadores) {
        f.linha(e.codigo.isEmpty() ? e.nome : QStringLiteral("%1 (%2)").arg(e.nome, e.codigo));
        if (e.viagens.isEmpty()) {
            f.linha(QStringLiteral("Nenhuma entrega no dia."));
        } else {
            f.linha(QStringLiteral("Entrega    Pedidos    Saída Chegada  Tempo"));
            for (const CourierReport::Viagem& v : e.viagens)
                viagem(f, v);
            f.traco();
            f.par(QStringLiteral("Viagens / em rota / pedidos:"),
                  QStringLiteral("%1 / %2 / %3").arg(e.viagens.size()).arg(e.emRota).arg(e.pedidos));
            // This one test guards all three dereferences: mediana and maior have to be set
            // whenever menor is.
            if (e.menor) {
                f.par(QStringLiteral("Viagem mais curta:"), duracao(*e.menor));
                f.par(QStringLiteral("Mediana:"), duracao(*e.mediana));
                f.par(QStringLiteral("Viagem mais longa:"), duracao(*e.maior));
            }
            f.par(QStringLiteral("Pedidos atrasados:"), QString::number(e.atrasados));
        }
        // Outside the branch above, so the money lines also appear for a courier without trips.
        f.par(QStringLiteral("Dinheiro recebido:"), valor(e.dinheiroCentavos));
        f.par(QStringLiteral("Troco levado:"), valor(e.trocoCentavos));
        f.par(QStringLiteral("A entregar:"), valor(e.aEntregarCentavos()));
        f.traco(u'=');
    }
    f.par(QStringLiteral("TOTAL A ENTREGAR:"), valor(r.totalAEntregarCentavos()));
    return f.texto();
}

} // namespace CourierReportText
