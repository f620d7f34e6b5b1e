// The delivery slip data on a real SQLite database: the three packets, their
// columns, which rows each holds and in what order, the observation lists.
#include "PacketReading.h"
#include "ServerFixture.h"

#include "platform/DataPacket.h"

#include <QtTest>

using platform::DataPacket;
using platform::FieldType;

namespace {

// Opening time of the register session that sale() and movement() use by default. The payments
// packet is tied to this value: a movement stored with another opening time counts as another
// session and drops out, so both helpers have to share one constant.
const QString kAbertura = QStringLiteral("2025-03-14 17:00:00.000");

} // namespace

// Each test fills an empty set of tables through the small insert helpers, asks for the slip
// through slip() or slipOfBranch(), and compares the packets by position: 0 is the header, 1 the
// items, 2 the payments. The helpers share default codes (branch 0001, register 001, sale S1,
// restaurant sale R1, client C1, consumer K1), so rows join up without being told to; a test
// overrides just the column it is about. The by-customer entry is checked first, the branch-led
// entry after it, partly by comparing the two.
class tst_SlipQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerDatabase> db;

    // Store 01 with its register; consumer K1 of client C1; a courier.
    void store(const QString& idOrdContEntr = QStringLiteral("N"))
    {
        // The argument picks the order of the items packet: with "N" they come by item number,
        // with "S" by the button groups of the register's screen, as itemOrder() shows.
        db->insert("LOJA", {{"CDFILIAL", "0001"}, {"CDLOJA", "01"}, {"IDORDCONTENTR", idOrdContEntr}});
        db->insert("CAIXA", {{"CDFILIAL", "0001"}, {"CDCAIXA", "001"}, {"CDLOJA", "01"}, {"IDSINCCAIXADLV", "S"}});
        db->insert("CONSUMIDOR", {{"CDCLIENTE", "C1"},
                                  {"CDCONSUMIDOR", "K1"},
                                  {"NMCONSUMIDOR", "Ana Souza"},
                                  {"NRENDECONS", "77"},
                                  {"NMQUADRANTE", "Q3"}});
        // Same code as CDVENDEDOR in sale(), so the header can show the courier's name and
        // telephone.
        db->insert("VENDEDOR", {{"CDVENDEDOR", "0001"}, {"NMRAZSOCVEN", "Carlos Souza"}});
        db->insert("ENDEVENDE", {{"CDVENDEDOR", "0001"}, {"NRTELEVEN", "(11) 2578-4410"}});
        // The two payment types that movement() refers to; their names reach the payments packet
        // as NMTIPORECE.
        for (const auto& [code, name] : {std::pair{"001", "Dinheiro"}, std::pair{"002", "Crédito"}})
            db->insert("TIPORECE", {{"CDTIPORECE", code}, {"NMTIPORECE", name}});
    }

    // A sale of restaurant sale R1 (and its ticket unless told otherwise).
    void sale(const QString& seq, const QVariantMap& overrides = {}, bool withTicket = true)
    {
        // Both receipt numbers are filled, NRCUPOMFIS with 020001 and NRNOTAFISCALCE with NF77, so
        // a test can tell which of them the header took. DSBAIRRO holds a district that has no row
        // of its own, which makes the header fall back on this text.
        QVariantMap ve{{"CDFILIAL", "0001"},
                       {"CDCAIXA", "001"},
                       {"NRSEQVENDA", seq},
                       {"CDLOJA", "01"},
                       {"NRVENDAREST", "R1"},
                       {"NRCOMANDAVND", "1001"},
                       {"DSCOMANDAVND", "DLV_1001"},
                       {"IDSITUVENDA", "O"},
                       {"CDCLIENTE", "C1"},
                       {"CDCONSUMIDOR", "K1"},
                       {"CDVENDEDOR", "0001"},
                       {"DTABERTUR", kAbertura},
                       {"DSBAIRRO", "Vila Sem Cadastro"},
                       {"IDTPEMISVEND", "E"},
                       {"NRCUPOMFIS", "020001"},
                       {"NRNOTAFISCALCE", "NF77"},
                       {"VRTXSEVENDA", 5.0},
                       {"DTHRAGENDADA", "2025-03-15 19:30:00.000"}};
        // Overrides go in after the defaults, so a key that is already there is replaced and a new
        // key adds a column to the insert.
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            ve[it.key()] = it.value();
        // The sale row goes in with the overrides applied, but the ticket below ignores them.
        db->insert("VENDA", ve);
        // This ticket is 1001 of restaurant sale R1 in branch 0001, whatever the overrides say. A
        // sale of another branch or restaurant sale, or a further sale in R1, therefore passes
        // false and calls ticket() itself where it needs one.
        if (withTicket)
            ticket("1001");
    }

    // Adds one ticket to restaurant sale R1 of branch 0001 unless overridden. The header packet
    // gets a row per ticket of the restaurant sale, so each extra call for R1 can add a header
    // row.
    void ticket(const QString& nr, const QVariantMap& overrides = {})
    {
        QVariantMap co{{"CDFILIAL", "0001"}, {"NRVENDAREST", "R1"}, {"NRCOMANDA", nr}, {"DSCOMANDA", "DLV_" + nr}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            co[it.key()] = it.value();
        db->insert("COMANDAVEN", co);
    }

    // Adds a line to a sale. It does not check that the sale exists, and the product has to be
    // added with product() for its name to show up in the packet.
    void item(const QString& seq, const QString& nr, const QString& produto, const QVariantMap& overrides = {})
    {
        // The one number fills both NRSEQUITVEND and NRSEQPRODCOMIT, so tests can recognise an
        // item in the packet by its NRSEQPRODCOM. Quantity 1, price 10 and discount 0 are the
        // defaults.
        QVariantMap it{{"CDFILIAL", "0001"}, {"CDCAIXA", "001"},     {"NRSEQVENDA", seq},
                       {"NRSEQUITVEND", nr}, {"NRSEQPRODCOMIT", nr}, {"CDPRODUTO", produto},
                       {"QTPRODVEND", 1.0},  {"VRUNITVEND", 10.0},   {"VRDESITVEND", 0.0}};
        for (auto i = overrides.begin(); i != overrides.end(); ++i)
            it[i.key()] = i.value();
        db->insert("ITEMVENDA", it);
    }

    void product(const QString& code, const QString& name)
    {
        db->insert("PRODUTO", {{"CDPRODUTO", code}, {"NMPRODUTO", name}, {"SGUNIDADE", "UN"}});
    }

    // Attaches an observation code to one item. The table name decides which column it feeds:
    // OBSITEMVENDA goes to DSOBSITEMVENDA and OBSITEMVENDAEST to DSOBSITEMVENDAEST. The register
    // comes before the branch here, while movement() and slipOfBranch() take the branch first; all
    // are strings, so a swap still compiles.
    void observation(const QString& table, const QString& seq, const QString& nr, const QString& ocorr,
                     const QString& caixa = QStringLiteral("001"), const QString& filial = QStringLiteral("0001"))
    {
        // The group code is fixed, so the matching OCORRENCIA row must be in group 0001 as well
        // for its text to be found.
        db->insert(table, {{"CDFILIAL", filial},
                           {"CDCAIXA", caixa},
                           {"NRSEQVENDA", seq},
                           {"NRSEQUITVEND", nr},
                           {"CDGRPOCOR", "0001"},
                           {"CDOCORR", ocorr}});
    }

    // Records a payment movement of a sale. The last three arguments move it to another register
    // session, branch or register while the sale number stays the same, which is how the tests
    // build rows that must not appear.
    void movement(const QString& seq, const QString& nr, const QString& kind, double value,
                  const QString& opened = kAbertura, const QString& filial = QStringLiteral("0001"),
                  const QString& caixa = QStringLiteral("001"))
    {
        // The kind also picks the payment type: "E" is stored with 002 (Crédito) and anything else
        // with 001 (Dinheiro). A test can thus read the order of the rows from the names alone.
        db->insert("MOVCAIXA", {{"CDFILIAL", filial},
                                {"CDCAIXA", caixa},
                                {"NRSEQVENDA", seq},
                                {"NRSEQUMOVI", nr},
                                {"DTABERCAIX", opened},
                                {"IDTIPOMOVIVE", kind},
                                {"VRMOVIVEND", value},
                                {"CDTIPORECE", kind == "E" ? "002" : "001"},
                                {"CDCLIENTE", "C1"}});
    }

    // The three packets; fails the test when the result is not the array.
    QList<DataPacket> slip(const QString& seq = QStringLiteral("S1"), const QString& rest = QStringLiteral("R1"))
    {
        // The result starts as a string, so a call that returned 0 without touching it would still
        // show up in the type check below.
        QVariant result = QStringLiteral("anterior");
        const int status = Srv_trk04510::GetImpPedido("C1", "K1", seq, rest, result);
        // Status 0 alone does not mean success, since a database error also comes back as 0 with
        // its message in the result. The type has to be looked at too, and the log line prints
        // that message.
        if (status != 0 || result.typeId() != QMetaType::QVariantList)
            qWarning("GetImpPedido: status %d, %s", status, qPrintable(result.toString()));
        QList<DataPacket> out;
        // Unpacks the array in its own order, which the tests rely on when they index header,
        // items and payments.
        for (const QVariant& v : result.toList())
            out << DataPacket::fromVariant(v);
        return out;
    }

    // The same, led by the sale's branch and register.
    QList<DataPacket> slipOfBranch(const QString& filial = QStringLiteral("0001"),
                                   const QString& caixa = QStringLiteral("001"),
                                   const QString& seq = QStringLiteral("S1"),
                                   const QString& rest = QStringLiteral("R1"))
    {
        // Starts as a string for the same reason as in slip().
        QVariant result = QStringLiteral("anterior");
        // Branch and register lead the argument list; the four that follow are those of
        // GetImpPedido, in the same order.
        const int status = Srv_trk04510::GetImpPedidoFilial(filial, caixa, "C1", "K1", seq, rest, result);
        if (status != 0 || result.typeId() != QMetaType::QVariantList)
            qWarning("GetImpPedidoFilial: status %d, %s", status, qPrintable(result.toString()));
        QList<DataPacket> out;
        for (const QVariant& v : result.toList())
            out << DataPacket::fromVariant(v);
        return out;
    }

private slots:
    // In Qt Test a skip raised in initTestCase() leaves out all the test functions of the class,
    // so the check is needed just once.
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    // Runs before every test function and every data row, so a test can reuse the same keys and
    // even drop a table. The service calls are not handed this object, so it is kept in a member
    // for the length of the test.
    void init() { db = std::make_unique<ServerDatabase>(); }
    void cleanup() { db.reset(); }

    // The reference case: it pins the full column list of each packet, then the values of a single
    // sale with one item and two payments that count.
    void threePacketsOfOneSale()
    {
        store();
        sale("S1");
        // There is no WHERE because the ticket made by sale() is the one row in the table.
        db->exec("UPDATE COMANDAVEN SET DSCONSUMIDOR = 'Uber: Ana', NRCONTATOCON = '(11) 9999-0000'");
        product("P1", "Pizza Calabresa");
        // Quantity, price and discount all differ from item()'s defaults, so the values read back
        // below cannot come from them by chance.
        item("S1", "001", "P1", {{"QTPRODVEND", 2.0}, {"VRUNITVEND", 52.9}, {"VRDESITVEND", 5.0}});
        movement("S1", "001", "E", 100.0);
        movement("S1", "002", "S", 5.2);
        movement("S1", "003", "E", 7.0, "2025-03-13 17:00:00.000"); // another register session

        const QList<DataPacket> p = slip();
        // The size comes first because a failed QCOMPARE returns from the test, which keeps the
        // indexing below within the list.
        QCOMPARE(p.size(), 3);
        // Names and order are both compared, so adding, renaming or moving a header column breaks
        // this test. SGESTADO appears twice in the data, the second time as SGESTADO_1.
        QCOMPARE(names(p[0]),
                 (QStringList{"CDCONSUMIDOR", "NMCONSUMIDOR",    "NRTELECONS",      "NRTELE2CONS",     "NRCELULARCONS",
                              "NRSEQVENDA",   "DSENDECONSVENDA", "DSCOMPLENDCOVEN", "SGESTADO",        "NRCEPCONSVENDA",
                              "NRCUPOMFIS",   "CDCLIENTE",       "CDPAIS",          "NMPAIS",          "SGESTADO_1",
                              "NMESTADO",     "CDMUNICIPIO",     "NMMUNICIPIO",     "CDBAIRRO",        "NMBAIRRO",
                              "CDFILIAL",     "CDCAIXA",         "DTABERTUR",       "DSREFENDCONSVEN", "NRCOMANDAVND",
                              "CDOPERADOR",   "CDVENDEDOR",      "NMRAZSOCVEN",     "NRCELULARVEN",    "NRTELEVEN",
                              "NRTELRESIVEN", "NMQUADRANTE",     "VRTXSEVENDA",     "IDORIGEMVENDA",   "VRDESCVENDA",
                              "IDRETBALLOJA", "DSOBSCOMANDA",    "NRENDECONSCOMAN", "DSAREAATENDVEN",  "DSCOMANDAVND",
                              "DTHRAGENDADA", "NRCOMANDAEXT",    "DSCONSUMIDOR",    "NRCONTATOCON"}));
        QCOMPARE(names(p[1]), (QStringList{"NRSEQPRODCOM", "CDPRODPROMOCAO", "CDPRODUTO", "NMPRODUTO", "SGUNIDADE",
                                           "QTPRODVEND", "VRUNITVEND", "VRDESITVEND", "VRACRITVEND", "DSOBSITEMVENDA",
                                           "DSOBSPEDDIGITA", "DSOBSITEMVENDAEST"}));
        QCOMPARE(names(p[2]), (QStringList{"CDTIPORECE", "NMTIPORECE", "IDTIPOMOVIVE", "VRMOVIVEND"}));

        const DataPacket& h = p[0];
        QCOMPARE(h.rowCount(), 1);
        // sale() stores emission kind "E", which selects the coupon number 020001;
        // fiscalNumberOfANote() covers kind "N".
        QCOMPARE(h.value(0, "NRCUPOMFIS").toString(), QStringLiteral("020001"));
        QCOMPARE(h.value(0, "NMBAIRRO").toString(), QStringLiteral("Vila Sem Cadastro")); // no BAIRRO row
        QCOMPARE(h.value(0, "NRENDECONSCOMAN").toString(), QStringLiteral("77"));         // the consumer's number
        QCOMPARE(h.value(0, "NMQUADRANTE").toString(), QStringLiteral("Q3"));
        QCOMPARE(h.value(0, "NMRAZSOCVEN").toString(), QStringLiteral("Carlos Souza"));
        QCOMPARE(h.value(0, "NRTELEVEN").toString(), QStringLiteral("(11) 2578-4410"));
        QCOMPARE(h.value(0, "DSCONSUMIDOR").toString(), QStringLiteral("Uber: Ana"));
        QCOMPARE(h.value(0, "NRCONTATOCON").toString(), QStringLiteral("(11) 9999-0000"));
        // The scheduled time is stored as text and must read back as a date and time, here 15
        // March 2025 at 19:30.
        QCOMPARE(h.value(0, "DTHRAGENDADA").toDateTime(), QDateTime(QDate(2025, 3, 15), QTime(19, 30)));
        // The declared field type is checked as well as the value, because text that merely looks
        // like a date or a number would still convert when read.
        QCOMPARE(h.fields()[h.fieldIndex("DTABERTUR")].type, FieldType::DateTime);
        QCOMPARE(h.fields()[h.fieldIndex("VRTXSEVENDA")].type, FieldType::Float);

        const DataPacket& i = p[1];
        QCOMPARE(i.rowCount(), 1);
        QCOMPARE(i.value(0, "NMPRODUTO").toString(), QStringLiteral("Pizza Calabresa"));
        QCOMPARE(i.value(0, "NRSEQPRODCOM").toString(), QStringLiteral("001"));
        QCOMPARE(i.value(0, "QTPRODVEND").toDouble(), 2.0);
        QCOMPARE(i.value(0, "VRDESITVEND").toDouble(), 5.0);
        // item() never sets a surcharge, so a missing one has to come out as 0.
        QCOMPARE(i.value(0, "VRACRITVEND").toDouble(), 0.0);
        // No observation of any kind was stored, and the columns must then be empty, without the
        // blank and ";" that surround a text.
        QVERIFY(i.value(0, "DSOBSITEMVENDA").toString().isEmpty());
        QVERIFY(i.value(0, "DSOBSPEDDIGITA").toString().isEmpty());

        // Only the movements of the sale's own register session.
        QCOMPARE(column(p[2], "IDTIPOMOVIVE"), (QStringList{"E", "S"}));
        // "E" was stored with type 002 and "S" with 001, so the credit row comes first; the order
        // follows the movements, not the payment type codes.
        QCOMPARE(column(p[2], "NMTIPORECE"), (QStringList{"Crédito", "Dinheiro"}));
        QCOMPARE(p[2].value(1, "VRMOVIVEND").toDouble(), 5.2);
    }

    // The receipt number follows the kind of emission.
    void fiscalNumberOfANote()
    {
        store();
        sale("S1", {{"IDTPEMISVEND", "N"}});
        // Both numbers are in the sale row, so NF77 shows that kind "N" switched to the note's
        // number instead of filling a gap.
        QCOMPARE(slip()[0].value(0, "NRCUPOMFIS").toString(), QStringLiteral("NF77"));
    }

    // An unknown sale number still gives three packets, and the empty header keeps its columns.
    void noSaleFound()
    {
        store();
        product("P1", "Pizza");
        sale("S1");
        item("S1", "001", "P1");
        movement("S1", "001", "E", 10.0);
        const QList<DataPacket> p = slip(QStringLiteral("S9")); // no such sale, same restaurant sale
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].rowCount(), 0);
        // All 44 columns of threePacketsOfOneSale() are present without any row, so a reader can
        // look fields up by name before checking the row count.
        QCOMPARE(p[0].fieldCount(), 44);
        QCOMPARE(p[1].rowCount(), 1); // the items query has its own arguments
        // The movement of 10.0 belongs to S1; with no header row there is no sale whose payments
        // could be listed.
        QCOMPARE(p[2].rowCount(), 0);
    }

    // Two tickets of the restaurant sale, and a second sale in it: the header
    // has a row per ticket, the items are those of both open sales, the
    // payments those of the header's sale.
    void restaurantSaleOfTwoSales()
    {
        store();
        product("P1", "Pizza");
        product("P2", "Suco");
        product("P3", "Bolo");
        sale("S1");
        // No ticket of its own here, because sale() would add 1001 a second time; ticket 1002 is
        // inserted separately below.
        sale("S2", {{"NRCOMANDAVND", "1002"}}, false);
        sale("S3", {{"IDSITUVENDA", "F"}}, false); // finished: its items stay out
        ticket("1002");
        item("S1", "001", "P1");
        item("S2", "001", "P2");
        item("S3", "001", "P3");
        movement("S1", "001", "E", 10.0);
        movement("S2", "001", "E", 20.0);

        const QList<DataPacket> p = slip();
        // Tickets 1001 and 1002 both belong to R1, so S1 appears twice. S2 is not a header row,
        // although its NRCOMANDAVND is 1002.
        QCOMPARE(column(p[0], "NRSEQVENDA"), (QStringList{"S1", "S1"}));
        QStringList itens = column(p[1], "NMPRODUTO");
        // Both items have number 001 within their own sale, so their relative order is not
        // something this test fixes; sorting takes it out of the comparison.
        itens.sort();
        QCOMPARE(itens, (QStringList{"Pizza", "Suco"}));
        // The 20.0 belongs to S2 and stays out. column() gives text, in which 10.0 reads "10".
        QCOMPARE(column(p[2], "VRMOVIVEND"), (QStringList{"10"}));
    }

    // A restaurant-sale number is the branch's own: on a chain another
    // branch has a ticket of the same number, and its customer's name never
    // reaches this branch's slip header.
    void anotherBranchsTicketStaysOut()
    {
        store();
        product("P1", "Pizza");
        sale("S1");
        // Same restaurant sale R1 and same ticket 1001 as the one sale() made; the branch is the
        // one key that differs.
        ticket("1001", {{"CDFILIAL", "0002"}, {"DSCONSUMIDOR", "Bia da filial 2"}});
        // The condition on the branch keeps the other ticket's name intact, so a mixed-up join
        // would show either as a wrong name or as a second row.
        db->exec("UPDATE COMANDAVEN SET DSCONSUMIDOR = 'Ana da filial 1' WHERE CDFILIAL = '0001'");
        item("S1", "001", "P1");

        const QList<DataPacket> p = slip();
        // Comparing the whole column also checks the row count: a ticket matched across branches
        // would add a second entry.
        QCOMPARE(column(p[0], "DSCONSUMIDOR"), (QStringList{"Ana da filial 1"}));
    }

    // Typed text gets a blank in front and ";" behind, then blanks next to a semicolon and doubled
    // characters are tidied. For "a ; b" the wrapped text is " a ; b;" and the result " a;b;". For
    // "x;;" the wrapped text is " x;;;", where one pass turns the first two semicolons into one
    // and leaves " x;;".
    void observationColumns_data()
    {
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QString>("expected");
        // A null stays empty: the blank and ";" must not be put around nothing.
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("plain") << QVariant("Sem gelo") << " Sem gelo;";
        QTest::newRow("inner semicolon") << QVariant("Tocar o interfone; não buzinar")
                                         << " Tocar o interfone;não buzinar;";
        QTest::newRow("blanks around") << QVariant("a ; b") << " a;b;";
        QTest::newRow("double blank") << QVariant("a  b") << " a b;";
        // Each replacement runs once over the text.
        QTest::newRow("three semicolons") << QVariant("x;;") << " x;;";
    }

    // Stores the typed text on the item itself, with no row in the observation tables, so the
    // column shows the tidying alone.
    void observationColumns()
    {
        QFETCH(QVariant, typed);
        QFETCH(QString, expected);
        store();
        sale("S1");
        product("P1", "Pizza");
        item("S1", "001", "P1", {{"DSOBSPEDDIGITA", typed}});
        QCOMPARE(slip()[1].value(0, "DSOBSPEDDIGITA").toString(), expected);
    }

    // Observations of control type "O" only, each a blank, its text and ";";
    // the second table feeds its own column.
    void observationLists()
    {
        store();
        sale("S1");
        product("P1", "Pizza");
        product("P2", "Suco");
        item("S1", "001", "P1");
        item("S1", "002", "P2");
        // The doubled blank is deliberate: the expected list has a single one, so texts from this
        // table are tidied like typed ones.
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0001"}, {"DSOCORR", "Sem  cebola"}, {"IDCONTROLAOBS", "O"}});
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0002"}, {"DSOCORR", "Bem passada"}, {"IDCONTROLAOBS", "O"}});
        // Type "N" must be filtered out, even though item 001 refers to this row like the other
        // two.
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0003"}, {"DSOCORR", "Cliente VIP"}, {"IDCONTROLAOBS", "N"}});
        observation("OBSITEMVENDA", "S1", "001", "0001");
        observation("OBSITEMVENDA", "S1", "001", "0002");
        observation("OBSITEMVENDA", "S1", "001", "0003");
        // This goes to the second item and the second table, so a column fed from the wrong table
        // or item would be noticed.
        observation("OBSITEMVENDAEST", "S1", "002", "0002");

        const DataPacket i = slip()[1];
        // Establishes that row 0 is item 001 and row 1 item 002, which the checks below take for
        // granted.
        QCOMPARE(column(i, "NRSEQPRODCOM"), (QStringList{"001", "002"}));
        const QString list = i.value(0, "DSOBSITEMVENDA").toString();
        // Both orders are accepted, as the test does not fix the order in which observations are
        // joined. "Cliente VIP" must be missing from either.
        QVERIFY2(list == " Sem cebola;Bem passada;" || list == " Bem passada;Sem cebola;", qPrintable(list));
        // Null and empty text are both accepted for an item without observations.
        QVERIFY(i.value(0, "DSOBSITEMVENDAEST").isNull() || i.value(0, "DSOBSITEMVENDAEST").toString().isEmpty());
        QVERIFY(i.value(1, "DSOBSITEMVENDA").toString().isEmpty());
        // ' ' + list + ';' with the list's own ';': the double one goes.
        QCOMPARE(i.value(1, "DSOBSITEMVENDAEST").toString(), QStringLiteral(" Bem passada;"));
    }

    // Every register and branch numbers its sales from 1: the same sale and
    // item number elsewhere is another customer's order, and its
    // observations never reach this slip.
    void observationsOfTheSaleOnly_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("filial");
        QTest::newRow("another register") << "002"
                                          << "0001";
        QTest::newRow("another branch") << "001"
                                        << "0002";
    }

    void observationsOfTheSaleOnly()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, filial);
        store();
        sale("S1");
        product("P1", "Pizza");
        item("S1", "001", "P1");
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0001"}, {"DSOCORR", "Sem cebola"}, {"IDCONTROLAOBS", "O"}});
        // A different text from the sale's own observation, so a leak is visible in the list.
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0002"}, {"DSOCORR", "Sem queijo"}, {"IDCONTROLAOBS", "O"}});
        observation("OBSITEMVENDA", "S1", "001", "0001");
        // Same sale S1 and item 001 as the row above, but placed at the register and branch of the
        // data row.
        observation("OBSITEMVENDA", "S1", "001", "0002", caixa, filial);
        // The sale has nothing of its own in this table, so the column must stay empty and any
        // text in it comes from elsewhere.
        observation("OBSITEMVENDAEST", "S1", "001", "0002", caixa, filial);

        const DataPacket i = slip()[1];
        QCOMPARE(i.value(0, "DSOBSITEMVENDA").toString(), QStringLiteral(" Sem cebola;"));
        QVERIFY(i.value(0, "DSOBSITEMVENDAEST").isNull() || i.value(0, "DSOBSITEMVENDAEST").toString().isEmpty());
    }

    // With "S" the group "Bebidas" comes before "Pizzas": Agua (004) and Refrigerante (002) by
    // button number, then Pizza (001), and last Bolo (003), which has no button and sorts under
    // "ZZ".
    void itemOrder_data()
    {
        QTest::addColumn<QString>("idOrdContEntr");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("item number") << "N" << QStringList{"001", "002", "003", "004"};
        // By group caption (none: "ZZ"), button number, product name.
        QTest::newRow("button groups") << "S" << QStringList{"004", "002", "001", "003"};
    }

    // The same items and buttons are stored for both rows, so the store's setting is all that
    // changes the order.
    void itemOrder()
    {
        QFETCH(QString, idOrdContEntr);
        QFETCH(QStringList, expected);
        store(idOrdContEntr);
        sale("S1");
        product("P1", "Refrigerante");
        product("P2", "Pizza");
        product("P3", "Agua");
        product("P4", "Bolo");
        // Item numbers deliberately follow neither product codes nor names, so the expected orders
        // cannot arise from sorting by those.
        item("S1", "001", "P2");
        item("S1", "002", "P1");
        item("S1", "003", "P4");
        item("S1", "004", "P3");
        // The screen layout of store 01. Branch, layout number and start date are repeated in
        // CONFTELACAIXA, which assigns it to register 001, so the three values must agree in both
        // rows.
        db->insert("CONFTELA", {{"CDFILIAL", "0001"},
                                {"NRCONFTELA", "0001"},
                                {"DTINIVIGENCIA", "2025-01-01 00:00:00.000"},
                                {"CDLOJA", "01"}});
        db->insert("CONFTELACAIXA", {{"CDFILIAL", "0001"},
                                     {"CDCAIXA", "001"},
                                     {"NRCONFTELA", "0001"},
                                     {"DTINIVIGENCIA", "2025-01-01 00:00:00.000"}});
        // Inserts one button of that layout. Kind "2" is used for a group and kind "1" for a
        // product; a product button names its group's button number, and the group is looked for
        // on page 001, where both groups are placed below. A group passes null for its own group
        // and product.
        const auto button = [&](const char* page, const char* nr, const char* kind, const QVariant& group,
                                const char* caption, const QVariant& product) {
            db->insert("ITMENUCONFTE", {{"CDFILIAL", "0001"},
                                        {"NRCONFTELA", "0001"},
                                        {"NRPGCONFTELA", page},
                                        {"NRBUTTON", nr},
                                        {"IDTPBUTTON", kind},
                                        {"IDTPBUTONAUX", kind[0] == '1' ? "2" : ""},
                                        {"NRBUTTONAUX", group},
                                        {"NRPGCONFTAUX", group.isNull() ? QVariant() : QVariant("001")},
                                        {"DSBUTTON", caption},
                                        {"CDIDENTBUTON", product}});
        };
        // "Pizzas" has the lower button number but the later caption, so sorting the groups by
        // number instead of caption would give a different result.
        button("001", "0001", "2", QVariant(), "Pizzas", QVariant());
        button("001", "0002", "2", QVariant(), "Bebidas", QVariant());
        // P4 gets no button at all, which covers the item without a group.
        button("002", "0011", "1", "0002", "Agua", "P3");
        button("002", "0012", "1", "0002", "Refrigerante", "P1");
        button("002", "0013", "1", "0001", "Pizza", "P2");
        QCOMPARE(column(slip()[1], "NRSEQPRODCOM"), expected);
    }

    // On one branch both entries give the same array, column for column and
    // row for row: two tickets and two open sales of the restaurant sale, a
    // finished one, observations of both kinds, items in button-group order,
    // payments of two register sessions.
    void branchLedSlipMatchesOnOneBranch()
    {
        // Button-group order is switched on, but no layout rows are added, so none of the items
        // has a group here.
        store(QStringLiteral("S"));
        product("P1", "Pizza");
        product("P2", "Suco");
        product("P3", "Bolo");
        sale("S1");
        sale("S2", {{"NRCOMANDAVND", "1002"}}, false);
        sale("S3", {{"IDSITUVENDA", "F"}}, false);
        ticket("1002", {{"DSCONSUMIDOR", "Ana (2)"}});
        // The text has a doubled blank and blanks around the semicolon, so both entries must tidy
        // it in the same way.
        item("S1", "001", "P1", {{"DSOBSPEDDIGITA", "Sem  gelo ; já"}});
        item("S1", "002", "P3", {{"CDPRODPROMOCAO", "P1"}});
        item("S2", "001", "P2");
        item("S3", "001", "P3");
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0001"}, {"DSOCORR", "Sem cebola"}, {"IDCONTROLAOBS", "O"}});
        observation("OBSITEMVENDA", "S1", "001", "0001");
        observation("OBSITEMVENDAEST", "S2", "001", "0001");
        movement("S1", "001", "E", 100.0);
        movement("S1", "002", "S", 5.2);
        // An earlier register session: it must be absent from both results, not merely equal in
        // them.
        movement("S1", "003", "E", 7.0, "2025-03-13 17:00:00.000");
        movement("S2", "001", "E", 20.0);

        const QList<DataPacket> porCliente = slip();
        const QList<DataPacket> porFilial = slipOfBranch();
        // The sizes and row counts are checked before the comparison, since two empty or equally
        // short results would also match.
        QCOMPARE(porFilial.size(), 3);
        QCOMPARE(porCliente.size(), 3);
        // Two header rows for tickets 1001 and 1002; three items, two of S1 and one of S2, with
        // finished S3 left out; two payments, 100.0 and 5.2, without the other session's 7.0 and
        // without S2's 20.0.
        QCOMPARE(porFilial[0].rowCount(), 2);
        QCOMPARE(porFilial[1].rowCount(), 3);
        QCOMPARE(porFilial[2].rowCount(), 2);
        // The XML covers fields and rows in one comparison, so a difference in column order, type
        // or value between the two entries shows up.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(porFilial[i].toXml(), porCliente[i].toXml());
    }

    // Two branches of a chain, each with the same customer's sale of the same
    // sale, restaurant-sale and order numbers, and a second register of the
    // branch with its own sale of that number: the slip of branch 0001's
    // register 001 holds only that sale's header, its restaurant sale's items
    // in that branch and its payments.
    void branchLedSlipTakesOnlyItsSale_data()
    {
        QTest::addColumn<QString>("filial");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("consumidor"); // on the ticket
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("pagamento");
        QTest::newRow("branch 0001, register 001") << "0001"
                                                   << "001"
                                                   << "Ana da filial 1"
                                                   << "Pizza"
                                                   << "10";
        QTest::newRow("branch 0001, register 002") << "0001"
                                                   << "002"
                                                   << "Ana do caixa 2"
                                                   << "Bolo"
                                                   << "30";
        QTest::newRow("branch 0002, register 001") << "0002"
                                                   << "001"
                                                   << "Bia da filial 2"
                                                   << "Suco"
                                                   << "20";
    }

    // All three sales are stored for each data row, and just the arguments of the call change.
    // Whatever is picked wrongly therefore has a visibly different name, product or amount.
    void branchLedSlipTakesOnlyItsSale()
    {
        QFETCH(QString, filial);
        QFETCH(QString, caixa);
        QFETCH(QString, consumidor);
        QFETCH(QString, produto);
        QFETCH(QString, pagamento);
        store();
        db->insert("LOJA", {{"CDFILIAL", "0002"}, {"CDLOJA", "01"}, {"IDORDCONTENTR", "N"}});
        product("P1", "Pizza");
        product("P2", "Suco");
        product("P3", "Bolo");
        db->insert("OCORRENCIA",
                   {{"CDGRPOCOR", "0001"}, {"CDOCORR", "0001"}, {"DSOCORR", "Sem cebola"}, {"IDCONTROLAOBS", "O"}});
        // Each sale is S1 with ticket 1001 and item 001. Register 002 shares branch 0001 but uses
        // R7, because items are chosen by restaurant sale within the branch and not by register;
        // under R1 its item would join that of register 001.
        const struct {
            const char *filial, *caixa, *vendaRest, *consumidor, *produto;
            double pagamento;
        } vendas[] = {{"0001", "001", "R1", "Ana da filial 1", "P1", 10.0},
                      {"0002", "001", "R1", "Bia da filial 2", "P2", 20.0},
                      {"0001", "002", "R7", "Ana do caixa 2", "P3", 30.0}};
        for (const auto& v : vendas) {
            // The ticket is added by hand on the next line, since the built-in one would always
            // land in branch 0001 under R1.
            sale("S1", {{"CDFILIAL", v.filial}, {"CDCAIXA", v.caixa}, {"NRVENDAREST", v.vendaRest}}, false);
            ticket("1001", {{"CDFILIAL", v.filial}, {"NRVENDAREST", v.vendaRest}, {"DSCONSUMIDOR", v.consumidor}});
            item("S1", "001", v.produto, {{"CDFILIAL", v.filial}, {"CDCAIXA", v.caixa}});
            // Register before branch here, branch before register in the movement call below.
            observation("OBSITEMVENDA", "S1", "001", "0001", v.caixa, v.filial);
            movement("S1", "001", "E", v.pagamento, kAbertura, v.filial, v.caixa);
        }
        // Has to match the restaurant sale stored for that register in the table above.
        const QString vendaRest = caixa == QLatin1String("002") ? QStringLiteral("R7") : QStringLiteral("R1");

        const QList<DataPacket> p = slipOfBranch(filial, caixa, QStringLiteral("S1"), vendaRest);
        QCOMPARE(p.size(), 3);
        QCOMPARE(column(p[0], "DSCONSUMIDOR"), QStringList{consumidor});
        QCOMPARE(column(p[0], "CDFILIAL"), QStringList{filial});
        QCOMPARE(column(p[0], "CDCAIXA"), QStringList{caixa});
        QCOMPARE(column(p[1], "NMPRODUTO"), QStringList{produto});
        // All three sales carry the same observation, so a leak would show as the text repeated, "
        // Sem cebola;Sem cebola;".
        QCOMPARE(column(p[1], "DSOBSITEMVENDA"), QStringList{" Sem cebola;"});
        QCOMPARE(column(p[2], "VRMOVIVEND"), QStringList{pagamento});
    }

    // No such sale in the branch: no header and so no payments; the items
    // are those of the customer's restaurant sale in the branch, as the
    // arguments give them.
    void branchLedSlipOfNoSale()
    {
        store();
        product("P1", "Pizza");
        sale("S1");
        item("S1", "001", "P1");
        movement("S1", "001", "E", 10.0);
        // Register 002 has no sale S1, so header and payments are empty, yet the item of R1 in
        // branch 0001 is still returned.
        QList<DataPacket> p = slipOfBranch(QStringLiteral("0001"), QStringLiteral("002"));
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].rowCount(), 0);
        QCOMPARE(p[0].fieldCount(), 44);
        QCOMPARE(p[1].rowCount(), 1);
        QCOMPARE(p[2].rowCount(), 0);
        // In branch 0002 there is no restaurant sale R1 either, so the items go too.
        p = slipOfBranch(QStringLiteral("0002"));
        QCOMPARE(p[0].rowCount(), 0);
        QCOMPARE(p[1].rowCount(), 0);
    }

    // The caught error's own text, not the connection's details.
    void databaseErrorAsText()
    {
        store();
        sale("S1");
        // The payments packet reads this table, so the call fails on the database side although
        // the sale itself is in order.
        db->exec("DROP TABLE MOVCAIXA");
        QVariant result;
        // The status is still 0; what tells a caller about the failure is that the result is a
        // string and not a list.
        QCOMPARE(Srv_trk04510::GetImpPedido("C1", "K1", "S1", "R1", result), 0);
        QCOMPARE(result.typeId(), QMetaType::QString);
        // Case is ignored because the server may fold the table name in its message.
        QVERIFY2(result.toString().contains(QStringLiteral("MOVCAIXA"), Qt::CaseInsensitive),
                 qPrintable(result.toString()));
        QVERIFY(!result.toString().contains(QStringLiteral("Banco:")));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The class is declared in a .cpp file, so its
// generated .moc has to be included after it.
QTEST_GUILESS_MAIN(tst_SlipQueries)
#include "tst_SlipQueries.moc"
