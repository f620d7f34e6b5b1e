// The courier integration reads and the ready mark on a real SQLite database.
#include "PacketReading.h"
#include "ServerFixture.h"

#include "db/DemoDatabase.h"
#include "platform/DataPacket.h"
#include "tests/support/IntegrationOrders.h"

#include <QtTest>

using platform::DataPacket;
namespace IO = IntegrationOrders;

namespace {

// Runs one server read and turns its out-parameter into a packet. A non-zero status is only logged
// and the result is still unpacked, so a test notices a failed read through its own checks on
// columns and rows.
template <typename Fn>
DataPacket read(Fn&& fn)
{
    QVariant result;
    const int status = fn(result);
    if (status != 0)
        qWarning("status %d", status);
    return packetOf(result);
}

// The branch and store are fixed to the seeded order. Only the ticket number varies, so a test can
// ask for one that does not exist.
DataPacket loggi(const QString& comanda = IO::kComanda)
{
    return read([&](QVariant& r) { return Srv_trk04510::getDadosLoggi(IO::kFilial, IO::kLoja, comanda, r); });
}

DataPacket rot(const QString& comanda = IO::kComanda)
{
    return read([&](QVariant& r) { return Srv_trk04510::getDadosRot(IO::kFilial, IO::kLoja, comanda, r); });
}

DataPacket tipoRece()
{
    return read([](QVariant& r) { return Srv_trk04510::getTipoReceInte(IO::kFilial, IO::kLoja, IO::kComanda, r); });
}

} // namespace

// Every test works on the database held in db, which init() builds and seeds and cleanup() drops.
// Qt Test calls that pair around each test function and each data row, so a test may delete rows,
// drop tables or add triggers without affecting the next one.
class tst_IntegrationQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerDatabase> db;

    void run(const QString& sql)
    {
        // Data rows pass an empty string to mean that the seeded order stays as it is.
        if (!sql.isEmpty())
            DemoDb::applySql(db->rdm().adcControlEntradaSaida.database(), sql);
    }

    // Reads one column of the seeded ticket straight from the table, independent of the server
    // methods under test. The lookup is by ticket number alone and takes the first row.
    QString ticket(const QString& column)
    {
        QSqlQuery q(db->rdm().adcControlEntradaSaida.database());
        q.exec(QStringLiteral("SELECT %1 FROM COMANDAVEN WHERE NRCOMANDA = '%2'").arg(column, IO::kComanda));
        // The marker keeps a missing ticket apart from a ticket whose column is empty, which
        // readyMark() relies on when it expects an empty DTSAIDACMD.
        return q.next() ? ServerDatabase::storedForm(q.value(0)).toString() : QStringLiteral("<none>");
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    void init()
    {
        db = std::make_unique<ServerDatabase>();
        run(IO::sql());
    }
    void cleanup() { db.reset(); }

    void loggiOrder()
    {
        // A third movement of each kind: "S" counts as change, any other kind not at all.
        run("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, CDTIPORECE, "
            "IDTIPOMOVIVEDLV, VRMOVIVENDDLV) VALUES ('0001', '0000005001', '003', '0001', '00000001', '001', 'S', 5), "
            "('0001', '0000005001', '004', '0001', '00000001', '001', 'X', 99)");
        const DataPacket p = loggi();
        // The lists are compared in order, so moving a column in the query fails here just as
        // adding or renaming one does.
        QCOMPARE(names(p),
                 (QStringList{"IDUTILLOGGI", "CDURLWSLOGGI",    "DSEMAILLOGGI", "CDAPIKEYLOGGI", "NRVENDAREST",
                              "NRCOMANDA",   "CDFILIAL",        "NMCONSUMIDOR", "NRTELECONS",    "NRENDECONS",
                              "DSENDECONS",  "DSREFERENDECONS", "NMBAIRRO",     "NMMUNICIPIO",   "NMESTADO",
                              "NMPAIS",      "NRCEPCONS",       "NRLATPEDIDO",  "NRLONGPEDIDO",  "CHARGEMETHOD",
                              "VRENTRADA",   "VRSAIDA"}));
        // The order now has four cash movements, the two seeded and the two added, and they must
        // be summed into one row rather than repeat the order once per movement.
        QCOMPARE(p.rowCount(), 1);
        QCOMPARE(p.value(0, "CDAPIKEYLOGGI").toString(), IO::kApiKey);
        QCOMPARE(p.value(0, "NMCONSUMIDOR").toString(), QStringLiteral("José & Maria"));
        QCOMPARE(p.value(0, "NMBAIRRO").toString(), QStringLiteral("Vila Mariana"));
        QCOMPARE(p.value(0, "NMMUNICIPIO").toString(), QStringLiteral("São Paulo"));
        QCOMPARE(p.value(0, "NMESTADO").toString(), QStringLiteral("São Paulo"));
        QCOMPARE(p.value(0, "NMPAIS").toString(), QStringLiteral("BRASIL"));
        // The column of the same name from getTipoReceInte is 4 for the seeded order, as
        // chargeMethod() expects, so the two reads cannot be swapped for each other.
        QCOMPARE(p.value(0, "CHARGEMETHOD").toString(), QStringLiteral("1"));
        // The movement of 99 with kind "X" must show in neither total: incoming stays at 40 and
        // outgoing is just the added 5.
        QCOMPARE(p.value(0, "VRENTRADA").toDouble(), 40.0);
        QCOMPARE(p.value(0, "VRSAIDA").toDouble(), 5.0);

        // A missing district does not drop the order; a fixed text takes its place. The second
        // call to loggi() queries again and so sees the update.
        run("UPDATE COMANDAVEN SET DSBAIRRO = NULL");
        QCOMPARE(loggi().value(0, "NMBAIRRO").toString(), QStringLiteral("BAIRRO"));
    }

    void routingOrder()
    {
        const DataPacket p = rot();
        QCOMPARE(names(p),
                 (QStringList{"CDCLIENTE",    "CDCONSUMIDOR",  "IDUTILINTROT", "CDURLROT",        "NRVENDAREST",
                              "NRCOMANDA",    "IDORGCMDVENDA", "DTINCLUSAO",   "CDFILIAL",        "NMCONSUMIDOR",
                              "NRTELECONS",   "NRENDECONS",    "DSENDECONS",   "DSREFERENDECONS", "NMBAIRRO",
                              "NMMUNICIPIO",  "NMESTADO",      "NMPAIS",       "NRCEPCONS",       "NRLATPEDIDO",
                              "NRLONGPEDIDO", "NMLOJA",        "IDSITUPEDROT", "CHARGEMETHOD",    "VRENTRADA",
                              "VRSAIDA",      "DTHRAGENDADA",  "SGESTADO"}));
        QCOMPARE(p.rowCount(), 1);
        QCOMPARE(p.value(0, "CDCLIENTE").toString(), QStringLiteral("0001"));
        QCOMPARE(p.value(0, "CDCONSUMIDOR").toString(), QStringLiteral("00000001"));
        QCOMPARE(p.value(0, "IDSITUPEDROT").toString(), QStringLiteral("S"));
        QCOMPARE(p.value(0, "DTINCLUSAO").toDateTime(), QDateTime(QDate(2025, 3, 14), QTime(18, 2, 13)));
        // An order without a scheduled time keeps a real null here, not a substitute text or date.
        QVERIFY(p.value(0, "DTHRAGENDADA").isNull());
        QCOMPARE(p.value(0, "SGESTADO").toString(), QStringLiteral("SP"));
        // The markup characters must arrive unescaped in the packet.
        QCOMPARE(p.value(0, "NMLOJA").toString(), QStringLiteral("Cantina <Bella> & Vista"));
        QCOMPARE(p.value(0, "VRENTRADA").toDouble(), 40.0);
    }

    // Each row breaks one condition the order has to meet, and both courier reads must then give
    // no row. An unknown city or customer removes the whole order, unlike a null district, which
    // loggiOrder() shows being replaced.
    void orderNotFound_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("no cash movement") << "DELETE FROM MOVCAIXADLV";
        QTest::newRow("ticket with the courier") << "UPDATE COMANDAVEN SET IDSTCOMANDA = '5'";
        QTest::newRow("ticket closed") << "UPDATE COMANDAVEN SET IDSTCOMANDA = 'X'";
        QTest::newRow("city unknown") << "UPDATE COMANDAVEN SET CDMUNICIPIO = '9999999'";
        QTest::newRow("customer unknown") << "UPDATE VENDAREST SET CDCONSUMIDOR = '00000099'";
        QTest::newRow("other store's sale") << "UPDATE VENDAREST SET CDLOJA = '01'";
    }

    void orderNotFound()
    {
        QFETCH(QString, change);
        run(change);
        const DataPacket l = loggi();
        QCOMPARE(l.rowCount(), 0);
        // An empty result still carries its full set of fields. The 22 here and the 28 below match
        // the lists in loggiOrder() and routingOrder(), so a new column means changing both
        // places.
        QCOMPARE(l.fieldCount(), 22);
        const DataPacket r = rot();
        QCOMPARE(r.rowCount(), 0);
        QCOMPARE(r.fieldCount(), 28);
        QCOMPARE(loggi(QStringLiteral("0000009999")).rowCount(), 0);
    }

    void chargeMethod_data()
    {
        QTest::addColumn<QString>("change");
        // The expected value is the whole column as a list: an empty list means no row at all,
        // which differs from one row with a blank value.
        QTest::addColumn<QStringList>("expected");
        // Movement 002 is seeded but not as incoming, so only cash type 001 counts and its mapping
        // gives 4.
        QTest::newRow("cash received") << QString() << QStringList{"4"};
        // The highest incoming receipt type decides: card 002 over cash 001.
        QTest::newRow("card received too") << "INSERT INTO TIPORECEINTE VALUES ('001', '002', '2'); "
                                              "UPDATE MOVCAIXADLV SET IDTIPOMOVIVEDLV = 'E' WHERE NRSEQMOVDLV = '002'"
                                           << QStringList{"2"};
        // Card type 002 is now the highest incoming type but has no mapping. The answer is empty;
        // it does not fall back to the 4 of cash type 001.
        QTest::newRow("highest type has no Loggi mapping")
            << "UPDATE MOVCAIXADLV SET IDTIPOMOVIVEDLV = 'E' WHERE NRSEQMOVDLV = '002'" << QStringList{};
        // Movement 001 was the only incoming one, so once it becomes "S" there is no receipt type
        // left to choose from.
        QTest::newRow("only fee and change")
            << "UPDATE MOVCAIXADLV SET IDTIPOMOVIVEDLV = 'S' WHERE NRSEQMOVDLV = '001'" << QStringList{};
        QTest::newRow("ticket not open") << "UPDATE COMANDAVEN SET IDSTCOMANDA = '5'" << QStringList{};
    }

    void chargeMethod()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        run(change);
        const DataPacket p = tipoRece();
        QCOMPARE(names(p), QStringList{"CHARGEMETHOD"});
        QCOMPARE(column(p, "CHARGEMETHOD"), expected);
    }

    // Order number first; items of the customer's same-numbered ticket in
    // another branch come too, cancelled ones with their status.
    void itemsOfTheCustomer()
    {
        // The added ticket has status "X" and its item is still expected below, so this read does
        // not filter on ticket status as the two courier reads do.
        run("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDCLIENTE, CDCONSUMIDOR) "
            "VALUES ('0002', '0000007000', '01', '0001', '00000001');"
            "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, IDSTCOMANDA) "
            "VALUES ('0002', '0000007000', '0000001001', 'X');"
            "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, "
            "VRPRECCOMVEN, VRDESCCOMVEN, VRACRCOMVEN) VALUES ('0002', '0000007000', '0000001001', '001', '300', 3, 8, 0, 0)");
        const DataPacket p = read([](QVariant& r) {
            return Srv_trk04510::getDadosRotItVen(IO::kComanda, QStringLiteral("0001"), QStringLiteral("00000001"), r);
        });
        QCOMPARE(names(p), (QStringList{"NRVENDAREST", "QTPRODCOMVEN", "CDPRODUTO", "NMPRODUTO", "TXPRODCOMVEN",
                                        "VRPRECCOMVEN", "VRTOTAL", "IDSTPRCOMVEN", "NRPRODCOMVEN"}));
        // One item from the added ticket and three from the seeded one.
        QCOMPARE(p.rowCount(), 4);
        QCOMPARE(p.value(0, "NRVENDAREST").toString(), QStringLiteral("0000007000"));
        // 3 × 8, with no discount or surcharge.
        QCOMPARE(p.value(0, "VRTOTAL").toDouble(), 24.0);
        // Totals and statuses are looked up by item number, so the test does not depend on the
        // order of items within the seeded sale.
        QHash<QString, double> totals;
        QHash<QString, QString> status;
        // Row 0 is left out because its item number is also 001: its total of 24 would land on the
        // same key as the seeded item's 12.5.
        for (int r = 1; r < 4; ++r) {
            QCOMPARE(p.value(r, "NRVENDAREST").toString(), IO::kVendaRest);
            totals[p.value(r, "NRPRODCOMVEN").toString()] = p.value(r, "VRTOTAL").toDouble();
            status[p.value(r, "NRPRODCOMVEN").toString()] = p.value(r, "IDSTPRCOMVEN").toString();
        }
        QCOMPARE(totals.value("001"), 12.5); // no added price: quantity × unit price
        QCOMPARE(totals.value("002"), 17.5); // 2 × (8 + 1) − 0.5
        QCOMPARE(totals.value("003"), 20.0); // 18 + 2 surcharge
        // A cancelled item keeps its full total of 20, so whoever adds up the rows has to look at
        // the status.
        QCOMPARE(status.value("003"), QStringLiteral("C"));

        // The same ticket number with another consumer gives nothing: the number alone does not
        // select items.
        const DataPacket other = read([](QVariant& r) {
            return Srv_trk04510::getDadosRotItVen(IO::kComanda, QStringLiteral("0001"), QStringLiteral("00000002"), r);
        });
        QCOMPARE(other.rowCount(), 0);
    }

    // Restaurant-sale number last; every kind of movement comes.
    void cashMovements()
    {
        run("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, CDTIPORECE, "
            "IDTIPOMOVIVEDLV, VRMOVIVENDDLV) VALUES ('0001', '0000005001', '003', '0001', '00000001', '001', 'S', 5)");
        const DataPacket p = read([](QVariant& r) {
            return Srv_trk04510::getDadosRotMovCx(IO::kFilial, QStringLiteral("0001"), QStringLiteral("00000001"),
                                                  IO::kVendaRest, r);
        });
        QCOMPARE(names(p), (QStringList{"NRSEQMOVDLV", "CDTIPORECE", "NMTIPORECE", "VRMOVIVENDDLV", "IDTIPORECE"}));
        // Rows come in movement sequence, and the two cash movements stay separate instead of
        // being grouped by receipt type.
        QCOMPARE(column(p, "NRSEQMOVDLV"), (QStringList{"001", "002", "003"}));
        QCOMPARE(column(p, "NMTIPORECE"), (QStringList{"Dinheiro", "Cartão de Crédito", "Dinheiro"}));
        QCOMPARE(column(p, "IDTIPORECE"), (QStringList{"4", "1", "4"}));
    }

    void readyMark()
    {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // Starts with a non-empty text so that the empty result below proves the call overwrote
        // it.
        QVariant result = QStringLiteral("anterior");
        QCOMPARE(Srv_trk04510::setEntrega(IO::kFilial, IO::kComanda, IO::kVendaRest, QString(), result), 0);
        // A null variant also converts to an empty string, so the type is checked to make sure a
        // string was really stored.
        QCOMPARE(result.typeId(), QMetaType::QString);
        QCOMPARE(result.toString(), QString());
        QCOMPARE(ticket("IDSITUPEDROT"), QStringLiteral("P"));
        // The first 19 characters are exactly the date and time to the second; anything after them
        // would make the parse fail.
        const QDateTime at = QDateTime::fromString(ticket("DTSAIDACMD").left(19),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The stored time has lost its fraction and can lie before the real moment: 10:00:05.9
        // reads back as 10:00:05. The margins of a second absorb that.
        QVERIFY2(at >= before.addSecs(-1) && at <= QDateTime::currentDateTime().addSecs(1), qPrintable(at.toString()));
        QVERIFY(!db->rdm().adcControlEntradaSaida.inTransaction());

        // An order number no ticket has: success, nothing changes.
        run("UPDATE COMANDAVEN SET IDSITUPEDROT = 'S', DTSAIDACMD = NULL");
        QCOMPARE(Srv_trk04510::setEntrega(IO::kFilial, QStringLiteral("0000009999"), QString(), QString(), result), 0);
        QCOMPARE(result.toString(), QString());
        QCOMPARE(ticket("IDSITUPEDROT"), QStringLiteral("S"));
        QVERIFY(ticket("DTSAIDACMD").isEmpty());
    }

    // A refused update is reported through the result text while the status stays 0, so a caller
    // has to test the text: empty means success.
    void readyMarkFailureChangesNothing()
    {
        // A trigger makes the update fail inside the transaction.
        db->exec(
            "CREATE TRIGGER recusa BEFORE UPDATE ON COMANDAVEN BEGIN SELECT RAISE(ABORT, 'comanda bloqueada'); END");
        QVariant result;
        QCOMPARE(Srv_trk04510::setEntrega(IO::kFilial, IO::kComanda, IO::kVendaRest, QString(), result), 0);
        const QString text = result.toString();
        QVERIFY2(text.contains(QStringLiteral("comanda bloqueada")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Banco: ") + db->productName()),
                 qPrintable(text)); // the connection's details
        QVERIFY2(!text.startsWith(QStringLiteral("ERRO")), qPrintable(text));
        QCOMPARE(ticket("IDSITUPEDROT"), QStringLiteral("S"));
        // In SQLite, ABORT undoes the failing statement but leaves the transaction open, so this
        // holds only if setEntrega ends the transaction itself on the error path.
        QVERIFY(!db->rdm().adcControlEntradaSaida.inTransaction());
    }

    // Each storage object holds its dialects: Oracle's text without the SQL
    // Server functions, SQLite's without ISNULL and CONVERT.
    void dialects_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("adqDadosLoggi") << "adqDadosLoggi";
        QTest::newRow("adqDadosRot") << "adqDadosRot";
        QTest::newRow("adqDadosRotItVen") << "adqDadosRotItVen";
        QTest::newRow("adqDadosRotMovCx") << "adqDadosRotMovCx";
    }

    void dialects()
    {
        QFETCH(QString, query);
        auto& c = db->c();
        const QHash<QString, const Adosqlstorage::TADOSqlStorage*> storage{{"adqDadosLoggi", &c.assDadosLoggi},
                                                                           {"adqDadosRot", &c.assDadosRot},
                                                                           {"adqDadosRotItVen", &c.assDadosRotItVen},
                                                                           {"adqDadosRotMovCx", &c.assDadosRotMovCx}};
        const auto* s = storage.value(query);
        // An unknown name yields a null pointer from the lookup; the check stops the test before
        // it is used.
        QVERIFY(s);
        // The opening parenthesis makes the search match function calls rather than any name that
        // contains the word.
        for (const char* sqlServerOnly : {"ISNULL(", "CONVERT("}) {
            QVERIFY(!s->SQLORACLE().contains(QLatin1String(sqlServerOnly)));
            QVERIFY(!s->statementFor(platform::DbProduct::SQLite).contains(QLatin1String(sqlServerOnly)));
        }
        // The cash movement query replaces no nulls, so one text serves both Oracle and SQL
        // Server. The others must really use each server's own function, which shows the texts
        // were not simply copied.
        if (query != QLatin1String("adqDadosRotMovCx")) {
            QVERIFY(s->SQLMSSQL().contains(QLatin1String("ISNULL(")));
            QVERIFY(s->SQLORACLE().contains(QLatin1String("NVL(")));
        } else {
            QCOMPARE(s->SQLORACLE(), s->SQLMSSQL());
        }
    }

    void readFailureGivesTheConnectionsText()
    {
        run("DROP TABLE MOVCAIXADLV");
        QVariant result;
        // Called directly and not through read(), because the raw result is what matters: on
        // failure it holds the error text instead of a packet, again with status 0.
        QCOMPARE(Srv_trk04510::getDadosRot(IO::kFilial, IO::kLoja, IO::kComanda, result), 0);
        QVERIFY(!DataPacket::isPacket(result));
        QVERIFY2(result.toString().contains(QStringLiteral("MOVCAIXADLV"), Qt::CaseInsensitive),
                 qPrintable(result.toString()));
        QVERIFY2(result.toString().contains(QStringLiteral("Banco: ") + db->productName()),
                 qPrintable(result.toString()));
    }
};

// Runs the tests with a core application only, so no display is needed. The .moc include must
// follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_IntegrationQueries)
#include "tst_IntegrationQueries.moc"
