// The link to an ODBC database lost mid-session, as when a store's server
// restarts: the driver manager's connection is cut under the open
// connection (what the server had not committed it undoes), then the module
// goes on. Each step that meets the cut says so plainly, leaves nothing half
// written, and the next one reconnects and works.
#include "DatabaseCoreCases.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QtTest>

#include <dlfcn.h>

using namespace platform;

namespace {

bool sqliteOdbcDriverInstalled()
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc",
                            "/usr/local/lib"})
        if (QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/libsqlite3odbc.so")))
            return true;
    return false;
}

// What the server does when its link drops: the open transaction is undone
// and the connection is gone. Done through the driver manager Qt loaded.
bool cutLink(const QSqlDatabase& db)
{
    void* manager = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!manager)
        return false;
    using EndTran = short (*)(short, void*, short);
    using Disconnect = short (*)(void*);
    const auto endTran = reinterpret_cast<EndTran>(dlsym(manager, "SQLEndTran"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(manager, "SQLDisconnect"));
    const QVariant handle = db.driver()->handle();
    void* hdbc = handle.isValid() ? *static_cast<void* const*>(handle.constData()) : nullptr;
    bool ok = endTran && disconnect && hdbc;
    if (ok) {
        endTran(2 /* SQL_HANDLE_DBC */, hdbc, 1 /* SQL_ROLLBACK */);
        ok = disconnect(hdbc) >= 0;
    }
    dlclose(manager);
    return ok;
}

// The names of the table's clients, read through a connection of its own.
QStringList clients(const QString& file)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(QStringLiteral("SELECT NMCLIENTE FROM VENDA ORDER BY CDVENDA"), db);
        while (q.next())
            out << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitor"));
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

int countSales(Connection& c)
{
    Query q(c, QStringLiteral("adqConta"));
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM VENDA"));
    q.open();
    return q.fieldValue(QStringLiteral("N")).toInt();
}

enum class Where { BeforeAQuery, BeforeACommand, BeforeATransaction, MidTransaction, AtCommit };

} // namespace

class TestDatabaseOdbcLost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!sqliteOdbcDriverInstalled())
            QSKIP("SQLite ODBC driver (libsqlite3odbc) not installed");
    }

    void linkLostMidSession_data()
    {
        QTest::addColumn<Where>("where");
        QTest::addColumn<bool>("told");      // the caller hears of the lost link
        QTest::addColumn<bool>("inDoubt");   // the commit's fate unknown to this side
        // A read, and a transaction that has done nothing yet, simply run
        // again on a new link: nothing of theirs can have reached the server.
        QTest::newRow("before a query") << Where::BeforeAQuery << false << false;
        QTest::newRow("before a command") << Where::BeforeACommand << true << false;
        QTest::newRow("before a transaction") << Where::BeforeATransaction << false << false;
        QTest::newRow("mid-transaction") << Where::MidTransaction << true << false;
        QTest::newRow("at commit") << Where::AtCommit << true << true;
    }

    void linkLostMidSession()
    {
        QFETCH(Where, where);
        QFETCH(bool, told);
        QFETCH(bool, inDoubt);
        QTemporaryDir dir;
        const QString file = dbcases::createFixture(dir);
        const QStringList before{"Ana", "O'Brien", "Zé"};
        Connection c(QStringLiteral("adcOdbc"));
        c.setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(file));
        c.open();
        QCOMPARE(countSales(c), 3);

        QString message;
        try {
            switch (where) {
            case Where::BeforeAQuery:
                QVERIFY(cutLink(c.database()));
                QCOMPARE(countSales(c), 3);
                break;
            case Where::BeforeACommand:
                QVERIFY(cutLink(c.database()));
                insertClient(c, QStringLiteral("Bia"), 4);
                break;
            case Where::BeforeATransaction:
                QVERIFY(cutLink(c.database()));
                c.beginTrans();
                insertClient(c, QStringLiteral("Bia"), 4);
                c.rollbackTrans();
                break;
            case Where::MidTransaction:
                c.beginTrans();
                insertClient(c, QStringLiteral("Bia"), 4);
                QVERIFY(cutLink(c.database()));
                insertClient(c, QStringLiteral("Caio"), 5);
                break;
            case Where::AtCommit:
                c.beginTrans();
                insertClient(c, QStringLiteral("Bia"), 4);
                QVERIFY(cutLink(c.database()));
                c.commitTrans();
                break;
            }
            if (told)
                QFAIL("the lost link went unnoticed");
        } catch (const EDatabaseError& error) {
            message = error.message();
        }
        if (told)
            QVERIFY2(message.contains(QStringLiteral("A conexão com o banco de dados %1 foi perdida").arg(file)),
                     qPrintable(message));
        else
            QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(clients(file), before);

        // A transaction the link took with it: its undo is the server's, and
        // succeeds here; at commit nobody here knows, and undoing it says so.
        if (c.inTransaction()) {
            if (inDoubt)
                QVERIFY_THROWS_EXCEPTION(EDatabaseError, c.rollbackTrans());
            else
                c.rollbackTrans();
        }
        QVERIFY(!c.inTransaction());

        // The server back: the next statement reconnects and writes.
        c.beginTrans();
        insertClient(c, QStringLiteral("Davi"), 6);
        c.commitTrans();
        QCOMPARE(countSales(c), 4);
        QCOMPARE(clients(file), (QStringList{"Ana", "O'Brien", "Zé", "Davi"}));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseOdbcLost)
#include "tst_database_odbc_lost.moc"
