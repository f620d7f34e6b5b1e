// Text and number helpers of the support package.
#include "contracts/Support.h"

#include <QtTest>

// Pins the edge cases of the string, column layout and money helpers in Consiste, Srv_consiste and
// Zel_vortane. Most tests are tables: a _data function lists inputs with the expected result and
// the test of the same name makes one call per row. The layout table also names the helper to
// call, so three functions share it. Nothing is kept between rows, and the order of the tests does
// not matter.
class TstSupportText : public QObject {
    Q_OBJECT
private slots:
    void ajusta_data();
    void ajusta();
    void layout_data();
    void layout();
    void removeAcentos_data();
    void removeAcentos();
    void trunc2_data();
    void trunc2();
    void smallHelpers();
};

void TstSupportText::ajusta_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short padded") << "1" << 4 << "0001";
    QTest::newRow("exact") << "1234" << 4 << "1234";
    // Cuts from the left, so the low digits of a code survive: 001234 in four places is 1234, not
    // 0012.
    QTest::newRow("longer keeps rightmost") << "001234" << 4 << "1234";
    QTest::newRow("blanks trimmed first") << "  12 " << 4 << "0012";
    QTest::newRow("order number ten") << "1001" << 10 << "0000001001";
    // Nothing entered must not turn into the code 0000. Blanks count as nothing because trimming
    // comes before padding.
    QTest::newRow("empty stays empty") << "" << 4 << "";
    QTest::newRow("blanks only stay empty") << "   " << 4 << "";
    QTest::newRow("no width") << "12" << 0 << "";
}

void TstSupportText::ajusta()
{
    QFETCH(QString, code);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(Consiste::Ajusta(code, width), expected);
}

void TstSupportText::layout_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("PadL pads left") << "PadL"
                                    << "12,50" << 8 << "   12,50";
    // An amount is never shortened: seven characters in a field of six come back whole. TamFixo
    // and Centraliza do cut to the width.
    QTest::newRow("PadL keeps a longer amount whole") << "PadL"
                                                      << "1234,56" << 6 << "1234,56";
    QTest::newRow("TamFixo pads right") << "TamFixo"
                                        << "Pizza" << 8 << "Pizza   ";
    QTest::newRow("TamFixo cuts") << "TamFixo"
                                  << "Pizza grande" << 5 << "Pizza";
    QTest::newRow("Centraliza even") << "Centraliza"
                                     << "ab" << 6 << "  ab  ";
    // Three blanks are left over: one goes to the left and two to the right.
    QTest::newRow("Centraliza odd blank right") << "Centraliza"
                                                << "ab" << 5 << " ab  ";
    QTest::newRow("Centraliza cuts") << "Centraliza"
                                     << "abcdef" << 4 << "abcd";
    QTest::newRow("zero width") << "PadL"
                                << "x" << 0 << "";
}

void TstSupportText::layout()
{
    QFETCH(QString, helper);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QString got;
    // Any name other than these two ends up at Centraliza, so a new helper needs its own branch
    // here.
    if (helper == u"PadL")
        got = Consiste::PadL(text, width);
    else if (helper == u"TamFixo")
        got = Consiste::TamFixo(text, width);
    else
        got = Consiste::Centraliza(text, width);
    QCOMPARE(got, expected);
    // A text that fits always fills its field exactly.
    if (text.size() <= width)
        QCOMPARE(got.size(), qsizetype(width));
}

void TstSupportText::removeAcentos_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("portuguese") << QStringLiteral("Ação São João à maçã") << "Acao Sao Joao a maca";
    QTest::newRow("upper") << QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç Ü") << "AEIOU AEO AO C U";
    QTest::newRow("plain untouched") << "Rua 7, n. 12 - apto 3"
                                     << "Rua 7, n. 12 - apto 3";
    // Unicode's compatibility decomposition would turn º into o and ª into a; only true accents
    // may be dropped.
    QTest::newRow("ordinal signs kept") << QStringLiteral("1º andar 2ª") << QStringLiteral("1º andar 2ª");
}

void TstSupportText::removeAcentos()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Consiste::RemoveAcentos(text), expected);
}

void TstSupportText::trunc2_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // In binary, 0.29 * 100 comes out just under 29, and a bare truncation would give 0.28. The
    // next two rows have the same trap, just under 115 and 435.
    QTest::newRow("0.29 stays") << 0.29 << 0.29;
    QTest::newRow("1.15 stays") << 1.15 << 1.15;
    QTest::newRow("4.35 stays") << 4.35 << 4.35;
    QTest::newRow("cut not rounded") << 12.349 << 12.34;
    QTest::newRow("1.005 is below 1.005") << 1.005 << 1.0;
    QTest::newRow("2.675") << 2.675 << 2.67;
    // The sum is slightly more than 0.3 in binary, and the excess must not show.
    QTest::newRow("sum of cents") << (0.1 + 0.2) << 0.3;
    // Cutting goes toward zero; rounding down would give -1.24.
    QTest::newRow("negative toward zero") << -1.239 << -1.23;
    QTest::newRow("negative exact") << -0.29 << -0.29;
    QTest::newRow("large") << 123456.789 << 123456.78;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TstSupportText::trunc2()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference, so a stray last bit passes while a lost
    // cent still fails.
    QCOMPARE(Zel_vortane::Trunc2(value), expected);
}

void TstSupportText::smallHelpers()
{
    QVERIFY(Consiste::EmptyString(""));
    QVERIFY(Consiste::EmptyString("  \t"));
    QVERIFY(!Consiste::EmptyString(" x "));
    QCOMPARE(Consiste::Replicate('-', 5), QStringLiteral("-----"));
    QCOMPARE(Consiste::Replicate('=', 0), QString());
    // A negative count gives an empty text, just as zero does.
    QCOMPARE(Consiste::Replicate('=', -3), QString());
    // Commas become points and the points already there stay, so an amount with a thousands
    // separator ends up with two points.
    QCOMPARE(Consiste::TrocaVirgPPto("1.234,56;7,8"), QStringLiteral("1.234.56;7.8"));
    // The two branches may differ in type because the result is a QVariant. As this is a function
    // call, both arguments are evaluated whatever the condition.
    QCOMPARE(Consiste::iif(true, 1, "b"), QVariant(1));
    QCOMPARE(Consiste::iif(false, 1, "b"), QVariant("b"));
    QCOMPARE(Srv_consiste::iif(true, "a", 2), QVariant("a"));
    QCOMPARE(Srv_consiste::iif(false, "a", 2), QVariant(2));
}

QTEST_GUILESS_MAIN(TstSupportText)
#include "tst_support_text.moc"
