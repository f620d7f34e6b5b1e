// The database server stopped and started again while the data service keeps
// its connection, as when a store's server restarts in the evening: each
// action while it is down says so and writes nothing; the first action once
// it is back works without the screen being restarted, whether or not one
// was tried while it was down. The test runs a
// PostgreSQL server of its own (scripts/with-postgres.sh --start/--stop), so
// that stopping it disturbs no other test.
#include "DeliveryFixture.h"
#include "PostgresScript.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace Srv_trk04510;

namespace {

using pgscript::postgresInstalled;
using pgscript::runScript;

const QString kCourier = QStringLiteral("0007");

int depart(const QList<DeliveryOrder>& orders, QVariant& outcome)
{
    return SetGravaOper(QStringLiteral("0001"), "001", "", "1", "10", "R1", kCourier, markedOrders(orders), true, "N",
                        outcome);
}

int written(ServerDatabase& db, const QString& nrSeqVenda)
{
    return valueOf(db,
                   QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRSEQVENDA = '%1' AND NRENTREGAPEDVND IS NOT NULL")
                       .arg(nrSeqVenda))
        .toInt();
}

} // namespace

class tst_ServerRestart : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_server;

private slots:
    void initTestCase()
    {
        if (!postgresInstalled())
            QSKIP("PostgreSQL is not installed (scripts/setup.sh installs it)");
        QVERIFY(m_folder.isValid());
        // Run as root, the server runs as postgres, which must reach its folder.
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                   | QFile::ExeOther);
        m_server = m_folder.filePath(QStringLiteral("pg"));
        const QString connection = runScript(QStringLiteral("--start"), m_server);
        QVERIFY2(connection.startsWith(QLatin1String("DRIVER=")), qPrintable(connection));
        // The fixture makes its database on this server.
        qputenv("DELIVERY_POSTGRES", connection.toUtf8());
        qputenv("DELIVERY_TEST_PRODUCT", "PostgreSQL");
    }
    // Each test finds the server up, whatever the one before left.
    void init() { QVERIFY(runScript(QStringLiteral("--start"), m_server).startsWith(QLatin1String("DRIVER="))); }
    void cleanupTestCase()
    {
        if (!m_server.isEmpty())
            runScript(QStringLiteral("--stop"), m_server);
    }

    void theNextActionAfterARestartWorks()
    {
        ServerDatabase db;
        addCustomer(db);
        const DeliveryOrder first{"10", "1", "001", "R1"}, second{"11", "2", "001", "R2"};
        addOrder(db, first);
        addOrder(db, second);
        QVariant result;
        QCOMPARE(GetCarregaGrid(QStringLiteral("0001"), QStringLiteral("01"), result), 0);
        QCOMPARE(platform::DataPacket::fromVariant(result).rowCount(), 2);

        QCOMPARE(runScript(QStringLiteral("--stop"), m_server), QString());

        // Down: the first action meets the broken link and tries to connect
        // again, as do the next; each says it cannot reach the database and
        // writes nothing.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVariant outcome;
            QCOMPARE(depart({first}, outcome), 0);
            QCOMPARE(outcome.typeId(), QMetaType::QString);
            QVERIFY2(outcome.toString().contains(QStringLiteral("Não foi possível conectar")),
                     qPrintable(outcome.toString()));
            QVERIFY2(!outcome.toString().contains(QLatin1String("Pwd"), Qt::CaseInsensitive),
                     qPrintable(outcome.toString()));
        }
        QCOMPARE(GetCarregaGrid(QStringLiteral("0001"), QStringLiteral("01"), result), 0);
        QVERIFY2(result.toString().contains(QStringLiteral("Não foi possível conectar")),
                 qPrintable(result.toString()));
        QVERIFY(!db.rdm().adcControlEntradaSaida.inTransaction());

        QVERIFY(runScript(QStringLiteral("--start"), m_server).startsWith(QLatin1String("DRIVER=")));

        // Back: the same service, the same connection object, no restart.
        QVariant outcome;
        QCOMPARE(depart({first}, outcome), 0);
        QCOMPARE(outcome, QVariant(true));
        QCOMPARE(written(db, QStringLiteral("1")), 1);
        QCOMPARE(written(db, QStringLiteral("2")), 0);
        QCOMPARE(valueOf(db, "SELECT NRENTREGAPEDVND FROM VENDA WHERE NRSEQVENDA = '1'").toString(),
                 QStringLiteral("0001000001")); // the failed departures drew no number
        QCOMPARE(GetCarregaGrid(QStringLiteral("0001"), QStringLiteral("01"), result), 0);
        QCOMPARE(platform::DataPacket::fromVariant(result).rowCount(), 2);
    }

    // Restarted while the screen stood idle: the link is found gone only by
    // the next action, which connects again and does its work at once.
    void aRestartWhileIdleGoesUnnoticed()
    {
        ServerDatabase db;
        addCustomer(db);
        const DeliveryOrder first{"10", "1", "001", "R1"}, second{"11", "2", "001", "R2"};
        addOrder(db, first);
        addOrder(db, second);
        QVariant result;
        QCOMPARE(GetCarregaGrid(QStringLiteral("0001"), QStringLiteral("01"), result), 0);

        for (const QString& action : {QStringLiteral("--stop"), QStringLiteral("--start")})
            runScript(action, m_server);
        QVariant outcome;
        QCOMPARE(depart({first}, outcome), 0);
        QCOMPARE(outcome, QVariant(true));
        QCOMPARE(written(db, QStringLiteral("1")), 1);

        for (const QString& action : {QStringLiteral("--stop"), QStringLiteral("--start")})
            runScript(action, m_server);
        QCOMPARE(GetCarregaGrid(QStringLiteral("0001"), QStringLiteral("01"), result), 0);
        QVERIFY2(platform::DataPacket::isPacket(result), qPrintable(result.toString()));
        QCOMPARE(platform::DataPacket::fromVariant(result).rowCount(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_ServerRestart)
#include "tst_ServerRestart.moc"
