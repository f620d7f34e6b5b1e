// The link to a server lost mid-session, as when a store's server restarts
// or its network drops: a relay between the module and the PostgreSQL
// server cuts it, then the module goes on. Each step that meets the cut says
// so plainly and leaves nothing half written; a commit cut before or after
// the server did it is reported as in doubt; the next step reconnects and
// works.
#include "tests/support/PgLinkProxy.h"
#include "tests/support/PostgresScratch.h"

#include "platform/Database.h"
#include "platform/Exceptions.h"

#include <QtTest>

using namespace platform;

namespace {

QStringList clients(Connection& c)
{
    Query q(c, QStringLiteral("adqClientes"));
    q.setSql(QStringLiteral("SELECT NMCLIENTE FROM VENDA ORDER BY CDVENDA"));
    q.open();
    QStringList out;
    const platform::DataPacket packet = q.packet();
    for (const QVariantList& row : packet.rows())
        out << row.at(0).toString();
    return out;
}

void insertClient(Connection& c, const QString& name, int code)
{
    Command cmd(c, QStringLiteral("acmInsVenda"));
    cmd.setSql(QStringLiteral("INSERT INTO VENDA (CDVENDA, NMCLIENTE) VALUES (:P_CDVENDA, :P_NMCLIENTE)"));
    cmd.setParam(QStringLiteral("P_CDVENDA"), QString::number(code));
    cmd.setParam(QStringLiteral("P_NMCLIENTE"), name);
    cmd.execute();
}

enum class Where { BeforeAQuery, BeforeACommand, BeforeATransaction, MidTransaction, CommitNotDone, CommitDone };

} // namespace

class TestDatabaseOdbcLost : public QObject {
    Q_OBJECT

    std::unique_ptr<testpg::Scratch> m_db;

private slots:
    void initTestCase()
    {
        if (testpg::serverString().isEmpty())
            QSKIP("PostgreSQL run without a server: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)");
    }
    void init()
    {
        m_db = std::make_unique<testpg::Scratch>();
        Connection c(QStringLiteral("adcFixture"));
        c.setConnectionString(m_db->connectionString());
        c.open();
        c.executeDirect(QStringLiteral("CREATE TABLE VENDA (CDVENDA INTEGER PRIMARY KEY, NMCLIENTE VARCHAR(30))"));
        c.executeDirect(QStringLiteral("INSERT INTO VENDA VALUES (1, 'Ana'), (2, 'O''Brien'), (3, 'Zé')"));
    }
    void cleanup() { m_db.reset(); }

    void linkLostMidSession_data()
    {
        QTest::addColumn<Where>("where");
        QTest::addColumn<QString>("told"); // what the caller hears; empty: nothing
        QTest::addColumn<QStringList>("after");
        const QStringList before{"Ana", "O'Brien", "Zé"};
        const QString lost = QStringLiteral("foi perdida");
        const QString inDoubt = QStringLiteral(
            "foi perdida durante a confirmação: não se sabe se a gravação foi concluída");
        // A read, and a transaction that has done nothing yet, simply run
        // again on a new link: nothing of theirs can have reached the server.
        QTest::newRow("before a query") << Where::BeforeAQuery << QString() << before;
        QTest::newRow("before a command") << Where::BeforeACommand << lost << before;
        QTest::newRow("before a transaction") << Where::BeforeATransaction << QString() << before;
        QTest::newRow("mid-transaction") << Where::MidTransaction << lost << before;
        QTest::newRow("commit never reached the server") << Where::CommitNotDone << inDoubt << before;
        QTest::newRow("commit done, its answer lost") << Where::CommitDone << inDoubt << (before + QStringList{"Bia"});
    }

    void linkLostMidSession()
    {
        QFETCH(Where, where);
        QFETCH(QString, told);
        QFETCH(QStringList, after);
        testpg::PgLinkProxy proxy(testpg::PgLinkProxy::portOf(m_db->connectionString()));
        Connection c(QStringLiteral("adcServidor"));
        c.setConnectionString(proxy.through(m_db->connectionString()));
        c.open();
        QCOMPARE(clients(c).size(), 3);

        QString message;
        bool doubt = false;
        try {
            switch (where) {
            case Where::BeforeAQuery:
                proxy.cutAll();
                QCOMPARE(clients(c).size(), 3);
                break;
            case Where::BeforeACommand:
                proxy.cutAll();
                insertClient(c, QStringLiteral("Bia"), 4);
                break;
            case Where::BeforeATransaction:
                proxy.cutAll();
                c.beginTrans();
                insertClient(c, QStringLiteral("Bia"), 4);
                c.rollbackTrans();
                break;
            case Where::MidTransaction:
                c.beginTrans();
                insertClient(c, QStringLiteral("Bia"), 4);
                proxy.cutAll();
                insertClient(c, QStringLiteral("Caio"), 5);
                break;
            case Where::CommitNotDone:
            case Where::CommitDone:
                c.beginTrans();
                insertClient(c, QStringLiteral("Bia"), 4);
                proxy.cutAtCommit(where == Where::CommitDone ? testpg::PgLinkProxy::CommitCut::AfterTheServer
                                                             : testpg::PgLinkProxy::CommitCut::BeforeTheServer);
                c.commitTrans();
                break;
            }
        } catch (const ECommitInDoubt& error) {
            message = error.message();
            doubt = true;
        } catch (const EDatabaseError& error) {
            message = error.message();
        }
        if (told.isEmpty())
            QVERIFY2(message.isEmpty(), qPrintable(message));
        else
            QVERIFY2(message.contains(told), qPrintable(message));
        QCOMPARE(doubt, where == Where::CommitNotDone || where == Where::CommitDone);

        // A transaction the link took with it: its undo is the server's.
        if (c.inTransaction())
            c.rollbackTrans();
        QVERIFY(!c.inTransaction());
        QCOMPARE(clients(c), after);

        // The next step reconnects and writes.
        c.beginTrans();
        insertClient(c, QStringLiteral("Davi"), 6);
        c.commitTrans();
        QCOMPARE(clients(c), after + QStringList{"Davi"});
    }
};

QTEST_GUILESS_MAIN(TestDatabaseOdbcLost)
#include "tst_database_odbc_lost.moc"
