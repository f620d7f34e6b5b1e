// The print button on the demo board: which of the store's printer settings
// prints the slip, where the slip goes, and what the operator is told.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QFile>
#include <QTest>

namespace {

const QString kImpNot = QStringLiteral("Impressão não parametrizada.");
const QString kErroImpressora = QStringLiteral("Erro na impressão da impressora não fiscal");

// The demo board of store 01; its first row is order 1001.
TfrmControleSaidaEnt* telaDemo(ScreenFixture& f)
{
    // The rows go into the database before the screen is made and shown, so its board opens on
    // them. Tests then set the printer fields on the returned screen.
    f.carregaDadosDemo();
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // The clock is pinned so that a slip compared byte for byte with a golden file does not change
    // from run to run.
    t->relogioImpressao = [] { return QDateTime(QDate(2025, 3, 14), QTime(20, 15, 7)); };
    return t;
}

// A file that cannot be opened gives an empty array, so a missing golden file shows up as a
// mismatch with the slip and not as an error of its own.
QByteArray golden(const char* nome)
{
    QFile arquivo(QStringLiteral(SOURCE_ROOT "/tests/client/slip/golden/") + QLatin1String(nome));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

} // namespace

// Most tests set the printer fields on the screen, press the button and then look in three places:
// imprimeCalls for the printer, relatorioCalls for the generic report and the presenter for
// messages to the operator. ScriptedSiblings collects the first two, so it has to exist before the
// button is pressed.
class TstPrintCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        // The golden files are compared with the output of toCodePage(), and windows-1252 stores
        // an accented letter such as ã in one byte; another page could change those bytes.
        platform::setCodePageName(QStringLiteral("windows-1252"));
    }

    // Each row fills ports 1, 3 and 7 with P1, P3 and P7 or leaves them without a port, and
    // printerRules() gives them the types 11, 13 and 17. An expected "P7 17" thus shows that port
    // and type came from the same setting.
    void printerRules_data()
    {
        QTest::addColumn<bool>("fiscal");
        QTest::addColumn<QString>("coletor");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("porta1");
        QTest::addColumn<QString>("porta3");
        QTest::addColumn<QString>("porta7");
        QTest::addColumn<QString>("esperado"); // "porta tipo", "relatorio" or the message

        // Fiscal printer or collector "C".
        QTest::newRow("fiscal: seventh port first") << true << "N"
                                                    << ""
                                                    << "P1"
                                                    << "P3"
                                                    << "P7"
                                                    << "P7 17";
        // The first port is set as well, so with "I" the report comes ahead of it.
        QTest::newRow("fiscal: report without a port") << true << "N"
                                                       << "I"
                                                       << "P1"
                                                       << ""
                                                       << ""
                                                       << "relatorio";
        QTest::newRow("fiscal: first port") << true << "N"
                                            << ""
                                            << "P1"
                                            << "P3"
                                            << ""
                                            << "P1 11";
        QTest::newRow("fiscal: third port is not for it") << true << "N"
                                                          << ""
                                                          << ""
                                                          << "P3"
                                                          << "" << kImpNot;
        // Three spaces count as an empty port; taken as they are, they would pass for a port name.
        QTest::newRow("fiscal: blank port is no port") << true << "N"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "   " << kImpNot;
        QTest::newRow("collector: first port") << false << "C"
                                               << ""
                                               << "P1"
                                               << "P3"
                                               << ""
                                               << "P1 11";
        // Here "I" gives no report, unlike in the fiscal row above: with ports 1 and 7 empty the
        // collector ends in the message, and port 3 is not tried.
        QTest::newRow("collector: no report without a port") << false << "C"
                                                             << "I"
                                                             << ""
                                                             << "P3"
                                                             << "" << kImpNot;
        QTest::newRow("collector: seventh port") << false << "C"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "P7"
                                                 << "P7 17";
        // Neither: the seventh, then the third.
        QTest::newRow("seventh port first") << false << "N"
                                            << ""
                                            << "P1"
                                            << "P3"
                                            << "P7"
                                            << "P7 17";
        QTest::newRow("third port") << false << "N"
                                    << ""
                                    << "P1"
                                    << "P3"
                                    << ""
                                    << "P3 13";
        // The comparison with "C" is case-sensitive: the same ports give P1 11 with "C" and P3 13
        // with "c".
        QTest::newRow("lower-case collector is none") << false << "c"
                                                      << ""
                                                      << "P1"
                                                      << "P3"
                                                      << ""
                                                      << "P3 13";
        // Without a fiscal printer or collector the first port is passed over, and "I" alone
        // brings no report while ports 3 and 7 are empty. reportHandOver() has the same "I" with
        // port 7 set and gets the report.
        QTest::newRow("first port is not for it") << false << "N"
                                                  << "I"
                                                  << "P1"
                                                  << ""
                                                  << "" << kImpNot;
    }

    void printerRules()
    {
        QFETCH(bool, fiscal);
        QFETCH(QString, coletor);
        QFETCH(QString, local);
        QFETCH(QString, porta1);
        QFETCH(QString, porta3);
        QFETCH(QString, porta7);
        QFETCH(QString, esperado);
        ScreenFixture f;
        TfrmControleSaidaEnt* t = telaDemo(f);
        ScriptedSiblings irmaos;
        // Set after the screen is made, so these values replace whatever it took from its
        // parameters.
        t->UtilizaImpFis = fiscal;
        t->IdColetor = coletor;
        t->IdLocImpEnt = local;
        t->CdPortImpNf1 = porta1;
        t->IdTipoImpNf1 = QStringLiteral("11");
        t->CdPortImpNf3 = porta3;
        t->IdTipoImpNf3 = QStringLiteral("13");
        t->CdPortImpNf7 = porta7;
        t->IdTipoImpNf7 = QStringLiteral("17");

        t->bldImpEntrega->click();

        // Prints, reports and messages go into one list, so comparing it with a single expected
        // text also proves that nothing else happened: a slip printed and a message shown would
        // give two entries.
        QStringList visto;
        for (const ImprimeCall& c : irmaos.imprimeCalls)
            visto << c.porta + u' ' + c.tipoImpressora;
        for (int i = 0; i < irmaos.relatorioCalls.size(); ++i)
            visto << QStringLiteral("relatorio");
        for (const Support::MessageRequest& m : f.presenter->messages)
            visto << m.texto;
        QCOMPARE(visto, QStringList{esperado});
        // A printer that is not set up is told as kind 0 with code 002, apart from the kind 3 of a
        // failed print or a data service error.
        if (esperado == kImpNot) {
            QCOMPARE(f.presenter->last().tipo, 0);
            QCOMPARE(f.presenter->last().codigo, QStringLiteral("002"));
        }
    }

    // Order 1001 from the demo database, byte for byte, with its order number.
    void demoSlipToThePrinter()
    {
        ScreenFixture f;
        TfrmControleSaidaEnt* t = telaDemo(f);
        ScriptedSiblings irmaos;
        t->CdPortImpNf3 = QStringLiteral("127.0.0.1:9100");
        t->IdTipoImpNf3 = QStringLiteral("2");
        t->bldImpEntrega->click();
        QCOMPARE(f.presenter->texts(), QStringList{});
        QCOMPARE(irmaos.imprimeCalls.size(), 1);
        const ImprimeCall& c = irmaos.imprimeCalls.first();
        QCOMPARE(c.porta, QStringLiteral("127.0.0.1:9100"));
        QCOMPARE(c.tipoImpressora, QStringLiteral("2"));
        // The number arrives padded with zeros to ten digits.
        QCOMPARE(c.nrPedido, QStringLiteral("0000001001"));
        QCOMPARE(platform::toCodePage(c.texto), golden("demo_1001.bin"));
    }

    // A chain on one database: another branch has the same customer's sale
    // of order 1001 under the same sale, restaurant-sale and order numbers
    // (with items, observations and payments of its own), and another
    // register of this branch a sale of the same number. The slip is order
    // 1001's own, byte for byte.
    void slipOfTheRowsBranchAndRegister()
    {
        ScreenFixture f;
        // The board is loaded before the extra rows go in, so the slip is asked for from the row
        // of order 1001 in the demo data.
        TfrmControleSaidaEnt* t = telaDemo(f);
        ScriptedSiblings irmaos;
        t->CdPortImpNf3 = QStringLiteral("127.0.0.1:9100");
        t->IdTipoImpNf3 = QStringLiteral("2");
        // Builds the SQL that copies the rows of `tabela` matching `onde` back into the same
        // table, with the columns in `muda` changed. The detour through COPIA lets the keys change
        // before the rows return; inserted as they were, they would repeat the originals. The
        // UPDATE needs no condition because COPIA holds just the copied rows, and dropping the
        // table lets the next piece create it again.
        const auto copia = [](const char* tabela, const char* onde, const char* muda) {
            return QStringLiteral("CREATE TEMPORARY TABLE COPIA AS SELECT * FROM %1 WHERE %2;"
                                  "UPDATE COPIA SET %3;"
                                  "INSERT INTO %1 SELECT * FROM COPIA;"
                                  "DROP TABLE COPIA;")
                .arg(QLatin1String(tabela), QLatin1String(onde), QLatin1String(muda));
        };
        // Both conditions name branch 0001, and this one also register 001, so copies already
        // inserted under branch 0002 or register 002 are not picked up again by later pieces.
        const char* venda = "CDFILIAL = '0001' AND CDCAIXA = '001' AND NRSEQVENDA = '0000000101'";
        const char* vendaRest = "CDFILIAL = '0001' AND NRVENDAREST = '0000005001'";
        // The branch copies keep their numbers and change CDFILIAL. The other register's sale
        // keeps NRSEQVENDA but takes CDCAIXA 002 and restaurant sale 0000005999, with a COMANDAVEN
        // row to match. The changed streets and names and the values 99 and 77 are marks: if the
        // slip were read without the branch or the register, they could turn up in it, or lines
        // could repeat, and the byte comparison would fail.
        f.executaSql(
            copia("LOJA", "CDFILIAL = '0001' AND CDLOJA = '01'", "CDFILIAL = '0002'")
            + copia("VENDAREST", vendaRest, "CDFILIAL = '0002'")
            + copia("COMANDAVEN", vendaRest, "CDFILIAL = '0002', DSCONSUMIDOR = 'Bia da filial 2'")
            + copia("VENDA", venda, "CDFILIAL = '0002', DSENDECONSVENDA = 'Rua da filial 2'")
            + copia("ITEMVENDA", venda, "CDFILIAL = '0002', VRUNITVEND = 99")
            + copia("OBSITEMVENDA", venda, "CDFILIAL = '0002'")
            + copia("MOVCAIXA", venda, "CDFILIAL = '0002', VRMOVIVEND = 99")
            + copia("VENDA", venda, "CDCAIXA = '002', NRVENDAREST = '0000005999', DSENDECONSVENDA = 'Rua do caixa 2'")
            + copia("COMANDAVEN", vendaRest, "NRVENDAREST = '0000005999', DSCONSUMIDOR = 'Bia do caixa 2'")
            + copia("MOVCAIXA", venda, "CDCAIXA = '002', VRMOVIVEND = 77"));
        t->bldImpEntrega->click();
        QCOMPARE(f.presenter->texts(), QStringList{});
        QCOMPARE(irmaos.imprimeCalls.size(), 1);
        QCOMPARE(platform::toCodePage(irmaos.imprimeCalls.first().texto), golden("demo_1001.bin"));
    }

    void printerFailureShownOnce()
    {
        ScreenFixture f;
        TfrmControleSaidaEnt* t = telaDemo(f);
        ScriptedSiblings irmaos;
        // The scripted print call now reports failure but is still recorded, hence one entry in
        // imprimeCalls together with the error.
        irmaos.imprimeDefault = false;
        t->CdPortImpNf7 = QStringLiteral("127.0.0.1:9");
        t->bldImpEntrega->click();
        QCOMPARE(irmaos.imprimeCalls.size(), 1);
        // Comparing the whole list, not just the last message, is what proves the error came once.
        QCOMPARE(f.presenter->texts(), QStringList{kErroImpressora});
        QCOMPARE(f.presenter->last().tipo, 3);
    }

    // "I": the generic report, whatever port is set.
    void reportHandOver()
    {
        ScreenFixture f({{"NRSERIEIMP", "SER-1"}});
        TfrmControleSaidaEnt* t = telaDemo(f);
        ScriptedSiblings irmaos;
        t->IdLocImpEnt = QStringLiteral("I");
        t->CdPortImpNf7 = QStringLiteral("127.0.0.1:9100");
        t->bldImpEntrega->click();
        QCOMPARE(irmaos.imprimeCalls.size(), 0);
        QCOMPARE(irmaos.relatorioCalls.size(), 1);
        const RelatorioCall& r = irmaos.relatorioCalls.first();
        QCOMPARE((QStringList{r.idEsquema, r.cdFilial, r.cdCaixa, r.nrSerieImp}),
                 (QStringList{"1", "0001", "001", "SER-1"}));
        QCOMPARE(r.zero, 0);
        // The same golden file as for the printer: the destination changes, the slip's bytes do
        // not.
        QCOMPARE(platform::toCodePage(r.texto), golden("demo_1001.bin"));
        QCOMPARE(f.presenter->count(), 0);
    }

    void emptyBoardDoesNothing()
    {
        ScreenFixture f;
        TfrmControleSaidaEnt* t = f.criaEMostraTela();
        ScriptedSiblings irmaos;
        // With a port set, a missing printer setting cannot be what stops the print; the empty
        // board has to, and without a message.
        t->CdPortImpNf3 = QStringLiteral("127.0.0.1:9100");
        // The handler is called directly because click() does nothing on a disabled button, which
        // would let the test pass without running this code.
        t->bldImpEntregaClick();
        QCOMPARE(irmaos.imprimeCalls.size(), 0);
        QCOMPARE(f.presenter->count(), 0);
    }

    // The data service's error is reported once; nothing is printed.
    void serverErrorShownNothingPrinted()
    {
        ScreenFixture f;
        TfrmControleSaidaEnt* t = telaDemo(f);
        ScriptedSiblings irmaos;
        t->CdPortImpNf3 = QStringLiteral("127.0.0.1:9100");
        // Dropped after the screen is up, so the board has already loaded and the failure comes
        // from reading the slip's data.
        f.executaSql(QStringLiteral("DROP TABLE MOVCAIXA;"));
        t->bldImpEntrega->click();
        QCOMPARE(irmaos.imprimeCalls.size(), 0);
        QCOMPARE(f.presenter->count(), 1);
        QCOMPARE(f.presenter->last().tipo, 3);
        // The operator's message must name the missing table; letter case is ignored because a
        // database may report the name in another case.
        QVERIFY2(f.presenter->last().texto.contains(QStringLiteral("MOVCAIXA"), Qt::CaseInsensitive),
                 qPrintable(f.presenter->last().texto));
    }

    void slipDataThatIsNoArray()
    {
        ScreenFixture f;
        TfrmControleSaidaEnt* t = f.criaTela();
        ScriptedSiblings irmaos;
        // The third argument is the slip's data. Text that is no array must raise EDataSetError
        // before the printer is called, so a bad answer does not come out as an empty slip.
        QVERIFY_THROWS_EXCEPTION(platform::EDataSetError, t->ImpPedido_Entrega(QStringLiteral("P"), QStringLiteral("2"),
                                                                               QStringLiteral("erro")));
        QCOMPARE(irmaos.imprimeCalls.size(), 0);
    }

    // Each row gives a type's width in columns, its line end and its cut. A type with no row of
    // its own falls back to 48 columns, CR LF and the w cut, as the last four rows show.
    void printerProfiles_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QString>("fimLinha");
        QTest::addColumn<QString>("corte");
        const QString lf = QStringLiteral("\n"), crlf = QStringLiteral("\r\n");
        const QString w = QStringLiteral("\x1bw"), m = QStringLiteral("\x1bm");
        QTest::newRow("1") << "1" << 36 << crlf << w;
        QTest::newRow("2") << "2" << 42 << lf << w;
        QTest::newRow("5") << "5" << 42 << lf << m;
        QTest::newRow("6") << "6" << 42 << lf << m;
        QTest::newRow("7") << "7" << 40 << lf << w;
        // Types 8 and 10 share the fallback's width and line end, so the m cut is what tells them
        // from an unknown type.
        QTest::newRow("8") << "8" << 48 << crlf << m;
        QTest::newRow("9") << "9" << 40 << lf << w;
        QTest::newRow("10") << "10" << 48 << crlf << m;
        QTest::newRow("11") << "11" << 40 << lf << m;
        QTest::newRow("13") << "13" << 40 << lf << m;
        QTest::newRow("14") << "14" << 40 << lf << m;
        QTest::newRow("28") << "28" << 40 << lf << m;
        QTest::newRow("17 is no row of its own") << "17" << 48 << crlf << w;
        // Types are matched as exact text, with neither zeros nor blanks stripped: "2" gives 42
        // columns, while "02" and " 2" give 48.
        QTest::newRow("leading zero") << "02" << 48 << crlf << w;
        QTest::newRow("blank") << " 2" << 48 << crlf << w;
        QTest::newRow("empty") << "" << 48 << crlf << w;
    }

    void printerProfiles()
    {
        QFETCH(QString, tipo);
        QFETCH(int, colunas);
        QFETCH(QString, fimLinha);
        QFETCH(QString, corte);
        ScreenFixture f;
        TfrmControleSaidaEnt* t = f.criaTela();
        // The three results come back through reference arguments. They start at 0 and empty,
        // values that no row expects, so one left unset fails the test.
        quint8 c = 0;
        QString fim, cmd;
        t->DefineDadosImpressora(tipo, c, fim, cmd);
        // QCOMPARE wants both sides of one type, and the width is a quint8 while the data column
        // is an int.
        QCOMPARE(int(c), colunas);
        QCOMPARE(fim, fimLinha);
        QCOMPARE(cmd, corte);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp; without
// it the class's meta-object code would be missing at link time.
QTEST_MAIN(TstPrintCommand)
#include "tst_printcommand.moc"
