// The board and configuration queries on a real SQLite database.
#include "PacketReading.h"
#include "ServerFixture.h"

#include "platform/DataPacket.h"

#include <QtTest>

using platform::DataPacket;
using platform::FieldType;

namespace {

// Runs the Srv_trk04510 query functions against a database filled by hand and checks the fields,
// sizes and rows of the answers. The init() step creates the database and its place names before a
// test body starts, so order() and operatorAndCourier() only add the sales or couriers that the
// test is about. The functions hand their answer back through a QVariant and return a status;
// packetOf() turns the answer into a DataPacket and column() lists one field over its rows. Most
// exclusion rules are checked by storing a row that breaks one condition and expecting it to be
// absent.
const QString kFilial = QStringLiteral("0001");
// Store used by order() and board() unless a caller names another; whichOrdersStay() stores a sale
// under "02" to get one that the board must leave out.
const QString kLoja = QStringLiteral("01");

} // namespace

// Holds one database per test. QtTest calls init() and cleanup() around each data row as well, so
// an UPDATE made for one row cannot reach the next.
class tst_BoardQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerDatabase> db;

    // Registers one chain of places and one consumer. The codes must agree with those in order()
    // and inMoema(), because the expected names on the board are found through them.
    void geography()
    {
        db->insert("PAIS", {{"CDPAIS", "1058"}, {"NMPAIS", "Brasil"}});
        db->insert("ESTADO", {{"CDPAIS", "1058"}, {"SGESTADO", "SP"}, {"NMESTADO", "São Paulo"}});
        db->insert("MUNICIPIO",
                   {{"CDPAIS", "1058"}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", "3550308"}, {"NMMUNICIPIO", "São Paulo"}});
        // The region is reached only through the neighbourhood row below, which carries its code
        // 0002; the tickets in these tests never name a region themselves.
        db->insert("REGIAOMUNI", {{"CDPAIS", "1058"},
                                  {"SGESTADO", "SP"},
                                  {"CDMUNICIPIO", "3550308"},
                                  {"CDREGIAOMUNI", "0002"},
                                  {"NMREGIAOMUNI", "Zona Sul"}});
        db->insert("BAIRRO", {{"CDPAIS", "1058"},
                              {"SGESTADO", "SP"},
                              {"CDMUNICIPIO", "3550308"},
                              {"CDBAIRRO", "0007"},
                              {"NMBAIRRO", "Moema"},
                              {"CDREGIAOMUNI", "0002"}});
        // C1 and K1 are the consumer keys that order() puts on its sales. Without this row the
        // orders would drop off the board, as the "consumer unknown" case shows.
        db->insert("CONSUMIDOR", {{"CDCLIENTE", "C1"}, {"CDCONSUMIDOR", "K1"}, {"NMCONSUMIDOR", "Ana Souza"}});
    }

    // Stores an operator and a courier linked to it, both derived from the courier code: "0001"
    // gives operator OP0001, NRINSJURVEN 1230001 and router code R0001. A null cdFilial makes a
    // courier bound to no branch. The password is the same for all, and operatorChecks() logs in
    // with it.
    void operatorAndCourier(const QString& cdVendedor, const QString& nome, const QVariant& cdFilial,
                            const QString& idOperativo)
    {
        const QString op = QStringLiteral("OP") + cdVendedor;
        db->insert("OPERADOR", {{"CDOPERADOR", op}, {"CDSENHOPER", "segredo"}, {"IDOPERATIVO", idOperativo}});
        db->insert("VENDEDOR", {{"CDVENDEDOR", cdVendedor},
                                {"NMFANVEN", nome},
                                {"NRINSJURVEN", "123" + cdVendedor},
                                {"CDOPERADOR", op},
                                {"CDFILIAL", cdFilial},
                                {"CDROTEIRIZADOR", "R" + cdVendedor}});
    }

    // One open delivery order: sale, restaurant sale and ticket.
    void order(const QString& ticket, const QVariantMap& sale = {}, const QVariantMap& comanda = {})
    {
        // Keys derived from the ticket keep orders apart within a test: ticket "10" gives sale S10
        // and restaurant sale R10. The restaurant sale number is the value shared by all three
        // rows inserted below.
        const QString seq = QStringLiteral("S") + ticket;
        const QString rest = QStringLiteral("R") + ticket;
        // The defaults describe an order that has not left: no departure, arrival or courier. The
        // neighbourhood is free text that matches no BAIRRO row, so a name such as "Moema" on the
        // board can only come from the ticket's codes.
        QVariantMap ve{{"CDFILIAL", kFilial},
                       {"CDCAIXA", "001"},
                       {"NRSEQVENDA", seq},
                       {"CDLOJA", kLoja},
                       {"NRVENDAREST", rest},
                       {"NRCOMANDAVND", ticket},
                       {"DSCOMANDAVND", "DLV_" + ticket},
                       {"IDSITUVENDA", "O"},
                       {"CDCLIENTE", "C1"},
                       {"CDCONSUMIDOR", "K1"},
                       {"DTVENDA", "2024-03-05 19:42:07.000"},
                       {"SGESTADO", "SP"},
                       {"DSENDECONSVENDA", "Rua A, 10"},
                       {"DSBAIRRO", "Vila Sem Cadastro"},
                       {"NMBAIRRO", "Vila Sem Cadastro"},
                       {"DSCOMPLENDCOVEN", "ap 3"},
                       {"DSREFENDCONSVEN", "perto da praça"}};
        // Entries of the caller's map replace a default or add a column: {"CDLOJA", "02"} replaces
        // the store, {"CDVENDEDOR", "0001"} adds a courier.
        for (auto it = sale.begin(); it != sale.end(); ++it)
            ve[it.key()] = it.value();
        // The ticket has its own defaults and its own override map. A store or label changed
        // through the sale map does not carry over, so a test that wants both rows to agree must
        // pass the value twice, as ordersOfOneCode() does with the label.
        QVariantMap co{{"CDFILIAL", kFilial}, {"NRVENDAREST", rest},          {"NRCOMANDA", ticket},
                       {"CDLOJA", kLoja},     {"DSCOMANDA", "DLV_" + ticket}, {"IDSTCOMANDA", "P"}};
        for (auto it = comanda.begin(); it != comanda.end(); ++it)
            co[it.key()] = it.value();
        db->insert("VENDAREST", {{"CDFILIAL", kFilial}, {"NRVENDAREST", rest}, {"CDLOJA", kLoja}});
        db->insert("COMANDAVEN", co);
        db->insert("VENDA", ve);
    }

    // Ticket columns that place an order in the registered neighbourhood. The code 0007 needs
    // country, state and city beside it, since the BAIRRO row is stored under all four.
    QVariantMap inMoema() const
    {
        return {{"CDPAIS", "1058"}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", "3550308"}, {"CDBAIRRO", "0007"}};
    }

    // Loads the board and unpacks it. A nonzero status only prints a warning, so the test goes on
    // and fails at its own comparison, with the status in the log to explain why.
    DataPacket board(const QString& filial = kFilial, const QString& loja = kLoja)
    {
        QVariant result;
        const int status = Srv_trk04510::GetCarregaGrid(filial, loja, result);
        if (status != 0)
            qWarning("GetCarregaGrid status %d", status);
        return packetOf(result);
    }

private slots:
    // The check sits in initTestCase() because a skip made there makes QtTest pass over all test
    // functions instead of failing them one by one.
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    void init()
    {
        // The database has to exist before geography() runs, since that writes through db.
        db = std::make_unique<ServerDatabase>();
        geography();
    }
    // QtTest calls this after a failed test too, so the database is released whatever the outcome.
    void cleanup() { db.reset(); }

    // With places and a consumer but no sale stored, the answer must still be a full packet: zero
    // rows, yet each column with its name, type and size in fixed order.
    void emptyBoardKeepsItsColumns()
    {
        const DataPacket p = board();
        QCOMPARE(p.rowCount(), 0);
        const QStringList expected{"CDFILIAL",        "CDCAIXA",      "NRSEQVENDA",  "DTSAIDAVENDA",    "DTCHEGAVENDA",
                                   "NRINSJURVEN",     "NMFANVEN",     "NMMUNICIPIO", "CDREGIAOMUNI",    "NMREGIAOMUNI",
                                   "DSENDECONSVENDA", "SGESTADO",     "CDBAIRRO",    "NMBAIRRO",        "NMPAIS",
                                   "NMESTADO",        "NRCOMANDAVND", "CDCLIENTE",   "CDCONSUMIDOR",    "NMCONSUMIDOR",
                                   "DSCOMPLENDCOVEN", "DTVENDA",      "NRVENDAREST", "DSREFENDCONSVEN", "DSCOMANDA",
                                   "IDCHECK"};
        // Runs parallel to the names above, index by index: entry 3 is DTSAIDAVENDA with size 0,
        // entry 23 is DSREFENDCONSVEN with size 2000. A column added to the query needs an entry
        // at the same place in both lists.
        const QList<int> sizes{4,  3,  10, 0,   0,  20, 50, 30,  4,  50, 50,   2,  4,
                               50, 30, 30, 250, 21, 21, 50, 200, 50, 10, 2000, 50, 1};
        // Must come before the loop, which runs to the packet's own field count and would read
        // past the end of both lists if there were a 27th column.
        QCOMPARE(p.fieldCount(), 26);
        for (int i = 0; i < p.fieldCount(); ++i) {
            QCOMPARE(p.fields()[i].name, expected[i]);
            // Only departure and arrival travel as date-times. DTVENDA, at index 21, is text of
            // size 50 because the board gets it already formatted as a time of day.
            const bool dateTime = i == 3 || i == 4;
            QCOMPARE(p.fields()[i].type, dateTime ? FieldType::DateTime : FieldType::Text);
            QCOMPARE(p.fields()[i].size, sizes[i]);
        }
    }

    // Three orders cover three depths of place data: full codes down to the neighbourhood, country
    // and state only, and none at all. Each lookup has to cope with missing codes without dropping
    // the row.
    void rowsOfTheBoard()
    {
        operatorAndCourier("0001", "Carlos", kFilial, "A");
        order("9"); // no neighbourhood, no courier
        order("10", {}, inMoema());
        // The first map changes the sale (departure and courier), the second the ticket (state and
        // place codes).
        order("11", {{"DTSAIDAVENDA", "2024-03-05 20:01:00.000"}, {"CDVENDEDOR", "0001"}},
              QVariantMap{{"IDSTCOMANDA", "5"}, {"CDPAIS", "1058"}, {"SGESTADO", "SP"}});

        const DataPacket p = board();
        // Compared as text, "10" and "11" come before "9"; numeric order would put 9 first. The
        // row indexes 0, 1 and 2 used below rely on this order.
        QCOMPARE(column(p, "NRCOMANDAVND"), (QStringList{"10", "11", "9"})); // text order
        QCOMPARE(column(p, "IDCHECK"), (QStringList{"U", "U", "U"}));
        // The sales were stored with date and milliseconds, "2024-03-05 19:42:07.000"; only the
        // time part may arrive.
        QCOMPARE(column(p, "DTVENDA"), (QStringList{"19:42:07", "19:42:07", "19:42:07"}));

        // 10: registered neighbourhood with its region and place names.
        QCOMPARE(p.value(0, "CDBAIRRO").toString(), QStringLiteral("0007"));
        // The registered name wins over the sale's own text, which says "Vila Sem Cadastro" for
        // this order too.
        QCOMPARE(p.value(0, "NMBAIRRO").toString(), QStringLiteral("Moema"));
        QCOMPARE(p.value(0, "CDREGIAOMUNI").toString(), QStringLiteral("0002"));
        QCOMPARE(p.value(0, "NMREGIAOMUNI").toString(), QStringLiteral("Zona Sul"));
        QCOMPARE(p.value(0, "NMMUNICIPIO").toString(), QStringLiteral("São Paulo"));
        QCOMPARE(p.value(0, "NMPAIS").toString(), QStringLiteral("Brasil"));
        QCOMPARE(p.value(0, "NMCONSUMIDOR").toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(p.value(0, "DSCOMANDA").toString(), QStringLiteral("DLV_10"));
        QCOMPARE(p.value(0, "NRVENDAREST").toString(), QStringLiteral("R10"));
        QCOMPARE(p.value(0, "DSREFENDCONSVEN").toString(), QStringLiteral("perto da praça"));

        // 11: dispatched with its courier; country and state without city.
        QCOMPARE(p.value(1, "NMFANVEN").toString(), QStringLiteral("Carlos"));
        QCOMPARE(p.value(1, "NRINSJURVEN").toString(), QStringLiteral("1230001"));
        QCOMPARE(p.value(1, "DTSAIDAVENDA").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(20, 1)));
        // The state name is found although the ticket has no city, so a gap at one level must not
        // blank the levels above it.
        QCOMPARE(p.value(1, "NMESTADO").toString(), QStringLiteral("São Paulo"));
        QVERIFY(p.value(1, "NMMUNICIPIO").isNull());

        // 9: no neighbourhood on the ticket and no courier.
        QVERIFY(p.value(2, "CDBAIRRO").isNull());
        QVERIFY(p.value(2, "CDREGIAOMUNI").isNull());
        QVERIFY(p.value(2, "NMREGIAOMUNI").isNull());
        // With no code to look up, the name falls back to the text stored on the sale.
        QCOMPARE(p.value(2, "NMBAIRRO").toString(), QStringLiteral("Vila Sem Cadastro"));
        // Courier texts may be null or empty here, as toString() gives an empty string for both;
        // the dates below must be truly null.
        QVERIFY(p.value(2, "NMFANVEN").toString().isEmpty());
        QVERIFY(p.value(2, "NRINSJURVEN").toString().isEmpty());
        QVERIFY(p.value(2, "DTSAIDAVENDA").isNull());
        QVERIFY(p.value(2, "DTCHEGAVENDA").isNull());
    }

    // Each row names SQL to run after the orders are stored and whether order 20 is still on the
    // board afterwards. The updates have no WHERE clause, so they hit both orders in the table.
    void whichOrdersStay_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<bool>("stays");
        QTest::newRow("untouched") << QString() << true;
        // Leaving the store does not take an order off the board; the next case shows that the
        // arrival time does.
        QTest::newRow("dispatched")
            << "UPDATE VENDA SET DTSAIDAVENDA = '2024-03-05 20:00:00.000'; UPDATE COMANDAVEN SET IDSTCOMANDA = '5'"
            << true;
        QTest::newRow("arrived") << "UPDATE VENDA SET DTSAIDAVENDA = '2024-03-05 20:00:00.000', "
                                    "DTCHEGAVENDA = '2024-03-05 20:30:00.000'"
                                 << false;
        QTest::newRow("sale closed") << "UPDATE VENDA SET IDSITUVENDA = 'F'" << false;
        QTest::newRow("ticket closed") << "UPDATE COMANDAVEN SET IDSTCOMANDA = 'X'" << false;
        // Changes the ticket's label alone, so it no longer equals the DLV_20 kept on the sale.
        QTest::newRow("other ticket label") << "UPDATE COMANDAVEN SET DSCOMANDA = 'DLV_99'" << false;
        // No consumer K9 is stored. The order disappears rather than showing with a blank name.
        QTest::newRow("consumer unknown") << "UPDATE VENDA SET CDCONSUMIDOR = 'K9'" << false;
    }

    void whichOrdersStay()
    {
        QFETCH(QString, update);
        QFETCH(bool, stays);
        order("20");
        order("21", {{"CDLOJA", "02"}}); // another store never shows
        // One data row may hold several statements separated by semicolons, as "dispatched" does.
        // Skipping empty parts lets "untouched" run no SQL at all.
        for (const QString& sql : update.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db->exec(sql);
        const DataPacket p = board();
        QCOMPARE(column(p, "NRCOMANDAVND"), stays ? QStringList{"20"} : QStringList{});
    }

    void longReferenceReachesTheBoardWhole()
    {
        // The phrase has 13 characters with its closing space, and 50 times 13 is 650. The
        // comparison covers the last space as well, so both a cut and a trim would fail.
        const QString referencia = QString(QStringLiteral("Portão verde ")).repeated(50); // 650 characters
        order("30", {{"DSREFENDCONSVEN", referencia}});
        QCOMPARE(board().value(0, "DSREFENDCONSVEN").toString(), referencia);
    }

    // Five couriers, of whom two qualify: the operator must exist and be active, and the courier
    // must belong to the branch or to none.
    void couriersOfTheBranch()
    {
        operatorAndCourier("0001", "Carlos", kFilial, "A");
        operatorAndCourier("0002", "Dora", QVariant(), "A"); // serves every branch
        operatorAndCourier("0003", "Edu", "0002", "A");      // another branch
        operatorAndCourier("0004", "Fabio", kFilial, "I");   // operator not active
        db->insert("VENDEDOR", {{"CDVENDEDOR", "0005"}, {"NMFANVEN", "Gil"}, {"CDFILIAL", kFilial}}); // no operator

        QVariant result;
        QCOMPARE(Srv_trk04510::getEntregador(kFilial, result), 0);
        const DataPacket p = packetOf(result);
        QCOMPARE(p.fieldCount(), 4);
        QCOMPARE(p.fields()[0].name, QStringLiteral("CDVENDEDOR"));
        QCOMPARE(p.fields()[1].name, QStringLiteral("NMFANVEN"));
        QCOMPARE(p.fields()[2].name, QStringLiteral("CDROTEIRIZADOR"));
        QCOMPARE(p.fields()[3].name, QStringLiteral("NRINSJURVEN"));
        // Sorted here because the test sets no rule for the order in which the query lists
        // couriers.
        QStringList names = column(p, "NMFANVEN");
        names.sort();
        // The name field arrives joined with the courier code, "Carlos" and "0001" becoming
        // "Carlos - 0001".
        QCOMPARE(names, (QStringList{"Carlos - 0001", "Dora - 0002"}));
    }

    void ordersOfOneCode()
    {
        order("123", {{"DSCOMANDAVND", "DLV_123"}, {"CDVENDEDOR", "0001"}, {"NRENTREGAPEDVND", "0001000007"}},
              {{"DSCOMANDA", "DLV_123"}});
        // Same digits under another prefix: a search for "123" must match DLV_123 and leave
        // ENC_123 out.
        order("124", {{"DSCOMANDAVND", "ENC_123"}}, {{"DSCOMANDA", "ENC_123"}});

        QVariant result;
        QCOMPARE(Srv_trk04510::getAgruPed(kFilial, "123", result), 0);
        DataPacket p = packetOf(result);
        const QStringList fields{"NRCOMANDA",       "NRSEQVENDA", "NMCONSUMIDOR", "CDVENDEDOR",
                                 "NRENTREGAPEDVND", "DSCOMANDA",  "CDCAIXA"};
        const QList<int> sizes{10, 10, 50, 4, 10, 50, 3};
        QCOMPARE(p.fieldCount(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(p.fields()[i].name, fields[i]);
            QCOMPARE(p.fields()[i].size, sizes[i]);
        }
        QCOMPARE(p.rowCount(), 1);
        QCOMPARE(p.value(0, "NRCOMANDA").toString(), QStringLiteral("123"));
        QCOMPARE(p.value(0, "DSCOMANDA").toString(), QStringLiteral("DLV_123"));
        QCOMPARE(p.value(0, "NRSEQVENDA").toString(), QStringLiteral("S123"));
        QCOMPARE(p.value(0, "NMCONSUMIDOR").toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(p.value(0, "NRENTREGAPEDVND").toString(), QStringLiteral("0001000007"));
        QCOMPARE(p.value(0, "CDCAIXA").toString(), QStringLiteral("001"));

        // The prefix is the function's own: passing it again finds nothing.
        QCOMPARE(Srv_trk04510::getAgruPed(kFilial, "DLV_123", result), 0);
        QCOMPARE(packetOf(result).rowCount(), 0);
    }

    // Settings that come back as plain text. An empty expected value stands for a setting whose
    // row is not found; the register code is ignored in the getIDUTILLOGGI rows.
    void textSettings_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("loja");
        QTest::addColumn<QString>("expected");
        QTest::newRow("register set") << "getParamCaixa"
                                      << "001"
                                      << "01"
                                      << "S";
        // Register 001 does exist, but under store 01, so the store has to take part in the
        // lookup.
        QTest::newRow("register of another store") << "getParamCaixa"
                                                   << "001"
                                                   << "02"
                                                   << "";
        QTest::newRow("register missing") << "getParamCaixa"
                                          << "999"
                                          << "01"
                                          << "";
        QTest::newRow("store with Loggi") << "getIDUTILLOGGI"
                                          << ""
                                          << "01"
                                          << "S";
        QTest::newRow("store missing") << "getIDUTILLOGGI"
                                       << ""
                                       << "09"
                                       << "";
    }

    void textSettings()
    {
        QFETCH(QString, function);
        QFETCH(QString, caixa);
        QFETCH(QString, loja);
        QFETCH(QString, expected);
        db->insert("LOJA", {{"CDFILIAL", kFilial}, {"CDLOJA", "01"}, {"IDUTILLOGGI", "S"}});
        db->insert("CAIXA", {{"CDFILIAL", kFilial}, {"CDCAIXA", "001"}, {"CDLOJA", "01"}, {"IDFINPEDAUTDLV", "S"}});

        // Starts with a leftover value so that a function which leaves its result untouched fails,
        // above all in the cases that expect an empty string.
        QVariant result = QStringLiteral("lixo");
        const int status = function == "getParamCaixa" ? Srv_trk04510::getParamCaixa(caixa, kFilial, loja, result)
                                                       : Srv_trk04510::getIDUTILLOGGI(kFilial, loja, result);
        QCOMPARE(status, 0);
        // The type is checked apart from the text, because an invalid QVariant also reads as an
        // empty string.
        QCOMPARE(result.typeId(), QMetaType::QString);
        QCOMPARE(result.toString(), expected);
    }

    // The routing settings come as a packet of two fields, unlike the plain strings of
    // textSettings().
    void routingSwitch()
    {
        db->insert(
            "LOJA",
            {{"CDFILIAL", kFilial}, {"CDLOJA", "01"}, {"IDUTILINTROT", "S"}, {"CDURLROT", "https://rot.example/api"}});
        QVariant result;
        QCOMPARE(Srv_trk04510::getRoteirizador(kFilial, "01", result), 0);
        const DataPacket p = packetOf(result);
        QCOMPARE(p.fieldCount(), 2);
        QCOMPARE(p.rowCount(), 1);
        QCOMPARE(p.value(0, "IDUTILINTROT").toString(), QStringLiteral("S"));
        QCOMPARE(p.value(0, "CDURLROT").toString(), QStringLiteral("https://rot.example/api"));
        // An unknown store is not an error: the status stays 0 and the packet merely has no rows.
        QCOMPARE(Srv_trk04510::getRoteirizador(kFilial, "02", result), 0);
        QCOMPARE(packetOf(result).rowCount(), 0);
    }

    // Operator and courier checks answer by the row's existence; the password
    // column keeps its place in the packet but never its value.
    void operatorChecks_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("rows");
        QTest::newRow("courier with operator") << "GetVendedor"
                                               << "0001"
                                               << "" << 1;
        QTest::newRow("not a courier") << "GetVendedor"
                                       << "0099"
                                       << "" << 0;
        // operatorChecks() stores courier 0005 without an operator code, so the courier row alone
        // is not enough to pass.
        QTest::newRow("courier without operator") << "GetVendedor"
                                                  << "0005"
                                                  << "" << 0;
        QTest::newRow("operator and password") << "GetControlEntradaSaida"
                                               << "OP0001"
                                               << "segredo" << 1;
        QTest::newRow("wrong password") << "GetControlEntradaSaida"
                                        << "OP0001"
                                        << "outra" << 0;
    }

    // Both functions must answer with the same two columns, so one set of checks serves them; only
    // GetControlEntradaSaida takes the password.
    void operatorChecks()
    {
        QFETCH(QString, function);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, rows);
        operatorAndCourier("0001", "Carlos", kFilial, "A");
        db->insert("VENDEDOR", {{"CDVENDEDOR", "0005"}, {"NMFANVEN", "Gil"}});

        QVariant result;
        const int status = function == "GetVendedor" ? Srv_trk04510::GetVendedor(code, result)
                                                     : Srv_trk04510::GetControlEntradaSaida(code, password, result);
        QCOMPARE(status, 0);
        const DataPacket p = packetOf(result);
        QCOMPARE(p.fieldCount(), 2);
        QCOMPARE(p.fields()[0].name, QStringLiteral("CDOPERADOR"));
        QCOMPARE(p.fields()[0].size, 12);
        QCOMPARE(p.fields()[1].name, QStringLiteral("CDSENHOPER"));
        QCOMPARE(p.fields()[1].size, 20);
        QCOMPARE(p.rowCount(), rows);
        if (rows) {
            QCOMPARE(p.value(0, "CDOPERADOR").toString(), QStringLiteral("OP0001"));
            // The stored password is "segredo", so an empty value here shows that it was held
            // back, not that it was missing.
            QVERIFY(p.value(0, "CDSENHOPER").toString().isEmpty());
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_BoardQueries)
#include "tst_BoardQueries.moc"
