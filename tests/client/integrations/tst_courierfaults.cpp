// The courier buttons of the screen against services that fail, over real
// sockets: for each fault the operator's message, the sale and the ticket
// as they were, the board still there and answering, and the next press,
// to a service that works, going through.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/FaultyHttpPeer.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"
#include "tests/support/TestCertificates.h"

#include <QElapsedTimer>
#include <QTest>

namespace IO = IntegrationOrders;

namespace {

// Six of these values are handed on to FaultyHttpPeer through the map in ServicoComFalha; Refused,
// UntrustedCertificate and RedirectToHttp are built by its switch. A new value needs a place in
// one of the two, because peers.value() answers an unknown key with the zero value of the peer's
// enum and the row would test some other fault.
enum class Fault {
    Refused,
    NeverAnswers,
    ClosesWithoutAnswer,
    ErrorPage,
    Garbage,
    Huge,
    ClosedMidAnswer,
    UntrustedCertificate,
    RedirectToHttp
};

// What the sale and its ticket hold, everything the two services can change.
QStringList estado(const QString& banco)
{
    // IFNULL matters here: a NULL joined with || makes the whole string NULL, and a change in the
    // other columns of that row would go unseen.
    return DeliveryOrders::consulta(banco,
                                    QStringLiteral("SELECT IDSTCOMANDA || '|' || IFNULL(IDSITUPEDROT, '') || '|' "
                                                   "|| IFNULL(DTSAIDACMD, '') FROM COMANDAVEN"))
           + DeliveryOrders::consulta(banco, QStringLiteral("SELECT IDSITUVENDA || '|' || IFNULL(NRENTREGAPEDVND, '') "
                                                            "FROM VENDA"));
}

// One misbehaving service; a redirect points at a working one, which must
// hear nothing.
class ServicoComFalha {
public:
    // The service misbehaves from construction on, so it has to exist before the button is
    // pressed. At most one of m_peer and m_tls is filled; Refused leaves both empty.
    ServicoComFalha(Fault fault, const TestCertificates& certificados, const RecordingHttpServer& funciona,
                    const QString& caminho)
    {
        // The variable belongs to the whole process. Clearing it first means the untrusted
        // certificate case cannot pick up an authority set earlier.
        qunsetenv("DELIVERY_HTTP_CA_FILE");
        switch (fault) {
        case Fault::Refused:
            m_url = QStringLiteral("http://127.0.0.1:%1%2").arg(closedLocalPort()).arg(caminho);
            return;
        case Fault::UntrustedCertificate:
        case Fault::RedirectToHttp:
            m_tls.reset(certificados.newServer());
            m_url = m_tls->url(QStringLiteral("https"), caminho);
            if (fault == Fault::UntrustedCertificate) {
                // The CA variable stays unset on this path, so the client has no way to verify the
                // certificate.
                m_tls->responseBody = "{\"order\": {\"pk\": 1}} true";
                return;
            }
            // With the test authority known the TLS connection succeeds, and what the row then
            // checks is the redirect itself and not the certificate.
            qputenv("DELIVERY_HTTP_CA_FILE", certificados.caFile().toLocal8Bit());
            // The target address is worked out now and captured by value, so the responder keeps
            // no reference to the working server.
            m_tls->responder =
                [destino = funciona.url(QStringLiteral("http"), caminho)](const RecordingHttpServer::Received&) {
                    RecordingHttpServer::Answer a;
                    // A 307 tells the client to repeat the same method and body at the new
                    // address, so following it would send the whole order in clear text.
                    a.status = 307;
                    a.headers = {{"Location", destino.toLatin1()}};
                    return a;
                };
            return;
        default:
            break;
        }
        static const QMap<Fault, FaultyHttpPeer::Fault> peers{
            {Fault::NeverAnswers, FaultyHttpPeer::Fault::NeverAnswers},
            {Fault::ClosesWithoutAnswer, FaultyHttpPeer::Fault::ClosesWithoutAnswer},
            {Fault::ErrorPage, FaultyHttpPeer::Fault::ErrorPage},
            {Fault::Garbage, FaultyHttpPeer::Fault::Garbage},
            {Fault::Huge, FaultyHttpPeer::Fault::Huge},
            {Fault::ClosedMidAnswer, FaultyHttpPeer::Fault::ClosedMidAnswer}};
        m_peer = std::make_unique<FaultyHttpPeer>(peers.value(fault));
        m_url = m_peer->url(caminho);
    }
    // The next press, and the next row, must not inherit the authority file.
    ~ServicoComFalha() { qunsetenv("DELIVERY_HTTP_CA_FILE"); }

    QString url() const { return m_url; }
    // Requests heard by whichever server was built. Refused has none and gives 0, which is what
    // its row expects.
    int pedidos() const
    {
        if (m_peer)
            return m_peer->requests();
        return m_tls ? int(m_tls->received.size()) : 0;
    }

private:
    QString m_url;
    std::unique_ptr<FaultyHttpPeer> m_peer;
    std::unique_ptr<RecordingHttpServer> m_tls;
};

// Both couriers share these rows; prazo is the number of seconds the client waits for an answer.
// With loggi's 20, a silent service must give "Tempo esgotado (20 s)" within 23 seconds; with
// routing's 10, "(10 s)" within 13.
void linhasDeFalha(int prazo)
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests"); // what the failing service received
    QTest::addColumn<int>("seconds");  // the press is over within
    QTest::newRow("refused") << Fault::Refused << "conexão recusada" << 0 << 3;
    QTest::newRow("accepts and never answers")
        << Fault::NeverAnswers << QStringLiteral("Tempo esgotado (%1 s)").arg(prazo) << 1 << prazo + 3;
    // Asked once: the transport does not send the request again by itself.
    QTest::newRow("closes without answering")
        << Fault::ClosesWithoutAnswer << "encerrou a conexão antes de responder" << 1 << 3;
    QTest::newRow("500 with an HTML page")
        << Fault::ErrorPage << "erro HTTP 500: 500 Internal Server Error Internal Server Error" << 1 << 3;
    QTest::newRow("garbage") << Fault::Garbage << "encerrou a conexão antes de responder" << 1 << 3;
    QTest::newRow("1.5 GiB answer") << Fault::Huge << "passou do limite de 2 MB e foi recusada" << 1 << 5;
    QTest::newRow("closed mid-answer") << Fault::ClosedMidAnswer << "encerrou a conexão no meio da resposta" << 1 << 3;
    // Zero requests: the client gives up during the TLS handshake, before it has sent anything the
    // server could record.
    QTest::newRow("certificate that does not verify")
        << Fault::UntrustedCertificate << "certificado emitido por autoridade não confiável" << 0 << 5;
    // The one request is the https one. That the http target heard nothing is checked in
    // confereFalha, on funciona.
    QTest::newRow("redirect to plain http")
        << Fault::RedirectToHttp << "(sem criptografia); redirecionamento recusado" << 1 << 5;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_courierfaults : public QObject {
    Q_OBJECT

    TestCertificates certificados;
    std::unique_ptr<ScreenFixture> f;
    std::unique_ptr<ScriptedSiblings> siblings;
    std::unique_ptr<RecordingHttpServer> funciona; // the service as it should be
    // Comes from the fixture and is not deleted here; cleanup() clears it before the fixture goes,
    // so it never points at a destroyed screen.
    TfrmControleSaidaEnt* tela = nullptr;

    void abreTela(const QString& roteirizador)
    {
        f = std::make_unique<ScreenFixture>(
            QVariantMap{{QStringLiteral("CDLOJA"), IO::kLoja}, {QStringLiteral("CDCAIXA"), QStringLiteral("002")}},
            IO::sql() + IO::venda(QStringLiteral("0000000101"), IO::kVendaRest, IO::kComanda)
                + IO::entregadorRoteirizador());
        // Written before the screen is created, so the screen finds the setting from its first
        // read: "N" for the Loggi test, "S" for the routing one.
        f->executaSql(QStringLiteral("UPDATE LOJA SET IDUTILINTROT = '%1'").arg(roteirizador));
        siblings = std::make_unique<ScriptedSiblings>();
        funciona = std::make_unique<RecordingHttpServer>();
        tela = f->criaEMostraTela();
    }

    void aponta(const QString& coluna, const QString& url)
    {
        // Used with the screen already open: the second press only reaches the working service if
        // the address is taken from LOJA again. Both values are pasted into the SQL unquoted, so
        // pass nothing that contains an apostrophe.
        f->executaSql(QStringLiteral("UPDATE LOJA SET %1 = '%2'").arg(coluna, url));
    }

    // One press of the button, with the order typed on the keypad (and, for
    // the integrator, its courier chosen).
    void pressiona(const char* botao)
    {
        // The answers are queued before the click because the dialogs ask for them while the click
        // is being handled.
        siblings->queueTeclado(QStringLiteral("1001"));
        siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
        auto* b = tela->findChild<Blendedshape::TBlendedBitBtn*>(QLatin1String(botao));
        QVERIFY(b);
        // A hidden or disabled button would ignore the simulated mouse click, and the test would
        // then fail later with a misleading message.
        QVERIFY(b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Checks one failed press. Call it while servico is still alive and before anything else is
    // pressed, since it expects exactly one message in the presenter.
    void confereFalha(const ServicoComFalha& servico, const QStringList& antes, const QString& message, int requests,
                      int seconds, qint64 elapsed)
    {
        QVERIFY2(elapsed < seconds * 1000, qPrintable(QString::number(elapsed)));
        QCOMPARE(f->presenter->count(), 1);
        const auto& m = f->presenter->last();
        // Only a part of the text is compared, which leaves room for wording around it.
        QVERIFY2(m.texto.contains(message), qPrintable(m.texto));
        QCOMPARE(m.tipo, 3);
        QCOMPARE(m.codigo, QStringLiteral("002"));
        QCOMPARE(servico.pedidos(), requests);
        // The working server must stay untouched whatever the fault, which also catches a redirect
        // that was followed.
        QCOMPARE(funciona->received.size(), 0);
        QCOMPARE(estado(f->caminhoBanco()), antes);
        // The board is still there, the wait is over.
        QCOMPARE(tela->cdsConfigComanda->recordCount(), 1);
        QCOMPARE(f->presenter->waitDepth, 0);
        // Emptied so that the second press can be compared with a list of exactly one message.
        f->presenter->clear();
    }

private slots:
    void initTestCase()
    {
        // A proxy set on the machine running the tests could take the loopback requests, and the
        // faults seen would then be the proxy's.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        // make() returns an empty string on success and the reason otherwise.
        const QString failure = certificados.make();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup()
    {
        // Runs after each row, failed or not, and takes things down in the reverse order of
        // abreTela().
        tela = nullptr;
        funciona.reset();
        siblings.reset();
        f.reset();
    }

    void loggi_data() { linhasDeFalha(20); }

    void loggi()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        QFETCH(int, requests);
        QFETCH(int, seconds);
        abreTela(QStringLiteral("N"));
        funciona->responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::loggi(r); };
        // Taken once the screen is open, so that anything opening it may write does not count as a
        // change made by the press.
        const QStringList antes = estado(f->caminhoBanco());
        {
            // The block ends the failing service before the second press, and its destructor
            // clears the CA variable with it.
            const ServicoComFalha servico(fault, certificados, *funciona, QStringLiteral("/loggi/ws"));
            aponta(QStringLiteral("CDURLWSLOGGI"), servico.url());
            QElapsedTimer relogio;
            relogio.start();
            pressiona("bldLoggi");
            confereFalha(servico, antes, message, requests, seconds, relogio.elapsed());
        }
        // A failed check inside pressiona() or confereFalha() returns only from that helper, so
        // the test has to stop itself here.
        if (QTest::currentTestFailed())
            return;

        // The next press, to the service that works, closes the sale.
        aponta(QStringLiteral("CDURLWSLOGGI"), funciona->url(QStringLiteral("http"), QStringLiteral("/loggi/ws")));
        pressiona("bldLoggi");
        QCOMPARE(f->presenter->texts(), QStringList{QStringLiteral("Pedido Enviado com Sucesso!")});
        QCOMPARE(funciona->received.size(), 1);
        // The same ticket that the failed press left alone now changes state and leaves the board,
        // which held one row until here.
        QCOMPARE(DeliveryOrders::situacaoComandas(f->caminhoBanco()), QStringList{QStringLiteral("XF")});
        QCOMPARE(tela->cdsConfigComanda->recordCount(), 0);
    }

    void routing_data() { linhasDeFalha(10); }

    void routing()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        QFETCH(int, requests);
        QFETCH(int, seconds);
        abreTela(QStringLiteral("S"));
        funciona->responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::integrador(r); };
        const QStringList antes = estado(f->caminhoBanco());
        {
            // The integrator's paths follow the base URL: the redirect's
            // target gets the same path the failing service was asked for.
            ServicoComFalha servico(fault, certificados, *funciona, QStringLiteral("/rot/isReadyToDeliver"));
            QString base = servico.url();
            base.chop(qsizetype(qstrlen("/isReadyToDeliver")));
            aponta(QStringLiteral("CDURLROT"), base);
            QElapsedTimer relogio;
            relogio.start();
            pressiona("bldRoteirizador");
            confereFalha(servico, antes, message, requests, seconds, relogio.elapsed());
        }
        // As in loggi(), a failure in the helpers does not end this method by itself.
        if (QTest::currentTestFailed())
            return;

        aponta(QStringLiteral("CDURLROT"), funciona->url(QStringLiteral("http"), QStringLiteral("/rot")));
        pressiona("bldRoteirizador");
        // The order typed as 1001 is shown padded with zeros to ten digits, 0000001001.
        QCOMPARE(f->presenter->texts(),
                 QStringList{QStringLiteral(
                     "Pedido 0000001001 marcado como pronto para retirada na plataforma Roteirizador.")});
        QCOMPARE(funciona->received.size(), 1);
        QCOMPARE(DeliveryOrders::situacaoComandas(f->caminhoBanco()), QStringList{QStringLiteral("PP")});
    }
};

QTEST_MAIN(tst_courierfaults)
#include "tst_courierfaults.moc"
