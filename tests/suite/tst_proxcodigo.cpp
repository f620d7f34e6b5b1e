// The delivery-number generator on a real SQLite file (or, in the PostgreSQL
// run, a database of its own on the test server), including two processes
// drawing at the same time (the test executable runs itself with
// "--draw <database> <count> <branch>" as the second terminal).
#include "contracts/Support.h"
#include "platform/Database.h"
#include "platform/Exceptions.h"
#include "tests/support/PostgresScratch.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const char* const kTableSql =
    "CREATE TABLE PROXIMOCODIGO (CDFILIAL VARCHAR(4) NOT NULL, IDCODIGO VARCHAR(20) NOT NULL, "
    "NRULTIMOCODIGO INTEGER NOT NULL, PRIMARY KEY (CDFILIAL, IDCODIGO))";

// A file name, or the server's connection string in the PostgreSQL run.
std::unique_ptr<platform::Connection> openDatabase(const QString& file, bool create = false)
{
    auto c = std::make_unique<platform::Connection>(QStringLiteral("adcTeste"));
    c->setConnectionString(file.startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive)
                               ? file
                               : QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
    c->setCreateIfMissing(create);
    // A new file stays in its first journal mode, so that the terminals
    // below also meet on the switch to WAL.
    if (!create)
        c->afterConnect = [](platform::Connection& conn) { Zel_vortane::SetADODBSession(conn); };
    c->open();
    return c;
}

QString drawCommitted(platform::Connection& c, const QString& filial)
{
    c.beginTrans();
    try {
        const QString n = Zel_proximocodigo::TdtmZelProxCodigo(c).PrxEntrega(filial);
        c.commitTrans();
        return n;
    } catch (...) {
        c.rollbackTrans();
        throw;
    }
}

// The second terminal: one transaction per number, each number on a line.
int drawMain(const QString& file, int count, const QString& filial)
{
    int i = -1;
    try {
        auto c = openDatabase(file);
        for (i = 0; i < count; ++i) {
            const QString n = drawCommitted(*c, filial);
            std::printf("%s\n", qPrintable(n));
        }
        std::fflush(stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERRO %s %d: %s\n", i < 0 ? "ao abrir" : "no número", i, e.what());
        return 1;
    }
}

} // namespace

class TstProxCodigo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_POSTGRES(); }
    void init();
    void sequentialPerBranch();
    void rolledBackNumberIsReused();
    void refusedOutsideTransaction();
    void twoProcessesNeverShareANumber();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testpg::Scratch> m_server; // the PostgreSQL run's database
    QString m_file;
};

void TstProxCodigo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("proximo.db"));
    if (testpg::wanted()) {
        m_server = std::make_unique<testpg::Scratch>();
        m_file = m_server->connectionString();
    }
    auto c = openDatabase(m_file, true);
    c->executeDirect(QString::fromLatin1(kTableSql));
}

void TstProxCodigo::sequentialPerBranch()
{
    auto c = openDatabase(m_file);
    QCOMPARE(drawCommitted(*c, "1"), QStringLiteral("0001000001"));
    QCOMPARE(drawCommitted(*c, "0001"), QStringLiteral("0001000002"));
    QCOMPARE(drawCommitted(*c, "  1 "), QStringLiteral("0001000003"));
    // Another branch counts on its own and carries its own prefix.
    QCOMPARE(drawCommitted(*c, "22"), QStringLiteral("0022000001"));
    QCOMPARE(drawCommitted(*c, "1"), QStringLiteral("0001000004"));
    QCOMPARE(drawCommitted(*c, "1").size(), 10);

    // The counter row is the one the schema defines.
    platform::Query q(*c, "adqConfere");
    q.setSql("SELECT CDFILIAL, IDCODIGO, NRULTIMOCODIGO FROM PROXIMOCODIGO ORDER BY CDFILIAL");
    q.open();
    QCOMPARE(q.rowCount(), 2);
    QCOMPARE(q.fieldAsString("CDFILIAL"), QStringLiteral("0001"));
    QCOMPARE(q.fieldAsString("IDCODIGO"), QStringLiteral("ENTREGA"));
    QCOMPARE(q.fieldValue("NRULTIMOCODIGO").toInt(), 5);
}

void TstProxCodigo::rolledBackNumberIsReused()
{
    auto c = openDatabase(m_file);
    QCOMPARE(drawCommitted(*c, "1"), QStringLiteral("0001000001"));

    c->beginTrans();
    QCOMPARE(Zel_proximocodigo::TdtmZelProxCodigo(*c).PrxEntrega("1"), QStringLiteral("0001000002"));
    c->rollbackTrans(); // the departure failed: its number goes back

    QCOMPARE(drawCommitted(*c, "1"), QStringLiteral("0001000002"));

    // The very first draw of a branch, rolled back, leaves no row behind.
    c->beginTrans();
    QCOMPARE(Zel_proximocodigo::TdtmZelProxCodigo(*c).PrxEntrega("9"), QStringLiteral("0009000001"));
    c->rollbackTrans();
    QCOMPARE(drawCommitted(*c, "9"), QStringLiteral("0009000001"));
}

void TstProxCodigo::refusedOutsideTransaction()
{
    auto c = openDatabase(m_file);
    QVERIFY_THROWS_EXCEPTION(platform::Exception, Zel_proximocodigo::TdtmZelProxCodigo(*c).PrxEntrega("1"));
    c->beginTrans();
    QVERIFY_THROWS_EXCEPTION(platform::Exception, Zel_proximocodigo::TdtmZelProxCodigo(*c).PrxEntrega("  "));
    c->rollbackTrans();
    // Nothing was counted by the refused calls.
    QCOMPARE(drawCommitted(*c, "1"), QStringLiteral("0001000001"));
}

void TstProxCodigo::twoProcessesNeverShareANumber()
{
    constexpr int kEach = 200;
    const QString self = QCoreApplication::applicationFilePath();
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->start(self, {QStringLiteral("--draw"), m_file, QString::number(kEach), QStringLiteral("7")});
    QSet<QString> numbers;
    for (QProcess* p : {&a, &b}) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        const QStringList lines = QString::fromLatin1(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kEach);
        for (const QString& n : lines) {
            QVERIFY2(!numbers.contains(n), qPrintable(QStringLiteral("número repetido: %1").arg(n)));
            numbers.insert(n);
        }
    }
    // No gaps either: every committed draw used the next number.
    for (int i = 1; i <= 2 * kEach; ++i)
        QVERIFY(numbers.contains(QStringLiteral("0007") + QString::number(i).rightJustified(6, '0')));
}

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--draw") == 0) {
        QCoreApplication app(argc, argv);
        return drawMain(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt(),
                        QString::fromLatin1(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TstProxCodigo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_proxcodigo.moc"
