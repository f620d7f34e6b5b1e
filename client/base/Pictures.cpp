/*
 * Paints the screen's logos, check boxes, arrows and exit button with QPainter. The public
 * functions either paint a cleared pixmap themselves or pass fixed arguments to a shared helper:
 * marca for the edition logos, caixaMarcacao for the two check states, seta for the two arrows.
 * The check pictures have an opaque key colour as background, the others real alpha. Each call
 * paints a new pixmap and nothing is cached.
 */
#include "client/base/Pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace Pictures {

namespace {

using ScreenColors::kDestaque;

QPixmap transparente(QSize tamanho)
{
    QPixmap p(tamanho);
    // A new QPixmap holds undefined pixels, so it must be filled before anything is painted on it.
    p.fill(Qt::transparent);
    return p;
}

QFont fonte(const QString& familia, int px, bool negrito = true)
{
    QFont f(familia);
    f.setStyleHint(QFont::SansSerif);
    // Pixels, not points: the text has to fit fixed rectangles whatever the screen's DPI.
    f.setPixelSize(px);
    f.setBold(negrito);
    return f;
}

// A wordmark: a coloured badge with an initial beside the edition's name.
QPixmap marca(const QString& nome, const QColor& cor, const QString& subtitulo)
{
    QPixmap p = transparente({120, 67});
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(cor);
    g.drawRoundedRect(QRectF(4, 14, 38, 38), 9, 9);
    g.setPen(Qt::white);
    g.setFont(fonte(QStringLiteral("Arial"), 26));
    g.drawText(QRectF(4, 14, 38, 38), Qt::AlignCenter, nome.left(1));
    g.setPen(cor);
    g.setFont(fonte(QStringLiteral("Arial"), 19));
    g.drawText(QRectF(46, 14, 74, 24), Qt::AlignLeft | Qt::AlignVCenter, nome);
    g.setPen(QColor(110, 110, 110));
    g.setFont(fonte(QStringLiteral("Arial"), 10, false));
    g.drawText(QRectF(46, 38, 74, 14), Qt::AlignLeft | Qt::AlignVCenter, subtitulo);
    return p;
}

QPixmap caixaMarcacao(bool marcada)
{
    QPixmap p(16, 16);
    p.fill(corTransparente());
    QPainter g(&p);
    // No anti-aliasing: every pixel is either olive (transparent) or drawn.
    g.setPen(QColor(64, 64, 64));
    g.setBrush(Qt::white);
    // A one-pixel pen adds one pixel to each dimension, so this 11 by 11 rectangle covers pixels 2
    // to 13 both ways.
    g.drawRect(2, 2, 11, 11);
    if (marcada) {
        QPen traco(QColor(0, 128, 0));
        traco.setWidth(2);
        g.setPen(traco);
        // The two strokes share the point (7, 11), which makes the tick one unbroken line.
        g.drawLine(4, 8, 7, 11);
        g.drawLine(7, 11, 12, 4);
    }
    return p;
}

QPixmap seta(bool paraCima)
{
    QPixmap p = transparente({32, 32});
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    // Both triangles are 24 wide and 16 high; only the tip changes, at y 6 for up and y 26 for
    // down.
    QPolygonF triangulo = paraCima ? QPolygonF{{16, 6}, {28, 22}, {4, 22}} : QPolygonF{{4, 10}, {28, 10}, {16, 26}};
    g.drawPolygon(triangulo);
    return p;
}

} // namespace

QPixmap logoPadrao()
{
    QPixmap p = transparente({120, 67});
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A delivery box under a roof line, the store's generic mark.
    g.setPen(QPen(kDestaque, 3));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(QRectF(8, 18, 40, 34), 5, 5);
    g.drawLine(QPointF(8, 30), QPointF(48, 30));
    g.drawLine(QPointF(28, 18), QPointF(28, 30));
    g.setFont(fonte(QStringLiteral("Arial"), 16));
    g.drawText(QRectF(54, 14, 66, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zel"));
    // drawText takes its colour from the pen: the first word keeps the box's colour, this grey is
    // for the second.
    g.setPen(QColor(90, 90, 90));
    g.setFont(fonte(QStringLiteral("Arial"), 11, false));
    g.drawText(QRectF(54, 34, 66, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Delivery"));
    return p;
}

QPixmap logoLumio()
{
    return marca(QStringLiteral("Lumio"), QColor(0, 120, 190), QStringLiteral("Sistema"));
}
QPixmap logoVendro()
{
    return marca(QStringLiteral("Vendro"), kDestaque, QStringLiteral("Sistema"));
}

QPixmap check()
{
    return caixaMarcacao(true);
}
QPixmap uncheck()
{
    return caixaMarcacao(false);
}

QPixmap sair()
{
    QPixmap p = transparente({32, 32});
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(kDestaque);
    g.drawEllipse(QRectF(1, 1, 30, 30));
    QPen cruz(Qt::white);
    cruz.setWidth(4);
    // Round caps reach half the pen's width, 2 pixels, past the end points, still well inside the
    // disc.
    cruz.setCapStyle(Qt::RoundCap);
    g.setPen(cruz);
    g.drawLine(QPointF(10, 10), QPointF(22, 22));
    g.drawLine(QPointF(22, 10), QPointF(10, 22));
    return p;
}

QPixmap setaCima()
{
    return seta(true);
}
QPixmap setaBaixo()
{
    return seta(false);
}

} // namespace Pictures
