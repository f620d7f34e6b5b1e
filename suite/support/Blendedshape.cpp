// The suite's rounded action button.
#include "contracts/Blendedshape.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>

namespace Blendedshape {

namespace {
constexpr int kMargin = 4; // between the border and the glyph or text
constexpr qreal kRadius = 8.0;
constexpr int kSmallestReadPx = 8; // smaller than this a caption is hard to read at the counter
constexpr int kSmallestPx = 7;     // the last resort of a caption that fits no other way

QFont baseFont(int px)
{
    QFont f;
    // Arial where the machine has it, else the metric-compatible Liberation Sans, else DejaVu Sans.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPixelSize(px);
    return f;
}

bool fits(const QFont& f, const QString& caption, const QSize& area)
{
    const QFontMetrics fm(f);
    for (const QString& word : caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > area.width())
            return false;
    const QRect needed = fm.boundingRect(QRect(0, 0, area.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return needed.height() <= area.height();
}
} // namespace

QFont TBlendedBitBtn::fittingFont(const QFont& base, const QString& caption, const QSize& area)
{
    QFont f = base;
    const int start = base.pixelSize() > 0 ? base.pixelSize() : 12;
    for (int px = start; px >= kSmallestReadPx; --px) {
        f.setPixelSize(px);
        if (fits(f, caption, area))
            return f;
    }
    // A wide font at the smallest size still overflows: narrow its letters
    // rather than make them smaller still.
    for (int stretch = 95; stretch >= 70; stretch -= 5) {
        f.setStretch(stretch);
        if (fits(f, caption, area))
            return f;
    }
    f.setStretch(QFont::AnyStretch);
    f.setPixelSize(std::min(start, kSmallestPx));
    return f;
}

int TBlendedBitBtn::fontPixelSize() const
{
    return m_fontPx;
}

QFont TBlendedBitBtn::captionFont() const
{
    QRect content = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!m_glyph.isNull())
        content.setLeft(content.left() + int(m_glyph.width() / m_glyph.devicePixelRatio()) + kMargin);
    return fittingFont(baseFont(m_fontPx), m_caption, content.size());
}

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

QString TBlendedBitBtn::caption() const
{
    return m_caption;
}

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

QColor TBlendedBitBtn::color() const
{
    return m_color;
}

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
    const QFontMetrics fm(baseFont(m_fontPx));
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

    p.setFont(captionFont());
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
