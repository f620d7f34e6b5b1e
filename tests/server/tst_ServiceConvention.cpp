// The convention every exported function follows, the connection handlers
// and the choice of statement per database product.
#include "ServerFixture.h"

#include "server/BoardStatements.h"
#include "server/SrvExported.h"

#include "contracts/Support.h"
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "server/SrvComponents.h"

#include <QtTest>
#include <iterator>

using platform::DbProduct;

namespace {

// Every exported function once: how to call it with harmless arguments, the
// query it runs, and whether its error text is the connection's ADO form.
struct Caso {
    // Doubles as the data row's name, so a failing run shows which exported function it was.
    const char* funcao;
    // A plain function pointer: the lambdas in the table capture nothing, so each carries its own
    // arguments and only the result is passed in. The return value is the exported function's
    // status.
    int (*chama)(QVariant& result);
    // A pointer to member, not a query: the table exists before any data service does, and a test
    // applies it to the service it has just made, as in db.c().*c.consulta.
    platform::Query TrdmControlEntradaSaida::Components::*consulta;
    // True when the expected error text is what ADOExceptionMessage builds from the exception and
    // the connection; false when it is the exception's own message.
    bool adoText;
};

using C = TrdmControlEntradaSaida::Components;
namespace S = Srv_trk04510;

const Caso kCasos[] = {
    {"GetCarregaGrid", [](QVariant& r) { return S::GetCarregaGrid("0001", "01", r); }, &C::adqCarregaGrid, false},
    {"GetControlEntradaSaida", [](QVariant& r) { return S::GetControlEntradaSaida("OP1", "x", r); },
     &C::adqControlEntradaSaida, false},
    {"GetVendedor", [](QVariant& r) { return S::GetVendedor("0001", r); }, &C::adqVendedor, false},
    {"getParamCaixa", [](QVariant& r) { return S::getParamCaixa("001", "0001", "01", r); }, &C::adqParamCaixa, false},
    {"getIDUTILLOGGI", [](QVariant& r) { return S::getIDUTILLOGGI("0001", "01", r); }, &C::adqIDUTILLOGGI, true},
    {"getEntregador", [](QVariant& r) { return S::getEntregador("0001", r); }, &C::adqEntregador, true},
    {"getAgruPed", [](QVariant& r) { return S::getAgruPed("0001", "1", r); }, &C::adqAgrupPed, false},
    {"getRoteirizador", [](QVariant& r) { return S::getRoteirizador("0001", "01", r); }, &C::adqRoteirizador, true},
};

// Shared by the tests that run over the whole table. A row holds only the index into kCasos, since
// a Caso would have to be declared as a metatype before QFETCH could fetch it. A new entry in
// kCasos therefore reaches these tests with no other change.
void addFunctionRows()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < int(std::size(kCasos)); ++i)
        QTest::newRow(kCasos[i].funcao) << i;
}

// The table must not exist in the fixture's database. Its name is also looked for in the error
// text, so the two change together.
const char* kTabelaInexistente = "SELECT * FROM TABELA_INEXISTENTE";

} // namespace

class tst_ServiceConvention : public QObject {
    Q_OBJECT

private slots:
    void withoutDataServiceTheStatusIsNegative_data() { addFunctionRows(); }
    void withoutDataServiceTheStatusIsNegative()
    {
        QFETCH(int, caso);
        const Caso& c = kCasos[caso];
        // A precondition: with a service left over, the call would reach its query and the test
        // would say nothing about the missing service.
        QVERIFY(!rdmControlEntradaSaida);
        // Starts with a leftover value, so that an invalid result afterwards proves the call
        // cleared it and did not merely leave it alone.
        QVariant result = QStringLiteral("resto da chamada anterior");
        QVERIFY(c.chama(result) < 0);
        QVERIFY(!result.isValid());
        QVERIFY_THROWS_EXCEPTION(platform::Exception, platform::CheckAutoResult(c.chama(result)));
    }

    // An int is thrown because no handler for an exception class catches it. It must still not
    // cross the exported function: the caller gets a negative status and an emptied result, with
    // no error text.
    void aNonStdExceptionEscapes()
    {
        ServerDatabase db;
        QVariant result = 1;
        // The lambda names its return type because a body that only throws would be deduced as
        // void.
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
        // The Ado form is asked for, yet the result must be exactly the first text given to
        // EscapedFailure: no formatting is applied, and the second text does not appear in it.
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
    // Runs the function once, swaps its query's statement for one that must fail, and compares the
    // text it then returns with what a separate query gets for the same statement. The expected
    // wording thus comes from the database and is not written into the test.
    void aDatabaseErrorComesBackAsText()
    {
        QFETCH(int, caso);
        const Caso& c = kCasos[caso];
        ServerDatabase db;
        QVariant result;
        QCOMPARE(c.chama(result), 0); // first open done: the storage object has had its say
        (db.c().*c.consulta).setSql(QString::fromLatin1(kTabelaInexistente));

        // What the database says about the same statement.
        QString own, ado;
        // The probe uses the service's own connection, so both failures come from the same driver
        // and database.
        try {
            platform::Query probe(db.rdm().adcControlEntradaSaida, QStringLiteral("probe"));
            probe.setSql(QString::fromLatin1(kTabelaInexistente));
            probe.open();
            QFAIL("the statement should fail");
        } catch (const platform::EDatabaseError& e) {
            own = e.message();
            ado = Zel_vortane::ADOExceptionMessage(e, db.rdm().adcControlEntradaSaida, QString());
        }
        // Makes sure the probe failed over the missing table; two equal texts about some other
        // failure would prove nothing.
        QVERIFY(own.contains(QLatin1String("TABELA_INEXISTENTE")));

        // A database error still gives status 0. Only the type of the result, a string where a
        // packet would be, tells the caller that the call failed.
        QCOMPARE(c.chama(result), 0);
        QCOMPARE(result.typeId(), QMetaType::QString);
        QCOMPARE(result.toString(), c.adoText ? ado : own);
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
        // Made on the heap so that its destruction falls before the check. The test itself never
        // resets the global, so finding it null shows that the deletion did it.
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
        QTest::newRow("PostgreSQL") << int(DbProduct::PostgreSQL) << BoardStatements::kCarregaGridPostgres
                                    << BoardStatements::kEntregadorPostgres;
    }

    void theStorageObjectPicksTheProductsStatement()
    {
        QFETCH(int, product);
        QFETCH(QString, board);
        QFETCH(QString, couriers);
        // No database is opened here: the statement is chosen from the product passed in, so the
        // Oracle and SQL Server rows run without such a server. The product travels as an int and
        // is cast back.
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
        // Status 0 alone would also cover a failed statement, so the result must be a packet as
        // well.
        QVERIFY(platform::DataPacket::isPacket(result));
        QCOMPARE(Srv_trk04510::getEntregador("0001", result), 0);
        QVERIFY(platform::DataPacket::isPacket(result));
        // Read after the calls: a query holds SQL Server's text until the product is known, so the
        // SQLite text here shows that the replacement took place on the way to opening.
        QCOMPARE(db.c().adqCarregaGrid.sql(), QString::fromLatin1(BoardStatements::kCarregaGridSqlite));
        QCOMPARE(db.c().adqEntregador.sql(), QString::fromLatin1(BoardStatements::kEntregadorSqlite));
    }
};

QTEST_GUILESS_MAIN(tst_ServiceConvention)
#include "tst_ServiceConvention.moc"
