// The delivery selection screen on a real SQLite file: which orders it lists
// for a departure and for an arrival, marking by click, Space and typed code,
// the order a double click starts with, the swap flag and the packet it hands
// back.
#include "contracts/Support.h"
#include "db/DemoDatabase.h"
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "suite/host/ParametrosDemo.h"
#include "suite/siblings/TelaTrk04310.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Branch 0001, store 01 (the demo parameter file). Orders 1001 and 2500
// wait for a courier; delivery 0001900001 (1002, 1003) and 0001900002 (1004)
// are out; delivery 0001900003 (1006) is back with its ticket still open (its
// closing stopped halfway); the others are finished, closed or of another
// store.
const char* const kFixture = R"(
INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES
  ('0001', '00000001', 'Mariana Almeida'), ('0001', '00000002', '<b>Rui</b> Costa');
INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, CDOPERADOR, CDFILIAL) VALUES
  ('0001', 'Carlos Eduardo', '000000000101', '0001'), ('0002', 'Marcos Vinícius', '000000000102', '0001');
INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, IDSITUVENDA,
                   CDCLIENTE, CDCONSUMIDOR, CDVENDEDOR, NRENTREGAPEDVND, DTVENDA, DTSAIDAVENDA, DTCHEGAVENDA,
                   DSENDECONSVENDA) VALUES
  ('0001', '001', '0000000101', '01', '0000005001', '0000001001', 'DLV_1001', 'O', '0001', '00000001', NULL, NULL,
   '2025-03-14 18:05:13.071', NULL, NULL, 'Rua Joaquim Távora, 77'),
  ('0001', '002', '0000000109', '01', '0000005009', '0000002500', 'DLV_77', 'O', '0001', '00000002', NULL, NULL,
   '2025-03-14 18:40:00.000', NULL, NULL, 'Rua Canário, 114'),
  ('0001', '001', '0000000102', '01', '0000005002', '0000001002', 'DLV_1002', 'O', '0001', '00000002', '0001',
   '0001900001', '2025-03-14 18:10:00.000', '2025-03-14 18:35:26.142', NULL, 'Rua A, 1'),
  ('0001', '001', '0000000103', '01', '0000005003', '0000001003', 'DLV_1003', 'O', '0001', '00000001', '0001',
   '0001900001', '2025-03-14 18:12:00.000', '2025-03-14 18:35:27.000', NULL, 'Rua B, 2'),
  ('0001', '001', '0000000104', '01', '0000005004', '0000001004', 'ENC_1004', 'O', '0001', '00000001', '0002',
   '0001900002', '2025-03-14 18:20:00.000', '2025-03-14 19:02:00.000', NULL, 'Rua C, 3'),
  ('0001', '001', '0000000105', '01', '0000005005', '0000001005', 'DLV_1005', 'F', '0001', '00000001', NULL, NULL,
   '2025-03-14 18:25:00.000', NULL, NULL, 'Rua D, 4'),
  ('0001', '001', '0000000106', '01', '0000005006', '0000001006', 'DLV_1006', 'O', '0001', '00000001', '0002',
   '0001900003', '2025-03-14 18:30:00.000', '2025-03-14 18:50:00.000', '2025-03-14 19:20:00.000', 'Rua E, 5'),
  ('0001', '001', '0000000107', '01', '0000005007', '0000001007', 'DLV_1007', 'O', '0001', '00000001', NULL, NULL,
   '2025-03-14 18:32:00.000', NULL, NULL, 'Rua F, 6'),
  ('0001', '001', '0000000108', '02', '0000005008', '0000001008', 'DLV_1008', 'O', '0001', '00000001', NULL, NULL,
   '2025-03-14 18:33:00.000', NULL, NULL, 'Rua G, 7');
INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) VALUES
  ('0001', '0000005001', '0000001001', '01', 'DLV_1001', 'P'),
  ('0001', '0000005009', '0000002500', '01', 'DLV_77', 'P'),
  ('0001', '0000005002', '0000001002', '01', 'DLV_1002', '5'),
  ('0001', '0000005003', '0000001003', '01', 'DLV_1003', '5'),
  ('0001', '0000005004', '0000001004', '01', 'ENC_1004', '5'),
  ('0001', '0000005005', '0000001005', '01', 'DLV_1005', 'P'),
  ('0001', '0000005006', '0000001006', '01', 'DLV_1006', '5'),
  ('0001', '0000005007', '0000001007', '01', 'DLV_1007', 'X'),
  ('0001', '0000005008', '0000001008', '02', 'DLV_1008', 'P');
)";

// What one run of the screen leaves behind. `titulo` and `aviso` are copied while the dialog is
// alive, since it cannot be read once the call returns. `aviso` is filled just when the driving
// steps left the screen open, so an empty one can also mean that it closed by itself.
struct Resultado {
    QVariantList retorno;
    QString titulo;
    QString aviso;
    // Turns true once the expected dialog was found. A QVERIFY that fails inside roda's timer
    // leaves only that lambda, so callers check this flag before they trust the other fields.
    bool abriu = false;
};

} // namespace

// Qt Test calls init and cleanup around each data row, so every row works on its own directory,
// parameter file and database, and a row may change the fixture with executaSql without touching
// the next one.
class TstTelaTrk04310 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheOrdersOfTheOperation_data();
    void listsTheOrdersOfTheOperation();
    void marksAndHandsBackThePacket_data();
    void marksAndHandsBackThePacket();
    void unknownCodeAndNothingMarkedKeepItOpen();
    void withoutParameterFileRaises();

private:
    // Opens the screen with these values and lets `acoes` drive it.
    Resultado roda(const QVariantList& valores, const std::function<void(QWidget*)>& acoes);
    // Runs SQL on this row's database file. init loads the fixture through it, and a test may call
    // it again before opening the screen to adjust the data.
    void executaSql(const QString& sql);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The order matters: the directory comes first because every path below is built on it, and the
// schema must exist before the fixture's INSERTs run. The connection string names the same file
// that executaSql opens by its literal name, entrega.db.
void TstTelaTrk04310::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setHostExecutableOverride(m_dir->path(), QStringLiteral("ZelHost"));
    ParametrosDemo::pacote().saveToFile(m_dir->filePath(ParametrosDemo::nomeArquivo()));
    const QString banco = m_dir->filePath(QStringLiteral("entrega.db"));
    DemoDb::createSchemaDatabase(banco);
    executaSql(QString::fromUtf8(kFixture));
    // dd/mm/yyyy whatever the machine says.
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
    qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(banco).toUtf8());
}

// Undoes the process-wide settings of init, the environment variable and the host override, before
// the directory they point into is deleted along with its files.
void TstTelaTrk04310::cleanup()
{
    qunsetenv("DELIVERY_CONNECTION");
    platform::setHostExecutableOverride({});
    m_dir.reset();
}

void TstTelaTrk04310::executaSql(const QString& sql)
{
    {
        // The inner block ends the life of the handle before removeDatabase runs. Qt warns that
        // the connection is still in use, and leaves its queries unusable, when a QSqlDatabase
        // copy outlives the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(m_dir->filePath(QStringLiteral("entrega.db")));
        QVERIFY(db.open());
        DemoDb::applySql(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// The screen is modal, so the call that opens it blocks until it closes. The zero timer is queued
// beforehand and fires inside the dialog's own event loop, where `acoes` plays the operator.
// Capturing by reference works because r and acoes live in this frame while the dialog runs.
Resultado TstTelaTrk04310::roda(const QVariantList& valores, const std::function<void(QWidget*)>& acoes)
{
    Resultado r;
    // Ten empty slots, the size the caller hands over. Slot 0 receives the packet and slot 1 the
    // swap flag.
    r.retorno = QVariantList(10);
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("frmTrk04310"));
        r.abriu = true;
        r.titulo = d->windowTitle();
        acoes(d);
        // Steps that leave the screen open would block the call below for good. The notice is
        // saved first, then Esc closes the dialog. This also covers a QVERIFY that fails inside
        // `acoes`, as it only returns from that lambda.
        if (d->isVisible()) {
            r.aviso = d->findChild<QLabel*>(QStringLiteral("lblAviso"))->text();
            QTest::keyClick(d, Qt::Key_Escape);
        }
    });
    // The second argument is the index of the last value, not the count: three values give 2, and
    // a fourth one, the order to start with, gives 3.
    Pkg_Kbn07104::CriaTelaTrk04310(valores, int(valores.size()) - 1, r.retorno);
    return r;
}

// `linhas` holds the visible rows in order, cells joined by "|". A departure shows code, customer,
// address, order time and courier; an arrival shows delivery, courier, code, customer, departure
// time and status.
void TstTelaTrk04310::listsTheOrdersOfTheOperation_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("saida");
    QTest::addColumn<bool>("emRota"); // "Mostrar pedidos em rota" ticked
    QTest::addColumn<QString>("sqlExtra");
    QTest::addColumn<QStringList>("linhas");

    // A delivery of today shows its time alone; one of another day its date too.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Moves order 1004 alone to today, with two different times so that each list proves which
    // column it reads: the departure must show 11:02 from DTVENDA and the arrival 11:20 from
    // DTSAIDAVENDA.
    const QString deHoje =
        QStringLiteral(
            "UPDATE VENDA SET DTVENDA = '%1 11:02:00.000', DTSAIDAVENDA = '%1 11:20:00.000' WHERE NRSEQVENDA = '0000000104';")
            .arg(hoje);

    // Five orders stay out besides 1005, which is finished: 1002, 1003 and 1004 are out, 1006 went
    // out and came back, and 1007 has ticket state X; 1008 belongs to store 02. The code shown is
    // the label without its prefix, so order 2500 with DSCOMANDA DLV_77 reads 77.
    QTest::newRow("departure: orders not dispatched")
        << QStringLiteral("Saída do pedido") << true << false << QString()
        << QStringList{"1001|Mariana Almeida|Rua Joaquim Távora, 77|14/03/2025 18:05|",
                       "77|<b>Rui</b> Costa|Rua Canário, 114|14/03/2025 18:40|"};
    // The rows follow the order number, not the time or the label: 1004 is dated today yet stands
    // before 77, whose number is 2500. Order 1006 stays out even with the orders in route shown,
    // because it already has an arrival time.
    QTest::newRow("departure, orders out shown for a courier swap")
        << QStringLiteral("Troca Entregador") << true << true << deHoje
        << QStringList{"1001|Mariana Almeida|Rua Joaquim Távora, 77|14/03/2025 18:05|",
                       "1002|<b>Rui</b> Costa|Rua A, 1|14/03/2025 18:10|0001 - Carlos Eduardo",
                       "1003|Mariana Almeida|Rua B, 2|14/03/2025 18:12|0001 - Carlos Eduardo",
                       "1004|Mariana Almeida|Rua C, 3|11:02|0002 - Marcos Vinícius",
                       "77|<b>Rui</b> Costa|Rua Canário, 114|14/03/2025 18:40|"};
    // Order 1006 has an arrival time, but its sale is still O and its ticket still 5, so it stays
    // listed with a status that tells it from the deliveries on the road.
    QTest::newRow("arrival: deliveries out, with number and courier")
        << QStringLiteral("Chegada do Entregador") << false << false << deHoje
        << QStringList{"0001900001|0001 - Carlos Eduardo|1002|<b>Rui</b> Costa|14/03/2025 18:35|",
                       "0001900001|0001 - Carlos Eduardo|1003|Mariana Almeida|14/03/2025 18:35|",
                       "0001900002|0002 - Marcos Vinícius|1004|Mariana Almeida|11:20|",
                       "0001900003|0002 - Marcos Vinícius|1006|Mariana Almeida|14/03/2025 18:50|Aguardando fechamento"};
}

void TstTelaTrk04310::listsTheOrdersOfTheOperation()
{
    QFETCH(QString, titulo);
    QFETCH(bool, saida);
    QFETCH(bool, emRota);
    QFETCH(QString, sqlExtra);
    QFETCH(QStringList, linhas);
    if (!sqlExtra.isEmpty())
        executaSql(sqlExtra);

    QStringList vistas;
    Qt::TextFormat formatoTitulo = Qt::AutoText;
    bool trocaVisivel = false;
    const Resultado r = roda({titulo, saida, false}, [&](QWidget* d) {
        if (emRota)
            d->findChild<QCheckBox*>(QStringLiteral("chkEmRota"))->setChecked(true);
        auto* lista = d->findChild<QTableView*>(QStringLiteral("grdPedidos"));
        const QAbstractItemModel* m = lista->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            // Rows hidden in the view still count in the model, so they are skipped to compare
            // just what the operator sees. Column 0 is left out of the comparison as well.
            if (lista->isRowHidden(i))
                continue;
            QStringList celulas;
            for (int c = 1; c < m->columnCount(); ++c)
                celulas << m->index(i, c).data().toString();
            vistas << celulas.join(QLatin1Char('|'));
        }
        // The label must be plain text, or a title with markup in it would be rendered. The
        // customer named "<b>Rui</b> Costa" in the fixture checks that the list's data keeps such
        // text as it is.
        formatoTitulo = d->findChild<QLabel*>(QStringLiteral("lblTitulo"))->textFormat();
        // The swap belongs to an arrival: what came back goes out again.
        trocaVisivel = d->findChild<QCheckBox*>(QStringLiteral("chkTrocaEntregador"))->isVisibleTo(d);
    });
    // Checked ahead of the rest: had the dialog not been found, the captured values would still be
    // their defaults and the comparisons below would report a misleading difference.
    QVERIFY(r.abriu);
    QCOMPARE(r.titulo, titulo);
    QCOMPARE(formatoTitulo, Qt::PlainText);
    QCOMPARE(trocaVisivel, !saida);
    QCOMPARE(vistas, linhas);
}

void TstTelaTrk04310::marksAndHandsBackThePacket_data()
{
    // Steps: "k:TEXT" types (into whatever has the focus), "click:N" clicks row N, "space"
    // presses Space on the list, "emrota" ticks "Mostrar pedidos em rota",
    // "swap" ticks "Trocar entregador", "noswap" unticks it ("clickemrota", "clickswap": with the
    // mouse), "focuslist" puts the focus on the list, "Enter"
    // and "Esc" go to the widget that has the focus.
    QTest::addColumn<bool>("saida");
    // Full ten-digit number of the order to start with. An empty text means that no fourth value
    // is passed at all.
    QTest::addColumn<QString>("pedidoInicial");
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<QStringList>(
        "linhas"); // NRCOMANDA|NRSEQVENDA|NMCONSUMIDOR|CDVENDEDOR|NRENTREGAPEDVND|DSCOMANDA|CDCAIXA
    QTest::addColumn<bool>("troca");

    // The two orders still waiting have no courier and no delivery number, hence the run of empty
    // fields in the middle. The orders that are out, below, carry both.
    const QString o1001 = QStringLiteral("0000001001|0000000101|Mariana Almeida|||DLV_1001|001");
    const QString o2500 = QStringLiteral("0000002500|0000000109|<b>Rui</b> Costa|||DLV_77|002");
    const QString o1002 = QStringLiteral("0000001002|0000000102|<b>Rui</b> Costa|0001|0001900001|DLV_1002|001");
    const QString o1003 = QStringLiteral("0000001003|0000000103|Mariana Almeida|0001|0001900001|DLV_1003|001");
    const QString o1004 = QStringLiteral("0000001004|0000000104|Mariana Almeida|0002|0001900002|ENC_1004|001");

    // 77 finds order 2500 by its label, then the click adds row 0, which is 1001. The packet
    // follows the order of the list and not that of marking, so 1001 comes first. Enter with a
    // code typed picks; Enter with none confirms.
    QTest::newRow("departure: typed label and a click")
        << true << QString() << QStringList{"k:77", "Enter", "click:0", "Enter"} << QStringList{o1001, o2500} << false;
    QTest::newRow("departure: typed number, full label in any case")
        << true << QString() << QStringList{"k:2500", "Enter", "k:dlv_1001", "Enter", "Enter"}
        << QStringList{o1001, o2500} << false;
    QTest::newRow("departure: double-clicked order comes marked")
        << true << QStringLiteral("0000002500") << QStringList{"Enter"} << QStringList{o2500} << false;
    // Row 0 is 1001: the click marks it and makes it current, and Space takes the mark off. Order
    // 2500, marked from the start, must not be affected.
    QTest::newRow("departure: Space unmarks it again")
        << true << QStringLiteral("0000002500") << QStringList{"click:0", "space", "Enter"} << QStringList{o2500}
        << false;
    // The first 1002 is refused because orders out are not shown yet; typed again after the tick,
    // it is accepted. The packet leaves courier and delivery number empty although the database
    // has 0001 and 0001900001, since the order is leaving anew.
    QTest::newRow("departure: an order out is dispatched again once shown (courier swap)")
        << true << QString() << QStringList{"k:1002", "Enter", "emrota", "k:1002", "Enter", "Enter"}
        << QStringList{QStringLiteral("0000001002|0000000102|<b>Rui</b> Costa|||DLV_1002|001")} << false;
    // A click on a tick box takes the focus; the code box gets it back, and
    // Enter with a code typed picks that order wherever the focus is.
    QTest::newRow("F8: code typed after ticking in-route with the mouse")
        << true << QString() << QStringList{"k:1002", "Enter", "clickemrota", "k:1002", "Enter", "Enter"}
        << QStringList{QStringLiteral("0000001002|0000000102|<b>Rui</b> Costa|||DLV_1002|001")} << false;
    QTest::newRow("F8: code typed, then Enter on the list")
        << true << QString() << QStringList{"clickemrota", "k:1004", "focuslist", "Enter", "Enter"}
        << QStringList{QStringLiteral("0000001004|0000000104|Mariana Almeida|||ENC_1004|001")} << false;
    // Order 1004 is alone in delivery 0001900002, so a single row comes back. On an arrival the
    // packet keeps courier and delivery number, even with the swap ticked.
    QTest::newRow("arrival: code typed after ticking the swap with the mouse")
        << false << QString() << QStringList{"clickswap", "k:1004", "Enter", "Enter"} << QStringList{o1004} << true;
    // Row 1 is order 1003. Its delivery 0001900001 also holds 1002, and both come back marked.
    QTest::newRow("arrival: one order marks its whole delivery")
        << false << QString() << QStringList{"click:1", "Enter"} << QStringList{o1002, o1003} << false;
    // An arrival handles one delivery at a time: the click marks 1002 and 1003, then 1004 from
    // delivery 0001900002 clears them instead of joining them.
    QTest::newRow("arrival: another delivery takes the place of the first")
        << false << QString() << QStringList{"click:0", "k:1004", "Enter", "Enter"} << QStringList{o1004} << false;
    QTest::newRow("arrival: a delivery back, waiting for its closing, is picked like the others")
        << false << QString() << QStringList{"k:1006", "Enter", "Enter"}
        << QStringList{QStringLiteral("0000001006|0000000106|Mariana Almeida|0002|0001900003|DLV_1006|001")} << false;
    QTest::newRow("arrival: double-clicked order, courier swap ticked")
        << false << QStringLiteral("0000001003") << QStringList{"swap", "Enter"} << QStringList{o1002, o1003} << true;
    // With the swap, the marked orders go out again; the operator unmarks
    // those of the delivery that were delivered, and they stay out of it.
    QTest::newRow("arrival, swap: a delivered order unmarked alone")
        << false << QString() << QStringList{"click:0", "swap", "click:1", "Enter"} << QStringList{o1002} << true;
    // Ticking the swap first does not change the first pick: 1003 still brings 1002 along. Only
    // after that does the click on row 0 work on a single order and take 1002 out.
    QTest::newRow("arrival, swap ticked first: an order marks its delivery, then one is unmarked")
        << false << QString() << QStringList{"swap", "k:1003", "Enter", "click:0", "Enter"} << QStringList{o1003}
        << true;
    // A typed code toggles like a click. 1002 marks the whole delivery, so 1003 is already marked
    // when its code is typed and loses its mark.
    QTest::newRow("arrival, swap: the code of a delivered order typed unmarks it")
        << false << QString() << QStringList{"k:1002", "Enter", "swap", "k:1003", "Enter", "Enter"}
        << QStringList{o1002} << true;
    // Without the swap a delivery is all or nothing, so unticking it must restore 1003, which the
    // click had unmarked.
    QTest::newRow("arrival: leaving the swap brings the whole delivery back")
        << false << QString() << QStringList{"click:0", "swap", "click:1", "noswap", "Enter"}
        << QStringList{o1002, o1003} << false;
    // Order 1006 can be picked on a plain arrival, but under the swap its code marks nothing, and
    // the screen stays usable for 1004.
    QTest::newRow("arrival, swap: a delivery back already does not go out again")
        << false << QString() << QStringList{"swap", "k:1006", "Enter", "k:1004", "Enter", "Enter"}
        << QStringList{o1004} << true;
    QTest::newRow("Esc: empty packet and no swap, whatever was ticked")
        << false << QStringLiteral("0000001003") << QStringList{"swap", "Esc"} << QStringList{} << false;
}

void TstTelaTrk04310::marksAndHandsBackThePacket()
{
    QFETCH(bool, saida);
    QFETCH(QString, pedidoInicial);
    QFETCH(QStringList, passos);
    QFETCH(QStringList, linhas);
    QFETCH(bool, troca);

    // The fourth value is appended only when the row has a starting order, so the last index that
    // roda passes changes from 2 to 3.
    QVariantList valores{QStringLiteral("Título"), saida, false};
    if (!pedidoInicial.isEmpty())
        valores << pedidoInicial;
    const Resultado r = roda(valores, [&](QWidget* d) {
        auto* lista = d->findChild<QTableView*>(QStringLiteral("grdPedidos"));
        for (const QString& passo : passos) {
            if (passo.startsWith(QLatin1String("k:"))) {
                QTest::keyClicks(d->focusWidget(), passo.mid(2)); // after a click the list has the focus
            } else if (passo.startsWith(QLatin1String("click:"))) {
                // Aims at the centre of the cell in column 2. The click goes to the viewport,
                // because that is the widget of an item view that receives mouse events and whose
                // coordinates visualRect uses.
                const QRect celula = lista->visualRect(lista->model()->index(passo.mid(6).toInt(), 2));
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, celula.center());
            } else if (passo == QLatin1String("space")) {
                QTest::keyClick(lista, Qt::Key_Space);
            } else if (passo == QLatin1String("emrota")) {
                d->findChild<QCheckBox*>(QStringLiteral("chkEmRota"))->setChecked(true);
            } else if (passo == QLatin1String("clickemrota") || passo == QLatin1String("clickswap")) {
                auto* caixa = d->findChild<QCheckBox*>(passo == QLatin1String("clickemrota")
                                                           ? QStringLiteral("chkEmRota")
                                                           : QStringLiteral("chkTrocaEntregador"));
                // Eight pixels from the left edge falls on the tick itself. The centre of a wide
                // check box may lie beyond its text, where a click does nothing. A real click is
                // used because, unlike setChecked, it can also move the focus.
                QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2));
                QVERIFY(caixa->isChecked());
            } else if (passo == QLatin1String("focuslist")) {
                lista->setFocus();
            } else if (passo == QLatin1String("swap") || passo == QLatin1String("noswap")) {
                d->findChild<QCheckBox*>(QStringLiteral("chkTrocaEntregador"))
                    ->setChecked(passo == QLatin1String("swap"));
            } else {
                // Any step not matched above ends here, "Esc" as Escape and the rest as Return, so
                // a new kind of step needs its own branch before this one. With no focused widget
                // the key goes to the dialog.
                QWidget* foco = d->focusWidget() ? d->focusWidget() : d;
                QTest::keyClick(foco, passo == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
            }
        }
        // Each list of steps has to close the screen by itself. If it did not, the notice on
        // screen is printed, which usually tells which step was refused.
        QVERIFY2(!d->isVisible(), qPrintable(d->findChild<QLabel*>(QStringLiteral("lblAviso"))->text()));
    });
    QVERIFY(r.abriu);

    QVERIFY(platform::DataPacket::isPacket(r.retorno.at(0)));
    const platform::DataPacket p = platform::DataPacket::fromVariant(r.retorno.at(0));
    QStringList campos;
    for (const platform::FieldDef& f : p.fields())
        campos << QStringLiteral("%1(%2)").arg(f.name).arg(f.size);
    // Names, sizes and order of the fields are all part of the contract with whoever reads the
    // packet. They are checked even for the Esc row, whose packet has no rows but still has its
    // fields.
    QCOMPARE(campos, (QStringList{"NRCOMANDA(10)", "NRSEQVENDA(10)", "NMCONSUMIDOR(50)", "CDVENDEDOR(4)",
                                  "NRENTREGAPEDVND(10)", "DSCOMANDA(50)", "CDCAIXA(3)"}));
    QStringList recebidas;
    for (const QVariantList& linha : p.rows()) {
        QStringList valoresLinha;
        // Null values turn into empty text, which is why missing couriers and delivery numbers
        // appear as "|||" in the expected lines.
        for (const QVariant& v : linha)
            valoresLinha << v.toString();
        recebidas << valoresLinha.join(QLatin1Char('|'));
    }
    QCOMPARE(recebidas, linhas);
    // The type is checked separately because an untouched slot would also convert to false and
    // pass as "no swap".
    QCOMPARE(r.retorno.at(1).typeId(), QMetaType::Bool);
    QCOMPARE(r.retorno.at(1).toBool(), troca);
    QCOMPARE(r.retorno.size(), 10);
}

// Walks through four refusals in one opening of the screen, gathering the notice after each, and
// shows that none of them closes it.
void TstTelaTrk04310::unknownCodeAndNothingMarkedKeepItOpen()
{
    QStringList avisos;
    bool aberto = false;
    roda({QStringLiteral("Saída do pedido"), true, false, QStringLiteral("0000001006")}, [&](QWidget* d) {
        auto* aviso = d->findChild<QLabel*>(QStringLiteral("lblAviso"));
        avisos << aviso->text(); // the clicked order came back meanwhile: not on the list
        auto* codigo = d->findChild<QLineEdit*>(QStringLiteral("edtPedido"));
        QTest::keyClicks(codigo, QStringLiteral("1005"));
        QTest::keyClick(codigo, Qt::Key_Return);
        avisos << aviso->text();
        // Ctrl+A selects what is in the box so that the next code replaces it, whatever the
        // refusal left there.
        QTest::keyClick(codigo, Qt::Key_A, Qt::ControlModifier);
        // Order 1002 exists but is out, so its notice names the courier and the way to show it,
        // unlike 1005, which is finished and merely not on the list.
        QTest::keyClicks(codigo, QStringLiteral("1002"));
        QTest::keyClick(codigo, Qt::Key_Return);
        avisos << aviso->text();
        QTest::keyClick(codigo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(codigo, Qt::Key_Delete);
        // With the box empty, Enter means confirm, and with nothing marked it must be refused.
        QTest::keyClick(codigo, Qt::Key_Return);
        avisos << aviso->text();
        // Read inside the lambda, because roda closes a screen left open with Esc right
        // afterwards.
        aberto = d->isVisible();
    });
    QVERIFY(aberto);
    QCOMPARE(avisos, (QStringList{QStringLiteral("Pedido 0000001006 não está na lista."),
                                  QStringLiteral("Pedido 1005 não está na lista."),
                                  QStringLiteral("Pedido 1002 já saiu com o entregador 0001 - Carlos Eduardo. Marque "
                                                 "\"Mostrar pedidos em rota\" para trocar o entregador."),
                                  QStringLiteral("Nenhum pedido marcado. Marque os pedidos ou tecle Esc para sair.")}));
}

// Calls the screen directly instead of through roda: the failure has to come before any dialog
// opens, so there is nothing to drive. The return slots must stay as empty as they were handed in.
void TstTelaTrk04310::withoutParameterFileRaises()
{
    QFile::remove(m_dir->filePath(ParametrosDemo::nomeArquivo()));
    QVariantList retorno(10);
    try {
        Pkg_Kbn07104::CriaTelaTrk04310({QStringLiteral("Saída do pedido"), true, false}, 2, retorno);
        QFAIL("no failure raised");
    } catch (const platform::Exception& e) {
        QVERIFY2(e.message().contains(QLatin1String("PARAMETROSZEL.CDS")), qPrintable(e.message()));
    }
    QCOMPARE(retorno, QVariantList(10));
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstTelaTrk04310)
#include "tst_telatrk04310.moc"
