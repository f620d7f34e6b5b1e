#include "client/report/TripChart.h"

#include "client/base/ScreenColors.h"

#include <QPainter>
#include <QPen>

TripChart::TripChart(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("chtViagens"));
    setMinimumHeight(120);
}

void TripChart::setRelatorio(const CourierReport::Relatorio& relatorio)
{
    m_relatorio = relatorio;
    update();
}

void TripChart::paintEvent(QPaintEvent*)
{
    using namespace ScreenColors;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(rect(), kFundo);

    const QList<CourierReport::Entregador>& entregadores = m_relatorio.entregadores;
    const qint64 limite = qint64(m_relatorio.limiteMinutos) * 60;
    qint64 maior = limite;
    for (const auto& e : entregadores) {
        for (const auto& v : e.viagens)
            if (!v.emRota()) {
                maior = qMax(maior, v.segundos());
            }
    }
    const QFontMetrics fm(font());
    const QRectF area = QRectF(rect()).adjusted(34, 8, -8, -(fm.height() + 6));
    if (entregadores.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    const qint64 escala = qMax<qint64>(maior + maior / 10, 60);
    const auto y = [&](qint64 segundos) { return area.bottom() - area.height() * double(segundos) / double(escala); };

    // Axis and its minutes.
    g.setPen(QPen(kRodape, 1));
    g.drawLine(area.bottomLeft(), area.bottomRight());
    g.drawText(QRectF(0, y(limite) - fm.height() / 2.0, 30, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(m_relatorio.limiteMinutos));
    g.drawText(QRectF(0, area.top() - 2, 30, fm.height()), Qt::AlignRight | Qt::AlignTop,
               QString::number(escala / 60));

    // One slot per courier, bars side by side in it.
    const double slot = area.width() / entregadores.size();
    for (int i = 0; i < entregadores.size(); ++i) {
        const auto& e = entregadores.at(i);
        const QRectF faixa(area.left() + i * slot, area.top(), slot, area.height());
        int n = 0;
        for (const auto& v : e.viagens)
            n += !v.emRota();
        const double largura = n ? qMin(18.0, (slot - 8) / n) : 0;
        double x = faixa.center().x() - largura * n / 2.0;
        for (const auto& v : e.viagens) {
            if (v.emRota())
                continue;
            const qint64 s = v.segundos();
            g.setPen(Qt::NoPen);
            g.setBrush(s > limite ? kSemSaida : kDestaque);
            g.drawRect(QRectF(x + 1, y(s), largura - 2, area.bottom() - y(s)));
            x += largura;
        }
        g.setPen(Qt::black);
        g.drawText(QRectF(faixa.left(), area.bottom() + 3, faixa.width(), fm.height()), Qt::AlignCenter,
                   fm.elidedText(e.nome, Qt::ElideRight, int(faixa.width()) - 2));
    }

    QPen tracejado(kSemSaida, 1, Qt::DashLine);
    g.setPen(tracejado);
    g.drawLine(QPointF(area.left(), y(limite)), QPointF(area.right(), y(limite)));
}
