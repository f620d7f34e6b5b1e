// A connection to a file another terminal is writing to: it waits for the
// lock, gets it as soon as the other lets go, and when the wait runs out the
// operator reads that another terminal is recording, whatever was running:
// the start of a transaction or a statement on its own.
#include "platform/Database.h"
#include "platform/Exceptions.h"
#include "platform/db/sqlite/SqliteBusyWait.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <thread>

using namespace std::chrono_literals;

// Makes two connections compete for the write lock of one SQLite file in a temporary folder. A
// helper thread takes the lock through the raw SQLite API and keeps it for a set time, while the
// test writes through the platform classes. One test lets the lock go in time and expects the
// write to succeed; the other outlasts the wait and expects a refusal, then a successful retry.
// The file is shared and keeps its rows between tests, so row counts are compared with one taken
// at the start of each.
class tst_SqliteBusy : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

    // Another terminal: holds the file's write lock for `hold`, from a thread of its own.
    std::thread holdWriteLock(std::chrono::milliseconds hold, std::atomic<bool>& holding)
    {
        // `hold` is copied because the parameter is gone once this function returns; `holding`
        // stays a reference to the caller's flag, which must outlive the thread.
        return std::thread([this, hold, &holding] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(m_file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            // IMMEDIATE takes the write lock here; a plain BEGIN would leave it free until the
            // INSERT.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "INSERT INTO T VALUES ('outro')", nullptr, nullptr, nullptr);
            // Set only after the lock attempt and the insert, so a caller that spins on the flag
            // doesn't start its own write too early.
            holding = true;
            std::this_thread::sleep_for(hold);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
    }

    static int rows(platform::Connection& c)
    {
        QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM T"), c.database());
        // -1 keeps a failed query distinct from an empty table.
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("busy.db"));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_file.toUtf8().constData(), &db), SQLITE_OK);
        // WAL mode is stored in the file, so later connections get it too.
        QCOMPARE(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE T (A TEXT)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }

    void waitsForTheOtherTerminal()
    {
        platform::Connection c(QStringLiteral("adcEspera"));
        c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_file));
        c.open();
        const int before = rows(c);
        std::atomic<bool> holding{false};
        std::thread other = holdWriteLock(300ms, holding);
        while (!holding)
            std::this_thread::yield();

        QElapsedTimer waited;
        waited.start();
        c.beginTrans();
        // The clock starts slightly after the 300 ms hold does, hence the 50 ms margin.
        QVERIFY(waited.elapsed() >= 250);
        platform::Command ins(c, QStringLiteral("acmIns"));
        ins.setSql(QStringLiteral("INSERT INTO T VALUES (:P_A)"));
        ins.setParam(QStringLiteral("P_A"), QStringLiteral("este"));
        QCOMPARE(ins.execute(), 1);
        c.commitTrans();
        other.join();
        // One row from each side: "outro" and "este".
        QCOMPARE(rows(c), before + 2);
    }

    void aWaitThatRunsOutSaysSoAndWritesNothing_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("start of a transaction") << true;
        QTest::newRow("a statement on its own") << false;
    }

    void aWaitThatRunsOutSaysSoAndWritesNothing()
    {
        QFETCH(bool, inTransaction);
        platform::Connection c(QStringLiteral("adcRecusa"));
        c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_file));
        c.open();
        // Far below the 1500 ms hold, so the wait must run out first.
        c.setWriteWait(200ms);
        const int before = rows(c);
        std::atomic<bool> holding{false};
        std::thread other = holdWriteLock(1500ms, holding);
        while (!holding)
            std::this_thread::yield();

        platform::Command ins(c, QStringLiteral("acmIns"));
        ins.setSql(QStringLiteral("INSERT INTO T VALUES (:P_A)"));
        ins.setParam(QStringLiteral("P_A"), QStringLiteral("este"));
        QElapsedTimer waited;
        waited.start();
        try {
            if (inTransaction)
                c.beginTrans();
            ins.execute();
            QFAIL("the busy file was written to");
        } catch (const platform::EDatabaseError& e) {
            QCOMPARE(
                e.message(),
                QStringLiteral("Outro terminal está gravando no banco de dados. Nada foi gravado; tente novamente."));
        }
        // Under 1400 ms shows that the refusal came while the lock was still held.
        QVERIFY(waited.elapsed() >= 200 && waited.elapsed() < 1400);
        QVERIFY(!c.inTransaction());
        other.join();

        // Once the other is done, the same goes through.
        QCOMPARE(ins.execute(), 1);
        // "outro" plus the retried "este"; a row left by the refused attempt would make it three.
        QCOMPARE(rows(c), before + 2);
    }
};

QTEST_GUILESS_MAIN(tst_SqliteBusy)
#include "tst_sqlite_busy.moc"
