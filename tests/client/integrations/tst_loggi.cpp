// The Loggi dispatch against a recording HTTP server on 127.0.0.1: the
// request text byte for byte, the charge method, the orders that send
// nothing, the answers that leave the sale open and the failures that are
// shown without escaping.
#include "client/integrations/CourierIntegrations.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace IO = IntegrationOrders;

namespace {

// The operator's messages are compared whole, so a change of wording in the operation has to be
// repeated here.
const QString kEnviado = QStringLiteral("Pedido Enviado com Sucesso!");
const QString kFalha = QStringLiteral("Falha ao enviar Pedido, tente novamente.");
// Expected for two causes: an order number that does not exist and an order without a cash
// movement.
const QString kNaoLocalizado = QStringLiteral("Pedido Não Localizado");
const QString kSemTipo = QStringLiteral("Tipo de Recebimento do pedido não relacionado ao Recebimento da Loggi");

} // namespace

// Calls the Loggi operation directly and judges it from four sides: the request the server
// recorded, the messages the presenter collected, the sale's state in the database and the
// integration log. Each test changes the database or the server's answer first, then calls
// envia(). The expected state is PS while the sale is open and XF once it is closed.
class tst_loggi : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    std::unique_ptr<ScriptedSiblings> siblings;
    std::unique_ptr<RecordingHttpServer> loggi;

    // The address goes into the SQL text as it is, so it must not contain a single quote. The
    // change covers each store in the table.
    void apontaPara(const QString& url)
    {
        f->executaSql(QStringLiteral("UPDATE LOJA SET CDURLWSLOGGI = '%1'").arg(url));
    }

    QString ticket() const { return DeliveryOrders::situacaoComandas(f->caminhoBanco()).value(0); }

    // Nothing the operator saw carries the store's key, not even its first part.
    void semChave() const
    {
        // Six characters are enough to catch a key that was cut before it could be recognised
        // whole. A failed check returns from this helper only; the caller runs on, but the test is
        // marked as failed.
        for (const auto& m : f->presenter->messages)
            QVERIFY2(!(m.texto + m.detalhe).contains(IO::kApiKey.left(6)), qPrintable(m.texto + " / " + m.detalhe));
    }

    // The body is captured by value because the server calls the responder later, when the
    // caller's array may be gone.
    void responde(const QByteArray& body)
    {
        loggi->responder = [body](const RecordingHttpServer::Received&) {
            RecordingHttpServer::Answer a;
            a.body = body;
            return a;
        };
    }

    QString logDeIntegracao() const
    {
        QFile file(f->pastaHost() + QStringLiteral("/Dados/Roteirizador/Roteirizador")
                   + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt"));
        // A log that was not written reads as an empty text, which is what the test of the
        // oversized answer compares with.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // An empty number makes the operation ask for it at the keypad; with a number the keypad is
    // skipped.
    void envia(const QString& nrComanda = IO::kComanda)
    {
        Cli_trk04510::EnviarPedidoLoggi(IO::kFilial, IO::kLoja, nrComanda);
    }

private slots:
    // Qt Test runs this before each data row too, so a row that drops a table or closes the sale
    // does not touch the next one. The database must exist before apontaPara() writes to it, and
    // the server must listen before its port can be part of the address.
    void init()
    {
        f = std::make_unique<ScreenFixture>(QVariantMap{}, IO::sql());
        siblings = std::make_unique<ScriptedSiblings>();
        loggi = std::make_unique<RecordingHttpServer>();
        QVERIFY2(loggi->listening(), qPrintable(loggi->errorString()));
        loggi->responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::loggi(r); };
        apontaPara(loggi->url("http", "/loggi/ws"));
    }
    void cleanup()
    {
        // Taken down in the reverse order of creation, the database fixture last.
        loggi.reset();
        siblings.reset();
        f.reset();
    }

    // The order typed on the keypad, adjusted to ten characters; a customer
    // with a blank, an accent and "&"; amounts 40 and 0; cash without change.
    void requestTextAndClosing()
    {
        siblings->queueTeclado(QStringLiteral("1001"));
        // The answer repeats the key on purpose, so that the masking of the shown detail can be
        // checked.
        loggi->responder = [](const RecordingHttpServer::Received&) {
            RecordingHttpServer::Answer a;
            a.body = "{\"order\": {\"pk\": 7101}, \"echo\": \"chave-secreta-0002\"}";
            return a;
        };
        envia(QString());

        QCOMPARE(siblings->tecladoCalls.size(), 1);
        const TecladoCall& k = siblings->tecladoCalls.first();
        QCOMPARE(k.titulo, QStringLiteral("Integração Loggi"));
        QCOMPARE(k.prompt, QStringLiteral("Informe o número do pedido"));
        QCOMPARE(k.textoVazio, QStringLiteral("O número do pedido deve ser informado."));
        QCOMPARE(k.maxDigitos, 10);
        QCOMPARE(k.zeros, (QList<int>{0, 0, 0, 0, 0}));

        QCOMPARE(loggi->received.size(), 1);
        const auto& r = loggi->received.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/loggi/ws"));
        // The body is compared whole, so the order of the fields counts. Values are
        // percent-encoded: the ampersand in the customer's name becomes %26 and cannot start a new
        // field, a blank becomes %20 and not a plus sign. Accents are dropped before encoding.
        QCOMPARE(r.body, QByteArray("P_FUNCAO=CreateRetailOrder&P_EMAIL=loja%40bellavista.com.br"
                                    "&P_APIKEY=chave-secreta-0002&P_CDFILIAL=0001"
                                    "&P_NMCONSUMIDOR=Jose%20%26%20Maria&P_NRTELECONS=%2811%29%2094131-1977"
                                    "&P_NRENDECONS=77&P_DSENDECONS=Rua%20Joaquim%20Tavora"
                                    "&P_DSREFERENDECONS=Portao%20azul&P_NMBAIRRO=Vila%20Mariana"
                                    "&P_NMMUNICIPIO=Sao%20Paulo&P_NMESTADO=Sao%20Paulo&P_NMPAIS=BRASIL"
                                    "&P_NRCEPCONS=04010007&P_NRLATPEDIDO=-23.576000&P_NRLONGPEDIDO=-46.635000"
                                    "&P_CHARGEMETHOD=4&P_VRENTRADA=40.00&P_VRSAIDA=0.00"));

        QCOMPARE(f->presenter->count(), 1);
        const auto& m = f->presenter->last();
        QCOMPARE(m.texto, kEnviado);
        // Only the key is replaced, by four asterisks; the rest of the answer is shown unchanged.
        QCOMPARE(m.detalhe, QStringLiteral("{\"order\": {\"pk\": 7101}, \"echo\": \"****\"}"));
        QCOMPARE(m.flag1, QStringLiteral("S"));
        QCOMPARE(m.flag2, QStringLiteral("N"));
        QCOMPARE(m.tipo, 0);
        QCOMPARE(m.codigo, QString());
        QCOMPARE(ticket(), QStringLiteral("XF")); // the sale is closed
    }

    // Each row holds the end of the INSERT that chargeMethod() begins. The last two values are the
    // movement type S and the amount of the change, which ends up in P_VRSAIDA while P_VRENTRADA
    // stays at 40.00.
    void chargeMethod_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("tail");
        // A change of 5 moves cash from method 4 to method 8.
        QTest::newRow("cash with change") << "VALUES ('0001', '0000005001', '003', '0001', '00000001', '001', 'S', 5)"
                                          << QByteArray("P_CHARGEMETHOD=8&P_VRENTRADA=40.00&P_VRSAIDA=5.00");
        // The movement exists but its amount is 0, so the method stays 4, as if there were no
        // change at all.
        QTest::newRow("cash, a change of 0")
            << "VALUES ('0001', '0000005001', '003', '0001', '00000001', '001', 'S', 0)"
            << QByteArray("P_CHARGEMETHOD=4&P_VRENTRADA=40.00&P_VRSAIDA=0.00");
        // The row carries a second statement that maps the receipt types to 2. The method then
        // stays 2 although there is change, and 5.5 is written as 5.50.
        QTest::newRow("card with change")
            << "VALUES ('0001', '0000005001', '003', '0001', '00000001', '009', 'S', 5.5);"
               "UPDATE TIPORECEINTE SET CDTPRECEINTE = '2'"
            << QByteArray("P_CHARGEMETHOD=2&P_VRENTRADA=40.00&P_VRSAIDA=5.50");
    }

    void chargeMethod()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, tail);
        f->executaSql(QStringLiteral("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, "
                                     "CDCONSUMIDOR, CDTIPORECE, IDTIPOMOVIVEDLV, VRMOVIVENDDLV) ")
                      + change);
        envia();
        QCOMPARE(loggi->received.size(), 1);
        // The leading ampersand makes the first field name match whole, and endsWith makes sure
        // that nothing follows the change.
        QVERIFY2(loggi->received.first().body.endsWith("&" + tail), loggi->received.first().body.constData());
    }

    // Each row stops the operation before the request. The flag and the message type are part of
    // the expectation because the missing mapping is shown differently from an order not found.
    void nothingSent_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("nrComanda");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("flag1");
        QTest::addColumn<int>("tipo");
        QTest::newRow("order not found") << QString() << "9999" << kNaoLocalizado << "N" << 3;
        // The order is still there, but without its cash movement it is reported like one that
        // does not exist.
        QTest::newRow("no cash movement") << "DELETE FROM MOVCAIXADLV" << IO::kComanda << kNaoLocalizado << "N" << 3;
        QTest::newRow("receipt type without Loggi mapping")
            << "DELETE FROM TIPORECEINTE WHERE CDINTEGRACAO = '001'" << IO::kComanda << kSemTipo << "S" << 0;
    }

    void nothingSent()
    {
        QFETCH(QString, change);
        QFETCH(QString, nrComanda);
        QFETCH(QString, texto);
        QFETCH(QString, flag1);
        QFETCH(int, tipo);
        // The row for an unknown number needs no change in the database, so its statement is
        // empty.
        if (!change.isEmpty())
            f->executaSql(change);
        envia(nrComanda);
        QCOMPARE(loggi->received.size(), 0);
        QCOMPARE(f->presenter->texts(), QStringList{texto});
        QCOMPARE(f->presenter->last().flag1, flag1);
        QCOMPARE(f->presenter->last().tipo, tipo);
        QCOMPARE(f->presenter->last().codigo, QString());
        // Order 1001 must remain open in each row, also when the number asked for was 9999.
        QCOMPARE(ticket(), QStringLiteral("PS"));
    }

    void keypadCancelledOrEmpty_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("confirmed empty") << false;
    }

    // Two blanks confirmed at the keypad count as no number. The operation then ends without a
    // message of its own and without a request.
    void keypadCancelledOrEmpty()
    {
        QFETCH(bool, cancel);
        if (cancel)
            siblings->queueTecladoCancel();
        else
            siblings->queueTeclado(QStringLiteral("  "));
        envia(QString());
        QCOMPARE(f->presenter->count(), 0);
        QCOMPARE(loggi->received.size(), 0);
    }

    // Not confirmed: the sale stays open, the answer is shown (without the key).
    void answerWithoutOrder_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty answer") << QByteArray();
        // The key inside the error text lets semChave() check the masking on this path too.
        QTest::newRow("an error") << QByteArray("{\"errors\": [\"chave-secreta-0002 inválida\"]}");
        QTest::newRow("orders is another word") << QByteArray("{\"orders\": []}");
        // Valid JSON, yet not taken as a confirmation: the name must be followed directly by the
        // colon. The row above shows that a longer name starting with the same letters does not
        // count either.
        QTest::newRow("blank before the colon") << QByteArray("{\"order\" : 1}");
    }

    void answerWithoutOrder()
    {
        QFETCH(QByteArray, answer);
        loggi->responder = [answer](const RecordingHttpServer::Received&) {
            RecordingHttpServer::Answer a;
            a.body = answer;
            return a;
        };
        envia();
        QCOMPARE(loggi->received.size(), 1);
        QCOMPARE(f->presenter->texts(), QStringList{kFalha});
        // An answer that does not confirm the order is shown with type 0; the failures in
        // failuresAreShownNotThrown() use type 3.
        QCOMPARE(f->presenter->last().tipo, 0);
        QCOMPARE(ticket(), QStringLiteral("PS"));
        semChave();
    }

    void failuresAreShownNotThrown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("part");
        QTest::newRow("connection refused") << "refused"
                                            << "conexão recusada";
        QTest::newRow("error status with the key in its page") << "status"
                                                               << "erro HTTP 500";
        QTest::newRow("error page shown cut inside the key") << "cut"
                                                             << "erro HTTP 500";
        QTest::newRow("database error") << "database"
                                        << "MOVCAIXADLV";
    }

    // Each kind breaks the dispatch at a different point. An exception leaving the operation would
    // fail the test, so the proof is a message of type 3 that names the cause, with the sale still
    // open wherever the state is compared.
    void failuresAreShownNotThrown()
    {
        QFETCH(QString, kind);
        QFETCH(QString, part);
        if (kind == QLatin1String("refused")) {
            QTcpServer probe; // free a moment ago, no listener now
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 port = probe.serverPort();
            probe.close();
            // The key is put into the address so that an error text quoting the address would give
            // it away to semChave().
            apontaPara(QStringLiteral("http://127.0.0.1:%1/loggi?key=chave-secreta-0002").arg(port));
        } else if (kind == QLatin1String("status") || kind == QLatin1String("cut")) {
            // The page is shown to its 200th character: "cut" ends it nine
            // characters into the key.
            const QByteArray antes = kind == QLatin1String("cut") ? QByteArray(190, 'x') + ' '
                                                                  : QByteArray("falha: chave ");
            loggi->responder = [antes](const RecordingHttpServer::Received&) {
                RecordingHttpServer::Answer a;
                a.status = 500;
                // For "status" the page has 13 + 27 = 40 characters and fits whole, so the full
                // key has to be masked. For "cut" the key starts after 191 characters and only
                // "chave-sec" would be left, still longer than the six characters semChave() looks
                // for.
                a.body = antes + "chave-secreta-0002 recusada";
                return a;
            };
        } else {
            f->executaSql(QStringLiteral("DROP TABLE MOVCAIXADLV"));
        }
        envia(); // must not throw
        // More than one message is allowed here; the checks below look at the last.
        QVERIFY(f->presenter->count() >= 1);
        const auto& m = f->presenter->last();
        QVERIFY2(m.texto.contains(part, Qt::CaseInsensitive), qPrintable(m.texto));
        QCOMPARE(m.tipo, 3);
        if (kind != QLatin1String("database"))
            QCOMPARE(m.codigo, QStringLiteral("002"));
        semChave();
        if (kind != QLatin1String("database"))
            QCOMPARE(ticket(), QStringLiteral("PS"));
    }

    // A message box lays out its whole text before it shows: an answer gets
    // a screenful, the rest is said to be cut and kept in the integration log.
    void longAnswerShownCut_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("ticketAfter");
        QTest::addColumn<bool>("logged");
        QByteArray lines;
        // Short lines test the limit on the number of lines, while the row with one long line
        // tests the limit on their width.
        for (int i = 0; i < 5000; ++i)
            lines += "linha " + QByteArray::number(i) + " da resposta\r\n";
        QTest::newRow("1 MB on one line, no order") << "{\"errors\": \"" + QByteArray(1000 * 1000, 'e') + "\"}"
                                                    << "PS" << true;
        QTest::newRow("5000 short lines, no order") << lines << "PS" << true;
        // The confirmation lies far behind the part that is shown, so the sale closes only if the
        // whole answer is searched and not the cut text.
        QTest::newRow("1.5 MB with the order at its end, too large for the log")
            << QByteArray(1536 * 1024, 'o') + "{\"order\": {\"pk\": 1}}"
            << "XF" << false;
    }

    void longAnswerShownCut()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, ticketAfter);
        QFETCH(bool, logged);
        responde(answer);
        envia();
        QCOMPARE(f->presenter->count(), 1);
        const QString detalhe = f->presenter->last().detalhe;
        const QStringList linhas = detalhe.split(u'\n');
        // 20 lines of the answer, at indexes 0 to 19, then the ellipsis at 20 and the note at 21
        // make 22.
        QCOMPARE(linhas.size(), 20 + 2); // a screenful, the ellipsis, the note
        for (qsizetype i = 0; i < 20; ++i)
            QVERIFY2(linhas.at(i).size() <= 100, qPrintable(linhas.at(i)));
        QCOMPARE(linhas.at(20), QStringLiteral("…"));
        QVERIFY2(linhas.at(21).startsWith(QStringLiteral("[Resposta cortada")), qPrintable(linhas.at(21)));
        QCOMPARE(ticket(), ticketAfter);
        const QString log = logDeIntegracao();
        if (logged) {
            QVERIFY2(linhas.at(21).contains(QStringLiteral("Dados/Roteirizador/Roteirizador")),
                     qPrintable(linhas.at(21)));
            // The log keeps the answer uncut and with its line breaks, after a heading with the
            // ten-character order number.
            QVERIFY(
                log.contains(QStringLiteral(" - Resposta Loggi do pedido 0000001001: ") + QString::fromLatin1(answer)));
        } else {
            QVERIFY2(linhas.at(21).contains(QStringLiteral("grande demais")), qPrintable(linhas.at(21)));
            // An answer too large for the log leaves no entry at all, not a shortened one.
            QCOMPARE(log, QString());
        }
    }

    // The same 1 MB answer through the real message box: it once took 9 s
    // to appear.
    void longAnswerAppearsAtOnce()
    {
        responde("{\"errors\": \"" + QByteArray(1024 * 1024, 'e') + "\"}");
        // Without a scripted presenter the real message box opens. The previous one is kept, to be
        // put back after the call.
        const auto scripted = Support::setPresenter(nullptr);
        bool shown = false;
        QTimer closer;
        // envia() blocks while the box is open, but the box runs its own event loop, in which this
        // timer still fires. It closes the box and so lets the call return; without it the test
        // would hang.
        connect(&closer, &QTimer::timeout, this, [&shown] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                shown = true;
                box->close();
            }
        });
        closer.start(20);
        QElapsedTimer clock;
        clock.start();
        envia();
        const qint64 elapsed = clock.elapsed();
        // Put back before the checks, because a failing QVERIFY leaves the method at once and
        // would skip it.
        Support::setPresenter(scripted);
        QVERIFY(shown);
        QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
        QCOMPARE(ticket(), QStringLiteral("PS"));
    }
};

QTEST_MAIN(tst_loggi)
#include "tst_loggi.moc"
