// The departure, arrival and swap buttons, their driver and the grid's double
// click, on a real database with scripted dialogs: where the orders and the
// courier come from, what is recorded and closed, what the log says, and that
// the marks are gone afterwards whatever happened.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Formats.h"
#include "suite/siblings/PedidosEntrega.h"
#include "tests/client/BoardReading.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QTest>

using BoardReading::marcas;
using DeliveryOrders::kEntrega;

namespace {

const QString kFinalizadas = QStringLiteral("Venda(s) finalizada(s) corretamente!");
const QString kErroCampo = QStringLiteral(
    "Ocorreu um problema durante a execução do Controle de Entrega. Favor realizar o procedimento novamente.");
// This arrives as the message's detail; the main text is the database's own error.
const QString kSemEntregadores = QStringLiteral(
    "Não existem entregadores para a filial. Verifique os cadastros de Vendedor/Garçom no Vendara.");

// One line per sale, ordered by sale number: courier, delivery number, departure and arrival written.
QStringList vendas(const ScreenFixture& f)
{
    // COALESCE keeps a NULL from turning the whole line into NULL. The board's sales come out as
    // 11, 12, 21, 22, so mid(2) in the tests is the pair already out, for example "21 0007
    // 0001000005 saiu -".
    return DeliveryOrders::consulta(
        f.caminhoBanco(),
        QStringLiteral("SELECT NRSEQVENDA || ' ' || COALESCE(CDVENDEDOR, '-') || ' ' || COALESCE(NRENTREGAPEDVND, '-')"
                       " || ' ' || CASE WHEN DTSAIDAVENDA IS NULL THEN '-' ELSE 'saiu' END"
                       " || ' ' || CASE WHEN DTCHEGAVENDA IS NULL THEN '-' ELSE 'chegou' END"
                       " FROM VENDA ORDER BY NRSEQVENDA"));
}

// Ticket state by order: the tests expect P before departure, 5 once out and X when closed.
QStringList comandas(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(
        f.caminhoBanco(), QStringLiteral("SELECT NRCOMANDA || ' ' || IDSTCOMANDA FROM COMANDAVEN ORDER BY NRCOMANDA"));
}

// Marks orders through the grid's click handler. The index passed is invalid, so the row comes
// from the data set's cursor, which locate has to move first. The cursor stays on the last order
// marked.
void marca(TfrmControleSaidaEnt* t, const QStringList& pedidos)
{
    for (const QString& nr : pedidos) {
        QVERIFY(t->cdsConfigComanda->locate(QStringLiteral("NRCOMANDAVND"), nr));
        t->dbgControlEntregaCellClick(QModelIndex());
    }
}

// A new delivery number is given out during the test, so expected lines are built from what this
// reads back. With no matching sale, value(0) gives an empty string.
QString entregaDe(const ScreenFixture& f, const QString& nr)
{
    return DeliveryOrders::consulta(f.caminhoBanco(),
                                    QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE NRSEQVENDA = '%1'").arg(nr))
        .value(0);
}

} // namespace

// The usual course of a test: abre builds the board, the dialog answers are queued in the order
// the flow will ask for them, the button is pressed, and then dialog calls, database, log and
// messages are compared.
class TstDispatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void departureOfMarkedOrders_data();
    void departureOfMarkedOrders();
    void departureViaSelectionScreen();
    void arrivalRecordsAndCloses();
    void arrivalWithSwapFlagRedispatches_data();
    void arrivalWithSwapFlagRedispatches();
    void arrivalNotRecordedClosesNothing();
    void closingStoppedHalfwayIsFinishedFromTheArrivalList();
    void arrivalWithMarkedOrdersClosesOnce();
    void timerReloadWhileCourierSearchIsOpen_data();
    void timerReloadWhileCourierSearchIsOpen();
    void doubleClickOnUndispatchedOrder();
    void doubleClickOnDispatchedOrder();
    void courierListThatCannotBeLoaded();
    void logThatCannotBeWrittenEndsTheFlow();
    void functionKeysOpenTheSelectionScreen_data();
    void functionKeysOpenTheSelectionScreen();

private:
    std::unique_ptr<ScreenFixture> f;
    std::unique_ptr<ScriptedSiblings> siblings;
    // Obtained from f, which cleanup destroys; not to be used after that.
    TfrmControleSaidaEnt* t = nullptr;
    void abre(const QString& sqlExtra = {});
};

void TstDispatch::init()
{
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
}

void TstDispatch::cleanup()
{
    // Taken down in the reverse order of abre, dialogs before fixture; t is cleared so that no
    // test starts with the old screen's pointer.
    siblings.reset();
    f.reset();
    t = nullptr;
}

// Called by the tests and not by init, because some need SQL of their own. sqlExtra is joined
// after the board's script, so it can refer to the board's tables. Orders 11 and 12 have not left
// yet; 21 and 22 are out with courier 0007 under one delivery number.
void TstDispatch::abre(const QString& sqlExtra)
{
    f = std::make_unique<ScreenFixture>(QVariantMap{}, DeliveryOrders::quadro() + sqlExtra);
    siblings = std::make_unique<ScriptedSiblings>();
    t = f->criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 4);
}

void TstDispatch::departureOfMarkedOrders_data()
{
    QTest::addColumn<bool>("segundaEscolha"); // after the unregistered courier: Rui, or cancel
    QTest::addColumn<QString>("vendedor");
    QTest::newRow("then a registered courier") << true << "0007";
    QTest::newRow("then cancelled") << false << "-";
}

void TstDispatch::departureOfMarkedOrders()
{
    QFETCH(bool, segundaEscolha);
    QFETCH(QString, vendedor);
    abre();
    marca(t, {"11", "12"});
    // Courier 8 is not registered: the check shows its message and the search opens again, which
    // takes the second answer.
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("8"));
    if (segundaEscolha)
        siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0007"));
    else
        siblings->queuePesquisaCancel();

    t->bldSaida->click();

    // No selection screen: the marks are the orders. The search asks again
    // after the courier the check cannot find.
    QCOMPARE(siblings->telaCalls.size(), 0);
    QCOMPARE(siblings->pesquisaCalls.size(), 2);
    const PesquisaCall& busca = siblings->pesquisaCalls[0];
    QCOMPARE(busca.tableName, QStringLiteral("cdsEntregador"));
    QCOMPARE(busca.recordCount, 3);
    QCOMPARE(busca.flag, QString());
    QCOMPARE((QList<int>{busca.zero, busca.inCor1, busca.inCor2, busca.inCor3, busca.inCor5, busca.modo}),
             (QList<int>{0, 13408512, 16777215, 2906060, 0, 1}));
    // One message in both rows: cancelling the second search adds none.
    QCOMPARE(f->presenter->texts(), QStringList{QStringLiteral("Entregador não cadastrado.")});
    QCOMPARE(f->presenter->last().tipo, 3);
    QCOMPARE(f->presenter->last().codigo, QStringLiteral("1"));

    const QString nova = entregaDe(*f, QStringLiteral("11"));
    if (segundaEscolha) {
        QCOMPARE(nova.size(), 10);
        // Orders 11 and 12 are both expected under the same new number: one departure, one
        // delivery.
        QCOMPARE(vendas(*f), (QStringList{"11 0007 " + nova + " saiu -", "12 0007 " + nova + " saiu -",
                                          "21 0007 0001000005 saiu -", "22 0007 0001000005 saiu -"}));
        QCOMPARE(comandas(*f), (QStringList{"11 5", "12 5", "21 5", "22 5"}));
        // The board's own data set must show the departure as well, not just the database file.
        t->cdsConfigComanda->first();
        QVERIFY(!t->cdsConfigComanda->isNull(QStringLiteral("DTSAIDAVENDA")));
    } else {
        QCOMPARE(vendas(*f).first(), QStringLiteral("11 - - - -"));
        QCOMPARE(comandas(*f).first(), QStringLiteral("11 P"));
    }
    QCOMPARE(marcas(t->cdsConfigComanda), (QStringList{"U", "U", "U", "U"}));
    QCOMPARE(t->QtdMarcados, 0);
    QCOMPARE(t->Operacao, QStringLiteral("1"));
    // A departure leaves nothing in the delivery log; arrivals do.
    QVERIFY(DeliveryOrders::linhasDoLog(f->pastaHost()).isEmpty());
}

void TstDispatch::departureViaSelectionScreen()
{
    abre();
    // An order not yet out has no delivery number, hence the empty second field. The trailing
    // false is the swap flag.
    siblings->queueTelaTrk04310({DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("12"), {}}}), false});
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0009"));

    t->bldSaidaClick();

    QCOMPARE(siblings->telaCalls.size(), 1);
    // The selection screen receives its title, then true for a departure or false for an arrival,
    // then false. Opened for a single order it gets the order's number as a fourth value, and
    // ultimoIndice is then 3 in place of 2.
    QCOMPARE(siblings->telaCalls[0].valores, (QVariantList{QStringLiteral("Saída do pedido"), true, false}));
    QCOMPARE(siblings->telaCalls[0].ultimoIndice, 2);
    QCOMPARE(siblings->telaCalls[0].tamanhoResultado, 10);
    QCOMPARE(siblings->pesquisaCalls.size(), 1);
    const QString nova = entregaDe(*f, QStringLiteral("12"));
    // Order 11 was not picked and has not left.
    QCOMPARE(vendas(*f).mid(0, 2), (QStringList{"11 - - - -", "12 0009 " + nova + " saiu -"}));
    QCOMPARE(f->presenter->count(), 0);
    QCOMPARE(t->Operacao, QStringLiteral("1"));
    QVERIFY(t->BoSaida);
}

void TstDispatch::arrivalRecordsAndCloses()
{
    abre();
    // Just 21 is picked, yet 22 is closed too: the arrival works on the whole delivery number.
    siblings->queueTelaTrk04310(
        {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("21"), kEntrega}}), false});

    t->bldChegada->click();

    QCOMPARE(siblings->telaCalls.size(), 1);
    QCOMPARE(siblings->telaCalls[0].valores, (QVariantList{QStringLiteral("Chegada do Entregador"), false, false}));
    QCOMPARE(siblings->pesquisaCalls.size(), 0);
    // Path C: the whole delivery came back and is closed.
    QCOMPARE(vendas(*f).mid(2), (QStringList{"21 0007 0001000005 saiu chegou", "22 0007 0001000005 saiu chegou"}));
    QCOMPARE(comandas(*f), (QStringList{"11 P", "12 P", "21 X", "22 X"}));
    // Two opening lines, then four for each sale of the delivery, in order of sale: 2 + 4 x 2 =
    // 10.
    QCOMPARE(DeliveryOrders::linhasDoLog(f->pastaHost()),
             (QStringList{"Informar chegada do entregador", "bosair - false Fechar pedido NRENTREGAPED: 0001000005",
                          "Processa pedido: 21", "Chama função setFechaVenda", "Nrcomanda: 21 Nrvendarest: 21",
                          "fim setFechaVenda", "Processa pedido: 22", "Chama função setFechaVenda",
                          "Nrcomanda: 22 Nrvendarest: 22", "fim setFechaVenda"}));
    QCOMPARE(f->presenter->texts(), QStringList{kFinalizadas});
    // Closed orders leave the board: 4 - 2 = 2.
    QCOMPARE(t->cdsConfigComanda->recordCount(), 2);
    QCOMPARE(t->Operacao, QStringLiteral("1"));
    QVERIFY(!t->BoSaida);
}

void TstDispatch::arrivalWithSwapFlagRedispatches_data()
{
    QTest::addColumn<QStringList>("deNovo");    // the orders that go out again, with Ana
    QTest::addColumn<QStringList>("entregues"); // the rest of Rui's delivery: delivered
    QTest::newRow("one order goes out again, the other was delivered") << QStringList{"21"} << QStringList{"22"};
    QTest::newRow("the whole delivery goes out again") << QStringList{"21", "22"} << QStringList{};
}

void TstDispatch::arrivalWithSwapFlagRedispatches()
{
    QFETCH(QStringList, deNovo);
    QFETCH(QStringList, entregues);
    abre();
    // Rui is back from delivery kEntrega; the orders marked on the selection
    // screen leave again with Ana under a new number, and what is left of
    // Rui's delivery is closed under his number.
    QList<DeliveryOrders::Linha> linhas;
    for (const QString& nr : deNovo)
        linhas << DeliveryOrders::Linha{nr, kEntrega};
    // true turns the arrival into a swap: the picked orders go out again, so the courier search
    // opens, which a plain arrival does not need.
    siblings->queueTelaTrk04310({DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, linhas), true});
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0009"));

    t->bldChegadaClick();

    QCOMPARE(siblings->pesquisaCalls.size(), 1);
    const QString nova = entregaDe(*f, deNovo.first());
    QVERIFY(nova != kEntrega);
    QStringList esperadas, tickets{"11 P", "12 P"};
    // With deNovo holding just "21", order 21 is expected with courier 0009, the new number and
    // ticket 5, and order 22 as "22 0007 0001000005 saiu -" with ticket X. No arrival is written
    // in a swap, even for the sale that is closed.
    for (const QString& nr : {QStringLiteral("21"), QStringLiteral("22")}) {
        const bool sai = deNovo.contains(nr);
        esperadas << nr + (sai ? " 0009 " + nova : QStringLiteral(" 0007 ") + kEntrega) + " saiu -";
        tickets << nr + (sai ? " 5" : " X");
    }
    QCOMPARE(vendas(*f).mid(2), esperadas);
    QCOMPARE(comandas(*f), tickets);
    QStringList log{"Informar chegada do entregador", "TrocaEntrega - Fechar pedido NRENTREGAPED: " + kEntrega};
    // When the whole delivery goes out again this loop adds nothing: the log ends after two lines,
    // though the success message is still shown.
    for (const QString& nr : entregues)
        log << "Processa pedido: " + nr << "Chama função setFechaVenda"
            << "Nrcomanda: " + nr + " Nrvendarest: " + nr << "fim setFechaVenda";
    QCOMPARE(DeliveryOrders::linhasDoLog(f->pastaHost()), log);
    QCOMPARE(f->presenter->texts(), QStringList{kFinalizadas});
    // The orders out again stay on the board, with their new courier.
    QCOMPARE(t->cdsConfigComanda->recordCount(), 4 - int(entregues.size()));
}

void TstDispatch::arrivalNotRecordedClosesNothing()
{
    // The delivery's last sale belongs to another branch: its arrival update
    // matches no row and the service rolls the whole arrival back.
    abre(QStringLiteral(
        "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRCOMANDAVND, DSCOMANDAVND, IDSITUVENDA, CDCLIENTE,"
        " CDCONSUMIDOR, CDVENDEDOR, NRENTREGAPEDVND) VALUES ('0002', '001', '91', '01', '91', 'DLV_91', 'O', '1', '21',"
        " '0007', '0001000005');\n"));
    siblings->queueTelaTrk04310(
        {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("21"), kEntrega}}), false});

    t->bldChegadaClick();

    QCOMPARE(f->presenter->texts(), QStringList{kErroCampo});
    QCOMPARE(f->presenter->last().tipo, 3);
    QCOMPARE(f->presenter->last().codigo, QStringLiteral("1"));
    // mid(2, 2) leaves out sale 91, which comes last in the list.
    QCOMPARE(vendas(*f).mid(2, 2), (QStringList{"21 0007 0001000005 saiu -", "22 0007 0001000005 saiu -"}));
    QCOMPARE(comandas(*f), (QStringList{"11 P", "12 P", "21 5", "22 5"}));
    // The log stops before any "Fechar pedido" line, so closing was not started after the failed
    // arrival.
    QCOMPARE(DeliveryOrders::linhasDoLog(f->pastaHost()), QStringList{"Informar chegada do entregador"});
    QCOMPARE(t->cdsConfigComanda->recordCount(), 4);
}

// Two presses. In the first a trigger stops the closing at the second ticket; in the second the
// trigger is gone and the rest is closed from the arrival list. The arrival and the first ticket,
// already recorded, must come through both unchanged.
void TstDispatch::closingStoppedHalfwayIsFinishedFromTheArrivalList()
{
    abre();
    // The second sale's ticket cannot be closed.
    DeliveryOrders::executaUm(f->caminhoBanco(),
                              QStringLiteral("CREATE TRIGGER FALHA_FECHA BEFORE UPDATE OF IDSTCOMANDA ON COMANDAVEN"
                                             " WHEN NEW.NRCOMANDA = '22' AND NEW.IDSTCOMANDA = 'X'"
                                             " BEGIN SELECT RAISE(ABORT, 'comanda travada'); END"));
    const QVariant entrega = DeliveryOrders::pacoteAgrupPed(
        *t->cdsAgrupPed, {{QStringLiteral("21"), kEntrega}, {QStringLiteral("22"), kEntrega}});
    siblings->queueTelaTrk04310({entrega, false});

    t->bldChegada->click();

    // The database's refusal, then what was closed and where the rest is.
    QCOMPARE(f->presenter->count(), 2);
    QVERIFY2(f->presenter->messages[0].texto.contains(QStringLiteral("comanda travada")),
             qPrintable(f->presenter->messages[0].texto));
    QCOMPARE(f->presenter->messages[1].texto,
             QStringLiteral("1 de 2 venda(s) da entrega 0001000005 fechada(s). As demais podem ser fechadas pela "
                            "lista de chegada (Chegada, F3)."));
    QCOMPARE(f->presenter->messages[1].tipo, 3);
    // The arrival is kept for both sales although closing broke off: it is recorded before the
    // tickets are closed, and a refused ticket undoes neither the arrival nor the ticket closed
    // before it.
    QCOMPARE(vendas(*f).mid(2), (QStringList{"21 0007 0001000005 saiu chegou", "22 0007 0001000005 saiu chegou"}));
    QCOMPARE(comandas(*f), (QStringList{"11 P", "12 P", "21 X", "22 5"}));

    // Off the board at once, but on the arrival list, waiting for its closing.
    QCOMPARE(t->cdsConfigComanda->recordCount(), 2);
    // Order 21 is closed and no longer listed. Order 22 has its arrival but an open ticket, and
    // aguardaFechamento marks that case.
    const QList<Pkg_Kbn07104::PedidoEntrega> lista = Pkg_Kbn07104::carregaPedidos(false,
                                                                                  Pkg_Kbn07104::lojaDosParametros());
    QCOMPARE(lista.size(), 1);
    QCOMPARE(lista[0].nrComanda, QStringLiteral("22"));
    QCOMPARE(lista[0].nrEntrega, kEntrega);
    QVERIFY(lista[0].aguardaFechamento);

    // Picked there, the rest is closed; the arrival is not written again and
    // the first sale is not closed again.
    DeliveryOrders::executaUm(f->caminhoBanco(), QStringLiteral("DROP TRIGGER FALHA_FECHA"));
    // Fixed past times replace the real ones, so a second write of the arrival or of ticket 21
    // would show up as a different time.
    f->executaSql(
        QStringLiteral("UPDATE VENDA SET DTCHEGAVENDA = '2024-05-10 21:00:00.000'"
                       " WHERE NRSEQVENDA IN ('21', '22');"
                       "UPDATE COMANDAVEN SET DTSAIDACMD = '2024-05-10 21:05:00.000' WHERE NRCOMANDA = '21';"));
    // The log file already holds the first press's lines; this count lets mid() pick out the
    // second press's.
    const int linhasAntes = int(DeliveryOrders::linhasDoLog(f->pastaHost()).size());
    f->presenter->clear();
    siblings->queueTelaTrk04310(
        {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("22"), kEntrega}}), false});

    t->bldChegada->click();

    QCOMPARE(f->presenter->texts(), QStringList{kFinalizadas});
    QCOMPARE(comandas(*f), (QStringList{"11 P", "12 P", "21 X", "22 X"}));
    QCOMPARE(DeliveryOrders::consulta(f->caminhoBanco(),
                                      QStringLiteral("SELECT DTCHEGAVENDA FROM VENDA WHERE NRSEQVENDA IN ('21', '22')"
                                                     " ORDER BY NRSEQVENDA")),
             (QStringList{"2024-05-10 21:00:00.000", "2024-05-10 21:00:00.000"}));
    QCOMPARE(DeliveryOrders::consulta(f->caminhoBanco(),
                                      QStringLiteral("SELECT DTSAIDACMD FROM COMANDAVEN WHERE NRCOMANDA = '21'")),
             QStringList{"2024-05-10 21:05:00.000"});
    // Six lines: two opening ones and four for order 22. Order 21 is skipped, being closed
    // already.
    QCOMPARE(DeliveryOrders::linhasDoLog(f->pastaHost()).mid(linhasAntes),
             (QStringList{"Informar chegada do entregador", "bosair - false Fechar pedido NRENTREGAPED: 0001000005",
                          "Processa pedido: 22", "Chama função setFechaVenda", "Nrcomanda: 22 Nrvendarest: 22",
                          "fim setFechaVenda"}));
    QVERIFY(Pkg_Kbn07104::carregaPedidos(false, Pkg_Kbn07104::lojaDosParametros()).isEmpty());
}

void TstDispatch::arrivalWithMarkedOrdersClosesOnce()
{
    abre();
    // A marked order sends the arrival button down the grid's double-click path: the opening log
    // lines carry "usaGrid" and the selection screen gets the order's number.
    marca(t, {"22"});
    siblings->queueTelaTrk04310(
        {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("22"), kEntrega}}), false});

    t->bldChegadaClick();

    // The double-click flow for the marked order, and nothing after it.
    QCOMPARE(siblings->telaCalls.size(), 1);
    QCOMPARE(siblings->telaCalls[0].valores,
             (QVariantList{QStringLiteral("Chegada do Entregador"), false, false, QStringLiteral("22")}));
    const QStringList log = DeliveryOrders::linhasDoLog(f->pastaHost());
    QCOMPARE(log.mid(0, 2), (QStringList{"usaGrid - Informar chegada do entregador",
                                         "usaGrid - bosair - false Fechar pedido NRENTREGAPED: 0001000005"}));
    // Two opening lines and four for each of the two sales. A second closing after the grid's flow
    // would make it longer.
    QCOMPARE(log.size(), 2 + 8);
    QCOMPARE(f->presenter->texts(), QStringList{kFinalizadas});
    QCOMPARE(comandas(*f), (QStringList{"11 P", "12 P", "21 X", "22 X"}));
    QCOMPARE(marcas(t->cdsConfigComanda), (QStringList{"U", "U"}));
    QCOMPARE(t->QtdMarcados, 0);
}

void TstDispatch::timerReloadWhileCourierSearchIsOpen_data()
{
    QTest::addColumn<bool>("esvazia");
    QTest::addColumn<QString>("venda11");
    QTest::newRow("board emptied") << true << "11 - - - -";
    QTest::newRow("board reloaded") << false << "11 0007";
}

void TstDispatch::timerReloadWhileCourierSearchIsOpen()
{
    QFETCH(bool, esvazia);
    QFETCH(QString, venda11);
    abre();
    marca(t, {"11", "12"});
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0007"));
    // duringCall runs while the scripted search is open, as when the timer fires behind the
    // dialog. The refresh thus reloads the board between the marking of the orders and the
    // recording of the departure.
    siblings->duringCall = [&](const char*) {
        // Another terminal closes every order, then the minute's refresh.
        if (esvazia)
            f->executaSql(QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'X';"));
        t->Timer1Timer();
    };

    t->bldSaidaClick();

    // With the board emptied, the chosen courier gets nothing and order 11 stays as it was; with a
    // plain reload, the departure still goes through although the reload came after the marking.
    // Compared as a prefix, since the new delivery number is not known beforehand.
    QVERIFY(vendas(*f).first().startsWith(venda11));
    QCOMPARE(f->presenter->count(), 0);
    QCOMPARE(t->cdsConfigComanda->recordCount(), esvazia ? 0 : 4);
    QCOMPARE(t->QtdMarcados, 0);
    QVERIFY(!marcas(t->cdsConfigComanda).contains(QStringLiteral("C")));
}

void TstDispatch::doubleClickOnUndispatchedOrder()
{
    abre();
    marca(t, {"12"}); // marks play no part
    // The double click takes its order from the row clicked, so the mark on 12 changes nothing: 12
    // must still be waiting at the end.
    siblings->queueTelaTrk04310({DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("11"), {}}}), false});
    siblings->queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0007"));
    t->Operacao = QStringLiteral("1");

    // Order 11 is the board's first row: the grid sees a click, then the double click.
    QTableView* grid = t->dbgControlEntrega;
    // visualRect gives viewport coordinates, and QTableView takes its mouse events on the
    // viewport, so both calls go there. Column 2 just supplies a point inside the row.
    const QPoint linha11 = grid->visualRect(grid->model()->index(0, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, linha11);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, linha11);

    QCOMPARE(siblings->telaCalls.size(), 1);
    QCOMPARE(siblings->telaCalls[0].valores,
             (QVariantList{QStringLiteral("Saída do pedido"), true, false, QStringLiteral("11")}));
    QCOMPARE(siblings->telaCalls[0].ultimoIndice, 3);
    const QString nova = entregaDe(*f, QStringLiteral("11"));
    QCOMPARE(vendas(*f).mid(0, 2), (QStringList{"11 0007 " + nova + " saiu -", "12 - - - -"}));
    QVERIFY(DeliveryOrders::linhasDoLog(f->pastaHost()).isEmpty());
}

void TstDispatch::doubleClickOnDispatchedOrder()
{
    abre();
    // The handler is called directly here, with no mouse event to choose a row, so locate sets the
    // current order first.
    QVERIFY(t->cdsConfigComanda->locate(QStringLiteral("NRCOMANDAVND"), QStringLiteral("21")));
    siblings->queueTelaTrk04310(
        {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("21"), kEntrega}}), false});
    t->Operacao = QStringLiteral("1");

    t->dbgControlEntregaDblClick();

    QCOMPARE(siblings->telaCalls[0].valores,
             (QVariantList{QStringLiteral("Chegada do Entregador"), false, false, QStringLiteral("21")}));
    QCOMPARE(siblings->pesquisaCalls.size(), 0);
    QCOMPARE(DeliveryOrders::linhasDoLog(f->pastaHost()).mid(0, 2),
             (QStringList{"usaGrid - Informar chegada do entregador",
                          "usaGrid - bosair - false Fechar pedido NRENTREGAPED: 0001000005"}));
    QCOMPARE(comandas(*f), (QStringList{"11 P", "12 P", "21 X", "22 X"}));
    QCOMPARE(f->presenter->texts(), QStringList{kFinalizadas});
}

void TstDispatch::courierListThatCannotBeLoaded()
{
    // The couriers' operators are gone: the service answers with the database's text.
    abre(QStringLiteral("ALTER TABLE OPERADOR RENAME TO OPERADOR_ANTIGO;"));
    marca(t, {"11"});

    t->bldSaidaClick();

    QCOMPARE(f->presenter->count(), 1);
    const Support::MessageRequest& m = f->presenter->last();
    // The database names the missing table, so the text is searched for OPERADOR and not compared
    // whole.
    QVERIFY2(m.texto.contains(QStringLiteral("OPERADOR"), Qt::CaseInsensitive), qPrintable(m.texto));
    QCOMPARE(m.detalhe, kSemEntregadores);
    QCOMPARE(m.tipo, 3);
    QCOMPARE(m.codigo, QStringLiteral("002"));
    // The search still opens, on an empty list. No answer was queued for it, so no courier comes
    // back and the departure ends unrecorded.
    QCOMPARE(siblings->pesquisaCalls.size(), 1);
    QCOMPARE(siblings->pesquisaCalls[0].recordCount, 0);
    QCOMPARE(vendas(*f).first(), QStringLiteral("11 - - - -"));
    QCOMPARE(t->QtdMarcados, 0);
}

void TstDispatch::logThatCannotBeWrittenEndsTheFlow()
{
    abre();
    // A file named Dados takes the place of the log's folder, so the first log line raises.
    QFile bloqueio(f->pastaHost() + QStringLiteral("/Dados"));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    marca(t, {"21"});
    // The filter is planted so that its absence at the end shows that the cleanup ran even though
    // the flow broke off.
    t->cdsEntregador->createDataSet();
    t->cdsEntregador->setFilter(QStringLiteral("CDVENDEDOR = '0007'"));
    t->cdsEntregador->setFiltered(true);

    t->bldChegada->click();

    // Shown at the button's edge; nothing opened or recorded; cleaned up.
    QCOMPARE(f->presenter->count(), 1);
    QVERIFY2(f->presenter->last().texto.contains(QStringLiteral("LogEntrega")), qPrintable(f->presenter->last().texto));
    QCOMPARE(f->presenter->last().tipo, 3);
    // The arrival's first log line comes before the selection screen, so no dialog was opened.
    QCOMPARE(siblings->telaCalls.size(), 0);
    QCOMPARE(vendas(*f).at(2), QStringLiteral("21 0007 0001000005 saiu -"));
    QCOMPARE(marcas(t->cdsConfigComanda), (QStringList{"U", "U", "U", "U"}));
    QCOMPARE(t->QtdMarcados, 0);
    QVERIFY(!t->cdsEntregador->filtered());
    QCOMPARE(t->cdsEntregador->filter(), QString());
    QCOMPARE(t->Operacao, QStringLiteral("1"));
}

void TstDispatch::functionKeysOpenTheSelectionScreen_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<QVariantList>("valores");
    const QVariantList saida{QStringLiteral("Saída do pedido"), true, false};
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << saida;
    QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << saida;
    QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier)
                        << QVariantList{QStringLiteral("Chegada do Entregador"), false, false};
    // F8 passes the same two flags as a departure; the title alone tells them apart.
    QTest::newRow("F8") << int(Qt::Key_F8) << int(Qt::NoModifier)
                        << QVariantList{QStringLiteral("Troca Entregador"), true, false};
}

void TstDispatch::functionKeysOpenTheSelectionScreen()
{
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(QVariantList, valores);
    abre();
    // The operator leaves the selection screen without choosing.
    siblings->queueTelaTrk04310({DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {}), false});

    // The handler returns false although the key was acted on.
    QVERIFY(!t->FormKeyDown(tecla, Qt::KeyboardModifiers(modificadores)));

    QCOMPARE(siblings->telaCalls.size(), 1);
    QCOMPARE(siblings->telaCalls[0].valores, valores);
    // With nothing picked the flow ends before the courier search, even for F2 and F8.
    QCOMPARE(siblings->pesquisaCalls.size(), 0);
    QCOMPARE(f->presenter->count(), 0);
    QCOMPARE(t->Operacao, QStringLiteral("1"));

    // On an empty board the buttons are off and their keys do nothing.
    f->executaSql(QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'X';"));
    // The board learns of the closed tickets through this refresh, which also turns the buttons
    // off.
    t->Timer1Timer();
    // No answer is queued for this second press; a total still at 1 shows that the screen did not
    // open again.
    t->FormKeyDown(tecla, Qt::KeyboardModifiers(modificadores));
    QCOMPARE(siblings->telaCalls.size(), 1);
}

QTEST_MAIN(TstDispatch)
#include "tst_dispatch.moc"
