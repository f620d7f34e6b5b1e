// The board: loading on show, refresh, buttons, address labels, display rules.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Formats.h"
#include "server/Srv_trk04510.h"
#include "tests/client/BoardOrders.h"
#include "tests/support/ScreenFixture.h"

#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

using BoardOrders::Pedido;

namespace {

// The buttons the tests expect to be enabled while the board shows a row and disabled while it
// shows none. Callers loop over the list and pass objectName() to QVERIFY2, so a failure names the
// button.
QList<Blendedshape::TBlendedBitBtn*> botoesPrincipais(TfrmControleSaidaEnt* t)
{
    return {t->bldSaida, t->bldChegada, t->bldImpEntrega, t->bldTroca};
}

// Comparisons go by position, so the expected lists must keep this order: consumer, address,
// reference, neighbourhood, region, state, city.
QStringList rotulos(TfrmControleSaidaEnt* t)
{
    return {t->lblConsumidor->text(), t->lblEnde->text(),   t->lblRefe->text(),  t->lblBairro->text(),
            t->lblRegiao->text(),     t->lblEstado->text(), t->lblCidade->text()};
}

// Stamps an arrival straight in the database, which takes the order off the board at its next
// load. The screen learns nothing until Timer1Timer runs. The number goes into the SQL unescaped,
// so pass plain digits.
void chegou(ScreenFixture& f, const QString& nr)
{
    f.executaSql(
        QStringLiteral("UPDATE VENDA SET DTCHEGAVENDA = '2024-05-10 21:00:00' WHERE NRSEQVENDA = '%1';").arg(nr));
}

} // namespace

// Each test function builds its own ScreenFixture and screen, so no member has to be reset between
// tests. Qt Test runs a slot ending in _data first and then calls its namesake once per row.
class TstBoard : public QObject {
    Q_OBJECT
private slots:
    void quadroVazio();
    void quadroComPedidos();
    void atualizacaoMantemLinhaEFiltroELimpaMarcas();
    void filtroSemLinhasDesabilitaBotoes();
    void menosLinhasFicaNaUltima();
    void saidaRegistradaEmOutroLugar();
    void codigoDoPedido_data();
    void codigoDoPedido();
    void erroDoServidorMostradoUmaVez();
    void rotulosDeEnderecoNumaLinha_data();
    void rotulosDeEnderecoNumaLinha();
};

void TstBoard::quadroVazio()
{
    // Geography alone, without a sale: the table must still open and be active, with zero rows.
    ScreenFixture f({}, BoardOrders::geografia());
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QVERIFY(t->cdsConfigComanda->active());
    QCOMPARE(t->cdsConfigComanda->recordCount(), 0);
    for (auto* b : botoesPrincipais(t))
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // With no row the address label holds one space and the other six are empty. Compare "Rua 11
    // apto 11" on a filled board, where a space also stands between street and complement.
    QCOMPARE(rotulos(t), (QStringList{{}, QStringLiteral(" "), {}, {}, {}, {}, {}}));
    QCOMPARE(f.presenter->count(), 0);
}

void TstBoard::quadroComPedidos()
{
    ScreenFixture f({}, BoardOrders::sql(BoardOrders::simples(3)));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 3);
    QCOMPARE(t->cdsConfigComanda->recNo(), 1);
    for (auto* b : botoesPrincipais(t))
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(rotulos(t),
             (QStringList{QStringLiteral("Cliente 11"), QStringLiteral("Rua 11 apto 11"),
                          QStringLiteral("perto da praça 11"), QStringLiteral("Sé"), QStringLiteral("Centro"),
                          QStringLiteral("São Paulo"), QStringLiteral("São Paulo")}));
    // The labels follow the current row, also when the grid moves it.
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(2, 1));
    // Model rows count from 0 and record numbers from 1, so index(2, 1) is record 3, which is
    // order 13.
    QCOMPARE(t->cdsConfigComanda->recNo(), 3);
    QCOMPARE(t->lblConsumidor->text(), QStringLiteral("Cliente 13"));
    // And the grid follows the table.
    t->cdsConfigComanda->setRecNo(2);
    QCOMPARE(t->dbgControlEntrega->currentIndex().row(), 1);

    // The board's declared fields take the service's rows as they come: a
    // refresh copies no row (a declared type or width that no longer matches
    // the statement's would make every refresh copy the whole board).
    QVariant pacote;
    // Loads the same branch and store as the screen does, but without its refresh code, so that
    // the packet itself is at hand for the sharing check below.
    QCOMPARE(Srv_trk04510::GetCarregaGrid(t->CdFilial, t->CdLoja, pacote), 0);
    t->cdsConfigComanda->setData(pacote);
    QVERIFY(t->cdsConfigComanda->sharesRowsOf(platform::DataPacket::fromVariant(pacote)));
    // Record 2 was current before setData, yet order 11 is read now: loading a packet puts the
    // cursor on the first row. Keeping the position across a refresh is therefore the work of
    // Timer1Timer.
    QCOMPARE(t->cdsConfigComanda->asString(QStringLiteral("NMCONSUMIDOR")), QStringLiteral("Cliente 11"));
}

void TstBoard::atualizacaoMantemLinhaEFiltroELimpaMarcas()
{
    QList<Pedido> pedidos = BoardOrders::simples(7);
    pedidos[5].bairro = QStringLiteral("B2"); // Zona Sul: 16 only
    ScreenFixture f({}, BoardOrders::sql(pedidos));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    auto* quadro = t->cdsConfigComanda;

    // Current cell: fifth row, "Entregador".
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(4, 4));
    // The handler is called directly, so the current cell stays in column 4 although column 2 is
    // "clicked". Each call toggles the mark of the row it is given: row 5 on (1), row 2 on (2),
    // row 5 off (1).
    t->dbgControlEntregaCellClick(t->dtsControlEntrega->index(4, 2));
    t->dbgControlEntregaCellClick(t->dtsControlEntrega->index(1, 2));
    t->dbgControlEntregaCellClick(t->dtsControlEntrega->index(4, 2));
    QCOMPARE(t->QtdMarcados, 1);
    QCOMPARE(quadro->recNo(), 5);

    // Calling the tick's handler directly makes the refresh synchronous, so the results can be
    // checked at once. Order 15 must stay current, in the same column, and the mark left on row 2
    // must be gone.
    t->Timer1Timer();
    QCOMPARE(quadro->recNo(), 5);
    QCOMPARE(quadro->asString(QStringLiteral("NRSEQVENDA")), QStringLiteral("15"));
    QCOMPARE(t->dbgControlEntrega->currentIndex(), t->dtsControlEntrega->index(4, 4));
    QCOMPARE(t->QtdMarcados, 0);
    // This walk leaves the cursor past the last row, so position checks belong before it; the
    // filter part below sets its own record again.
    for (quadro->first(); !quadro->eof(); quadro->next())
        QCOMPARE(quadro->asString(QStringLiteral("IDCHECK")), QStringLiteral("U"));

    // A region filter outlives the refresh.
    quadro->setFilter(QStringLiteral("CDREGIAOMUNI = '01'"));
    quadro->setFiltered(true);
    // Six of the seven orders are in region 01; only order 16 is in 02. Record numbers count
    // visible rows, so record 6 is order 17, the seventh row loaded.
    QCOMPARE(quadro->recordCount(), 6);
    quadro->setRecNo(6);
    t->Timer1Timer();
    QVERIFY(quadro->filtered());
    QCOMPARE(quadro->filter(), QStringLiteral("CDREGIAOMUNI = '01'"));
    QCOMPARE(quadro->recordCount(), 6);
    QCOMPARE(quadro->recNo(), 6);
    QCOMPARE(quadro->asString(QStringLiteral("NRSEQVENDA")), QStringLiteral("17"));
    QCOMPARE(t->dbgControlEntrega->currentIndex().row(), 5);
}

void TstBoard::filtroSemLinhasDesabilitaBotoes()
{
    ScreenFixture f({}, BoardOrders::sql(BoardOrders::simples(2)));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Both orders are in region 01, so this filter hides them all while the rows remain loaded.
    // Buttons and labels must go by what is visible after the tick, not by what the service
    // returned.
    t->cdsConfigComanda->setFilter(QStringLiteral("CDREGIAOMUNI = '02'"));
    t->cdsConfigComanda->setFiltered(true);
    t->Timer1Timer();
    QVERIFY(t->cdsConfigComanda->filtered());
    QCOMPARE(t->cdsConfigComanda->recordCount(), 0);
    for (auto* b : botoesPrincipais(t))
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(t->lblEnde->text(), QStringLiteral(" "));
}

void TstBoard::menosLinhasFicaNaUltima()
{
    ScreenFixture f({}, BoardOrders::sql(BoardOrders::simples(6)));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Starts on the last of orders 11 to 16. Once 12 and 16 have arrived, 11, 13, 14 and 15
    // remain. Position 6 no longer exists, so the cursor must land on the new last row, record 4,
    // order 15.
    t->cdsConfigComanda->setRecNo(6);
    chegou(f, QStringLiteral("12"));
    chegou(f, QStringLiteral("16"));
    t->Timer1Timer();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 4);
    QCOMPARE(t->cdsConfigComanda->recNo(), 4);
    QCOMPARE(t->cdsConfigComanda->asString(QStringLiteral("NRSEQVENDA")), QStringLiteral("15"));
    QCOMPARE(t->lblConsumidor->text(), QStringLiteral("Cliente 15"));
}

void TstBoard::saidaRegistradaEmOutroLugar()
{
    ScreenFixture f({}, BoardOrders::sql(BoardOrders::simples(2)));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Column 3 is the departure time and column 4 the deliverer. This index is used only before
    // the refresh; later checks ask the model for new ones, because a plain QModelIndex should not
    // be kept across a model change.
    const QModelIndex saida = t->dtsControlEntrega->index(1, 3);
    QCOMPARE(saida.data().toString(), QString());

    // Written behind the screen's back, as if another station had dispatched the order. Seller
    // 0007 must then appear by name, so the refresh has to bring the joined name and not only the
    // code.
    f.executaSql(QStringLiteral(
        "UPDATE VENDA SET DTSAIDAVENDA = '2024-05-10 20:05:09', CDVENDEDOR = '0007' WHERE NRSEQVENDA = '12';"));
    t->Timer1Timer();
    const QDateTime quando(QDate(2024, 5, 10), QTime(20, 5, 9));
    // The expected text is built with the platform's own formatting functions, so the test fixes
    // the layout (date, one space, time) without tying itself to one date format.
    QCOMPARE(t->dtsControlEntrega->index(1, 3).data().toString(),
             platform::dateToStr(quando.date()) + QLatin1Char(' ') + platform::timeToStr(quando.time()));
    QCOMPARE(t->dtsControlEntrega->index(1, 4).data().toString(), QStringLiteral("Rui Motoboy"));
}

void TstBoard::codigoDoPedido_data()
{
    // The rows fix the rule: "DLV_" and "ENC_" are removed wherever they occur, every time, and
    // only in capitals. "A_DLV_9DLV_" loses both "DLV_" and leaves "A_9".
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("DLV_") << QStringLiteral("DLV_1234") << QStringLiteral("1234");
    QTest::newRow("ENC_") << QStringLiteral("ENC_50") << QStringLiteral("50");
    QTest::newRow("DLV_ENC_") << QStringLiteral("DLV_ENC_77") << QStringLiteral("77");
    QTest::newRow("in the middle, twice") << QStringLiteral("A_DLV_9DLV_") << QStringLiteral("A_9");
    QTest::newRow("letter case kept") << QStringLiteral("dlv_12") << QStringLiteral("dlv_12");
    QTest::newRow("no prefix") << QStringLiteral("BALCAO_3") << QStringLiteral("BALCAO_3");
}

void TstBoard::codigoDoPedido()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, mostrado);
    QList<Pedido> pedidos = BoardOrders::simples(1);
    pedidos[0].dsComanda = armazenado;
    ScreenFixture f({}, BoardOrders::sql(pedidos));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 1);
    // The shortening is for display only. Grid and displayText give the short code, while asString
    // must still return the stored one for code that needs the real value.
    QCOMPARE(t->dtsControlEntrega->index(0, 1).data().toString(), mostrado);
    QCOMPARE(t->cdsConfigComanda->displayText(QStringLiteral("DSCOMANDA")), mostrado);
    QCOMPARE(t->cdsConfigComanda->asString(QStringLiteral("DSCOMANDA")), armazenado);
}

void TstBoard::erroDoServidorMostradoUmaVez()
{
    ScreenFixture f({}, BoardOrders::sql(BoardOrders::simples(2)));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(f.presenter->count(), 0);

    // The board query now fails inside the data service: its text comes back
    // in place of the packet and is shown once, on the tick.
    f.executaSql(QStringLiteral("DROP TABLE CONSUMIDOR;"));
    // Stops the repeating timer and fires it once through the event loop, so exactly one tick
    // happens. Starting the timer instead of calling the handler also tests that the two are
    // connected.
    t->Timer1->stop();
    t->Timer1->setSingleShot(true);
    t->Timer1->start(0);
    QTRY_COMPARE(f.presenter->count(), 1);
    QCOMPARE(f.presenter->last().tipo, 3);
    // The wording belongs to the database engine, so only the name of the dropped table is looked
    // for, in either letter case.
    QVERIFY2(f.presenter->last().texto.contains(QStringLiteral("CONSUMIDOR"), Qt::CaseInsensitive),
             qPrintable(f.presenter->last().texto));
    // Lets the event loop run a little longer, so that a second message posted late would be
    // counted.
    QTest::qWait(20);
    QCOMPARE(f.presenter->count(), 1);
    // The board keeps what it showed.
    QCOMPARE(t->cdsConfigComanda->recordCount(), 2);

    // On show, the failing first load is shown once and the screen stays.
    f.presenter->clear();
    // A second screen on the same fixture meets the same database, where the table is already
    // gone. The presenter was cleared first, so the count covers this screen's load alone.
    TfrmControleSaidaEnt* outra = f.criaEMostraTela();
    QCOMPARE(f.presenter->count(), 1);
    QVERIFY(outra->isVisible());
}

void TstBoard::rotulosDeEnderecoNumaLinha_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("linha"); // what the label shows
    QTest::addColumn<bool>("cortada");
    QTest::newRow("line breaks") << QStringLiteral("Portão azul\r\nao lado\nda padaria")
                                 << QStringLiteral("Portão azul ao lado da padaria") << false;
    QTest::newRow("unicode line separator")
        << QStringLiteral("Bloco B\u2028fundos") << QStringLiteral("Bloco B fundos") << false;
    QTest::newRow("markup") << QStringLiteral("<font size=\"6\" color=\"#00ff00\">Mariana</font>")
                            << QStringLiteral("<font size=\"6\" color=\"#00ff00\">Mariana</font>") << false;
    // 13 characters repeated 20 times give 260, too wide for the label. The expected text stays
    // empty because the cutting point depends on font and width; the cortada branch checks the
    // result by its properties instead.
    QTest::newRow("too long") << QStringLiteral("Casa amarela ").repeated(20) << QString() << true;
}

void TstBoard::rotulosDeEnderecoNumaLinha()
{
    QFETCH(QString, referencia);
    QFETCH(QString, linha);
    QFETCH(bool, cortada);
    QString sql = BoardOrders::sql(BoardOrders::simples(1));
    // Appended after the inserts so that the order exists when the update runs. Apostrophes are
    // doubled so that a row containing one would still form a valid SQL literal.
    sql += QStringLiteral("UPDATE VENDA SET DSREFENDCONSVEN = '%1';").arg(QString(referencia).replace("'", "''"));
    ScreenFixture f({}, sql);
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QLabel* refe = t->lblRefe;
    // Proves that the text reached the table unchanged, so any difference found below comes from
    // the label and not from storage or loading.
    QCOMPARE(t->cdsConfigComanda->asString(QStringLiteral("DSREFENDCONSVEN")), referencia);

    QVERIFY(!refe->text().contains(QLatin1Char('\n')));
    QVERIFY(!refe->text().contains(QLatin1Char('\r')));
    QVERIFY(refe->fontMetrics().horizontalAdvance(refe->text()) <= refe->width());
    if (cortada) {
        // U+2026 is the ellipsis. Without that last character the label must be a shorter, exact
        // beginning of the stored text, which rules out cuts in the middle and altered characters.
        QVERIFY2(refe->text().endsWith(QChar(0x2026)), qPrintable(refe->text()));
        QVERIFY(QString(refe->text()).chopped(1).length() < referencia.length());
        QVERIFY(referencia.startsWith(QString(refe->text()).chopped(1)));
    } else {
        QCOMPARE(refe->text(), linha);
    }
    // The whole text, as it is stored, is the tooltip (shown as plain text).
    QCOMPARE(QTextDocumentFragment::fromHtml(refe->toolTip()).toPlainText(),
             QString(referencia).replace("\r\n", "\n").replace(QChar(0x2028), "\n"));
    // Plain text format stops Qt from detecting and rendering the markup row's font tag. The
    // tooltip is handled the other way round: its text is parsed as HTML above and must come back
    // as the stored characters.
    QCOMPARE(refe->textFormat(), Qt::PlainText);
}

// Supplies main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstBoard)
#include "tst_board.moc"
