// The dispatcher's marks: which orders are late (waiting to leave, or out
// too long) at a refresh's moment, the line that counts them, and on the
// screen the new orders a refresh brings until the operator looks.
#include "client/board/BoardAlerts.h"
#include "client/board/BoardAlertsRows.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Formats.h"
#include "tests/client/BoardOrders.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"

#include <QTest>

using BoardAlerts::Atraso;

// Checks the board's marks at two levels. The first tests give plain values to the BoardAlerts
// functions, or load small tables through QuadroDosAvisos, against a fixed moment, so their
// results don't hang on the clock. The last three open the real screen on a test database, change
// orders by SQL and call the refresh by hand. Across loads the order matters: each load is
// compared with the one before it, and new orders stay new until they are marked as seen.
Q_DECLARE_METATYPE(BoardAlerts::Atraso)

namespace {

// The settings the table-driven tests start from. The limits of 30 and 45 minutes differ, so a
// case that used the wrong one would show, and both appear word for word in the expected counting
// lines.
AvisosDoQuadro ligados()
{
    AvisosDoQuadro a;
    a.atrasos = true;
    a.minutosEspera = 30;
    a.minutosRota = 45;
    a.novos = true;
    return a;
}

// A board of the fields the marks read, at a fixed moment: orders are
// given as "A espera 40" (sold 40 minutes before it, not out yet) or
// "C saiu 50" (out for 50 minutes), or "=A" for the previous load's row of
// order A as the data service hands back a row that did not change: its
// very storage.
class QuadroDosAvisos {
public:
    // momento is built from agora, which works because agora is declared first: members are
    // initialised in the order of their declaration, not of this list.
    QuadroDosAvisos() : agora(QDateTime(QDate(2026, 12, 28), QTime(19, 0))), momento(agora)
    {
        using platform::FieldType;
        // The order of these fields is relied on below: carrega writes its rows by position, and
        // the tests read 1 as the order, 2 as the sale time and 3 as the departure. The sale time
        // is text without a date, the departure a full date-time.
        campos = {platform::makeField(QStringLiteral("CDCAIXA"), FieldType::Text, 3),
                  platform::makeField(QStringLiteral("NRSEQVENDA"), FieldType::Text, 10),
                  platform::makeField(QStringLiteral("DTVENDA"), FieldType::Text, 50),
                  platform::makeField(QStringLiteral("DTSAIDAVENDA"), FieldType::DateTime)};
        tabela.setDeclaredFields(campos);
    }

    // Loads the rows into the table and has the marks follow them; the orders that arrived.
    QStringList carrega(const QStringList& pedidos)
    {
        QList<QVariantList> linhas;
        // Collects this load's rows by order number, to become the "previous load" of the next
        // call. Copies of a QVariantList share their storage until one is written to, so a row
        // kept here and handed back later is still the same storage.
        QHash<QString, QVariantList> agoraPorPedido;
        for (const QString& p : pedidos) {
            if (p.startsWith(QLatin1Char('='))) {
                // An order that the previous load did not have would give an empty row here, so
                // "=X" may name just an order of the load right before.
                linhas << anteriores.value(p.mid(1));
                agoraPorPedido.insert(p.mid(1), linhas.last());
                continue;
            }
            const QStringList partes = p.split(QLatin1Char(' '));
            // Minutes are counted back from 19:00: "A espera 40" gives 18:20:00.
            const QDateTime quando = agora.addSecs(-60 * partes.at(2).toInt());
            const bool saiu = partes.at(1) == QLatin1String("saiu");
            // An order that is out was sold ten minutes before it left: "C saiu 50" left at 18:10
            // and was sold at 18:00.
            const QVariant venda = (saiu ? quando.addSecs(-600) : quando).toString(QStringLiteral("HH:mm:ss"));
            linhas << QVariantList{QStringLiteral("001"), partes.at(0), venda, saiu ? QVariant(quando) : QVariant()};
            agoraPorPedido.insert(partes.at(0), linhas.last());
        }
        // Replaced whole rather than added to, so an order that left the board can't be handed
        // back by a later load.
        anteriores = agoraPorPedido;
        const platform::DataPacket pacote(campos, linhas);
        tabela.loadPacket(pacote);
        // Taken before the marks see the new load. An order still unseen from an earlier load is
        // in both sets and so does not count as arriving again.
        const QSet<BoardAlerts::Chave> antes = marcas.novos();
        marcas.carrega(pacote.rows(), tabela, true);
        QStringList chegaram;
        const BoardAlerts::Colunas colunas(tabela);
        // Goes through all rows, not the visible ones, so a filter can't hide an arrival.
        for (int i = 0; i < tabela.allRowCount(); ++i) {
            const BoardAlerts::Chave k = BoardAlerts::chave(tabela, i, colunas);
            if (marcas.novos().contains(k) && !antes.contains(k))
                chegaram << tabela.rowValue(i, 1).toString();
        }
        return chegaram;
    }
    BoardAlerts::Contagem conta() const { return marcas.conta(tabela, momento, ligados()); }

    QDateTime agora;
    BoardAlerts::Momento momento;
    QList<platform::FieldDef> campos;
    platform::MemTable tabela;
    BoardAlerts::LinhasDoQuadro marcas;
    QHash<QString, QVariantList> anteriores;
};

// Finds the row by the order number shown in column 1, and gives -1 when the board doesn't show
// it. Rows can move at a refresh, so look the row up again each time instead of keeping its
// number.
int linhaDo(TfrmControleSaidaEnt* t, const QString& pedido)
{
    for (int r = 0; r < t->dtsControlEntrega->rowCount(); ++r)
        if (t->dtsControlEntrega->index(r, 1).data().toString() == pedido)
            return r;
    return -1;
}

} // namespace

// QTest runs the private slots in the order they stand here; a slot ending in _data isn't run as a
// test but supplies the rows for the one it is named after.
class TstAlerts : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so the regional formats of the machine can't change
    // a result.
    void init() { platform::setRegionalFormats(platform::fallbackRegionalFormats()); }
    void lateness_data();
    void lateness();
    void countingLine_data();
    void countingLine();
    void marksFollowTheRowsAcrossLoads_data();
    void marksFollowTheRowsAcrossLoads();
    void manyOrdersLeavingAtOnceKeepTheMarks();
    void screenMarksAndCountsLateOrders();
    void newOrdersStayMarkedUntilSeen();
    void storeWithoutTheSettingsSeesTheBoardAsAlways();
};

// The cases sit on both sides of each limit, around midnight, and on values that can't be judged,
// which must come out as on time rather than late.
void TstAlerts::lateness_data()
{
    QTest::addColumn<QVariant>("venda");
    QTest::addColumn<QVariant>("saida");
    QTest::addColumn<QString>("agora");
    QTest::addColumn<bool>("ligado");
    QTest::addColumn<Atraso>("esperado");
    const QVariant semSaida{};
    const auto saida = [](const char* t) { return QVariant(QDateTime::fromString(QLatin1String(t), Qt::ISODate)); };
    QTest::newRow("waiting 31 min") << QVariant("19:00:00") << semSaida << "2026-12-28T19:31:00" << true
                                    << Atraso::EsperaLonga;
    QTest::newRow("waiting 30 min: not more than")
        << QVariant("19:00:00") << semSaida << "2026-12-28T19:30:00" << true << Atraso::NoPrazo;
    QTest::newRow("waiting 29 min") << QVariant("19:00:00") << semSaida << "2026-12-28T19:29:59" << true
                                    << Atraso::NoPrazo;
    // The sale time has no date: 23:50 seen at 00:25 has to be taken as yesterday's, which makes
    // 35 minutes.
    QTest::newRow("sold before midnight")
        << QVariant("23:50:00") << semSaida << "2026-12-29T00:25:00" << true << Atraso::EsperaLonga;
    // The counterpart of the case before: 00:20 seen at 00:25 is five minutes, not a day and five.
    QTest::newRow("sold just now, after midnight")
        << QVariant("00:20:00") << semSaida << "2026-12-29T00:25:00" << true << Atraso::NoPrazo;
    QTest::newRow("out 46 min") << QVariant("18:00:00") << saida("2026-12-28T19:00:00") << "2026-12-28T19:46:00" << true
                                << Atraso::RotaLonga;
    // Once an order is out, the departure alone decides: this one was sold 164 minutes ago but has
    // been out for 44.
    QTest::newRow("out 44 min, sold long ago")
        << QVariant("17:00:00") << saida("2026-12-28T19:00:00") << "2026-12-28T19:44:00" << true << Atraso::NoPrazo;
    QTest::newRow("out since yesterday") << QVariant("18:00:00") << saida("2026-12-27T23:50:00")
                                         << "2026-12-28T00:40:00" << true << Atraso::RotaLonga;
    // The departure lies an hour in the future, as when another terminal's clock runs ahead; a
    // negative time out is not late.
    QTest::newRow("departure ahead of this clock")
        << QVariant("18:00:00") << saida("2026-12-28T20:00:00") << "2026-12-28T19:00:00" << true << Atraso::NoPrazo;
    QTest::newRow("no sale time") << QVariant() << semSaida << "2026-12-28T19:31:00" << true << Atraso::NoPrazo;
    QTest::newRow("damaged sale time") << QVariant("25:61:00") << semSaida << "2026-12-28T19:31:00" << true
                                       << Atraso::NoPrazo;
    // 571 minutes of waiting, far past the limit, so nothing but the switch keeps this order
    // unmarked.
    QTest::newRow("store did not ask") << QVariant("10:00:00") << semSaida << "2026-12-28T19:31:00" << false
                                       << Atraso::NoPrazo;
}

void TstAlerts::lateness()
{
    QFETCH(QVariant, venda);
    QFETCH(QVariant, saida);
    QFETCH(QString, agora);
    QFETCH(bool, ligado);
    QFETCH(Atraso, esperado);
    AvisosDoQuadro a = ligados();
    a.atrasos = ligado;
    const BoardAlerts::Momento momento(QDateTime::fromString(agora, Qt::ISODate));
    QCOMPARE(BoardAlerts::atraso(venda, saida, momento, a), esperado);
}

// A part with a count of zero is left out along with its separator, and one new order is worded
// differently from several.
void TstAlerts::countingLine_data()
{
    QTest::addColumn<int>("esperando");
    QTest::addColumn<int>("emRota");
    QTest::addColumn<int>("novos");
    QTest::addColumn<bool>("soAtrasos");
    QTest::addColumn<QString>("linha");
    QTest::newRow("all three") << 3 << 2 << 1 << false
                               << "3 aguardando há mais de 30 min · 2 em rota há mais de 45 min · 1 pedido novo";
    QTest::newRow("only out") << 0 << 4 << 0 << false << "4 em rota há mais de 45 min";
    QTest::newRow("new ones") << 0 << 0 << 5 << false << "5 pedidos novos";
    QTest::newRow("nothing to say") << 0 << 0 << 0 << false << "";
    // The five new orders are counted but must not be named, since the setting for them is off.
    QTest::newRow("new ones the store did not ask for") << 1 << 0 << 5 << true << "1 aguardando há mais de 30 min";
}

void TstAlerts::countingLine()
{
    QFETCH(int, esperando);
    QFETCH(int, emRota);
    QFETCH(int, novos);
    QFETCH(bool, soAtrasos);
    QFETCH(QString, linha);
    AvisosDoQuadro a = ligados();
    a.novos = !soAtrasos;
    QCOMPARE(BoardAlerts::linha({esperando, emRota, novos}, a), linha);
}

void TstAlerts::marksFollowTheRowsAcrossLoads_data()
{
    QTest::addColumn<QStringList>("segunda");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<int>("esperando");
    QTest::addColumn<int>("emRota");
    QTest::addColumn<QStringList>("chegaram");
    // The first load: A waits too long, B not yet; C is out too long, D not yet.
    QTest::newRow("nothing changed") << QStringList{"=A", "=B", "=C", "=D"} << "" << 1 << 1 << QStringList{};
    // B goes from five minutes of waiting to 50 minutes out, so it joins C while A still waits.
    QTest::newRow("B left, changed in place")
        << QStringList{"=A", "B saiu 50", "=C", "=D"} << "" << 1 << 2 << QStringList{};
    QTest::newRow("A left just now") << QStringList{"A saiu 2", "=B", "=C", "=D"} << "" << 0 << 1 << QStringList{};
    QTest::newRow("D out too long now") << QStringList{"=A", "=B", "=C", "D saiu 46"} << "" << 1 << 2 << QStringList{};
    // E is put in the middle, so the rows after it shift by one and can't be matched by position.
    // At 35 minutes it is both new and late.
    QTest::newRow("an order came in") << QStringList{"=A", "=B", "E espera 35", "=C", "=D"} << "" << 2 << 1
                                      << QStringList{"E"};
    // C leaves as E comes in: the number of rows stays at four, so a comparison of sizes alone
    // would miss both changes.
    QTest::newRow("one came in, one left the board")
        << QStringList{"=A", "=B", "=D", "E espera 1"} << "" << 1 << 0 << QStringList{"E"};
    // Same values in fresh storage: the orders must be recognised by their key, or all four would
    // seem to have arrived.
    QTest::newRow("every row read anew, same values")
        << QStringList{"A espera 40", "B espera 5", "C saiu 50", "D saiu 10"} << "" << 1 << 1 << QStringList{};
    QTest::newRow("rows in another order") << QStringList{"=D", "=C", "=B", "=A"} << "" << 1 << 1 << QStringList{};
    // A and C are late too, but the filter hides them, so B alone is counted.
    QTest::newRow("with a filter on") << QStringList{"=A", "B saiu 50", "=C", "=D"} << "NRSEQVENDA = 'B'" << 0 << 1
                                      << QStringList{};
}

void TstAlerts::marksFollowTheRowsAcrossLoads()
{
    QFETCH(QStringList, segunda);
    QFETCH(QString, filtro);
    QFETCH(int, esperando);
    QFETCH(int, emRota);
    QFETCH(QStringList, chegaram);
    QuadroDosAvisos q;
    // The first load is the starting point: none of its four orders counts as new, though none was
    // known before.
    QCOMPARE(q.carrega({"A espera 40", "B espera 5", "C saiu 50", "D saiu 10"}), QStringList{});
    QCOMPARE(q.conta().esperando, 1);
    QCOMPARE(q.conta().emRota, 1);
    QCOMPARE(q.carrega(segunda), chegaram);
    if (!filtro.isEmpty()) {
        q.tabela.setFilter(filtro);
        q.tabela.setFiltered(true);
    }
    const BoardAlerts::Contagem c = q.conta();
    QCOMPARE(c.esperando, esperando);
    QCOMPARE(c.emRota, emRota);
    QCOMPARE(c.novos, int(chegaram.size()));
    // Each row's mark as the grid shows it agrees with the count.
    int esperandoNasLinhas = 0, emRotaNasLinhas = 0;
    // Counts over again from the visible rows, each judged on its own, so that marks kept from an
    // earlier load can't drift from what the rows say now.
    for (int v = 0; v < q.tabela.recordCount(); ++v) {
        const int i = q.tabela.visibleRowIndex(v);
        const Atraso a = BoardAlerts::atraso(q.tabela.rowValue(i, 2), q.tabela.rowValue(i, 3), q.momento, ligados());
        esperandoNasLinhas += a == Atraso::EsperaLonga;
        emRotaNasLinhas += a == Atraso::RotaLonga;
    }
    QCOMPARE(esperandoNasLinhas, esperando);
    QCOMPARE(emRotaNasLinhas, emRota);
    // Still new on the next load until seen; then no more.
    const QStringList terceira = [&] {
        QStringList l;
        for (const QString& p : segunda)
            l << QLatin1Char('=') + (p.startsWith(QLatin1Char('=')) ? p.mid(1) : p.section(QLatin1Char(' '), 0, 0));
        return l;
    }();
    QCOMPARE(q.carrega(terceira), QStringList{});
    QCOMPARE(q.conta().novos, int(chegaram.size()));
    // Being seen is what ends a mark; the load just before it left the count as it was.
    q.marcas.vistos();
    QCOMPARE(q.conta().novos, 0);
    QVERIFY(q.marcas.novos().isEmpty());
}

void TstAlerts::manyOrdersLeavingAtOnceKeepTheMarks()
{
    // 300 orders, the first 200 leave the board at once and one order
    // changes in place far behind them: the rows kept are still known.
    QuadroDosAvisos q;
    QStringList primeira, segunda;
    for (int i = 0; i < 300; ++i) {
        const QString nr = QString::number(1000 + i);
        primeira << nr + (i % 3 == 0 ? QStringLiteral(" espera 40") : QStringLiteral(" saiu 10"));
        if (i == 250)
            segunda << nr + QStringLiteral(" saiu 50");
        else if (i >= 200)
            segunda << QLatin1Char('=') + nr;
    }
    q.carrega(primeira);
    // Every third of the 300 orders waits 40 minutes: 100 of them. The rest have been out for 10,
    // within the limit.
    QCOMPARE(q.conta().esperando, 100);
    QCOMPARE(q.carrega(segunda), QStringList{});
    // Of 1200..1299, 1201, 1204, …, 1297 wait (33 of them); 1250 is out too long.
    QCOMPARE(q.conta().esperando, 33);
    QCOMPARE(q.conta().emRota, 1);
    // 100 is the size of the second load, in which 99 rows come back in their old storage and one
    // is new.
    QVERIFY2(q.marcas.lidas() < 100, qPrintable(QString::number(q.marcas.lidas())));
    // And a new one after them.
    segunda.replaceInStrings(QStringLiteral("1250 saiu 50"), QStringLiteral("=1250"));
    // The << adds the order to segunda itself before it is loaded. 1250 is now written with "=",
    // because its changed row has become the previous one.
    QCOMPARE(q.carrega(segunda << QStringLiteral("2000 espera 1")), QStringList{"2000"});
}

void TstAlerts::screenMarksAndCountsLateOrders()
{
    // 11 sold 40 minutes ago, 12 five minutes ago, 21 and 22 out since 2024.
    ScreenFixture f({{"IDAVISOATRASO", "S"}, {"QTDMINESPERASAI", "30"}, {"QTDMINATRASOENT", "45"}},
                    DeliveryOrders::quadro() + QStringLiteral(R"sql(
UPDATE VENDA SET DTVENDA = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-40 minutes') WHERE NRSEQVENDA = '11';
UPDATE VENDA SET DTVENDA = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-5 minutes') WHERE NRSEQVENDA = '12';
UPDATE VENDA SET CDBAIRRO = 'B2' WHERE NRSEQVENDA = '12';
UPDATE COMANDAVEN SET CDBAIRRO = 'B2' WHERE NRCOMANDA = '12';
)sql"));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 4);
    QCOMPARE(t->lblAvisos->text(), QStringLiteral("1 aguardando há mais de 30 min · 2 em rota há mais de 45 min"));
    QVERIFY(t->lblAvisos->isVisibleTo(t));
    // Asks the model for the mark by its own role, the way the grid gets it, and finds the row
    // anew on each call.
    const auto atraso = [t](const char* pedido) {
        return t->dtsControlEntrega->index(linhaDo(t, QLatin1String(pedido)), 3).data(BoardModel::kPapelAtraso).toInt();
    };
    QCOMPARE(atraso("11"), int(Atraso::EsperaLonga));
    QCOMPARE(atraso("12"), int(Atraso::NoPrazo));
    QCOMPARE(atraso("21"), int(Atraso::RotaLonga));
    // The red and blue stay as they are.
    QCOMPARE(t->dtsControlEntrega->index(linhaDo(t, "11"), 1).data(Qt::ForegroundRole).value<QColor>(),
             QColor(255, 0, 0));

    // Narrowed to Zona Sul (12 alone): the line counts what the board shows.
    t->cdsConfigComanda->setFilter(QStringLiteral("CDREGIAOMUNI = '02'"));
    // The filter takes effect here, not when its text is set.
    t->cdsConfigComanda->setFiltered(true);
    QCOMPARE(t->cdsConfigComanda->recordCount(), 1);
    // Order 12 has waited five minutes, so nothing on the narrowed board is late and the line
    // disappears.
    QCOMPARE(t->lblAvisos->text(), QString());
    QVERIFY(!t->lblAvisos->isVisibleTo(t));
    // And across a refresh with the filter on.
    t->Timer1Timer();
    QCOMPARE(t->lblAvisos->text(), QString());
    t->cdsConfigComanda->setFiltered(false);
    // Taking the filter off must bring the line back at once, without a refresh in between.
    QCOMPARE(t->lblAvisos->text(), QStringLiteral("1 aguardando há mais de 30 min · 2 em rota há mais de 45 min"));

    // 11 leaves (out since 2024) while the other rows stay as they were:
    // the refresh judges its row again.
    f.executaSql(QStringLiteral(R"sql(
UPDATE VENDA SET DTSAIDAVENDA = '2024-05-10 20:00:00', NRENTREGAPEDVND = '0001000006' WHERE NRSEQVENDA = '11';
UPDATE COMANDAVEN SET IDSTCOMANDA = '5', DTSAIDACMD = '2024-05-10 20:00:00' WHERE NRCOMANDA = '11';
)sql"));
    t->Timer1Timer();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 4);
    QCOMPARE(atraso("11"), int(Atraso::RotaLonga));
    // 11 has joined 21 and 22, and with 12 still within its time the waiting part drops out.
    QCOMPARE(t->lblAvisos->text(), QStringLiteral("3 em rota há mais de 45 min"));
}

void TstAlerts::newOrdersStayMarkedUntilSeen()
{
    ScreenFixture f({{"IDAVISONOVOPED", "S"}}, DeliveryOrders::quadro());
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->lblAvisos->text(), QString()); // the first load brings nothing new
    BoardOrders::Pedido p;
    p.nr = QStringLiteral("13");
    p.dsComanda = QStringLiteral("DLV_13");
    // The overload for a single order is used because the one for a list would insert the cities
    // and regions again, which the database already has.
    f.executaSql(BoardOrders::sql(p));
    t->Timer1Timer();
    QCOMPARE(t->lblAvisos->text(), QStringLiteral("1 pedido novo"));
    const auto novo = [t](const char* pedido) {
        return t->dtsControlEntrega->index(linhaDo(t, QLatin1String(pedido)), 2).data(BoardModel::kPapelNovo).toBool();
    };
    QVERIFY(novo("13"));
    QVERIFY(!novo("11"));
    // Another refresh before the operator looked: still new.
    t->Timer1Timer();
    QVERIFY(novo("13"));
    // A key on the screen: seen.
    t->show();
    // The window has to be up before a key is sent to it, which the earlier steps, reading just
    // the model and the label, did not need.
    QVERIFY(QTest::qWaitForWindowExposed(t));
    t->activateWindow();
    QTest::keyClick(t->dbgControlEntrega, Qt::Key_Down);
    QVERIFY(!novo("13"));
    QCOMPARE(t->lblAvisos->text(), QString());
    // The refresh after the key finds 13 still on the board and must not mark it again.
    t->Timer1Timer();
    QVERIFY(!novo("13"));
}

void TstAlerts::storeWithoutTheSettingsSeesTheBoardAsAlways()
{
    ScreenFixture f({}, DeliveryOrders::quadro());
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Both marks would have a cause here, with 21 and 22 out since 2024 and 13 about to arrive, so
    // the checks below depend on the switches being off.
    QVERIFY(!t->Avisos.atrasos && !t->Avisos.novos);
    BoardOrders::Pedido p;
    p.nr = QStringLiteral("13");
    p.dsComanda = QStringLiteral("DLV_13");
    f.executaSql(BoardOrders::sql(p));
    t->Timer1Timer();
    QVERIFY(!t->lblAvisos->isVisibleTo(t));
    for (int r = 0; r < t->dtsControlEntrega->rowCount(); ++r) {
        QCOMPARE(t->dtsControlEntrega->index(r, 1).data(BoardModel::kPapelAtraso).toInt(), int(Atraso::NoPrazo));
        QVERIFY(!t->dtsControlEntrega->index(r, 1).data(BoardModel::kPapelNovo).toBool());
    }
}

// Supplies main() and runs the class above. The .moc include after it is needed because a class
// with Q_OBJECT is declared in a .cpp file; without it the test would not link.
QTEST_MAIN(TstAlerts)
#include "tst_alerts.moc"
