// The numeric keypad: digits only, the digit limit, the starting value, the
// on-screen buttons, Enter and Esc, and the empty entry.
#include "suite/siblings/TecladoNumerico.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs the keypad modally and lets `acoes` drive it once it is up.
bool rodaTeclado(QString& valor, int maxDigitos, const QString& textoVazio, const std::function<void(QWidget*)>& acoes,
                 const QString& prompt = QStringLiteral("Código NSU"))
{
    // Set once the right window is found, so that a keypad that failed to open is reported and not
    // mistaken for a cancelled one.
    bool abriu = false;
    // TecladoNumerico() below does not return until the keypad closes. The timer is queued
    // beforehand and fires inside the keypad's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        // A failed check in here returns from the lambda only; the test itself goes on once the
        // keypad has closed.
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("frmTecladoNumerico"));
        abriu = true;
        acoes(d);
        if (d->isVisible()) // a failed step must not leave the test waiting
            QTest::keyClick(d, Qt::Key_Escape);
    });
    // valor goes in as the starting value and comes back as the result; the return value tells
    // whether the entry was confirmed.
    const bool ok = Pkg_Kbn07102::TecladoNumerico(valor, QStringLiteral("Código NSU"), prompt, textoVazio, maxDigitos,
                                                  0, 0, 0, 0, 0);
    if (!abriu)
        qWarning("the keypad never came up");
    return ok;
}

QLineEdit* entrada(QWidget* d)
{
    return d->findChild<QLineEdit*>(QStringLiteral("edtValor"));
}

} // namespace

// Drives the real keypad through rodaTeclado(): each test hands over a callback that types, clicks
// and records while the window is open, and compares the records after it has closed. Widgets are
// found by object name, so renaming one in the keypad breaks these tests. The starting value and
// the digit limit vary only in entry().
class TstTeclado : public QObject {
    Q_OBJECT
private slots:
    void entry_data();
    void entry();
    void emptyEntry_data();
    void emptyEntry();
    void callerTextsArePlain();
    void sizeStaysFixed_data();
    void sizeStaysFixed();
};

void TstTeclado::entry_data()
{
    // Steps: "k:TEXT" types on the keyboard, "b:NAME" clicks a button,
    // "Enter" and "Esc" press those keys.
    QTest::addColumn<QString>("inicial");
    // Zero means no limit, as the "no limit" row shows.
    QTest::addColumn<int>("maxDigitos");
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<bool>("confirmou");
    QTest::addColumn<QString>("valor");

    QTest::newRow("typed digits") << QString() << 8 << QStringList{"k:123", "Enter"} << true << "123";
    // Only the digits of 1a-2 b,3 get through, and the rejected keys do not stop those after them.
    QTest::newRow("letters and signs ignored") << QString() << 8 << QStringList{"k:1a-2 b,3", "Enter"} << true << "123";
    QTest::newRow("stops at the digit limit") << QString() << 4 << QStringList{"k:123456", "Enter"} << true << "1234";
    // Twenty-one digits are more than a 64-bit integer can hold, so the entry has to stay text all
    // the way.
    QTest::newRow("no limit") << QString() << 0 << QStringList{"k:123456789012345678901", "Enter"} << true
                              << "123456789012345678901";
    QTest::newRow("starting value kept") << "4711" << 8 << QStringList{"Enter"} << true << "4711";
    // The starting value behaves as if selected: the first digit replaces it whole, giving 9 and
    // not 47119.
    QTest::newRow("first digit replaces the starting value")
        << "4711" << 8 << QStringList{"k:9", "Enter"} << true << "9";
    // The signs go first and the limit comes after: 47-11x becomes 4711, then 471. Cutting to
    // three characters first would leave only 47.
    QTest::newRow("starting value reduced to its digits, within the limit")
        << "47-11x" << 3 << QStringList{"Enter"} << true << "471";
    // The entry runs 1, 12, then 1 again after btnApaga, 10 and 109.
    QTest::newRow("on-screen digits and last-digit key")
        << QString() << 8 << QStringList{"b:btn1", "b:btn2", "b:btnApaga", "b:btn0", "b:btn9", "b:btnOk"} << true
        << "109";
    QTest::newRow("clear key, then a digit")
        << "4711" << 8 << QStringList{"b:btnLimpa", "b:btn5", "Enter"} << true << "5";
    QTest::newRow("on-screen digits stop at the limit")
        << QString() << 2 << QStringList{"b:btn1", "b:btn2", "b:btn3", "Enter"} << true << "12";
    // The field already holds 99 when Esc is pressed, so the caller's variable must be written
    // only on confirmation.
    QTest::newRow("Esc cancels, value as it came") << "4711" << 8 << QStringList{"k:99", "Esc"} << false << "4711";
    QTest::newRow("Cancelar button") << QString() << 8 << QStringList{"k:1", "b:btnCancela"} << false << QString();
}

void TstTeclado::entry()
{
    QFETCH(QString, inicial);
    QFETCH(int, maxDigitos);
    QFETCH(QStringList, passos);
    QFETCH(bool, confirmou);
    QFETCH(QString, valor);

    QString v = inicial;
    const bool ok = rodaTeclado(v, maxDigitos, QStringLiteral("X"), [&](QWidget* d) {
        for (const QString& passo : passos) {
            if (passo.startsWith(QLatin1String("k:"))) {
                QTest::keyClicks(entrada(d), passo.mid(2));
            } else if (passo.startsWith(QLatin1String("b:"))) {
                auto* b = d->findChild<QPushButton*>(passo.mid(2));
                // A missing button ends the steps here; rodaTeclado() then closes the keypad with
                // Esc so that the run does not hang.
                QVERIFY2(b, qPrintable(passo));
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                // A step that is neither typing, a button nor "Esc" presses Return, so a misspelt
                // step would confirm the entry.
                QTest::keyClick(entrada(d), passo == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
            }
        }
    });
    QCOMPARE(ok, confirmou);
    // Checked after a cancel as well, where it must equal the starting value.
    QCOMPARE(v, valor);
}

void TstTeclado::emptyEntry_data()
{
    QTest::addColumn<QString>("textoVazio");
    QTest::newRow("refused with the caller's text") << QStringLiteral("O número do pedido deve ser informado.");
    // An empty warning text changes the rule: the empty entry is then confirmed and v stays empty.
    QTest::newRow("accepted when the caller gives no text") << QString();
}

void TstTeclado::emptyEntry()
{
    QFETCH(QString, textoVazio);
    QString v;
    bool ficouAberto = false;
    QString mostrado;
    const bool ok = rodaTeclado(v, 10, textoVazio, [&](QWidget* d) {
        QTest::keyClick(entrada(d), Qt::Key_Return);
        // Tells the two cases apart: a refused entry keeps the keypad open, an accepted one has
        // closed it and leaves nothing more to drive.
        ficouAberto = d->isVisible();
        if (!ficouAberto)
            return;
        auto* aviso = d->findChild<QLabel*>(QStringLiteral("lblMensagem"));
        QVERIFY(aviso);
        // Text in a hidden label is not shown to the user, so it counts as no warning.
        mostrado = aviso->isVisible() ? aviso->text() : QString();
        QTest::keyClicks(entrada(d), QStringLiteral("7"));
        QVERIFY(!aviso->isVisible()); // typing clears the warning
        // Key_Enter is the key on the number pad, while the first attempt used Key_Return; both
        // have to confirm.
        QTest::keyClick(entrada(d), Qt::Key_Enter);
    });
    // True in both cases: either the empty entry was accepted at once, or the 7 typed after the
    // warning was.
    QVERIFY(ok);
    if (textoVazio.isEmpty()) {
        QVERIFY(!ficouAberto);
        QCOMPARE(v, QString());
    } else {
        QVERIFY(ficouAberto);
        QCOMPARE(mostrado, textoVazio);
        QCOMPARE(v, QStringLiteral("7"));
    }
}

void TstTeclado::callerTextsArePlain()
{
    const QString prompt = QStringLiteral("<b>Informe</b> o número do pedido");
    QString v;
    QList<Qt::TextFormat> formatos;
    QString mostrado;
    rodaTeclado(
        v, 10, QStringLiteral("X"),
        [&](QWidget* d) {
            for (const char* nome : {"lblTitulo", "lblPrompt", "lblMensagem"}) {
                auto* l = d->findChild<QLabel*>(QLatin1String(nome));
                QVERIFY2(l, nome);
                formatos << l->textFormat();
            }
            // text() returns the source string whatever the format, so it is the textFormat()
            // values above that prove the tags are not interpreted.
            mostrado = d->findChild<QLabel*>(QStringLiteral("lblPrompt"))->text();
            QTest::keyClick(entrada(d), Qt::Key_Escape);
        },
        prompt);
    QCOMPARE(formatos, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText, Qt::PlainText}));
    QCOMPARE(mostrado, prompt);
}

void TstTeclado::sizeStaysFixed_data()
{
    QTest::addColumn<QString>("textoVazio");
    QTest::newRow("one-letter warning, as the NSU prompt passes") << QStringLiteral("X");
    QTest::newRow("warning of two lines") << QStringLiteral("O número do pedido deve ser informado.");
}

void TstTeclado::sizeStaysFixed()
{
    // The warning appearing and going must not move the keys under a finger.
    QFETCH(QString, textoVazio);
    QString v;
    QList<QSize> tamanhos;
    rodaTeclado(v, 10, textoVazio, [&](QWidget* d) {
        // Lets pending layout work finish, so the first size is the settled one. The same goes for
        // the calls after the warning appears and after it goes.
        QApplication::processEvents();
        tamanhos << d->size();
        QTest::keyClick(entrada(d), Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(d->findChild<QLabel*>(QStringLiteral("lblMensagem"))->isVisible());
        tamanhos << d->size();
        QTest::keyClicks(entrada(d), QStringLiteral("7"));
        QApplication::processEvents();
        tamanhos << d->size();
        QTest::keyClick(entrada(d), Qt::Key_Escape);
    });
    // Guards the at() calls below: if a step failed early, fewer sizes were collected and the
    // index would be out of range.
    QCOMPARE(tamanhos.size(), 3);
    QCOMPARE(tamanhos.at(1), tamanhos.at(0));
    QCOMPARE(tamanhos.at(2), tamanhos.at(0));
}

QTEST_MAIN(TstTeclado)
#include "tst_teclado.moc"
