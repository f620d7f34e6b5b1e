// Departures from several terminal processes on one SQLite file (or one
// PostgreSQL database): at the same moment, eight at once on a store with
// history, one killed in the middle of its transaction; and what the operator
// is told when the file stays busy.
#include "DeliveryFixture.h"

#include "db/HistoryGenerator.h"
#include "db/PostgresCopy.h"
#include "platform/db/sqlite/SqliteBusyWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>

#include <memory>

#include <signal.h>

namespace {

// The helper executable is looked for in the folder of the running test binary, so both must be
// built into the same directory. applicationDirPath() needs the application object that the test
// main creates, so this must not run during static initialisation.
QString terminalProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/server_recording_terminal");
}

std::unique_ptr<QProcess> startTerminal(const QString& startFile, int first, int count, int departures = 1)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(terminalProgram(),
             {startFile, "0001", "0007", QString::number(first), QString::number(count), QString::number(departures)});
    return p;
}

int count(ServerDatabase& db, const QString& sql)
{
    // A null value converts to 0, so a query for a single value that is null reads the same as a
    // stored 0.
    return valueOf(db, sql).toInt();
}

// True while another process holds the file's write lock.
bool writeLocked(const QString& path)
{
    // A connection name of its own keeps the probe apart from the fixture's connection. It is used
    // again at the next call, which is why it has to be removed at the end.
    const QString name = QStringLiteral("probe");
    bool locked = false;
    {
        // The inner block ends the life of the connection handle and the query before
        // removeDatabase() is called. Qt requires that: removing a connection still in use gives a
        // warning and leaves those objects unusable.
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(path);
        // With no busy timeout the attempt below answers at once. With Qt's default wait the probe
        // would sit out a short transaction and report the file free, although it had been locked
        // when asked.
        probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (probe.open()) {
            QSqlQuery q(probe);
            // BEGIN IMMEDIATE asks for the write lock without writing anything, so its failure is
            // the sign that another connection holds it.
            locked = !q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            // The lock just won is given back at once, otherwise the probe itself would hold up
            // the terminal it is watching.
            if (!locked)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return locked;
}

// True while another terminal is inside a transaction that has written:
// SQLite's write lock on the file, a PostgreSQL session with a transaction
// number of its own.
bool anotherTerminalWriting(ServerDatabase& db)
{
    if (!db.pg)
        return writeLocked(db.path);
    return count(db, "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                     "AND backend_xid IS NOT NULL AND pid <> pg_backend_pid()")
           > 0;
}

} // namespace

class tst_RecordingProcesses : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    void terminalsAtTheSameMoment()
    {
        ServerDatabase db;
        addCustomer(db);
        // A server takes the store's eight terminals at once.
        const int kTerminals = db.pg ? 8 : 4;
        constexpr int kOrders = 25;
        addOrders(db, 1, kTerminals * kOrders);

        const QString go = db.dir.filePath("go");
        std::vector<std::unique_ptr<QProcess>> terminals;
        for (int t = 0; t < kTerminals; ++t)
            terminals.push_back(startTerminal(go, 1 + t * kOrders, kOrders));
        for (auto& p : terminals)
            QVERIFY(p->waitForStarted());
        QTest::qWait(300); // every terminal connected and waiting
        QFile(go).open(QIODevice::WriteOnly);

        for (auto& p : terminals) {
            QVERIFY(p->waitForFinished(30000));
            const QString out = QString::fromUtf8(p->readAll());
            QVERIFY2(p->exitCode() == 0, qPrintable(out));
            QVERIFY2(!out.contains("locked", Qt::CaseInsensitive), qPrintable(out));
        }

        // Every order once, one number per terminal, four different numbers.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL AND CDVENDEDOR = '0007'"),
                 kTerminals * kOrders);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE IDSTCOMANDA = '5'"), kTerminals * kOrders);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT NRENTREGAPEDVND) FROM VENDA"), kTerminals);
        for (int t = 0; t < kTerminals; ++t)
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(DISTINCT NRENTREGAPEDVND) FROM VENDA "
                                              "WHERE CAST(NRSEQVENDA AS INTEGER) BETWEEN %1 AND %2")
                                   .arg(1 + t * kOrders)
                                   .arg((t + 1) * kOrders)),
                     1);
        QCOMPARE(count(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001'"), kTerminals);
    }

    void eightTerminalsOnAStoreWithHistory()
    {
        ServerDatabase db;
        addCustomer(db);
        DemoDb::generateHistory(db.path, 20000);
        if (db.pg) // made in a file, then copied onto the server
            DemoDb::copyToPostgres(db.path, db.connectionString);
        const int counterBefore = count(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001'");
        constexpr int kTerminals = 8, kDepartures = 10, kOrders = 40;
        addOrders(db, 1, kTerminals * kOrders);

        const QString go = db.dir.filePath("go");
        std::vector<std::unique_ptr<QProcess>> terminals;
        for (int t = 0; t < kTerminals; ++t)
            terminals.push_back(startTerminal(go, 1 + t * kOrders, kOrders, kDepartures));
        for (auto& p : terminals)
            QVERIFY(p->waitForStarted());
        QTest::qWait(300);
        QFile(go).open(QIODevice::WriteOnly);

        for (auto& p : terminals) {
            QVERIFY(p->waitForFinished(60000));
            const QString out = QString::fromUtf8(p->readAll());
            QVERIFY2(p->exitCode() == 0, qPrintable(out));
            QCOMPARE(out.count(QStringLiteral("true")), kDepartures);
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL AND CDVENDEDOR = '0007'"),
                 kTerminals * kOrders);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT NRENTREGAPEDVND) FROM VENDA WHERE CDVENDEDOR = '0007'"),
                 kTerminals * kDepartures);
        QCOMPARE(count(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001'"),
                 counterBefore + kTerminals * kDepartures);
    }

    // Another terminal keeps the file's write lock past the wait: the
    // operator reads that another terminal is recording, nothing was
    // written, and the same call goes through once the file is free.
    void aBusyFileRefusesPlainlyAndWritesNothing()
    {
        if (testpg::wanted())
            QSKIP("A server waits on row locks, not on the file: no terminal is refused for a busy file there");
        ServerDatabase db;
        addCustomer(db);
        addOrders(db, 1, 2);
        db.rdm().adcControlEntradaSaida.setWriteWait(std::chrono::milliseconds(300));
        const QVariant marked = markedOrders({{"1", "1", "001", "R1"}, {"2", "2", "001", "R2"}});
        const auto depart = [&](QVariant& outcome) {
            return Srv_trk04510::SetGravaOper("0001", "001", "", "1", "1", "R1", "0007", marked, true, "N", outcome);
        };
        const auto close = [&](QVariant& outcome) {
            return Srv_trk04510::setFechaVenda("0001", "1", "R1", "", outcome);
        };

        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(db.path);
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

            QElapsedTimer waited;
            waited.start();
            QVariant outcome;
            QCOMPARE(depart(outcome), 0);
            QCOMPARE(outcome.toString(), platform::fileBusyText());
            QVERIFY(waited.elapsed() >= 300);
            QCOMPARE(close(outcome), 0);
            QCOMPARE(outcome.toString(), platform::fileBusyText());

            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL OR CDVENDEDOR IS NOT NULL"),
                 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE IDSTCOMANDA <> 'P'"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM PROXIMOCODIGO"), 0);

        QVariant outcome;
        QCOMPARE(depart(outcome), 0);
        QCOMPARE(outcome, QVariant(true));
        QCOMPARE(close(outcome), 0);
        QCOMPARE(outcome.toString(), QString());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND = '0001000001'"), 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE IDSTCOMANDA = 'X'"), 1);
    }

    // The branch's counter is locked from the draw to the commit only: a
    // departure that finds it held by another terminal has written its
    // tickets already and waits there, at its end; once the other terminal
    // gives the counter back, it takes the next number and commits.
    void aDepartureWaitsForTheCounterOnlyAtItsEnd()
    {
        if (!testpg::wanted())
            QSKIP("SQLite locks the whole file from a transaction's first write: no row of it is locked alone");
        ServerDatabase db;
        addCustomer(db);
        addOrders(db, 1, 2);
        db.exec("INSERT INTO PROXIMOCODIGO (CDFILIAL, IDCODIGO, NRULTIMOCODIGO) VALUES ('0001', 'ENTREGA', 5)");

        const QString name = QStringLiteral("holder");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
            holder.setDatabaseName(db.connectionString);
            QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
            QSqlQuery q(holder);
            QVERIFY(holder.transaction());
            QVERIFY(q.exec("UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1 WHERE CDFILIAL = '0001'"));
            QVERIFY(q.exec("SELECT pg_backend_pid()") && q.next());
            const int holderPid = q.value(0).toInt();

            auto terminal = startTerminal("-", 1, 2);
            QVERIFY(terminal->waitForStarted());
            const QString waiting =
                QStringLiteral(
                    "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock' "
                    "AND %1 = ANY(pg_blocking_pids(pid)) AND query LIKE '%PROXIMOCODIGO%'")
                    .arg(holderPid);
            QTRY_COMPARE_WITH_TIMEOUT(count(db, waiting), 1, 20000);

            // Its tickets are locked by its own writes, still uncommitted.
            QVERIFY(!q.exec("SELECT NRCOMANDA FROM COMANDAVEN WHERE NRCOMANDA IN ('1', '2') FOR UPDATE NOWAIT"));
            QVERIFY2(q.lastError().text().contains("lock", Qt::CaseInsensitive), qPrintable(q.lastError().text()));
            QVERIFY(holder.rollback());

            QVERIFY(terminal->waitForFinished(20000));
            const QString out = QString::fromUtf8(terminal->readAll());
            QVERIFY2(terminal->exitCode() == 0, qPrintable(out));
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND = '0001000006'"), 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE IDSTCOMANDA = '5'"), 2);
    }

    // Two terminals send out the same two orders at the same moment, listed
    // in opposite order. Every ticket update is slowed so that both are
    // inside their departures at once: each must wait for the other, never
    // hold a row the other needs while it waits for one of the other's.
    void sameOrdersInOppositeOrderNeverDeadlock()
    {
        if (!testpg::wanted())
            QSKIP("SQLite locks the whole file from a transaction's first write: no row of it is locked alone");
        ServerDatabase db;
        addCustomer(db);
        addOrders(db, 1, 2);
        db.exec("CREATE OR REPLACE FUNCTION LENTO_F() RETURNS trigger LANGUAGE plpgsql AS "
                "$$BEGIN PERFORM pg_sleep(0.4); RETURN NEW; END$$");
        db.exec("CREATE TRIGGER LENTO BEFORE UPDATE ON COMANDAVEN FOR EACH ROW EXECUTE FUNCTION LENTO_F()");

        const QString go = db.dir.filePath("go");
        auto ascending = startTerminal(go, 1, 2);
        auto descending = startTerminal(go, 2, -2);
        QVERIFY(ascending->waitForStarted() && descending->waitForStarted());
        QTest::qWait(300);
        QFile(go).open(QIODevice::WriteOnly);
        for (auto* p : {ascending.get(), descending.get()}) {
            QVERIFY(p->waitForFinished(30000));
            const QString out = QString::fromUtf8(p->readAll());
            QVERIFY2(p->exitCode() == 0, qPrintable(out));
            QVERIFY2(!out.contains("deadlock", Qt::CaseInsensitive), qPrintable(out));
        }
        // Both recorded, the later one last: both orders under one number of the two drawn.
        QCOMPARE(count(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001'"), 2);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT NRENTREGAPEDVND) FROM VENDA"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE IDSTCOMANDA = '5'"), 2);
    }

    void aTerminalKilledMidDepartureLeavesAllOrNothing()
    {
        ServerDatabase db;
        addCustomer(db);
        constexpr int kOrders = 20000;
        addOrders(db, 1, kOrders);
        addOrders(db, kOrders + 1, 2);

        auto victim = startTerminal("-", 1, kOrders);
        QVERIFY(victim->waitForReadyRead(10000)); // "begin": the call is under way
        QElapsedTimer clock;
        clock.start();
        bool inTransaction = false;
        while (!(inTransaction = anotherTerminalWriting(db)) && victim->state() == QProcess::Running
               && clock.elapsed() < 10000)
            ;
        // Well into its orders, and still holding the lock: not yet committed.
        QTest::qSleep(50);
        inTransaction = inTransaction && anotherTerminalWriting(db);
        ::kill(pid_t(victim->processId()), SIGKILL);
        QVERIFY(victim->waitForFinished(10000));
        QVERIFY2(inTransaction, "the departure ended before it could be interrupted");

        const int written = count(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL");
        const int tickets = count(db, "SELECT COUNT(*) FROM COMANDAVEN WHERE DTSAIDACMD IS NOT NULL");
        const int couriers = count(db, "SELECT COUNT(*) FROM VENDAREST WHERE CDVENDEDOR IS NOT NULL");
        qInfo("killed after %lld ms; %d of %d sales written", qint64(clock.elapsed()), written, kOrders);
        QVERIFY2(
            (written == 0 || written == kOrders) && tickets == written && couriers == written,
            qPrintable(
                QStringLiteral("%1 sales, %2 tickets, %3 restaurant sales").arg(written).arg(tickets).arg(couriers)));

        // The next terminal departs as usual.
        auto next = startTerminal("-", kOrders + 1, 2);
        QVERIFY(next->waitForFinished(30000));
        const QString out = QString::fromUtf8(next->readAll());
        QVERIFY2(next->exitCode() == 0, qPrintable(out));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL "
                                          "AND CAST(NRSEQVENDA AS INTEGER) > %1")
                               .arg(kOrders)),
                 2);
    }
};

// Gives the test a QCoreApplication, which applicationDirPath() needs, and asks for no display.
QTEST_GUILESS_MAIN(tst_RecordingProcesses)
#include "tst_RecordingProcesses.moc"
