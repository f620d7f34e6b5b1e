/*
 * Reckons which orders are late and words the line that counts them. tempos turns a row's values
 * into plain seconds, atraso compares those with a Momento and the store's limits, and linha
 * writes the totals. Colunas looks the columns up once, and chave uses them to identify a row's
 * order.
 */
#include "client/board/BoardAlerts.h"

#include "platform/MemTable.h"

#include <QHashFunctions>
#include <QStringList>

namespace BoardAlerts {

namespace {

// "HH:MM:SS" (or a date-time) as seconds of the day; -1 when it is neither.
int segundosDoDia(const QVariant& v)
{
    if (v.isNull())
        return -1;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time().msecsSinceStartOfDay() / 1000;
    const QString t = v.toString();
    // The length test keeps the indexes below in range. Anything after the eighth character is
    // ignored, so "18:05:09.250" reads as "18:05:09".
    if (t.size() < 8 || t[2] != QLatin1Char(':') || t[5] != QLatin1Char(':'))
        return -1;
    int campos[3];
    for (int i = 0; i < 3; ++i) {
        const QChar a = t[i * 3], b = t[i * 3 + 1];
        if (!a.isDigit() || !b.isDigit())
            return -1;
        campos[i] = a.digitValue() * 10 + b.digitValue();
    }
    if (campos[0] > 23 || campos[1] > 59 || campos[2] > 59)
        return -1;
    // For example, "18:05:09" gives 64800 + 300 + 9 = 65109.
    return campos[0] * 3600 + campos[1] * 60 + campos[2];
}

constexpr int kSegundosNoDia = 24 * 3600;

// A local date and time as a count of seconds: the board's departures and
// the terminal's clock are both local, so no time zone is consulted per row.
qint64 segundosLocaisDe(const QDateTime& t)
{
    // Counting whole days makes differences hold across midnight: 23:50 to 00:10 the next day is
    // 1200 seconds.
    return t.date().toJulianDay() * kSegundosNoDia + t.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

Momento::Momento(const QDateTime& agora)
    : valido(agora.isValid()), segundosLocais(segundosLocaisDe(agora)),
      segundosDoDia(agora.time().msecsSinceStartOfDay() / 1000)
{
}

Tempos tempos(const QVariant& horaVenda, const QVariant& saida)
{
    Tempos t;
    if (!saida.isNull()) {
        // An unreadable departure keeps kSemSaida, so the row is judged by its waiting time
        // instead.
        const QDateTime saiu = saida.toDateTime();
        if (saiu.isValid())
            t.saida = segundosLocaisDe(saiu);
    }
    t.venda = segundosDoDia(horaVenda);
    return t;
}

Atraso atraso(const Tempos& t, const Momento& agora, const AvisosDoQuadro& avisos)
{
    if (!avisos.atrasos || !agora.valido)
        return Atraso::NoPrazo;
    // Once the order has left, only the time since departure counts, however long it waited
    // before.
    if (t.saida != Tempos::kSemSaida) {
        // A departure stamped ahead of this terminal's clock is not late.
        const qint64 fora = agora.segundosLocais - t.saida;
        // The limit itself is still on time: with 45 minutes, 2700 seconds passes and 2701 is
        // late.
        return fora > qint64(avisos.minutosRota) * 60 ? Atraso::RotaLonga : Atraso::NoPrazo;
    }
    if (t.venda < 0)
        return Atraso::NoPrazo;
    int espera = agora.segundosDoDia - t.venda;
    // A sale at 23:50:00 (85800) seen at 00:20:00 (1200) gives -84600, and adding a day makes it
    // 1800 seconds.
    if (espera < 0)
        espera += kSegundosNoDia;
    return espera > avisos.minutosEspera * 60 ? Atraso::EsperaLonga : Atraso::NoPrazo;
}

Atraso atraso(const QVariant& horaVenda, const QVariant& saida, const Momento& agora, const AvisosDoQuadro& avisos)
{
    // Tested here as well, so the values are not parsed when no mark can result.
    if (!avisos.atrasos || !agora.valido)
        return Atraso::NoPrazo;
    return atraso(tempos(horaVenda, saida), agora, avisos);
}

Colunas::Colunas(const platform::MemTable& quadro)
    : caixa(quadro.fieldIndex(QStringLiteral("CDCAIXA"))), sequencia(quadro.fieldIndex(QStringLiteral("NRSEQVENDA"))),
      venda(quadro.fieldIndex(QStringLiteral("DTVENDA"))), saida(quadro.fieldIndex(QStringLiteral("DTSAIDAVENDA")))
{
}

Chave chave(const platform::MemTable& quadro, int linha, const Colunas& colunas)
{
    // The fixed seed gives the same order the same key at every load, so keys can be compared
    // between loads. A column that is not there counts as empty text.
    return qHashMulti(0, colunas.caixa < 0 ? QString() : quadro.rowValue(linha, colunas.caixa).toString(),
                      colunas.sequencia < 0 ? QString() : quadro.rowValue(linha, colunas.sequencia).toString());
}

QString linha(const Contagem& contagem, const AvisosDoQuadro& avisos)
{
    QStringList partes;
    if (avisos.atrasos) {
        if (contagem.esperando > 0)
            partes
                << QStringLiteral("%1 aguardando há mais de %2 min").arg(contagem.esperando).arg(avisos.minutosEspera);
        if (contagem.emRota > 0)
            partes << QStringLiteral("%1 em rota há mais de %2 min").arg(contagem.emRota).arg(avisos.minutosRota);
    }
    if (avisos.novos && contagem.novos > 0)
        partes << (contagem.novos == 1 ? QStringLiteral("1 pedido novo")
                                       : QStringLiteral("%1 pedidos novos").arg(contagem.novos));
    // join puts the separator only between parts, so a single part stands alone and no parts give
    // an empty string.
    return partes.join(QStringLiteral(" · "));
}

} // namespace BoardAlerts
