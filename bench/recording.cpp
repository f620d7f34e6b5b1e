// Departure cost: a departure of 1, 10 and 100 marked orders through the
// exported SetGravaOper (b), against the same statements run on the same
// file through the bare sqlite3 C API (a): one BEGIN IMMEDIATE, the delivery
// counter's update and read, per order the restaurant-sale lookup and the
// five updates, each statement prepared once per departure, COMMIT. The
// orders are put back as they were before every run, outside the timing;
// (a) and (b) alternate. Prints the medians and b/a per size.
#include "BenchSupport.h"
#include "db/DemoDatabase.h"
#include "platform/DataPacket.h"
#include "server/MarkedOrdersFields.h"
#include "server/RecordingStatements.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Times one departure written two ways against a single SQLite file that both connections keep
// open. main creates the schema, opens the data service, then the raw handle, and seeds orders 1
// to 100 through the latter. Each run goes through putBack and then departRaw or departService,
// and each must commit before the other side starts, since SQLite allows one writer at a time.
// checkWritten inspects the tables after the warm-up runs only. A failed step ends the process
// with status 1, whereas a missed goal is merely printed.
const char* const kFilial = "0001";
const char* const kCourier = "0007";
// addOrders creates this many orders, so no entry in sizes may exceed it. A size of 200 would find
// only 100 orders to write and checkWritten would stop the run.
constexpr int kMaxOrders = 100;

[[noreturn]] void die(const char* what, const char* detail)
{
    std::fprintf(stderr, "bench_recording: %s: %s\n", what, detail);
    std::exit(1);
}

// The statement itself serves as the label in the error line. SQLite may leave error null, hence
// the "?".
void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        die(sql, error ? error : "?");
}

void addOrders(sqlite3* db)
{
    // Without the transaction each of the 301 inserts, one customer and three rows per order,
    // would commit on its own.
    exec(db, "BEGIN");
    exec(db, "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES ('C1', '1', 'Ana')");
    for (int i = 1; i <= kMaxOrders; ++i) {
        // snprintf cuts text that does not fit, so a statement longer than 511 characters would
        // need a larger buffer.
        char sql[512];
        // Order 7 becomes sale 7, restaurant sale R7 and ticket DLV_7. departRaw and markedOrders
        // build the same keys from the number, so they must change together.
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, "
                      "IDSITUVENDA, IDIMPVENDA, CDCLIENTE, CDCONSUMIDOR) "
                      "VALUES ('0001', '001', '%d', '01', 'R%d', '%d', 'DLV_%d', 'O', 'S', 'C1', '1')",
                      i, i, i, i);
        exec(db, sql);
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA) VALUES ('0001', 'R%d', '01')", i);
        exec(db, sql);
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA) "
                      "VALUES ('0001', 'R%d', '%d', '01', 'DLV_%d', 'P')",
                      i, i, i);
        exec(db, sql);
    }
    exec(db, "COMMIT");
}

// Every run finds the orders as the board shows them before a departure.
void putBack(sqlite3* db)
{
    // With no WHERE clause this resets all rows of the three tables. Were it left out,
    // checkWritten could pass the service on what the raw side had just written. The delivery
    // counter is not reset, so numbers keep rising from run to run.
    exec(db, "UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, NRENTREGAPEDVND = NULL");
    exec(db, "UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL");
    exec(db, "UPDATE VENDAREST SET CDVENDEDOR = NULL");
}

// Local time with milliseconds. strftime writes 19 characters and the fraction is appended after
// them: 45,600,000 ns divided by 1,000,000 gives 45, printed as ".045".
std::string now()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03ld", ts.tv_nsec / 1000000);
    return text;
}

// Owns one prepared statement from constructor to destructor. bind returns the object so that
// calls chain into run, and run leaves the statement ready for the next round of binds.
struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* database, const char* sql) : db(database)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            die("prepare", sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement& bind(const char* name, const std::string& value)
    {
        const int index = sqlite3_bind_parameter_index(stmt, name);
        // Index 0 means the SQL has no such parameter; the name must include its colon.
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the result of now()
        // may vanish afterwards.
        if (index == 0 || sqlite3_bind_text(stmt, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            die("bind", name);
        return *this;
    }
    // Steps to the end; the first column of the first row, if any.
    std::string run()
    {
        std::string first;
        int rc;
        bool any = false;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            if (!any) {
                any = true;
                // A NULL column leaves first empty, so callers cannot tell it from a result
                // without rows.
                if (const unsigned char* t = sqlite3_column_text(stmt, 0))
                    first = reinterpret_cast<const char*>(t);
            }
        // Whatever ends the loop other than completion, a lock timeout included, stops the bench.
        if (rc != SQLITE_DONE)
            die("step", sqlite3_errmsg(db));
        // Resetting allows another run but keeps the old bindings, which is why the loop in
        // departRaw binds every parameter again for each order.
        sqlite3_reset(stmt);
        return first;
    }
};

// (a) The departure's statements through the bare API.
void departRaw(sqlite3* db, int orders)
{
    // IMMEDIATE takes the write lock at once, so waiting for the other connection can only happen
    // here and not halfway through the updates.
    exec(db, "BEGIN IMMEDIATE");
    {
        Statement counter(db, "UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1 "
                              "WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)");
        Statement read(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)");
        // The increment must run before the read, which then returns the new number. The open
        // transaction keeps other writers from changing it in between.
        counter.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run();
        char number[16];
        // Branch 0001 and counter 42 give "0001000042". A full ten-digit int makes 14 characters,
        // which still fits in the 16 bytes.
        std::snprintf(number, sizeof number, "%s%06d", kFilial,
                      std::atoi(read.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run().c_str()));
        const std::string nrEntrega = number;

        // The SQL comes from the server's own header, so an edit there changes this side as well.
        // A renamed parameter makes bind stop the run.
        Statement retVendaRest(db, RecordingStatements::kRetVendaRest);
        Statement saidaOper(db, RecordingStatements::kUpdSaidaOper);
        Statement saidaCmd(db, RecordingStatements::kUpdSaidaCmd);
        Statement vendedor(db, RecordingStatements::kUpdVendedor);
        Statement idImpVenda(db, RecordingStatements::kUpdIdImpVenda);
        Statement comanda(db, RecordingStatements::kUpdComanda);
        for (int i = 1; i <= orders; ++i) {
            const std::string order = std::to_string(i);
            // The lookup comes first because its result is the key bound in the vendedor and
            // comanda updates below.
            const std::string nrVendaRest =
                retVendaRest.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", order).run();
            saidaOper.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_DTALTOPER", now())
                .bind(":P_NRSEQVENDA", order).bind(":P_CDVENDEDOR", kCourier).bind(":P_NRENTREGA", nrEntrega).run();
            saidaCmd.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", order).bind(":P_DTSAIDACMD", now()).run();
            vendedor.bind(":P_CDFILIAL", kFilial).bind(":P_NRVENDAREST", nrVendaRest).bind(":P_CDVENDEDOR", kCourier).run();
            idImpVenda.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_NRSEQVENDA", order).run();
            comanda.bind(":P_CDFILIAL", kFilial).bind(":P_NRVENDAREST", nrVendaRest).bind(":P_NRCOMANDA", order).run();
        }
    }
    // By now the inner block has finalized its statements. The commit belongs to the measured
    // time.
    exec(db, "COMMIT");
}

QVariant markedOrders(int orders)
{
    QList<QVariantList> rows;
    // The position of each value must follow markedOrdersFields. Order 7 is sent as 7, 7, Ana, two
    // empty values, DLV_7 and register 001, the register departRaw binds too.
    for (int i = 1; i <= orders; ++i)
        rows << QVariantList{QString::number(i), QString::number(i), QStringLiteral("Ana"), QString(), QString(),
                             QStringLiteral("DLV_%1").arg(i), QStringLiteral("001")};
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

// (b) The exported function, given the packet the screen built.
void departService(const QVariant& packet)
{
    QVariant outcome;
    const int status = Srv_trk04510::SetGravaOper(QString::fromLatin1(kFilial), QString(), QString(), QString(), QString(),
                                                  QString(), QString::fromLatin1(kCourier), packet, true, QString(), outcome);
    // A zero status alone does not prove success; the outcome must also be a Boolean true.
    if (status != 0 || outcome.typeId() != QMetaType::Bool || !outcome.toBool())
        die("SetGravaOper", qPrintable(outcome.toString()));
}

// Both sides wrote every order of the run.
void checkWritten(sqlite3* db, int orders, const char* side)
{
    // The joins count an order only if its sale, ticket and restaurant sale were all updated. The
    // literal 0007 has to stay equal to kCourier.
    Statement count(db, "SELECT COUNT(*) FROM VENDA V JOIN COMANDAVEN C ON C.NRCOMANDA = V.NRCOMANDAVND "
                        "JOIN VENDAREST R ON R.NRVENDAREST = V.NRVENDAREST WHERE V.NRENTREGAPEDVND IS NOT NULL "
                        "AND V.IDIMPVENDA = 'A' AND C.IDSTCOMANDA = '5' AND R.CDVENDEDOR = '0007'");
    // The count must match exactly, so orders left over from another run fail the check as well as
    // missing ones.
    if (std::atoi(count.run().c_str()) != orders)
        die("orders written", side);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        die("temporary folder", qPrintable(folder.errorString()));
    const QString file = folder.filePath(QStringLiteral("departure.db"));
    DemoDb::createSchemaDatabase(file);

    // The service first: its connection turns the file to WAL.
    qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(file).toUtf8());
    rdmControlEntradaSaida = new TrdmControlEntradaSaida;
    try {
        rdmControlEntradaSaida->adcControlEntradaSaida.open();
    } catch (const std::exception& e) {
        die("connect", e.what());
    }
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path fails here instead of starting an empty database.
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die("open", sqlite3_errmsg(raw));
    // Waits up to 5 seconds for a lock held by the service's connection before a statement fails.
    exec(raw, "PRAGMA busy_timeout=5000");
    // SQLite sets foreign key enforcement per connection, so the raw handle has to ask for it
    // itself.
    exec(raw, "PRAGMA foreign_keys=ON");
    addOrders(raw);

    struct Size { int orders, repetitions; };
    // Larger departures get fewer repetitions. The counts are odd, so the median is a measured
    // run: the 16th of 31 in sorted order.
    const Size sizes[] = {{1, 31}, {10, 21}, {100, 15}};
    std::printf("%8s %12s %12s %8s\n", "orders", "a sqlite3 ms", "b service ms", "b/a");
    double ratio100 = 0;
    for (const Size& s : sizes) {
        // Built once per size and outside the timing, so (b) is not charged for assembling the
        // packet.
        const QVariant packet = markedOrders(s.orders);
        // One warm-up of each, checked.
        putBack(raw);
        departRaw(raw, s.orders);
        checkWritten(raw, s.orders, "sqlite3");
        putBack(raw);
        departService(packet);
        checkWritten(raw, s.orders, "service");

        std::vector<double> a, b;
        // Taking turns within each pass spreads any drift in the machine's speed over both sides.
        for (int i = 0; i < s.repetitions; ++i) {
            putBack(raw);
            auto start = Clock::now();
            departRaw(raw, s.orders);
            a.push_back(msSince(start));
            putBack(raw);
            start = Clock::now();
            departService(packet);
            b.push_back(msSince(start));
        }
        const double ratio = median(b) / median(a);
        std::printf("%8d %12.3f %12.3f %8.2f\n", s.orders, median(a), median(b), ratio);
        std::fflush(stdout);
        // ratio100 stays 0 unless sizes has an entry of 100, and 0 would read as met below, so
        // keep that entry.
        if (s.orders == 100)
            ratio100 = ratio;
    }
    std::printf("goal b/a <= 2 at 100 orders: %s\n", ratio100 <= 2.0 ? "met" : "NOT met");

    // The service closes before the raw handle, and both before the temporary folder is removed
    // when main returns.
    delete rdmControlEntradaSaida;
    rdmControlEntradaSaida = nullptr;
    // sqlite3_close refuses while statements remain unfinalized; the Statement destructors have
    // released them all by this point.
    sqlite3_close(raw);
    return 0;
}
