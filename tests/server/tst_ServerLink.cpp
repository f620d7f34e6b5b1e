// The data service on a server over a link that is slow, cut or stuck: how
// many round trips a departure costs, what the operator reads when the link
// breaks at the commit (before or after the server committed), and that no
// wait outlasts its bound (a frozen server, a row another session holds, a
// terminal stalled inside its transaction). PostgreSQL only: the relay and
// the server's sessions are what is tested.
#include "DeliveryFixture.h"

#include "tests/support/PgLinkProxy.h"

#include "platform/Exceptions.h"

#include <QElapsedTimer>
#include <QtTest>

#include <csignal>

using namespace Srv_trk04510;
using testpg::PgLinkProxy;

namespace {

const QString kFilial = QStringLiteral("0001");
const QString kCourier = QStringLiteral("0007");

QList<DeliveryOrder> orders(int count, int first = 100)
{
    QList<DeliveryOrder> out;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(first + i);
        out << DeliveryOrder{n, n, QStringLiteral("001"), QStringLiteral("R") + n};
    }
    return out;
}

QVariant depart(const QList<DeliveryOrder>& marked)
{
    QVariant outcome;
    const int status = SetGravaOper(kFilial, "001", "", "1", "10", "R1", kCourier, markedOrders(marked), true, "N",
                                    outcome);
    return status == 0 ? outcome : QVariant(QStringLiteral("status %1").arg(status));
}

QVariant arrive(const QString& nrEntrega)
{
    DeliveryOrder marked{"100", "100"};
    marked.nrEntrega = nrEntrega;
    QVariant outcome;
    const int status = SetGravaOper(kFilial, "001", "", "1", "10", "R1", "", markedOrders({marked}), false, "N",
                                    outcome);
    return status == 0 ? outcome : QVariant(QStringLiteral("status %1").arg(status));
}

QString close(const QString& nrComanda)
{
    QVariant result;
    const int status = setFechaVenda(kFilial, nrComanda, QString(), QString(), result);
    return status == 0 ? result.toString() : QStringLiteral("status %1").arg(status);
}

// The data service's connection opened again over the relay, with these waits.
void reconnect(ServerDatabase& db, const QString& connectionString, const platform::ServerWaits& waits = {})
{
    platform::Connection& adc = db.rdm().adcControlEntradaSaida;
    adc.close();
    qputenv("DELIVERY_CONNECTION", connectionString.toUtf8());
    adc.setServerWaits(waits);
    adc.open();
}

QString text(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool ? QStringLiteral("<flag>") : v.toString();
}

// A session of another terminal on the same database.
std::unique_ptr<platform::Connection> otherTerminal(const QString& connectionString,
                                                    const platform::ServerWaits& waits = {})
{
    auto c = std::make_unique<platform::Connection>(QStringLiteral("adcOutro"));
    c->setConnectionString(connectionString);
    c->setServerWaits(waits);
    c->open();
    return c;
}

QVariant closeOfDelivery(const QString& nrComanda)
{
    QVariant result;
    const int status = setFechaVendaEntrega(kFilial, nrComanda, result);
    return status == 0 ? result : QVariant(QStringLiteral("status %1").arg(status));
}

enum class Action { Departure, Arrival, Closing, ClosingOfADelivery };

} // namespace

class tst_ServerLink : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerDatabase> m_db;

private slots:
    void initTestCase()
    {
        if (testpg::serverString().isEmpty())
            QSKIP("PostgreSQL run without a server: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)");
        qputenv("DELIVERY_TEST_PRODUCT", "PostgreSQL");
    }
    void init()
    {
        m_db = std::make_unique<ServerDatabase>();
        addCustomer(*m_db);
    }
    void cleanup() { m_db.reset(); }

    // Each statement of a departure is one exchange with the server: no
    // savepoint around it, no second prepare, nothing freed after it. And a
    // statement goes once for all the orders (an array of parameter sets):
    // a departure of many orders costs the exchanges of a departure of one.
    void aDepartureCostsOneRoundTripAStatement_data()
    {
        QTest::addColumn<int>("orders");
        QTest::newRow("1 order") << 1;
        QTest::newRow("10 orders") << 10;
        QTest::newRow("100 orders") << 100;
    }
    void aDepartureCostsOneRoundTripAStatement()
    {
        QFETCH(int, orders);
        for (const DeliveryOrder& o : ::orders(orders + 4))
            addOrder(*m_db, o);
        PgLinkProxy proxy(PgLinkProxy::portOf(m_db->connectionString));
        reconnect(*m_db, proxy.through(m_db->connectionString));
        // The first departures prepare the statements (single and for
        // arrays) and make the counter.
        QCOMPARE(depart(::orders(2)), QVariant(true));
        QCOMPARE(depart(::orders(1, 102)), QVariant(true));
        proxy.resetRoundTrips();
        QCOMPARE(depart(::orders(1, 103)), QVariant(true));
        const int ofOne = proxy.roundTrips();
        proxy.resetRoundTrips();
        QCOMPARE(depart(::orders(orders, 104)), QVariant(true));
        // Six statements an order, two for the number, and the commit.
        const int statements = 6 + 2 + 1;
        const double perStatement = double(ofOne) / statements;
        qInfo("%d orders: %d round trips (one order: %d for %d statements, %.2f each)", orders, proxy.roundTrips(),
              ofOne, statements, perStatement);
        QVERIFY2(perStatement <= 1.2, qPrintable(QString::number(perStatement)));
        QVERIFY2(proxy.roundTrips() <= ofOne, qPrintable(QString::number(proxy.roundTrips())));
        QCOMPARE(valueOf(*m_db, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL")).toInt(),
                 orders + 4);
    }

    // An arrival's statements go once for all its sales too: the sales'
    // query, their arrivals (the last sale's on its own, for its count of
    // rows decides the outcome), their tickets and the commit; the driver
    // may begin the transaction in an exchange of its own.
    void anArrivalsRoundTripsDoNotGrowWithItsSales()
    {
        for (const DeliveryOrder& o : ::orders(24))
            addOrder(*m_db, o);
        PgLinkProxy proxy(PgLinkProxy::portOf(m_db->connectionString));
        reconnect(*m_db, proxy.through(m_db->connectionString));
        const auto deliveryOf = [&](int nrSeqVenda) {
            return valueOf(*m_db,
                           QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE NRSEQVENDA = '%1'").arg(nrSeqVenda))
                .toString();
        };
        QCOMPARE(depart(::orders(2, 100)), QVariant(true));
        QCOMPARE(depart(::orders(2, 102)), QVariant(true));
        QCOMPARE(depart(::orders(20, 104)), QVariant(true));
        const QString first = deliveryOf(100), ofTwo = deliveryOf(102), ofTwenty = deliveryOf(104);
        // The first arrival prepares its statements.
        QCOMPARE(arrive(first), QVariant(true));
        const auto tripsOf = [&](const QString& nrEntrega) {
            proxy.resetRoundTrips();
            const QVariant outcome = arrive(nrEntrega);
            return outcome == QVariant(true) ? proxy.roundTrips() : -1;
        };
        const int two = tripsOf(ofTwo), twenty = tripsOf(ofTwenty);
        qInfo("round trips of an arrival: %d for 2 sales, %d for 20", two, twenty);
        QVERIFY2(two > 0 && two <= 6, qPrintable(QString::number(two)));
        QCOMPARE(twenty, two);
        QCOMPARE(valueOf(*m_db, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE DTCHEGAVENDA IS NOT NULL")).toInt(),
                 24);
        QCOMPARE(valueOf(*m_db, QStringLiteral("SELECT COUNT(*) FROM COMANDAVEN WHERE DTCHEGACMD IS NOT NULL")).toInt(),
                 24);
    }

    // The link breaks at the commit: the operator reads what is in the
    // database, and a departure told "not written" can be repeated once.
    void aCommitInDoubtIsSettled_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("serverCommitted");
        QTest::newRow("departure, committed") << Action::Departure << true;
        QTest::newRow("departure, not committed") << Action::Departure << false;
        QTest::newRow("arrival, committed") << Action::Arrival << true;
        QTest::newRow("arrival, not committed") << Action::Arrival << false;
        QTest::newRow("closing, committed") << Action::Closing << true;
        QTest::newRow("closing, not committed") << Action::Closing << false;
        QTest::newRow("closing of a delivery, committed") << Action::ClosingOfADelivery << true;
        QTest::newRow("closing of a delivery, not committed") << Action::ClosingOfADelivery << false;
    }
    void aCommitInDoubtIsSettled()
    {
        QFETCH(Action, action);
        QFETCH(bool, serverCommitted);
        for (const DeliveryOrder& o : ::orders(2))
            addOrder(*m_db, o);
        PgLinkProxy proxy(PgLinkProxy::portOf(m_db->connectionString));
        reconnect(*m_db, proxy.through(m_db->connectionString));
        QString nrEntrega;
        if (action != Action::Departure) {
            QCOMPARE(depart(::orders(2)), QVariant(true));
            nrEntrega = valueOf(*m_db, QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE NRSEQVENDA = '100'"))
                            .toString();
        }
        proxy.cutAtCommit(serverCommitted ? PgLinkProxy::CommitCut::AfterTheServer
                                          : PgLinkProxy::CommitCut::BeforeTheServer);
        QVariant outcome;
        switch (action) {
        case Action::Departure:
            outcome = depart(::orders(2));
            break;
        case Action::Arrival:
            outcome = arrive(nrEntrega);
            break;
        case Action::Closing:
            outcome = close(QStringLiteral("100"));
            break;
        case Action::ClosingOfADelivery:
            outcome = closeOfDelivery(QStringLiteral("100"));
            break;
        }
        QVERIFY(proxy.commitCut());
        const QVariant recorded = action == Action::Closing ? QVariant(QString()) : QVariant(true); // counted
        if (serverCommitted)
            QCOMPARE(outcome, recorded);
        else
            QVERIFY2(text(outcome).contains(QStringLiteral("nada foi gravado")), qPrintable(text(outcome)));

        const auto column = [&](const QString& sql) { return valueOf(*m_db, sql).toString(); };
        switch (action) {
        case Action::Departure:
            QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL")),
                     serverCommitted ? QStringLiteral("2") : QStringLiteral("0"));
            if (!serverCommitted) {
                // Told nothing was written, the operator repeats it: once.
                QCOMPARE(depart(::orders(2)), QVariant(true));
                QCOMPARE(column(QStringLiteral("SELECT COUNT(DISTINCT NRENTREGAPEDVND) FROM VENDA")),
                         QStringLiteral("1"));
            }
            break;
        case Action::Arrival:
            QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE DTCHEGAVENDA IS NOT NULL")),
                     serverCommitted ? QStringLiteral("2") : QStringLiteral("0"));
            break;
        case Action::Closing:
        case Action::ClosingOfADelivery:
            QCOMPARE(column(QStringLiteral("SELECT IDSTCOMANDA FROM COMANDAVEN WHERE NRCOMANDA = '100'")),
                     serverCommitted ? QStringLiteral("X") : QStringLiteral("5"));
            break;
        }
    }

    // The link fails between the two without the server noticing: its
    // session still holds the departure, uncommitted. Reading the sales then
    // would say "not written" of what nobody can know yet; the operator is
    // told that it cannot be told, and nothing is written twice.
    void aCommitTheServerMayStillRunIsNotReadAsUndone()
    {
        for (const DeliveryOrder& o : ::orders(1))
            addOrder(*m_db, o);
        PgLinkProxy proxy(PgLinkProxy::portOf(m_db->connectionString));
        reconnect(*m_db, proxy.through(m_db->connectionString) + QStringLiteral(";WaitLock=1;"));
        proxy.cutAtCommit(PgLinkProxy::CommitCut::BeforeTheServerUnseen);
        const QVariant outcome = depart(::orders(1));
        QVERIFY(proxy.commitCut());
        QVERIFY2(text(outcome).contains(QStringLiteral("não foi possível verificar se ela foi gravada")),
                 qPrintable(text(outcome)));
        QCOMPARE(valueOf(*m_db, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL")).toInt(),
                 0);
    }

    // Cut at the commit with the server out of reach afterwards: nobody can
    // tell, and the operator is told so, in words.
    void aCommitNobodyCanSettleIsSaidSo()
    {
        for (const DeliveryOrder& o : ::orders(1))
            addOrder(*m_db, o);
        auto proxy = std::make_unique<PgLinkProxy>(PgLinkProxy::portOf(m_db->connectionString));
        platform::ServerWaits waits;
        waits.login = std::chrono::seconds(2);
        reconnect(*m_db, proxy->through(m_db->connectionString), waits);
        QCOMPARE(depart(::orders(1)), QVariant(true)); // statements prepared
        platform::Connection& adc = m_db->rdm().adcControlEntradaSaida;
        // The relay goes as the commit leaves: nothing answers on its port.
        adc.beginTrans();
        platform::Command touch(adc, QStringLiteral("acmToca"));
        touch.setSql(QStringLiteral("UPDATE VENDA SET IDIMPVENDA = IDIMPVENDA WHERE NRSEQVENDA = '100'"));
        touch.execute();
        adc.rollbackTrans();
        proxy->cutAtCommit(PgLinkProxy::CommitCut::BeforeTheServer);
        std::thread away([&] {
            while (!proxy->commitCut())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            proxy.reset();
        });
        for (const DeliveryOrder& o : ::orders(1, 200))
            addOrder(*m_db, o);
        const QVariant outcome = depart(::orders(1, 200));
        away.join();
        QVERIFY2(text(outcome).contains(QStringLiteral("não foi possível verificar se ela foi gravada")),
                 qPrintable(text(outcome)));
    }

    // A server that stops answering (its process frozen): the call ends at
    // its bound with the reason, writes nothing, and the next call works.
    void aFrozenServerEndsAtTheBound()
    {
        for (const DeliveryOrder& o : ::orders(1))
            addOrder(*m_db, o);
        platform::ServerWaits waits;
        waits.statement = std::chrono::seconds(1);
        reconnect(*m_db, m_db->connectionString, waits);
        platform::Connection& adc = m_db->rdm().adcControlEntradaSaida;
        platform::Query pid(adc, QStringLiteral("adqPid"));
        pid.setSql(QStringLiteral("SELECT pg_backend_pid() AS PID"));
        pid.open();
        const pid_t backend = pid_t(pid.fieldValue(QStringLiteral("PID")).toLongLong());
        QVERIFY(backend > 0);
        QCOMPARE(::kill(backend, SIGSTOP), 0);
        QElapsedTimer clock;
        clock.start();
        const QVariant outcome = depart(::orders(1));
        const qint64 waited = clock.elapsed();
        ::kill(backend, SIGCONT);
        QVERIFY2(text(outcome).contains(QStringLiteral("O servidor não respondeu em 1 s")), qPrintable(text(outcome)));
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
        QCOMPARE(valueOf(*m_db, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL")).toInt(),
                 0);
        QCOMPARE(depart(::orders(1)), QVariant(true));
    }

    // Another terminal holds the branch's counter: the departure waits for
    // its lock bound, says why, writes nothing; once free, it goes.
    void aLockHeldElsewhereEndsAtTheBound()
    {
        for (const DeliveryOrder& o : ::orders(1))
            addOrder(*m_db, o);
        // The bound as a store sets it: in its connection setting.
        reconnect(*m_db, m_db->connectionString + QStringLiteral(";WaitLock=1;"));
        QCOMPARE(m_db->rdm().adcControlEntradaSaida.serverWaits().lockWait, std::chrono::seconds(1));
        QCOMPARE(depart({}), QVariant(true)); // the counter row exists
        auto other = otherTerminal(m_db->connectionString);
        other->beginTrans();
        other->executeDirect(QStringLiteral("UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO"));
        QElapsedTimer clock;
        clock.start();
        const QVariant outcome = depart(::orders(1));
        QVERIFY2(
            text(outcome).contains(QStringLiteral("Outro terminal está gravando estes mesmos pedidos há mais de 1 s")),
            qPrintable(text(outcome)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(valueOf(*m_db, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL")).toInt(),
                 0);
        other->rollbackTrans();
        QCOMPARE(depart(::orders(1)), QVariant(true));
    }

    // A terminal stalled inside its transaction (frozen, unplugged) loses it
    // on the server at its idle bound: the others' departures go on.
    void aTerminalStalledInItsTransactionLetsGo()
    {
        for (const DeliveryOrder& o : ::orders(1))
            addOrder(*m_db, o);
        QCOMPARE(depart({}), QVariant(true));
        platform::ServerWaits stalledWaits;
        stalledWaits.idleInTransaction = std::chrono::seconds(1);
        auto stalled = otherTerminal(m_db->connectionString, stalledWaits);
        stalled->beginTrans();
        platform::Command hold(*stalled, QStringLiteral("acmSegura"));
        hold.setSql(QStringLiteral("UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO"));
        hold.execute();
        // ... and never comes back. This terminal waits at most its lock bound.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(depart(::orders(1)), QVariant(true));
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        // The stalled one learns its transaction is gone; nothing of it stays.
        QVERIFY_THROWS_EXCEPTION(platform::EDatabaseError, stalled->commitTrans());
    }
};

QTEST_GUILESS_MAIN(tst_ServerLink)
#include "tst_ServerLink.moc"
