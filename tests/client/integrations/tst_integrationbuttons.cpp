// The screen's courier buttons: each asks the order through its operation
// and refreshes the board afterwards, whatever came of the press.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QTest>

namespace IO = IntegrationOrders;

namespace {

// A second open order arrives while the operator is at the keypad.
const QString kOutroPedido =
    QStringLiteral("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDCLIENTE, CDCONSUMIDOR) "
                   "VALUES ('0001', '0000005002', '02', '0001', '00000001');"
                   "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) "
                   "VALUES ('0001', '0000005002', '0000001002', '02', 'DLV_1002', 'P');")
    + IO::venda(QStringLiteral("0000000102"), QStringLiteral("0000005002"), QStringLiteral("0000001002"));

} // namespace

// Presses one button per data row on a real screen, with the keypad answered by a script and Loggi
// played by a local recording server. The board's row count shows the refresh: an order is
// inserted while the keypad is open, so the board can list it only if it is read again afterwards.
class tst_integrationbuttons : public QObject {
    Q_OBJECT

private slots:
    void boardRefreshedAfterEveryPress_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("routing"); // the store's IDUTILINTROT
        QTest::addColumn<QString>("keypad");  // "" cancels
        QTest::addColumn<QString>("titulo");
        // The board starts with order 1001 alone and 1002 arrives during the press: 1 + 1 = 2, or
        // 1 when 1001 was dispatched and left.
        QTest::addColumn<int>("pedidos"); // board rows afterwards
        QTest::newRow("Loggi, cancelled") << "bldLoggi"
                                          << "N"
                                          << ""
                                          << "Integração Loggi" << 2;
        QTest::newRow("Loggi, dispatched") << "bldLoggi"
                                           << "N"
                                           << "1001"
                                           << "Integração Loggi" << 1;
        QTest::newRow("Loggi, refused by the service") << "bldLoggi"
                                                       << "N"
                                                       << "1001"
                                                       << "Integração Loggi" << 2;
        QTest::newRow("ready for pick-up, cancelled") << "bldRoteirizador"
                                                      << "S"
                                                      << ""
                                                      << "Integração Roteirizador" << 2;
        QTest::newRow("finish, cancelled") << "bldRoteirizador2"
                                           << "S"
                                           << ""
                                           << "Integração Roteirizador" << 2;
    }

    void boardRefreshedAfterEveryPress()
    {
        QFETCH(QString, botao);
        QFETCH(QString, routing);
        QFETCH(QString, keypad);
        QFETCH(QString, titulo);
        QFETCH(int, pedidos);

        ScreenFixture f(
            QVariantMap{{QStringLiteral("CDLOJA"), IO::kLoja}, {QStringLiteral("CDCAIXA"), QStringLiteral("002")}},
            IO::sql() + IO::venda(QStringLiteral("0000000101"), IO::kVendaRest, IO::kComanda));
        RecordingHttpServer loggi;
        const bool recusa = QByteArray(QTest::currentDataTag()).contains("refused");
        loggi.responder = [recusa](const RecordingHttpServer::Received& r) { return CourierStandIn::loggi(r, recusa); };
        // The server's port is known only now, so the address is written here, before the screen
        // is created. There is no WHERE: each store gets the same routing flag and address.
        f.executaSql(QStringLiteral("UPDATE LOJA SET IDUTILINTROT = '%1', CDURLWSLOGGI = '%2'")
                         .arg(routing, loggi.url("http", "/loggi")));
        ScriptedSiblings siblings;
        if (keypad.isEmpty())
            siblings.queueTecladoCancel();
        else
            siblings.queueTeclado(keypad);
        // Runs inside the keypad call, after the board was loaded and before the operation goes
        // on. Other scripted calls leave the database alone.
        siblings.duringCall = [&f](const char* op) {
            if (qstrcmp(op, "TecladoNumerico") == 0)
                f.executaSql(kOutroPedido);
        };

        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        // The baseline: without this one row the later counts would prove nothing about the
        // refresh.
        QCOMPARE(tela->cdsConfigComanda->recordCount(), 1);
        auto* b = tela->findChild<Blendedshape::TBlendedBitBtn*>(botao);
        QVERIFY(b);
        // A click on a disabled Qt button emits nothing, so for such a button the handler is
        // called directly.
        if (b->isEnabled())
            b->click();
        else
            tela->bldRoteirizador2Click(); // hidden on the screen; its handler is still there

        QCOMPARE(siblings.tecladoCalls.size(), 1);
        QCOMPARE(siblings.tecladoCalls.first().titulo, titulo);
        QCOMPARE(tela->cdsConfigComanda->recordCount(), pedidos);
        // A refused order still counts as one request received; a cancelled keypad must not reach
        // the server.
        QCOMPARE(loggi.received.size(), keypad.isEmpty() ? 0 : 1);
    }
};

QTEST_MAIN(tst_integrationbuttons)
#include "tst_integrationbuttons.moc"
