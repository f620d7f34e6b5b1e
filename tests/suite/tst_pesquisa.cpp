// The search list: what it shows, type-to-narrow, keys, choosing and cancelling.
#include "suite/siblings/Pesquisa.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using platform::FieldDef;
using platform::FieldType;
using platform::MemTable;

namespace {

// A region list as the board's filter builds it.
void montaRegioes(MemTable& t)
{
    FieldDef nome{.name = QStringLiteral("NMREGIAOMUNI"), .size = 50, .displayLabel = QStringLiteral("Região")};
    // Hidden from the list but still in the table. The tests read this code afterwards to tell
    // which row was chosen, and type it to show that hidden columns are not searched.
    FieldDef codigo{.name = QStringLiteral("CDREGIAOMUNI"), .size = 4, .visible = false};
    FieldDef cidade{.name = QStringLiteral("NMMUNICIPIO"), .size = 30, .displayLabel = QStringLiteral("Município")};
    t.setDeclaredFields({nome, codigo, cidade});
    t.createDataSet();
    // The order matters to the tests that count arrow presses: "zona" matches 02 and then 03, and
    // "São Paulo" belongs to 01 and 04.
    const QList<QStringList> linhas{
        {QStringLiteral("Centro"), QStringLiteral("01"), QStringLiteral("São Paulo")},
        {QStringLiteral("Zona Sul"), QStringLiteral("02"), QStringLiteral("Santo André")},
        {QStringLiteral("Zona Norte"), QStringLiteral("03"), QStringLiteral("Campinas")},
        {QStringLiteral("Jardins"), QStringLiteral("04"), QStringLiteral("São Paulo")},
    };
    for (const auto& l : linhas) {
        t.append();
        t.setValue(QStringLiteral("NMREGIAOMUNI"), l[0]);
        t.setValue(QStringLiteral("CDREGIAOMUNI"), l[1]);
        t.setValue(QStringLiteral("NMMUNICIPIO"), l[2]);
        t.post();
    }
    // Appending leaves the cursor on the last record; the arrow counts in the tests start from the
    // first.
    t.first();
}

// Runs the dialog modally and lets `acoes` drive it once it is up.
bool rodaPesquisa(MemTable& t, const std::function<void(QWidget*)>& acoes, const QString& flag = QStringLiteral("S"))
{
    // Tells a dialog that was driven from one that never opened, since a plain false result could
    // mean either.
    bool executou = false;
    // Queued before Pesquisa blocks, so it runs inside the dialog's event loop. A failing QVERIFY
    // or QCOMPARE in here returns from the lambda only: the test is marked as failed, but the code
    // after Pesquisa still runs.
    QTimer::singleShot(0, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->objectName(), QStringLiteral("frmPesquisa"));
        executou = true;
        acoes(dialogo);
        if (dialogo->isVisible()) // a failed step must not leave the test waiting
            static_cast<QDialog*>(dialogo)->reject();
    });
    const bool escolheu = Pkg_Kbn07102::Pesquisa(&t, 0, flag, 0x002C5BCC, 0, 0x00FFFFFF, 0, 0);
    // Only logs. The caller's own comparisons then fail on values never filled in, such as a row
    // count still at -1.
    if (!executou)
        qWarning("the dialog never came up");
    return escolheu;
}

// The courier list as the dispatch opens it: four columns, two long titles.
void montaEntregadores(MemTable& t)
{
    t.setDeclaredFields({
        FieldDef{.name = QStringLiteral("CDVENDEDOR"),
                 .size = 4,
                 .displayLabel = QStringLiteral("Código"),
                 .displayWidth = 15},
        FieldDef{.name = QStringLiteral("NMFANVEN"), .size = 50, .displayLabel = QStringLiteral("Entregador")},
        FieldDef{.name = QStringLiteral("CDROTEIRIZADOR"),
                 .size = 10,
                 .displayLabel = QStringLiteral("Código Roteirizador")},
        FieldDef{
            .name = QStringLiteral("NRINSJURVEN"), .size = 20, .displayLabel = QStringLiteral("CPF / Nº de Inscrição")},
    });
    t.createDataSet();
    // Only code and name are set in both records. The last two columns hold no values, so their
    // long titles are what the column widths have to fit.
    t.append();
    t.setValue(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
    t.setValue(QStringLiteral("NMFANVEN"), QStringLiteral("João da Moto"));
    t.post();
    t.append();
    t.setValue(QStringLiteral("CDVENDEDOR"), QStringLiteral("0002"));
    t.setValue(QStringLiteral("NMFANVEN"), QStringLiteral("Maria Bike"));
    t.post();
    // botoes() counts on starting at 0001: one Down reaches 0002, and cancelling must leave the
    // table at 0001.
    t.first();
}

} // namespace

// Drives the real search dialog through rodaPesquisa, which opens it modally and passes it to a
// lambda that types, clicks and reads widgets by object name. The lambda copies what it sees into
// locals, and the checks on them follow once the dialog has closed. A choice is judged by the
// returned bool and by the record the table's cursor ends on.
class TstPesquisa : public QObject {
    Q_OBJECT
private slots:
    void mostraSoAsColunasVisiveis();
    void digitaEEscolhe_data();
    void digitaEEscolhe();
    void escCancela();
    void enterSemLinhaNaoFecha();
    void legendaBotoesETitulos();
    void botoes_data();
    void botoes();
};

void TstPesquisa::mostraSoAsColunasVisiveis()
{
    MemTable t;
    montaRegioes(t);
    QStringList titulos;
    // A value no row count can have, so a lambda that never ran cannot pass for an empty list.
    int linhas = -1;
    rodaPesquisa(t, [&](QWidget* d) {
        auto* lista = d->findChild<QTableView*>(QStringLiteral("grdPesquisa"));
        QVERIFY(lista);
        // The titles come from the model, so a hidden column has to be absent from the model
        // itself and not merely from the view.
        for (int c = 0; c < lista->model()->columnCount(); ++c)
            titulos << lista->model()->headerData(c, Qt::Horizontal).toString();
        linhas = lista->model()->rowCount();
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa")), Qt::Key_Escape);
    });
    QCOMPARE(titulos, (QStringList{QStringLiteral("Região"), QStringLiteral("Município")}));
    QCOMPARE(linhas, 4);
}

void TstPesquisa::digitaEEscolhe_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("descidas");
    QTest::addColumn<QString>("codigo");

    // Matches only "Santo André", the city of 02. With no arrow pressed, Enter must take the first
    // row that is left.
    QTest::newRow("accents and case ignored") << QStringLiteral("ANDRE") << 0 << QStringLiteral("02");
    QTest::newRow("second match by arrow while typing") << QStringLiteral("zona") << 1 << QStringLiteral("03");
    // Matches "São Paulo" in rows 01 and 04, so one Down moves from 01 to 04.
    QTest::newRow("text in the second column") << QStringLiteral("sao pau") << 1 << QStringLiteral("04");
    // The whole list stays, and two Downs from 01 pass 02 and reach 03.
    QTest::newRow("nothing typed, arrows only") << QString() << 2 << QStringLiteral("03");
}

void TstPesquisa::digitaEEscolhe()
{
    QFETCH(QString, digitado);
    QFETCH(int, descidas);
    QFETCH(QString, codigo);

    MemTable t;
    montaRegioes(t);
    const bool escolheu = rodaPesquisa(t, [&](QWidget* d) {
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        QVERIFY(caixa);
        // The keys go to the edit box throughout, arrows and Enter included, so the dialog has to
        // hand the arrows on to the list while the box keeps the focus.
        QTest::keyClicks(caixa, digitado);
        for (int i = 0; i < descidas; ++i)
            QTest::keyClick(caixa, Qt::Key_Down);
        QCOMPARE(caixa->text(), digitado); // the arrows did not go into the box
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    QVERIFY(escolheu);
    // The choice comes back through the cursor of the table that was passed in, which also gives
    // access to the hidden code.
    QCOMPARE(t.asString(QStringLiteral("CDREGIAOMUNI")), codigo);
}

void TstPesquisa::escCancela()
{
    MemTable t;
    montaRegioes(t);
    // Moved off the first record, so a cancel that merely reset the cursor to the start would fail
    // the last check.
    t.setRecNo(2);
    const bool escolheu = rodaPesquisa(t, [&](QWidget* d) {
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        // Narrows the list to Jardins, a different record from the current one, so Esc has a
        // changed list to abandon.
        QTest::keyClicks(caixa, QStringLiteral("jard"));
        QTest::keyClick(caixa, Qt::Key_Escape);
    });
    QVERIFY(!escolheu);
    QCOMPARE(t.recNo(), 2);
}

void TstPesquisa::enterSemLinhaNaoFecha()
{
    // A hidden column is not searched: its code narrows the list to nothing,
    // and Enter on an empty list leaves the dialog open.
    MemTable t;
    montaRegioes(t);
    bool continuaAberto = false;
    const bool escolheu = rodaPesquisa(t, [&](QWidget* d) {
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        QTest::keyClicks(caixa, QStringLiteral("03"));
        // "03" is the code of Zona Norte and occurs in no visible column, so no row is left.
        QCOMPARE(d->findChild<QTableView*>(QStringLiteral("grdPesquisa"))->model()->rowCount(), 0);
        QTest::keyClick(caixa, Qt::Key_Return);
        // Read between the two keys, because the Esc that follows closes the dialog whatever Enter
        // did.
        continuaAberto = d->isVisible();
        QTest::keyClick(caixa, Qt::Key_Escape);
    });
    QVERIFY(continuaAberto);
    QVERIFY(!escolheu);
}

void TstPesquisa::legendaBotoesETitulos()
{
    MemTable t;
    montaEntregadores(t);
    QString legenda;
    QStringList botoes;
    QStringList cortados;
    int rolagem = -1;
    rodaPesquisa(
        t,
        [&](QWidget* d) {
            // Lets pending layout and paint events finish, so that the widths and the scroll range
            // measured below are final.
            QApplication::processEvents();
            auto* titulo = d->findChild<QLabel*>(QStringLiteral("lblTitulo"));
            QVERIFY(titulo);
            // A hidden title label yields an empty string, so the comparison checks both that it
            // is visible and what it says.
            legenda = titulo->isVisible() ? titulo->text() : QString();
            for (const char* nome : {"btnOk", "btnCancela"}) {
                auto* b = d->findChild<QPushButton*>(QLatin1String(nome));
                QVERIFY2(b && b->isVisible(), nome);
                botoes << b->text();
            }
            auto* lista = d->findChild<QTableView*>(QStringLiteral("grdPesquisa"));
            QHeaderView* h = lista->horizontalHeader();
            // Measured in bold, which usually needs more room than the normal font. A title 120
            // pixels wide in bold needs a section of at least 128, or it is listed as cut.
            QFont negrito = h->font();
            negrito.setBold(true);
            for (int c = 0; c < h->count(); ++c) {
                const QString texto = lista->model()->headerData(c, Qt::Horizontal).toString();
                if (h->sectionSize(c) < QFontMetrics(negrito).horizontalAdvance(texto) + 8)
                    cortados << texto;
            }
            rolagem = lista->horizontalScrollBar()->maximum();
            // Sent to the list and not to the edit box, so Esc is also tried with the key arriving
            // there. If it did not close the dialog, rodaPesquisa would reject it.
            QTest::keyClick(lista, Qt::Key_Escape);
        },
        QString());
    QCOMPARE(legenda, QStringLiteral("Pesquisa"));
    QCOMPARE(botoes, (QStringList{QStringLiteral("OK (Enter)"), QStringLiteral("Cancelar (Esc)")}));
    QCOMPARE(cortados, QStringList());
    QCOMPARE(rolagem, 0); // every column in view, none cut at the right
}

void TstPesquisa::botoes_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<bool>("escolheu");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("OK chooses the row under the cursor") << QStringLiteral("btnOk") << true << QStringLiteral("0002");
    QTest::newRow("Cancelar keeps the table where it was")
        << QStringLiteral("btnCancela") << false << QStringLiteral("0001");
}

void TstPesquisa::botoes()
{
    QFETCH(QString, botao);
    QFETCH(bool, escolheu);
    QFETCH(QString, codigo);
    MemTable t;
    montaEntregadores(t);
    const bool r = rodaPesquisa(
        t,
        [&](QWidget* d) {
            // Moves the highlight from 0001 to 0002 before either button is pressed. OK must carry
            // that over to the table, while Cancelar must leave the table on 0001.
            QTest::keyClick(d->findChild<QTableView*>(QStringLiteral("grdPesquisa")), Qt::Key_Down);
            QTest::mouseClick(d->findChild<QPushButton*>(botao), Qt::LeftButton);
        },
        QString());
    QCOMPARE(r, escolheu);
    QCOMPARE(t.asString(QStringLiteral("CDVENDEDOR")), codigo);
}

// Defines main() for this test, so it has to be built as an executable of its own, apart from any
// other test that uses QTEST_MAIN.
QTEST_MAIN(TstPesquisa)
#include "tst_pesquisa.moc"
