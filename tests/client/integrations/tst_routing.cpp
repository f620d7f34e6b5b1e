// The routing integrator against a recording HTTP server on 127.0.0.1: the
// order document, the integration log, the courier choice and what each
// routing state does in each mode.
#include "client/integrations/CourierIntegrations.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace IO = IntegrationOrders;

namespace {

// The text is decoded as UTF-8 because several of the messages below contain accented letters.
QString pedido(const char* resto)
{
    return QStringLiteral("Pedido 0000001001") + QString::fromUtf8(resto);
}

// The messages tell the outcomes apart: kPronto and kFinalizado follow an accepted request,
// kErroApi a refused one, and the other three come without a request to the integrator.
const QString kPronto = pedido(" marcado como pronto para retirada na plataforma Roteirizador.");
const QString kJaPronto = pedido(" já foi marcado como pronto para retirada na plataforma Roteirizador.");
const QString kAindaNao = pedido(" ainda não marcado como pronto para entrega na plataforma Roteirizador.");
const QString kFinalizado = pedido(" atualizado na API Roteirizador com sucesso");
const QString kNaoEnviado = pedido(" não enviado para a plataforma Roteirizador. Aguarde o envio automático.");
const QString kErroApi = QStringLiteral("Erro ao atualizar pedido 0000001001 na API Roteirizador. Verifique se o "
                                        "pedido já foi enviado para a integração.");

// The document of the fixture's order with the courier 0001, its two times
// taken at building written as {PRONTO} and {INICIO}.
const QString kDocumento = QStringLiteral(
    "<?xml version=\"1.0\"?><root><RoteirizadorId>0000001001</RoteirizadorId><Id>0000001001</Id>"
    "<Name>José &amp; Maria</Name><telefone>(11) 94131-1977</telefone><Rua>Rua Joaquim Távora</Rua>"
    "<Numero>77</Numero><Bairro>Vila Mariana</Bairro><Municipio>São Paulo</Municipio><Estado>SP</Estado>"
    "<CEP>04010007</CEP><Origem>DLV_TEL</Origem><DataHoraPedido>14/03/2025 18:02:13</DataHoraPedido>"
    "<DataHoraPronto>{PRONTO}</DataHoraPronto><DataHoraAgendamento></DataHoraAgendamento><Valor>40</Valor>"
    "<status>tsAtendimento</status><numeroVenda>0000001001</numeroVenda>"
    "<entregador><data><Id>RT-101</Id><Name>Carlos Eduardo - 0001</Name><cpf>31645287009</cpf></data></entregador>"
    "<Rota><data><Id>1</Id><DataHoraInicio>{INICIO}</DataHoraInicio><Usuario>José &amp; Maria</Usuario></data></Rota>"
    "<empresa><data><Id>1</Id><Name>Cantina &lt;Bella&gt; &amp; Vista</Name><Mall_id>1</Mall_id></data></empresa>"
    "<ItensPedido>"
    "<data><Id>001</Id><codigo>100</codigo><Descricao>Pizza Margherita</Descricao><ValorUnit>12,5</ValorUnit>"
    "<Quantidade>1</Quantidade><ValorTotal>12,5</ValorTotal><Observacao>Sem Obs</Observacao></data>"
    "<data><Id>002</Id><codigo>300</codigo><Descricao>Refrigerante 2 L</Descricao><ValorUnit>8</ValorUnit>"
    "<Quantidade>2</Quantidade><ValorTotal>17,5</ValorTotal><Observacao>Sem Obs</Observacao></data>"
    "<data><Id>003</Id><codigo>400</codigo><Descricao>Tiramisù</Descricao><ValorUnit>18</ValorUnit>"
    "<Quantidade>1</Quantidade><ValorTotal>20</ValorTotal><Observacao>Sem Obs</Observacao></data>"
    "</ItensPedido><Pagamentos>"
    "<data><Id>001</Id><Sequencia>001</Sequencia><codigo>001</codigo><Descricao>Dinheiro</Descricao>"
    "<Valor>30</Valor><troco>0</troco><tipo>4</tipo></data>"
    "<data><Id>002</Id><Sequencia>002</Sequencia><codigo>002</codigo><Descricao>Cartão de Crédito</Descricao>"
    "<Valor>10</Valor><troco>0</troco><tipo>1</tipo></data>"
    "</Pagamentos></root>");

} // namespace

// Sends the fixture's order to a local server in the role of the integrator and compares what went
// out, what was logged, what the operator was told and what state the order has. The state decides
// together with the mode: S with mode S reports the order ready and leads to PP, P with mode F
// finishes it and leads to XF. The other combinations tested send nothing.
class tst_routing : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    std::unique_ptr<ScriptedSiblings> siblings;
    std::unique_ptr<RecordingHttpServer> integrador;
    // Read by the responder at the moment of a request, so a test can still change the answer
    // after init() has installed the responder.
    QString resposta = QStringLiteral("{\"success\": true}");

    QString ticket() const { return DeliveryOrders::situacaoComandas(f->caminhoBanco()).value(0); }

    // The file name contains today's date, so writing and reading have to fall on the same day.
    QString logPath() const
    {
        return f->pastaHost() + QStringLiteral("/Dados/Roteirizador/Roteirizador")
               + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt");
    }

    QString log() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(file.readAll()); // Windows-1252 and Latin-1 agree on these letters
    }

    // Mode S reports the order as ready, F finishes it; the table of states also tries a mode that
    // is neither.
    void envia(const QString& modo) { Cli_trk04510::EnviarPedidoRot(IO::kFilial, IO::kLoja, IO::kComanda, modo); }

    // The body with its two building times checked and replaced by place markers.
    static QString semHorarios(QString body)
    {
        // The first group holds only the time between the tags, so the tags themselves survive the
        // replacement.
        static const QRegularExpression pronto(QStringLiteral("<DataHoraPronto>([^<]*)</DataHoraPronto>"));
        static const QRegularExpression inicio(QStringLiteral("<DataHoraInicio>([^<]*)</DataHoraInicio>"));
        // The pattern is matched anew for each marker because the first replacement shifts what
        // follows: 19 characters of time become the 8 of {PRONTO}.
        for (const auto& [re, marca] : {std::pair{&pronto, "{PRONTO}"}, std::pair{&inicio, "{INICIO}"}}) {
            const auto m = re->match(body);
            // A missing, unreadable or stale time returns the body with the real text still in it.
            // The comparison with kDocumento then fails and shows what was wrong.
            if (!m.hasMatch())
                return body;
            const QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            // The building time cannot be predicted to the second, so up to 60 seconds before or
            // after now are accepted.
            if (!t.isValid() || qAbs(t.secsTo(QDateTime::currentDateTime())) > 60)
                return body;
            body.replace(m.capturedStart(1), m.capturedLength(1), QLatin1String(marca));
        }
        return body;
    }

private slots:
    void init()
    {
        // The document writes amounts such as 12,5 with a decimal comma, so the formats are set
        // here before an order is built.
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        f = std::make_unique<ScreenFixture>(QVariantMap{}, IO::sql() + IO::entregadorRoteirizador());
        siblings = std::make_unique<ScriptedSiblings>();
        integrador = std::make_unique<RecordingHttpServer>();
        QVERIFY2(integrador->listening(), qPrintable(integrador->errorString()));
        integrador->responder = [this](const RecordingHttpServer::Received& r) {
            auto a = CourierStandIn::integrador(r);
            a.body = resposta.toUtf8();
            return a;
        };
        // One test object serves all the tests and rows, so an answer set by the previous row has
        // to be undone here.
        resposta = QStringLiteral("{\"success\": true}");
        // This address has no slash at its end; baseUrlEndingWithSlash() covers the other form.
        f->executaSql(QStringLiteral("UPDATE LOJA SET CDURLROT = '%1'").arg(integrador->url("http", "/rot")));
    }
    void cleanup()
    {
        integrador.reset();
        siblings.reset();
        f.reset();
    }

    // State "S", mode "S", accepted: the document on the wire and in the log,
    // the message shown before the ready mark is written.
    void readyForPickUp()
    {
        siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
        QStringList noAviso;
        // Reads the order's state from the database while the message is being shown, which
        // reveals whether the mark was written before or after it.
        f->presenter->onMessage = [&](const Support::MessageRequest&) { noAviso << ticket(); };
        // One second is taken off because the stored time is compared in whole seconds and may
        // appear earlier than a clock read with milliseconds.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        envia(QStringLiteral("S"));

        QCOMPARE(siblings->pesquisaCalls.size(), 1);
        const PesquisaCall& p = siblings->pesquisaCalls.first();
        QCOMPARE(p.tableName, QStringLiteral("cdsEntregador"));
        QCOMPARE(p.recordCount, 1);
        QCOMPARE(p.zero, 0);
        QCOMPARE(p.flag, QString());
        QCOMPARE((QList<int>{p.inCor1, p.inCor2, p.inCor3, p.inCor5, p.modo}), (QList<int>{0, 0, 0, 0, 1}));

        QCOMPARE(integrador->received.size(), 1);
        const auto& r = integrador->received.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/rot/isReadyToDeliver"));
        QVERIFY2(r.headers.value("content-type").startsWith("application/xml"), r.headers.value("content-type"));
        const QString body = QString::fromUtf8(r.body);
        // On the wire the document is a single line; the line breaks belong only to the copy in
        // the log.
        QVERIFY2(!body.contains(QLatin1Char('\r')) && !body.contains(QLatin1Char('\n')), qPrintable(body));
        QCOMPARE(semHorarios(body), kDocumento);

        // The log: the document (ending with its line break), then the base URL.
        const QString texto = log();
        // The logged copy differs from the sent one by a line break before the root element, so it
        // can be derived from the body, building times included.
        const QString documento = QString(body).replace(QStringLiteral("<root>"), QStringLiteral("\r\n<root>"));
        // The document's own closing line break is followed by the line feed that ends the log
        // entry, hence two line feeds in a row.
        const qsizetype emDoc = texto.indexOf(QStringLiteral(" - ") + documento + QStringLiteral("\r\n\n"));
        // Greater than 0, not just found: the date has to stand in front of the separator.
        QVERIFY2(emDoc > 0, qPrintable(texto));
        const qsizetype emUrl = texto.indexOf(QStringLiteral(" - ") + integrador->url("http", "/rot")
                                              + QLatin1Char('\n'));
        // The address is logged after the document, so its position must be the larger one.
        QVERIFY2(emUrl > emDoc, qPrintable(texto));

        QCOMPARE(f->presenter->texts(), QStringList{kPronto});
        const auto& m = f->presenter->last();
        QCOMPARE(m.tipo, 3);
        QCOMPARE(m.flag1, QStringLiteral("N"));
        QCOMPARE(m.codigo, QString());
        QCOMPARE(noAviso, QStringList{QStringLiteral("PS")}); // told before the mark is written
        QCOMPARE(ticket(), QStringLiteral("PP"));
        // The first 19 characters are exactly a date and time such as 2025-03-14 18:02:13; a
        // fraction of a second, if stored, is cut off before parsing.
        const QDateTime saida = QDateTime::fromString(
            DeliveryOrders::consulta(f->caminhoBanco(), QStringLiteral("SELECT DTSAIDACMD FROM COMANDAVEN"))
                .value(0)
                .left(19),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(saida >= antes && saida <= QDateTime::currentDateTime().addSecs(1), qPrintable(saida.toString()));

        // A second press on the same order.
        f->presenter->onMessage = nullptr;
        // Cleared so that the list below holds only the messages of the second press.
        f->presenter->clear();
        // The order is now in state P, so the same mode answers that it was already marked, and
        // the server's count stays at 1.
        envia(QStringLiteral("S"));
        QCOMPARE(f->presenter->texts(), QStringList{kJaPronto});
        QCOMPARE(integrador->received.size(), 1);
    }

    // The rows pair a routing state with a mode and an answer. The expected ticket is the order's
    // state letter followed by the routing state, so PS means the order is open and not yet
    // reported ready. Where no request is expected, the answer in the row plays no part.
    void statesAndModes_data()
    {
        QTest::addColumn<QString>("situacao"); // "" null
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("target"); // empty: nothing sent
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("noAviso"); // ticket when the last message shows ("" unchecked)
        QTest::addColumn<QString>("final");
        // Also stands for the courier search: the test expects one search where a log is written
        // and none where it is not.
        QTest::addColumn<bool>("logged");

        const QByteArray pronto("/rot/isReadyToDeliver");
        const QByteArray finaliza("/rot/patchOrder");
        QTest::newRow("S/S refused") << "S"
                                     << "S"
                                     << "{\"success\": false}" << pronto << QStringList{kErroApi} << ""
                                     << "PS" << true;
        // Upper and lower case matter: the answer must contain "true" in small letters.
        QTest::newRow("S/S True is refused") << "S"
                                             << "S"
                                             << "True" << pronto << QStringList{kErroApi} << ""
                                             << "PS" << true;
        QTest::newRow("S/S empty answer") << "S"
                                          << "S"
                                          << "" << pronto << QStringList{kErroApi} << ""
                                          << "PS" << true;
        // The word is looked for anywhere in the text, so the end of "untrue" is enough for an
        // acceptance.
        QTest::newRow("S/S untrue is accepted") << "S"
                                                << "S"
                                                << "untrue" << pronto << QStringList{kPronto} << "PS"
                                                << "PP" << true;
        // Already reported: no second request, but the courier is still asked for and the log
        // still written, since both come before the mode is looked at.
        QTest::newRow("P/S") << "P"
                             << "S"
                             << "true" << QByteArray() << QStringList{kJaPronto} << ""
                             << "PP" << true;
        QTest::newRow("S/F") << "S"
                             << "F"
                             << "true" << QByteArray() << QStringList{kAindaNao} << ""
                             << "PS" << true;
        // Here the message comes after the sale is closed, so it already sees XF. In mode S it is
        // the other way round and the message still sees PS.
        QTest::newRow("P/F closes the sale") << "P"
                                             << "F"
                                             << "{\"success\": true}" << finaliza << QStringList{kFinalizado} << "XF"
                                             << "XF" << true;
        // A refused finish leaves the order in PP, from where it can be tried again.
        QTest::newRow("P/F refused") << "P"
                                     << "F"
                                     << "false" << finaliza << QStringList{kErroApi} << ""
                                     << "PP" << true;
        // The state column is null, so the ticket is the single letter P. The operator is told to
        // wait, before a courier is chosen or a log written.
        QTest::newRow("empty state") << ""
                                     << "S"
                                     << "true" << QByteArray() << QStringList{kNaoEnviado} << ""
                                     << "P" << false;
        // A state other than S and P ends the operation without a message, a request or a log.
        QTest::newRow("unknown state") << "F"
                                       << "S"
                                       << "true" << QByteArray() << QStringList{} << ""
                                       << "PF" << false;
        // An unknown mode is noticed only after the courier was chosen and the log written;
        // nothing is sent or said.
        QTest::newRow("other mode") << "S"
                                    << "X"
                                    << "true" << QByteArray() << QStringList{} << ""
                                    << "PS" << true;
    }

    void statesAndModes()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, modo);
        QFETCH(QString, answer);
        QFETCH(QByteArray, target);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, noAviso);
        QFETCH(QString, final);
        QFETCH(bool, logged);

        // An empty text in the table stands for a null column, which needs its own statement
        // because the quoted form would store an empty string.
        f->executaSql(situacao.isEmpty() ? QStringLiteral("UPDATE COMANDAVEN SET IDSITUPEDROT = NULL")
                                         : QStringLiteral("UPDATE COMANDAVEN SET IDSITUPEDROT = '%1'").arg(situacao));
        resposta = answer;
        // Queued for each row, although the rows without a log never open the search.
        siblings->queuePesquisaRecNo(1);
        QString ultimo;
        // Overwritten by each message, so it ends up with the state seen by the last one.
        f->presenter->onMessage = [&](const Support::MessageRequest&) { ultimo = ticket(); };
        envia(modo);

        QCOMPARE(integrador->received.size(), target.isEmpty() ? 0 : 1);
        if (!target.isEmpty())
            QCOMPARE(integrador->received.first().target, target);
        QCOMPARE(f->presenter->texts(), mensagens);
        if (!noAviso.isEmpty())
            QCOMPARE(ultimo, noAviso);
        QCOMPARE(ticket(), final);
        QCOMPARE(QFile::exists(logPath()), logged);
        QCOMPARE(siblings->pesquisaCalls.size(), logged ? 1 : 0); // the courier is chosen only for S and P
    }

    void baseUrlEndingWithSlash()
    {
        f->executaSql(QStringLiteral("UPDATE LOJA SET CDURLROT = '%1'").arg(integrador->url("http", "/rot/")));
        envia(QStringLiteral("S"));
        QCOMPARE(integrador->received.size(), 1);
        // The operation's name is appended with its own slash and the base address is not trimmed:
        // "/rot/" and "/isReadyToDeliver" give two slashes.
        QCOMPARE(integrador->received.first().target, QByteArray("/rot//isReadyToDeliver"));
    }

    // Whatever happens to the courier choice, the order is still sent and marked as ready; only
    // the courier part of the document and the messages differ.
    void courierChoice_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("courier"); // the entregador part of the document
        QTest::addColumn<QStringList>("mensagens");
        const QString carlos = QStringLiteral(
            "<Id>RT-101</Id><Name>Carlos Eduardo - 0001</Name><cpf>31645287009</cpf>");
        const QString vazio = QStringLiteral("<Id></Id><Name></Name><cpf></cpf>");
        QTest::newRow("chosen") << "chosen" << carlos << QStringList{kPronto};
        // Cancelling does not empty the courier: the row on which the search was left is used,
        // here the only one.
        QTest::newRow("search cancelled: the row it left") << "cancelled" << carlos << QStringList{kPronto};
        QTest::newRow("no courier in the branch") << "none" << vazio << QStringList{kPronto};
        // The operator is warned, yet the document still carries the data read before the search
        // opened.
        QTest::newRow("chosen courier no longer registered")
            << "unregistered" << carlos << QStringList{QStringLiteral("Entregador não cadastrado."), kPronto};
        // The placeholder stands for a database error text that is checked by its content, not
        // word for word.
        QTest::newRow("courier list cannot be loaded") << "broken" << vazio << QStringList{"<falha>", kPronto};
    }

    void courierChoice()
    {
        QFETCH(QString, caso);
        QFETCH(QString, courier);
        QFETCH(QStringList, mensagens);
        if (caso == QLatin1String("chosen")) {
            siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
        } else if (caso == QLatin1String("cancelled")) {
            siblings->queuePesquisaCancel();
        } else if (caso == QLatin1String("none")) {
            f->executaSql(QStringLiteral("DELETE FROM VENDEDOR"));
            siblings->queuePesquisaCancel();
        } else if (caso == QLatin1String("unregistered")) {
            siblings->queuePesquisaRecNo(1);
            // The record disappears while the search is open, so the list was loaded with the
            // courier and only the check after the choice can miss it.
            siblings->duringCall = [this](const char* op) {
                if (qstrcmp(op, "Pesquisa") == 0)
                    f->executaSql(QStringLiteral("DELETE FROM OPERADOR"));
            };
        } else {
            // Without this table the courier list fails to load, so no search opens and none is
            // queued.
            f->executaSql(QStringLiteral("DROP TABLE OPERADOR"));
        }
        envia(QStringLiteral("S"));

        QCOMPARE(integrador->received.size(), 1);
        const QString body = QString::fromUtf8(integrador->received.first().body);
        // The enclosing tags are part of the text searched for, so an empty courier matches only
        // if its three fields are really empty.
        QVERIFY2(body.contains(QStringLiteral("<entregador><data>") + courier + QStringLiteral("</data></entregador>")),
                 qPrintable(body));
        QStringList textos = f->presenter->texts();
        // The first message has to name the missing table. It is then swapped for the placeholder,
        // so that the number and order of the messages can be checked with one comparison for all
        // the cases.
        if (caso == QLatin1String("broken")) {
            QCOMPARE(f->presenter->messages.first().detalhe,
                     QStringLiteral("Não existem entregadores para a filial. Verifique os cadastros de "
                                    "Vendedor/Garçom no Vendara."));
            QCOMPARE(f->presenter->messages.first().codigo, QStringLiteral("002"));
            QVERIFY2(textos.value(0).contains(QStringLiteral("OPERADOR"), Qt::CaseInsensitive),
                     qPrintable(textos.value(0)));
            textos[0] = QStringLiteral("<falha>");
        }
        QCOMPARE(textos, mensagens);
        QCOMPARE(siblings->pesquisaCalls.size(), caso == QLatin1String("broken") ? 0 : 1);
        QCOMPARE(ticket(), QStringLiteral("PP"));
    }

    // The search for the order comes first: when it finds nothing, neither the courier search nor
    // the log is reached.
    void orderNotFound()
    {
        Cli_trk04510::EnviarPedidoRot(IO::kFilial, IO::kLoja, QStringLiteral("9999"), QStringLiteral("S"));
        QCOMPARE(f->presenter->texts(), QStringList{QStringLiteral("Pedido Não Localizado")});
        QCOMPARE(f->presenter->last().tipo, 3);
        QCOMPARE(integrador->received.size(), 0);
        QVERIFY(!QFile::exists(logPath()));
        QCOMPARE(siblings->pesquisaCalls.size(), 0);
    }

    // The log cannot be written: the failure is shown and nothing is sent.
    void logFailureSendsNothing()
    {
        QVERIFY(QDir(f->pastaHost()).mkpath(QStringLiteral("Dados")));
        // A plain file with the folder's name prevents the folder from being created, which makes
        // the log fail without relying on access rights.
        QFile bloqueio(f->pastaHost() + QStringLiteral("/Dados/Roteirizador"));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly)); // a file where the folder should be
        bloqueio.close();
        siblings->queuePesquisaCancel();
        envia(QStringLiteral("S"));
        // The log is written before the request, so its failure stops the operation while the
        // integrator still knows nothing of the press.
        QCOMPARE(integrador->received.size(), 0);
        QCOMPARE(f->presenter->count(), 1);
        QCOMPARE(f->presenter->last().tipo, 3);
        QCOMPARE(f->presenter->last().codigo, QStringLiteral("002"));
        QVERIFY2(f->presenter->last().texto.contains(QStringLiteral("log")), qPrintable(f->presenter->last().texto));
        // The ready mark is not written either, so the order can be reported again once the log
        // works.
        QCOMPARE(ticket(), QStringLiteral("PS"));
    }
};

QTEST_MAIN(tst_routing)
#include "tst_routing.moc"
