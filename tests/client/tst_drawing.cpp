// Drawing the board: text colour by departure state, the current cell, and
// the check pictures with their olive pixels transparent.
#include "client/TfrmControleSaidaEnt.h"
#include "tests/client/BoardOrders.h"
#include "tests/support/ScreenFixture.h"

#include <QPainter>
#include <QTest>

namespace {

enum class Tom { Vermelho, Azul, Prata };

bool perto(const QColor& c, int r, int g, int b, int tolerancia)
{
    return qAbs(c.red() - r) <= tolerancia && qAbs(c.green() - g) <= tolerancia && qAbs(c.blue() - b) <= tolerancia;
}

// Pixels of a cell in that text colour (anti-aliasing leaves the glyph cores pure).
int pixels(const QImage& img, const QRect& celula, Tom tom)
{
    int n = 0;
    for (int y = celula.top(); y <= celula.bottom(); ++y)
        for (int x = celula.left(); x <= celula.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            switch (tom) {
            case Tom::Vermelho: n += perto(c, 255, 0, 0, 40); break;
            case Tom::Azul: n += perto(c, 0, 0, 255, 40); break;
            case Tom::Prata: n += perto(c, 192, 192, 192, 6); break;
            }
        }
    return n;
}

// 16 × 16: a 3-pixel olive ring round a solid centre.
QPixmap figura(const QColor& centro)
{
    QPixmap p(16, 16);
    p.fill(QColor(128, 128, 0));
    QPainter(&p).fillRect(3, 3, 10, 10, centro);
    return p;
}

} // namespace

class TstDrawing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void coresDoTexto();
    void figurasDeMarcacao();
    void linhasSemColunas();

private:
    QImage desenha() const;
    QRect celula(int linha, int coluna) const;
    std::unique_ptr<ScreenFixture> f;
    TfrmControleSaidaEnt* t = nullptr;
};

void TstDrawing::init()
{
    QList<BoardOrders::Pedido> lista = BoardOrders::simples(3);
    lista[1].saida = QStringLiteral("2024-05-10 20:00:00");
    f = std::make_unique<ScreenFixture>(QVariantMap{}, BoardOrders::sql(lista));
    t = f->criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 3);
    QVERIFY(celula(0, 0).height() >= 16);
}

void TstDrawing::cleanup()
{
    f.reset();
    t = nullptr;
}

QImage TstDrawing::desenha() const
{
    return t->dbgControlEntrega->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect TstDrawing::celula(int linha, int coluna) const
{
    return t->dbgControlEntrega->visualRect(t->dtsControlEntrega->index(linha, coluna));
}

void TstDrawing::coresDoTexto()
{
    // Current cell: third row, "Hora Venda".
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(2, 2));
    QCOMPARE(t->cdsConfigComanda->recNo(), 3);
    const QImage img = desenha();
    const int horaVenda = 2, pedido = 1, saida = 3;

    QVERIFY(pixels(img, celula(0, horaVenda), Tom::Vermelho) > 10);
    QCOMPARE(pixels(img, celula(0, horaVenda), Tom::Azul), 0);
    QVERIFY(pixels(img, celula(1, horaVenda), Tom::Azul) > 10);
    QCOMPARE(pixels(img, celula(1, horaVenda), Tom::Vermelho), 0);
    QVERIFY(pixels(img, celula(1, saida), Tom::Azul) > 10);
    QCOMPARE(pixels(img, celula(0, saida), Tom::Vermelho), 0);   // no departure: nothing written

    // The current cell is silver on the selection colour; its row's other cells keep red.
    QVERIFY(pixels(img, celula(2, horaVenda), Tom::Prata) > 10);
    QCOMPARE(pixels(img, celula(2, horaVenda), Tom::Vermelho), 0);
    QVERIFY(pixels(img, celula(2, pedido), Tom::Vermelho) > 10);
    QCOMPARE(pixels(img, celula(2, pedido), Tom::Prata), 0);
    const QColor selecao = t->dbgControlEntrega->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor fundoAtual = img.pixelColor(celula(2, horaVenda).bottomRight() - QPoint(2, 1));
    QVERIFY2(perto(fundoAtual, selecao.red(), selecao.green(), selecao.blue(), 30) ||
                 fundoAtual == t->dbgControlEntrega->palette().color(QPalette::Active, QPalette::Highlight),
             qPrintable(fundoAtual.name()));
    QCOMPARE(img.pixelColor(celula(0, horaVenda).bottomRight() - QPoint(2, 1)), QColor(Qt::white));

    // Text starts 2 pixels in from the cell's left edge and 2 below its top.
    const QRect c = celula(0, horaVenda);
    QCOMPARE(pixels(img, QRect(c.left(), c.top(), c.width(), 2), Tom::Vermelho), 0);
    QCOMPARE(pixels(img, QRect(c.left(), c.top(), 2, c.height()), Tom::Vermelho), 0);
}

void TstDrawing::figurasDeMarcacao()
{
    const QColor verde(0, 160, 0), magenta(200, 0, 200);
    t->imgCheck = figura(verde);
    t->imgUncheck = figura(magenta);
    t->dbgControlEntregaCellClick(t->dtsControlEntrega->index(1, 3));   // row 2 marked
    auto* quadro = t->cdsConfigComanda;
    quadro->setRecNo(3);
    quadro->edit();
    quadro->setValue(QStringLiteral("IDCHECK"), QStringLiteral("X"));   // neither mark
    quadro->post();
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(0, 4));

    const QImage img = desenha();
    const auto centro = [&](int linha) { return img.pixelColor(celula(linha, 0).topLeft() + QPoint(4 + 8, 8)); };
    const auto anel = [&](int linha) { return img.pixelColor(celula(linha, 0).topLeft() + QPoint(4 + 1, 1)); };

    QCOMPARE(centro(0), magenta);
    QCOMPARE(centro(1), verde);
    QCOMPARE(centro(2), QColor(Qt::white));
    // Olive is transparent: the cell's white shows through the ring.
    for (int linha = 0; linha < 3; ++linha)
        QCOMPARE(anel(linha), QColor(Qt::white));
    // The picture sits 4 pixels in from the left edge.
    QCOMPARE(img.pixelColor(celula(1, 0).topLeft() + QPoint(4 + 2, 8)), QColor(Qt::white));
    QCOMPARE(img.pixelColor(celula(1, 0).topLeft() + QPoint(4 + 3, 8)), verde);
    // No text in the marking column.
    QCOMPARE(pixels(img, celula(0, 0), Tom::Vermelho), 0);
}

void TstDrawing::linhasSemColunas()
{
    // Row lines under every row, across every column; no line between columns.
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(2, 4));
    const QImage img = desenha();
    const QColor linha = img.pixelColor(celula(0, 1).bottomLeft() + QPoint(3, 0));
    QVERIFY2(linha != QColor(Qt::white), qPrintable(linha.name()));
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 7; ++c) {
            const QRect r = celula(l, c);
            QCOMPARE(img.pixelColor(r.left() + r.width() / 2, r.bottom()), linha);
        }
    // The column boundary in an empty stretch of the first row stays white.
    const QRect saida = celula(0, 3);
    QCOMPARE(img.pixelColor(saida.right(), saida.top() + 3), QColor(Qt::white));
    QCOMPARE(img.pixelColor(saida.right() + 1, saida.top() + 3), QColor(Qt::white));
}

QTEST_MAIN(TstDrawing)
#include "tst_drawing.moc"
