// Closing a delivery that came back: the NSU code asked per card payment as
// the store's settings say, the payment panel, the codes stored, the tickets
// closed, the log lines and the final message.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The delivery number that entrega() writes on its sales and that the tests, and the terminals
// they start, ask to close.
const QString kEntrega = QStringLiteral("0001000007");
const QString kFinalizadas = QStringLiteral("Venda(s) finalizada(s) corretamente!");

// Dispatched orders under kEntrega; movimentos: SQL rows for MOVCAIXA of
// the form (sale, movement, direction, amount, receipt type).
QString entrega(const QStringList& pedidos, const QString& tiposRece, const QString& movimentos)
{
    // Builds one script in the order it has to run: orders, couriers and receipt types first, then
    // the updates, then the payments.
    QList<BoardOrders::Pedido> lista;
    for (const QString& nr : pedidos) {
        BoardOrders::Pedido p;
        p.nr = nr;
        p.dsComanda = QStringLiteral("DLV_") + nr;
        p.saida = QStringLiteral("2024-05-10 20:00:00");
        lista << p;
    }
    QString sql = BoardOrders::sql(lista) + DeliveryOrders::entregadores() + tiposRece;
    // Neither update has a WHERE, so they must follow the inserts: every sale and ticket present
    // by then joins the delivery, with its ticket in situation 5.
    sql += QStringLiteral("UPDATE VENDA SET NRENTREGAPEDVND = '%1';\n"
                          "UPDATE COMANDAVEN SET IDSTCOMANDA = '5';\n")
               .arg(kEntrega);
    // Each piece between semicolons gives five values, set between the fixed branch and till and
    // the fixed customer: "'31', '1', 'E', 55.00, '010'" becomes ('0001', '001', '31', '1', 'E',
    // 55.00, '010', '1'). A value may therefore hold no semicolon itself.
    for (const QString& m : movimentos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        sql += QStringLiteral("INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, IDTIPOMOVIVE,"
                              " VRMOVIVEND, CDTIPORECE, CDCLIENTE) VALUES ('0001', '001', %1, '1');\n")
                   .arg(m.trimmed());
    return sql;
}

// A card type for which kPedeNsu makes the closing ask for a code. The tags in its name are there
// for the panel, which must show them as typed.
const QString kCartao = QStringLiteral(
    "INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE, IDSOLNSUCREDDEB, IDDESABTEF)"
    " VALUES ('010', 'Cartão <b>Crédito</b>', '1', 'N', 'N');\n");

// Gives the stored code of each incoming payment, by sale and then by movement, with "<null>"
// where there is none. Change given back, direction S, is left out, so positions in the list match
// the payments asked about.
QStringList nsus(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(f.caminhoBanco(),
                                    QStringLiteral("SELECT CDNSUHOSTTEF FROM MOVCAIXA WHERE IDTIPOMOVIVE = 'E'"
                                                   " ORDER BY NRSEQVENDA, NRSEQUMOVI"));
}

// The settings under which a payment of kCartao's type is asked about: the first case of
// nsuDecision_data.
const QVariantMap kPedeNsu{{QStringLiteral("IDUTILTEF"), QStringLiteral("N")},
                           {QStringLiteral("IDSOLICITANSU"), QStringLiteral("S")}};

} // namespace

// The tests share no data: each builds its own database and screen, queues the keypad's answers,
// closes kEntrega and then reads back the codes, tickets, log or messages. Answers and hooks have
// to be in place before FecharPedidosDLV, because the keypad is called from inside it.
class TstClosing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nsuDecision_data();
    void nsuDecision();
    void twoCardPaymentsShareTheEntryText();
    void cancelledKeypadStoresNothing();
    void threeSalesWriteTwelveLogLines();
    void nsuThatCannotBeStoredIsReported();
    void panelHiddenOnEveryFailure_data();
    void panelHiddenOnEveryFailure();
    void anotherTerminalClosingTheSameDelivery_data();
    void anotherTerminalClosingTheSameDelivery();
    void finishingAHalfwayClosingAsksNoStoredCode();
    void twoTerminalsCloseTheSameDeliveryAtOnce();
};

// Runs once before the tests, since amounts such as "R$ 50,00" are compared as text.
void TstClosing::initTestCase()
{
    // dd/mm/yyyy and a decimal comma, whatever the machine says.
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
}

// The cases pin one rule. The store must ask for NSU with S, and the type must be 1 or 2. Then
// IDUTILTEF decides: with N, the type must have TEF on or ask for NSU itself; with S, the type
// must have TEF off; with another value, the type must have TEF off and also ask for NSU.
void TstClosing::nsuDecision_data()
{
    QTest::addColumn<QString>("idUtilTef");
    QTest::addColumn<QString>("idSolicitaNsu");
    QTest::addColumn<QString>("idTipoRece");
    QTest::addColumn<QString>("idDesabTef");
    QTest::addColumn<QString>("idSolNsuCredDeb");
    QTest::addColumn<bool>("pede");

    QTest::newRow("no TEF, TEF on for the type") << "N"
                                                 << "S"
                                                 << "1"
                                                 << "N"
                                                 << "N" << true;
    QTest::newRow("no TEF, TEF off, asks NSU") << "N"
                                               << "S"
                                               << "2"
                                               << "S"
                                               << "S" << true;
    // With TEF off for the type, its own NSU flag decides, and here it is N. Compared with the
    // case before, that flag is what turns the answer.
    QTest::newRow("no TEF, TEF off, no NSU") << "N"
                                             << "S"
                                             << "1"
                                             << "S"
                                             << "N" << false;
    // With S in the store's setting, TEF off for the type is enough: the type's own NSU flag is N
    // and the code is still asked for.
    QTest::newRow("TEF, TEF off for the type") << "S"
                                               << "S"
                                               << "1"
                                               << "S"
                                               << "N" << true;
    // The type's NSU flag doesn't count here: TEF is on for the type, so no code is typed.
    QTest::newRow("TEF, TEF on for the type") << "S"
                                              << "S"
                                              << "2"
                                              << "N"
                                              << "S" << false;
    // T stands for the values other than N and S: both flags of the type must be S, and the next
    // two cases drop one of them at a time.
    QTest::newRow("T, TEF off, asks NSU") << "T"
                                          << "S"
                                          << "1"
                                          << "S"
                                          << "S" << true;
    QTest::newRow("T, TEF off, no NSU") << "T"
                                        << "S"
                                        << "1"
                                        << "S"
                                        << "N" << false;
    QTest::newRow("T, TEF on, asks NSU") << "T"
                                         << "S"
                                         << "2"
                                         << "N"
                                         << "S" << false;
    // An empty setting follows the same path as T and not the one of N.
    QTest::newRow("empty setting, TEF off, asks NSU") << ""
                                                      << "S"
                                                      << "2"
                                                      << "S"
                                                      << "S" << true;
    // Were n read as N, this case would match the first one and ask. As another value it needs TEF
    // off for the type, which isn't so here.
    QTest::newRow("lower-case n is another value") << "n"
                                                   << "S"
                                                   << "1"
                                                   << "N"
                                                   << "N" << false;
    QTest::newRow("NSU not asked by the store") << "N"
                                                << "N"
                                                << "1"
                                                << "N"
                                                << "N" << false;
    QTest::newRow("lower-case s does not ask") << "N"
                                               << "s"
                                               << "1"
                                               << "N"
                                               << "N" << false;
    // Store settings and flags are those of the first case; only the type, 4 instead of 1, stops
    // the question.
    QTest::newRow("cash") << "N"
                          << "S"
                          << "4"
                          << "N"
                          << "N" << false;
    // A lower-case s doesn't count as TEF off, so this ends like the case with TEF on for the
    // type.
    QTest::newRow("lower-case flag of the type") << "S"
                                                 << "S"
                                                 << "1"
                                                 << "s"
                                                 << "S" << false;
}

void TstClosing::nsuDecision()
{
    QFETCH(QString, idUtilTef);
    QFETCH(QString, idSolicitaNsu);
    QFETCH(QString, idTipoRece);
    QFETCH(QString, idDesabTef);
    QFETCH(QString, idSolNsuCredDeb);
    QFETCH(bool, pede);

    // One payment of that type and the change given back on it.
    const QString tipo = QStringLiteral("INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE, IDSOLNSUCREDDEB,"
                                        " IDDESABTEF) VALUES ('010', 'Cartão', '%1', '%2', '%3');\n")
                             .arg(idTipoRece, idSolNsuCredDeb, idDesabTef);
    // The change of 5.00 has the same receipt type as the payment of 55.00. One keypad call, not
    // two, shows that only the incoming movement is asked about.
    ScreenFixture f({{QStringLiteral("IDUTILTEF"), idUtilTef}, {QStringLiteral("IDSOLICITANSU"), idSolicitaNsu}},
                    entrega({QStringLiteral("31")}, tipo,
                            QStringLiteral("'31', '1', 'E', 55.00, '010'; '31', '2', 'S', 5.00, '010'")));
    ScriptedSiblings siblings;
    // Queued in the cases that don't ask as well: there the count of calls must stay 0 and the
    // code must not turn up in the database.
    siblings.queueTeclado(QStringLiteral("123456"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), pede ? 1 : 0);
    QCOMPARE(nsus(f), QStringList{pede ? QStringLiteral("123456") : QStringLiteral("<null>")});
    // The ticket is closed whether or not a code was asked for; the settings decide only about the
    // question.
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
}

void TstClosing::twoCardPaymentsShareTheEntryText()
{
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 1234.5, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("111"));
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    // What the panel showed while the keypad was open. It has to be copied then, because the panel
    // is hidden again by the time the closing returns.
    struct Painel {
        bool visivel;
        QRect lugar;
        QStringList rotulos;
    };
    QList<Painel> vistos;
    // Runs inside each keypad call, so vistos gets one entry per payment, in the order asked.
    siblings.duringCall = [&](const char*) {
        vistos << Painel{t->panNSU->isVisible(),
                         t->panNSU->geometry(),
                         {t->lblNumPed->text(), t->lblNomeCons->text(), t->lblValorRec->text(), t->lblNomeRec->text()}};
    };

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), 2);
    const TecladoCall& primeira = siblings.tecladoCalls[0];
    QCOMPARE(primeira.valorRecebido, QString());
    QCOMPARE(primeira.titulo, QStringLiteral("Código NSU"));
    QCOMPARE(primeira.prompt, QStringLiteral("Código NSU do deve ser informado."));
    QCOMPARE(primeira.textoVazio, QStringLiteral("X"));
    // The limit when the store sets no QTDMAXDIGNSU; nsuThatCannotBeStoredIsReported raises it to
    // 20.
    QCOMPARE(primeira.maxDigitos, 8);
    QCOMPARE(primeira.zeros, (QList<int>{0, 0, 0, 0, 0}));
    // The keypad opens on the text left by the payment before: the first call got an empty text,
    // the second gets the 111 just typed.
    QCOMPARE(siblings.tecladoCalls[1].valorRecebido, QStringLiteral("111"));
    QCOMPARE(nsus(f), (QStringList{"111", "222"}));

    // The panel, centred low in the window, names the payment being asked.
    QCOMPARE(vistos.size(), 2);
    QVERIFY(vistos[0].visivel);
    QCOMPARE(vistos[0].lugar, QRect(200, 484, 400, 100));
    QCOMPARE(vistos[0].rotulos, (QStringList{"31", "Cliente 31", "R$ 50,00", "Cartão <b>Crédito</b>"}));
    // The amount has two decimals and no thousands separator: 1234.5 is shown as 1234,50.
    QCOMPARE(vistos[1].rotulos[2], QStringLiteral("R$ 1234,50"));
    // Left to guess the format, a label would take the tags in the type's name for markup and show
    // the word in bold without them.
    QCOMPARE(t->lblNomeRec->textFormat(), Qt::PlainText);
    // Positions are relative to the labels' parent. They form two blocks, each a caption with a
    // line of two values under it: 7 and 26 for the sale, 53 and 72 for the payment.
    QList<QPoint> lugares;
    for (QLabel* l : {t->lblFilial, t->lblNumPed, t->lblNomeCons, t->Label10, t->lblValorRec, t->lblNomeRec})
        lugares << l->pos();
    QCOMPARE(lugares, (QList<QPoint>{{8, 7}, {8, 26}, {106, 26}, {8, 53}, {8, 72}, {106, 72}}));
    QCOMPARE(t->lblFilial->text() + QLatin1Char('/') + t->Label10->text(), QStringLiteral("Pedido/Recebimento"));
    QVERIFY(t->panNSU->isHidden());
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
}

void TstClosing::cancelledKeypadStoresNothing()
{
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 20.00, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTecladoCancel();
    // Only the second payment gets a code. The cancelled one is passed over without a second
    // question, so two answers are enough for two payments.
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), 2);
    // After a cancel there is no typed text to carry over, so the second prompt starts empty.
    QCOMPARE(siblings.tecladoCalls[1].valorRecebido, QString());
    QCOMPARE(nsus(f), (QStringList{"<null>", "222"}));
    QVERIFY(t->panNSU->isHidden());
    // A cancelled code doesn't hold up the closing: the ticket is closed and the usual final
    // message comes, though the first payment has no code.
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
}

void TstClosing::threeSalesWriteTwelveLogLines()
{
    ScreenFixture f({}, entrega({QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")}, QString(),
                                QStringLiteral("'31', '1', 'E', 10.00, '001'; '32', '1', 'E', 20.00, '001';"
                                               "'33', '1', 'E', 30.00, '001'")));
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 3);

    t->FecharPedidosDLV(kEntrega);

    QStringList esperadas;
    // Four lines for each sale, in the order of the sales: 3 x 4 = 12. In the third line arg()
    // replaces both places of %1, so ticket and sale show the same number, as entrega() set them
    // up.
    for (const char* nr : {"31", "32", "33"})
        esperadas << QStringLiteral("Processa pedido: %1").arg(QLatin1String(nr))
                  << QStringLiteral("Chama função setFechaVenda")
                  << QStringLiteral("Nrcomanda: %1 Nrvendarest: %1").arg(QLatin1String(nr))
                  << QStringLiteral("fim setFechaVenda");
    QCOMPARE(DeliveryOrders::linhasDoLog(f.pastaHost()), esperadas);
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), (QStringList{"XF", "XF", "XF"}));
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
    QCOMPARE(f.presenter->last().tipo, 0);
    QCOMPARE(f.presenter->last().codigo, QStringLiteral("002"));

    // Closed tickets leave the board at its next refresh.
    t->Timer1Timer();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 0);
}

void TstClosing::nsuThatCannotBeStoredIsReported()
{
    // Up to 20 digits on the keypad, 16 in the database's parameter.
    QVariantMap parametros = kPedeNsu;
    // Lets the 17-digit code below pass the keypad's limit, 17 being under 20, and fail only when
    // it is stored, 17 being over 16.
    parametros.insert(QStringLiteral("QTDMAXDIGNSU"), 20);
    ScreenFixture f(parametros, entrega({QStringLiteral("31")}, kCartao,
                                        QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 20.00, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("12345678901234567"));
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), 2);
    QCOMPARE(siblings.tecladoCalls[0].maxDigitos, 20);
    // The failure stays with its own payment: the first keeps no code, while the second is still
    // asked about and stored.
    QCOMPARE(nsus(f), (QStringList{"<null>", "222"}));
    const QList<Support::MessageRequest> erros = f.presenter->ofKind(3);
    QCOMPARE(erros.size(), 1);
    // The error shown names the database parameter that refused the value, which tells this
    // failure from others of the same kind.
    QVERIFY2(erros[0].texto.contains(QStringLiteral("P_CDNSUHOSTTEF")), qPrintable(erros[0].texto));
    // Unlike an exception that leaves FecharPedidosDLV, a refused code is reported and the closing
    // goes on to its final message.
    QCOMPARE(f.presenter->last().texto, kFinalizadas);
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
}

void TstClosing::panelHiddenOnEveryFailure_data()
{
    QTest::addColumn<QString>("falha");
    QTest::newRow("the keypad fails") << "teclado";
    QTest::newRow("storing the code raises") << "gravacao";
}

void TstClosing::panelHiddenOnEveryFailure()
{
    QFETCH(QString, falha);
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao, QStringLiteral("'31', '1', 'E', 50.00, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("123456"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Set while the keypad is open. Without it, a panel that was not shown at all would also pass
    // the check for being hidden.
    bool visivel = false;
    siblings.duringCall = [&](const char*) {
        visivel = t->panNSU->isVisible();
        // Thrown after the visibility is noted, from inside the keypad call, so the closing is
        // left with the panel open.
        if (falha == QLatin1String("teclado"))
            throw platform::Exception(QStringLiteral("teclado fora do ar"));
    };
    // The store cannot tell what it wrote, and raises. SQLite: the database
    // ends the transaction itself, so the rollback fails. PostgreSQL, where
    // no trigger ends a transaction: the session is ended at the commit, so
    // the commit is in doubt.
    const QString banco = f.caminhoBanco();
    if (falha == QLatin1String("gravacao") && DeliveryOrders::ehServidor(banco)) {
        // The function must exist before the trigger that names it, hence two statements in this
        // order. The trigger is deferred, so the update itself succeeds and the session ends only
        // at the commit.
        DeliveryOrders::executaUm(banco, QStringLiteral("CREATE FUNCTION FALHA_MOV_F() RETURNS trigger LANGUAGE plpgsql"
                                                        " AS $$BEGIN PERFORM pg_terminate_backend(pg_backend_pid());"
                                                        " RETURN NULL; END$$"));
        DeliveryOrders::executaUm(banco, QStringLiteral("CREATE CONSTRAINT TRIGGER FALHA_MOV AFTER UPDATE ON MOVCAIXA"
                                                        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW"
                                                        " EXECUTE FUNCTION FALHA_MOV_F()"));
    } else if (falha == QLatin1String("gravacao")) {
        // The triggers are made after the screen is up and just before the closing, so that the
        // first update of MOVCAIXA they meet is the storing of the typed code.
        DeliveryOrders::executaUm(banco, QStringLiteral("CREATE TRIGGER FALHA_MOV BEFORE UPDATE ON MOVCAIXA"
                                                        " BEGIN SELECT RAISE(ROLLBACK, 'movimento travado'); END"));
    }

    // Expects the common base class, because the keypad's exception and the store's need not be of
    // the same type.
    QVERIFY_THROWS_EXCEPTION(std::exception, t->FecharPedidosDLV(kEntrega));

    QVERIFY(visivel);
    QVERIFY(t->panNSU->isHidden());
    // Either way the sale is left as it was: no code, the ticket still in situation 5 and no final
    // message, so the delivery isn't reported as closed.
    QCOMPARE(nsus(f), QStringList{QStringLiteral("<null>")});
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("5")});
    QVERIFY(!f.presenter->texts().contains(kFinalizadas));
}

void TstClosing::anotherTerminalClosingTheSameDelivery_data()
{
    // While this terminal's keypad is open on sale 31's card payment, the
    // other terminal, closing the same delivery, stores a code and closes
    // one sale: the next one, or the one being asked.
    QTest::addColumn<QString>("fechadaPeloOutro");
    QTest::addColumn<int>("perguntas");
    QTest::addColumn<QStringList>("codigos"); // the stored codes of 31 and 32
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("erros"); // this terminal's code refused
    // Sale 31 is asked about and closed here with 111. Sale 32 is found closed when its turn
    // comes, so it gets no prompt, only one log line, and keeps 999. Nothing typed here is
    // refused.
    QTest::newRow("the next sale") << "32" << 1 << QStringList{"111", "999"}
                                   << QStringList{"Processa pedido: 31", "Chama função setFechaVenda",
                                                  "Nrcomanda: 31 Nrvendarest: 31", "fim setFechaVenda",
                                                  "Pedido já fechado: 32"}
                                   << 0;
    // The code 111 is typed for a payment that has 999 by then, so it is refused with one error,
    // and the log tells that 31 was closed already between the start and end of its closing. Sale
    // 32 then goes the usual way with 222.
    QTest::newRow("the sale being asked")
        << "31" << 2 << QStringList{"999", "222"} << QStringList{"Processa pedido: 31",
                                                                 "Chama função setFechaVenda",
                                                                 "Nrcomanda: 31 Nrvendarest: 31",
                                                                 "Pedido já fechado: 31",
                                                                 "fim setFechaVenda",
                                                                 "Processa pedido: 32",
                                                                 "Chama função setFechaVenda",
                                                                 "Nrcomanda: 32 Nrvendarest: 32",
                                                                 "fim setFechaVenda"}
        << 1;
}

void TstClosing::anotherTerminalClosingTheSameDelivery()
{
    QFETCH(QString, fechadaPeloOutro);
    QFETCH(int, perguntas);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, log);
    QFETCH(int, erros);
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31"), QStringLiteral("32")}, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '32', '1', 'E', 20.00, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("111"));
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    const QString banco = f.caminhoBanco();
    // The call is already in tecladoCalls when this runs, so size 1 means the first prompt. At a
    // second prompt it returns at once, and the other terminal acts only once.
    siblings.duringCall = [&](const char*) {
        if (siblings.tecladoCalls.size() != 1)
            return;
        DeliveryOrders::executaUm(
            banco,
            QStringLiteral("UPDATE MOVCAIXA SET CDNSUHOSTTEF = '999' WHERE NRSEQVENDA = '%1'").arg(fechadaPeloOutro));
        // X and F together read back as "XF", the same state this terminal's closing leaves. The
        // fixed time is what tells the two closings apart afterwards.
        DeliveryOrders::executaUm(banco,
                                  QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'X', IDSITUPEDROT = 'F',"
                                                 " DTSAIDACMD = '2024-05-10 21:30:00.000' WHERE NRCOMANDA = '%1'")
                                      .arg(fechadaPeloOutro));
    };

    t->FecharPedidosDLV(kEntrega);

    // Not asked, not stored over, not closed again: the other terminal's
    // code and closing time stand.
    QCOMPARE(siblings.tecladoCalls.size(), perguntas);
    QCOMPARE(nsus(f), codigos);
    QCOMPARE(
        DeliveryOrders::consulta(
            banco, QStringLiteral("SELECT DTSAIDACMD FROM COMANDAVEN WHERE NRCOMANDA = '%1'").arg(fechadaPeloOutro)),
        QStringList{QStringLiteral("2024-05-10 21:30:00.000")});
    QCOMPARE(DeliveryOrders::situacaoComandas(banco), (QStringList{"XF", "XF"}));
    QCOMPARE(DeliveryOrders::linhasDoLog(f.pastaHost()), log);
    const QList<Support::MessageRequest> recusas = f.presenter->ofKind(3);
    QCOMPARE(recusas.size(), erros);
    // The message must name both codes, the one that stands and the one refused, so that the
    // operator can compare them.
    if (erros)
        QVERIFY2(recusas[0].texto.contains(QStringLiteral("999")) && recusas[0].texto.contains(QStringLiteral("111")),
                 qPrintable(recusas[0].texto));
    QCOMPARE(f.presenter->last().texto, kFinalizadas);
    // In both cases the two sales split evenly: one closed here and one found closed, whichever of
    // them it was.
    QCOMPARE(f.presenter->last().detalhe,
             QStringLiteral("1 venda(s) fechada(s) por este terminal. 1 já estava(m) fechada(s), por outro terminal ou "
                            "por um fechamento anterior."));
}

void TstClosing::finishingAHalfwayClosingAsksNoStoredCode()
{
    // A closing stopped after storing the first payment's code.
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 20.00, '010'")));
    // Only the code is set; the ticket stays in situation 5, so the sale still counts as open and
    // the closing goes through its payments again.
    f.executaSql(QStringLiteral("UPDATE MOVCAIXA SET CDNSUHOSTTEF = '111' WHERE NRSEQUMOVI = '1';"));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    // Payment 1 already has a code and is skipped, so the single queued answer goes to payment 2.
    QCOMPARE(siblings.tecladoCalls.size(), 1);
    QCOMPARE(nsus(f), (QStringList{"111", "222"}));
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
    // With no sale found closed, the detail stops after the first sentence; compare the
    // two-terminal case above.
    QCOMPARE(f.presenter->last().detalhe, QStringLiteral("1 venda(s) fechada(s) por este terminal."));
}

// Both operators press Enter on F3's confirmation of the same delivery, and
// both are asked for the first card payment at the same moment.
void TstClosing::twoTerminalsCloseTheSameDeliveryAtOnce()
{
    // In ascending order, which the checks below rely on: they match the sorted keys of a map and
    // the rows of nsus() to it by position.
    const QStringList pedidos{QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")};
    ScreenFixture f(kPedeNsu, entrega(pedidos, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '32', '1', 'E', 20.00, '010';"
                                                     "'33', '1', 'E', 30.00, '010'")));
    // The folder where the terminals meet: each puts a file there at its first prompt and waits
    // until there are two.
    QTemporaryDir barreira;
    struct Terminal {
        QString codigo;
        QTemporaryDir pasta;
        QProcess processo;
        QStringList mensagens;
    };
    Terminal terminais[2];
    terminais[0].codigo = QStringLiteral("111");
    terminais[1].codigo = QStringLiteral("222");
    // Both are started before either is waited for. Waiting inside this loop would leave the first
    // one alone at the barrier until its ten seconds ran out.
    for (Terminal& t : terminais) {
        // The code is passed twice, as the terminal's name and as its NSU code. The name becomes
        // the file in the shared folder, so the two must differ or the second file would never
        // appear.
        t.processo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/client_dispatch_closing_terminal"),
                         {t.pasta.path(), barreira.path(), t.codigo, t.codigo, kEntrega});
        QVERIFY(t.processo.waitForStarted());
    }
    for (Terminal& t : terminais) {
        // A minute is well above the ten seconds a terminal may spend at the barrier.
        QVERIFY(t.processo.waitForFinished(60000));
        const QString saida = QString::fromUtf8(t.processo.readAllStandardOutput());
        // The terminal exits with 1 when its closing raised, and the reason is in its output,
        // which is shown here on failure.
        QVERIFY2(t.processo.exitCode() == 0, qPrintable(saida + t.processo.readAllStandardError()));
        t.mensagens = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Every sale closed once: by one terminal, the other finding it closed;
    // each terminal says how many it closed.
    QMap<QString, int> fechamentos;
    for (const Terminal& t : terminais) {
        const QStringList log = DeliveryOrders::linhasDoLog(t.pasta.path());
        for (int i = 0; i < log.size(); ++i) {
            if (!log[i].startsWith(QLatin1String("Nrcomanda: ")))
                continue;
            // The second word of "Nrcomanda: 31 Nrvendarest: 31" is the ticket's number, 31.
            const QString nr = log[i].section(QLatin1Char(' '), 1, 1);
            // A closing that was started but lost to the other terminal has "Pedido já fechado"
            // with the same number on the next line and isn't counted. At the end of the log,
            // value() gives an empty string, so the closing counts.
            if (log.value(i + 1) != QStringLiteral("Pedido já fechado: ") + nr)
                ++fechamentos[nr];
        }
    }
    QCOMPARE(fechamentos.keys(), pedidos);
    // Values come in the order of the keys. A 2 would mean that both terminals closed the same
    // sale; a sale closed by neither would be absent from the keys above.
    QCOMPARE(fechamentos.values(), (QList<int>{1, 1, 1}));
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), (QStringList{"XF", "XF", "XF"}));
    const QRegularExpression resumo(QStringLiteral("^0\\|Venda\\(s\\) finalizada\\(s\\) corretamente!\\|(\\d+) venda"));
    int fechadas = 0;
    for (const Terminal& t : terminais) {
        // The summary is the last message printed. With no messages at all the index is -1,
        // value() gives an empty string and the match fails with the output shown.
        const QRegularExpressionMatch m = resumo.match(t.mensagens.value(t.mensagens.size() - 1));
        QVERIFY2(m.hasMatch(), qPrintable(t.mensagens.join(QLatin1Char('\n'))));
        fechadas += m.captured(1).toInt();
    }
    // How the sales are shared depends on timing, 2 and 1 or 3 and 0, but the counts the terminals
    // report must add up to 3.
    QCOMPARE(fechadas, 3);

    // A code typed second never replaces the first: the operator whose code
    // was not stored reads the one that was.
    const QStringList guardados = nsus(f);
    // Either terminal may win a payment, so both codes are accepted; a "<null>" would mean that a
    // payment was closed without its code.
    for (const QString& c : guardados)
        QVERIFY2(c == QLatin1String("111") || c == QLatin1String("222"), qPrintable(guardados.join(u',')));
    // Captures the sale, the code that stands and the code refused. The payment is 1 throughout,
    // as each sale here has a single movement.
    const QRegularExpression recusa(
        QStringLiteral("^3\\|O pagamento 1 da venda (\\d+) já tem o código NSU (\\d+),.* O código (\\d+) não foi"));
    int recusas = 0;
    for (const Terminal& t : terminais) {
        for (const QString& mensagem : t.mensagens) {
            const QRegularExpressionMatch m = recusa.match(mensagem);
            if (!m.hasMatch())
                continue;
            ++recusas;
            QCOMPARE(m.captured(3), t.codigo);
            // There is one payment per sale, so a sale's place in pedidos is also the place of its
            // code in guardados: sale 32 is at 1 in both. The message must name the code that is
            // really stored.
            QCOMPARE(guardados.value(int(pedidos.indexOf(m.captured(1)))), m.captured(2));
            QVERIFY(m.captured(2) != t.codigo);
        }
    }
    // The barrier has both asked about the same first payment, so one of the codes must be
    // refused. Further refusals depend on timing, hence no exact count.
    QVERIFY(recusas >= 1);
}

// Creates the application object that the screens need and that applicationDirPath() uses to find
// the terminal's program.
QTEST_MAIN(TstClosing)
#include "tst_closing.moc"
