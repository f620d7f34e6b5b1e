// Marking rows: a cell click toggles, the marking column's title marks or
// unmarks every shown row, other titles do nothing.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "tests/client/BoardOrders.h"
#include "tests/client/BoardReading.h"
#include "tests/support/ScreenFixture.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

using BoardReading::marcas;

namespace {

// Reads the rows the board shows at the moment, in its order, so an active filter shortens the
// list: with only region 01 shown it gives 11, 13, 15.
QStringList pedidos(const platform::MemTable* quadro)
{
    return BoardReading::coluna(quadro, QStringLiteral("NRSEQVENDA"));
}

// Sends a real mouse click to the middle of the cell, so the grid's own signals run. Rows count
// from 0 here while recNo() counts from 1: row 2 is record 3.
void clicaCelula(TfrmControleSaidaEnt* t, int linha, int coluna)
{
    QTableView* grid = t->dbgControlEntrega;
    const QRect r = grid->visualRect(grid->model()->index(linha, coluna));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// Clicks halfway across the title, away from the section's edges, where a header takes the mouse
// for resizing.
void clicaTitulo(TfrmControleSaidaEnt* t, int coluna)
{
    QHeaderView* h = t->dbgControlEntrega->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2));
}

} // namespace

class TstMarking : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cliqueAlternaLinha();
    void tituloMarcaEDesmarcaLinhasMostradas();
    void tituloAvisaQuadroUmaVez();
    void tituloDeOutraColuna_data();
    void tituloDeOutraColuna();

private:
    // A new fixture for each test, so marks and filters don't carry over. t comes from f and is
    // cleared along with it.
    std::unique_ptr<ScreenFixture> f;
    TfrmControleSaidaEnt* t = nullptr;
};

void TstMarking::init()
{
    QList<BoardOrders::Pedido> lista = BoardOrders::simples(5);
    lista[1].bairro = QStringLiteral("B2"); // 12 and 14 in Zona Sul
    lista[3].bairro = QStringLiteral("B2");
    f = std::make_unique<ScreenFixture>(QVariantMap{}, BoardOrders::sql(lista));
    t = f->criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 5);
}

void TstMarking::cleanup()
{
    f.reset();
    t = nullptr;
}

void TstMarking::cliqueAlternaLinha()
{
    clicaCelula(t, 2, 4);
    QCOMPARE(t->cdsConfigComanda->recNo(), 3);
    QCOMPARE(marcas(t->cdsConfigComanda), (QStringList{"U", "U", "C", "U", "U"}));
    QCOMPARE(t->QtdMarcados, 1);

    // A second row adds to the marks instead of replacing them: 1 + 1 = 2. The column clicked
    // doesn't matter.
    clicaCelula(t, 0, 1);
    QCOMPARE(t->cdsConfigComanda->recNo(), 1);
    QCOMPARE(t->QtdMarcados, 2);

    // The handler itself, as the grid calls it.
    t->dbgControlEntregaCellClick(t->dtsControlEntrega->index(2, 0));
    // Record 3 was marked by the first click, so this call takes its mark away and only record 1
    // keeps one: 2 - 1 = 1.
    QCOMPARE(marcas(t->cdsConfigComanda), (QStringList{"C", "U", "U", "U", "U"}));
    QCOMPARE(t->QtdMarcados, 1);
    QCOMPARE(t->cdsConfigComanda->state(), platform::MemTable::State::Browse);
}

void TstMarking::tituloMarcaEDesmarcaLinhasMostradas()
{
    auto* quadro = t->cdsConfigComanda;
    quadro->setFilter(QStringLiteral("CDREGIAOMUNI = '01'"));
    quadro->setFiltered(true);
    QCOMPARE(pedidos(quadro), (QStringList{"11", "13", "15"}));
    // Starts away from the first record, so that ending on record 1 proves the title click moved
    // there.
    quadro->setRecNo(3);

    // No marks: every shown row gets one.
    clicaTitulo(t, 0);
    QCOMPARE(marcas(quadro), (QStringList{"C", "C", "C"}));
    QCOMPARE(t->QtdMarcados, 3);
    QCOMPARE(quadro->recNo(), 1);
    // With the filter off, orders 12 and 14 show up unmarked: the click touched the shown rows
    // only.
    quadro->setFiltered(false);
    QCOMPARE(marcas(quadro), (QStringList{"C", "U", "C", "U", "C"}));

    // With marks: every marked row loses its mark.
    clicaCelula(t, 1, 2);
    // Four of five rows are marked now. One mark is enough for the title to unmark, so the next
    // click doesn't mark the fifth.
    QCOMPARE(t->QtdMarcados, 4);
    quadro->setRecNo(5);
    clicaTitulo(t, 0);
    QCOMPARE(marcas(quadro), (QStringList{"U", "U", "U", "U", "U"}));
    QCOMPARE(t->QtdMarcados, 0);
    QCOMPARE(quadro->recNo(), 1);
}

// Marking all rows tells the grid and the address labels once, at the end,
// whatever the number of rows.
void TstMarking::tituloAvisaQuadroUmaVez()
{
    auto* quadro = t->cdsConfigComanda;
    quadro->setRecNo(4);
    QSignalSpy rolagens(quadro, &platform::MemTable::afterScroll);
    QSignalSpy mudancas(t->dtsControlEntrega, &QAbstractItemModel::dataChanged);
    QSignalSpy recargas(t->dtsControlEntrega, &QAbstractItemModel::modelReset);
    // The first click finds no marks and sets 5, the second finds 5 and leaves 0.
    for (const int esperado : {5, 0}) {
        rolagens.clear();
        clicaTitulo(t, 0);
        QCOMPARE(t->QtdMarcados, esperado);
        QCOMPARE(rolagens.size(), 1);
        QCOMPARE(quadro->recNo(), 1);
        QCOMPARE(t->lblConsumidor->text(), quadro->asString(QStringLiteral("NMCONSUMIDOR")));
    }
    // The marks' change reaches the grid as one range of rows per click.
    int linhasMarcadas = 0;
    // Arguments 0 and 1 of dataChanged are the top left and bottom right cells. Rows 0 to 4 are
    // the whole board, and the spy isn't cleared between clicks, so two such ranges are due.
    for (const QList<QVariant>& m : std::as_const(mudancas))
        if (m.at(0).toModelIndex().row() == 0 && m.at(1).toModelIndex().row() == 4)
            ++linhasMarcadas;
    QCOMPARE(linhasMarcadas, 2);
    QCOMPARE(recargas.size(), 0);
}

void TstMarking::tituloDeOutraColuna_data()
{
    QTest::addColumn<int>("coluna");
    QTest::newRow("Pedido") << 1;
    QTest::newRow("Data/Hora Saída") << 3;
    QTest::newRow("Bairro") << 6;
}

void TstMarking::tituloDeOutraColuna()
{
    QFETCH(int, coluna);
    // Marks order 14 and makes it current, so that a sort, a change of marks or a move of the
    // record would be noticed.
    clicaCelula(t, 3, 2);
    const QStringList antes = pedidos(t->cdsConfigComanda);
    clicaTitulo(t, coluna);
    QCOMPARE(pedidos(t->cdsConfigComanda), antes);
    QCOMPARE(marcas(t->cdsConfigComanda), (QStringList{"U", "U", "U", "C", "U"}));
    QCOMPARE(t->QtdMarcados, 1);
    QCOMPARE(t->cdsConfigComanda->recNo(), 4);
}

QTEST_MAIN(TstMarking)
#include "tst_marking.moc"
