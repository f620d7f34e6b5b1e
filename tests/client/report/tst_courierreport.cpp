// The couriers' report on a real SQLite file: one day of branch 0001, store
// 01, with four couriers who went out and one who did not. What the fixture
// holds, and why:
//   Ana   E1: sales 1 and 2, one restaurant sale R1 (its movements must count
//             once): cash 100,00 with change 20,50 and a card 40,00; 30 min.
//         E2: sale 3, cash 30,00 and the fee 6,00 paid apart ("T", cash);
//             50 min, late by 5.
//   Bia   E3: cash 50,00, change 5,25; 40 min.  E4: card 25,00 and voucher
//             12,00, a movement of another kind; still out since 22:00.
//   Caio  E5: card 33,00; 20 min.  E6: arrival before departure (another
//         terminal's clock), cash 10,00.  E7: cash 20,00, change 2,00; 30 min.
//   Dora  E8: sale 9 back at 20:30; sale 10 never arrived, its ticket closed
//             at 21:00 (the trip ends then: 60 min, sale 10 late by 15).
//   Duda  no trip.
// Left out: a cancelled sale, another store's, another branch's, departures
// of the day before and after. Fees: 5,00 (sale 1), 6,00, 4,00 + 4,00, 3,00
// three times. Every figure below is worked out by hand from these rows.
#include "client/report/CourierReport.h"
#include "client/report/CourierReportCsv.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "platform/ControlCharacters.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "platform/MemTable.h"
#include "suite/host/ParametrosDemo.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/HostileText.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using CourierReport::Ajustes;
using CourierReport::Entregador;
using CourierReport::Relatorio;

namespace {

// Trip expectations are built from this date, but the paper, CSV and period tests also spell it
// out as text, such as 10/06/2026 and 2026-06-10. Changing it here means changing those literals
// too.
const QDate kDia(2026, 6, 10);
// Handed to the load as the present moment, so a trip still out is measured the same on any
// machine: E4 left at 22:00 and counts 60 minutes at 23:00.
const QDateTime kAgora(kDia, QTime(23, 0));
const QString kFilial = QStringLiteral("0001");
const QString kLoja = QStringLiteral("01");

// Builds the timestamp text stored in the tables, with dias moving it to a neighbouring day:
// em("23:59:59", -1) gives 2026-06-09 23:59:59.000. The seconds are required, since a text such as
// "18:00" does not match the format and QDateTime would quietly fall back to midnight.
QString em(const char* hora, int dias = 0)
{
    return QDateTime(kDia.addDays(dias), QTime::fromString(QLatin1String(hora), QStringLiteral("HH:mm:ss")))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A courier is two rows tied by the operator code. The name goes into both, but the active flag
// exists only on the operator row, so leaving Zeca out depends on that link.
void courier(ServerDatabase& db, const char* codigo, const char* nome, const char* operador, const char* ativo)
{
    db.insert("OPERADOR",
              {{"CDOPERADOR", operador}, {"NMOPERADOR", nome}, {"CDSENHOPER", "1"}, {"IDOPERATIVO", ativo}});
    db.insert("VENDEDOR", {{"CDVENDEDOR", codigo}, {"NMFANVEN", nome}, {"CDOPERADOR", operador}, {"CDFILIAL", "0001"}});
}

// Filled by position in addDay, so the order of the fields matters. The defaults let an ordinary
// sale stop after its arrival or fee, while the excluded ones go on to name another branch, store
// or situation.
struct Venda {
    // Must be numeric, because sale() also derives the order's label from it.
    const char* seq;
    const char* vendedor;
    // Sales of one courier with the same value make one trip, as sales 1 and 2 do with E1.
    const char* entrega;
    // The key to the payments. Two sales may share it, and then they share the same movements.
    const char* vendaRest;
    QString saida, chegada; // chegada empty: none recorded
    double taxa = 0;
    const char* filial = "0001";
    const char* loja = "01";
    const char* situacao = "O";
};

// Inserts one sale row. Payments are added separately through movement(), so a sale such as 15 can
// exist with no money at all.
void sale(ServerDatabase& db, const Venda& v)
{
    // The label is the sale number plus ten: sale 1 gets DLV_11 and the ticket number 11. Keeping
    // the two apart shows whether a report prints the label or the sale number.
    const QString rotulo = QStringLiteral("DLV_%1").arg(10 + QString::fromLatin1(v.seq).toInt());
    QVariantMap linha{{"CDFILIAL", v.filial},       {"CDCAIXA", "001"},
                      {"NRSEQVENDA", v.seq},        {"CDLOJA", v.loja},
                      {"NRVENDAREST", v.vendaRest}, {"NRCOMANDAVND", rotulo.mid(4)},
                      {"DSCOMANDAVND", rotulo},     {"IDSITUVENDA", v.situacao},
                      {"CDVENDEDOR", v.vendedor},   {"NRENTREGAPEDVND", v.entrega},
                      {"DTSAIDAVENDA", v.saida},    {"VRTXSEVENDA", v.taxa}};
    // Without an arrival the column is left out of the row altogether, rather than filled with an
    // empty text.
    if (!v.chegada.isEmpty())
        linha.insert("DTCHEGAVENDA", v.chegada);
    db.insert("VENDA", linha);
}

// A delivery-desk movement of a restaurant sale.
void movement(ServerDatabase& db, const char* vendaRest, const char* n, const char* tipo, double valor,
              const char* rece, const char* filial = "0001")
{
    // The row names the branch and the restaurant sale but no single sale number. That is why R1's
    // movements are reachable from both sale 1 and sale 2, and why the report has to count them
    // once.
    db.insert("MOVCAIXADLV", {{"CDFILIAL", filial},
                              {"NRVENDAREST", vendaRest},
                              {"NRSEQMOVDLV", n},
                              {"CDTIPORECE", rece},
                              {"IDTIPOMOVIVEDLV", tipo},
                              {"VRMOVIVENDDLV", valor}});
}

// Fills a fresh database; each test that needs the day creates its own. Orders that belong to the
// report are 3 for Ana, 2 for Bia, 3 for Caio and 2 for Dora, 10 in all, and many totals below
// rest on that.
void addDay(ServerDatabase& db)
{
    courier(db, "0001", "Ana", "101", "A");
    courier(db, "0002", "Bia", "102", "A");
    courier(db, "0003", "Caio", "103", "A");
    // The quotes and the semicolon force quoting in the CSV. Her code is higher than Duda's while
    // her name comes first, so a list sorted by code would fail the check on the names.
    courier(db, "0005", "Dora \"Flash\"; Lima", "105", "A");
    courier(db, "0004", "Duda", "104", "A"); // no trip that day
    courier(db, "0009", "Zeca", "109", "I"); // inactive: not offered, no trip
    // The code and the kind are separate columns: movements point to the code, such as "04", while
    // the cash setting lists kinds, such as "4". Mixing them up would find no cash.
    db.insert("TIPORECE", {{"CDTIPORECE", "01"}, {"NMTIPORECE", "Cartão"}, {"IDTIPORECE", "1"}});
    db.insert("TIPORECE", {{"CDTIPORECE", "03"}, {"NMTIPORECE", "Vale"}, {"IDTIPORECE", "3"}});
    db.insert("TIPORECE", {{"CDTIPORECE", "04"}, {"NMTIPORECE", "Dinheiro"}, {"IDTIPORECE", "4"}});

    sale(db, {"1", "0001", "E1", "R1", em("18:00:00"), em("18:30:00"), 5.00});
    // Same trip and same restaurant sale as sale 1, with no fee of its own. Counting R1 per sale
    // would double Ana's 100,00 and 40,00.
    sale(db, {"2", "0001", "E1", "R1", em("18:00:00"), em("18:30:00")});
    movement(db, "R1", "001", "E", 100.00, "04");
    movement(db, "R1", "002", "S", 20.50, "04");
    movement(db, "R1", "003", "E", 40.00, "01");
    sale(db, {"3", "0001", "E2", "R3", em("19:00:00"), em("19:50:00"), 6.00});
    movement(db, "R3", "001", "E", 30.00, "04");
    // The fee paid apart is money in the courier's hand, so it raises E2's cash from 30,00 to
    // 36,00. It is also the amount in the sale's fee column, which is totalled separately.
    movement(db, "R3", "002", "T", 6.00, "04");

    sale(db, {"4", "0002", "E3", "R4", em("18:10:00"), em("18:50:00"), 4.00});
    movement(db, "R4", "001", "E", 50.00, "04");
    movement(db, "R4", "002", "S", 5.25, "04");
    // It has neither an arrival nor a closed ticket, which is what keeps the trip open. Compare
    // sale 10, which also has no arrival but does have a ticket.
    sale(db, {"5", "0002", "E4", "R5", em("22:00:00"), QString(), 4.00});
    movement(db, "R5", "001", "E", 25.00, "01");
    movement(db, "R5", "002", "E", 12.00, "03");
    // Booked under the cash code on purpose: if the movement type were ignored, Bia's cash would
    // come to 149,00 instead of 50,00.
    movement(db, "R5", "003", "X", 99.00, "04"); // no kind the report knows

    sale(db, {"6", "0003", "E5", "R6", em("20:00:00"), em("20:20:00"), 3.00});
    movement(db, "R6", "001", "E", 33.00, "01");
    // Taken as it stands this trip would last minus 59 minutes. Its 10,00 in cash still counts for
    // Caio; only the times are set aside.
    sale(db, {"7", "0003", "E6", "R7", em("20:30:00"), em("19:31:00"), 3.00});
    movement(db, "R7", "001", "E", 10.00, "04");
    sale(db, {"8", "0003", "E7", "R8", em("21:15:00"), em("21:45:00"), 3.00});
    movement(db, "R8", "001", "E", 20.00, "04");
    movement(db, "R8", "002", "S", 2.00, "04");

    sale(db, {"9", "0005", "E8", "R9", em("20:00:00"), em("20:30:00")});
    movement(db, "R9", "001", "E", 20.00, "04");
    sale(db, {"10", "0005", "E8", "R10", em("20:00:00"), QString()});
    movement(db, "R10", "001", "E", 15.00, "04");
    movement(db, "R10", "002", "S", 5.00, "04");
    // The ticket of sale 10, matched by branch, restaurant sale and label. Its closing time stands
    // in for the missing arrival; without this row, E8 would still be out at 23:00.
    db.insert("COMANDAVEN", {{"CDFILIAL", "0001"},
                             {"NRVENDAREST", "R10"},
                             {"NRCOMANDA", "20"},
                             {"CDLOJA", "01"},
                             {"DSCOMANDA", "DLV_20"},
                             {"IDSTCOMANDA", "X"},
                             {"DTSAIDACMD", em("21:00:00")}});

    // Left out of the day's report.
    sale(db, {"11", "0001", "E9", "R11", em("19:00:00"), em("19:30:00"), 0, "0001", "01", "C"});
    // The excluded sales carry large, distinct amounts, so a wrong total hints at which filter let
    // a row through: 999 for the cancelled one, 888 for the store, 777 for the branch.
    movement(db, "R11", "001", "E", 999.00, "04");
    sale(db, {"12", "0001", "E10", "R12", em("19:00:00"), em("19:30:00"), 0, "0001", "02"});
    movement(db, "R12", "001", "E", 888.00, "04");
    sale(db, {"13", "0001", "E11", "R13", em("19:00:00"), em("19:30:00"), 0, "0002"});
    // The movement is booked in branch 0002 as well, so the sale and its payment belong together
    // there and neither may reach branch 0001.
    movement(db, "R13", "001", "E", 777.00, "04", "0002");
    // It leaves one second before the day and arrives within it. The day is decided by the
    // departure, so this trip belongs to the day before.
    sale(db, {"14", "0001", "E12", "R14", em("23:59:59", -1), em("00:20:00")});
    movement(db, "R14", "001", "E", 70.00, "04");
    // It leaves exactly at midnight, which tests the upper edge: the day's range must stop before
    // 00:00 of the next day.
    sale(db, {"15", "0001", "E13", "R15", em("00:00:00", 1), QString()});
}

// Finds a courier by the start of the name, so "Dora" is enough for the long one. The result
// refers into the report, which must outlive it; callers therefore keep the report in a local
// variable first. A missing name ends the whole test program, not just the current test.
const Entregador& de(const Relatorio& r, const QString& nome)
{
    for (const Entregador& e : r.entregadores)
        if (e.nome.startsWith(nome))
            return e;
    qFatal("no courier %s", qPrintable(nome));
}

// Trip durations are kept in seconds, so minutos(40) is 2400.
qint64 minutos(int m)
{
    return qint64(m) * 60;
}

// The usual load: the same date at both ends, with the default settings unless a test passes its
// own.
Relatorio doDia(const Ajustes& ajustes = {})
{
    return CourierReportLoad::carrega(kFilial, kLoja, kDia, kDia, ajustes, QString(), kAgora);
}

// Takes the fields through an in-memory table, as a screen holding the parameters would have them.
// The table is placed on its first record before the settings are read from it.
Ajustes ajustesDaTabela(const QVariantMap& campos)
{
    platform::MemTable t(QStringLiteral("cdsParametrosZel"));
    t.setData(ParametrosDemo::pacote(campos).toVariant());
    t.first();
    return CourierReport::ajustesDe(t);
}

} // namespace

// Most tests follow one path: rows go into a fresh database, the load turns them into a report,
// and the figures, the paper text or the CSV are checked against sums done by hand. Nothing passes
// from one test to the next except the temporary folder, which init() tidies, and the message
// recorder, which cleanup() checks.
class TestCourierReport : public QObject {
    Q_OBJECT

private slots:
    // Qt calls this before every test function and again before every data row.
    void init()
    {
        // Expected texts use day/month/year and a decimal comma, so the formats are fixed here
        // instead of being taken from the machine.
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        QVERIFY(m_host.isValid());
        // Points the program's own folder at the temporary one, so the parameter file is looked up
        // there and not beside the real executable.
        platform::setHostExecutableOverride(m_host.path());
        // The folder lasts for the whole run, so a parameter file saved by one data row would
        // otherwise still be there for the next.
        QFile::remove(m_host.filePath(QStringLiteral("PARAMETROSZEL.CDS")));
    }
    void cleanup()
    {
        platform::setHostExecutableOverride(QString());
        // A message a failing load shows is recorded, never left waiting for a click.
        QVERIFY2(m_presenter->count() == 0, qPrintable(m_presenter->texts().join(u'\n')));
        m_presenter->clear();
    }

    void tripsAndTimesOfTheDay()
    {
        ServerDatabase db;
        addDay(db);
        const Relatorio r = doDia();

        QStringList nomes;
        for (const Entregador& e : r.entregadores)
            nomes << e.nome;
        // Couriers come sorted by name. Duda is listed although she made no trip; Zeca is inactive
        // without a trip and stays out.
        QCOMPARE(nomes, (QStringList{"Ana", "Bia", "Caio", "Dora \"Flash\"; Lima", "Duda"}));

        const Entregador& ana = de(r, "Ana");
        QCOMPARE(ana.viagens.size(), 2);
        QCOMPARE(ana.viagens[0].entrega, QStringLiteral("E1"));
        QCOMPARE(ana.viagens[0].pedidos.size(), 2);
        // The label of sale 2, ten more than its number and without the DLV_ prefix.
        QCOMPARE(ana.viagens[0].pedidos[1].rotulo, QStringLiteral("12"));
        QCOMPARE(ana.viagens[0].saida, QDateTime(kDia, QTime(18, 0)));
        QCOMPARE(ana.viagens[0].fim, QDateTime(kDia, QTime(18, 30)));
        QCOMPARE(ana.pedidos, 3);
        QCOMPARE(*ana.menor, minutos(30));
        // With an even number of trips the median is the mean of the middle two: (30 + 50) / 2 =
        // 40.
        QCOMPARE(*ana.mediana, minutos(40));
        QCOMPARE(*ana.media, minutos(40));
        QCOMPARE(*ana.maior, minutos(50));
        QCOMPARE(ana.atrasados, 1);
        QVERIFY(ana.viagens[1].atrasada());
        QCOMPARE(ana.viagens[1].minutosAlem(), 5);

        // Still out at 23:00 since 22:00: an hour, late by 15.
        const Entregador& bia = de(r, "Bia");
        QVERIFY(bia.viagens[1].emRota());
        // An open trip has no duration, yet it can already be late: lateness runs up to the
        // present moment given to the load.
        QVERIFY(!bia.viagens[1].segundos());
        QCOMPARE(bia.emRota, 1);
        QCOMPARE(bia.viagens[1].minutosAlem(), 15);
        // Shortest and longest are both E3's 40 minutes, which shows that the open trip's hour
        // stays out of the figures.
        QCOMPARE(*bia.menor, minutos(40));
        QCOMPARE(*bia.maior, minutos(40));
        QCOMPARE(bia.atrasados, 1);

        // The arrival before the departure: no negative trip, out of the figures.
        const Entregador& caio = de(r, "Caio");
        QCOMPARE(caio.viagens.size(), 3);
        // The trip remains in the list, so it can be shown and counted as inconsistent, but it is
        // neither open, nor late, nor timed.
        QVERIFY(caio.viagens[1].inconsistente());
        QVERIFY(!caio.viagens[1].segundos());
        QVERIFY(!caio.viagens[1].emRota());
        QVERIFY(!caio.viagens[1].atrasada());
        QCOMPARE(caio.inconsistentes, 1);
        QCOMPARE(*caio.menor, minutos(20));
        // Only E5 and E7 are measured: (20 + 30) / 2 = 25.
        QCOMPARE(*caio.mediana, minutos(25));
        QCOMPARE(*caio.media, minutos(25));
        QCOMPARE(*caio.maior, minutos(30));
        QCOMPARE(caio.atrasados, 0);

        // The sale closed without an arrival ends the trip at its closing.
        const Entregador& dora = de(r, "Dora");
        QCOMPARE(dora.viagens.size(), 1);
        const CourierReport::Viagem& e8 = dora.viagens[0];
        QVERIFY(!e8.emRota());
        QVERIFY(e8.encerradaNoFechamento());
        QCOMPARE(e8.fim, QDateTime(kDia, QTime(21, 0)));
        QCOMPARE(*e8.segundos(), minutos(60));
        // Lateness is judged for each order within the trip: sale 9 was delivered after 30
        // minutes, while sale 10 runs to the closing at 60, which is 15 over the limit of 45.
        QVERIFY(!e8.pedidos[0].atrasado);
        QVERIFY(e8.pedidos[1].atrasado);
        QCOMPARE(e8.pedidos[1].minutosAlem, 15);
        QCOMPARE(dora.atrasados, 1);
        QCOMPARE(dora.emRota, 0);

        QVERIFY(de(r, "Duda").viagens.isEmpty());
        // With no measured trip the time is absent, not zero, so it must be tested before it is
        // read.
        QVERIFY(!de(r, "Duda").menor);
        QCOMPARE(r.total().pedidos, 10);
        // One each for Ana, Bia and Dora.
        QCOMPARE(r.total().atrasados, 3);
    }

    // What each courier collected, carried and hands in, by the store's rule.
    void handInBySetting_data()
    {
        QTest::addColumn<bool>("trocoDoEntregador");
        QTest::addColumn<bool>("taxaDoEntregador");
        QTest::addColumn<QStringList>("tiposDinheiro");
        // Amounts are whole cents, so sums compare exactly: 13600 is 136,00.
        QTest::addColumn<QList<qint64>>("aEntregar"); // Ana, Bia, Caio, Dora, total
        const QStringList dinheiro{"4"};
        // Cash: Ana 100 + 30 + 6 = 136,00; Bia 50,00; Caio 10 + 20 = 30,00; Dora 20 + 15 = 35,00.
        QTest::newRow("change from the drawer")
            << false << false << dinheiro << QList<qint64>{13600, 5000, 3000, 3500, 25100};
        // Less the change: 20,50; 5,25; 2,00; 5,00.
        QTest::newRow("change from the courier's pocket")
            << true << false << dinheiro << QList<qint64>{11550, 4475, 2800, 3000, 21825};
        // Less the fees: 5 + 6 = 11,00; 4 + 4 = 8,00; 3 * 3 = 9,00; none.
        QTest::newRow("the courier keeps the fee")
            << false << true << dinheiro << QList<qint64>{12500, 4200, 2100, 3500, 22300};
        // Both deductions at once: Ana 136,00 - 20,50 - 11,00 = 104,50; Bia 50,00 - 5,25 - 8,00 =
        // 36,75; Caio 30,00 - 2,00 - 9,00 = 19,00; Dora 35,00 - 5,00 = 30,00.
        QTest::newRow("pocket and fee") << true << true << dinheiro << QList<qint64>{10450, 3675, 1900, 3000, 19025};
        // The voucher counted as cash too: Bia 50 + 12.
        QTest::newRow("voucher as cash") << false << false << QStringList{"4", "3"}
                                         << QList<qint64>{13600, 6200, 3000, 3500, 26300};
        // Only the card kind: Ana 40, Bia 25, Caio 33.
        QTest::newRow("card kind only") << false << false << QStringList{"1"}
                                        << QList<qint64>{4000, 2500, 3300, 0, 9800};
    }

    void handInBySetting()
    {
        QFETCH(bool, trocoDoEntregador);
        QFETCH(bool, taxaDoEntregador);
        QFETCH(QStringList, tiposDinheiro);
        QFETCH(QList<qint64>, aEntregar);
        ServerDatabase db;
        addDay(db);
        // The settings are filled in directly, so this test covers the arithmetic alone; reading
        // them from the parameter file is tested separately.
        Ajustes a;
        a.trocoDoEntregador = trocoDoEntregador;
        a.taxaDoEntregador = taxaDoEntregador;
        a.tiposDinheiro = tiposDinheiro;
        const Relatorio r = doDia(a);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QList<qint64>{de(r, "Ana").aEntregarCentavos, de(r, "Bia").aEntregarCentavos,
                                de(r, "Caio").aEntregarCentavos, de(r, "Dora").aEntregarCentavos,
                                r.total().aEntregarCentavos}),
                 aEntregar);
        // The lines beside it do not move with the rule.
        QCOMPARE(de(r, "Ana").trocoCentavos, 2050);
        QCOMPARE(de(r, "Ana").taxasCentavos, 1100);
        QCOMPARE(r.total().trocoCentavos, 2050 + 525 + 200 + 500);
        QCOMPARE(r.total().taxasCentavos, 1100 + 800 + 900);
    }

    void paymentKindsAndOrderValues()
    {
        ServerDatabase db;
        addDay(db);
        const Relatorio r = doDia();

        // R1's movements once, although two sales carry it; the fee paid apart with the cash.
        const Entregador& ana = de(r, "Ana");
        QCOMPARE(ana.formas.size(), 2);
        QCOMPARE(ana.formas[0].nome, QStringLiteral("Cartão"));
        QCOMPARE(ana.formas[0].quantidade, 1);
        QCOMPARE(ana.formas[0].centavos, 4000);
        QCOMPARE(ana.formas[1].nome, QStringLiteral("Dinheiro"));
        QVERIFY(ana.formas[1].dinheiro);
        // Three cash receipts: 100,00, 30,00 and the fee of 6,00. The change is a movement too,
        // but it is neither counted here nor taken off the 136,00.
        QCOMPARE(ana.formas[1].quantidade, 3);
        QCOMPARE(ana.formas[1].centavos, 13600);
        // 100 + 40 + 30 + 6 - 20,50.
        QCOMPARE(ana.valorPedidosCentavos, 15550);
        const CourierReport::Pedido& primeiro = ana.viagens[0].pedidos[0];
        QCOMPARE(primeiro.recebidoCentavos, 14000);
        // An order's value is what was received less the change: 140,00 - 20,50 = 119,50.
        QCOMPARE(primeiro.valorCentavos(), 11950);
        QCOMPARE(primeiro.formas, (QStringList{"Cartão", "Dinheiro"}));
        // The second sale on R1 shows nothing received, because the shared movements were credited
        // to the first.
        QCOMPARE(ana.viagens[0].pedidos[1].recebidoCentavos, 0);

        // The movement of an unknown kind counts nowhere: 25 + 12 + 50 - 5,25.
        const Entregador& bia = de(r, "Bia");
        QCOMPARE(bia.formas.size(), 3);
        QCOMPARE(bia.valorPedidosCentavos, 8175);
        QCOMPARE(bia.dinheiroCentavos, 5000);

        const Entregador total = r.total();
        // Caio has 33 + 10 + 20 - 2 = 61,00, including the money of the trip with inconsistent
        // times; Dora has 20 + 15 - 5 = 30,00.
        QCOMPARE(total.valorPedidosCentavos, 15550 + 8175 + 6100 + 3000);
        QCOMPARE(total.dinheiroCentavos, 25100);
        // The total merges the couriers' payments by kind: card, voucher and cash, not one entry
        // per courier.
        QCOMPARE(total.formas.size(), 3);
    }

    void lateAgainstTheThreshold_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<QList<int>>("atrasados"); // Ana, Bia, Caio, Dora
        QTest::newRow("45 minutes") << 45 << QList<int>{1, 1, 0, 1};
        // Exactly 30 is not over it.
        QTest::newRow("30 minutes") << 30 << QList<int>{1, 2, 0, 1};
        // Ana's 50 minutes now fit. E4 and E8, at 60 minutes, are still over.
        QTest::newRow("55 minutes") << 55 << QList<int>{0, 1, 0, 1};
        QTest::newRow("two hours") << 120 << QList<int>{0, 0, 0, 0};
    }

    void lateAgainstTheThreshold()
    {
        QFETCH(int, limite);
        QFETCH(QList<int>, atrasados);
        ServerDatabase db;
        addDay(db);
        Ajustes a;
        a.limiteMinutos = limite;
        const Relatorio r = doDia(a);
        const QList<int> contados{de(r, "Ana").atrasados, de(r, "Bia").atrasados, de(r, "Caio").atrasados,
                                  de(r, "Dora").atrasados};
        QCOMPARE(contados, atrasados);
        int soma = 0;
        for (int n : atrasados)
            soma += n;
        QCOMPARE(r.total().atrasados, soma);
    }

    void settingsFromTheParameterFile_data()
    {
        QTest::addColumn<QVariantMap>("campos");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<bool>("troco");
        QTest::addColumn<bool>("taxa");
        QTest::newRow("none: the defaults") << QVariantMap{} << 45 << QStringList{"4"} << false << false;
        // The list of cash kinds is split at the comma and trimmed, so " 4, 3 " becomes 4 and 3 in
        // that order.
        QTest::newRow("all given") << QVariantMap{{"QTDMINATRASOENT", 30},
                                                  {"IDTIPORECEDIN", " 4, 3 "},
                                                  {"IDORIGEMTROCO", "E"},
                                                  {"IDTXENTREGADOR", "S"}}
                                   << 30 << QStringList{"4", "3"} << true << true;
        QTest::newRow("lower case") << QVariantMap{{"IDORIGEMTROCO", "e"}, {"IDTXENTREGADOR", "s"}} << 45
                                    << QStringList{"4"} << true << true;
        // Each unusable value falls back to its own default. A list holding only a comma has no
        // kinds in it and gives "4", since an empty list would leave no payment counted as cash.
        QTest::newRow("unusable values") << QVariantMap{{"QTDMINATRASOENT", "meia hora"},
                                                        {"IDTIPORECEDIN", " , "},
                                                        {"IDORIGEMTROCO", "X"},
                                                        {"IDTXENTREGADOR", "N"}}
                                         << 45 << QStringList{"4"} << false << false;
        // Zero is a valid number but not a usable limit, as nearly every trip would be late; it is
        // treated as if not given.
        QTest::newRow("zero minutes") << QVariantMap{{"QTDMINATRASOENT", 0}} << 45 << QStringList{"4"} << false
                                      << false;
    }

    void settingsFromTheParameterFile()
    {
        QFETCH(QVariantMap, campos);
        QFETCH(int, limite);
        QFETCH(QStringList, tipos);
        QFETCH(bool, troco);
        QFETCH(bool, taxa);
        const Ajustes a = ajustesDaTabela(campos);
        QCOMPARE(a.limiteMinutos, limite);
        QCOMPARE(a.tiposDinheiro, tipos);
        QCOMPARE(a.trocoDoEntregador, troco);
        QCOMPARE(a.taxaDoEntregador, taxa);

        // The operation without the screen reads the same file.
        ParametrosDemo::pacote(campos).saveToFile(m_host.filePath(QStringLiteral("PARAMETROSZEL.CDS")));
        // Found through the folder set in init(), so the file has to be saved under exactly this
        // name first.
        const Ajustes doArquivo = CourierReportLoad::ajustesDoParametro();
        QCOMPARE(doArquivo.limiteMinutos, limite);
        QCOMPARE(doArquivo.trocoDoEntregador, troco);
    }

    void aPeriodOfDays()
    {
        ServerDatabase db;
        addDay(db);
        // The day before and after bring the sale of 23:59:59 and the one of 00:00.
        const Relatorio r = CourierReportLoad::carrega(kFilial, kLoja, kDia.addDays(-1), kDia.addDays(1), Ajustes(),
                                                       QString(), kAgora);
        const Entregador& ana = de(r, "Ana");
        // E12, E1, E2 and E13, in order of departure. The cancelled sale and those of the other
        // store and branch stay out of the wider period too.
        QCOMPARE(ana.viagens.size(), 4);
        QCOMPARE(ana.viagens.first().entrega, QStringLiteral("E12"));
        // From 23:59:59 to 00:20:00 across midnight: 20 minutes and one second.
        QCOMPARE(*ana.viagens.first().segundos(), minutos(20) + 1);
        QCOMPARE(ana.viagens.last().entrega, QStringLiteral("E13"));
        QCOMPARE(ana.emRota, 1);
        // The 70,00 of E12 joins the day's cash; E13 has no movements.
        QCOMPARE(ana.dinheiroCentavos, 13600 + 7000);
        QCOMPARE(r.total().pedidos, 12);
    }

    void badPeriodsAreErrorTexts_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("erro");
        QTest::newRow("not a date") << "10/06/2026"
                                    << "2026-06-10"
                                    << "Data inválida \"10/06/2026\": use AAAA-MM-DD.";
        QTest::newRow("backwards") << "2026-06-10"
                                   << "2026-06-09"
                                   << "A data final (09/06/2026) é anterior à inicial (10/06/2026).";
        // The limit counts both end days: from 9 June 2025 to 10 June 2026 is 367 days, one too
        // many.
        QTest::newRow("over a year") << "2025-06-09"
                                     << "2026-06-10"
                                     << "O período do relatório vai até 366 dias.";
    }

    void badPeriodsAreErrorTexts()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, erro);
        ServerDatabase db;
        QVariant resultado;
        // The call returns 0 for a refused period as well, so the caller cannot tell from the
        // code; the message arrives as text in the result.
        QCOMPARE(Srv_trk04510::getRelEntregadores(kFilial, kLoja, inicio, fim, resultado), 0);
        QCOMPARE(resultado.toString(), erro);
    }

    void aYearIsAcceptedAsAPeriod()
    {
        ServerDatabase db;
        addDay(db);
        QVariant resultado;
        // One day shorter than the refused period, this is exactly 366 days with both ends
        // counted.
        QCOMPARE(Srv_trk04510::getRelEntregadores(kFilial, kLoja, QStringLiteral("2025-06-10"),
                                                  QStringLiteral("2026-06-10"), resultado),
                 0);
        // An accepted period gives a list of two entries, where a refused one gives a plain text.
        QCOMPARE(resultado.toList().size(), 2);
    }

    void paperForm()
    {
        ServerDatabase db;
        addDay(db);
        const QString texto = CourierReportText::texto(doDia());
        const QStringList linhas = texto.split(u'\n');
        // The paper is 42 characters wide and no line may exceed it, whatever the names or
        // amounts.
        for (const QString& l : linhas)
            QVERIFY2(l.size() <= 42, qPrintable(l));
        // Each text must match a whole line, so the column spacing is tested along with the words.
        // On failure the full form is printed next to the line that was expected.
        for (const char* esperada : {
                 "Filial: 0001 Loja: 01      Dia: 10/06/2026",
                 "A entregar = dinheiro recebido (o troco",
                 "levado saiu do caixa e volta nele)",
                 "Ana (0001)",
                 "E1         11 12      18:00 18:30   30 min",
                 "E2         13         19:00 19:50   50 min",
                 "           ATRASADA +5 min",
                 "E4         15         22:00 em rota",
                 "           ATRASADA +15 min",
                 "E6         17         20:30 19:31        ?",
                 "           horário inconsistente",
                 "E8         19 20      20:00 21:00     1h00",
                 "           fim no fechamento da venda",
                 "Viagens com horário inconsistente:       1",
                 "Média:                              25 min",
                 "  Cartão (1)                      R$ 40,00",
                 "  Dinheiro (3)                   R$ 136,00",
                 "Valor dos pedidos:               R$ 155,50",
                 "Troco levado:                     R$ 20,50",
                 "Taxas de entrega:                 R$ 11,00",
                 "A entregar:                      R$ 136,00",
                 "Entregador: ______________________________",
                 "Caixa: ___________________________________",
                 "Nenhuma entrega no dia.",
                 "Pedidos / atrasados:                10 / 3",
                 "TOTAL A ENTREGAR:                R$ 251,00",
             })
            QVERIFY2(linhas.contains(QString::fromUtf8(esperada)),
                     qPrintable(QString::fromUtf8(esperada) + u'\n' + texto));
        // A signature pair under every courier's block.
        QCOMPARE(linhas.count(QStringLiteral("Caixa: ___________________________________")), 5);

        Ajustes bolso;
        bolso.trocoDoEntregador = true;
        bolso.taxaDoEntregador = true;
        // Line breaks are replaced in a copy, because the rule may wrap anywhere, while the last
        // check needs the original breaks around the total. That total is 251,00 - 32,75 of change
        // - 28,00 of fees = 190,25.
        const QString outro = CourierReportText::texto(doDia(bolso));
        // The rule in words, over as many lines as it takes.
        QVERIFY(QString(outro)
                    .replace(u'\n', u' ')
                    .contains(QStringLiteral(
                        "A entregar = dinheiro recebido - troco levado (o troco saiu do bolso do entregador) "
                        "- taxas de entrega (ficam com o entregador)")));
        QVERIFY(outro.contains(QStringLiteral("\nTOTAL A ENTREGAR:                R$ 190,25\n")));
    }

    void csvOneRowPerOrder()
    {
        ServerDatabase db;
        addDay(db);
        const QByteArray csv = CourierReportCsv::csv(doDia());
        // The UTF-8 mark at the start lets spreadsheet programs recognise the accents. It takes
        // three bytes, which are skipped before the text is split.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.size(), 1 + 10 + 1); // header, the orders, the empty end
        QVERIFY(linhas.last().isEmpty());
        QCOMPARE(linhas[0],
                 QStringLiteral("Entregador;Código;Entrega;Pedido;Caixa;Venda;Saída;Chegada;Fechamento;Situação;"
                                "Tempo (min);Atraso (min);Formas de pagamento;Valor recebido;Dinheiro;Troco;"
                                "Taxa de entrega;Valor do pedido"));
        // Fields that do not apply stay empty: no delay when on time, no duration while a trip is
        // open or its times are inconsistent. The separator is a semicolon, so the comma between
        // payment kinds needs no quoting, whereas Dora's name is quoted and its inner quotes
        // doubled.
        for (const char* esperada : {
                 "Ana;0001;E1;11;001;1;10/06/2026 18:00:00;10/06/2026 18:30:00;;chegou;30;;Cartão, Dinheiro;"
                 "140,00;100,00;20,50;5,00;119,50",
                 "Ana;0001;E2;13;001;3;10/06/2026 19:00:00;10/06/2026 19:50:00;;chegou;50;5;Dinheiro;"
                 "36,00;36,00;0,00;6,00;36,00",
                 "Bia;0002;E4;15;001;5;10/06/2026 22:00:00;;;em rota;;15;Cartão, Vale;37,00;0,00;0,00;4,00;37,00",
                 "Caio;0003;E6;17;001;7;10/06/2026 20:30:00;10/06/2026 19:31:00;;horário inconsistente;;;Dinheiro;"
                 "10,00;10,00;0,00;3,00;10,00",
                 "\"Dora \"\"Flash\"\"; Lima\";0005;E8;20;001;10;10/06/2026 20:00:00;;10/06/2026 21:00:00;"
                 "fim no fechamento;60;15;Dinheiro;15,00;15,00;5,00;0,00;10,00",
             })
            QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), esperada);
    }

    void csvFileWrittenWholeOrNotAtAll()
    {
        ServerDatabase db;
        addDay(db);
        const Relatorio r = doDia();
        const QString arquivo = m_host.filePath(QStringLiteral("relatorio.csv"));
        CourierReportCsv::grava(r, arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold exactly the bytes that csv() returns, including the mark at the
        // start.
        QCOMPARE(f.readAll(), CourierReportCsv::csv(r));
        // A folder that does not exist: a message naming the file, nothing written.
        const QString perdido = m_host.filePath(QStringLiteral("nao/existe/relatorio.csv"));
        try {
            CourierReportCsv::grava(r, perdido);
            QFAIL("no failure");
        } catch (const std::exception& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(perdido), e.what());
        }
        QVERIFY(!QFileInfo::exists(perdido));
    }

    // Texts from the database reach paper and the CSV without their control
    // characters: a courier's name must not open the drawer or cut the paper.
    void databaseTextsWithoutControls_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("impresso");
        for (const HostileText& h : hostileTexts())
            QTest::newRow(h.nome) << h.valor << h.impresso;
    }

    void databaseTextsWithoutControls()
    {
        QFETCH(QString, valor);
        QFETCH(QString, impresso);
        // The report is put together by hand, with no database, so the hostile text reaches the
        // two writers unchanged by any load.
        Relatorio r;
        r.de = r.ate = kDia;
        r.emitidoEm = kAgora;
        Entregador e;
        e.codigo = QStringLiteral("0001");
        e.nome = valor;
        CourierReport::Viagem v;
        v.entrega = QStringLiteral("E1");
        CourierReport::Pedido p;
        p.rotulo = QStringLiteral("7");
        // The text is planted in three places that get printed: the courier's name, the order's
        // payment kinds and the name in the payment summary below.
        p.formas = QStringList{valor};
        v.pedidos << p;
        e.viagens << v;
        e.formas << CourierReport::Forma{QStringLiteral("01"), valor, false, 1, 1000};
        r.entregadores << e;

        const QString texto = CourierReportText::texto(r);
        // The name line is cut at the paper's width after the code is added, so a long name may
        // push the code off the line.
        QVERIFY(texto.contains(QString(impresso + QStringLiteral(" (0001)")).left(42) + u'\n'));
        QVERIFY(texto.contains(QStringLiteral("  ") + impresso.left(20)));
        const QString csv = QString::fromUtf8(CourierReportCsv::csv(r));
        QVERIFY(csv.contains(impresso));
        // Only the line feed may remain on paper; the CSV may also hold the carriage return of its
        // line ends.
        for (const QChar c : texto)
            QVERIFY2(c == u'\n' || !platform::isControlCharacter(c), qPrintable(QString::number(c.unicode())));
        for (const QChar c : csv)
            QVERIFY2(c == u'\n' || c == u'\r' || !platform::isControlCharacter(c),
                     qPrintable(QString::number(c.unicode())));
    }

    void printerBytes()
    {
        const QString form = CourierReportText::paraImpressora(QStringLiteral("A\n"), QStringLiteral("\x1bm"));
        // The printer is reset first with ESC @, then comes the text, four more line feeds to move
        // the paper on, and last the closing sequence passed in. Of the five line feeds here, the
        // first belongs to the text.
        QCOMPARE(form, QStringLiteral("\x1b@A\n\n\n\n\n\x1bm"));
    }

    void defaultDay_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("a day with departures") << kDia << kDia;
        // The last departure up to today: the one at 00:00 of the next day.
        QTest::newRow("days later") << kDia.addDays(5) << kDia.addDays(1);
        // The earliest departure is on 9 June, two days after this date, so there is nothing to go
        // back to and today itself is returned.
        QTest::newRow("before any departure") << kDia.addDays(-3) << kDia.addDays(-3);
    }

    void defaultDay()
    {
        QFETCH(QDate, hoje);
        QFETCH(QDate, esperado);
        ServerDatabase db;
        addDay(db);
        // Only the branch is given, not the store, so departures of any store in the branch can
        // decide the day.
        QCOMPARE(CourierReportLoad::diaPadrao(kFilial, hoje, QString()), esperado);
    }

private:
    // One folder for the whole run, removed with its contents when the test object is destroyed.
    QTemporaryDir m_host;
    ScopedPresenter m_presenter;
};

QTEST_MAIN(TestCourierReport)
#include "tst_courierreport.moc"
