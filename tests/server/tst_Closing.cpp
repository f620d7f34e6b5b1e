// Sale closing on a real SQLite file: the sales of a delivery, the payments
// of an order, the NSU code of a card payment and the closing of a ticket.
#include "DeliveryFixture.h"

#include "platform/Exceptions.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

using namespace Srv_trk04510;
using platform::DataPacket;

namespace {

// Order "10" (sale 1) with a card payment, a cash payment and change given
// back; order "11" (sale 2) without a courier; order "12" (sale 3) without
// movements. Sales 1 and 3 travel under delivery "0001000009".
void addClosingFixture(ServerDatabase& db)
{
    addCustomer(db);
    addOrder(db, {"10", "1", "001", "R1", "A", "5", "0001", "0001000009"});
    addOrder(db, {"11", "2", "001", "R2", "A", "5", "0001", "0001000008"});
    addOrder(db, {"12", "3", "002", "R3", "A", "5", "0001", "0001000009"});
    // Sale 2 stays without a courier. Its payment of 30.0 exists all the same, so an empty answer
    // for order "11" comes from the absent courier and not from absent movements.
    db.exec("UPDATE VENDA SET CDVENDEDOR = '0007' WHERE NRSEQVENDA IN ('1', '3')");
    db.insert("VENDEDOR", {{"CDVENDEDOR", "0007"}, {"NMFANVEN", "Beto"}});
    db.insert("TIPORECE", {{"CDTIPORECE", "01"},
                           {"NMTIPORECE", "CARTAO CREDITO"},
                           {"IDTIPORECE", "1"},
                           {"IDSOLNSUCREDDEB", "S"},
                           {"IDDESABTEF", "N"}});
    db.insert("TIPORECE", {{"CDTIPORECE", "04"}, {"NMTIPORECE", "DINHEIRO"}, {"IDTIPORECE", "4"}});
    // Branch and cash register are fixed. Sale plus sequence number tell the movements apart,
    // which is why sales 1 and 2 can both have a movement "1".
    const auto movement = [&](const char* sale, const char* seq, const char* kind, double value, const char* type) {
        db.insert("MOVCAIXA", {{"CDFILIAL", "0001"},
                               {"CDCAIXA", "001"},
                               {"NRSEQVENDA", sale},
                               {"NRSEQUMOVI", seq},
                               {"IDTIPOMOVIVE", kind},
                               {"VRMOVIVEND", value},
                               {"CDTIPORECE", type}});
    };
    movement("1", "1", "E", 50.5, "01");
    movement("1", "2", "E", 20.0, "04");
    // The change is a movement of its own, not a deduction from the cash: sale 1 has rows of 50.5
    // and 20.0 coming in and 4.5 going out, 66.0 net, and a reader of the payments gets three
    // rows.
    movement("1", "3", "S", 4.5, "04");
    movement("2", "1", "E", 30.0, "04");
}

QStringList namesOf(const DataPacket& packet)
{
    // Keeps the packet's own column order, because the callers compare by position as well as by
    // name.
    QStringList names;
    for (const platform::FieldDef& f : packet.fields())
        names << f.name;
    return names;
}

QString ticketColumn(ServerDatabase& db, const char* column, const char* nrComanda)
{
    // Picks the ticket by order number alone, which is enough while an order has one ticket. With
    // two tickets under order "10" the query has to name NRVENDAREST too, as closingADeliverySale
    // does. The text result makes NULL and an empty string look the same.
    return valueOf(db, QStringLiteral("SELECT %1 FROM COMANDAVEN WHERE NRCOMANDA = '%2'").arg(column, nrComanda))
        .toString();
}

QVariant nsuOf(ServerDatabase& db, const char* seq)
{
    // Returns the variant and not its text, so that a caller can tell a code never stored (NULL)
    // from one stored as an empty string. It looks at sale 1 alone.
    return valueOf(
        db, QStringLiteral("SELECT CDNSUHOSTTEF FROM MOVCAIXA WHERE NRSEQVENDA = '1' AND NRSEQUMOVI = '%1'").arg(seq));
}

// A marker for DTSAIDACMD: reading back this same text shows that a call left the time alone, any
// other text that it wrote one. The comparison is on text, so the milliseconds belong to it.
const char* kOldTime = "2020-01-01 10:00:00.000";

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data". Each test that
// needs a database builds its own ServerDatabase and fixture, so no test depends on rows another
// one changed or on the order they run in.
class tst_Closing : public QObject {
    Q_OBJECT

private slots:
    // A skip or a failure in initTestCase keeps Qt Test from running the other slots, so the
    // condition is checked once here and not in each test.
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    void salesOfADelivery_data()
    {
        // QFETCH finds a column by this name and checks its type, so a rename or a change of type
        // has to be made in the test slot as well.
        QTest::addColumn<QString>("nrEntrega");
        QTest::addColumn<QStringList>("sales");
        QTest::newRow("two sales") << "0001000009" << QStringList{"1", "3"};
        // An unknown number is no error: the call still returns 0, and the packet has its eleven
        // columns and no rows.
        QTest::newRow("a number no sale carries") << "0001000077" << QStringList{};
    }

    void salesOfADelivery()
    {
        QFETCH(QString, nrEntrega);
        QFETCH(QStringList, sales);
        ServerDatabase db;
        addClosingFixture(db);
        // Sale 1 is back and closed; sale 3 is out.
        db.exec("UPDATE VENDA SET DTCHEGAVENDA = '2024-05-10 21:00:00' WHERE NRSEQVENDA = '1'");
        // With this the two sales differ in both state columns, so a mix-up of rows between sale
        // and ticket would show in the comparison of states.
        db.exec("UPDATE COMANDAVEN SET IDSTCOMANDA = 'X' WHERE NRCOMANDA = '10'");
        QVariant result;
        QCOMPARE(getEntregaVend(nrEntrega, result), 0);
        const DataPacket packet = DataPacket::fromVariant(result);
        // The label's second copy (column 7) may carry any name.
        QStringList names = namesOf(packet);
        // After the nine columns, where each sale stands: back or not, its ticket's state.
        QCOMPARE(names.size(), 11);
        // The size check comes first because QCOMPARE leaves the test when it fails, so index 7 is
        // known to exist here. Overwriting the name, not removing it, keeps the columns after it
        // in their places.
        names[7] = "*";
        QCOMPARE(names,
                 (QStringList{"CDFILIAL", "NRSEQVENDA", "NRVENDAREST", "DSCOMANDAVND", "NRCOMANDAVND",
                              "NRENTREGAPEDVND", "NMCONSUMIDOR", "*", "CDCAIXA", "DTCHEGAVENDA", "IDSTCOMANDA"}));
        QStringList got;
        for (int row = 0; row < packet.rowCount(); ++row)
            got << packet.value(row, "NRSEQVENDA").toString();
        // The statement fixes no order: sale 1's row is looked up.
        const int first = int(got.indexOf(QStringLiteral("1")));
        // One text per sale joins its number, its ticket's state and whether it is back. Sale 1
        // gives "1:X back"; sale 3 has no DTCHEGAVENDA, hence no valid date, and gives "3:5".
        QStringList states;
        for (int row = 0; row < packet.rowCount(); ++row)
            states << packet.value(row, "NRSEQVENDA").toString() + ":" + packet.value(row, "IDSTCOMANDA").toString()
                          + (packet.value(row, "DTCHEGAVENDA").toDateTime().isValid() ? " back" : "");
        // Sorting makes the comparison independent of the row order, which the query leaves open.
        states.sort();
        QCOMPARE(states, nrEntrega == "0001000009" ? (QStringList{"1:X back", "3:5"}) : QStringList());
        got.sort();
        QCOMPARE(got, sales);
        // For an empty packet indexOf gave -1, which is no row to read from.
        if (!sales.isEmpty()) {
            QCOMPARE(packet.value(first, "NMCONSUMIDOR").toString(), QStringLiteral("Ana"));
            QCOMPARE(packet.value(first, "DSCOMANDAVND").toString(), QStringLiteral("DLV_10"));
        }
    }

    void paymentsOfAnOrder_data()
    {
        QTest::addColumn<QString>("cdFilial");
        QTest::addColumn<QString>("nrComanda");
        QTest::addColumn<int>("rows");
        QTest::newRow("payments and change") << "0001"
                                             << "10" << 3;
        // Order "10" exists in branch "0001" only, so this row shows that the branch takes part in
        // the search and not just the order number.
        QTest::newRow("another branch") << "0002"
                                        << "10" << 0;
        QTest::newRow("a sale without courier") << "0001"
                                                << "11" << 0;
        // Sale 3 does have courier "0007", so here it is the absent movements that leave the
        // answer empty, the reverse of the row before.
        QTest::newRow("no movements") << "0001"
                                      << "12" << 0;
    }

    void paymentsOfAnOrder()
    {
        QFETCH(QString, cdFilial);
        QFETCH(QString, nrComanda);
        QFETCH(int, rows);
        ServerDatabase db;
        addClosingFixture(db);
        QVariant result;
        QCOMPARE(getValVenda(cdFilial, nrComanda, result), 0);
        const DataPacket packet = DataPacket::fromVariant(result);
        QStringList names = namesOf(packet);
        // After the fourteen columns, the code a payment holds and the ticket's state.
        QCOMPARE(names.size(), 16);
        // Same masking as in salesOfADelivery: the name of column 7 is left free, its presence is
        // not.
        names[7] = "*";
        QCOMPARE(names, (QStringList{"CDFILIAL", "CDCAIXA", "NRSEQUMOVI", "IDTIPOMOVIVE", "VRMOVIVEND", "NRSEQVENDA",
                                     "CDTIPORECE", "*", "NMFANVEN", "CDVENDEDOR", "NMTIPORECE", "IDSOLNSUCREDDEB",
                                     "IDDESABTEF", "IDTIPORECE", "CDNSUHOSTTEF", "IDSTCOMANDA"}));
        QCOMPARE(packet.rowCount(), rows);
        // Only the card payment is looked at in detail, since its type is the one the fixture
        // gives the NSU and TEF flags. The cases without rows skip the loop.
        for (int row = 0; row < packet.rowCount(); ++row) {
            if (packet.value(row, "NRSEQUMOVI").toString() != "1")
                continue;
            QCOMPARE(packet.value(row, "IDTIPOMOVIVE").toString(), QStringLiteral("E"));
            QCOMPARE(packet.value(row, "VRMOVIVEND").toDouble(), 50.5);
            QCOMPARE(packet.value(row, "NMFANVEN").toString(), QStringLiteral("Beto"));
            QCOMPARE(packet.value(row, "NMTIPORECE").toString(), QStringLiteral("CARTAO CREDITO"));
            QCOMPARE(packet.value(row, "IDSOLNSUCREDDEB").toString(), QStringLiteral("S"));
            QCOMPARE(packet.value(row, "IDDESABTEF").toString(), QStringLiteral("N"));
            QCOMPARE(packet.value(row, "IDTIPORECE").toString(), QStringLiteral("1"));
            // The fixture stores no code, and a NULL read as text equals an empty QString, so the
            // column is expected to be there with nothing in it.
            QCOMPARE(packet.value(row, "CDNSUHOSTTEF").toString(), QString());
            QCOMPARE(packet.value(row, "IDSTCOMANDA").toString(), QStringLiteral("5"));
        }
    }

    void closingATicket_data()
    {
        QTest::addColumn<QString>("nrComanda");
        QTest::addColumn<QString>("statusBefore");
        QTest::addColumn<bool>("closed");
        QTest::newRow("a ticket with the courier") << "10"
                                                   << "5" << true;
        // setFechaVenda does not spare a closed ticket: the row expects "closed" effects in full,
        // including a new DTSAIDACMD. setFechaVendaEntrega differs here, as it leaves such a
        // ticket's time alone.
        QTest::newRow("a ticket already closed") << "10"
                                                 << "X" << true;
        // Nothing matches order "99", yet the call reports success with status 0 and an empty
        // text. The checks below then read order "10" to show that it was not touched instead.
        QTest::newRow("an order with no ticket") << "99"
                                                 << "5" << false;
    }

    void closingATicket()
    {
        QFETCH(QString, nrComanda);
        QFETCH(QString, statusBefore);
        QFETCH(bool, closed);
        ServerDatabase db;
        addClosingFixture(db);
        // No WHERE clause: order "11" gets the same state and time, which makes it a witness for
        // tickets the call must not reach.
        db.exec(
            QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = '%1', DTSAIDACMD = '%2'").arg(statusBefore, kOldTime));

        // Starts with a leftover text so that an empty result can only come from the call having
        // set it.
        QVariant result = QStringLiteral("resto");
        QCOMPARE(setFechaVenda("0001", nrComanda, "R1", "", result), 0);
        // An invalid variant would also read as an empty text, so the type is checked apart from
        // the value.
        QCOMPARE(result.typeId(), QMetaType::QString);
        QCOMPARE(result.toString(), QString());
        // Closing moves three columns together: the state to "X", IDSITUPEDROT to "F" and the exit
        // time to a new value. Without a match all three keep what they had.
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "10"), closed ? QStringLiteral("X") : statusBefore);
        QCOMPARE(ticketColumn(db, "IDSITUPEDROT", "10"), closed ? QStringLiteral("F") : QString());
        QCOMPARE(ticketColumn(db, "DTSAIDACMD", "10") != QLatin1String(kOldTime), closed);
        // Neither the sale nor the other tickets move.
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "11"), statusBefore);
        QVERIFY(valueOf(db, "SELECT DTCHEGAVENDA FROM VENDA WHERE NRSEQVENDA = '1'").isNull());
        // The calls work on this one connection, so a transaction left open would still hold its
        // locks and would run on into the next call.
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // The closing of a delivery's sale closes what is open and tells a sale
    // closed already (nothing written: its closing time stays) from one it
    // closed; an order without a ticket counts as closed.
    void closingADeliverySale_data()
    {
        QTest::addColumn<QString>("nrComanda");
        QTest::addColumn<QStringList>("statesBefore"); // order 10's tickets, R1 then R9
        // The value the call hands back: true when it closed something or found no ticket, false
        // when every ticket of the order was closed before. timesMoved names the tickets whose
        // exit time must change.
        QTest::addColumn<bool>("closedNow");
        QTest::addColumn<QStringList>("timesMoved");
        QTest::newRow("an open ticket") << "10" << QStringList{"5"} << true << QStringList{"R1"};
        // The empty text stands for NULL here; the test turns it into one when it sets the state.
        // A ticket with no state counts as open.
        QTest::newRow("a ticket without state") << "10" << QStringList{""} << true << QStringList{"R1"};
        QTest::newRow("a ticket closed already") << "10" << QStringList{"X"} << false << QStringList{};
        // One open ticket is enough for true. R1 is closed already and keeps its old time, while
        // R9 goes from "5" to "X" and gets a new one.
        QTest::newRow("one of two tickets closed already")
            << "10" << QStringList{"X", "5"} << true << QStringList{"R9"};
        QTest::newRow("two tickets closed already") << "10" << QStringList{"X", "X"} << false << QStringList{};
        QTest::newRow("an order with no ticket") << "99" << QStringList{"5"} << true << QStringList{};
    }

    void closingADeliverySale()
    {
        QFETCH(QString, nrComanda);
        QFETCH(QStringList, statesBefore);
        QFETCH(bool, closedNow);
        QFETCH(QStringList, timesMoved);
        ServerDatabase db;
        addClosingFixture(db);
        // The second ticket shares order number "10" and differs in NRVENDAREST. The call receives
        // no ticket number, so it has to deal with both.
        if (statesBefore.size() > 1)
            db.insert("COMANDAVEN", {{"CDFILIAL", "0001"},
                                     {"NRVENDAREST", "R9"},
                                     {"NRCOMANDA", "10"},
                                     {"CDLOJA", "01"},
                                     {"DSCOMANDA", "DLV_10"}});
        // Runs after the insert so that R9 starts with the old time as well; before it, R9 would
        // have none and would look as if it had been moved.
        db.exec(QStringLiteral("UPDATE COMANDAVEN SET DTSAIDACMD = '%1'").arg(kOldTime));
        // Paired by index with statesBefore: the first state goes to R1, the second to R9. A data
        // row can therefore hold two states at most.
        const QStringList tickets{"R1", "R9"};
        for (int i = 0; i < statesBefore.size(); ++i)
            db.exec(
                QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = %1 WHERE NRCOMANDA = '10' AND NRVENDAREST = '%2'")
                    .arg(statesBefore[i].isEmpty() ? QStringLiteral("NULL") : "'" + statesBefore[i] + "'", tickets[i]));

        QVariant result;
        QCOMPARE(setFechaVendaEntrega("0001", nrComanda, result), 0);
        QCOMPARE(result, QVariant(closedNow));
        for (int i = 0; i < statesBefore.size(); ++i) {
            const QString where = QStringLiteral(" FROM COMANDAVEN WHERE NRCOMANDA = '10' AND NRVENDAREST = '%1'")
                                      .arg(tickets[i]);
            // A ticket not listed must keep both its state and its time. For {"X", "5"} R1 is
            // expected as "X" with the old time, R9 as "X" with another one.
            const bool moved = timesMoved.contains(tickets[i]);
            QCOMPARE(valueOf(db, "SELECT IDSTCOMANDA" + where).toString(),
                     moved ? QStringLiteral("X") : statesBefore[i]);
            QCOMPARE(valueOf(db, "SELECT DTSAIDACMD" + where).toString() != QLatin1String(kOldTime), moved);
        }
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "11"), QStringLiteral("5"));
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // Another terminal closing the same sale holds its ticket until it
    // commits: this one waits for it, then finds the sale closed and
    // writes nothing.
    void aSaleAnotherTerminalIsClosingIsNotClosedAgain()
    {
        ServerDatabase db;
        addClosingFixture(db);
        // Copied before the thread starts, so that the thread takes no setting from the fixture
        // while the main thread uses it.
        const QString connectionString = db.connectionString;
        // Signals that the other terminal's UPDATE has run and its lock is held. Without it this
        // thread could reach the ticket first and close it itself.
        std::promise<void> written;
        std::thread other([&] {
            // Qt ties a database connection to the thread that created it, so this one is made,
            // used and destroyed inside the thread.
            platform::Connection adc(QStringLiteral("adcOtherTerminal"));
            adc.setConnectionString(connectionString);
            adc.open();
            adc.beginTrans();
            adc.executeDirect(QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'X', DTSAIDACMD = '%1'"
                                             " WHERE NRCOMANDA = '10'")
                                  .arg(QLatin1String(kOldTime)));
            written.set_value();
            // Holds the uncommitted change long enough for the call in the main thread to run into
            // it.
            QThread::msleep(400);
            adc.commitTrans();
        });
        written.get_future().wait();

        QElapsedTimer waited;
        waited.start();
        QVariant result;
        const int status = setFechaVendaEntrega("0001", "10", result);
        const qint64 elapsed = waited.elapsed();
        // Joined before the first check: a failing QCOMPARE returns from the test, and destroying
        // a std::thread that is still joinable ends the process.
        other.join();
        QCOMPARE(status, 0);
        QCOMPARE(result, QVariant(false));
        // The lock is held for about 400 ms, but part of that may pass before the timer starts.
        // Half of it still proves a wait and leaves room for slow scheduling.
        QVERIFY2(elapsed >= 200, qPrintable(QString::number(elapsed)));
        // The time is the one the other terminal wrote, so this call added no write after its
        // wait.
        QCOMPARE(ticketColumn(db, "DTSAIDACMD", "10"), QLatin1String(kOldTime));
    }

    // A payment keeps the first code stored: a second terminal's code, or
    // one typed again, does not replace it, and the operator reads why.
    void anNsuCodeStoredIsKept_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another code") << "111"
                                      << "222" << true;
        // Typing the stored code again is no conflict: the text comes back empty and the code
        // stays as it is.
        QTest::newRow("the same code") << "111"
                                       << "111" << false;
        // An empty string stored counts as no code, just as NULL does, and gives way to the code
        // typed.
        QTest::newRow("an empty code stored") << ""
                                              << "222" << false;
    }

    void anNsuCodeStoredIsKept()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        ServerDatabase db;
        addClosingFixture(db);
        db.exec(QStringLiteral("UPDATE MOVCAIXA SET CDNSUHOSTTEF = '%1' WHERE NRSEQUMOVI = '1'").arg(before));
        // The function has no status, so its text is the whole outcome: empty means the payment
        // holds the typed code, anything else is the reason for the refusal.
        const QString text = setMovCaixaNSU("0001", "001", "1", "1", typed).toString();
        if (refused) {
            // The message has to quote both codes, so that the operator can compare the stored
            // "111" with the typed "222".
            QVERIFY2(text.contains(before) && text.contains(typed), qPrintable(text));
            QCOMPARE(nsuOf(db, "1").toString(), before);
        } else {
            QCOMPARE(text, QString());
            QCOMPARE(nsuOf(db, "1").toString(), typed);
        }
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    void storingAnNsuCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("stored");
        QTest::newRow("six digits") << "123456" << true;
        // The longest code accepted. With the row after it this pins the limit from both sides: 16
        // characters pass, 17 do not.
        QTest::newRow("sixteen digits") << "1234567890123456" << true;
        QTest::newRow("seventeen digits are refused, not cut") << "12345678901234567" << false;
    }

    void storingAnNsuCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, stored);
        ServerDatabase db;
        addClosingFixture(db);
        const QVariant text = setMovCaixaNSU("0001", "001", "1", "1", code);
        QCOMPARE(text.typeId(), QMetaType::QString);
        if (stored) {
            QCOMPARE(text.toString(), QString());
            QCOMPARE(nsuOf(db, "1").toString(), code);
        } else {
            // The refusal names the parameter that was too long.
            QVERIFY2(text.toString().contains("P_CDNSUHOSTTEF"), qPrintable(text.toString()));
            // NULL and not merely different from the typed code: a version cut to sixteen digits
            // would fail here.
            QVERIFY(nsuOf(db, "1").isNull());
        }
        // The cash payment of the same sale shows that the update reaches one movement and not the
        // whole sale.
        QVERIFY(nsuOf(db, "2").isNull());
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // The database refuses the update: the row stays, the text is the support
    // package's (the database's message and which database), status 0.
    void aDatabaseErrorLeavesTheRow()
    {
        ServerDatabase db;
        addClosingFixture(db);
        // In SQLite, RAISE(ABORT) undoes the statement but leaves the transaction open, so it is
        // up to the called function to roll back. The inTransaction check at the end depends on
        // that.
        db.exec(
            "CREATE TRIGGER FALHA_CMD BEFORE UPDATE ON COMANDAVEN BEGIN SELECT RAISE(ABORT, 'comanda travada'); END");
        db.exec(
            "CREATE TRIGGER FALHA_MOV BEFORE UPDATE ON MOVCAIXA BEGIN SELECT RAISE(ABORT, 'movimento travado'); END");

        QVariant result;
        // A refused write that was rolled back still returns 0; the failure is told by the text
        // alone.
        QCOMPARE(setFechaVenda("0001", "10", "R1", "", result), 0);
        QVERIFY2(result.toString().startsWith("comanda travada\nBanco: " + db.productName()),
                 qPrintable(result.toString()));
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "10"), QStringLiteral("5"));

        // Runs on the connection the failed closing just used, so it also shows that the first
        // failure does not get in the way of the next call.
        const QString text = setMovCaixaNSU("0001", "001", "1", "1", "123456").toString();
        QVERIFY2(text.startsWith("movimento travado\nBanco: " + db.productName()), qPrintable(text));
        QVERIFY(nsuOf(db, "1").isNull());
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());
    }

    // The database ends the transaction itself, so the rollback fails:
    // setFechaVenda leaves with a failing status and "ERRO" and the first
    // message; setMovCaixaNSU, which has no status, raises.
    void aRollbackThatFailsEscapes()
    {
        if (testpg::wanted())
            QSKIP("PostgreSQL has no trigger that ends the transaction: the rollback cannot fail this way");
        ServerDatabase db;
        addClosingFixture(db);
        // Unlike ABORT, RAISE(ROLLBACK) ends the whole transaction, and the function's own
        // rollback then finds none to undo.
        db.exec(
            "CREATE TRIGGER FALHA_CMD BEFORE UPDATE ON COMANDAVEN BEGIN SELECT RAISE(ROLLBACK, 'comanda travada'); END");
        db.exec(
            "CREATE TRIGGER FALHA_MOV BEFORE UPDATE ON MOVCAIXA BEGIN SELECT RAISE(ROLLBACK, 'movimento travado'); END");

        QVariant result;
        const int status = setFechaVenda("0001", "10", "R1", "", result);
        // Compare with aDatabaseErrorLeavesTheRow, where the rollback works: there status 0 and
        // the message followed by the "Banco" line, here a negative status and the message behind
        // "ERRO". A caller can thus tell a write undone from an undo that failed.
        QVERIFY(status < 0);
        QCOMPARE(result, QVariant(QStringLiteral("ERROcomanda travada")));

        QVERIFY_THROWS_EXCEPTION(platform::Exception, setMovCaixaNSU("0001", "001", "1", "1", "123456"));
        QVERIFY(nsuOf(db, "1").isNull());
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "10"), QStringLiteral("5"));
    }

    // A text longer than its parameter is refused before anything runs, in
    // the words of what the call does: a read says nothing was read.
    void overLongTextIsRefused_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("wording");
        QTest::newRow("getEntregaVend") << "getEntregaVend"
                                        << "A consulta não foi feita.";
        QTest::newRow("getValVenda") << "getValVenda"
                                     << "A consulta não foi feita.";
        QTest::newRow("setFechaVenda") << "setFechaVenda"
                                       << "Nada foi gravado.";
        QTest::newRow("setMovCaixaNSU") << "setMovCaixaNSU"
                                        << "Nada foi gravado.";
    }

    void overLongTextIsRefused()
    {
        QFETCH(QString, function);
        QFETCH(QString, wording);
        ServerDatabase db;
        addClosingFixture(db);
        const QString longo = QStringLiteral("00010000090000001"); // 17 characters
        QVariant result;
        // setMovCaixaNSU returns no status, so for that row this initial 0 is what the check below
        // compares.
        int status = 0;
        // The long text goes into a different parameter each time: the delivery number, the
        // branch, the order number and the code.
        if (function == "getEntregaVend")
            status = getEntregaVend(longo, result);
        else if (function == "getValVenda")
            status = getValVenda(longo, "10", result);
        else if (function == "setFechaVenda")
            status = setFechaVenda("0001", longo, "R1", "", result);
        else
            result = setMovCaixaNSU("0001", "001", "1", "1", longo);
        QCOMPARE(status, 0);
        const QString text = result.toString();
        QVERIFY2(text.contains(longo) && text.contains(wording), qPrintable(text));
        // Each call must use its own wording and not the other one, so a message carrying both
        // sentences fails too.
        const QString other = wording == "Nada foi gravado." ? "A consulta não foi feita." : "Nada foi gravado.";
        QVERIFY2(!text.contains(other), qPrintable(text));
        QVERIFY(nsuOf(db, "1").isNull());
        QCOMPARE(ticketColumn(db, "IDSTCOMANDA", "10"), QStringLiteral("5"));
    }

    void withoutDataService()
    {
        // No ServerDatabase is built in this test. The variant starts valid, so finding it invalid
        // at the end shows that it was cleared on failure and does not keep the caller's old
        // value.
        QVariant result = 1;
        QVERIFY(getEntregaVend("0001000009", result) < 0);
        QVERIFY(getValVenda("0001", "10", result) < 0);
        QVERIFY(setFechaVenda("0001", "10", "R1", "", result) < 0);
        QVERIFY(setFechaVendaEntrega("0001", "10", result) < 0);
        QVERIFY(!result.isValid());
        // With no status to return, this function reports the absent service by an exception, as
        // it does for a failed rollback.
        QVERIFY_THROWS_EXCEPTION(platform::Exception, setMovCaixaNSU("0001", "001", "1", "1", "1"));
    }
};

// The tests need an event loop at most, not windows, so the main function creates a
// QCoreApplication. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(tst_Closing)
#include "tst_Closing.moc"
