// The customer told when the order leaves: the wording, the screen's
// departure handing one message per sale with a mobile number to the
// gateway, and the gateway's worker with the gateway down, slow, back, and
// across a restart of the screen.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "client/integrations/CustomerNotice.h"
#include "client/integrations/MessageOutbox.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/RecordingHttpServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reaches the screen through the environment and the outbox tests through GatewayDeMensagens. The
// text is distinctive, so searching the log for it gives no chance matches.
const QString kToken = QStringLiteral("tok-3f9a-segredo");

// Gathers the non-empty lines of all the .txt files in the folder. A missing folder or a file that
// cannot be opened just adds nothing, so callers can poll this until the log has been written.
QStringList linhasDoLogDeIntegracao(const QString& pastaHost)
{
    QStringList linhas;
    const QDir pasta(pastaHost + QStringLiteral("/Dados/Roteirizador"));
    for (const QString& nome : pasta.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            linhas << QString::fromLatin1(f.readAll())
                          .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }
    return linhas;
}

// A body that is not a JSON object gives an empty object, and the comparisons on its fields then
// fail instead of crashing.
QJsonObject corpo(const RecordingHttpServer::Received& r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// Only the key differs between these messages, as the outbox tests tell them apart by it or simply
// count them.
MensagemAoCliente mensagem(const QString& chave)
{
    return {chave, QStringLiteral("11988887777"), QStringLiteral("Seu pedido saiu"), QDateTime::currentDateTime()};
}

} // namespace

// The tests work at three levels. wording and the address check call CustomerNotice directly; the
// departure and swap tests press the buttons of a real screen opened by abre(); the other four
// drive a MessageOutbox alone, each with its queue file in its own temporary folder. All of them
// get a fresh gateway from init(), whose responder they may replace.
class TstCustomerNotice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wording_data();
    void wording();
    void gatewayAddressCarriesTheTokenOnlyEncrypted_data();
    void gatewayAddressCarriesTheTokenOnlyEncrypted();
    void departureOfThreeSalesSendsTwo();
    void swapTellsTheNewCourierOnce();
    void gatewayDownThenBack();
    void slowGatewayNeverHoldsTheScreen();
    void restartSendsWhatWasQueuedOnce();
    void refusedMessageIsNotRetried();

private:
    // Stays null in the tests that never call abre(), which cleanup() copes with.
    std::unique_ptr<ScreenFixture> f;
    std::unique_ptr<ScriptedSiblings> siblings;
    std::unique_ptr<RecordingHttpServer> gateway;
    TfrmControleSaidaEnt* abre(const QString& sqlExtra);
};

void TstCustomerNotice::init()
{
    // Fixed formats keep the expected hour from depending on the settings of the machine.
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
    // Set before any screen is created, so abre() needs no token of its own.
    qputenv("DELIVERY_MENSAGEM_TOKEN", kToken.toUtf8());
    gateway = std::make_unique<RecordingHttpServer>();
    gateway->responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::mensagens(r); };
}

void TstCustomerNotice::cleanup()
{
    siblings.reset();
    // The screen goes before the gateway, so a message still on its way when it closes meets a
    // live server and not a refused connection.
    f.reset();
    gateway.reset();
    qunsetenv("DELIVERY_MENSAGEM_TOKEN");
}

TfrmControleSaidaEnt* TstCustomerNotice::abre(const QString& sqlExtra)
{
    // The gateway address and the wording go in as parameters of the fixture. sqlExtra runs after
    // the board's own data, so its UPDATEs find the customers already there.
    f = std::make_unique<ScreenFixture>(
        QVariantMap{{QStringLiteral("DSURLMENSAGEM"), gateway->httpUrl(QStringLiteral("/mensagens"))},
                    {QStringLiteral("DSTEXTOMENSAGEM"), QStringLiteral("{nome}: pedido {pedido} com {entregador}")}},
        DeliveryOrders::quadro() + sqlExtra);
    siblings = std::make_unique<ScriptedSiblings>();
    return f->criaEMostraTela();
}

void TstCustomerNotice::wording_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pedido");
    QTest::addColumn<QString>("entregador");
    QTest::addColumn<QString>("esperado");
    // Shows three reductions at once: the name is cut to its first word, "DLV_1001" loses its
    // prefix and becomes 1001, and the departure time is given without seconds.
    QTest::newRow("every field") << "Oi {nome}, {pedido} saiu às {hora} com {entregador}."
                                 << "Maria  da Silva"
                                 << "DLV_1001"
                                 << "Rui"
                                 << "Oi Maria, 1001 saiu às 19:05 com Rui.";
    QTest::newRow("no wording: the default") << ""
                                             << "Ana"
                                             << "ENC_7"
                                             << "Beto"
                                             << "Olá, Ana! Seu pedido 7 saiu para entrega às 19:05 com Beto.";
    // The escape byte before "pJo" becomes a blank and is dropped at the edge; the line break also
    // becomes a blank, so "ao" counts as a second word and is cut from the name. The courier keeps
    // both words: "Rui", the blank, "V".
    QTest::newRow("control bytes become blanks") << "{nome}|{entregador}"
                                                 << "\x1bpJo\r\nao"
                                                 << "1"
                                                 << "Rui\x1dV"
                                                 << "pJo|Rui V";
    // The customer's name here is the text "{hora}". It must come out as typed while the
    // template's own {hora} turns into 19:05, so inserted values must not be searched for fields
    // again.
    QTest::newRow("a value reading like a field stays") << "{nome} {hora}"
                                                        << "{hora}"
                                                        << "1"
                                                        << "x"
                                                        << "{hora} 19:05";
    QTest::newRow("unknown field kept") << "{nome} {loja}"
                                        << "Ana"
                                        << "1"
                                        << "x"
                                        << "Ana {loja}";
}

void TstCustomerNotice::wording()
{
    QFETCH(QString, modelo);
    QFETCH(QString, nome);
    QFETCH(QString, pedido);
    QFETCH(QString, entregador);
    QFETCH(QString, esperado);
    // The 42 seconds show that the time is cut and not rounded: 19:05:42 must read 19:05, not
    // 19:06.
    const QDateTime saida(QDate(2026, 12, 28), QTime(19, 5, 42));
    QCOMPARE(CustomerNotice::texto(modelo, nome, pedido, entregador, saida), esperado);
}

void TstCustomerNotice::gatewayAddressCarriesTheTokenOnlyEncrypted_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("https") << "https://sms.example.com/v1/send" << true;
    // Plain http is accepted here because the token does not leave the machine. The ftp row below
    // shows that a local address alone is not enough.
    QTest::newRow("http to this machine") << "http://127.0.0.1:8091/mensagens" << true;
    QTest::newRow("http elsewhere") << "http://sms.example.com/v1/send" << false;
    QTest::newRow("no scheme") << "sms.example.com/v1" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
}

void TstCustomerNotice::gatewayAddressCarriesTheTokenOnlyEncrypted()
{
    QFETCH(QString, url);
    QFETCH(bool, aceito);
    // confereEndereco() reports a refusal by throwing, so acceptance is simply the absence of a
    // platform::Exception; an exception of another type is not caught here and fails the test.
    bool passou = true;
    try {
        CustomerNotice::confereEndereco(url);
    } catch (const platform::Exception&) {
        passou = false;
    }
    QCOMPARE(passou, aceito);
}

void TstCustomerNotice::departureOfThreeSalesSendsTwo()
{
    // 11 and 21 have a mobile number, 12 none; 21 was out already and goes again.
    TfrmControleSaidaEnt* t = abre(
        QStringLiteral("UPDATE CONSUMIDOR SET NRCELULARCONS = '(11) 98888-1111' WHERE CDCONSUMIDOR = '11';\n"
                       "UPDATE CONSUMIDOR SET NRCELULARCONS = '11 97777-2121' WHERE CDCONSUMIDOR = '21';\n"));
    for (const char* nr : {"11", "12", "21"}) {
        // locate() makes the order the current record, and the click that follows gets an empty
        // index, so it is the current record that is marked. The two calls must stay in this
        // order.
        QVERIFY(t->cdsConfigComanda->locate(QStringLiteral("NRCOMANDAVND"), QLatin1String(nr)));
        t->dbgControlEntregaCellClick(QModelIndex());
    }
    // Queued before the click, which asks for the courier while it runs. This is the courier named
    // in the messages below.
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0009"));
    QElapsedTimer relogio;
    relogio.start();
    t->bldSaida->click();
    // The departure gives the sale its delivery number, ten characters long, which forms the last
    // part of each message key.
    const QString entrega = DeliveryOrders::consulta(
                                f->caminhoBanco(),
                                QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE NRSEQVENDA = '11'"))
                                .value(0);
    QCOMPARE(entrega.size(), 10);

    // Sending happens on the outbox's own thread, so the click returns before the messages arrive
    // and the test has to poll.
    QTRY_COMPARE(gateway->received.size(), 2);
    // Sorted by key, so the checks do not depend on the order of arrival: first() is sale 11 and
    // last() is sale 21. Two messages sharing a key would collapse into one and fail the
    // comparison of keys.
    QMap<QString, QJsonObject> porChave;
    for (const auto& r : gateway->received) {
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.headers.value("authorization"), "Bearer " + kToken.toUtf8());
        // The key travels in the header as well as in the body, and the two have to agree.
        QCOMPARE(r.headers.value("idempotency-key"), corpo(r).value("chave").toString().toUtf8());
        porChave.insert(corpo(r).value("chave").toString(), corpo(r));
    }
    QCOMPARE(porChave.keys(), (QStringList{"0001-001-11-" + entrega, "0001-001-21-" + entrega}));
    // Stored as "(11) 98888-1111", sent as digits only.
    QCOMPARE(porChave.first().value("telefone").toString(), QStringLiteral("11988881111"));
    QCOMPARE(porChave.first().value("mensagem").toString(), QStringLiteral("Cliente: pedido 11 com Ana Moto"));
    QCOMPARE(porChave.last().value("mensagem").toString(), QStringLiteral("Cliente: pedido 21 com Ana Moto"));

    // Each send is in the integration log, the token nowhere.
    QTRY_COMPARE(linhasDoLogDeIntegracao(f->pastaHost()).filter(QStringLiteral("enviada")).size(), 2);
    QVERIFY(!linhasDoLogDeIntegracao(f->pastaHost()).join('\n').contains(kToken));
}

void TstCustomerNotice::swapTellsTheNewCourierOnce()
{
    TfrmControleSaidaEnt* t = abre(
        QStringLiteral("UPDATE CONSUMIDOR SET NRCELULARCONS = '11 96666-2222' WHERE CDCONSUMIDOR = '22';\n"));
    // F8 on order 22, out with Rui: it goes again with Ana.
    QVERIFY(t->cdsConfigComanda->locate(QStringLiteral("NRCOMANDAVND"), QStringLiteral("22")));
    t->dbgControlEntregaCellClick(QModelIndex());
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0009"));
    t->bldTroca->click();
    QTRY_COMPARE(gateway->received.size(), 1);
    // The comparison above passes as soon as the first message arrives; the pause gives an
    // unwanted second one time to show up.
    QTest::qWait(200);
    QCOMPARE(gateway->received.size(), 1);
    QVERIFY(corpo(gateway->received[0]).value("mensagem").toString().endsWith(QStringLiteral("com Ana Moto")));
}

void TstCustomerNotice::gatewayDownThenBack()
{
    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila.json"));
    bool fora = true;
    // fora is captured by reference, so changing it below brings the running gateway back without
    // replacing the responder.
    gateway->responder = [&fora](const RecordingHttpServer::Received& r) { return CourierStandIn::mensagens(r, fora); };
    GatewayDeMensagens g{gateway->httpUrl(QStringLiteral("/m")), kToken, fila};
    // A one-second pause between attempts lets the retry happen well inside the five-second limit
    // below.
    g.segundosEntreTentativas = 1;
    // Declared after the folder and the settings, so it is destroyed first, while its queue file
    // still has a place to be.
    MessageOutbox caixa(g);
    caixa.envia({mensagem(QStringLiteral("0001-001-1-0001000001")), mensagem(QStringLiteral("0001-001-2-0001000001"))});
    QTRY_COMPARE(gateway->received.size(), 1); // refused: the rest waits behind it
    // The failed message stays in the file together with the one that was never tried.
    QCOMPARE(MessageOutbox::naFila(fila), 2);
    fora = false;
    QTRY_COMPARE_WITH_TIMEOUT(gateway->received.size(), 3, 5000); // the refused one again, then the next
    // A message leaves the file only after its answer has come back, so the count may lag behind
    // what the gateway has received.
    QTRY_COMPARE(MessageOutbox::naFila(fila), 0);
}

void TstCustomerNotice::slowGatewayNeverHoldsTheScreen()
{
    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila.json"));
    gateway->answers = false; // takes the request and never answers
    gateway->responder = nullptr;
    GatewayDeMensagens g{gateway->httpUrl(QStringLiteral("/m")), kToken, fila};
    // Limits one POST to a second, which is what bounds the close timed below.
    g.segundosPorEnvio = 1;
    QElapsedTimer relogio;
    {
        MessageOutbox caixa(g);
        relogio.start();
        caixa.envia({mensagem(QStringLiteral("k1"))});
        QVERIFY(relogio.elapsed() < 100); // handed over, not sent, on this thread
        QTRY_COMPARE(gateway->received.size(), 1);
        // The last statement of the block, so that the clock measures only the outbox's
        // destructor. The request has already arrived by now, so the close is timed with a POST in
        // flight.
        relogio.restart();
    }
    QVERIFY2(relogio.elapsed() < 3000,
             qPrintable(QString::number(relogio.elapsed()))); // the close waits one POST's bound at most
    QCOMPARE(MessageOutbox::naFila(fila), 1);                 // kept for the next start
}

void TstCustomerNotice::restartSendsWhatWasQueuedOnce()
{
    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila.json"));
    {
        // Nobody listens there: the message stays queued when the screen closes.
        GatewayDeMensagens fechado{QStringLiteral("http://127.0.0.1:1/m"), kToken, fila};
        MessageOutbox caixa(fechado);
        caixa.envia({mensagem(QStringLiteral("0001-001-5-0001000009"))});
        QTRY_COMPARE(MessageOutbox::naFila(fila), 1);
    }
    GatewayDeMensagens g{gateway->httpUrl(QStringLiteral("/m")), kToken, fila};
    {
        MessageOutbox caixa(g);
        // Nothing has been handed to this outbox yet: the message can only have come from the file
        // left by the one before.
        QTRY_COMPARE(gateway->received.size(), 1);
        QTRY_COMPARE(MessageOutbox::naFila(fila), 0);
        // The same key handed in again (a retried departure) is not sent again.
        caixa.envia({mensagem(QStringLiteral("0001-001-5-0001000009"))});
        // By now the queue is empty, so leaving out the repeated key means that sent keys are
        // remembered after they leave it.
        QTest::qWait(300);
    }
    // A third start on the same file must find nothing to send; the count of 1 covers the whole
    // test.
    MessageOutbox outra(g);
    QTest::qWait(300);
    QCOMPARE(gateway->received.size(), 1);
}

void TstCustomerNotice::refusedMessageIsNotRetried()
{
    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila.json"));
    gateway->responder = nullptr;
    // Unlike the gateway being down, a 422 is a final answer about that message: it is dropped and
    // the next one goes out, so both are tried once.
    gateway->status = 422;
    GatewayDeMensagens g{gateway->httpUrl(QStringLiteral("/m")), kToken, fila};
    g.segundosEntreTentativas = 1;
    MessageOutbox caixa(g);
    caixa.envia({mensagem(QStringLiteral("a")), mensagem(QStringLiteral("b"))});
    QTRY_COMPARE(gateway->received.size(), 2);
    QTRY_COMPARE(MessageOutbox::naFila(fila), 0);
    // Longer than the one-second pause between attempts, so a retry would have been counted by
    // now.
    QTest::qWait(1500);
    QCOMPARE(gateway->received.size(), 2);
}

QTEST_MAIN(TstCustomerNotice)
#include "tst_customernotice.moc"
