// The suite's rounded action button.
#include "contracts/Blendedshape.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Blendedshape {

namespace {
constexpr int kMargin = 4;       // between the border and the glyph or text
constexpr qreal kRadius = 8.0;
} // namespace

TBlendedBitBtn::TBlendedBitBtn(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The rounded corners show the parent behind them.
    setAttribute(Qt::WA_TranslucentBackground);
}

void TBlendedBitBtn::setCaption(const QString& caption)
{
    QString c = caption;
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (c == m_caption)
        return;
    m_caption = c;
    updateGeometry();
    update();
}

QString TBlendedBitBtn::caption() const { return m_caption; }

void TBlendedBitBtn::setGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    update();
}

void TBlendedBitBtn::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor TBlendedBitBtn::color() const { return m_color; }

void TBlendedBitBtn::setDisabledColor(const QColor& color)
{
    m_disabledColor = color;
    update();
}

void TBlendedBitBtn::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void TBlendedBitBtn::setFontPixelSize(int px)
{
    m_fontPx = px > 0 ? px : 12;
    updateGeometry();
    update();
}

// A program's click goes the same way as the operator's: a disabled button
// (or one inside a disabled parent) does nothing.
void TBlendedBitBtn::click()
{
    if (!isEnabled())
        return;
    emit clicked();
}

QSize TBlendedBitBtn::sizeHint() const
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(m_fontPx);
    const QFontMetrics fm(f);
    const QSize text = fm.size(0, m_caption.isEmpty() ? QStringLiteral(" ") : m_caption);
    int w = text.width() + 4 * kMargin;
    int h = text.height() + 4 * kMargin;
    if (!m_glyph.isNull()) {
        w += m_glyph.width() / m_glyph.devicePixelRatio() + kMargin;
        h = std::max(h, int(m_glyph.height() / m_glyph.devicePixelRatio()) + 4 * kMargin);
    }
    return {std::max(w, 80), std::max(h, 40)};
}

void TBlendedBitBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const bool enabled = isEnabled();
    QColor fill = enabled ? m_color : m_disabledColor;
    if (enabled && m_pressed)
        fill = fill.darker(120);

    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    p.fillPath(path, fill);

    if (hasFocus() && enabled) {
        QPen pen(m_textColor, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(3, 3, -3, -3), kRadius - 2, kRadius - 2);
    }

    QRect content = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!m_glyph.isNull()) {
        const QSize g = m_glyph.size() / m_glyph.devicePixelRatio();
        const QPoint at(content.left(), content.top() + (content.height() - g.height()) / 2);
        if (enabled) {
            p.drawPixmap(at, m_glyph);
        } else {
            p.setOpacity(0.4);
            p.drawPixmap(at, m_glyph);
            p.setOpacity(1.0);
        }
        content.setLeft(content.left() + g.width() + kMargin);
    }

    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(m_fontPx);
    p.setFont(f);
    // White on light grey cannot be read; a disabled caption is drawn dark grey.
    p.setPen(enabled ? m_textColor : QColor(128, 128, 128));
    p.drawText(content, Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

void TBlendedBitBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
}

// Released outside the button the press is given up, as with any push button.
void TBlendedBitBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        click();
}

void TBlendedBitBtn::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// A button disabled while held down never sees the release; it must not
// come back drawn pressed.
void TBlendedBitBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_pressed) {
        m_pressed = false;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace Blendedshape
