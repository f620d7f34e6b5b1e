// Start-up of the delivery screen from its parameter file and the store's
// switches, the exit with and without confirmation, and the module entry's
// handling of the host's result array, on a real SQLite file.
#include "client/frame/Cli_trk04510.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "server/Srv_trk04510.h"
#include "tests/support/ScreenFixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

// Branch '0001' and store '01' are the ones the fixture's parameter file holds, see
// contextFromFile, so the screen finds this row. The first argument is the Loggi switch, the
// second the routing one, each "S" or "N" in these tests.
QString lojaSql(const QString& loggi, const QString& roteirizador)
{
    return QStringLiteral("INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDUTILLOGGI, IDUTILINTROT, CDURLROT) "
                          "VALUES ('0001', '01', 'Loja teste', '%1', '%2', 'https://127.0.0.1:9/rot/');")
        .arg(loggi, roteirizador);
}

// While the entry's modal run is up, leaves through the exit button.
void saiQuandoAberta(bool* vista)
{
    // The entry does not return while its screen is up, so this has to be started before the call;
    // the timer then fires inside the modal event loop. The bool that vista points to must outlive
    // the timer.
    auto* t = new QTimer(qApp);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, vista]() {
        // The global form pointer is null until the entry has built the screen. Until it is
        // visible, a tick does nothing and the next one tries again 20 ms later.
        if (!frmControleSaidaEnt || !frmControleSaidaEnt->isVisible())
            return;
        *vista = true;
        // Stopped before the click, because the click may run further events and a second tick
        // would press the button again. deleteLater waits for the event loop, so the lambda's
        // captures stay valid to its end.
        t->stop();
        t->deleteLater();
        frmControleSaidaEnt->btnSair->click();
    });
    t->start();
}

} // namespace

// Two routes are tested: a screen built by the fixture and inspected directly, and the module
// entry CriaTelaTrk04510. After the entry, the tests check the message shown, the result array and
// that the global form is gone.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void parameterFileMissing();
    void parameterFieldMissing();
    void parameterNumberOutOfRange_data();
    void parameterNumberOutOfRange();
    void contextFromFile();
    void maxNsuDigits_data();
    void maxNsuDigits();
    void integrationSwitches_data();
    void integrationSwitches();
    void editionLogoAndFooter_data();
    void editionLogoAndFooter();
    void exitButton_data();
    void exitButton();
    void escapeDoesNotClose();
    void activationRestsOperation();
    void entryFailedConnection();
    void entryServerErrorShownOnce();
    void keyboardPreview();
    void entryModalRun_data();
    void entryModalRun();
};

void TestStartup::parameterFileMissing()
{
    // The store row has both switches on, so the hidden buttons below can only come from the empty
    // branch and store failing to match it.
    ScreenFixture f({}, lojaSql(QStringLiteral("S"), QStringLiteral("S")));
    // The file has to go before the screen is created, since that is when it is read.
    f.removeParametros();
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();

    QVERIFY(tela->CdFilial.isEmpty());
    QVERIFY(tela->CdLoja.isEmpty());
    // Stays 0 here. The change from 0 to 10 that maxNsuDigits tests applies to a value read from a
    // file.
    QCOMPARE(tela->QtdMaxDigNsu, 0);
    QCOMPARE(tela->InCor1, 0);
    QVERIFY(!tela->SistemaLumio);
    // No store row for an empty branch and store: both integrations off.
    QVERIFY(tela->bldLoggi->isHidden());
    QVERIFY(!tela->bldLoggi->isEnabled());
    QVERIFY(tela->bldRoteirizador->isHidden());
    // The board's table is open even without parameters, just empty, so code that reads it needs
    // no special case.
    QVERIFY(tela->cdsConfigComanda->active());
    QCOMPARE(tela->cdsConfigComanda->recordCount(), 0);
    QVERIFY(!tela->bldSaida->isEnabled());
    // A missing file is accepted without an error message, unlike a file that lacks one field, as
    // the next test shows.
    QCOMPARE(f.presenter->ofKind(3).size(), 0);
}

void TestStartup::parameterFieldMissing()
{
    // Through the entry: the message names the field, the array stays as given.
    ScreenFixture f;
    // The second list names the fields to leave out of the file; the rest of it stays as the
    // fixture writes it.
    f.escreveParametros({}, {QStringLiteral("IDSOLICITANSU")});
    QVariantList resultado{QStringLiteral("antes")};
    Cli_trk04510::CriaTelaTrk04510({}, -1, resultado);

    QCOMPARE(resultado, QVariantList{QStringLiteral("antes")});
    QCOMPARE(f.presenter->count(), 1);
    QCOMPARE(f.presenter->last().tipo, 3);
    QVERIFY2(f.presenter->last().texto.contains(QLatin1String("IDSOLICITANSU")), qPrintable(f.presenter->last().texto));
    // A failed start must leave neither the form nor the data module behind, so both globals are
    // null again.
    QVERIFY(!frmControleSaidaEnt);
    QVERIFY(!rdmControlEntradaSaida);
}

// A colour the file holds beyond what its field (or an int) can carry stops the
// entry with a message naming the field and the value; the screen never opens
// with some other colour.
void TestStartup::parameterNumberOutOfRange_data()
{
    QTest::addColumn<QString>("field"); // INCOR1's declaration in the file
    QTest::addColumn<QString>("value");

    // 4294967296 is 2^32, one more than 32 bits can hold. Cut down to an int it would silently
    // become colour 0.
    QTest::newRow("i4 holding 2^32") << "fieldtype=\"i4\""
                                     << "4294967296";
    // 3000000000 fits the 64-bit field but exceeds the largest int, 2147483647. Wrapped around it
    // would read as -1294967296.
    QTest::newRow("i8 beyond an int") << "fieldtype=\"i8\""
                                      << "3000000000";
    // 1e20 is too large even for 64 bits, and the message has to quote it as the file spells it.
    QTest::newRow("text holding 1e20") << "fieldtype=\"string\" WIDTH=\"10\""
                                       << "1e20";
}

void TestStartup::parameterNumberOutOfRange()
{
    QFETCH(QString, field);
    QFETCH(QString, value);

    ScreenFixture f;
    QFile arquivo(f.caminhoParametros());
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(arquivo.readAll());
    arquivo.close();
    // Two edits of the XML text: first the declared type of INCOR1, then its value in the row. For
    // the i4 case the first one puts back the same text.
    xml.replace(QStringLiteral("<FIELD attrname=\"INCOR1\" fieldtype=\"i4\"/>"),
                QStringLiteral("<FIELD attrname=\"INCOR1\" %1/>").arg(field));
    xml.replace(QStringLiteral("INCOR1=\"13408512\""), QStringLiteral("INCOR1=\"%1\"").arg(value));
    // replace() does nothing when the text is not found, so this stops the test if the new value
    // never got into the file.
    QVERIFY(xml.contains(value));
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(xml.toUtf8());
    arquivo.close();

    // Should the screen open after all, it is left at once and the test fails.
    bool aberta = false;
    // Answers the exit question in case the screen opens and the timer leaves it; otherwise the
    // answer stays unused.
    f.presenter->queueAnswer(true);
    QTimer sai;
    sai.setInterval(20);
    QObject::connect(&sai, &QTimer::timeout, [&aberta]() {
        if (frmControleSaidaEnt && frmControleSaidaEnt->isVisible()) {
            aberta = true;
            frmControleSaidaEnt->btnSair->click();
        }
    });
    // Started before the entry, which would otherwise block the test for good if the screen did
    // open.
    sai.start();
    QVariantList resultado{QStringLiteral("antes")};
    Cli_trk04510::CriaTelaTrk04510({}, -1, resultado);

    QVERIFY(!aberta);
    QCOMPARE(f.presenter->count(), 1);
    QCOMPARE(f.presenter->last().tipo, 3);
    // The field name and the value may stand in either part of the message, so both parts are
    // searched as one text.
    const QString texto = f.presenter->last().texto + f.presenter->last().detalhe;
    QVERIFY2(texto.contains(QLatin1String("INCOR1")) && texto.contains(value), qPrintable(texto));
    QVERIFY(!frmControleSaidaEnt);
}

void TestStartup::contextFromFile()
{
    // Fields not listed keep the fixture's defaults, which the first checks below rely on. INCOR4
    // differs from INCOR5, so a colour read from the neighbouring field would not pass as 4242.
    ScreenFixture f({{QStringLiteral("CDPORTIMPNF1"), QStringLiteral("COM1")},
                     {QStringLiteral("IDTIPOIMPNF7"), QStringLiteral("07")},
                     {QStringLiteral("INCOR5"), 4242},
                     {QStringLiteral("INCOR4"), 99},
                     {QStringLiteral("UTILIZAIMPFIS"), true},
                     {QStringLiteral("NRSERIEIMP"), QStringLiteral("SER123")}});
    TfrmControleSaidaEnt* tela = f.criaTela();
    QCOMPARE(tela->CdFilial, QStringLiteral("0001"));
    QCOMPARE(tela->CdLoja, QStringLiteral("01"));
    QCOMPARE(tela->CdCaixa, QStringLiteral("001"));
    QCOMPARE(tela->IdEsquema, QStringLiteral("1"));
    // "CSE" is the fixture's default, so an exit asks for confirmation unless a test overrides the
    // field.
    QCOMPARE(tela->IdHabCaixaVenda, QStringLiteral("CSE"));
    QCOMPARE(tela->CdPortImpNf1, QStringLiteral("COM1"));
    QCOMPARE(tela->IdTipoImpNf7, QStringLiteral("07"));
    QCOMPARE(tela->NrSerieImp, QStringLiteral("SER123"));
    QCOMPARE(tela->InCor5, 4242);
    QVERIFY(tela->UtilizaImpFis);
    // These tables are open as soon as the screen is created, before it is shown.
    QVERIFY(tela->cdsAgrupPed->active());
    QVERIFY(tela->cdsFiltroBairro->active());
    QVERIFY(tela->cdsFiltroRegiao->active());
}

void TestStartup::maxNsuDigits_data()
{
    QTest::addColumn<int>("noArquivo");
    QTest::addColumn<int>("esperado");
    // A 0 in the file is replaced by 10, while a nonzero value such as 8 is kept as it is.
    QTest::newRow("0 means 10") << 0 << 10;
    QTest::newRow("8 stays") << 8 << 8;
}

void TestStartup::maxNsuDigits()
{
    QFETCH(int, noArquivo);
    QFETCH(int, esperado);
    ScreenFixture f({{QStringLiteral("QTDMAXDIGNSU"), noArquivo}});
    QCOMPARE(f.criaTela()->QtdMaxDigNsu, esperado);
}

void TestStartup::integrationSwitches_data()
{
    QTest::addColumn<QString>("loggi");
    QTest::addColumn<QString>("roteirizador");
    QTest::addColumn<bool>("loggiVisivel");
    QTest::addColumn<bool>("rotVisivel");
    // With both switches on only the routing button appears, so the two are never offered side by
    // side.
    QTest::newRow("both on: routing wins") << "S"
                                           << "S" << false << true;
    QTest::newRow("Loggi only") << "S"
                                << "N" << true << false;
    QTest::newRow("routing only") << "N"
                                  << "S" << false << true;
    QTest::newRow("none") << "N"
                          << "N" << false << false;
}

void TestStartup::integrationSwitches()
{
    QFETCH(QString, loggi);
    QFETCH(QString, roteirizador);
    QFETCH(bool, loggiVisivel);
    QFETCH(bool, rotVisivel);
    ScreenFixture f({}, lojaSql(loggi, roteirizador));
    // The screen has to be shown, because isVisible() is false for a child of a hidden window
    // whatever the switches say.
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();

    // The switch keeps the store's value even when its button is hidden: with both on, IdUtilLoggi
    // is still "S" though routing wins.
    QCOMPARE(tela->IdUtilLoggi, loggi);
    QCOMPARE(tela->IdUtilIntRot, roteirizador);
    QCOMPARE(tela->bldLoggi->isVisible(), loggiVisivel);
    QCOMPARE(tela->bldLoggi->isEnabled(), loggiVisivel);
    QCOMPARE(tela->bldRoteirizador->isVisible(), rotVisivel);
    QCOMPARE(tela->bldRoteirizador->isEnabled(), rotVisivel);
    // The second routing button stays hidden and disabled in all four combinations.
    QVERIFY(tela->bldRoteirizador2->isHidden());
    QVERIFY(!tela->bldRoteirizador2->isEnabled());
    QCOMPARE(f.presenter->count(), 0);
}

void TestStartup::editionLogoAndFooter_data()
{
    QTest::addColumn<bool>("lumio");
    QTest::addColumn<bool>("zel");
    // The object name of the label whose picture is expected as the logo.
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("rodape");
    const QString fiscal = QStringLiteral("F1 - Menu Fiscal - Trk04510");
    QTest::newRow("Lumio") << true << false << "imgLumio" << fiscal;
    // The Lumio switch takes precedence when both are on.
    QTest::newRow("both: Lumio") << true << true << "imgLumio" << fiscal;
    QTest::newRow("Zel NFC-e: no picture") << false << true << "ImgZelNFCe" << fiscal;
    QTest::newRow("neither: Vendro") << false << false << "imgVendro"
                                     << "Trk04510";
}

void TestStartup::editionLogoAndFooter()
{
    QFETCH(bool, lumio);
    QFETCH(bool, zel);
    QFETCH(QString, origem);
    QFETCH(QString, rodape);
    ScreenFixture f({{QStringLiteral("SISTEMALUMIO"), lumio}, {QStringLiteral("SISTEMAZELNFCE"), zel}});
    TfrmControleSaidaEnt* tela = f.criaTela();

    const QPixmap esperado = tela->findChild<QLabel*>(origem)->pixmap();
    const QPixmap obtido = tela->imgVortane->pixmap();
    // Whether there is a picture is compared first, because for the Zel edition both sides are
    // empty. Pixmaps have no equality operator, so real pictures are compared as images.
    QCOMPARE(obtido.isNull(), esperado.isNull());
    if (!esperado.isNull())
        QCOMPARE(obtido.toImage(), esperado.toImage());
    QCOMPARE(tela->lblCodTela->text(), rodape);
    if (!lumio && !zel)
        QVERIFY(tela->lblCodTela->alignment() & Qt::AlignLeft);
}

void TestStartup::exitButton_data()
{
    QTest::addColumn<QString>("habCaixa");
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<int>("perguntas");
    QTest::addColumn<QString>("retorno");
    QTest::newRow("CSE, yes") << "CSE" << true << 1 << "FECHA_SISTEMA";
    QTest::newRow("CSE, no") << "CSE" << false << 1 << "";
    // The answer is "no" in the rows without a question, so leaving there cannot depend on it. An
    // empty retorno means the screen stays open.
    QTest::newRow("other: no question") << "CSV" << false << 0 << "FECHA_SISTEMA";
    QTest::newRow("empty: no question") << "" << false << 0 << "FECHA_SISTEMA";
}

void TestStartup::exitButton()
{
    QFETCH(QString, habCaixa);
    QFETCH(bool, resposta);
    QFETCH(int, perguntas);
    QFETCH(QString, retorno);
    ScreenFixture f({{QStringLiteral("IDHABCAIXAVENDA"), habCaixa}});
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    // Queued before the click, because the question is asked and answered while click() runs.
    f.presenter->queueAnswer(resposta);

    tela->btnSair->click();

    QCOMPARE(f.presenter->ofKind(1).size(), perguntas);
    if (perguntas) {
        const Support::MessageRequest& q = f.presenter->last();
        QCOMPARE(q.texto, QStringLiteral("Deseja sair do sistema?"));
        QCOMPARE(q.detalhe, QString());
        // The question carries N and S in these flags, while the error message in
        // entryFailedConnection carries N and N.
        QCOMPARE(q.flag1, QStringLiteral("N"));
        QCOMPARE(q.flag2, QStringLiteral("S"));
        QCOMPARE(q.vazio, QString());
        QCOMPARE(q.codigo, QStringLiteral("002"));
        QCOMPARE(q.zero, 0);
    }
    QCOMPARE(tela->Retorno, retorno);
    QCOMPARE(tela->isVisible(), retorno.isEmpty());
}

void TestStartup::escapeDoesNotClose()
{
    // The window system's close is no way out; only the exit action is.
    ScreenFixture f({{QStringLiteral("IDHABCAIXAVENDA"), QString()}});
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    // With no confirmation configured, a close request that got through would hide the screen at
    // once. Still being visible shows that the request was refused.
    tela->close();
    QVERIFY(tela->isVisible());
    QVERIFY(tela->Retorno.isEmpty());
}

void TestStartup::activationRestsOperation()
{
    ScreenFixture f;
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    // Any value other than "1" would do: the activation event must set it back. The event is sent
    // directly, so the test does not depend on the window system activating the window.
    tela->Operacao = QStringLiteral("3");
    QEvent ativa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(tela, &ativa);
    QCOMPARE(tela->Operacao, QStringLiteral("1"));
}

void TestStartup::entryFailedConnection()
{
    ScreenFixture f;
    f.conexaoInvalida();
    bool telaVisivel = false;
    // Looks at the form at the moment the message appears, since it no longer exists once the
    // entry returns. The error must come before the screen is shown.
    f.presenter->onMessage = [&](const Support::MessageRequest&) {
        telaVisivel = frmControleSaidaEnt && frmControleSaidaEnt->isVisible();
    };
    QVariantList resultado{QStringLiteral("do host"), 7};
    Cli_trk04510::CriaTelaTrk04510({QStringLiteral("x")}, 0, resultado);

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Both elements must survive, the one at index 0 included.
    QCOMPARE(resultado, (QVariantList{QStringLiteral("do host"), 7}));
    QCOMPARE(f.presenter->count(), 1);
    const Support::MessageRequest& m = f.presenter->last();
    QCOMPARE(m.tipo, 3);
    QVERIFY(!m.texto.isEmpty());
    QCOMPARE(m.flag1, QStringLiteral("N"));
    QCOMPARE(m.flag2, QStringLiteral("N"));
    QCOMPARE(m.codigo, QStringLiteral("002"));
    QVERIFY(!telaVisivel);
    QVERIFY(!frmControleSaidaEnt);
    QVERIFY(!rdmControlEntradaSaida);
}

void TestStartup::entryServerErrorShownOnce()
{
    // getRoteirizador answers with the database's error text: MensagemMetodo
    // shows it, and the entry must not show it a second time.
    ScreenFixture f({}, QStringLiteral("DROP TABLE LOJA;"));
    QVariantList resultado{QStringLiteral("antes")};
    Cli_trk04510::CriaTelaTrk04510({}, -1, resultado);

    QCOMPARE(resultado, QVariantList{QStringLiteral("antes")});
    QCOMPARE(f.presenter->count(), 1);
    QCOMPARE(f.presenter->last().tipo, 3);
    QVERIFY(!frmControleSaidaEnt);
    QVERIFY(!rdmControlEntradaSaida);
}

void TestStartup::keyboardPreview()
{
    ScreenFixture f;
    f.carregaDadosDemo();
    TfrmControleSaidaEnt* tela = f.criaEMostraTela();
    tela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tela));
    tela->dbgControlEntrega->setFocus();
    QList<int> vistas;
    // Takes the place of the screen's own handler, so F2 is only recorded here and opens nothing.
    tela->onFormKeyDown = [&](QKeyEvent* k) {
        vistas << k->key();
        return k->key() == Qt::Key_Down; // swallow Down: the grid must not move
    };
    const int antes = tela->cdsConfigComanda->recNo();
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key_F2);
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key_Down);
    QCOMPARE(vistas, (QList<int>{Qt::Key_F2, Qt::Key_Down})); // once each, before the grid
    QCOMPARE(tela->cdsConfigComanda->recNo(), antes);
    // Not swallowed, the same key reaches the grid.
    tela->onFormKeyDown = [](QKeyEvent*) { return false; };
    // The same key moves the board by one row once the handler returns false, which shows that the
    // earlier standstill came from the swallowing.
    QTest::keyClick(tela->dbgControlEntrega, Qt::Key_Down);
    QCOMPARE(tela->cdsConfigComanda->recNo(), antes + 1);
}

void TestStartup::entryModalRun_data()
{
    QTest::addColumn<QVariantList>("inicial");
    QTest::addColumn<QVariantList>("esperado");
    const QString fecha = QStringLiteral("FECHA_SISTEMA");
    // Only index 0 takes the return value and the 2 behind it is kept. An empty array, in the next
    // row, gets one element instead of failing.
    QTest::newRow("index 0 replaced") << QVariantList{QStringLiteral("x"), 2} << QVariantList{fecha, 2};
    QTest::newRow("empty array grows") << QVariantList{} << QVariantList{fecha};
}

void TestStartup::entryModalRun()
{
    QFETCH(QVariantList, inicial);
    QFETCH(QVariantList, esperado);
    ScreenFixture f({{QStringLiteral("IDHABCAIXAVENDA"), QStringLiteral("CSE")}});
    f.carregaDadosDemo();
    // Answer and timer must both be ready before the entry is called: it returns only after the
    // screen is left, and with "CSE" leaving takes a "yes".
    f.presenter->queueAnswer(true);
    bool vista = false;
    saiQuandoAberta(&vista);

    QVariantList resultado = inicial;
    Cli_trk04510::CriaTelaTrk04510({}, -1, resultado);

    // Proves the screen was really shown, so the result comes from the exit button and not from a
    // start that failed early.
    QVERIFY(vista);
    QCOMPARE(resultado, esperado);
    QCOMPARE(f.presenter->count(), 1); // the exit question only
    QVERIFY(!frmControleSaidaEnt);
    QVERIFY(!rdmControlEntradaSaida);
}

// The screen's widgets and the timer's parent qApp both need the application object that
// QTEST_MAIN creates.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
