#pragma once
// TBlendedBitBtn: the suite's rounded action button.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

namespace Blendedshape {

class TBlendedBitBtn : public QWidget {
    Q_OBJECT
public:
    explicit TBlendedBitBtn(QWidget* parent = nullptr);
    // A caption with '\n' (or a two-part caption) is drawn on two lines.
    void setCaption(const QString& caption);
    QString caption() const;
    void setGlyph(const QPixmap& glyph);
    void setColor(const QColor& color); // default accent: 204, 91, 44
    QColor color() const;
    void setDisabledColor(const QColor& color); // default 204, 204, 204
    void setTextColor(const QColor& color);     // default white
    void setFontPixelSize(int px);              // default 12, bold Arial
    int fontPixelSize() const;
    // The font the caption is drawn in: the set size, or the largest smaller
    // one whose every word and line fit the button (fonts differ by machine).
    QFont captionFont() const;
    // The same rule for any caption and text area, from a given font.
    static QFont fittingFont(const QFont& base, const QString& caption, const QSize& area);
    void click(); // as a user click; nothing when disabled
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QString m_caption;
    QPixmap m_glyph;
    QColor m_color{204, 91, 44};
    QColor m_disabledColor{204, 204, 204};
    QColor m_textColor{Qt::white};
    int m_fontPx = 12;
    bool m_pressed = false;
};

} // namespace Blendedshape
