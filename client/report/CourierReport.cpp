/*
 * Works out the couriers' day report from two data packets, without touching screen or database.
 * monta first registers the offered couriers by code, then adds each sale to its courier and to a
 * trip, and only after the last sale lets resume sort the trips and derive the times. Money is
 * summed in whole cents and times in seconds; duracao and valor turn them into text at the end.
 * The moment passed as agora stands for the arrival of sales still out, so the same input gives
 * the same figures.
 */
#include "client/report/CourierReport.h"

#include "platform/Formats.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace CourierReport {

namespace {

// The screen hides the delivery prefix of an order label.
QString semPrefixo(const QString& rotulo)
{
    if (rotulo.startsWith(QLatin1String("DLV_")) || rotulo.startsWith(QLatin1String("ENC_")))
        return rotulo.mid(4);
    return rotulo;
}

// Rounds instead of truncating: 0.29 * 100.0 is slightly under 29 in binary and would lose a cent.
// A null value counts as 0.
qint64 centavos(const QVariant& v)
{
    return std::llround(v.toDouble() * 100.0);
}

// A missing column or a short row gives a null variant, which the callers read as empty text, zero
// or an invalid date.
QVariant campo(const platform::DataPacket& p, const QVariantList& linha, const char* nome)
{
    const int i = p.fieldIndex(QLatin1String(nome));
    return i >= 0 && i < linha.size() ? linha.at(i) : QVariant();
}

QString texto(const platform::DataPacket& p, const QVariantList& linha, const char* nome)
{
    return campo(p, linha, nome).toString().trimmed();
}

// Must run once per courier, after all sales are in: it adds to emRota and reorders the trips,
// which makes the indexes kept by monta useless.
void resume(Entregador& e)
{
    std::sort(e.viagens.begin(), e.viagens.end(),
              [](const Viagem& a, const Viagem& b) { return a.saida < b.saida; });
    QList<qint64> tempos;
    for (const Viagem& v : e.viagens) {
        if (v.emRota())
            ++e.emRota;
        else
            tempos << v.segundos();
    }
    // With no finished trip the three times stay unset, which is different from a time of zero.
    if (tempos.isEmpty())
        return;
    std::sort(tempos.begin(), tempos.end());
    const qsizetype n = tempos.size();
    e.menor = tempos.first();
    e.maior = tempos.last();
    // An even count takes the mean of the two middle values: 600, 900, 1500 and 2400 seconds give
    // (900 + 1500) / 2 = 1200. With 600, 900 and 1500 it is the element at index 1, 900.
    e.mediana = n % 2 ? tempos.at(n / 2) : (tempos.at(n / 2 - 1) + tempos.at(n / 2)) / 2;
}

} // namespace

qint64 Relatorio::totalAEntregarCentavos() const
{
    // A courier whose change exceeds the cash received counts as negative and lowers the total.
    qint64 total = 0;
    for (const Entregador& e : entregadores)
        total += e.aEntregarCentavos();
    return total;
}

Relatorio monta(const platform::DataPacket& vendedores, const platform::DataPacket& vendas, const QString& filial,
                const QDate& dia, int limiteMinutos, const QDateTime& agora)
{
    Relatorio r;
    r.filial = filial;
    r.dia = dia;
    r.limiteMinutos = limiteMinutos;
    r.emitidoEm = agora;

    // Ordered by code. A code that comes twice in the packet keeps the last row.
    QMap<QString, Entregador> porCodigo;
    for (const QVariantList& linha : vendedores.rows()) {
        Entregador e;
        e.codigo = texto(vendedores, linha, "CDVENDEDOR");
        e.nome = texto(vendedores, linha, "NMFANVEN");
        porCodigo.insert(e.codigo, e);
    }

    // Widened before multiplying, so a very large number of minutes does not overflow an int.
    const qint64 limite = qint64(limiteMinutos) * 60;
    // Indexes, not pointers, because appending to a courier's trips may move them in memory. The
    // key is held per courier: one delivery number under two couriers makes two trips.
    QHash<QString, QHash<QString, qsizetype>> viagemDe;   // courier → trip key → index
    for (const QVariantList& linha : vendas.rows()) {
        const QString codigo = texto(vendas, linha, "CDVENDEDOR");
        Entregador& e = porCodigo[codigo];
        if (e.codigo.isEmpty() && e.nome.isEmpty()) {
            // A courier who left that day but is no longer offered (or none).
            e.codigo = codigo;
            e.nome = codigo.isEmpty() ? QStringLiteral("(sem entregador)") : texto(vendas, linha, "NMFANVEN");
        }
        const QDateTime saida = campo(vendas, linha, "DTSAIDAVENDA").toDateTime();
        const QDateTime chegada = campo(vendas, linha, "DTCHEGAVENDA").toDateTime();
        const QString entrega = texto(vendas, linha, "NRENTREGAPEDVND");
        // A sale without a delivery number is keyed by till and sale sequence, so that such sales
        // do not all fall into one trip.
        const QString chave = entrega.isEmpty()
                                  ? texto(vendas, linha, "CDCAIXA") + u'/' + texto(vendas, linha, "NRSEQVENDA")
                                  : entrega;

        auto& indices = viagemDe[codigo];
        if (!indices.contains(chave)) {
            Viagem v;
            v.entrega = entrega;
            v.saida = saida;
            v.chegada = chegada;
            indices.insert(chave, e.viagens.size());
            e.viagens << v;
        }
        // Arrivals 12:10 and 12:25 give the trip 12:25. If one sale has no arrival the trip's is
        // cleared, and the emRota test keeps it cleared when later rows do have one.
        Viagem& v = e.viagens[indices.value(chave)];
        v.pedidos << semPrefixo(texto(vendas, linha, "DSCOMANDAVND"));
        if (saida < v.saida)
            v.saida = saida;
        // Out while any of its sales is out.
        if (!chegada.isValid() || v.emRota())
            v.chegada = QDateTime();
        else if (chegada > v.chegada)
            v.chegada = chegada;

        ++e.pedidos;
        // Lateness is counted per sale, not per trip. With a limit of 45 minutes, 2700 seconds is
        // still on time and 2701 is late; a sale without a departure is not counted.
        const QDateTime fim = chegada.isValid() ? chegada : agora;
        if (saida.isValid() && saida.secsTo(fim) > limite)
            ++e.atrasados;
        e.dinheiroCentavos += centavos(campo(vendas, linha, "VRDINHEIRO"));
        e.trocoCentavos += centavos(campo(vendas, linha, "VRTROCO"));
    }

    for (Entregador& e : porCodigo)
        resume(e);
    r.entregadores = porCodigo.values();
    // Stable, so couriers with equal names stay in code order.
    std::stable_sort(r.entregadores.begin(), r.entregadores.end(), [](const Entregador& a, const Entregador& b) {
        return QString::localeAwareCompare(a.nome, b.nome) < 0;
    });
    return r;
}

int limiteDoParametro(const QVariant& valor)
{
    // " 60 " gives 60; "0", "-5", "abc" and an empty value give the default.
    bool ok = false;
    const int minutos = valor.toString().trimmed().toInt(&ok);
    return ok && minutos > 0 ? minutos : kLimitePadraoMinutos;
}

QString duracao(qint64 segundos)
{
    // Rounds to the nearest minute before choosing the form: 3569 seconds give "59 min", 3570 give
    // "1h00".
    const qint64 minutos = (segundos + 30) / 60;
    if (minutos < 60)
        return QStringLiteral("%1 min").arg(minutos);
    return QStringLiteral("%1h%2").arg(minutos / 60).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QString valor(qint64 centavos)
{
    // Back to units for display only; sums are done on the cents.
    return platform::formatFloat(QStringLiteral("0.00"), double(centavos) / 100.0);
}

} // namespace CourierReport
