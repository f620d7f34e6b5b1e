// The dispatcher's marks: which orders are late (waiting to leave, or out
// too long) at a refresh's moment, the line that counts them, and on the
// screen the new orders a refresh brings until the operator looks.
#include "client/board/BoardAlerts.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Formats.h"
#include "tests/client/BoardOrders.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"

#include <QTest>

using BoardAlerts::Atraso;

Q_DECLARE_METATYPE(BoardAlerts::Atraso)

namespace {

AvisosDoQuadro ligados()
{
    AvisosDoQuadro a;
    a.atrasos = true;
    a.minutosEspera = 30;
    a.minutosRota = 45;
    a.novos = true;
    return a;
}

int linhaDo(TfrmControleSaidaEnt* t, const QString& pedido)
{
    for (int r = 0; r < t->dtsControlEntrega->rowCount(); ++r)
        if (t->dtsControlEntrega->index(r, 1).data().toString() == pedido)
            return r;
    return -1;
}

} // namespace

class TstAlerts : public QObject {
    Q_OBJECT
private slots:
    void init() { platform::setRegionalFormats(platform::fallbackRegionalFormats()); }
    void lateness_data();
    void lateness();
    void countingLine_data();
    void countingLine();
    void screenMarksAndCountsLateOrders();
    void newOrdersStayMarkedUntilSeen();
    void storeWithoutTheSettingsSeesTheBoardAsAlways();
};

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
    QTest::newRow("sold before midnight")
        << QVariant("23:50:00") << semSaida << "2026-12-29T00:25:00" << true << Atraso::EsperaLonga;
    QTest::newRow("sold just now, after midnight")
        << QVariant("00:20:00") << semSaida << "2026-12-29T00:25:00" << true << Atraso::NoPrazo;
    QTest::newRow("out 46 min") << QVariant("18:00:00") << saida("2026-12-28T19:00:00") << "2026-12-28T19:46:00" << true
                                << Atraso::RotaLonga;
    QTest::newRow("out 44 min, sold long ago")
        << QVariant("17:00:00") << saida("2026-12-28T19:00:00") << "2026-12-28T19:44:00" << true << Atraso::NoPrazo;
    QTest::newRow("out since yesterday") << QVariant("18:00:00") << saida("2026-12-27T23:50:00")
                                         << "2026-12-28T00:40:00" << true << Atraso::RotaLonga;
    QTest::newRow("departure ahead of this clock")
        << QVariant("18:00:00") << saida("2026-12-28T20:00:00") << "2026-12-28T19:00:00" << true << Atraso::NoPrazo;
    QTest::newRow("no sale time") << QVariant() << semSaida << "2026-12-28T19:31:00" << true << Atraso::NoPrazo;
    QTest::newRow("damaged sale time") << QVariant("25:61:00") << semSaida << "2026-12-28T19:31:00" << true
                                       << Atraso::NoPrazo;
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
    t->cdsConfigComanda->setFiltered(true);
    QCOMPARE(t->cdsConfigComanda->recordCount(), 1);
    QCOMPARE(t->lblAvisos->text(), QString());
    QVERIFY(!t->lblAvisos->isVisibleTo(t));
    // And across a refresh with the filter on.
    t->Timer1Timer();
    QCOMPARE(t->lblAvisos->text(), QString());
    t->cdsConfigComanda->setFiltered(false);
    QCOMPARE(t->lblAvisos->text(), QStringLiteral("1 aguardando há mais de 30 min · 2 em rota há mais de 45 min"));
}

void TstAlerts::newOrdersStayMarkedUntilSeen()
{
    ScreenFixture f({{"IDAVISONOVOPED", "S"}}, DeliveryOrders::quadro());
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    QCOMPARE(t->lblAvisos->text(), QString()); // the first load brings nothing new
    BoardOrders::Pedido p;
    p.nr = QStringLiteral("13");
    p.dsComanda = QStringLiteral("DLV_13");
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
    QVERIFY(QTest::qWaitForWindowExposed(t));
    t->activateWindow();
    QTest::keyClick(t->dbgControlEntrega, Qt::Key_Down);
    QVERIFY(!novo("13"));
    QCOMPARE(t->lblAvisos->text(), QString());
    t->Timer1Timer();
    QVERIFY(!novo("13"));
}

void TstAlerts::storeWithoutTheSettingsSeesTheBoardAsAlways()
{
    ScreenFixture f({}, DeliveryOrders::quadro());
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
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

QTEST_MAIN(TstAlerts)
#include "tst_alerts.moc"
