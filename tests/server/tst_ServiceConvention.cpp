// The convention every exported function follows, the connection handlers
// and the choice of statement per database product.
#include "ServerFixture.h"

#include "server/BoardStatements.h"
#include "server/SrvExported.h"

#include "contracts/Support.h"
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"

#include <QtTest>

using platform::DbProduct;

namespace {

// Runs one of the eight functions by name with harmless arguments.
int call(const QString& function, QVariant& result)
{
    using namespace Srv_trk04510;
    const QString f = QStringLiteral("0001"), l = QStringLiteral("01");
    if (function == "GetCarregaGrid") return GetCarregaGrid(f, l, result);
    if (function == "GetControlEntradaSaida") return GetControlEntradaSaida("OP1", "x", result);
    if (function == "GetVendedor") return GetVendedor("0001", result);
    if (function == "getParamCaixa") return getParamCaixa("001", f, l, result);
    if (function == "getIDUTILLOGGI") return getIDUTILLOGGI(f, l, result);
    if (function == "getEntregador") return getEntregador(f, result);
    if (function == "getAgruPed") return getAgruPed(f, "1", result);
    if (function == "getRoteirizador") return getRoteirizador(f, l, result);
    qFatal("unknown function %s", qPrintable(function));
    return 1;
}

platform::Query& queryOf(TrdmControlEntradaSaida::Components& c, const QString& function)
{
    if (function == "GetCarregaGrid") return c.adqCarregaGrid;
    if (function == "GetControlEntradaSaida") return c.adqControlEntradaSaida;
    if (function == "GetVendedor") return c.adqVendedor;
    if (function == "getParamCaixa") return c.adqParamCaixa;
    if (function == "getIDUTILLOGGI") return c.adqIDUTILLOGGI;
    if (function == "getEntregador") return c.adqEntregador;
    if (function == "getAgruPed") return c.adqAgrupPed;
    return c.adqRoteirizador;
}

void addFunctionRows()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("adoText");
    QTest::newRow("GetCarregaGrid") << "GetCarregaGrid" << false;
    QTest::newRow("GetControlEntradaSaida") << "GetControlEntradaSaida" << false;
    QTest::newRow("GetVendedor") << "GetVendedor" << false;
    QTest::newRow("getParamCaixa") << "getParamCaixa" << false;
    QTest::newRow("getIDUTILLOGGI") << "getIDUTILLOGGI" << true;
    QTest::newRow("getEntregador") << "getEntregador" << true;
    QTest::newRow("getAgruPed") << "getAgruPed" << false;
    QTest::newRow("getRoteirizador") << "getRoteirizador" << true;
}

const char* kTabelaInexistente = "SELECT * FROM TABELA_INEXISTENTE";

} // namespace

class tst_ServiceConvention : public QObject {
    Q_OBJECT

private slots:
    void withoutDataServiceTheStatusIsNegative_data() { addFunctionRows(); }
    void withoutDataServiceTheStatusIsNegative()
    {
        QFETCH(QString, function);
        QVERIFY(!rdmControlEntradaSaida);
        QVariant result = QStringLiteral("resto da chamada anterior");
        QVERIFY(call(function, result) < 0);
        QVERIFY(!result.isValid());
        QVERIFY_THROWS_EXCEPTION(platform::Exception, platform::CheckAutoResult(call(function, result)));
    }

    void aNonStdExceptionEscapes()
    {
        ServerDatabase db;
        QVariant result = 1;
        const int status = Srv_trk04510::detail::exported(result, Srv_trk04510::detail::ErrorText::Own,
                                                          [](TrdmControlEntradaSaida&) -> QVariant { throw 42; });
        QVERIFY(status < 0);
        QVERIFY(!result.isValid());
    }

    // A body lets a failure past the function's own handling on purpose:
    // negative status, and the result it chose rather than an error text.
    void anEscapedFailureLeavesWithItsResult()
    {
        ServerDatabase db;
        QVariant result = 1;
        const int status = Srv_trk04510::detail::exported(
            result, Srv_trk04510::detail::ErrorText::Ado, [](TrdmControlEntradaSaida&) -> QVariant {
                throw Srv_trk04510::EscapedFailure(QStringLiteral("ERROprimeira falha"),
                                                   QStringLiteral("desfazer falhou"));
            });
        QVERIFY(status < 0);
        QCOMPARE(result, QVariant(QStringLiteral("ERROprimeira falha")));
        QVERIFY_THROWS_EXCEPTION(platform::Exception, platform::CheckAutoResult(status));
    }

    void aDatabaseErrorComesBackAsText_data() { addFunctionRows(); }
    void aDatabaseErrorComesBackAsText()
    {
        QFETCH(QString, function);
        QFETCH(bool, adoText);
        ServerDatabase db;
        QVariant result;
        QCOMPARE(call(function, result), 0);          // first open done: the storage object has had its say
        queryOf(db.c(), function).setSql(QString::fromLatin1(kTabelaInexistente));

        // What the database says about the same statement.
        QString own, ado;
        try {
            platform::Query probe(db.rdm().adcControlEntradaSaida, QStringLiteral("probe"));
            probe.setSql(QString::fromLatin1(kTabelaInexistente));
            probe.open();
            QFAIL("the statement should fail");
        } catch (const platform::EDatabaseError& e) {
            own = e.message();
            ado = Zel_vortane::ADOExceptionMessage(e, db.rdm().adcControlEntradaSaida, QString());
        }
        QVERIFY(own.contains(QLatin1String("TABELA_INEXISTENTE")));

        QCOMPARE(call(function, result), 0);
        QCOMPARE(result.typeId(), QMetaType::QString);
        QCOMPARE(result.toString(), adoText ? ado : own);
    }

    void connectingUsesTheSupportSetting()
    {
        ServerDatabase db;
        platform::Connection& adc = db.rdm().adcControlEntradaSaida;
        QVERIFY(adc.connected());
        QCOMPARE(adc.connectionString(), Geralzel::_GetStringConexZel(QString()));
        QCOMPARE(adc.product(), DbProduct::SQLite);
        QCOMPARE(db.rdm().objectName(), QStringLiteral("rdmControlEntradaSaida"));
    }

    void freeingTheServiceClearsTheGlobal()
    {
        auto* rdm = new TrdmControlEntradaSaida();
        rdmControlEntradaSaida = rdm;
        delete rdm;
        QVERIFY(!rdmControlEntradaSaida);
    }

    void theStorageObjectPicksTheProductsStatement_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("couriers");
        QTest::newRow("SQL Server") << int(DbProduct::SqlServer) << BoardStatements::kCarregaGridMssql
                                    << BoardStatements::kEntregadorMssql;
        QTest::newRow("Oracle") << int(DbProduct::Oracle) << BoardStatements::kCarregaGridOracle
                                << BoardStatements::kEntregadorOracle;
        QTest::newRow("SQLite") << int(DbProduct::SQLite) << BoardStatements::kCarregaGridSqlite
                                << BoardStatements::kEntregadorSqlite;
    }

    void theStorageObjectPicksTheProductsStatement()
    {
        QFETCH(int, product);
        QFETCH(QString, board);
        QFETCH(QString, couriers);
        TrdmControlEntradaSaida rdm;
        auto& c = rdm.components();
        QCOMPARE(c.assCarregaGrid.statementFor(DbProduct(product)), board);
        QCOMPARE(c.assEntregador.statementFor(DbProduct(product)), couriers);
        // Before any product is known the queries hold SQL Server's text.
        QCOMPARE(c.adqCarregaGrid.sql(), QString::fromLatin1(BoardStatements::kCarregaGridMssql));
        QCOMPARE(c.adqEntregador.sql(), QString::fromLatin1(BoardStatements::kEntregadorMssql));
    }

    void onSQLiteTheQueriesRunTheSQLiteText()
    {
        ServerDatabase db;
        QVariant result;
        QCOMPARE(Srv_trk04510::GetCarregaGrid("0001", "01", result), 0);
        QVERIFY(platform::DataPacket::isPacket(result));
        QCOMPARE(Srv_trk04510::getEntregador("0001", result), 0);
        QVERIFY(platform::DataPacket::isPacket(result));
        QCOMPARE(db.c().adqCarregaGrid.sql(), QString::fromLatin1(BoardStatements::kCarregaGridSqlite));
        QCOMPARE(db.c().adqEntregador.sql(), QString::fromLatin1(BoardStatements::kEntregadorSqlite));
    }
};

QTEST_GUILESS_MAIN(tst_ServiceConvention)
#include "tst_ServiceConvention.moc"
