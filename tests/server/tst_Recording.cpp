// Departure and arrival recording on a real SQLite file: what one call
// writes, what it leaves alone, and that a failure leaves nothing behind.
#include "DeliveryFixture.h"

#include "platform/Exceptions.h"

#include <QtTest>

using namespace Srv_trk04510;

namespace {

// The branch code is also the front part of each delivery number the tests expect: branch "0001"
// and a first draw of 1 give "0001000001", the counter padded to six digits.
const QString kFilial = QStringLiteral("0001");
const QString kCourier = QStringLiteral("0007");

// Records a departure and hands back two results that tests must check apart: the returned status
// and the outcome. A failure the service handles still returns 0 and puts its text in the outcome,
// so a 0 alone does not prove that anything was written.
int depart(const QList<DeliveryOrder>& orders, QVariant& outcome, const QString& courier = kCourier)
{
    // The ticket "10", sale "1" and restaurant sale "R1" passed here stay the same for each list
    // of orders. The rows to write come from the marked orders: departing order 13 with these same
    // arguments numbers sale 4.
    return SetGravaOper(kFilial, "001", "", "1", "10", "R1", courier, markedOrders(orders), true, "N", outcome);
}

// Records an arrival by delivery number. The one marked row names ticket 10 and sale 1, but the
// number picks the sales: "0001000009" also reaches sale 2, while "0001000077", carried by no
// sale, leaves even sale 1 without an arrival.
int arrive(const QString& nrEntrega, QVariant& outcome)
{
    DeliveryOrder marked{"10", "1"};
    marked.nrEntrega = nrEntrega;
    return SetGravaOper(kFilial, "001", "", "1", "10", "R1", "", markedOrders({marked}), false, "N", outcome);
}

// Reads one column of one sale as text. A NULL comes back as an empty string, so isEmpty() or a
// comparison with QString() means "not written". The key is branch and sale number without the
// register, so a test must not give two registers of a branch the same sale number.
QString saleColumn(ServerDatabase& db, const QString& column, const QString& nrSeqVenda,
                   const QString& cdFilial = kFilial)
{
    return valueOf(db, QStringLiteral("SELECT %1 FROM VENDA WHERE CDFILIAL = '%2' AND NRSEQVENDA = '%3'")
                           .arg(column, cdFilial, nrSeqVenda))
        .toString();
}

QString ticketColumn(ServerDatabase& db, const QString& column, const QString& nrComanda,
                     const QString& cdFilial = kFilial)
{
    return valueOf(db, QStringLiteral("SELECT %1 FROM COMANDAVEN WHERE CDFILIAL = '%2' AND NRCOMANDA = '%3'")
                           .arg(column, cdFilial, nrComanda))
        .toString();
}

// Looks up by restaurant sale number alone, without a branch, so the orders of one test need
// different numbers even when their branches differ.
QString courierOfRestaurantSale(ServerDatabase& db, const QString& nrVendaRest)
{
    return valueOf(db, QStringLiteral("SELECT CDVENDEDOR FROM VENDAREST WHERE NRVENDAREST = '%1'").arg(nrVendaRest))
        .toString();
}

// Reads a single number, either a COUNT(*) or a stored counter. toInt() turns NULL into 0, so a
// column read this way cannot tell "no value" from zero.
int count(ServerDatabase& db, const QString& sql)
{
    return valueOf(db, sql).toInt();
}

// Three orders: a printed one with an open ticket, a not-printed one whose
// ticket is already closed ("X"), and a printed one without a ticket row.
QList<DeliveryOrder> threeOrders()
{
    // The fields go by position: ticket, sale, register, restaurant sale, print flag, ticket
    // status, and then, where a test needs them, branch and delivery number.
    DeliveryOrder a{"10", "1", "001", "R1", "S", "P"};
    // This order sits on register "002" while depart() passes "001", so a departure of all three
    // also shows that one call can cover sales of several registers.
    DeliveryOrder b{"11", "2", "002", "R2", "N", "X"};
    DeliveryOrder c{"12", "3", "001", "R3", "S", ""};
    return {a, b, c};
}

} // namespace

// Each test builds its own ServerDatabase, so the delivery counter starts afresh and expected
// numbers such as "0001000001" do not depend on the order in which the tests run.
class tst_Recording : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this before the first test, and a skip raised here skips the whole class instead of
    // a single test.
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    void departureOfThreeOrders()
    {
        ServerDatabase db;
        addCustomer(db);
        for (const DeliveryOrder& o : threeOrders())
            addOrder(db, o);
        DeliveryOrder untouched{"13", "4", "001", "R4", "S", "P"};
        addOrder(db, untouched);

        // The outcome starts as a leftover text so that the type check below proves the call
        // replaced it.
        QVariant outcome = QStringLiteral("resto");
        QCOMPARE(depart(threeOrders(), outcome), 0);
        // The type has to be checked before the value: QVariant turns a non-empty text other than
        // "0" or "false" into true, so an error message would pass the toBool() check on its own.
        QCOMPARE(outcome.typeId(), QMetaType::Bool);
        QCOMPARE(outcome.toBool(), true);

        for (const char* sale : {"1", "2", "3"}) {
            QCOMPARE(saleColumn(db, "NRENTREGAPEDVND", sale), QStringLiteral("0001000001"));
            QCOMPARE(saleColumn(db, "CDVENDEDOR", sale), kCourier);
            QVERIFY(!saleColumn(db, "DTSAIDAVENDA", sale).isEmpty());
        }
        const QDateTime first = QDateTime::fromString(saleColumn(db, "DTSAIDAVENDA", "1"), Qt::ISODateWithMs);
        const QDateTime last = QDateTime::fromString(saleColumn(db, "DTSAIDAVENDA", "3"), Qt::ISODateWithMs);
        // msecsTo() returns 0 when either time is invalid, which would satisfy the range below, so
        // both times must parse first.
        QVERIFY(first.isValid() && last.isValid());
        // Sales 1 and 3 are the first and last of the list. Their times may be equal or rise, but
        // must lie less than a second apart.
        QVERIFY(first.msecsTo(last) >= 0 && first.msecsTo(last) < 1000);

        // "S" becomes "A"; anything else stays.
        QCOMPARE(saleColumn(db, "IDIMPVENDA", "1"), QStringLiteral("A"));
        QCOMPARE(saleColumn(db, "IDIMPVENDA", "2"), QStringLiteral("N"));
        QCOMPARE(saleColumn(db, "IDIMPVENDA", "3"), QStringLiteral("A"));

        // Tickets: status "5" unless "X", departure time on both.
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "10"), QStringLiteral("5"));
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "11"), QStringLiteral("X"));
        QVERIFY(!ticketColumn(db, "DTSAIDACMD", "10").isEmpty());
        QVERIFY(!ticketColumn(db, "DTSAIDACMD", "11").isEmpty());

        // The restaurant sale is found through the ticket: without one, it keeps its courier.
        QCOMPARE(courierOfRestaurantSale(db, "R1"), kCourier);
        QCOMPARE(courierOfRestaurantSale(db, "R2"), kCourier);
        QCOMPARE(courierOfRestaurantSale(db, "R3"), QString());

        // The order that was not marked is as it was.
        QCOMPARE(saleColumn(db, "NRENTREGAPEDVND", "4"), QString());
        QCOMPARE(saleColumn(db, "IDIMPVENDA", "4"), QStringLiteral("S"));
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "13"), QStringLiteral("P"));
        QCOMPARE(courierOfRestaurantSale(db, "R4"), QString());

        // The next departure gets the next number.
        QCOMPARE(depart({untouched}, outcome), 0);
        QCOMPARE(outcome, QVariant(true));
        QCOMPARE(saleColumn(db, "NRENTREGAPEDVND", "4"), QStringLiteral("0001000002"));
    }

    void anEmptyDepartureDrawsANumberAndWritesNothing()
    {
        ServerDatabase db;
        addCustomer(db);
        addOrder(db, threeOrders().first());
        QVariant outcome;
        QCOMPARE(depart({}, outcome), 0);
        QCOMPARE(outcome, QVariant(true));
        // A new store has no counter row for the branch. The first draw creates it with 1, and it
        // is committed although no sale takes that number.
        QCOMPARE(count(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001'"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL"), 0);
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "10"), QStringLiteral("P"));
    }

    // A sale says the delivery and the courier it left with last; another
    // register's sale of the same number is another sale.
    void theDeliveryASaleTravelsUnder()
    {
        ServerDatabase db;
        addCustomer(db);
        addOrder(db, threeOrders().first());
        QVariant outcome;
        // A courier other than the default, so the code read back below can only come from this
        // departure.
        QCOMPARE(depart({threeOrders().first()}, outcome, "0009"), 0);
        QCOMPARE(outcome, QVariant(true));

        QVariant result;
        QCOMPARE(getNrEntregaVenda(kFilial, "001", "1", result), 0);
        platform::DataPacket packet = platform::DataPacket::fromVariant(result);
        QCOMPARE(packet.rowCount(), 1);
        QCOMPARE(packet.value(0, "NRENTREGAPEDVND").toString(), QStringLiteral("0001000001"));
        QCOMPARE(packet.value(0, "CDVENDEDOR").toString(), QStringLiteral("0009"));

        // Same branch and sale number, but register "002": finding no sale is a normal answer,
        // status 0 with a packet of no rows.
        QCOMPARE(getNrEntregaVenda(kFilial, "002", "1", result), 0);
        QCOMPARE(platform::DataPacket::fromVariant(result).rowCount(), 0);
    }

    // Two sales carry the delivery number; the arrival updates each under the
    // caller's branch, so a sale of another branch changes no row. The last
    // sale decides the outcome; false rolls the whole call back.
    void arrival_data()
    {
        QTest::addColumn<QString>("firstBranch");
        QTest::addColumn<QString>("lastBranch");
        QTest::addColumn<QString>("nrEntrega");
        QTest::addColumn<bool>("outcome");
        QTest::addColumn<bool>("firstWritten");
        QTest::addColumn<bool>("lastWritten");
        QTest::newRow("both sales of the branch") << "0001"
                                                  << "0001"
                                                  << "0001000009" << true << true << true;
        // The first sale does get its arrival during the call, but the last one changes no row and
        // turns the outcome false. The rollback then takes the first write back too, which is why
        // neither is expected as written.
        QTest::newRow("last sale matches no row") << "0001"
                                                  << "0002"
                                                  << "0001000009" << false << false << false;
        QTest::newRow("only the first matches no row") << "0002"
                                                       << "0001"
                                                       << "0001000009" << true << false << true;
        // With no sale to go through, nothing turns the outcome false, so an unknown delivery
        // number ends as true with nothing written.
        QTest::newRow("no sale carries the number") << "0001"
                                                    << "0001"
                                                    << "0001000077" << true << false << false;
    }

    void arrival()
    {
        QFETCH(QString, firstBranch);
        QFETCH(QString, lastBranch);
        QFETCH(QString, nrEntrega);
        QFETCH(bool, outcome);
        QFETCH(bool, firstWritten);
        QFETCH(bool, lastWritten);
        ServerDatabase db;
        addCustomer(db);
        // Both orders are set up as already departed, with print flag "A", ticket status "5" and a
        // delivery number, so the arrival is tested without relying on a departure.
        DeliveryOrder first{"10", "1", "001", "R1", "A", "5", firstBranch, "0001000009"};
        DeliveryOrder last{"11", "2", "001", "R2", "A", "5", lastBranch, "0001000009"};
        addOrder(db, first);
        addOrder(db, last);

        QVariant result = QStringLiteral("resto");
        QCOMPARE(arrive(nrEntrega, result), 0);
        QCOMPARE(result.typeId(), QMetaType::Bool);
        QCOMPARE(result.toBool(), outcome);
        // Each sale is read under its own branch, not the caller's, so an arrival written to
        // another branch's row would show up here.
        QCOMPARE(!saleColumn(db, "DTCHEGAVENDA", "1", firstBranch).isEmpty(), firstWritten);
        QCOMPARE(!ticketColumn(db, "DTCHEGACMD", "10", firstBranch).isEmpty(), firstWritten);
        QCOMPARE(!saleColumn(db, "DTCHEGAVENDA", "2", lastBranch).isEmpty(), lastWritten);
        QCOMPARE(!ticketColumn(db, "DTCHEGACMD", "11", lastBranch).isEmpty(), lastWritten);
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // A delivery back already whose closing stopped halfway is picked again
    // to finish it: the arrival written stays; a sale of it not back yet
    // gets its own. With every sale back nothing is written, and it is no
    // failure.
    void anArrivalKeepsTheArrivalOfSalesBackAlready()
    {
        ServerDatabase db;
        addCustomer(db);
        addOrder(db, {"10", "1", "001", "R1", "A", "5", "0001", "0001000009"});
        addOrder(db, {"11", "2", "001", "R2", "A", "5", "0001", "0001000009"});
        // A fixed time in the past, the same text as in the updates below, so a newly written
        // arrival cannot be mistaken for it.
        const QString back = QStringLiteral("2024-05-10 21:00:00.000");
        db.exec("UPDATE VENDA SET DTCHEGAVENDA = '2024-05-10 21:00:00.000' WHERE NRSEQVENDA = '1'");
        db.exec("UPDATE COMANDAVEN SET DTCHEGACMD = '2024-05-10 21:00:00.000' WHERE NRCOMANDA = '10'");

        QVariant result;
        QCOMPARE(arrive("0001000009", result), 0);
        QCOMPARE(result, QVariant(true));
        QCOMPARE(saleColumn(db, "DTCHEGAVENDA", "1"), back);
        QCOMPARE(ticketColumn(db, "DTCHEGACMD", "10"), back);
        const QString second = saleColumn(db, "DTCHEGAVENDA", "2");
        QVERIFY(!second.isEmpty() && second != back);
        QVERIFY(!ticketColumn(db, "DTCHEGACMD", "11").isEmpty());

        // Without a WHERE both sales now count as back. The call then has nothing to write and
        // must still end true, unlike a last sale that belongs to another branch, which ends
        // false.
        db.exec("UPDATE VENDA SET DTCHEGAVENDA = '2024-05-10 21:00:00.000'");
        db.exec("UPDATE COMANDAVEN SET DTCHEGACMD = '2024-05-10 21:00:00.000'");
        QCOMPARE(arrive("0001000009", result), 0);
        QCOMPARE(result, QVariant(true));
        for (const char* sale : {"1", "2"})
            QCOMPARE(saleColumn(db, "DTCHEGAVENDA", sale), back);
        for (const char* ticket : {"10", "11"})
            QCOMPARE(ticketColumn(db, "DTCHEGACMD", ticket), back);
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // A failure on the second order: the first order's writes and the drawn
    // number go back too; the outcome is the failure's text, the status 0.
    void aFailureMidDepartureLeavesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<QString>("text");
        // The WHEN clause lets the first order's ticket through and refuses only ticket 11. In
        // SQLite, RAISE(ABORT) undoes the refused statement but keeps the transaction open, so it
        // is up to the service to roll back the earlier writes.
        QTest::newRow("the database refuses the second ticket")
            << "CREATE TRIGGER FALHA BEFORE UPDATE ON COMANDAVEN WHEN OLD.NRCOMANDA = '11' "
               "BEGIN SELECT RAISE(ABORT, 'comanda 11 bloqueada'); END"
            << kCourier << "comanda 11 bloqueada";
        QTest::newRow("the database refuses the second restaurant sale")
            << "CREATE TRIGGER FALHA BEFORE UPDATE OF CDVENDEDOR ON VENDAREST WHEN OLD.NRVENDAREST = 'R2' "
               "BEGIN SELECT RAISE(ABORT, 'venda R2 bloqueada'); END"
            << kCourier << "venda R2 bloqueada";
        // The number is drawn once the other rows are written: a refusal
        // after it must give it back as well.
        QTest::newRow("the database refuses the second sale, after the number is drawn")
            << "CREATE TRIGGER FALHA BEFORE UPDATE OF NRENTREGAPEDVND ON VENDA WHEN OLD.NRSEQVENDA = '2' "
               "BEGIN SELECT RAISE(ABORT, 'venda 2 bloqueada'); END"
            << kCourier << "venda 2 bloqueada";
        // Parameters hold 16 characters: a longer courier code is not cut.
        QTest::newRow("a value longer than its parameter") << ""
                                                           << "00000000000000007"
                                                           << "P_CDVENDEDOR";
    }

    void aFailureMidDepartureLeavesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, courier);
        QFETCH(QString, text);
        ServerDatabase db;
        addCustomer(db);
        // Only the first two orders are used: both have a ticket row, and the second is the one
        // the triggers refuse, so there is earlier work to undo.
        const QList<DeliveryOrder> orders = threeOrders().mid(0, 2);
        for (const DeliveryOrder& o : orders)
            addOrder(db, o);
        // The row without a trigger fails through its courier code instead, 17 characters against
        // the 16 a parameter holds.
        if (!trigger.isEmpty())
            db.exec(trigger);

        QVariant outcome;
        QCOMPARE(depart(orders, outcome, courier), 0);
        QCOMPARE(outcome.typeId(), QMetaType::QString);
        QVERIFY2(outcome.toString().contains(text), qPrintable(outcome.toString()));

        // AND binds tighter than OR, so the print flag is tested for sale 1 only. Sale 2 starts
        // with "N" and would otherwise be counted although nothing touched it.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL OR DTSAIDAVENDA IS NOT NULL "
                           "OR CDVENDEDOR IS NOT NULL OR IDIMPVENDA <> 'S' AND NRSEQVENDA = '1'"),
                 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE DTSAIDACMD IS NOT NULL OR IDSTCOMANDA = '5'"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDAREST WHERE CDVENDEDOR IS NOT NULL"), 0);
        // The counter row itself is created inside the transaction, so after the rollback the
        // table is empty again, not left holding a 0.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM PROXIMOCODIGO"), 0);
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());

        // The number went back with the rest: the next departure gets it.
        db.exec("DROP TRIGGER IF EXISTS FALHA");
        // This call uses the default courier, so the row with the overlong code succeeds here as
        // well.
        QCOMPARE(depart(orders, outcome), 0);
        QCOMPARE(outcome, QVariant(true));
        QCOMPARE(saleColumn(db, "NRENTREGAPEDVND", "2"), QStringLiteral("0001000001"));
    }

    void aFailureMidArrivalLeavesNothing()
    {
        ServerDatabase db;
        addCustomer(db);
        addOrder(db, {"10", "1", "001", "R1", "A", "5", "0001", "0001000009"});
        addOrder(db, {"11", "2", "001", "R2", "A", "5", "0001", "0001000009"});
        // The trigger fires only when ticket 11 gets its arrival time, after the first sale and
        // its ticket have been handled, so both counts below must fall back to 0.
        db.exec("CREATE TRIGGER FALHA BEFORE UPDATE OF DTCHEGACMD ON COMANDAVEN WHEN OLD.NRCOMANDA = '11' "
                "BEGIN SELECT RAISE(ABORT, 'chegada da comanda 11 bloqueada'); END");

        QVariant outcome;
        QCOMPARE(arrive("0001000009", outcome), 0);
        QCOMPARE(outcome, QVariant(QStringLiteral("chegada da comanda 11 bloqueada")));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE DTCHEGAVENDA IS NOT NULL"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE DTCHEGACMD IS NOT NULL"), 0);
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // The database ends the transaction itself (RAISE(ROLLBACK)), so the
    // service's own rollback fails: that must not pass for a handled failure.
    void aRollbackThatFailsEscapes()
    {
        if (testpg::wanted())
            QSKIP("PostgreSQL has no trigger that ends the transaction: the rollback cannot fail this way");
        ServerDatabase db;
        addCustomer(db);
        const QList<DeliveryOrder> orders = threeOrders().mid(0, 2);
        for (const DeliveryOrder& o : orders)
            addOrder(db, o);
        // Unlike ABORT, RAISE(ROLLBACK) ends the whole transaction at once, which leaves the
        // service's rollback nothing to act on.
        db.exec("CREATE TRIGGER FALHA BEFORE UPDATE ON COMANDAVEN WHEN OLD.NRCOMANDA = '11' "
                "BEGIN SELECT RAISE(ROLLBACK, 'transação encerrada pelo banco'); END");

        QVariant outcome;
        const int status = depart(orders, outcome);
        // A negative status is what CheckAutoResult() turns into an exception on the caller's
        // side. The outcome still carries the database's own text, so the cause is not lost.
        QVERIFY(status < 0);
        QVERIFY_THROWS_EXCEPTION(platform::Exception, platform::CheckAutoResult(status));
        QVERIFY2(outcome.toString().contains("transação encerrada pelo banco"), qPrintable(outcome.toString()));
        // The connection must not go on believing it is in a transaction that the database has
        // already ended.
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL"), 0);
    }

    void aPacketThatIsNotTheMarkedOrdersComesBackAsText()
    {
        ServerDatabase db;
        QVariant outcome;
        // A plain text stands where the packet of marked orders belongs. The call answers with
        // status 0 and an error text, and no delivery number is used up.
        QCOMPARE(SetGravaOper(kFilial, "", "", "", "", "", kCourier, QStringLiteral("não é pacote"), true, "", outcome),
                 0);
        QCOMPARE(outcome.typeId(), QMetaType::QString);
        QVERIFY(!outcome.toString().isEmpty());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM PROXIMOCODIGO"), 0);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_Recording)
#include "tst_Recording.moc"
