// The rounded action button: colours, captions, clicks and keys.
#include "contracts/Blendedshape.h"

#include <QSignalSpy>
#include <QtTest>

using Blendedshape::TBlendedBitBtn;

// Exercises the button as a user sees it: colours are read from a rendered image, and clicks are
// counted with a signal spy while mouse, keyboard and direct calls are tried. The click tests show
// their widgets and wait for exposure first, while the colour and caption tests work on widgets
// that are never shown.
class TstBlendedBtn : public QObject {
    Q_OBJECT
private slots:
    void paintsAccentAndGreyWhenDisabled();
    void disabledIgnoresEveryClick();
    void keysAndMouseClickWhenEnabled();
    void twoLineCaption();
};

namespace {
// A point of the body away from the rounded corners and the centred caption.
QColor bodyColour(TBlendedBitBtn& b)
{
    // grab() renders the widget even when it is hidden. For the 120 by 60 button the sample lies
    // at x = 60, y = 3, just under the top edge.
    const QImage img = b.grab().toImage();
    return img.pixelColor(img.width() / 2, 3);
}
} // namespace

void TstBlendedBtn::paintsAccentAndGreyWhenDisabled()
{
    TBlendedBitBtn b;
    b.resize(120, 60);
    b.setCaption(QStringLiteral("Saída"));
    QCOMPARE(b.color(), QColor(204, 91, 44));
    QCOMPARE(bodyColour(b), QColor(204, 91, 44));
    b.setEnabled(false);
    QCOMPARE(bodyColour(b), QColor(204, 204, 204));
    b.setEnabled(true);
    b.setColor(QColor(10, 120, 200));
    QCOMPARE(bodyColour(b), QColor(10, 120, 200));
    // Disabled while held down (a refresh tick): back in its own colour, not pressed.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 30));
    // No release event follows the press, so disabling has to clear the pressed state itself.
    // Otherwise the button would come back in its pressed look.
    b.setEnabled(false);
    b.setEnabled(true);
    QCOMPARE(bodyColour(b), QColor(10, 120, 200));
}

void TstBlendedBtn::disabledIgnoresEveryClick()
{
    QWidget parent;
    auto* b = new TBlendedBitBtn(&parent);
    b->resize(120, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy spy(b, &TBlendedBitBtn::clicked);

    b->setEnabled(false);
    // A direct call to click() is refused just like the mouse and the key, so callers need not
    // test the state first.
    b->click();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(60, 30));
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);

    // A disabled parent disables the button as well.
    b->setEnabled(true);
    // The button's own flag stays set here. What counts is the effective state, so enabling the
    // parent again is enough to make it work.
    parent.setEnabled(false);
    b->click();
    QCOMPARE(spy.count(), 0);
    parent.setEnabled(true);
    b->click();
    QCOMPARE(spy.count(), 1);
}

void TstBlendedBtn::keysAndMouseClickWhenEnabled()
{
    TBlendedBitBtn b;
    b.resize(120, 60);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    b.setFocus();
    QSignalSpy spy(&b, &TBlendedBitBtn::clicked);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 30));
    QCOMPARE(spy.count(), 1);
    QTest::keyClick(&b, Qt::Key_Return);
    QTest::keyClick(&b, Qt::Key_Enter);
    QTest::keyClick(&b, Qt::Key_Space);
    // One mouse click plus Return, Enter and Space make four.
    QCOMPARE(spy.count(), 4);
    // Must add nothing; the count of 4 at the end covers this key together with the released
    // press.
    QTest::keyClick(&b, Qt::Key_A);
    // Pressed inside, released outside: no click.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 30));
    // x = 300 lies well beyond the button's width of 120.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(300, 30));
    QCOMPARE(spy.count(), 4);
}

void TstBlendedBtn::twoLineCaption()
{
    TBlendedBitBtn b;
    b.setCaption(QStringLiteral("Impressão\r\nEntrega"));
    // The CR LF pair is stored as a single line feed, so caption() does not return exactly what
    // was set.
    QCOMPARE(b.caption(), QStringLiteral("Impressão\nEntrega"));
    TBlendedBitBtn one;
    one.setCaption(QStringLiteral("Impressão"));
    // Compares with a one-line button instead of a fixed height, which would depend on the font.
    QVERIFY(b.sizeHint().height() > one.sizeHint().height());
    b.setToolTip(QStringLiteral("Imprime a entrega"));
    QCOMPARE(b.toolTip(), QStringLiteral("Imprime a entrega"));
}

QTEST_MAIN(TstBlendedBtn)
#include "tst_blendedbtn.moc"
