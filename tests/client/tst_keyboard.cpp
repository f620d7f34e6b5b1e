// The screen's keys: exit keys and their exact modifier states, the blocked
// combinations, the filter keys and F1 per edition, and the row buttons.
#include "client/TfrmControleSaidaEnt.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QTest>

// Presses keys on the delivery board, calls its key handler directly or clicks its buttons, then
// checks what the screen leaves behind: Retorno, visibility, the presenter's texts, the calls
// counted by the scripted siblings and the record number of the board's table. Every test builds a
// ScreenFixture of its own, so no state passes from one to the next. Where scripted siblings are
// used, they are made after the fixture and before the screen. Tests that send real key events
// first show the screen and wait until its window is active, because focus depends on that.
class TstKeyboard : public QObject {
    Q_OBJECT
private slots:
    void exitKeys_data();
    void exitKeys();
    void blockedCombinationsAreSwallowed();
    void f1FollowsTheEdition_data();
    void f1FollowsTheEdition();
    void filterKeyOnEmptyBoard();
    void rowButtons();
    void buttonsLeaveTheFocusOnTheGrid();
};

void TstKeyboard::exitKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << true;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
    // Letter S needs Alt and nothing else, so an added Shift cancels it, while Escape still leaves
    // with Shift held.
    QTest::newRow("Alt+Shift+S") << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ShiftModifier) << false;
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << false;
}

void TstKeyboard::exitKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, leaves);
    ScreenFixture f({{QStringLiteral("IDHABCAIXAVENDA"), QString()}});
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    tela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tela));
    // The key goes to the grid rather than to the form, so the test also covers the way a key
    // pressed in the focused child reaches the screen's own handling.
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tela->Retorno, leaves ? QStringLiteral("FECHA_SISTEMA") : QString());
    QCOMPARE(tela->isVisible(), !leaves);
}

void TstKeyboard::blockedCombinationsAreSwallowed()
{
    ScreenFixture f;
    TfrmControleSaidaEnt* tela = f.criaTela();
    // A true result from FormKeyDown means the key was swallowed. The modifiers must match
    // exactly: Ctrl+Delete is blocked, but Ctrl+Shift+Delete passes.
    QVERIFY(tela->FormKeyDown(Qt::Key_Delete, Qt::ControlModifier));
    QVERIFY(tela->FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    QVERIFY(!tela->FormKeyDown(Qt::Key_Delete, Qt::NoModifier));
    QVERIFY(!tela->FormKeyDown(Qt::Key_F4, Qt::NoModifier));
    QVERIFY(!tela->FormKeyDown(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier));
}

void TstKeyboard::f1FollowsTheEdition_data()
{
    QTest::addColumn<bool>("lumio");
    QTest::addColumn<bool>("zelNfce");
    QTest::addColumn<int>("menus");
    QTest::newRow("other edition") << false << false << 1;
    QTest::newRow("Lumio") << true << false << 0;
    QTest::newRow("Zel NFC-e") << false << true << 0;
}

void TstKeyboard::f1FollowsTheEdition()
{
    QFETCH(bool, lumio);
    QFETCH(bool, zelNfce);
    QFETCH(int, menus);
    ScreenFixture f({{QStringLiteral("SISTEMALUMIO"), lumio}, {QStringLiteral("SISTEMAZELNFCE"), zelNfce}});
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* tela = f.criaTela();
    // The result is false in every edition, even where the menu is called, so only the siblings'
    // call counter tells the editions apart.
    QVERIFY(!tela->FormKeyDown(Qt::Key_F1, Qt::ShiftModifier));
    QCOMPARE(siblings.relFiscaisCalls, menus);
}

void TstKeyboard::filterKeyOnEmptyBoard()
{
    ScreenFixture f;
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    tela->FormKeyDown(Qt::Key_F5, Qt::NoModifier);
    // Comparing the whole list also proves that exactly one message was shown.
    QCOMPARE(f.presenter->texts(), QStringList{QStringLiteral("Não há pedido cadastrado.")});
    QCOMPARE(f.presenter->last().tipo, 3);
    QVERIFY(siblings.pesquisaCalls.isEmpty());
}

void TstKeyboard::rowButtons()
{
    ScreenFixture f;
    f.carregaDadosDemo();
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    platform::MemTable* quadro = tela->cdsConfigComanda;
    // With three rows or more, stepping back from the last one cannot land on row 1, where the
    // test began.
    QVERIFY(quadro->recordCount() > 2);
    QCOMPARE(quadro->recNo(), 1);
    tela->sbtVolta->click();                  // at the first row: nothing
    QCOMPARE(quadro->recNo(), 1);
    tela->sbtFrente->click();
    QCOMPARE(quadro->recNo(), 2);
    QCOMPARE(tela->lblConsumidor->text(), quadro->asString(QStringLiteral("NMCONSUMIDOR")));
    quadro->last();
    tela->sbtFrente->click();                 // at the last row: nothing
    QCOMPARE(quadro->recNo(), quadro->recordCount());
    tela->sbtVolta->click();
    QCOMPARE(quadro->recNo(), quadro->recordCount() - 1);
}

void TstKeyboard::buttonsLeaveTheFocusOnTheGrid()
{
    ScreenFixture f;
    f.carregaDadosDemo();
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    tela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tela));
    platform::MemTable* quadro = tela->cdsConfigComanda;
    QVERIFY(quadro->recordCount() > 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tela->dbgControlEntrega));

    // "Restaurar" clicked with the mouse: the arrow keys still move the board.
    QTest::mouseClick(tela->bldNormal, Qt::LeftButton, {}, tela->bldNormal->rect().center());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tela->dbgControlEntrega));
    // Sent to whichever widget has the focus, not to the grid by name; a button that had kept the
    // focus would take the arrow and leave the board on row 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(quadro->recNo(), 2);

    // Space does not fire the last button clicked: a filter set since stays.
    quadro->setFilter(QStringLiteral("CDREGIAOMUNI = '01'"));
    quadro->setFiltered(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(quadro->filtered());

    // The search goes through all descendants, so a button of this type added later to any panel
    // is checked too.
    for (QWidget* botao : tela->findChildren<Blendedshape::TBlendedBitBtn*>())
        QVERIFY2(botao->focusPolicy() == Qt::NoFocus, qPrintable(botao->objectName()));
}

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
