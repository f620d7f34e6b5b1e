// Drawing the board: the model answers the text colour (by departure state,
// silver on the current cell) and the check pictures as roles; one pixel test
// shows the grid draws them where the board puts them, with its row lines.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "tests/client/BoardOrders.h"
#include "tests/support/ScreenFixture.h"

#include <QBitmap>
#include <QPainter>
#include <QTest>

namespace {

enum class Tom { Vermelho, Azul, Prata };

const QColor kVermelho(255, 0, 0), kAzul(0, 0, 255), kPrata(192, 192, 192);
const QColor kVerde(0, 160, 0), kMagenta(200, 0, 200);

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
            case Tom::Vermelho:
                n += perto(c, 255, 0, 0, 40);
                break;
            case Tom::Azul:
                n += perto(c, 0, 0, 255, 40);
                break;
            case Tom::Prata:
                n += perto(c, 192, 192, 192, 6);
                break;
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
    void papeisDaCelula_data();
    void papeisDaCelula();
    void prataSegueACelulaAtual();
    void gradeDesenhaOsPapeis();

private:
    QImage desenha() const;
    QRect celula(int linha, int coluna) const;
    std::unique_ptr<ScreenFixture> f;
    TfrmControleSaidaEnt* t = nullptr;
};

// Three orders: the second dispatched and marked, the third with a mark that
// is neither "C" nor "U"; the current cell is the third row's "Hora Venda".
void TstDrawing::init()
{
    QList<BoardOrders::Pedido> lista = BoardOrders::simples(3);
    lista[1].saida = QStringLiteral("2024-05-10 20:00:00");
    f = std::make_unique<ScreenFixture>(QVariantMap{}, BoardOrders::sql(lista));
    t = f->criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 3);
    QVERIFY(celula(0, 0).height() >= 16);

    t->dtsControlEntrega->setFiguras(figura(kVerde), figura(kMagenta));
    t->dbgControlEntregaCellClick(t->dtsControlEntrega->index(1, 3));
    auto* quadro = t->cdsConfigComanda;
    quadro->setRecNo(3);
    quadro->edit();
    quadro->setValue(QStringLiteral("IDCHECK"), QStringLiteral("X"));
    quadro->post();
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(2, 2));
    QCOMPARE(quadro->recNo(), 3);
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

void TstDrawing::papeisDaCelula_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QColor>("texto");
    QTest::addColumn<QColor>("figura"); // the picture's centre; invalid: no picture
    QTest::newRow("in the store") << 0 << 2 << kVermelho << QColor();
    QTest::newRow("dispatched") << 1 << 2 << kAzul << QColor();
    QTest::newRow("dispatched, departure time") << 1 << 3 << kAzul << QColor();
    QTest::newRow("current cell") << 2 << 2 << kPrata << QColor();
    QTest::newRow("current row, other cell") << 2 << 1 << kVermelho << QColor();
    QTest::newRow("unmarked") << 0 << 0 << kVermelho << kMagenta;
    QTest::newRow("marked") << 1 << 0 << kAzul << kVerde;
    QTest::newRow("neither mark") << 2 << 0 << kVermelho << QColor();
}

void TstDrawing::papeisDaCelula()
{
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(QColor, texto);
    QFETCH(QColor, figura);
    const QModelIndex i = t->dtsControlEntrega->index(linha, coluna);
    QCOMPARE(i.data(Qt::ForegroundRole).value<QColor>(), texto);

    const QVariant imagem = i.data(Qt::DecorationRole);
    if (!figura.isValid()) {
        QVERIFY(!imagem.isValid());
        return;
    }
    const QPixmap p = imagem.value<QPixmap>();
    QCOMPARE(p.size(), QSize(16, 16));
    QCOMPARE(p.toImage().pixelColor(8, 8), figura);
    // Olive is transparent.
    QVERIFY(!p.mask().isNull());
    QCOMPARE(p.toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(1, 1).alpha(), 0);
    // The marking column shows its picture, never the mark's letter.
    QCOMPARE(i.data(Qt::DisplayRole).toString(), QString());
}

void TstDrawing::prataSegueACelulaAtual()
{
    const auto cor = [&](int linha, int coluna) {
        return t->dtsControlEntrega->index(linha, coluna).data(Qt::ForegroundRole).value<QColor>();
    };
    t->dbgControlEntrega->setCurrentIndex(t->dtsControlEntrega->index(0, 4));
    QCOMPARE(cor(2, 2), kVermelho);
    QCOMPARE(cor(0, 4), kPrata);
    // A refresh keeps the current cell, and with it the silver text.
    t->Timer1Timer();
    QCOMPARE(cor(0, 4), kPrata);
    QCOMPARE(cor(0, 3), kVermelho);
}

void TstDrawing::gradeDesenhaOsPapeis()
{
    const QImage img = desenha();
    const int horaVenda = 2, pedido = 1, saida = 3;

    // Text colours.
    QVERIFY(pixels(img, celula(0, horaVenda), Tom::Vermelho) > 10);
    QCOMPARE(pixels(img, celula(0, horaVenda), Tom::Azul), 0);
    QVERIFY(pixels(img, celula(1, horaVenda), Tom::Azul) > 10);
    QCOMPARE(pixels(img, celula(1, horaVenda), Tom::Vermelho), 0);
    QVERIFY(pixels(img, celula(1, saida), Tom::Azul) > 10);
    QCOMPARE(pixels(img, celula(0, saida), Tom::Vermelho), 0); // no departure: nothing written

    // The current cell is silver on the selection colour; its row's other cells keep red.
    QVERIFY(pixels(img, celula(2, horaVenda), Tom::Prata) > 10);
    QCOMPARE(pixels(img, celula(2, horaVenda), Tom::Vermelho), 0);
    QVERIFY(pixels(img, celula(2, pedido), Tom::Vermelho) > 10);
    QCOMPARE(pixels(img, celula(2, pedido), Tom::Prata), 0);
    const QColor selecao = t->dbgControlEntrega->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor fundoAtual = img.pixelColor(celula(2, horaVenda).bottomRight() - QPoint(2, 1));
    QVERIFY2(perto(fundoAtual, selecao.red(), selecao.green(), selecao.blue(), 30)
                 || fundoAtual == t->dbgControlEntrega->palette().color(QPalette::Active, QPalette::Highlight),
             qPrintable(fundoAtual.name()));
    QCOMPARE(img.pixelColor(celula(0, horaVenda).bottomRight() - QPoint(2, 1)), QColor(Qt::white));

    // Text starts 2 pixels in from the cell's left edge and 2 below its top.
    const QRect c = celula(0, horaVenda);
    QCOMPARE(pixels(img, QRect(c.left(), c.top(), c.width(), 2), Tom::Vermelho), 0);
    QCOMPARE(pixels(img, QRect(c.left(), c.top(), 2, c.height()), Tom::Vermelho), 0);

    // Pictures 4 pixels in, at the cell's top, the white showing through the olive ring.
    const auto centro = [&](int linha) { return img.pixelColor(celula(linha, 0).topLeft() + QPoint(4 + 8, 8)); };
    const auto anel = [&](int linha) { return img.pixelColor(celula(linha, 0).topLeft() + QPoint(4 + 1, 1)); };
    QCOMPARE(centro(0), kMagenta);
    QCOMPARE(centro(1), kVerde);
    QCOMPARE(centro(2), QColor(Qt::white));
    for (int linha = 0; linha < 3; ++linha)
        QCOMPARE(anel(linha), QColor(Qt::white));
    QCOMPARE(img.pixelColor(celula(1, 0).topLeft() + QPoint(4 + 2, 8)), QColor(Qt::white));
    QCOMPARE(img.pixelColor(celula(1, 0).topLeft() + QPoint(4 + 3, 8)), kVerde);
    QCOMPARE(img.pixelColor(celula(1, 0).topLeft() + QPoint(4 + 3, 3)), kVerde);
    QCOMPARE(pixels(img, celula(0, 0), Tom::Vermelho), 0); // no text in the marking column

    // Row lines under every row, across every column; no line between columns.
    const QColor linha = img.pixelColor(celula(0, 1).bottomLeft() + QPoint(3, 0));
    QVERIFY2(linha != QColor(Qt::white), qPrintable(linha.name()));
    for (int l = 0; l < 2; ++l)
        for (int col = 0; col < 7; ++col) {
            const QRect r = celula(l, col);
            QCOMPARE(img.pixelColor(r.left() + r.width() / 2, r.bottom()), linha);
        }
    const QRect s = celula(0, saida);
    QCOMPARE(img.pixelColor(s.right(), s.top() + 3), QColor(Qt::white));
    QCOMPARE(img.pixelColor(s.right() + 1, s.top() + 3), QColor(Qt::white));
}

QTEST_MAIN(TstDrawing)
#include "tst_drawing.moc"
