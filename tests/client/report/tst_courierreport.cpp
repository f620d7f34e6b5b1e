// The couriers' day-end report on a real SQLite file: one day of branch 0001
// with three couriers who went out (two orders on one trip, a trip still
// out, late orders, cash with change, card payments) and one who did not,
// plus departures just outside the day and of another branch that must not
// count. The figures below are worked out by hand from the fixture.
#include "client/report/CourierReport.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "suite/host/ParametrosDemo.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using CourierReport::Entregador;
using CourierReport::Relatorio;

namespace {

// Day and clock are both fixed and handed to the loader, so the figures don't depend on when the
// test runs.
const QDate kDia(2026, 6, 10);
// A trip still out is timed up to this moment: out since 22:00 makes 60 minutes.
const QDateTime kAgora(kDia, QTime(23, 0));

// Gives the text form stored in the database, such as "2026-06-10 18:00:00.000". dias moves the
// day, with -1 for the eve.
QString em(const char* hora, int dias = 0)
{
    return QDateTime(kDia.addDays(dias), QTime::fromString(QLatin1String(hora), QStringLiteral("HH:mm:ss")))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A courier is two rows joined by the operator code: the active flag sits on the operator, the
// branch on the seller. The branch is fixed to 0001.
void courier(ServerDatabase& db, const char* codigo, const char* nome, const char* operador, const char* ativo)
{
    db.insert("OPERADOR", {{"CDOPERADOR", operador}, {"NMOPERADOR", nome}, {"CDSENHOPER", "1"}, {"IDOPERATIVO", ativo}});
    db.insert("VENDEDOR", {{"CDVENDEDOR", codigo}, {"NMFANVEN", nome}, {"CDOPERADOR", operador}, {"CDFILIAL", "0001"}});
}

// The pointers are not owned; they refer to string literals, which outlive the row.
struct Venda {
    const char* seq;
    const char* filial;
    const char* vendedor;
    const char* entrega;
    const char* rotulo;
    QString saida, chegada;   // chegada empty: still out
};

// The order number is the label without its four-character prefix: "DLV_11" gives "11" and
// "ENC_16" gives "16". Sales with the same courier and delivery number form one trip.
void sale(ServerDatabase& db, const Venda& v)
{
    QVariantMap linha{{"CDFILIAL", v.filial}, {"CDCAIXA", "001"}, {"NRSEQVENDA", v.seq}, {"CDLOJA", "01"},
                      {"NRCOMANDAVND", QString::fromLatin1(v.rotulo).mid(4)}, {"DSCOMANDAVND", v.rotulo},
                      {"IDSITUVENDA", "O"}, {"CDVENDEDOR", v.vendedor}, {"NRENTREGAPEDVND", v.entrega},
                      {"DTSAIDAVENDA", v.saida}};
    // Leaving the column out stores a null arrival, which marks the trip as still out.
    if (!v.chegada.isEmpty())
        linha.insert("DTCHEGAVENDA", v.chegada);
    db.insert("VENDA", linha);
}

// Type "E" is money received and "S" is change given. n tells apart the movements of one sale, and
// rece points to a payment type from addDay().
void movement(ServerDatabase& db, const char* seq, const char* n, const char* tipo, double valor, const char* rece)
{
    db.insert("MOVCAIXA", {{"CDFILIAL", "0001"}, {"CDCAIXA", "001"}, {"NRSEQVENDA", seq}, {"NRSEQUMOVI", n},
                           {"IDTIPOMOVIVE", tipo}, {"VRMOVIVEND", valor}, {"CDTIPORECE", rece}});
}

void addDay(ServerDatabase& db)
{
    courier(db, "0001", "Ana", "101", "A");
    courier(db, "0002", "Bia", "102", "A");
    courier(db, "0003", "Caio", "103", "A");
    courier(db, "0004", "Duda", "104", "A");   // no trip that day
    courier(db, "0009", "Zeca", "109", "I");   // inactive: not offered, no trip
    // The kind in IDTIPORECE separates card (1) from cash (4); only cash enters the amount to hand
    // in.
    db.insert("TIPORECE", {{"CDTIPORECE", "01"}, {"NMTIPORECE", "Cartão"}, {"IDTIPORECE", "1"}});
    db.insert("TIPORECE", {{"CDTIPORECE", "04"}, {"NMTIPORECE", "Dinheiro"}, {"IDTIPORECE", "4"}});

    // Ana: E1 with two orders, 30 min; E2, 50 min (late).
    sale(db, {"1", "0001", "0001", "E1", "DLV_11", em("18:00:00"), em("18:30:00")});
    sale(db, {"2", "0001", "0001", "E1", "DLV_12", em("18:00:00"), em("18:30:00")});
    sale(db, {"3", "0001", "0001", "E2", "DLV_13", em("19:00:00"), em("19:50:00")});
    // Ana's cash is 100.00 + 30.00 = 130.00, less 20.50 change: 109.50 to hand in. The 40.00 by
    // card stays out.
    movement(db, "1", "1", "E", 100.00, "04");
    movement(db, "1", "2", "S", 20.50, "04");
    movement(db, "2", "1", "E", 40.00, "01");
    movement(db, "3", "1", "E", 30.00, "04");
    // Bia: E3, 40 min; E4 still out since 22:00 (an hour at 23:00: late).
    sale(db, {"4", "0001", "0002", "E3", "DLV_14", em("18:10:00"), em("18:50:00")});
    sale(db, {"5", "0001", "0002", "E4", "DLV_15", em("22:00:00"), QString()});
    // Bia hands in 50.00 - 5.25 = 44.75; her 25.00 is a card payment.
    movement(db, "4", "1", "E", 50.00, "04");
    movement(db, "4", "2", "S", 5.25, "04");
    movement(db, "5", "1", "E", 25.00, "01");
    // Caio: 20, 40 and 30 minutes.
    sale(db, {"6", "0001", "0003", "E5", "ENC_16", em("20:00:00"), em("20:20:00")});
    sale(db, {"7", "0001", "0003", "E6", "DLV_17", em("20:30:00"), em("21:10:00")});
    sale(db, {"8", "0001", "0003", "E7", "DLV_18", em("21:15:00"), em("21:45:00")});
    movement(db, "6", "1", "E", 33.00, "01");
    // Caio hands in 10.00 + 20.00 - 2.00 = 28.00. The three couriers together make 182.25.
    movement(db, "7", "1", "E", 10.00, "04");
    movement(db, "8", "1", "E", 20.00, "04");
    movement(db, "8", "2", "S", 2.00, "04");
    // Outside the day or the branch.
    sale(db, {"9", "0001", "0001", "E8", "DLV_19", em("23:59:59", -1), em("00:20:00")});
    // Midnight already belongs to the next day, so the day's upper limit is exclusive. The sale
    // before it shows that departure decides, not arrival: it left on the eve and came back on the
    // day.
    sale(db, {"10", "0001", "0001", "E9", "DLV_20", em("00:00:00", 1), QString()});
    // Same courier code, other branch: the code alone must not select a sale.
    sale(db, {"11", "0002", "0001", "E10", "DLV_21", em("19:00:00"), em("19:30:00")});
    // An amount this large would stand out in Ana's cash if the eve's trip were counted.
    movement(db, "9", "1", "E", 999.00, "04");
}

// Returns a pointer into the report, valid only while the report lives, so callers keep it in a
// local variable. It is null for an unknown name.
const Entregador* de(const Relatorio& r, const QString& nome)
{
    for (const Entregador& e : r.entregadores)
        if (e.nome == nome)
            return &e;
    return nullptr;
}

// Durations are compared in seconds as qint64, because QCOMPARE wants both sides of one type: 30
// minutes are 1800.
qint64 minutos(int m)
{
    return qint64(m) * 60;
}

} // namespace

// The tests fill a fresh database with addDay(), load the report through CourierReportLoad and
// compare it with the hand-made sums. The temporary host folder and the presenter are shared by
// all of them, so init() and cleanup() reset both.
class TestCourierReport : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        QVERIFY(m_host.isValid());
        platform::setHostExecutableOverride(m_host.path());
        // The folder outlives each test, so a parameter file saved by an earlier row must go or
        // its limit would leak into the next test.
        QFile::remove(m_host.filePath(QStringLiteral("PARAMETROSZEL.CDS")));
    }
    void cleanup()
    {
        // Done first because a failing check below leaves the function at once, and the override
        // must not stay behind.
        platform::setHostExecutableOverride(QString());
        // A message a failing load shows is recorded, never left waiting for a click.
        QVERIFY2(m_presenter->count() == 0, qPrintable(m_presenter->texts().join(u'\n')));
        m_presenter->clear();
    }

    void couriersOfTheDay()
    {
        ServerDatabase db;
        addDay(db);
        const Relatorio r = CourierReportLoad::carrega(QStringLiteral("0001"), kDia, QString(), kAgora);

        QStringList nomes;
        for (const Entregador& e : r.entregadores)
            nomes << e.nome;
        // Duda is listed although she made no trip; Zeca is inactive with no trips and is left
        // out.
        QCOMPARE(nomes, (QStringList{"Ana", "Bia", "Caio", "Duda"}));
        QCOMPARE(r.limiteMinutos, 45);

        const Entregador& ana = *de(r, "Ana");
        QCOMPARE(ana.viagens.size(), 2);
        QCOMPARE(ana.viagens[0].entrega, QStringLiteral("E1"));
        // Two sales share E1, so they count as one trip with two orders.
        QCOMPARE(ana.viagens[0].pedidos, (QStringList{"11", "12"}));
        QCOMPARE(ana.viagens[0].saida, QDateTime(kDia, QTime(18, 0)));
        QCOMPARE(ana.viagens[0].chegada, QDateTime(kDia, QTime(18, 30)));
        QCOMPARE(ana.viagens[0].segundos(), minutos(30));
        QCOMPARE(ana.pedidos, 3);
        QCOMPARE(ana.emRota, 0);
        QCOMPARE(*ana.menor, minutos(30));
        // With an even number of trips the median is the mean of the middle two: (30 + 50) / 2 =
        // 40.
        QCOMPARE(*ana.mediana, minutos(40));
        QCOMPARE(*ana.maior, minutos(50));
        QCOMPARE(ana.atrasados, 1);
        QCOMPARE(ana.dinheiroCentavos, 13000);
        QCOMPARE(ana.trocoCentavos, 2050);
        QCOMPARE(ana.aEntregarCentavos(), 10950);

        const Entregador& bia = *de(r, "Bia");
        QCOMPARE(bia.viagens.size(), 2);
        QVERIFY(bia.viagens[1].emRota());
        QCOMPARE(bia.emRota, 1);
        // All three figures are 40 because only the finished trip is measured; the hour Bia has
        // been out doesn't enter them.
        QCOMPARE(*bia.menor, minutos(40));
        QCOMPARE(*bia.mediana, minutos(40));
        QCOMPARE(*bia.maior, minutos(40));
        // The trip still out can be late all the same: 60 minutes pass the limit of 45, while E3's
        // 40 do not.
        QCOMPARE(bia.atrasados, 1);
        QCOMPARE(bia.aEntregarCentavos(), 4475);

        const Entregador& caio = *de(r, "Caio");
        QCOMPARE(caio.viagens.size(), 3);
        QCOMPARE(caio.viagens[0].pedidos, QStringList{"16"});
        QCOMPARE(*caio.menor, minutos(20));
        // The times are sorted first: in departure order they are 20, 40, 30, and the middle one
        // would be 40.
        QCOMPARE(*caio.mediana, minutos(30));
        QCOMPARE(*caio.maior, minutos(40));
        QCOMPARE(caio.atrasados, 0);
        QCOMPARE(caio.dinheiroCentavos, 3000);
        QCOMPARE(caio.trocoCentavos, 200);

        const Entregador& duda = *de(r, "Duda");
        QVERIFY(duda.viagens.isEmpty());
        // Without a finished trip the figure is absent, not zero.
        QVERIFY(!duda.menor);
        QCOMPARE(duda.aEntregarCentavos(), 0);

        QCOMPARE(r.totalAEntregarCentavos(), 18225);
    }

    void lateAgainstTheParameterFile_data()
    {
        QTest::addColumn<QVariant>("limite");   // invalid: no field in the file
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QList<int>>("atrasados");   // Ana, Bia, Caio
        QTest::newRow("no field: 45") << QVariant() << 45 << QList<int>{1, 1, 0};
        // The limit itself isn't late. Ana's 30 minutes pass and her 50 don't; Bia's 40 and 60 are
        // both over; of Caio's 20, 40 and 30 only the 40 is.
        QTest::newRow("30 minutes") << QVariant(30) << 30 << QList<int>{1, 2, 1};
        // Zero and unreadable text fall back to 45 just as a missing field does.
        QTest::newRow("zero: 45") << QVariant(0) << 45 << QList<int>{1, 1, 0};
        QTest::newRow("text: 45") << QVariant(QStringLiteral("meia hora")) << 45 << QList<int>{1, 1, 0};
    }

    void lateAgainstTheParameterFile()
    {
        QFETCH(QVariant, limite);
        QFETCH(int, esperado);
        QFETCH(QList<int>, atrasados);
        QVariantMap trocas;
        if (limite.isValid())
            trocas.insert(CourierReport::kCampoLimite, limite);
        // Saved before the load, under the host folder set in init(), where the loader looks for
        // it.
        ParametrosDemo::pacote(trocas).saveToFile(m_host.filePath(QStringLiteral("PARAMETROSZEL.CDS")));

        ServerDatabase db;
        addDay(db);
        const Relatorio r = CourierReportLoad::carrega(QStringLiteral("0001"), kDia, QString(), kAgora);
        QCOMPARE(r.limiteMinutos, esperado);
        QCOMPARE((QList<int>{de(r, "Ana")->atrasados, de(r, "Bia")->atrasados, de(r, "Caio")->atrasados}), atrasados);
    }

    void slipText()
    {
        ServerDatabase db;
        addDay(db);
        const QString texto =
            CourierReportText::texto(CourierReportLoad::carrega(QStringLiteral("0001"), kDia, QString(), kAgora));
        const QStringList linhas = texto.split(u'\n');
        // Every line must fit the 42 columns of the slip, counted in characters and not in UTF-8
        // bytes.
        for (const QString& l : linhas)
            QVERIFY2(l.size() <= 42, qPrintable(l));
        // Whole lines are compared, so the padding between columns counts. The samples cover a
        // finished trip, one still out, a courier without trips and the total.
        for (const char* esperada : {
                 "Filial: 0001               Dia: 10/06/2026",
                 "Ana (0001)",
                 "E1         11 12      18:00 18:30   30 min",
                 "E4         15         22:00 em rota",
                 "Viagens / em rota / pedidos:     2 / 1 / 2",
                 "Mediana:                            40 min",
                 "Troco levado:                        20,50",
                 "A entregar:                         109,50",
                 "Nenhuma entrega no dia.",
                 "TOTAL A ENTREGAR:                   182,25",
             })
            QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), esperada);
    }

    // The default is the latest day with a departure, never later than today. On 10 June the
    // departure of 11 June is ignored; on 15 June it is the answer.
    void defaultDay_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("a day with departures") << kDia << kDia;
        // The last departure up to today: the one at 00:00 of the next day.
        QTest::newRow("days later") << kDia.addDays(5) << kDia.addDays(1);
        // On 7 June even the eve's departure lies ahead, so the day asked for comes back
        // unchanged.
        QTest::newRow("before any departure") << kDia.addDays(-3) << kDia.addDays(-3);
    }

    void defaultDay()
    {
        QFETCH(QDate, hoje);
        QFETCH(QDate, esperado);
        ServerDatabase db;
        addDay(db);
        QCOMPARE(CourierReportLoad::diaPadrao(QStringLiteral("0001"), hoje, QString()), esperado);
    }

    // The error travels as text in the result while the call returns 0. The day must come year
    // first, so the order used on the printed slip is turned down.
    void badDayIsAnErrorText()
    {
        ServerDatabase db;
        QVariant resultado;
        QCOMPARE(Srv_trk04510::getRelEntregadores(QStringLiteral("0001"), QStringLiteral("10/06/2026"), resultado), 0);
        QCOMPARE(resultado.toString(), QStringLiteral("Data inválida \"10/06/2026\": use AAAA-MM-DD."));
    }

private:
    // One folder for the whole run, deleted when the test object is destroyed.
    QTemporaryDir m_host;
    ScopedPresenter m_presenter;
};

QTEST_MAIN(TestCourierReport)
#include "tst_courierreport.moc"
