// The screen's keys: exit keys and their exact modifier states, the exit's
// question asked once, the blocked combinations, the function keys whatever
// the modifiers, F1 per edition, and the row buttons.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/CodePage.h"
#include "platform/Formats.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

// exitAsksOnce compares the presenter's whole text list with this one entry, so a second question
// or any other message makes the row fail.
const QString kSair = QStringLiteral("Deseja sair do sistema?");

// Shown, active, the grid focused: keys typed go through the screen's preview.
TfrmControleSaidaEnt* telaAtiva(ScreenFixture& f)
{
    // The order matters: a window has to be shown before it can become active, and the grid can
    // hold the application's focus only inside the active window.
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    tela->activateWindow();
    // QVERIFY returns without a value and so does not compile in a function that returns a
    // pointer. Null reports the failure instead, and the caller has to check it before using the
    // screen.
    if (!QTest::qWaitForWindowActive(tela))
        return nullptr;
    tela->dbgControlEntrega->setFocus();
    return tela;
}

// Which key presses reach a widget's own key handling.
class TeclasRecebidas : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so an instance local to a test
    // may go away before the widget it watches.
    explicit TeclasRecebidas(QWidget* w) { w->installEventFilter(this); }
    QList<int> teclas;

protected:
    // Runs before the widget handles the event. A press that was swallowed on its way to the
    // widget never gets here, so a key missing from teclas means the grid did not receive it.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            teclas << static_cast<QKeyEvent*>(e)->key();
        // False lets the event go on to the widget, so recording a key does not change what the
        // key does.
        return false;
    }
};

} // namespace

// Qt Test runs a slot that has a _data partner once per row. Each test builds its own
// ScreenFixture, so no row starts from a screen another row has used.
class TstKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // initTestCase runs once, ahead of the other slots, so formats and code page are fixed
        // before the first screen is built.
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        platform::setCodePageName(QStringLiteral("windows-1252"));
    }
    void exitKeys_data();
    void exitKeys();
    void exitAsksOnce_data();
    void exitAsksOnce();
    void blockedCombinationsAreSwallowed();
    void keysOnTheBoard_data();
    void keysOnTheBoard();
    void f1FollowsTheEdition_data();
    void f1FollowsTheEdition();
    void filterKeyOnEmptyBoard();
    void rowButtons();
    void buttonsLeaveTheFocusOnTheGrid();
};

void TstKeyboard::exitKeys_data()
{
    // Keys and modifiers travel as int. A row's values must have exactly the column's type, which
    // is checked only at run time, hence the int() casts in the rows.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    // Shift makes no difference to Esc, whereas S needs Alt and nothing else: Alt+Shift+S below
    // stays on the screen.
    QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << true;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Shift+S") << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ShiftModifier) << false;
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << false;
}

void TstKeyboard::exitKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, leaves);
    // With an empty IDHABCAIXAVENDA the exit asks nothing, so the row depends on the key alone and
    // no answer has to be queued.
    ScreenFixture f({{QStringLiteral("IDHABCAIXAVENDA"), QString()}});
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    tela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tela));
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Both effects are checked together: a key that leaves sets Retorno and hides the screen, and
    // a key that does not must leave Retorno empty and the screen up.
    QCOMPARE(tela->Retorno, leaves ? QStringLiteral("FECHA_SISTEMA") : QString());
    QCOMPARE(tela->isVisible(), !leaves);
}

// Calls the two handlers directly, so the screen need not be shown or focused. True means the key
// is swallowed, false that it goes on to the focused widget.
void TstKeyboard::blockedCombinationsAreSwallowed()
{
    ScreenFixture f;
    TfrmControleSaidaEnt* tela = f.criaTela();
    QVERIFY(tela->FormKeyDown(Qt::Key_Delete, Qt::ControlModifier));
    QVERIFY(tela->FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    QVERIFY(!tela->FormKeyDown(Qt::Key_Delete, Qt::NoModifier));
    QVERIFY(!tela->FormKeyDown(Qt::Key_F4, Qt::NoModifier));
    // The modifiers are compared as a whole: adding Shift to Ctrl+Delete is enough to let the key
    // through.
    QVERIFY(!tela->FormKeyDown(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier));
    // The grid's own handler blocks Ctrl+Delete as well, and only that.
    QVERIFY(tela->dbgControlEntregaKeyDown(Qt::Key_Delete, Qt::ControlModifier));
    // KeypadModifier only tells that the key sits on the numeric pad, so Ctrl with that Delete is
    // still blocked. Alt is a real extra modifier and lifts the block.
    QVERIFY(tela->dbgControlEntregaKeyDown(Qt::Key_Delete, Qt::ControlModifier | Qt::KeypadModifier));
    QVERIFY(!tela->dbgControlEntregaKeyDown(Qt::Key_Delete, Qt::NoModifier));
    QVERIFY(!tela->dbgControlEntregaKeyDown(Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier));
    QVERIFY(!tela->dbgControlEntregaKeyDown(Qt::Key_F4, Qt::AltModifier));
}

void TstKeyboard::exitAsksOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("semPrevia"); // the screen's handler does not see the key
    QTest::addColumn<bool>("sim");
    // Esc is tried with and without the screen's handler because both handlers know it. Alt+S has
    // rows only with the screen's handler in place.
    QTest::newRow("Esc, no") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false;
    QTest::newRow("Esc, yes") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << true;
    QTest::newRow("Esc to the grid alone, no") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << false;
    QTest::newRow("Esc to the grid alone, yes") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << true;
    QTest::newRow("Alt+S, no") << int(Qt::Key_S) << int(Qt::AltModifier) << false << false;
    QTest::newRow("Alt+S, yes") << int(Qt::Key_S) << int(Qt::AltModifier) << false << true;
}

// "CSE": the exit asks first. Esc reaches both the screen's and the grid's
// handler; the operator is asked once all the same.
void TstKeyboard::exitAsksOnce()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, semPrevia);
    QFETCH(bool, sim);
    ScreenFixture f({{QStringLiteral("IDHABCAIXAVENDA"), QStringLiteral("CSE")}});
    TfrmControleSaidaEnt* tela = telaAtiva(f);
    QVERIFY(tela);
    // Without this hook the key goes straight to the grid, whose own handler then has to ask the
    // question and leave.
    if (semPrevia)
        tela->onFormKeyDown = nullptr;
    // One question is expected but two equal answers are queued: a repeated question would take
    // the second one and then show up as an extra text in the comparison below.
    f.presenter->queueAnswers({sim, sim});
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.presenter->texts(), QStringList{kSair});
    QCOMPARE(f.presenter->last().tipo, 1);
    // A "no" must leave no trace: Retorno stays empty and the screen stays visible.
    QCOMPARE(tela->Retorno, sim ? QStringLiteral("FECHA_SISTEMA") : QString());
    QCOMPARE(tela->isVisible(), !sim);
}

void TstKeyboard::keysOnTheBoard_data()
{
    QTest::addColumn<bool>("demo"); // the demo board, or an empty one
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("impressao");       // bldImpEntrega left enabled
    QTest::addColumn<QStringList>("esperado"); // what ran, then "grade" when the grid got the key
    const QString grade = QStringLiteral("grade");
    const QString saida = QStringLiteral("tela Saída do pedido");
    const QString imprime = QStringLiteral("imprime 127.0.0.1:9100");
    // Plain ints match the int column without a cast in each row, and ctrl | shift is still an
    // int.
    const int none = Qt::NoModifier, alt = Qt::AltModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // On an empty board F2 and F4 do nothing and show no message, and the grid still gets the key.
    // F5 does show one, see filterKeyOnEmptyBoard.
    QTest::newRow("F2 on an empty board") << false << int(Qt::Key_F2) << none << true << QStringList{grade};
    QTest::newRow("Shift+F2") << true << int(Qt::Key_F2) << shift << true << QStringList{saida, grade};
    QTest::newRow("Ctrl+F3") << true << int(Qt::Key_F3) << ctrl << true
                             << QStringList{QStringLiteral("tela Chegada do Entregador"), grade};
    QTest::newRow("F4") << true << int(Qt::Key_F4) << none << true << QStringList{imprime, grade};
    QTest::newRow("F4, print button off") << true << int(Qt::Key_F4) << none << false << QStringList{grade};
    QTest::newRow("F4 on an empty board") << false << int(Qt::Key_F4) << none << true << QStringList{grade};
    // Alt+F4 both prints and is swallowed: the function key acts whatever the modifiers, and the
    // block then keeps the key from the grid. So "imprime" is expected without "grade", and with
    // the print button off nothing at all.
    QTest::newRow("Alt+F4") << true << int(Qt::Key_F4) << alt << true << QStringList{imprime};
    QTest::newRow("Alt+F4, print button off") << true << int(Qt::Key_F4) << alt << false << QStringList{};
    QTest::newRow("Alt+F5") << true << int(Qt::Key_F5) << alt << true
                            << QStringList{QStringLiteral("pesquisa cdsFiltroRegiao"), grade};
    QTest::newRow("Ctrl+F6") << true << int(Qt::Key_F6) << ctrl << true
                             << QStringList{QStringLiteral("pesquisa cdsFiltroBairro"), grade};
    QTest::newRow("Shift+F8") << true << int(Qt::Key_F8) << shift << true
                              << QStringList{QStringLiteral("tela Troca Entregador"), grade};
    // The exact combination is swallowed, so the list is empty. With Shift added, in the next row,
    // the grid receives the key.
    QTest::newRow("Ctrl+Delete") << true << int(Qt::Key_Delete) << ctrl << true << QStringList{};
    QTest::newRow("Ctrl+Shift+Delete") << true << int(Qt::Key_Delete) << (ctrl | shift) << true << QStringList{grade};
}

// Real key presses on the focused grid. None of these keys leaves the screen
// or takes a row off the board.
void TstKeyboard::keysOnTheBoard()
{
    QFETCH(bool, demo);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, impressao);
    QFETCH(QStringList, esperado);
    // The port set here is the one the "imprime" entries of the data rows expect to see.
    ScreenFixture f({{QStringLiteral("CDPORTIMPNF3"), QStringLiteral("127.0.0.1:9100")},
                     {QStringLiteral("IDTIPOIMPNF3"), QStringLiteral("2")}});
    if (demo)
        f.carregaDadosDemo();
    // Records the calls to other screens, searches and printing that the key triggers, so it has
    // to exist before the key is pressed.
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* tela = telaAtiva(f);
    QVERIFY(tela);
    // The operator leaves the selection screen without choosing.
    siblings.queueTelaTrk04310({DeliveryOrders::pacoteAgrupPed(*tela->cdsAgrupPed, {}), false});
    // F4 follows the state of the button: once it is disabled, the key prints nothing either.
    if (!impressao)
        tela->bldImpEntrega->setEnabled(false);
    // The count is taken before the key press and compared again at the end. The check below it
    // also proves that the row really has the board it asks for, filled or empty.
    const int linhas = tela->cdsConfigComanda->recordCount();
    QCOMPARE(linhas > 0, demo);
    TeclasRecebidas naGrade(tela->dbgControlEntrega);

    QTest::keyClick(tela->dbgControlEntrega, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Calls are collected by kind, not in the order they happened: screens, searches, prints,
    // messages, then the grid. A new row's esperado has to follow this order, and an unexpected
    // message also breaks the match.
    QStringList visto;
    for (const TelaTrk04310Call& c : siblings.telaCalls)
        visto << QStringLiteral("tela ") + c.valores.value(0).toString();
    for (const PesquisaCall& c : siblings.pesquisaCalls)
        visto << QStringLiteral("pesquisa ") + c.tableName;
    for (const ImprimeCall& c : siblings.imprimeCalls)
        visto << QStringLiteral("imprime ") + c.porta;
    visto << f.presenter->texts();
    if (naGrade.teclas.contains(key))
        visto << QStringLiteral("grade");
    QCOMPARE(visto, esperado);
    QVERIFY(siblings.relatorioCalls.isEmpty());
    QVERIFY(tela->isVisible());
    QCOMPARE(tela->Retorno, QString());
    QCOMPARE(tela->cdsConfigComanda->recordCount(), linhas);
}

void TstKeyboard::f1FollowsTheEdition_data()
{
    // menus is the number of fiscal menus one press of F1 opens: one when neither edition switch
    // is on, none for the two named editions.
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
    TfrmControleSaidaEnt* tela = telaAtiva(f);
    QVERIFY(tela);
    // Shift is held to show that F1 ignores modifiers too. The second press goes to the handler
    // directly and must return false, so F1 is not swallowed.
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(siblings.relFiscaisCalls, menus);
    QVERIFY(!tela->FormKeyDown(Qt::Key_F1, Qt::NoModifier));
    // The counter adds up over both presses: 2 * 1 = 2 for the other edition, 2 * 0 = 0 for Lumio
    // and Zel.
    QCOMPARE(siblings.relFiscaisCalls, 2 * menus);
}

void TstKeyboard::filterKeyOnEmptyBoard()
{
    ScreenFixture f;
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    // The handler is called directly, so the window need not be active. With no orders the
    // operator gets a notice and the search is never opened.
    tela->FormKeyDown(Qt::Key_F5, Qt::NoModifier);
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
    // With more than two rows, the first step forward lands on row 2 without reaching the end, so
    // both ends can be tested apart from the middle.
    QVERIFY(quadro->recordCount() > 2);
    QCOMPARE(quadro->recNo(), 1);
    tela->sbtVolta->click(); // at the first row: nothing
    QCOMPARE(quadro->recNo(), 1);
    tela->sbtFrente->click();
    QCOMPARE(quadro->recNo(), 2);
    // The labels must follow the current row, not just the table's position.
    QCOMPARE(tela->lblConsumidor->text(), quadro->asString(QStringLiteral("NMCONSUMIDOR")));
    quadro->last();
    tela->sbtFrente->click(); // at the last row: nothing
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
    // The test never sets the focus itself: the screen has to give it to the grid when it opens.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tela->dbgControlEntrega));

    // "Restaurar" clicked with the mouse: the arrow keys still move the board.
    QTest::mouseClick(tela->bldNormal, Qt::LeftButton, {}, tela->bldNormal->rect().center());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tela->dbgControlEntrega));
    // The key goes to whatever holds the focus, not to the grid by name. Had the button taken the
    // focus, the board would stay on row 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(quadro->recNo(), 2);

    // Space does not fire the last button clicked: a filter set since stays.
    quadro->setFilter(QStringLiteral("CDREGIAOMUNI = '01'"));
    quadro->setFiltered(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(quadro->filtered());

    // The same rule for all the screen's buttons of this type: NoFocus keeps both the mouse and
    // Tab from moving the focus to them. A failure names the button.
    for (QWidget* botao : tela->findChildren<Blendedshape::TBlendedBitBtn*>())
        QVERIFY2(botao->focusPolicy() == Qt::NoFocus, qPrintable(botao->objectName()));
}

// Widgets need the QApplication that QTEST_MAIN creates. The moc include must follow because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
