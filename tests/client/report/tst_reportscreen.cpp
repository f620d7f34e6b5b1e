// The report on the demo store's screen: F9 (and its button) opens it on the
// last day the branch recorded departures; on the demo's finished day
// (13/03/2025) the figures are worked out by hand from db/demo.sql:
//   Carlos Eduardo: 901 card 58,90; 902 cash 100,00 change 35,10; 903 cash
//     50,00 change 3,10; 904 online 61,90; trips 32, 38 and 51 min (late by
//     6); fees 4 x 5,00. Cash 150,00, change 38,20, orders 232,60.
//   Marcos Vinícius: cash 150,00, change 59,10, fees 15,00.
//   Rafael Santos: cash 43,90, no change, fees 15,00.
// "Imprimir" sends the 42-column form where the delivery slip goes, between
// the printer's reset and its cut; "Exportar" writes the CSV; Enter in a
// date field does neither, and typing digits there changes the period.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "client/report/CourierReportDialog.h"
#include "platform/Formats.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QDate kDiaFechado(2025, 3, 13);    // the demo's finished day
const QDate kNoiteDoQuadro(2025, 3, 14); // the evening on the board

// Runs `olha` on the report dialog once it is up, then closes it.
void quandoAbrir(const std::function<void(TfrmRelEntregadores&)>& olha, bool* visto)
{
    // Call this before the action that opens the dialog. The zero timer fires when an event loop
    // next runs, which for a modal dialog is its own loop, while the opening click or key has yet
    // to return. Once that call returns, `olha` has run and the results can be checked.
    QTimer::singleShot(0, [olha, visto]() {
        // With no modal window up, or one of another type, the cast gives null and `visto` stays
        // false, so the caller's QVERIFY(visto) fails instead of passing with nothing checked.
        auto* d = qobject_cast<TfrmRelEntregadores*>(QApplication::activeModalWidget());
        if (!d)
            return;
        *visto = true;
        // A QTRY_COMPARE that fails inside `olha` leaves that lambda alone, so the click on
        // btnFechar still runs and ends the modal loop.
        olha(*d);
        d->btnFechar->click();
    });
}

// A cell with no item reads "(vazio)", which keeps it apart from an item whose text is empty.
QString celula(const QTableWidget* t, int linha, int coluna)
{
    const QTableWidgetItem* i = t->item(linha, coluna);
    return i ? i->text() : QStringLiteral("(vazio)");
}

// Leaves out column 0, the courier's name, so position n in the list is column n + 1 of the table:
// at(3) is the late trips, at(12) the amount to hand in.
QStringList linhaDe(const QTableWidget* t, int linha)
{
    QStringList l;
    for (int c = 1; c < t->columnCount(); ++c)
        l << celula(t, linha, c);
    return l;
}

// From 14 to 14, moving the start first gives 13 to 14 and then 13 to 13, so the start is at no
// point after the end. carrega() is called directly so that the figures can be read without
// waiting for the pause that follows typing.
void noDiaFechado(TfrmRelEntregadores& d)
{
    d.dtpDe->setDate(kDiaFechado);
    d.dtpAte->setDate(kDiaFechado);
    d.carrega();
}

} // namespace

// The lambdas mostly copy values out and the QCOMPAREs come after the dialog has closed: inside
// the lambda a failed check would leave just the lambda, and the test would run on.
class TstReportScreen : public QObject {
    Q_OBJECT
private slots:
    // The expected texts, such as "R$ 232,60", are fixed strings, so the formats are set once
    // before the tests and do not follow the machine.
    void initTestCase() { platform::setRegionalFormats(platform::fallbackRegionalFormats()); }

    void f9OpensTheLastDayAndTheFinishedDayShowsItsFigures()
    {
        ScreenFixture f;
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        bool visto = false;
        QDate de, ate;
        QStringList nomes, carlos, total, viagens, formas;
        QString rotuloTotal, regra;
        quandoAbrir(
            [&](TfrmRelEntregadores& d) {
                // Read before noDiaFechado() overwrites them: these are the dates the dialog
                // opened on.
                de = d.dtpDe->date();
                ate = d.dtpAte->date();
                noDiaFechado(d);
                for (int i = 0; i < d.grdEntregadores->rowCount(); ++i)
                    nomes << celula(d.grdEntregadores, i, 0);
                carlos = linhaDe(d.grdEntregadores, 0);
                total = linhaDe(d.grdEntregadores, 3);
                rotuloTotal = d.lblTotal->text();
                regra = d.lblRegra->text();
                // The test selects no courier, and the list holds the three trips of Carlos, the
                // first row, out of the day's seven.
                for (int i = 0; i < d.grdViagens->rowCount(); ++i)
                    viagens << celula(d.grdViagens, i, 4) + u'|' + celula(d.grdViagens, i, 5);
                for (int i = 0; i < d.grdFormas->rowCount(); ++i)
                    formas << celula(d.grdFormas, i, 0) + u'|' + celula(d.grdFormas, i, 1) + u'|'
                                  + celula(d.grdFormas, i, 2);
            },
            &visto);
        QVERIFY(tela->FormKeyDown(Qt::Key_F9, Qt::NoModifier) == false);
        QVERIFY(visto);
        QCOMPARE(de, kNoiteDoQuadro);
        QCOMPARE(ate, kNoiteDoQuadro);
        QCOMPARE(nomes, (QStringList{"Carlos Eduardo", "Marcos Vinícius", "Rafael Santos", "Total"}));
        // Trips, out, orders, late, shortest, median, average, longest, orders' value, cash, change, fees, to hand in.
        QCOMPARE(carlos, (QStringList{"3", "0", "4", "1", "32 min", "38 min", "40 min", "51 min", "R$ 232,60",
                                      "R$ 150,00", "R$ 38,20", "R$ 20,00", "R$ 150,00"}));
        // Cash is 150,00 + 150,00 + 43,90 = 343,90, change 38,20 + 59,10 = 97,30, fees 20,00 +
        // 15,00 + 15,00 = 50,00. The four times are not totalled and show "-".
        QCOMPARE(total, (QStringList{"7", "0", "10", "3", "-", "-", "-", "-", "R$ 574,70", "R$ 343,90", "R$ 97,30",
                                     "R$ 50,00", "R$ 343,90"}));
        QCOMPARE(rotuloTotal, QStringLiteral("Total a entregar: R$ 343,90"));
        QCOMPARE(regra, QStringLiteral("Atrasado: mais de 45 min fora da loja. A entregar = dinheiro recebido "
                                       "(o troco levado saiu do caixa e volta nele)."));
        QCOMPARE(viagens, (QStringList{"32 min|", "38 min|", "51 min|+6 min"}));
        // Cash counts the notes received, 100,00 + 50,00, before change, so the three forms add up
        // to 270,80, which is 38,20 more than the orders' 232,60.
        QCOMPARE(formas, (QStringList{"Dinheiro (dinheiro)|2|R$ 150,00", "Cartão de Crédito|1|R$ 58,90",
                                      "Pagamento Online|1|R$ 61,90"}));
        QVERIFY(f.presenter->ofKind(3).isEmpty());
    }

    // The settings come with the screen's context at start-up: a parameter
    // file changed afterwards does not move the open screen's report.
    void settingsReadOnceAtStartUp()
    {
        ScreenFixture f({{"IDORIGEMTROCO", "E"}, {"IDTXENTREGADOR", "S"}, {"QTDMINATRASOENT", 50}});
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        QCOMPARE(tela->AjustesRelatorio.limiteMinutos, 50);
        // Both switches change while the screen is open. The 91,80 checked below needs the change
        // and the fees taken off, as the first pair, E and S, asks.
        f.escreveParametros({{"IDORIGEMTROCO", "C"}, {"IDTXENTREGADOR", "N"}});
        bool visto = false;
        QStringList carlos;
        QString total, regra;
        quandoAbrir(
            [&](TfrmRelEntregadores& d) {
                noDiaFechado(d);
                carlos = linhaDe(d.grdEntregadores, 0);
                total = d.lblTotal->text();
                regra = d.lblRegra->text();
            },
            &visto);
        tela->bldRelEntregadores->click();
        QVERIFY(visto);
        // 150,00 - 38,20 - 20,00; against 50 minutes the 51-minute trip is still late.
        QCOMPARE(carlos.at(12), QStringLiteral("R$ 91,80"));
        QCOMPARE(carlos.at(3), QStringLiteral("1"));
        // 91,80 + (150,00 - 59,10 - 15,00) + (43,90 - 15,00).
        QCOMPARE(total, QStringLiteral("Total a entregar: R$ 196,60"));
        QVERIFY2(regra.contains(QStringLiteral("bolso do entregador")) && regra.contains(QStringLiteral("taxas")),
                 qPrintable(regra));
    }

    // `corte` is the tail expected after the form's last line feeds; the rows for types 2 and 5
    // differ in it alone.
    void printGoesWhereTheSlipGoes_data()
    {
        QTest::addColumn<QVariantMap>("parametros");
        QTest::addColumn<QString>("destino"); // "impressora", "relatorio" or "nenhum"
        QTest::addColumn<QString>("corte");
        QTest::newRow("printer type 2") << QVariantMap{{"CDPORTIMPNF7", "P7"}, {"IDTIPOIMPNF7", "2"}} << "impressora"
                                        << "\x1bw";
        QTest::newRow("printer type 5") << QVariantMap{{"CDPORTIMPNF7", "P7"}, {"IDTIPOIMPNF7", "5"}} << "impressora"
                                        << "\x1bm";
        // A port is set here too, and the text must still go to the report and not to the printer.
        QTest::newRow("generic report") << QVariantMap{{"IDLOCIMPENT", "I"}, {"CDPORTIMPNF7", "P7"}} << "relatorio"
                                        << "\x1bw";
        // `corte` goes unused here: with no destination the test returns before it looks at a
        // text.
        QTest::newRow("no printer") << QVariantMap{} << "nenhum"
                                    << "";
    }

    void printGoesWhereTheSlipGoes()
    {
        QFETCH(QVariantMap, parametros);
        QFETCH(QString, destino);
        QFETCH(QString, corte);
        ScreenFixture f(parametros);
        ScriptedSiblings irmaos;
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        bool visto = false;
        quandoAbrir(
            [&](TfrmRelEntregadores& d) {
                noDiaFechado(d);
                d.btnImprimir->click();
            },
            &visto);
        tela->bldRelEntregadores->click();
        QVERIFY(visto);

        // The label, the gap and the amount fill the 42 columns: 17 + 16 + 9. The first of the
        // five line feeds ends that line, the other four feed paper before the cut.
        const QString fim = QStringLiteral("TOTAL A ENTREGAR:                R$ 343,90\n\n\n\n\n") + corte;
        QString texto;
        if (destino == QLatin1String("impressora")) {
            QCOMPARE(irmaos.imprimeCalls.size(), 1);
            QCOMPARE(irmaos.imprimeCalls[0].porta, QStringLiteral("P7"));
            texto = irmaos.imprimeCalls[0].texto;
            QVERIFY(irmaos.relatorioCalls.isEmpty());
        } else if (destino == QLatin1String("relatorio")) {
            QCOMPARE(irmaos.relatorioCalls.size(), 1);
            texto = irmaos.relatorioCalls[0].texto;
            QVERIFY(irmaos.imprimeCalls.isEmpty());
        } else {
            QVERIFY(irmaos.imprimeCalls.isEmpty());
            QVERIFY(irmaos.relatorioCalls.isEmpty());
            QCOMPARE(f.presenter->last().texto, QStringLiteral("Impressão não parametrizada."));
            return;
        }
        // The title has 25 characters, so centring it in 42 columns leaves (42 - 25) / 2 = 8
        // spaces, rounded down.
        QVERIFY2(texto.startsWith(QStringLiteral("\x1b@        Relatório de Entregadores\n")),
                 qPrintable(texto.left(60)));
        QVERIFY2(texto.endsWith(fim), qPrintable(texto.right(60)));
        // One escape for the reset and one for the cut: the body must hold none of its own.
        QCOMPARE(texto.count(QChar(0x1b)), 2);
    }

    void enterInADateFieldNeverPrintsAndDigitsChangeIt()
    {
        // With a port and type set, a stray print would land in imprimeCalls; without them it
        // would end in a message, and the empty lists checked below would prove nothing.
        ScreenFixture f({{"CDPORTIMPNF7", "P7"}, {"IDTIPOIMPNF7", "2"}});
        ScriptedSiblings irmaos;
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        bool visto = false;
        QDate digitada;
        QString antes, depois;
        quandoAbrir(
            [&](TfrmRelEntregadores& d) {
                antes = d.lblTotal->text();
                // Return and the keypad's Enter are separate keys in Qt, so each field gets both.
                for (QDateEdit* campo : {d.dtpDe, d.dtpAte}) {
                    campo->setFocus();
                    QTest::keyClick(campo, Qt::Key_Return);
                    QTest::keyClick(campo, Qt::Key_Enter);
                }
                // The day section, typed over: 14 becomes 13.
                d.dtpDe->setFocus();
                d.dtpDe->setSelectedSection(QDateTimeEdit::DaySection);
                QTest::keyClicks(d.dtpDe, QStringLiteral("13"));
                d.dtpAte->setFocus();
                d.dtpAte->setSelectedSection(QDateTimeEdit::DaySection);
                QTest::keyClicks(d.dtpAte, QStringLiteral("13"));
                // The field takes the new date at once, while the loaded report's period catches
                // up later; the next checks therefore wait up to 3 seconds each with the event
                // loop running.
                digitada = d.dtpDe->date();
                // The report follows once the typing pauses.
                QTRY_COMPARE_WITH_TIMEOUT(d.relatorio().de, kDiaFechado, 3000);
                QTRY_COMPARE_WITH_TIMEOUT(d.relatorio().ate, kDiaFechado, 3000);
                depois = d.lblTotal->text();
                QTest::keyClick(d.dtpAte, Qt::Key_Return);
            },
            &visto);
        tela->bldRelEntregadores->click();
        QVERIFY(visto);
        QVERIFY(irmaos.imprimeCalls.isEmpty());
        QVERIFY(irmaos.relatorioCalls.isEmpty());
        QCOMPARE(digitada, kDiaFechado);
        // Shows that the label moved with the period and did not hold the 13th's total from the
        // start.
        QVERIFY(antes != depois);
        QCOMPARE(depois, QStringLiteral("Total a entregar: R$ 343,90"));
    }

    void exportWritesTheCsv()
    {
        ScreenFixture f;
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("entregadores.csv"));
        bool visto = false;
        quandoAbrir(
            [&](TfrmRelEntregadores& d) {
                noDiaFechado(d);
                d.escolheArquivo = [] { return QString(); }; // the operator gives up: nothing
                d.btnExportar->click();
                d.escolheArquivo = [&] { return arquivo; };
                d.btnExportar->click();
            },
            &visto);
        tela->bldRelEntregadores->click();
        QVERIFY(visto);
        QFile csv(arquivo);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray dados = csv.readAll();
        QVERIFY(dados.startsWith("\xEF\xBB\xBF"));
        // One heading line and the ten orders of the total row, with the last line closed by CR LF
        // too.
        QCOMPARE(dados.count("\r\n"), 1 + 10);
        // The 32 minutes run from 18:30 to 19:02; the later 19:04 does not enter. The empty field
        // after them is the lateness of a trip within the limit, and 64,90 is 100,00 - 35,10.
        QVERIFY(dados.contains(
            QStringLiteral("Carlos Eduardo;0001;0001800001;902;001;0000000902;13/03/2025 18:30:00;"
                           "13/03/2025 19:02:00;13/03/2025 19:04:00;chegou;32;;Dinheiro;100,00;100,00;35,10;5,00;64,90")
                .toUtf8()));
        // One message for two clicks: giving up the file choice is silent.
        QCOMPARE(f.presenter->count(), 1);
        QCOMPARE(f.presenter->last().texto, QStringLiteral("Relatório exportado para %1.").arg(arquivo));
    }
};

QTEST_MAIN(TstReportScreen)
#include "tst_reportscreen.moc"
