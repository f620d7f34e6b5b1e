// What the suite installs when it loads its sibling packages, and the fiscal
// menu that F1 opens.
#include "contracts/Siblings.h"
#include "platform/HostPaths.h"
#include "suite/host/ParametrosDemo.h"
#include "suite/siblings/SiblingPackages.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Checks the hooks held in Siblings: first that installing the suite's packages fills them, then
// that a shipped parameter file and the demo row agree on the printer, then that the fiscal menu
// reports the terminal's own parameters. The menu test writes a parameter file into a temporary
// host folder, opens the menu through its hook and drives the modal window from a timer. Hooks and
// host override are global state, so the tests that set them put them back before they end.
class TstSiblingPackages : public QObject {
    Q_OBJECT
private slots:
    void everyOperationTheModuleCallsIsInstalled();
    void shippedTerminalPrintsToALocalNetworkPrinter();
    void fiscalMenu_data();
    void fiscalMenu();
};

void TstSiblingPackages::everyOperationTheModuleCallsIsInstalled()
{
    // Starting from a reset ties each hook found below to this one call of installSuitePackages().
    Siblings::resetAll();
    Siblings::installSuitePackages();
    QVERIFY(Siblings::Pesquisa);
    QVERIFY(Siblings::TecladoNumerico);
    QVERIFY(Siblings::RelFiscais);
    QVERIFY(Siblings::ImprimeEntrega);
    QVERIFY(Siblings::BuscaIPServer);
    QVERIFY(Siblings::Relatorio_Generico);
    QVERIFY(Siblings::CriaTelaTrk04310);
    Siblings::resetAll();
}

void TstSiblingPackages::shippedTerminalPrintsToALocalNetworkPrinter()
{
    // The file the build puts beside the host and the row the host writes agree.
    const platform::DataPacket enviado = platform::DataPacket::loadFromFile(
        QStringLiteral(SOURCE_ROOT "/suite/host/PARAMETROSZEL.CDS"));
    QCOMPARE(enviado.value(0, QStringLiteral("CDPORTIMPNF7")).toString(), QStringLiteral("127.0.0.1:9100"));
    QCOMPARE(enviado.value(0, QStringLiteral("IDTIPOIMPNF7")).toString(), QStringLiteral("2"));
    const platform::DataPacket escrito = ParametrosDemo::pacote(ParametrosDemo::terminalDemo());
    QCOMPARE(enviado.rows(), escrito.rows());
}

void TstSiblingPackages::fiscalMenu_data()
{
    QTest::addColumn<QVariantMap>("parametros");
    QTest::addColumn<QString>("impressora");
    QTest::newRow("no fiscal printer") << QVariantMap{}
                                       << QStringLiteral(
                                              "Impressora fiscal: não utilizada neste terminal (UTILIZAIMPFIS).");
    QTest::newRow("fiscal printer set") << QVariantMap{
        {"UTILIZAIMPFIS", true},
        {"CDPORTIMPNF1", "<i>COM1</i>"},
        {"IDTIPOIMPNF1", "5"},
        {"NRSERIEIMP", "BE0123"}} << QStringLiteral("Impressora fiscal: porta <i>COM1</i>, tipo 5, série BE0123.");
}

void TstSiblingPackages::fiscalMenu()
{
    QFETCH(QVariantMap, parametros);
    QFETCH(QString, impressora);

    QTemporaryDir dir;
    platform::setHostExecutableOverride(dir.path(), QStringLiteral("ZelHost"));
    // The host folder has to be overridden and the file in place before the menu opens, since the
    // printer line checked below comes from these values.
    ParametrosDemo::pacote(parametros).saveToFile(dir.filePath(ParametrosDemo::nomeArquivo()));

    Siblings::installSuitePackages();
    QString titulo, mostrado, resposta;
    QStringList itens;
    bool fechou = false;
    // callRelFiscais() blocks while the menu is open, so the steps are queued first and run from
    // the menu's own event loop. They copy what they see into locals, because the window cannot be
    // counted on after the call returns.
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("frmRelFiscais"));
        titulo = d->windowTitle();
        auto* linha = d->findChild<QLabel*>(QStringLiteral("lblImpressora"));
        // With plain text a port such as <i>COM1</i> is shown with its tags instead of in italics.
        QCOMPARE(linha->textFormat(), Qt::PlainText);
        mostrado = linha->text();
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lstRelatorios"));
        for (int i = 0; i < lista->count(); ++i)
            itens << lista->item(i)->text();
        // One step down from the starting row must land on Redução Z; the answer checked at the
        // end begins with that name.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        resposta = d->findChild<QLabel*>(QStringLiteral("lblAviso"))->text();
        QTest::keyClick(lista, Qt::Key_Escape);
        fechou = !d->isVisible();
    });
    Siblings::callRelFiscais();
    // Undone before the comparisons, because a failing QCOMPARE returns at once and would leave
    // hooks and override to the next row.
    Siblings::resetAll();
    platform::setHostExecutableOverride({});

    QCOMPARE(titulo, QStringLiteral("Menu Fiscal"));
    QCOMPARE(mostrado, impressora);
    QVERIFY(itens.contains(QStringLiteral("Leitura X")));
    QVERIFY(itens.contains(QStringLiteral("Redução Z")));
    QVERIFY2(resposta.startsWith(QStringLiteral("Redução Z: ")), qPrintable(resposta));
    QVERIFY(fechou);
}

QTEST_MAIN(TstSiblingPackages)
#include "tst_siblingpackages.moc"
