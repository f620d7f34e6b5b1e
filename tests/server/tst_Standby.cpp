// A store whose server has a synchronous standby: a primary on 127.0.0.1 and
// its standby on 127.0.0.2 (scripts/with-postgres.sh --pair), the terminals
// connected through the host list that picks the one taking writes. When the
// primary's machine dies mid-run (kill -9 of its postmaster) and the standby
// is promoted, no terminal loses what it was told was recorded, nothing is
// half-written or numbered twice, and every terminal goes on by itself. When
// the standby stops, a commit waits for it: nothing reaches the board until
// it is confirmed or, at the statement bound, the data service cancels the
// wait and the commit stands on the primary. Each test builds a pair of its own.
#include "DeliveryFixture.h"
#include "PostgresScript.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace Srv_trk04510;

namespace {

using pgscript::postgresInstalled;
using pgscript::runScript;

const QString kBranch = QStringLiteral("0001");
const QString kCourier = QStringLiteral("0007");
constexpr int kTerminals = 4;
constexpr int kOrdersEach = 150;
constexpr int kPauseMs = 10;
// From the standby's promotion to each terminal's first recorded action.
constexpr qint64 kBackWithinMs = 5000;
// The statement bound of the terminal whose standby is gone; its commits
// may take that and a margin (the watch's grace, a busy machine).
constexpr int kStatementBoundS = 3;
constexpr int kCommitBoundMs = kStatementBoundS * 1000 + 3000;

std::unique_ptr<QProcess> startTerminal(const QString& go, int first, int count, int pauseMs)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/server_standby_terminal"),
             {go, kBranch, kCourier, QString::number(first), QString::number(count), QString::number(pauseMs)});
    return p;
}

// One line of a terminal: "<epoch ms> D|A <order> ok [<delivery>]" or "… fail <text>",
// or the notice the operator read after an action: "<epoch ms> N <order> <text>".
struct Action {
    qint64 at = 0;
    QChar kind;
    int order = 0;
    bool ok = false;
    QString detail; // the delivery number of a departure, or the failure's text
};

QList<Action> actionsOf(const QString& output)
{
    QList<Action> actions;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        if (f.size() < 4)
            continue;
        Action a;
        a.at = f[0].toLongLong();
        a.kind = f[1].at(0);
        a.order = f[2].toInt();
        a.ok = f[3] == u"ok";
        a.detail = f.mid(a.kind == u'N' ? 3 : 4).join(u' ');
        actions << a;
    }
    return actions;
}

// What one order's rows say, read on a connection of the test's own.
struct Stored {
    QString delivery, courier, saleLeft, saleBack, ticketStatus, ticketLeft, ticketBack, restCourier;
};

// The same database on the standby alone, which takes reads only.
QString onStandby(QString connectionString)
{
    return connectionString.replace(QStringLiteral("Server=127.0.0.1,127.0.0.2"), QStringLiteral("Server=127.0.0.2"))
        .replace(QStringLiteral("pqopt={target_session_attrs=read-write};"), QString());
}

std::map<int, Stored> storedOrders(const QString& connectionString)
{
    platform::Connection c(QStringLiteral("adcCheck"));
    c.setConnectionString(connectionString);
    c.open();
    QSqlQuery q(c.database());
    const bool ran = q.exec(
        QStringLiteral("SELECT CAST(V.NRSEQVENDA AS INTEGER), V.NRENTREGAPEDVND, V.CDVENDEDOR, "
                       "CAST(V.DTSAIDAVENDA AS VARCHAR(30)), CAST(V.DTCHEGAVENDA AS VARCHAR(30)), C.IDSTCOMANDA, "
                       "CAST(C.DTSAIDACMD AS VARCHAR(30)), CAST(C.DTCHEGACMD AS VARCHAR(30)), R.CDVENDEDOR "
                       "FROM VENDA V JOIN COMANDAVEN C ON C.CDFILIAL = V.CDFILIAL AND C.NRCOMANDA = V.NRCOMANDAVND "
                       "JOIN VENDAREST R ON R.CDFILIAL = V.CDFILIAL AND R.NRVENDAREST = V.NRVENDAREST"));
    std::map<int, Stored> rows;
    if (!ran) {
        qWarning("%s", qPrintable(q.lastError().text()));
        return rows;
    }
    while (q.next())
        rows[q.value(0).toInt()] = {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                    q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                                    q.value(7).toString(), q.value(8).toString()};
    return rows;
}

} // namespace

class tst_Standby : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_pair;

private slots:
    void initTestCase()
    {
        if (!postgresInstalled())
            QSKIP("PostgreSQL is not installed (scripts/setup.sh installs it)");
        QVERIFY(m_folder.isValid());
        // Run as root, the servers run as postgres, which must reach their folders.
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                   | QFile::ExeOther);
        qputenv("DELIVERY_TEST_PRODUCT", "PostgreSQL");
    }
    // Each test starts on a new pair: the one before may have lost its primary.
    void init()
    {
        if (!m_pair.isEmpty()) {
            runScript(QStringLiteral("--stop"), m_pair);
            QDir(m_pair).removeRecursively();
        }
        m_pair = m_folder.filePath(QStringLiteral("pair%1").arg(QDateTime::currentMSecsSinceEpoch()));
        const QString connection = runScript(QStringLiteral("--pair"), m_pair);
        QVERIFY2(connection.contains(QLatin1String("Server=127.0.0.1,127.0.0.2")), qPrintable(connection));
        QVERIFY2(connection.contains(QLatin1String("target_session_attrs=read-write")), qPrintable(connection));
        qputenv("DELIVERY_POSTGRES", connection.toUtf8());
    }
    void cleanupTestCase()
    {
        if (!m_pair.isEmpty())
            runScript(QStringLiteral("--stop"), m_pair);
    }

    // With the standby gone, PostgreSQL has written the commit on the
    // primary and waits for the standby before it lets anyone see it; a
    // time-out of the statement does not end that wait, a cancel request
    // does, and the commit then stands. The data service sends that cancel
    // at its statement bound: each commit of the terminal (its departure,
    // then its arrival) ends within that bound and a margin, recorded on the
    // primary, and the operator reads why it took so long.
    void aStoppedStandbyHoldsEachCommitForTheStatementBound()
    {
        ServerDatabase db;
        addCustomer(db);
        addOrders(db, 1, 2);
        bool ok = false;
        runScript(QStringLiteral("--stop"), m_pair + QStringLiteral("/standby"), &ok);
        QVERIFY(ok);
        // Back before the database is dropped, whatever fails below: its drop waits for the standby too.
        const std::unique_ptr<void, std::function<void(void*)>> standbyBack(
            this, [this](void*) { runScript(QStringLiteral("--start"), m_pair + QStringLiteral("/standby")); });

        const QString go = db.dir.filePath(QStringLiteral("go"));
        QFile(go).open(QIODevice::WriteOnly);
        // The terminal with a short statement bound, so that the test need not wait the default's.
        qputenv("DELIVERY_CONNECTION",
                (db.connectionString + QStringLiteral(";WaitStatement=%1").arg(kStatementBoundS)).toUtf8());
        auto terminal = startTerminal(go, 1, 1, 0);
        const bool started = terminal->waitForStarted();
        qputenv("DELIVERY_CONNECTION", db.connectionString.toUtf8());
        QVERIFY(started);
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();

        // While the departure's commit waits, another terminal's board is not
        // held up and shows nothing of it.
        QElapsedTimer clock;
        clock.start();
        while (valueOf(db, "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'SyncRep'").toInt() == 0
               && terminal->state() == QProcess::Running && clock.elapsed() < kCommitBoundMs)
            QTest::qWait(20);
        QVERIFY2(terminal->state() == QProcess::Running,
                 "the departure ended before its commit waited for the standby");
        QVariant board;
        QElapsedTimer refresh;
        refresh.start();
        QCOMPARE(GetCarregaGrid(kBranch, QStringLiteral("01"), board), 0);
        QVERIFY(refresh.elapsed() < 2000);
        QVERIFY2(platform::DataPacket::isPacket(board), qPrintable(board.toString()));
        QCOMPARE(valueOf(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL").toInt(), 0);

        QVERIFY2(terminal->waitForFinished(2 * kCommitBoundMs + 5000),
                 qPrintable(QStringLiteral("still waiting %1 ms after the start")
                                .arg(QDateTime::currentMSecsSinceEpoch() - startedAt)));
        const QString output = QString::fromUtf8(terminal->readAllStandardOutput());
        QList<Action> actions, notices;
        for (const Action& a : actionsOf(output))
            (a.kind == u'N' ? notices : actions) << a;
        QCOMPARE(actions.size(), 2);
        QVERIFY2(actions[0].ok && actions[1].ok, qPrintable(output));
        // Each commit waited its bound, and no more than the bound and a margin.
        const qint64 departed = actions[0].at - startedAt, arrived = actions[1].at - actions[0].at;
        qInfo("departure answered %lld ms after the start, arrival %lld ms after it (statement bound %d s)", departed,
              arrived, kStatementBoundS);
        for (const qint64 took : {departed, arrived}) {
            QVERIFY2(took >= kStatementBoundS * 1000 - 100, qPrintable(QString::number(took)));
            QVERIFY2(took <= kCommitBoundMs, qPrintable(QString::number(took)));
        }
        // After each, the operator reads that it was recorded, that the
        // standby has not confirmed it, and what to tell the DBA.
        QCOMPARE(notices.size(), 2);
        for (const Action& n : notices) {
            QCOMPARE(n.order, 1);
            const QString text = n.detail; // the notice after "N <order>"
            for (const char* words : {"foi gravada", "servidor reserva (standby) não confirmou", "Não repita",
                                      "Avise o responsável pelo banco de dados (DBA)"})
                QVERIFY2(text.contains(QString::fromUtf8(words)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("%1 s").arg(kStatementBoundS)), qPrintable(text));
        }

        // Recorded once on the primary, whole; on the standby once it is back.
        for (const QString& where : {db.connectionString, QStringLiteral("standby")}) {
            if (where == u"standby") {
                runScript(QStringLiteral("--start"), m_pair + QStringLiteral("/standby"), &ok);
                QVERIFY(ok);
            }
            std::map<int, Stored> stored;
            QElapsedTimer catchUp;
            catchUp.start();
            do
                stored = storedOrders(where == u"standby" ? onStandby(db.connectionString) : where);
            while (stored[1].saleBack.isEmpty() && catchUp.elapsed() < 30000 && (QTest::qWait(100), true));
            QCOMPARE(stored[1].delivery, actions[0].detail);
            QCOMPARE(stored[1].ticketStatus, QStringLiteral("5"));
            QVERIFY(!stored[1].saleBack.isEmpty() && !stored[1].ticketBack.isEmpty());
            QVERIFY(stored[2].delivery.isEmpty());
        }
        QCOMPARE(valueOf(db, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL").toInt(), 1);
    }

    // The primary dies in the middle of a long departure: the terminal reads
    // that the connection was lost (or, at the commit, that it is not known
    // whether it was recorded), the promoted standby has all of it or none,
    // and the next departure goes to the new primary.
    void theDepartureUnderWayWhenThePrimaryDies()
    {
        ServerDatabase db;
        addCustomer(db);
        constexpr int kOrders = 4000;
        addOrders(db, 1, kOrders + 2);

        QProcess victim; // its outcome on its output, the driver's warnings apart
        victim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/server_recording_terminal"),
                     {"-", kBranch, kCourier, "1", QString::number(kOrders)});
        QVERIFY(victim.waitForReadyRead(30000)); // "begin": the call is under way
        QElapsedTimer clock;
        clock.start();
        bool writing = false;
        while (!(writing = valueOf(db, "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND backend_xid IS NOT NULL AND pid <> pg_backend_pid()")
                               .toInt()
                           > 0)
               && victim.state() == QProcess::Running && clock.elapsed() < 30000)
            ;
        QVERIFY2(writing, "the departure ended before the primary could die under it");
        QTest::qSleep(100);
        bool ok = false;
        runScript(QStringLiteral("--kill-primary"), m_pair, &ok);
        QVERIFY(ok);
        QTest::qWait(300);
        runScript(QStringLiteral("--promote"), m_pair, &ok);
        QVERIFY(ok);

        QVERIFY(victim.state() == QProcess::NotRunning || victim.waitForFinished(60000));
        const QString said = QString::fromUtf8(victim.readAllStandardOutput()).section(u'\n', 1).trimmed();
        const std::map<int, Stored> stored = storedOrders(db.connectionString);
        int written = 0;
        for (int order = 1; order <= kOrders; ++order)
            written += stored.at(order).delivery.isEmpty() ? 0 : 1;
        qInfo("the terminal read: %s; %d of %d orders on the promoted standby", qPrintable(said), written, kOrders);
        QVERIFY2(written == 0 || written == kOrders, qPrintable(QString::number(written)));
        if (said == u"true")
            QCOMPARE(written, kOrders);
        else
            QVERIFY2(said.contains(QStringLiteral("perdida")) || said.contains(QStringLiteral("não se sabe")),
                     qPrintable(said));
        if (said.contains(QStringLiteral("perdida")))
            QCOMPARE(written, 0);

        QProcess next;
        next.start(QCoreApplication::applicationDirPath() + QStringLiteral("/server_recording_terminal"),
                   {"-", kBranch, kCourier, QString::number(kOrders + 1), "2"});
        QVERIFY(next.waitForFinished(30000));
        QVERIFY2(next.exitCode() == 0, next.readAllStandardOutput().constData());
        const std::map<int, Stored> after = storedOrders(db.connectionString);
        QVERIFY(!after.at(kOrders + 1).delivery.isEmpty() && !after.at(kOrders + 2).delivery.isEmpty());
    }

    void theStandbyTakesOverAndNothingAcknowledgedIsLost()
    {
        ServerDatabase db;
        addCustomer(db);
        addOrders(db, 1, kTerminals * kOrdersEach);

        const QString go = db.dir.filePath(QStringLiteral("go"));
        std::vector<std::unique_ptr<QProcess>> terminals;
        for (int t = 0; t < kTerminals; ++t)
            terminals.push_back(startTerminal(go, 1 + t * kOrdersEach, kOrdersEach, kPauseMs));
        for (auto& p : terminals)
            QVERIFY(p->waitForStarted());
        // Every terminal connected and waiting, however busy the machine.
        QElapsedTimer clock;
        clock.start();
        while (valueOf(db, "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()").toInt()
                   <= kTerminals
               && clock.elapsed() < 60000)
            QTest::qWait(50);
        QFile(go).open(QIODevice::WriteOnly);

        // Mid-run (each terminal has recorded a few actions): the primary's
        // machine dies; the standby is promoted a moment later, as a DBA (or
        // a cluster manager) would.
        std::vector<QByteArray> outputs(terminals.size());
        const auto busy = [&] {
            for (size_t t = 0; t < terminals.size(); ++t) {
                outputs[t] += terminals[t]->readAllStandardOutput();
                if (outputs[t].count(" ok") < 40)
                    return false;
            }
            return true;
        };
        clock.restart();
        while (!busy() && clock.elapsed() < 60000)
            QTest::qWait(20);
        bool ok = false;
        const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
        runScript(QStringLiteral("--kill-primary"), m_pair, &ok);
        QVERIFY(ok);
        QTest::qWait(500);
        runScript(QStringLiteral("--promote"), m_pair, &ok);
        QVERIFY(ok);
        const qint64 promotedAt = QDateTime::currentMSecsSinceEpoch();

        std::map<int, Action> departed, arrived; // acknowledged, by order
        std::set<int> failedAtCommit;            // departures refused at their commit
        std::set<QString> numbersHandedOut;
        int failures = 0;
        qint64 slowestBack = 0;
        std::set<QString> texts;
        for (size_t t = 0; t < terminals.size(); ++t) {
            QProcess* const p = terminals[t].get();
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(120000));
            const QString out = QString::fromUtf8(outputs[t] + p->readAllStandardOutput());
            QVERIFY2(p->exitCode() == 0, qPrintable(out + QString::fromUtf8(p->readAllStandardError())));
            const QList<Action> actions = actionsOf(out);
            QCOMPARE(std::count_if(actions.begin(), actions.end(), [](const Action& a) { return a.kind == u'D'; }),
                     kOrdersEach);
            bool workedBefore = false, workedAfter = false;
            for (const Action& a : actions) {
                if (a.ok) {
                    workedBefore = workedBefore || a.at < killedAt;
                    if (a.at > promotedAt && !workedAfter) {
                        workedAfter = true;
                        slowestBack = qMax(slowestBack, a.at - promotedAt);
                        QVERIFY2(a.at - promotedAt <= kBackWithinMs,
                                 qPrintable(QStringLiteral("first action recorded %1 ms after the promotion")
                                                .arg(a.at - promotedAt)));
                    }
                    if (a.kind == u'D') {
                        departed[a.order] = a;
                        if (a.detail != u"?")
                            QVERIFY2(numbersHandedOut.insert(a.detail).second, qPrintable(a.detail));
                    } else {
                        arrived[a.order] = a;
                    }
                    continue;
                }
                ++failures;
                if (a.kind == u'D' && a.detail.contains(QStringLiteral("confirmar")))
                    failedAtCommit.insert(a.order);
                texts.insert(a.detail.left(a.detail.indexOf(u':')));
                // Only while the primary is gone, and in words, never a bare code.
                QVERIFY2(
                    a.at >= killedAt && a.at <= promotedAt + kBackWithinMs,
                    qPrintable(QStringLiteral("failed %1 ms after the kill: %2").arg(a.at - killedAt).arg(a.detail)));
                QVERIFY2(a.detail.contains(QStringLiteral("conex"), Qt::CaseInsensitive)
                             || a.detail.contains(QStringLiteral("conectar"), Qt::CaseInsensitive),
                         qPrintable(a.detail));
            }
            QVERIFY2(workedBefore && workedAfter, qPrintable(out));
        }
        qInfo("%zu departures and %zu arrivals acknowledged, %d refused while the primary was gone (%s); "
              "every terminal recorded again within %lld ms of the promotion",
              departed.size(), arrived.size(), failures,
              qPrintable(QStringList(texts.begin(), texts.end()).join(" | ")), slowestBack);

        // On the promoted standby: every acknowledged action, each order all
        // or nothing, no delivery number on two departures.
        const std::map<int, Stored> stored = storedOrders(db.connectionString);
        QCOMPARE(int(stored.size()), kTerminals * kOrdersEach);
        std::map<QString, int> ordersOfNumber;
        for (const auto& [order, s] : stored) {
            const bool left = !s.delivery.isEmpty();
            QVERIFY2(
                left == !s.saleLeft.isEmpty() && left == (s.courier == kCourier) && left == (s.ticketStatus == u"5")
                    && left == !s.ticketLeft.isEmpty() && left == (s.restCourier == kCourier),
                qPrintable(QStringLiteral("order %1 half departed: delivery %2, courier %3, sale left %4, ticket %5 "
                                          "left %6, restaurant sale's courier %7")
                               .arg(order)
                               .arg(s.delivery, s.courier, s.saleLeft, s.ticketStatus, s.ticketLeft, s.restCourier)));
            const bool back = !s.saleBack.isEmpty();
            QVERIFY2(back == !s.ticketBack.isEmpty() && (!back || left),
                     qPrintable(QStringLiteral("order %1 half arrived").arg(order)));
            if (left)
                QCOMPARE(++ordersOfNumber[s.delivery], 1);
            if (departed.count(order)) {
                QVERIFY2(left, qPrintable(QStringLiteral("acknowledged departure of order %1 lost").arg(order)));
                if (departed[order].detail != u"?")
                    QCOMPARE(s.delivery, departed[order].detail);
            }
            if (arrived.count(order))
                QVERIFY2(back, qPrintable(QStringLiteral("acknowledged arrival of order %1 lost").arg(order)));
        }
        // A commit the link broke under may have been recorded all the same:
        // said here, not judged (what the operator reads of it is the
        // data service's answer to a commit in doubt).
        int recordedAnyway = 0;
        for (const int order : failedAtCommit)
            recordedAnyway += stored.at(order).delivery.isEmpty() ? 0 : 1;
        if (!failedAtCommit.empty())
            qInfo("%zu departures refused at their commit, %d of them recorded on the promoted standby",
                  failedAtCommit.size(), recordedAnyway);

        // The board, read through the same service after the failover,
        // shows every order that has not come back and none that has.
        QVariant result;
        QCOMPARE(GetCarregaGrid(kBranch, QStringLiteral("01"), result), 0);
        QVERIFY2(platform::DataPacket::isPacket(result), qPrintable(result.toString()));
        int back = 0;
        for (const auto& [order, s] : stored)
            back += s.saleBack.isEmpty() ? 0 : 1;
        QCOMPARE(platform::DataPacket::fromVariant(result).rowCount(), kTerminals * kOrdersEach - back);

        // The counter stands past every number in use.
        int highest = 0;
        for (const auto& [number, orders] : ordersOfNumber)
            highest = qMax(highest, number.mid(kBranch.size()).toInt());
        QVERIFY(valueOf(db, "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE CDFILIAL = '0001'").toInt() >= highest);
    }
};

QTEST_GUILESS_MAIN(tst_Standby)
#include "tst_Standby.moc"
