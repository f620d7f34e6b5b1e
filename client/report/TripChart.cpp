/*
 * Paints each courier's finished trips as bars against a minutes axis. The widget keeps its own
 * copy of the report, and setting a new one only schedules a repaint; every paint works out the
 * scale, margins and bar widths again from that copy and the current size. The drawing order
 * matters, since later strokes cover earlier ones: background, axis, legend, bars, and the
 * threshold last.
 */
#include "client/report/TripChart.h"

#include "client/base/ScreenColors.h"

#include <QPainter>
#include <QPen>

TripChart::TripChart(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("chtViagens"));
    setMinimumHeight(140);
}

void TripChart::setRelatorio(const CourierReport::Relatorio& relatorio)
{
    m_relatorio = relatorio;
    update();
}

// Takes the first step that fits at most six whole times into `maximo`. For 45 minutes, 45 / 5 is
// 9 and too many, 45 / 10 is 4, so the marks stand 10 apart. From 840 minutes on, the step is 240.
int TripChart::passoDoEixo(int maximo)
{
    for (int passo : {5, 10, 15, 30, 60, 120})
        if (maximo / passo <= 6)
            return passo;
    return 240;
}

void TripChart::paintEvent(QPaintEvent*)
{
    using namespace ScreenColors;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(rect(), kFundo);

    const QList<CourierReport::Entregador>& entregadores = m_relatorio.entregadores;
    const int limite = m_relatorio.ajustes.limiteMinutos;
    // The scale starts from the threshold, so its line fits in the chart even when every trip is
    // shorter.
    qint64 maiorSegundos = qint64(limite) * 60;
    for (const auto& e : entregadores)
        for (const auto& v : e.viagens)
            if (const auto s = v.segundos())
                maiorSegundos = qMax(maiorSegundos, *s);
    const int passo = passoDoEixo(int((maiorSegundos + 59) / 60));
    // The top is the next multiple of the step strictly above the longest time: 45 minutes with
    // step 10 gives 50, and 50 gives 60. It is therefore above zero even with a threshold of 0 and
    // no trips, and y() can divide by it.
    const int topoMinutos = int(((maiorSegundos + 59) / 60 + passo) / passo * passo);

    const QFontMetrics fm(font());
    const QRectF area = QRectF(rect()).adjusted(fm.horizontalAdvance(QStringLiteral("0000")) + 10, fm.height() * 1.6,
                                                -8, -(fm.height() + 6));
    // With no couriers only the background is painted; the slot width below divides by their
    // number.
    if (entregadores.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    const auto y = [&](double minutos) { return area.bottom() - area.height() * minutos / topoMinutos; };

    // Axis from zero, its marks in minutes, and its unit.
    g.setPen(QPen(kRodape, 1));
    g.drawLine(area.bottomLeft(), area.bottomRight());
    g.drawLine(area.bottomLeft(), area.topLeft());
    for (int m = 0; m <= topoMinutos; m += passo) {
        g.drawLine(QPointF(area.left() - 3, y(m)), QPointF(area.left(), y(m)));
        g.drawText(QRectF(0, y(m) - fm.height() / 2.0, area.left() - 5, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m));
    }
    g.setPen(Qt::black);
    g.drawText(QRectF(0, 0, area.left() + 40, fm.height()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("min"));

    // Legend: what the two kinds of bar are, and the late orders as counted
    // in the table.
    const int atrasados = m_relatorio.total().atrasados;
    const QString noPrazo = QStringLiteral("no prazo");
    const QString atrasada = QStringLiteral("atrasada (%1 %2)")
                                 .arg(atrasados)
                                 .arg(atrasados == 1 ? QStringLiteral("pedido atrasado")
                                                     : QStringLiteral("pedidos atrasados"));
    const qreal q = fm.height() - 4;
    // The legend is placed from the right edge leftwards, so x is first the late entry's square
    // and then moves left by the width of the other entry.
    qreal x = area.right() - fm.horizontalAdvance(atrasada) - q - 6;
    const auto barraAtrasada = [&](const QRectF& r) {
        g.setPen(QPen(Qt::black, 1.5));
        g.setBrush(kSemSaida);
        g.drawRect(r);
        // The hatch brush paints only its lines, so the solid fill has to go under it first.
        g.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        g.drawRect(r);
    };
    barraAtrasada(QRectF(x, 2, q, q));
    g.setPen(Qt::black);
    g.drawText(QPointF(x + q + 4, fm.ascent()), atrasada);
    x -= fm.horizontalAdvance(noPrazo) + q + 16;
    g.setPen(QPen(kDestaque.darker(130), 1));
    g.setBrush(kDestaque);
    g.drawRect(QRectF(x, 2, q, q));
    g.setPen(Qt::black);
    g.drawText(QPointF(x + q + 4, fm.ascent()), noPrazo);

    // One slot per courier, bars side by side in it.
    const double slot = area.width() / entregadores.size();
    for (int i = 0; i < entregadores.size(); ++i) {
        const auto& e = entregadores.at(i);
        const QRectF faixa(area.left() + i * slot, area.top(), slot, area.height());
        int n = 0;
        for (const auto& v : e.viagens)
            n += v.segundos().has_value();
        // The bars share the slot less 8 pixels, up to 24 each: a slot of 100 with 5 trips gives
        // 18.4. Zero finished trips would divide by zero.
        const double largura = n ? qMin(24.0, (slot - 8) / n) : 0;
        double xb = faixa.center().x() - largura * n / 2.0;
        for (const auto& v : e.viagens) {
            const auto s = v.segundos();
            if (!s)
                continue;
            const double minutos = double(*s) / 60.0;
            const QRectF barra(xb + 1, y(minutos), qMax(1.0, largura - 2), area.bottom() - y(minutos));
            if (v.atrasada()) {
                barraAtrasada(barra);
            } else {
                g.setPen(QPen(kDestaque.darker(130), 1));
                g.setBrush(kDestaque);
                g.drawRect(barra);
            }
            // Rounded to the nearest minute: 1530 seconds show as 26, 1529 as 25.
            const QString rotulo = QString::number((*s + 30) / 60);
            if (fm.horizontalAdvance(rotulo) <= largura + 4) {
                g.setPen(Qt::black);
                g.drawText(QRectF(xb - 4, barra.top() - fm.height(), largura + 8, fm.height()),
                           Qt::AlignHCenter | Qt::AlignBottom, rotulo);
            }
            // Only drawn trips advance the position, matching the count n that centred the group;
            // a skipped trip leaves no gap.
            xb += largura;
        }
        g.setPen(Qt::black);
        g.drawText(QRectF(faixa.left(), area.bottom() + 3, faixa.width(), fm.height()), Qt::AlignCenter,
                   fm.elidedText(e.nome, Qt::ElideRight, int(faixa.width()) - 2));
    }

    // The threshold, labelled at its right end.
    g.setPen(QPen(kSemSaida, 1, Qt::DashLine));
    g.drawLine(QPointF(area.left(), y(limite)), QPointF(area.right(), y(limite)));
    const QString rotuloLimite = QStringLiteral("limite %1 min").arg(limite);
    g.setPen(kSemSaida);
    g.drawText(QRectF(area.right() - fm.horizontalAdvance(rotuloLimite) - 4, y(limite) - fm.height() - 1,
                      fm.horizontalAdvance(rotuloLimite) + 4, fm.height()),
               Qt::AlignRight | Qt::AlignBottom, rotuloLimite);
}
