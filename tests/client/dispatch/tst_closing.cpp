// Closing a delivery that came back: the NSU code asked per card payment as
// the store's settings say, the payment panel, the codes stored, the tickets
// closed, the log lines and the final message.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QTest>

namespace {

// Both the SQL that prepares the sales and the calls that close them use this number, which ties
// the orders to the delivery.
const QString kEntrega = QStringLiteral("0001000007");
const QString kFinalizadas = QStringLiteral("Venda(s) finalizada(s) corretamente!");

// Dispatched orders under kEntrega; movimentos: SQL rows for MOVCAIXA of
// the form (sale, movement, direction, amount, receipt type).
QString entrega(const QStringList& pedidos, const QString& tiposRece, const QString& movimentos)
{
    // The movements come as ready SQL values with their own quotes, for example "'31', '1', 'E',
    // 55.00, '010'". They are split at each semicolon, so no value may contain one.
    QList<BoardOrders::Pedido> lista;
    for (const QString& nr : pedidos) {
        BoardOrders::Pedido p;
        p.nr = nr;
        p.dsComanda = QStringLiteral("DLV_") + nr;
        // A departure time makes the order a dispatched one.
        p.saida = QStringLiteral("2024-05-10 20:00:00");
        lista << p;
    }
    QString sql = BoardOrders::sql(lista) + DeliveryOrders::entregadores() + tiposRece;
    // Neither UPDATE has a WHERE: every sale in the database joins this delivery and every ticket
    // starts at '5', the value the failure test expects to find again.
    sql += QStringLiteral("UPDATE VENDA SET NRENTREGAPEDVND = '%1';\n"
                          "UPDATE COMANDAVEN SET IDSTCOMANDA = '5';\n").arg(kEntrega);
    for (const QString& m : movimentos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        sql += QStringLiteral("INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, IDTIPOMOVIVE,"
                              " VRMOVIVEND, CDTIPORECE, CDCLIENTE) VALUES ('0001', '001', %1, '1');\n")
                   .arg(m.trimmed());
    return sql;
}

// The name holds markup on purpose, to show that the panel prints it as written. With kPedeNsu
// this type always asks for a code, as in the first row of nsuDecision.
const QString kCartao = QStringLiteral(
    "INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE, IDSOLNSUCREDDEB, IDDESABTEF)"
    " VALUES ('010', 'Cartão <b>Crédito</b>', '1', 'N', 'N');\n");

// Only incoming payments ('E') are read, by sale and then movement, which is the order the tests
// list their codes in. A payment without a code reads "<null>".
QStringList nsus(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(f.caminhoBanco(),
                                    QStringLiteral("SELECT CDNSUHOSTTEF FROM MOVCAIXA WHERE IDTIPOMOVIVE = 'E'"
                                                   " ORDER BY NRSEQVENDA, NRSEQUMOVI"));
}

// Settings under which a card payment of kCartao opens the keypad.
const QVariantMap kPedeNsu{{QStringLiteral("IDUTILTEF"), QStringLiteral("N")},
                           {QStringLiteral("IDSOLICITANSU"), QStringLiteral("S")}};

} // namespace

// Each test fills a database, closes the delivery through FecharPedidosDLV and then reads the
// result back from the database itself, not from the screen.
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
};

// Runs once, before the first test. Amounts such as "R$ 50,00" would otherwise depend on the
// machine's own settings.
void TstClosing::initTestCase()
{
    // dd/mm/yyyy and a decimal comma, whatever the machine says.
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
}

// No code is asked unless IDSOLICITANSU is exactly "S" and the type is 1 or 2. After that
// IDUTILTEF decides: "N" asks when TEF is on for the type, or when it is off and the type asks for
// NSU; "S" asks whenever TEF is off for the type; other values need both TEF off and the type
// asking.
void TstClosing::nsuDecision_data()
{
    QTest::addColumn<QString>("idUtilTef");
    QTest::addColumn<QString>("idSolicitaNsu");
    QTest::addColumn<QString>("idTipoRece");
    QTest::addColumn<QString>("idDesabTef");
    QTest::addColumn<QString>("idSolNsuCredDeb");
    QTest::addColumn<bool>("pede");

    QTest::newRow("no TEF, TEF on for the type") << "N" << "S" << "1" << "N" << "N" << true;
    QTest::newRow("no TEF, TEF off, asks NSU") << "N" << "S" << "2" << "S" << "S" << true;
    QTest::newRow("no TEF, TEF off, no NSU") << "N" << "S" << "1" << "S" << "N" << false;
    // With "S" the type's own NSU flag is not consulted: it is "N" here and the code is still
    // asked.
    QTest::newRow("TEF, TEF off for the type") << "S" << "S" << "1" << "S" << "N" << true;
    QTest::newRow("TEF, TEF on for the type") << "S" << "S" << "2" << "N" << "S" << false;
    QTest::newRow("T, TEF off, asks NSU") << "T" << "S" << "1" << "S" << "S" << true;
    QTest::newRow("T, TEF off, no NSU") << "T" << "S" << "1" << "S" << "N" << false;
    // The type asks for NSU, but with "T" that counts only while its TEF is off.
    QTest::newRow("T, TEF on, asks NSU") << "T" << "S" << "2" << "N" << "S" << false;
    QTest::newRow("empty setting, TEF off, asks NSU") << "" << "S" << "2" << "S" << "S" << true;
    // Letter case matters: "n" does not count as "N", which asks for these same type flags in the
    // first row.
    QTest::newRow("lower-case n is another value") << "n" << "S" << "1" << "N" << "N" << false;
    QTest::newRow("NSU not asked by the store") << "N" << "N" << "1" << "N" << "N" << false;
    QTest::newRow("lower-case s does not ask") << "N" << "s" << "1" << "N" << "N" << false;
    QTest::newRow("cash") << "N" << "S" << "4" << "N" << "N" << false;
    // The type's "s" does not count as "S", so TEF is taken as on and nothing is asked.
    QTest::newRow("lower-case flag of the type") << "S" << "S" << "1" << "s" << "S" << false;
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
    // The customer pays 55.00 and gets 5.00 back, both on the same type. The change is an 'S'
    // movement and must not open a second keypad.
    ScreenFixture f({{QStringLiteral("IDUTILTEF"), idUtilTef}, {QStringLiteral("IDSOLICITANSU"), idSolicitaNsu}},
                    entrega({QStringLiteral("31")}, tipo,
                            QStringLiteral("'31', '1', 'E', 55.00, '010'; '31', '2', 'S', 5.00, '010'")));
    ScriptedSiblings siblings;
    // Queued for every row, including those that must not ask; there the call count of 0 shows
    // that it went unused.
    siblings.queueTeclado(QStringLiteral("123456"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), pede ? 1 : 0);
    QCOMPARE(nsus(f), QStringList{pede ? QStringLiteral("123456") : QStringLiteral("<null>")});
    // The ticket closes whether or not a code was asked.
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
}

// The second keypad opens with the code typed for the first payment, and each payment still stores
// its own.
void TstClosing::twoCardPaymentsShareTheEntryText()
{
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 1234.5, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("111"));
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    struct Painel {
        bool visivel;
        QRect lugar;
        QStringList rotulos;
    };
    // The panel is visible only while a code is being asked, so its state is copied during each
    // keypad call and compared afterwards.
    QList<Painel> vistos;
    siblings.duringCall = [&](const char*) {
        vistos << Painel{t->panNSU->isVisible(), t->panNSU->geometry(),
                         {t->lblNumPed->text(), t->lblNomeCons->text(), t->lblValorRec->text(), t->lblNomeRec->text()}};
    };

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), 2);
    const TecladoCall& primeira = siblings.tecladoCalls[0];
    // Nothing has been typed yet, so the first keypad starts empty.
    QCOMPARE(primeira.valorRecebido, QString());
    QCOMPARE(primeira.titulo, QStringLiteral("Código NSU"));
    QCOMPARE(primeira.prompt, QStringLiteral("Código NSU do deve ser informado."));
    QCOMPARE(primeira.textoVazio, QStringLiteral("X"));
    // The limit that applies here, where the test sets no QTDMAXDIGNSU.
    QCOMPARE(primeira.maxDigitos, 8);
    QCOMPARE(primeira.zeros, (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(siblings.tecladoCalls[1].valorRecebido, QStringLiteral("111"));
    QCOMPARE(nsus(f), (QStringList{"111", "222"}));

    // The panel, centred low in the window, names the payment being asked.
    QCOMPARE(vistos.size(), 2);
    QVERIFY(vistos[0].visivel);
    // 400 wide from x = 200, so its centre lies at x = 400.
    QCOMPARE(vistos[0].lugar, QRect(200, 484, 400, 100));
    QCOMPARE(vistos[0].rotulos, (QStringList{"31", "Cliente 31", "R$ 50,00", "Cartão <b>Crédito</b>"}));
    // 1234.5 gains a second decimal and a comma, but no thousands separator.
    QCOMPARE(vistos[1].rotulos[2], QStringLiteral("R$ 1234,50"));
    // The label's text would compare equal in either format; only this check shows that the <b> is
    // not rendered as bold.
    QCOMPARE(t->lblNomeRec->textFormat(), Qt::PlainText);
    QList<QPoint> lugares;
    for (QLabel* l : {t->lblFilial, t->lblNumPed, t->lblNomeCons, t->Label10, t->lblValorRec, t->lblNomeRec})
        lugares << l->pos();
    // Two columns, at x = 8 and x = 106, under the headings at y = 7 and y = 53.
    QCOMPARE(lugares, (QList<QPoint>{{8, 7}, {8, 26}, {106, 26}, {8, 53}, {8, 72}, {106, 72}}));
    QCOMPARE(t->lblFilial->text() + QLatin1Char('/') + t->Label10->text(), QStringLiteral("Pedido/Recebimento"));
    QVERIFY(t->panNSU->isHidden());
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
}

// Cancelling skips the code of that one payment. The next payment is still asked and the delivery
// still closes.
void TstClosing::cancelledKeypadStoresNothing()
{
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao,
                                      QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 20.00, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTecladoCancel();
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), 2);
    // The cancelled keypad left no text to carry over.
    QCOMPARE(siblings.tecladoCalls[1].valorRecebido, QString());
    QCOMPARE(nsus(f), (QStringList{"<null>", "222"}));
    QVERIFY(t->panNSU->isHidden());
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
}

// Each sale writes the same four lines before the next one begins, so three sales give twelve, in
// order of sale number.
void TstClosing::threeSalesWriteTwelveLogLines()
{
    ScreenFixture f({}, entrega({QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")}, QString(),
                                QStringLiteral("'31', '1', 'E', 10.00, '001'; '32', '1', 'E', 20.00, '001';"
                                               "'33', '1', 'E', 30.00, '001'")));
    // No keypad answer is queued, since these payments are not expected to ask for a code.
    ScriptedSiblings siblings;
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 3);

    t->FecharPedidosDLV(kEntrega);

    QStringList esperadas;
    // One arg call fills both %1 in the third line, as ticket and sale have the same number in
    // these orders.
    for (const char* nr : {"31", "32", "33"})
        esperadas << QStringLiteral("Processa pedido: %1").arg(QLatin1String(nr))
                  << QStringLiteral("Chama função setFechaVenda")
                  << QStringLiteral("Nrcomanda: %1 Nrvendarest: %1").arg(QLatin1String(nr))
                  << QStringLiteral("fim setFechaVenda");
    QCOMPARE(DeliveryOrders::linhasDoLog(f.pastaHost()), esperadas);
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), (QStringList{"XF", "XF", "XF"}));
    QCOMPARE(f.presenter->texts(), QStringList{kFinalizadas});
    // Kind 0 is the closing notice; failures are reported as kind 3.
    QCOMPARE(f.presenter->last().tipo, 0);
    QCOMPARE(f.presenter->last().codigo, QStringLiteral("002"));

    // Closed tickets leave the board at its next refresh.
    t->Timer1Timer();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 0);
}

// A code that cannot be stored is reported and left out, and the closing goes on: the second
// payment keeps its code and the ticket still closes.
void TstClosing::nsuThatCannotBeStoredIsReported()
{
    // Up to 20 digits on the keypad, 16 in the database's parameter.
    QVariantMap parametros = kPedeNsu;
    parametros.insert(QStringLiteral("QTDMAXDIGNSU"), 20);
    ScreenFixture f(parametros, entrega({QStringLiteral("31")}, kCartao,
                                        QStringLiteral("'31', '1', 'E', 50.00, '010'; '31', '2', 'E', 20.00, '010'")));
    ScriptedSiblings siblings;
    // Seventeen digits: within the keypad's 20, one more than the parameter's 16.
    siblings.queueTeclado(QStringLiteral("12345678901234567"));
    siblings.queueTeclado(QStringLiteral("222"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();

    t->FecharPedidosDLV(kEntrega);

    QCOMPARE(siblings.tecladoCalls.size(), 2);
    QCOMPARE(siblings.tecladoCalls[0].maxDigitos, 20);
    QCOMPARE(nsus(f), (QStringList{"<null>", "222"}));
    const QList<Support::MessageRequest> erros = f.presenter->ofKind(3);
    QCOMPARE(erros.size(), 1);
    // The message names the parameter that refused the value, which tells this error apart from
    // others of the same kind.
    QVERIFY2(erros[0].texto.contains(QStringLiteral("P_CDNSUHOSTTEF")), qPrintable(erros[0].texto));
    // The closing message comes last, after the error.
    QCOMPARE(f.presenter->last().texto, kFinalizadas);
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("XF")});
}

// The two failures strike at different moments: while the panel waits for the code, and after the
// code has been typed.
void TstClosing::panelHiddenOnEveryFailure_data()
{
    QTest::addColumn<QString>("falha");
    QTest::newRow("the keypad fails") << "teclado";
    QTest::newRow("storing the code raises") << "gravacao";
}

// Unlike a code that is too long, these failures leave FecharPedidosDLV as an exception. The panel
// must be hidden on that way out as well.
void TstClosing::panelHiddenOnEveryFailure()
{
    QFETCH(QString, falha);
    ScreenFixture f(kPedeNsu, entrega({QStringLiteral("31")}, kCartao, QStringLiteral("'31', '1', 'E', 50.00, '010'")));
    ScriptedSiblings siblings;
    siblings.queueTeclado(QStringLiteral("123456"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Remembers that the panel was really open; otherwise finding it hidden at the end would prove
    // nothing.
    bool visivel = false;
    siblings.duringCall = [&](const char*) {
        visivel = t->panNSU->isVisible();
        if (falha == QLatin1String("teclado"))
            throw platform::Exception(QStringLiteral("teclado fora do ar"));
    };
    // The store cannot tell what it wrote, and raises. SQLite: the database
    // ends the transaction itself, so the rollback fails. PostgreSQL, where
    // no trigger ends a transaction: the session is ended at the commit, so
    // the commit is in doubt.
    const QString banco = f.caminhoBanco();
    // The trigger is created once the database is filled and the screen is open, so only the
    // closing's own update sets it off.
    if (falha == QLatin1String("gravacao") && DeliveryOrders::ehServidor(banco)) {
        // The function ends the very session that runs it, so the client gets no answer to its
        // commit.
        DeliveryOrders::executaUm(banco, QStringLiteral("CREATE FUNCTION FALHA_MOV_F() RETURNS trigger LANGUAGE plpgsql"
                                                        " AS $$BEGIN PERFORM pg_terminate_backend(pg_backend_pid());"
                                                        " RETURN NULL; END$$"));
        // INITIALLY DEFERRED holds the trigger back until the commit; without it the session would
        // already end at the UPDATE, and the outcome would not be in doubt.
        DeliveryOrders::executaUm(banco, QStringLiteral("CREATE CONSTRAINT TRIGGER FALHA_MOV AFTER UPDATE ON MOVCAIXA"
                                                        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW"
                                                        " EXECUTE FUNCTION FALHA_MOV_F()"));
    } else if (falha == QLatin1String("gravacao")) {
        // RAISE(ROLLBACK) aborts the statement and ends the transaction with it, before the
        // program can roll back.
        DeliveryOrders::executaUm(banco, QStringLiteral("CREATE TRIGGER FALHA_MOV BEFORE UPDATE ON MOVCAIXA"
                                                        " BEGIN SELECT RAISE(ROLLBACK, 'movimento travado'); END"));
    }

    QVERIFY_THROWS_EXCEPTION(std::exception, t->FecharPedidosDLV(kEntrega));

    QVERIFY(visivel);
    QVERIFY(t->panNSU->isHidden());
    QCOMPARE(nsus(f), QStringList{QStringLiteral("<null>")});
    // The ticket keeps the '5' it started with: the sale is not closed after such a failure.
    QCOMPARE(DeliveryOrders::situacaoComandas(f.caminhoBanco()), QStringList{QStringLiteral("5")});
    QVERIFY(!f.presenter->texts().contains(kFinalizadas));
}

QTEST_MAIN(TstClosing)
#include "tst_closing.moc"
