// Message table and the support package's messages through a scripted presenter.
#include "contracts/Support.h"
#include "platform/DataPacket.h"
#include "tests/support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using platform::DataPacket;

// Checks message table lookup, the message calls, the footer text and the default Qt presenter.
// The tests that create a ScopedPresenter queue answers and read back the recorded requests, so no
// window opens. The qtPresenter tests create none and reach the real QMessageBox or cursor through
// the default presenter. Slots ending in _data run before their namesake and fill its rows, which
// QFETCH reads by column name and type.
class TstMessages : public QObject {
    Q_OBJECT
private slots:
    void msg_data();
    void msg();
    void mensagemQuestion();
    void mensagemMetodoPasses_data();
    void mensagemMetodoPasses();
    void mensagemMetodoReportsError_data();
    void mensagemMetodoReportsError();
    void rodape();
    void qtPresenterDialog_data();
    void qtPresenterDialog();
    void qtPresenterWaitCursor();
    void qtPresenterShowsPlainText();
};

void TstMessages::msg_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The table in msg() stores this key as AGRUP_PED and the next one as sair, so the first three
    // rows all depend on a lookup that ignores case.
    QTest::newRow("exact") << "Agrup_Ped" << QStringLiteral("Saída do pedido");
    QTest::newRow("other case") << "agrup_ped" << QStringLiteral("Saída do pedido");
    QTest::newRow("upper") << "SAIR"
                           << "Deseja sair do sistema?";
    // Only the first bar separates key from text: "Colunas|A|B|C" splits into the key Colunas and
    // the text A|B|C.
    QTest::newRow("bar inside the text") << "Colunas"
                                         << "A|B|C";
    // The line "VAZIO|" has a bar with nothing after it. That counts as found, so the result is
    // empty text and not the key that a missing entry gives back.
    QTest::newRow("empty text") << "VAZIO"
                                << "";
    QTest::newRow("missing gives the key") << "Nao_Existe"
                                           << "Nao_Existe";
    // The table line is "SEM_BARRA texto". Without a bar it defines nothing, and the lookup falls
    // back to the key as for a missing entry.
    QTest::newRow("line without bar is no key") << "SEM_BARRA"
                                                << "SEM_BARRA";
}

void TstMessages::msg()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const Vor_msg::TMessages table({QStringLiteral("AGRUP_PED|Saída do pedido"),
                                    QStringLiteral("sair|Deseja sair do sistema?"), QStringLiteral("Colunas|A|B|C"),
                                    QStringLiteral("VAZIO|"), QStringLiteral("SEM_BARRA texto")});
    QCOMPARE(table.Msg(key), expected);
}

void TstMessages::mensagemQuestion()
{
    ScopedPresenter presenter;
    // Answers are used in order: true goes to the first question and false to the second, which is
    // why two identical calls give opposite results.
    presenter->queueAnswers({true, false});
    QVERIFY(Mensagemzel::Mensagem("Deseja sair do sistema?", "", "N", "S", 1, "", "002", 0, nullptr));
    QVERIFY(!Mensagemzel::Mensagem("Deseja sair do sistema?", "", "N", "S", 1, "", "002", 0, nullptr));
    // An information never counts as "yes", whatever the presenter answers.
    presenter->queueAnswer(true);
    QVERIFY(!Mensagemzel::Mensagem("Pedido Enviado com Sucesso!", "resposta", "S", "N", 0, "", "", 0, nullptr));

    // The information is recorded along with both questions, so first() below is the first
    // question and last() is the information.
    QCOMPARE(presenter->count(), 3);
    const Support::MessageRequest& q = presenter->messages.first();
    QCOMPARE(q.texto, QStringLiteral("Deseja sair do sistema?"));
    QCOMPARE(q.flag1, QStringLiteral("N"));
    QCOMPARE(q.flag2, QStringLiteral("S"));
    QCOMPARE(q.tipo, 1);
    QCOMPARE(q.codigo, QStringLiteral("002"));
    QCOMPARE(presenter->last().detalhe, QStringLiteral("resposta"));
    QCOMPARE(presenter->last().tipo, 0);
    // Stays at zero because each question found an answer queued for it.
    QCOMPARE(presenter->unansweredQuestions, 0);
}

void TstMessages::mensagemMetodoPasses_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("flag");
    platform::FieldDef field;
    field.name = QStringLiteral("CDVENDEDOR");
    field.size = 4;
    // One field and one row, so a packet that came back emptied would fail the row count
    // comparison.
    const DataPacket packet({field}, {{QStringLiteral("0001")}});
    QTest::newRow("packet, flag true") << packet.toVariant() << true;
    QTest::newRow("empty packet, flag false") << DataPacket().toVariant() << false;
    QTest::newRow("flag outcome") << QVariant(true) << true;
    QTest::newRow("array of packets") << QVariant(QVariantList{packet.toVariant(), packet.toVariant()}) << true;
    // A null QString still makes a valid QVariant, so it passes even with the flag true. An
    // invalid QVariant with the flag true is an error, as the "nothing returned" row further down
    // shows.
    QTest::newRow("empty text of a write") << QVariant(QString()) << true;
    // With the flag false a text is an ordinary result; with it true, a non-empty text is taken as
    // the error message.
    QTest::newRow("text with flag false") << QVariant(QStringLiteral("S")) << false;
    QTest::newRow("nothing with flag false") << QVariant() << false;
}

void TstMessages::mensagemMetodoPasses()
{
    QFETCH(QVariant, result);
    QFETCH(bool, flag);
    ScopedPresenter presenter;
    const QVariant back = Mensagemzel::MensagemMetodo(result, flag, 0, "GetVendedor", "Cli_Trk04510", "0001", "7");
    // Compared separately because the packet branch below looks only at row counts and would not
    // show a change of type.
    QCOMPARE(back.typeId(), result.typeId());
    if (DataPacket::isPacket(result))
        QCOMPARE(DataPacket::fromVariant(back).rowCount(), DataPacket::fromVariant(result).rowCount());
    else
        QCOMPARE(back, result);
    // A result that passes must come back without any message being shown.
    QCOMPARE(presenter->count(), 0);
}

void TstMessages::mensagemMetodoReportsError_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QString>("shown");
    QTest::newRow("error text") << QVariant(QStringLiteral("no such table: VENDEDORX")) << "no such table: VENDEDORX";
    // With no text to show, the message is built from the method name, the fourth argument of
    // MensagemMetodo.
    QTest::newRow("nothing returned") << QVariant() << "Retorno vazio de GetCarregaGrid";
}

void TstMessages::mensagemMetodoReportsError()
{
    QFETCH(QVariant, result);
    QFETCH(QString, shown);
    ScopedPresenter presenter;
    // Without this flag, a call that returned normally would skip the catch block and its
    // comparison unnoticed.
    bool raised = false;
    try {
        Mensagemzel::MensagemMetodo(result, true, 0, "GetCarregaGrid", "Cli_Trk04510", "0001-01", "7");
    } catch (const Mensagemzel::EMensagemMetodo& e) {
        raised = true;
        QCOMPARE(e.message(), shown);
    }
    QVERIFY2(raised, "the caller's flow must stop");
    // The message has already been presented, once, by the time the exception reaches the caller,
    // so a handler that shows it again would repeat it.
    QCOMPARE(presenter->count(), 1);
    const Support::MessageRequest& m = presenter->last();
    QCOMPARE(m.texto, shown);
    QCOMPARE(m.tipo, 3);
    QCOMPARE(m.codigo, QStringLiteral("7"));
    QCOMPARE(m.flag1, QStringLiteral("N"));
    QCOMPARE(m.flag2, QStringLiteral("N"));
    QCOMPARE(m.zero, 0);
    // The detail must name the method and the two arguments after it; its exact wording is left
    // open.
    QVERIFY2(m.detalhe.contains("GetCarregaGrid") && m.detalhe.contains("Cli_Trk04510")
                 && m.detalhe.contains("0001-01"),
             qPrintable(m.detalhe));
}

void TstMessages::rodape()
{
    // With false the footer is exactly the name in upper case, trk04310 becoming TRK04310. With
    // true only the start is checked, so other text may follow.
    QCOMPARE(Mensagemzel::MontaRodapeGeral(false, "trk04310", "S"), QStringLiteral("TRK04310"));
    QVERIFY(Mensagemzel::MontaRodapeGeral(true, "TRK04310", "S").startsWith("TRK04310"));
}

void TstMessages::qtPresenterDialog_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    // The number in the title is the code that qtPresenterDialog passes to Mensagem, "002" shown
    // in brackets. The press column must equal a button's text exactly, or nothing closes the box.
    QTest::newRow("question yes") << 1 << QStringLiteral("Sim") << true << QStringLiteral("Confirmação [002]")
                                  << QStringList{"Sim", QStringLiteral("Não")};
    QTest::newRow("question no") << 1 << QStringLiteral("Não") << false << QStringLiteral("Confirmação [002]")
                                 << QStringList{"Sim", QStringLiteral("Não")};
    QTest::newRow("error") << 3 << QStringLiteral("OK") << false << QStringLiteral("Erro [002]") << QStringList{"OK"};
}

// The default presenter: a real modal box, answered by a timer that presses
// one of its buttons.
void TstMessages::qtPresenterDialog()
{
    QFETCH(int, tipo);
    QFETCH(QString, press);
    QFETCH(bool, expected);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    QString seenTitle, seenText, seenDetail;
    QStringList seenButtons;
    // Must be queued before Mensagem, which blocks until the box closes. The timer fires inside
    // the box's own event loop, and the texts are copied out while the box is still up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenDetail = box->informativeText();
        for (QAbstractButton* b : box->buttons())
            seenButtons << b->text();
        // A second loop, so that all the button texts are collected before a click closes the box.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    const bool answer = Mensagemzel::Mensagem("Deseja sair do sistema?", "detalhe", "N", "S", tipo, "", "002", 0,
                                              nullptr);
    QCOMPARE(answer, expected);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, QStringLiteral("Deseja sair do sistema?"));
    QCOMPARE(seenDetail, QStringLiteral("detalhe"));
    // Sorting both lists keeps the comparison independent of the order in which the box returns
    // its buttons.
    seenButtons.sort();
    buttons.sort();
    QCOMPARE(seenButtons, buttons);
}

void TstMessages::qtPresenterWaitCursor()
{
    // Override cursors are a stack shared by the whole application, so one left over from another
    // test would spoil the checks below.
    QVERIFY(!QApplication::overrideCursor());
    Support::presenter().beginWait("Enviando");
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Support::presenter().endWait();
    QVERIFY(!QApplication::overrideCursor());
    Support::presenter().endWait(); // unbalanced: nothing to restore
    QVERIFY(!QApplication::overrideCursor());
}

void TstMessages::qtPresenterShowsPlainText()
{
    // An error page quoted in a message is text, not markup to render.
    const QString texto = QStringLiteral("<b>Falha</b> ao enviar");
    const QString detalhe = QStringLiteral("<html><h1>502 Bad Gateway</h1></html>");
    // QMap::value() gives 0 for a missing key, and Qt::PlainText is also 0. The comparison of
    // textos at the end is therefore what proves that the labels were read.
    QMap<QString, int> formatos;
    QStringList textos;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // These are the object names Qt gives the labels inside a QMessageBox. A label that is not
        // found is stored as -1, which matches no text format. The order, main text then detail,
        // is the one textos is compared in.
        for (const char* nome : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            auto* rotulo = box->findChild<QLabel*>(QLatin1String(nome));
            formatos[QLatin1String(nome)] = rotulo ? int(rotulo->textFormat()) : -1;
            textos << (rotulo ? rotulo->text() : QString());
        }
        box->buttons().first()->click();
    });
    Mensagemzel::Mensagem(texto, detalhe, "N", "N", 3, "", "002", 0, nullptr);
    QCOMPARE(formatos.value(QStringLiteral("qt_msgbox_label")), int(Qt::PlainText));
    QCOMPARE(formatos.value(QStringLiteral("qt_msgbox_informativelabel")), int(Qt::PlainText));
    QCOMPARE(textos, (QStringList{texto, detalhe}));
}

// Supplies main() with a QApplication, which the dialogs need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstMessages)
#include "tst_messages.moc"
