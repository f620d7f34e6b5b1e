// Cost of the store's past: a departure of 1, 10, 100 and 1000 orders and the
// arrival and closing of a 20-sale delivery, on a store with 2,000 closed
// tickets and on one with 200,000 (4,000 open orders on both). Each step runs
// through the exported functions (service) and as the same statements through
// the bare sqlite3 API on the same file (sqlite3: prepared once, every column
// read, the same indexes). Orders are put back outside the timing; the two
// sides alternate. Prints medians, service ÷ sqlite3 and 200k ÷ 2k.
#include "BenchSupport.h"
#include "SqliteBench.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "db/HistoryGenerator.h"
#include "platform/DataPacket.h"
#include "server/ClosingStatements.h"
#include "server/MarkedOrdersFields.h"
#include "server/RecordingStatements.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace {

const std::string kFilial = "0001";
const std::string kCourier = "0007";
const std::string kDelivery = "0001999999";
constexpr int kOpenOrders = 4000;
constexpr int kDeliverySales = 20;

struct Order {
    std::string nrComanda, nrSeqVenda, nrVendaRest;
};

// The open orders not yet with a courier, first the ones departures take,
// then the ones of the bench's own delivery.
std::vector<Order> openOrders(sqlite3* db)
{
    std::vector<Order> orders;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT NRCOMANDAVND, NRSEQVENDA, NRVENDAREST FROM VENDA WHERE CDFILIAL = '0001' "
                           "AND IDSITUVENDA = 'O' AND DTCHEGAVENDA IS NULL AND NRENTREGAPEDVND IS NULL ORDER BY NRSEQVENDA",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        orders.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))});
    sqlite3_finalize(stmt);
    return orders;
}

// The bench's orders in a table of their own, so that putting them back
// touches only them.
void markBenchOrders(sqlite3* db, const std::vector<Order>& orders, size_t count)
{
    benchExec(db, "CREATE TEMP TABLE BENCHORDERS (NRSEQVENDA TEXT PRIMARY KEY, NRCOMANDA TEXT, NRVENDAREST TEXT)");
    BareStatement ins(db, "INSERT INTO BENCHORDERS VALUES (:S, :C, :R)");
    for (size_t i = 0; i < count; ++i)
        ins.bind(":S", orders[i].nrSeqVenda).bind(":C", orders[i].nrComanda).bind(":R", orders[i].nrVendaRest).run();
}

void putBackDepartures(sqlite3* db)
{
    benchExec(db, "BEGIN");
    benchExec(db, "UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, NRENTREGAPEDVND = NULL "
                  "WHERE CDFILIAL = '0001' AND CDCAIXA = '001' AND NRSEQVENDA IN (SELECT NRSEQVENDA FROM BENCHORDERS)");
    benchExec(db, "UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL WHERE CDFILIAL = '0001' "
                  "AND NRVENDAREST IN (SELECT NRVENDAREST FROM BENCHORDERS)");
    benchExec(db, "UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE CDFILIAL = '0001' "
                  "AND NRVENDAREST IN (SELECT NRVENDAREST FROM BENCHORDERS)");
    benchExec(db, "COMMIT");
}

// Twenty orders on their way under one number, each paid at the register.
void prepareDelivery(sqlite3* db, const std::vector<Order>& orders, size_t first)
{
    benchExec(db, "BEGIN");
    BareStatement venda(db, "UPDATE VENDA SET NRENTREGAPEDVND = :E, CDVENDEDOR = '0001', DTSAIDAVENDA = :T "
                            "WHERE CDFILIAL = '0001' AND CDCAIXA = '001' AND NRSEQVENDA = :S");
    BareStatement comanda(db, "UPDATE COMANDAVEN SET IDSTCOMANDA = '5', DTSAIDACMD = :T WHERE CDFILIAL = '0001' "
                              "AND NRVENDAREST = :R");
    BareStatement payment(db, "INSERT OR REPLACE INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, DTABERCAIX, "
                              "IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE) VALUES ('0001', '001', :S, '001', "
                              "'2025-03-14 17:00:00.000', 'E', 64.9, '002', '0001')");
    for (size_t i = first; i < first + kDeliverySales; ++i) {
        venda.bind(":E", kDelivery).bind(":T", benchNow()).bind(":S", orders[i].nrSeqVenda).run();
        comanda.bind(":T", benchNow()).bind(":R", orders[i].nrVendaRest).run();
        payment.bind(":S", orders[i].nrSeqVenda).run();
    }
    benchExec(db, "COMMIT");
}

void putBackDelivery(sqlite3* db)
{
    benchExec(db, "BEGIN");
    benchExec(db, "UPDATE VENDA SET DTCHEGAVENDA = NULL WHERE NRENTREGAPEDVND = '0001999999'");
    benchExec(db, "UPDATE COMANDAVEN SET DTCHEGACMD = NULL, IDSTCOMANDA = '5', IDSITUPEDROT = NULL WHERE CDFILIAL = '0001' "
                  "AND NRVENDAREST IN (SELECT NRVENDAREST FROM VENDA WHERE NRENTREGAPEDVND = '0001999999')");
    benchExec(db, "COMMIT");
}

// The departure's statements, prepared once for the whole run.
struct BareDeparture {
    BareStatement counter, read, retVendaRest, saidaOper, saidaCmd, vendedor, idImpVenda, comanda;
    explicit BareDeparture(sqlite3* db)
        : counter(db, "UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1 "
                      "WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)"),
          read(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)"),
          retVendaRest(db, RecordingStatements::kRetVendaRest), saidaOper(db, RecordingStatements::kUpdSaidaOper),
          saidaCmd(db, RecordingStatements::kUpdSaidaCmd), vendedor(db, RecordingStatements::kUpdVendedor),
          idImpVenda(db, RecordingStatements::kUpdIdImpVenda), comanda(db, RecordingStatements::kUpdComanda)
    {
    }

    void run(sqlite3* db, const std::vector<Order>& orders, int count)
    {
        benchExec(db, "BEGIN IMMEDIATE");
        counter.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run();
        char number[32];
        std::snprintf(number, sizeof number, "%s%06d", kFilial.c_str(),
                      std::atoi(read.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run().c_str()));
        const std::string nrEntrega = number;
        for (int i = 0; i < count; ++i) {
            const Order& o = orders[size_t(i)];
            const std::string nrVendaRest = retVendaRest.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", o.nrComanda).run();
            saidaOper.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_DTALTOPER", benchNow())
                .bind(":P_NRSEQVENDA", o.nrSeqVenda).bind(":P_CDVENDEDOR", kCourier).bind(":P_NRENTREGA", nrEntrega).run();
            saidaCmd.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", o.nrComanda).bind(":P_DTSAIDACMD", benchNow()).run();
            vendedor.bind(":P_CDFILIAL", kFilial).bind(":P_NRVENDAREST", nrVendaRest).bind(":P_CDVENDEDOR", kCourier).run();
            idImpVenda.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_NRSEQVENDA", o.nrSeqVenda).run();
            comanda.bind(":P_CDFILIAL", kFilial).bind(":P_NRVENDAREST", nrVendaRest).bind(":P_NRCOMANDA", o.nrComanda).run();
        }
        benchExec(db, "COMMIT");
    }
};

// Arrival of the delivery, then each sale's payments and its closing.
struct BareArrival {
    BareStatement entregaVend, chegaOper, chegaCmd, valVenda, statusComanda;
    explicit BareArrival(sqlite3* db)
        : entregaVend(db, RecordingStatements::kEntregaVend), chegaOper(db, RecordingStatements::kUpdchegaOper),
          chegaCmd(db, RecordingStatements::kUpdChegaCmd), valVenda(db, ClosingStatements::kValVenda),
          statusComanda(db, ClosingStatements::kUpdStatusComanda)
    {
    }

    void run(sqlite3* db, const std::vector<Order>& sales)
    {
        entregaVend.bind(":P_NRENTREGAPEDVND", kDelivery).run();
        benchExec(db, "BEGIN IMMEDIATE");
        entregaVend.bind(":P_NRENTREGAPEDVND", kDelivery).run();
        for (const Order& o : sales) {
            chegaOper.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_DTALTOPER", benchNow())
                .bind(":P_NRSEQVENDA", o.nrSeqVenda).run();
            chegaCmd.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", o.nrComanda).bind(":P_DTCHEGACMD", benchNow()).run();
        }
        benchExec(db, "COMMIT");
        for (const Order& o : sales) {
            int rows = 0;
            valVenda.bind(":P_NRCOMANDA", o.nrComanda).bind(":P_CDFILIAL", kFilial).run(&rows);
            if (rows != 1)
                benchDie("getValVenda", "one payment per sale expected");
            benchExec(db, "BEGIN IMMEDIATE");
            statusComanda.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", o.nrComanda).bind(":P_DTSAIDACMD", benchNow()).run();
            benchExec(db, "COMMIT");
        }
    }
};

QVariant markedOrders(const std::vector<Order>& orders, int count, const QString& nrEntrega = {})
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        const Order& o = orders[size_t(i)];
        const QString comanda = QString::fromStdString(o.nrComanda);
        rows << QVariantList{comanda, QString::fromStdString(o.nrSeqVenda), QStringLiteral("Cliente"), QString(),
                             nrEntrega, QStringLiteral("DLV_") + comanda, QStringLiteral("001")};
    }
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

void departService(const QVariant& packet)
{
    QVariant outcome;
    const int status = Srv_trk04510::SetGravaOper(QString::fromStdString(kFilial), QString(), QString(), QString(),
                                                  QString(), QString(), QString::fromStdString(kCourier), packet, true,
                                                  QString(), outcome);
    if (status != 0 || outcome.typeId() != QMetaType::Bool || !outcome.toBool())
        benchDie("SetGravaOper", qPrintable(outcome.toString()));
}

void arriveService(const std::vector<Order>& sales)
{
    const QString filial = QString::fromStdString(kFilial);
    QVariant result;
    if (Srv_trk04510::getEntregaVend(QString::fromStdString(kDelivery), result) != 0)
        benchDie("getEntregaVend", qPrintable(result.toString()));
    const int found = platform::DataPacket::fromVariant(result).rowCount();
    if (found != kDeliverySales)
        benchDie("getEntregaVend", "twenty sales expected");
    QVariant outcome;
    if (Srv_trk04510::SetGravaOper(filial, QString(), QString(), QString(), QString(), QString(), QString(),
                                   markedOrders(sales, 1, QString::fromStdString(kDelivery)), false, QString(), outcome) != 0
        || !outcome.toBool())
        benchDie("SetGravaOper arrival", qPrintable(outcome.toString()));
    for (const Order& o : sales) {
        const QString comanda = QString::fromStdString(o.nrComanda);
        if (Srv_trk04510::getValVenda(filial, comanda, result) != 0
            || platform::DataPacket::fromVariant(result).rowCount() != 1)
            benchDie("getValVenda", qPrintable(result.toString()));
        if (Srv_trk04510::setFechaVenda(filial, comanda, QString::fromStdString(o.nrVendaRest), QString(), result) != 0
            || !result.toString().isEmpty())
            benchDie("setFechaVenda", qPrintable(result.toString()));
    }
}

struct Figure {
    double bare = 0, service = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        benchDie("temporary folder", qPrintable(folder.errorString()));

    const int histories[] = {2000, 200000};
    const int sizes[] = {1, 10, 100, 1000};
    std::map<int, std::map<std::string, Figure>> figures;
    std::printf("%9s %-16s %12s %12s %8s\n", "history", "step", "sqlite3 ms", "service ms", "svc/sql");
    for (const int history : histories) {
        const QString file = folder.filePath(QStringLiteral("history-%1.db").arg(history));
        QElapsedTimer made;
        made.start();
        DemoDb::createSchemaDatabase(file);
        DemoDb::generateHistory(file, history);
        DemoDb::generateOpenOrders(file, kOpenOrders);
        std::printf("# %d closed tickets and %d open orders made in %.1f s\n", history, kOpenOrders,
                    double(made.elapsed()) / 1000.0);

        qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(file).toUtf8());
        rdmControlEntradaSaida = new TrdmControlEntradaSaida;
        try {
            rdmControlEntradaSaida->adcControlEntradaSaida.open();
        } catch (const std::exception& e) {
            benchDie("connect", e.what());
        }
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            benchDie("open", sqlite3_errmsg(raw));
        sqlite3_busy_timeout(raw, 5000);

        const std::vector<Order> orders = openOrders(raw);
        if (orders.size() < 1000 + kDeliverySales)
            benchDie("open orders", "too few");
        markBenchOrders(raw, orders, 1000);
        const std::vector<Order> sales(orders.begin() + 1000, orders.begin() + 1000 + kDeliverySales);
        prepareDelivery(raw, orders, 1000);

        BareDeparture bareDeparture(raw);
        for (const int size : sizes) {
            const QVariant packet = markedOrders(orders, size);
            const int repetitions = size >= 1000 ? 5 : size >= 100 ? 11 : 21;
            std::vector<double> a, b;
            for (int i = 0; i <= repetitions; ++i) {   // the first of each is a warm-up
                putBackDepartures(raw);
                auto start = Clock::now();
                bareDeparture.run(raw, orders, size);
                const double bare = msSince(start);
                putBackDepartures(raw);
                start = Clock::now();
                departService(packet);
                const double service = msSince(start);
                if (i > 0) {
                    a.push_back(bare);
                    b.push_back(service);
                }
            }
            const std::string step = "departure " + std::to_string(size);
            figures[history][step] = {median(a), median(b)};
            std::printf("%9d %-16s %12.3f %12.3f %8.2f\n", history, step.c_str(), median(a), median(b),
                        median(b) / median(a));
            std::fflush(stdout);
        }
        putBackDepartures(raw);

        BareArrival bareArrival(raw);
        std::vector<double> a, b;
        for (int i = 0; i <= 11; ++i) {
            putBackDelivery(raw);
            auto start = Clock::now();
            bareArrival.run(raw, sales);
            const double bare = msSince(start);
            putBackDelivery(raw);
            start = Clock::now();
            arriveService(sales);
            const double service = msSince(start);
            if (i > 0) {
                a.push_back(bare);
                b.push_back(service);
            }
        }
        figures[history]["arrival+closing"] = {median(a), median(b)};
        std::printf("%9d %-16s %12.3f %12.3f %8.2f\n", history, "arrival+closing", median(a), median(b),
                    median(b) / median(a));
        std::fflush(stdout);

        delete rdmControlEntradaSaida;
        rdmControlEntradaSaida = nullptr;
        sqlite3_close(raw);
    }

    std::printf("\n%-16s %14s %14s\n", "step", "sqlite3 200k/2k", "service 200k/2k");
    for (const auto& [step, small] : figures[2000]) {
        const Figure& big = figures[200000][step];
        std::printf("%-16s %14.2f %14.2f\n", step.c_str(), big.bare / small.bare, big.service / small.service);
    }
    std::printf("aims: service/sqlite3 <= 1.5, 200k/2k <= 1.5\n");
    return 0;
}
