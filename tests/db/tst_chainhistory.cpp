// A chain's store generated on one database: every branch has the first
// branch's rows under its own code, delivery numbers led by its own code and
// a counter of its own, on SQLite and (with a server) on PostgreSQL.
#include "db/ChainGenerator.h"
#include "platform/Database.h"
#include "tests/support/PostgresScratch.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Generates a chain of three branches and examines it purely by counting: each check is a query
// whose number must match a figure worked out from the branch, ticket and open-order constants, or
// be 0 where the query looks for offending rows. Both databases go through the same queries after
// a setup of their own, so the SQL here has to be valid on SQLite and PostgreSQL alike. A query
// that fails is logged and gives -1, a value no COUNT returns, so it can't pass for a result of 0.
int count(platform::Connection& c, const QString& sql)
{
    QSqlQuery q(c.database());
    if (!q.exec(sql) || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return -1;
    }
    return q.value(0).toInt();
}

} // namespace

class tst_ChainHistory : public QObject {
    Q_OBJECT

private slots:
    // The PostgreSQL row is listed even without a server; it is then reported as skipped instead
    // of silently missing.
    void everyBranchAlikeUnderItsOwnCode_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void everyBranchAlikeUnderItsOwnCode()
    {
        QFETCH(bool, server);
        if (server && testpg::serverString().isEmpty())
            QSKIP("No PostgreSQL server: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)");
        // Tickets and open orders are per branch: 600 in each of the three makes 1800 closed
        // tickets in the chain.
        constexpr int kBranches = 3, kTickets = 600, kOpen = 40;
        QTemporaryDir dir;
        std::unique_ptr<testpg::Scratch> scratch;
        // Declared after dir and scratch and so destroyed before them: the connection goes while
        // the file or server database behind it still exists.
        platform::Connection c(QStringLiteral("adcChain"));
        // The order differs by database: on PostgreSQL the generator writes through the
        // connection, which must be open first, while on SQLite it takes a file path and the
        // connection is opened on the finished file.
        if (server) {
            scratch = std::make_unique<testpg::Scratch>();
            c.setConnectionString(scratch->connectionString());
            c.open();
            DemoDb::generateChainOnPostgres(c.database(), kBranches, kTickets, kOpen);
        } else {
            const QString file = dir.filePath(QStringLiteral("chain.db"));
            DemoDb::generateChain(file, kBranches, kTickets, kOpen);
            c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
            c.open();
        }

        for (const char* table : {"VENDAREST", "COMANDAVEN", "ITCOMANDAVEN", "VENDA", "ITEMVENDA", "OBSITEMVENDA",
                                  "MOVCAIXA", "MOVCAIXADLV", "LOJA", "CAIXA", "PROXIMOCODIGO"}) {
            const int first = count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDFILIAL = '0001'").arg(table));
            // Without this an empty table would pass the next comparison, as 3 times 0 is 0.
            QVERIFY2(first > 0, table);
            QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), kBranches * first);
            QCOMPARE(count(c, QStringLiteral("SELECT COUNT(DISTINCT CDFILIAL) FROM %1").arg(table)), kBranches);
        }
        // The number is compared as text, so the range takes those that begin with 2. The third
        // branch is looked at because a quota shared by the chain would leave it fewer than 600.
        QCOMPARE(
            count(
                c,
                "SELECT COUNT(*) FROM VENDAREST WHERE CDFILIAL = '0003' AND NRVENDAREST >= '2' AND NRVENDAREST < '3'"),
            kTickets);
        QCOMPARE(count(c, "SELECT COUNT(*) FROM COMANDAVEN WHERE CDFILIAL = '0002' AND IDSTCOMANDA <> 'X'"), kOpen);
        // Delivery numbers: each led by its branch, none on two branches.
        QCOMPARE(count(c, "SELECT COUNT(*) FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL "
                          "AND SUBSTR(NRENTREGAPEDVND, 1, 4) <> CDFILIAL"),
                 0);
        QCOMPARE(count(c, "SELECT COUNT(*) FROM (SELECT NRENTREGAPEDVND FROM VENDA WHERE NRENTREGAPEDVND IS NOT NULL "
                          "GROUP BY NRENTREGAPEDVND HAVING COUNT(DISTINCT CDFILIAL) > 1) T"),
                 0);
        // One distinct value means that the branches' delivery counters stand at the same number,
        // as they should when each has counted its own equal set of deliveries from the same
        // start.
        QCOMPARE(count(c, "SELECT COUNT(DISTINCT NRULTIMOCODIGO) FROM PROXIMOCODIGO WHERE IDCODIGO = 'ENTREGA'"), 1);
        // Each branch's sales name customers of its own, so that nothing read
        // by customer and sale number meets another branch's sale.
        const int customers = count(c, "SELECT COUNT(*) FROM CONSUMIDOR");
        // The customers must divide evenly among the branches; the first half also turns away a
        // failed query's -1.
        QVERIFY(customers > 0 && customers % kBranches == 0);
        // A sale whose customer is missing would drop out of any query that inner joins the two
        // tables.
        QCOMPARE(count(c, "SELECT COUNT(*) FROM VENDA V WHERE NOT EXISTS (SELECT 1 FROM CONSUMIDOR C "
                          "WHERE C.CDCLIENTE = V.CDCLIENTE AND C.CDCONSUMIDOR = V.CDCONSUMIDOR)"),
                 0);
        QCOMPARE(count(c, "SELECT COUNT(*) FROM (SELECT CDCLIENTE, CDCONSUMIDOR, NRSEQVENDA FROM VENDA "
                          "GROUP BY CDCLIENTE, CDCONSUMIDOR, NRSEQVENDA HAVING COUNT(*) > 1) T"),
                 0);
    }

    // Both ends of the range: a chain needs at least one branch, and 10000 no longer fits a
    // four-character branch code such as '0001'.
    void refusesAnImpossibleChain()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(platform::Exception, DemoDb::generateChain(dir.filePath("x.db"), 0, 10, 0));
        QVERIFY_THROWS_EXCEPTION(platform::Exception, DemoDb::generateChain(dir.filePath("x.db"), 10000, 10, 0));
    }
};

QTEST_GUILESS_MAIN(tst_ChainHistory)
#include "tst_chainhistory.moc"
