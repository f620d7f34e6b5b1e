/*
 * Fills an SQLite file with closed delivery tickets, each pass of the main loop writing one
 * customer, ticket and sale with items, observations and payments, tied together by one number.
 * generateHistory applies the schema through Qt, then writes through the SQLite C API in a single
 * transaction, so a failure leaves no partial history. Draw feeds the choices in sequence, so
 * adding, removing or moving one draw changes what is generated after it. Numbers continue from
 * the highest already used in the branch, and the delivery counter is read before the loop and
 * written back after it.
 */
#include "HistoryGenerator.h"

#include "DemoDatabase.h"
#include "SqliteFile.h"
#include "platform/Exceptions.h"

#include <QDate>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>

namespace DemoDb {
namespace {

// History numbers are 10 digits starting with 2: above the demo's and a
// fresh counter's, below the open orders' (5…).
constexpr qint64 kFirstNumber = 2000000000LL;
constexpr qint64 kLastNumber = 2999999999LL;
// At 300 tickets a day this spreads over 2000 days.
constexpr int kMaxTickets = 600000;
// Also sets the pace of the day: the loop divides twelve hours by it, and 43200 / 300 is exactly
// 144 s.
constexpr int kTicketsPerDay = 300;
// The open orders of the board generator are from 2025-03-14.
const QDate kLastDay(2025, 3, 13);

struct Product {
    const char* code;
    const char* name;
    // Unit price, copied into the sale's and the ticket's lines and summed into the amount paid.
    double price;
};

// The demo's product codes, so that the slip finds names on the demo file too.
constexpr std::array<Product, 12> kProducts{{
    {"100", "Pizza Margherita Grande", 54.90},
    {"101", "Pizza Calabresa Grande", 52.90},
    {"102", "Pizza Quatro Queijos Grande", 58.90},
    {"103", "Pizza Portuguesa Grande", 56.90},
    {"104", "Pizza Frango com Catupiry Média", 44.90},
    {"200", "Lasanha à Bolonhesa", 39.90},
    {"201", "Nhoque ao Sugo", 34.90},
    {"300", "Refrigerante 2 L", 12.00},
    {"301", "Suco de Laranja 500 ml", 9.50},
    {"302", "Água sem Gás 500 ml", 4.00},
    {"400", "Tiramisù", 18.00},
    {"500", "Combo Família", 99.90},
}};

struct Origin {
    const char* code;
    int weight; // in a hundred orders
};
// The weights add up to 100 to match the roll in pick: 0 to 59 gives DLV_TEL, 60 to 84 DLV_IFO, 85
// to 94 DLV_UBR and 95 to 99 DLV_RAP.
constexpr std::array<Origin, 4> kOrigins{{{"DLV_TEL", 60}, {"DLV_IFO", 25}, {"DLV_UBR", 10}, {"DLV_RAP", 5}}};

// Receipt type and its weight in a hundred payments: cash, credit, debit,
// meal voucher, online.
struct Receipt {
    const char* code;
    int weight;
};
// These weights add up to 100 too. generateHistory compares the codes 001, 002 and 003 literally
// to decide on change and card numbers, so a code changed here must change there and in
// insertReferenceRows.
constexpr std::array<Receipt, 5> kReceipts{{{"001", 30}, {"002", 35}, {"003", 20}, {"004", 5}, {"005", 10}}};
constexpr std::array<const char*, 3> kCouriers{{"0001", "0002", "0003"}};

// Repeatable draws (xorshift): the same history for the same arguments.
class Draw {
public:
    // Gives 0 to n - 1; n must be above zero, as it is the divisor. chance(3) is therefore true
    // for the draws 0, 1 and 2.
    int below(int n) { return int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // Must not be zero, because xorshift never leaves zero. The seed is fixed, so a second run
    // with the same count on the same file makes the same choices under new numbers.
    quint64 m_state = 0x9E3779B97F4A7C15ULL;
};

// Walks the weights, taking each one off the roll: 70 over kOrigins is not below 60, becomes 10,
// and 10 is below 25, giving DLV_IFO. The last choice is a fallback for weights that add up to
// less than 100.
template <typename Weighted, size_t N>
const char* pick(Draw& draw, const std::array<Weighted, N>& choices)
{
    int roll = draw.below(100);
    for (const Weighted& w : choices) {
        if (roll < w.weight)
            return w.code;
        roll -= w.weight;
    }
    return choices.back().code;
}

// sqlite3_errmsg speaks of the latest call on the connection, so this has to be called right after
// the failure, before anything else uses db.
[[noreturn]] void fail(sqlite3* db, const char* what)
{
    throw platform::Exception(QStringLiteral("Falha ao gerar o histórico (%1) em \"%2\".")
                                  .arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(what)));
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

// A value to bind: text, a number or NULL.
struct Value {
    enum Kind { Null, Text, Number } kind = Null;
    std::string text;
    double number = 0;
    Value() = default;
    // A null pointer becomes SQL NULL, whereas an empty string stays text.
    Value(const char* t) : kind(t ? Text : Null), text(t ? t : "") {}
    Value(std::string t) : kind(Text), text(std::move(t)) {}
    Value(double n) : kind(Number), number(n) {}
};

// Owns one prepared statement, so that the loop binds and runs it for each row without parsing the
// SQL again. It cannot be copied, as two owners would finalize the same handle. The SQL text is
// kept by pointer for error messages and must outlive the object, which string literals do.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db), m_sql(sql)
    {
        // On failure SQLite leaves m_stmt null, so nothing leaks although the destructor does not
        // run after a throwing constructor.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(db, sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position, starting at 1. The list must have one value per placeholder:
    // sqlite3_reset keeps old bindings, so a shorter list would silently reuse the previous row's
    // values.
    void run(std::initializer_list<Value> values)
    {
        int i = 1;
        for (const Value& v : values) {
            int rc = SQLITE_OK;
            switch (v.kind) {
            case Value::Null:
                rc = sqlite3_bind_null(m_stmt, i);
                break;
            case Value::Text:
                // SQLite takes its own copy, since the binding stays on the statement after the
                // caller's temporary list is gone.
                rc = sqlite3_bind_text(m_stmt, i, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
                break;
            case Value::Number:
                rc = sqlite3_bind_double(m_stmt, i, v.number);
                break;
            }
            if (rc != SQLITE_OK)
                fail(m_db, m_sql);
            ++i;
        }
        // These are inserts that return no rows, so anything but SQLITE_DONE is a failure, a
        // violated constraint included.
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail(m_db, m_sql);
        sqlite3_reset(m_stmt);
    }

    // The first column of the only row, as a number (0 when NULL).
    qint64 single(std::initializer_list<Value> values)
    {
        // Binds each value as text whatever its kind, so callers may pass text only, as they do
        // with the branch code.
        int i = 1;
        for (const Value& v : values)
            sqlite3_bind_text(m_stmt, i++, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
        // An aggregate such as MAX gives one row even when nothing matches, so a missing row is an
        // error and not an empty result.
        if (sqlite3_step(m_stmt) != SQLITE_ROW)
            fail(m_db, m_sql);
        const qint64 value = sqlite3_column_int64(m_stmt, 0);
        sqlite3_reset(m_stmt);
        return value;
    }

private:
    sqlite3* m_db;
    const char* m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// Sequence numbers as text of at least three digits: 1 gives "001".
std::string three(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// 'yyyy-MM-dd HH:mm:ss.zzz' of a day and the seconds since its midnight.
std::string stamp(const std::string& day, int seconds)
{
    // The seconds must stay within the day, as the date is not carried over: 37800 gives
    // 10:30:00.000, but 86400 would give hour 24.
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d.000", day.c_str(), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// OR IGNORE keeps rows that are already there, so a database with its own names for these codes is
// not changed. The receipt and observation codes must cover those generateHistory writes.
void insertReferenceRows(sqlite3* db)
{
    exec(db, "INSERT OR IGNORE INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE, IDSOLNSUCREDDEB, IDDESABTEF) VALUES "
             "('001', 'Dinheiro', '4', 'N', 'N'), ('002', 'Cartão de Crédito', '1', 'S', 'S'), "
             "('003', 'Cartão de Débito', '2', 'S', 'S'), ('004', 'Vale Refeição', '3', 'N', 'N'), "
             "('005', 'Pagamento Online', '9', 'N', 'N')");
    exec(db, "INSERT OR IGNORE INTO INTEGRACAO (CDINTEGRACAO, IDINTEGRACAO, NMINTEGRACAO) VALUES "
             "('001', 'LOG', 'Loggi'), ('002', 'ROT', 'Roteirizador')");
    exec(db, "INSERT OR IGNORE INTO TIPORECEINTE (CDINTEGRACAO, CDTIPORECE, CDTPRECEINTE) VALUES "
             "('001', '001', '1'), ('001', '002', '2'), ('001', '003', '2'), ('001', '005', '64')");
    exec(db, "INSERT OR IGNORE INTO OCORRENCIA (CDGRPOCOR, CDOCORR, DSOCORR, IDCONTROLAOBS) VALUES "
             "('0001', '0001', 'Sem cebola', 'O'), ('0001', '0002', 'Bem passada', 'O'), "
             "('0001', '0003', 'Borda recheada de catupiry', 'O'), ('0001', '0004', 'Pouco sal', 'O'), "
             "('0002', '0001', 'Enviar talheres', 'O'), ('0002', '0002', 'Cliente preferencial', 'N')");
    Statement produto(db, "INSERT OR IGNORE INTO PRODUTO (CDPRODUTO, NMPRODUTO, SGUNIDADE) VALUES (?, ?, 'UN')");
    for (const Product& p : kProducts)
        produto.run({p.code, p.name});
}

} // namespace

void generateHistory(const QString& dbPath, int closedTickets, const QString& cdFilial, const QString& cdLoja)
{
    if (closedTickets < 1 || closedTickets > kMaxTickets)
        throw platform::Exception(
            QStringLiteral("Quantidade de comandas do histórico inválida: %1 (de 1 a 600.000).").arg(closedTickets));
    {
        // The scope ends the SqliteFile before the same path is opened through the C API.
        SqliteFile file(dbPath);
        applySql(file.db(), schemaSql());
    }

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file has to exist, which the step above sees to. SQLite hands
    // out a handle even on failure, so the message is read from it before it is closed.
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw platform::Exception(
            QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2").arg(dbPath, reason));
    }
    const std::string filial = cdFilial.toStdString();
    const std::string loja = cdLoja.toStdString();
    try {
        // Waits up to 30 s for another connection's lock instead of failing at once.
        sqlite3_busy_timeout(db, 30000);
        // A negative size counts KiB, so this is 256 MiB.
        exec(db, "PRAGMA cache_size=-262144"); // the indexes of a big history stay in memory while it is written
        // Takes the write lock before the last number is read, so no other writer can use the same
        // numbers between that read and the inserts.
        exec(db, "BEGIN IMMEDIATE");
        insertReferenceRows(db);

        // The range leaves the demo's tickets and the open orders out of the maximum. The
        // comparison is between texts, which sort like the numbers when all have ten digits.
        Statement last(db, "SELECT IFNULL(MAX(CAST(NRVENDAREST AS INTEGER)), 0) FROM VENDAREST "
                           "WHERE CDFILIAL = ? AND NRVENDAREST BETWEEN '2000000000' AND '2999999999'");
        const qint64 lastUsed = last.single({filial});
        // Zero means the branch has no history yet. After 2000000299 the next run starts at
        // 2000000300, and 300 tickets end at 2000000599, the value checked against kLastNumber.
        const qint64 first = lastUsed ? lastUsed + 1 : kFirstNumber;
        if (first + closedTickets - 1 > kLastNumber)
            throw platform::Exception(QStringLiteral("O histórico já ocupa todos os números reservados para ele."));
        Statement counter(db, "SELECT IFNULL(MAX(NRULTIMOCODIGO), 0) FROM PROXIMOCODIGO "
                              "WHERE CDFILIAL = ? AND IDCODIGO = 'ENTREGA'");
        qint64 delivery = counter.single({filial});

        // OR IGNORE because customers come back: the first order inserts the row and later ones
        // find it there.
        Statement consumidor(db,
                             "INSERT OR IGNORE INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, NRTELECONS, "
                             "DSENDECONS, NRENDECONS, NRCEPCONS, SGESTADO) VALUES ('0001', ?, ?, ?, ?, ?, ?, 'SP')");
        Statement vendaRest(db, "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDVENDEDOR, CDCLIENTE, "
                                "CDCONSUMIDOR, DTHRABERMESA) VALUES (?, ?, ?, ?, '0001', ?, ?)");
        Statement comanda(db,
                          "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, "
                          "CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NRENDECONSCOMAN, NRCONTATOCON, "
                          "IDORGCMDVENDA, IDSITUPEDROT, DTINCLUSAO, DTSAIDACMD, DTCHEGACMD) "
                          "VALUES (?, ?, ?, ?, ?, 'X', '1058', 'SP', '3550308', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Statement venda(db,
                        "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, "
                        "DSCOMANDAVND, IDORIGEMVENDA, IDSITUVENDA, IDIMPVENDA, IDRETBALLOJA, CDCLIENTE, CDCONSUMIDOR, "
                        "CDOPERADOR, CDVENDEDOR, NRENTREGAPEDVND, DTABERTUR, DTVENDA, DTSAIDAVENDA, DTCHEGAVENDA, "
                        "CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NMBAIRRO, DSENDECONSVENDA, "
                        "NRCEPCONSVENDA, IDTPEMISVEND, NRCUPOMFIS, VRTXSEVENDA, VRDESCVENDA) "
                        "VALUES (?, '001', ?, ?, ?, ?, ?, ?, ?, 'A', 'N', '0001', ?, '000000000001', ?, ?, ?, ?, ?, ?, "
                        "'1058', 'SP', '3550308', ?, ?, ?, ?, ?, 'E', ?, 5.0, 0)");
        Statement item(
            db, "INSERT INTO ITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, NRSEQPRODCOMIT, CDPRODUTO, "
                "QTPRODVEND, VRUNITVEND, VRDESITVEND, DSOBSPEDDIGITA) VALUES (?, '001', ?, ?, ?, ?, ?, ?, 0, ?)");
        Statement itemComanda(db,
                              "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDPRODUTO, "
                              "QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, TXPRODCOMVEN, "
                              "IDSTPRCOMVEN) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, 0, 0, ?, 'A')");
        Statement observation(db, "INSERT INTO OBSITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, CDGRPOCOR, "
                                  "CDOCORR) VALUES (?, '001', ?, ?, '0001', ?)");
        Statement storeObservation(db, "INSERT INTO OBSITEMVENDAEST (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, "
                                       "CDGRPOCOR, CDOCORR) VALUES (?, '001', ?, ?, '0002', '0001')");
        Statement payment(
            db, "INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, DTABERCAIX, IDTIPOMOVIVE, "
                "VRMOVIVEND, CDTIPORECE, CDCLIENTE, CDNSUHOSTTEF) VALUES (?, '001', ?, ?, ?, ?, ?, ?, '0001', ?)");
        Statement deskPayment(db,
                              "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, "
                              "CDTIPORECE, IDTIPOMOVIVEDLV, VRMOVIVENDDLV) VALUES (?, ?, ?, '0001', ?, ?, ?, ?)");

        Draw draw;
        // Rounds up, so 301 tickets take two days.
        const int days = (closedTickets + kTicketsPerDay - 1) / kTicketsPerDay;
        // The floor of 200 keeps regulars at 20 or more, so a draw among them never divides by
        // zero. 1000 tickets give 250 customers, 25 of them regulars.
        const int customers = qMax(200, closedTickets / 4);
        const int regulars = customers / 10;
        // Counts back so that the final day falls on kLastDay; a day that is not full is thus the
        // latest one.
        const QDate firstDay = kLastDay.addDays(1 - days);
        std::string day;
        std::string opening;
        // The trip's state lives outside the loop because one trip spans several tickets.
        int deliveryLeft = 0;
        std::string courier;
        std::string deliveryNumber;
        for (int k = 0; k < closedTickets; ++k) {
            // The date changes only every 300 tickets. The 10:30 opening comes before the first
            // ticket of the day, which opens at 10:57, three minutes ahead of its 11:00 sale.
            if (k % kTicketsPerDay == 0) {
                day = firstDay.addDays(k / kTicketsPerDay).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
                opening = stamp(day, 10 * 3600 + 30 * 60);
            }
            // One number serves as NRVENDAREST, NRCOMANDA and NRSEQVENDA, which is what joins the
            // rows of a ticket across the tables.
            const std::string nr = std::to_string(first + k);
            const std::string label = "DLV_" + nr;
            // From 11:00 to 23:00, every 144 s.
            const int sold = 11 * 3600 + (k % kTicketsPerDay) * (12 * 3600 / kTicketsPerDay);

            // Half the orders come from the regulars.
            const int customer = draw.chance(50) ? draw.below(regulars) : draw.below(customers);
            // Each customer field is computed from the customer's index and not drawn, so a
            // returning customer has the same data on each ticket: index 7 is always 3000000007 in
            // neighbourhood 008.
            const std::string cdConsumidor = std::to_string(3000000000LL + customer);
            const std::string phone = "(11) 9" + std::to_string(4000 + customer % 5000) + "-"
                                      + std::to_string(1000 + customer % 9000);
            const std::string houseNumber = std::to_string(10 + (customer * 37) % 1990);
            // GCC 12 at -O3 warns that the prefixing copy "may overlap" by an
            // impossible length (-Wrestrict, GCC bug 105329): a false positive
            // of libstdc++'s inlined operator+ on a short string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            // The leading zero and a number from 1000000 to 8999999 make eight digits. With at
            // most 150,000 customers the product stays below 1.2 billion, within an int.
            const std::string cep = "0" + std::to_string(1000000 + (customer * 7919) % 8000000);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            const std::string hood = three(1 + customer % 9);
            const std::string hoodName = "Bairro " + hood;
            const std::string street = "Rua " + std::to_string(1 + customer % 400);
            consumidor.run({cdConsumidor, "Cliente " + cdConsumidor, phone, street, houseNumber, cep});

            // One to three sales per trip of a courier.
            if (deliveryLeft == 0) {
                // Courier and delivery number are drawn only when a trip starts, so its tickets
                // share both.
                deliveryLeft = 1 + draw.below(3);
                courier = kCouriers[size_t(draw.below(int(kCouriers.size())))];
                char number[32];
                // With a four-character branch, counter 41 gives 0001000042. The chain generator
                // relies on this layout when it swaps the first four characters for another
                // branch.
                std::snprintf(number, sizeof number, "%s%06lld", filial.c_str(), ++delivery);
                deliveryNumber = number;
            }
            --deliveryLeft;

            // A cancelled ticket gets no arrival time and the status "C", but keeps its items and
            // payments.
            const bool cancelled = draw.chance(3);
            // The last sale of a day is at 22:57:36, so even the arrival 55 minutes later, at
            // 23:52:36, stays on the same date as stamp requires.
            const std::string departure = stamp(day, sold + 25 * 60);
            const std::string arrival = stamp(day, sold + 55 * 60);
            const Value arrived = cancelled ? Value() : Value(arrival);
            const char* origin = pick(draw, kOrigins);

            vendaRest.run({filial, nr, loja, courier, cdConsumidor, stamp(day, sold - 180)});
            comanda.run({filial, nr, nr, loja, label, hood, hoodName, houseNumber, phone, origin,
                         draw.chance(20) ? Value("F") : Value(), stamp(day, sold - 180), departure, arrived});

            double total = 0;
            const int items = 1 + draw.below(4);
            for (int i = 1; i <= items; ++i) {
                const Product& p = kProducts[size_t(draw.below(int(kProducts.size())))];
                const double quantity = draw.chance(85) ? 1.0 : 2.0;
                total += quantity * p.price;
                // The same sequence goes to NRSEQUITVEND and NRSEQPRODCOMIT in the sale and to
                // NRPRODCOMVEN in the ticket, so the two lines of an item can be matched.
                const std::string n = three(i);
                const Value note = draw.chance(5) ? Value("Caprichar no queijo") : Value();
                item.run({filial, nr, n, n, p.code, quantity, p.price, note});
                itemComanda.run({filial, nr, nr, n, p.code, quantity, p.price, note});
                // At most one row per item from each of the two tables. The drawn codes 0001 to
                // 0004 are those insertReferenceRows adds under group 0001.
                if (draw.chance(40))
                    observation.run({filial, nr, n, "000" + std::to_string(1 + draw.below(4))});
                if (draw.chance(10))
                    storeObservation.run({filial, nr, n});
            }

            // The order must follow the placeholders of venda, where the fixed columns are
            // literals in the SQL. The last value drops four digits: 2000000123 gives 000123.
            venda.run({filial,
                       nr,
                       loja,
                       nr,
                       nr,
                       label,
                       origin,
                       cancelled ? "C" : "F",
                       cdConsumidor,
                       courier,
                       deliveryNumber,
                       opening,
                       stamp(day, sold),
                       departure,
                       arrived,
                       hood,
                       hoodName,
                       hoodName,
                       street + ", " + houseNumber,
                       cep,
                       nr.substr(4)});

            const char* receipt = pick(draw, kReceipts);
            const bool cash = std::string(receipt) == "001";
            const bool card = std::string(receipt) == "002" || std::string(receipt) == "003";
            // Cash is rounded up to the next ten: 54.90 is paid with 60 and gets 5.10 back, while
            // an exact 30 is paid with 40.
            const double paid = cash ? double(int(total / 10) * 10 + 10) : total;
            // Card payments also carry the ticket number without its first two digits; the others
            // store NULL there. Change goes out as a second row, "S", so "E" minus "S" equals the
            // total.
            payment.run({filial, nr, "001", opening, "E", paid, receipt, card ? Value(nr.substr(2)) : Value()});
            if (cash)
                payment.run({filial, nr, "002", opening, "S", paid - total, receipt, Value()});

            deskPayment.run({filial, nr, "001", cdConsumidor, receipt, "E", total});
            // Counts the rows written so far, so the sequence has no gap: the "S" row is 003 after
            // a "T" row and 002 without one.
            int deskRow = 1;
            if (draw.chance(70))
                deskPayment.run({filial, nr, three(++deskRow), cdConsumidor, receipt, "T", 5.0});
            if (cash)
                deskPayment.run({filial, nr, three(++deskRow), cdConsumidor, receipt, "S", paid - total});
        }

        // Inserts the branch's counter, or overwrites it if the row exists. It shares the
        // transaction with the tickets, so the counter never falls behind the delivery numbers
        // stored.
        Statement moveCounter(
            db, "INSERT INTO PROXIMOCODIGO (CDFILIAL, IDCODIGO, NRULTIMOCODIGO) VALUES (?, 'ENTREGA', ?) "
                "ON CONFLICT (CDFILIAL, IDCODIGO) DO UPDATE SET NRULTIMOCODIGO = excluded.NRULTIMOCODIGO");
        moveCounter.run({filial, double(delivery)});
        exec(db, "COMMIT");
    } catch (const platform::Exception&) {
        // The Statement objects were destroyed on the way out of the try block, so no prepared
        // statement keeps sqlite3_close from closing. The result of ROLLBACK is ignored: the first
        // error is the one to report, and BEGIN itself may have failed.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

} // namespace DemoDb
