// The demo database against the courier stand-ins: an order of store 02 is
// reported ready and then finished to the routing integrator, and an order
// of store 03 is handed to Loggi, which closes its sale.
#include "client/integrations/CourierIntegrations.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QTest>

// Runs one scenario through the courier operations directly, without the screen: two scripted
// courier searches, two recording servers and the demo data. The steps depend on each other, as
// order 1035 can be finished only after the ready report has moved its state.
class tst_integrationsdemo : public QObject {
    Q_OBJECT

    static QString ticket(const ScreenFixture& f, const QString& nr)
    {
        // Joins the two state columns into one text, such as P and P into PP. COALESCE is needed
        // because in SQL a null second column would make the whole text null.
        return DeliveryOrders::consulta(
                   f.caminhoBanco(), QStringLiteral("SELECT IDSTCOMANDA || COALESCE(IDSITUPEDROT, '') FROM COMANDAVEN "
                                                    "WHERE NRCOMANDA = '%1'")
                                         .arg(nr))
            .value(0);
    }

private slots:
    void readyFinishedAndDispatched()
    {
        ScreenFixture f;
        f.carregaDadosDemo();
        ScriptedSiblings siblings;
        RecordingHttpServer loggi;
        loggi.responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::loggi(r); };
        RecordingHttpServer integrador;
        integrador.responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::integrador(r); };
        // The demo's addresses with the ports these servers got.
        f.executaSql(QStringLiteral("UPDATE LOJA SET CDURLWSLOGGI = '%1' WHERE CDURLWSLOGGI IS NOT NULL;"
                                    "UPDATE LOJA SET CDURLROT = '%2' WHERE CDURLROT IS NOT NULL")
                         .arg(loggi.url("http", "/loggi/"), integrador.url("http", "/roteirizador/")));

        // One search answer is queued before each routing call, since the courier is asked for
        // again each time.
        siblings.queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0002"));
        // The number is passed short, as 1035, while the table holds it as 0000001035.
        Cli_trk04510::EnviarPedidoRot(QStringLiteral("0001"), QStringLiteral("02"), QStringLiteral("1035"),
                                      QStringLiteral("S"));
        QCOMPARE(ticket(f, "0000001035"), QStringLiteral("PP"));
        siblings.queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0002"));
        Cli_trk04510::EnviarPedidoRot(QStringLiteral("0001"), QStringLiteral("02"), QStringLiteral("1035"),
                                      QStringLiteral("F"));
        // Finishing changes both letters: PP becomes XF.
        QCOMPARE(ticket(f, "0000001035"), QStringLiteral("XF"));
        QCOMPARE(integrador.received.size(), 2);
        // The address written above ends with a slash and the operation brings its own, hence the
        // double slash in the target.
        QCOMPARE(integrador.received[0].target, QByteArray("/roteirizador//isReadyToDeliver"));
        QCOMPARE(integrador.received[1].target, QByteArray("/roteirizador//patchOrder"));
        for (const auto& r : integrador.received)
            QVERIFY(r.body.contains("<entregador><data><Id>RT-102</Id><Name>Marcos Vinícius - 0002</Name>"));

        Cli_trk04510::EnviarPedidoLoggi(QStringLiteral("0001"), QStringLiteral("03"), QStringLiteral("1036"));
        QCOMPARE(loggi.received.size(), 1);
        // Amounts travel with a decimal point and two places, so a change of 38.1 is sent as
        // 38.10.
        QVERIFY2(loggi.received[0].body.endsWith("&P_CHARGEMETHOD=1&P_VRENTRADA=100.00&P_VRSAIDA=38.10"),
                 loggi.received[0].body.constData());
        QCOMPARE(ticket(f, "0000001036"), QStringLiteral("XF"));

        // The whole list is compared, so an extra message or another order of the three fails too.
        QCOMPARE(f.presenter->texts(),
                 (QStringList{QStringLiteral("Pedido 0000001035 marcado como pronto para retirada na plataforma "
                                             "Roteirizador."),
                              QStringLiteral("Pedido 0000001035 atualizado na API Roteirizador com sucesso"),
                              QStringLiteral("Pedido Enviado com Sucesso!")}));
    }
};

QTEST_MAIN(tst_integrationsdemo)
#include "tst_integrationsdemo.moc"
