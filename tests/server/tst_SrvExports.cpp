// The module library exports the data-service functions by their
// unit-qualified names.
#include <QCoreApplication>
#include <QLibrary>
#include <QtTest>

// Loads the built module library from the test's own directory and looks up its functions by
// exported name, the way a separate program would. Each one found is called through a function
// pointer cast to the expected signature. No data service has been set up in the library, so the
// calls must refuse: those with a status return a negative number and clear the result, and the
// one that returns a value throws. The library is loaded once and shared by the tests.
class tst_SrvExports : public QObject {
    Q_OBJECT

    QLibrary library;

private slots:
    void initTestCase()
    {
        // No prefix or suffix is given, as QLibrary adds those of the platform. The directory
        // comes from the application object, so the library must lie beside the test program.
        library.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/PKG_TRK04510"));
        // A failure in initTestCase() keeps the other tests from running, so none of them resolves
        // names in a library that did not load.
        QVERIFY2(library.load(), qPrintable(library.errorString()));
    }

    // The number counts the string parameters before the QVariant result and selects the cast used
    // for the call. Nothing checks it against the real function, so it must change together with
    // the signature.
    void resolvesByUnitQualifiedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("textArguments");
        // The lookup is case-sensitive, hence the mix of "Get" and "get" kept exactly as exported.
        QTest::newRow("GetCarregaGrid") << "GetCarregaGrid" << 2;
        QTest::newRow("GetControlEntradaSaida") << "GetControlEntradaSaida" << 2;
        QTest::newRow("GetVendedor") << "GetVendedor" << 1;
        QTest::newRow("getParamCaixa") << "getParamCaixa" << 3;
        QTest::newRow("getIDUTILLOGGI") << "getIDUTILLOGGI" << 2;
        QTest::newRow("getEntregador") << "getEntregador" << 1;
        QTest::newRow("getAgruPed") << "getAgruPed" << 2;
        QTest::newRow("getRoteirizador") << "getRoteirizador" << 2;
        QTest::newRow("GetImpPedido") << "GetImpPedido" << 4;
        // Two more than GetImpPedido, for the branch and register in front.
        QTest::newRow("GetImpPedidoFilial") << "GetImpPedidoFilial" << 6;
        QTest::newRow("getNrEntregaVenda") << "getNrEntregaVenda" << 3;
        QTest::newRow("getEntregaVend") << "getEntregaVend" << 1;
        QTest::newRow("getValVenda") << "getValVenda" << 2;
        QTest::newRow("setFechaVenda") << "setFechaVenda" << 4;
        QTest::newRow("setFechaVendaEntrega") << "setFechaVendaEntrega" << 2;
        QTest::newRow("getDadosLoggi") << "getDadosLoggi" << 3;
        QTest::newRow("getTipoReceInte") << "getTipoReceInte" << 3;
        QTest::newRow("getDadosRot") << "getDadosRot" << 3;
        QTest::newRow("getDadosRotItVen") << "getDadosRotItVen" << 3;
        QTest::newRow("getDadosRotMovCx") << "getDadosRotMovCx" << 4;
        QTest::newRow("setEntrega") << "setEntrega" << 4;
        QTest::newRow("getRelEntregadores") << "getRelEntregadores" << 4;
        QTest::newRow("getUltimoDiaEntrega") << "getUltimoDiaEntrega" << 2;
        QTest::newRow("getContatoVenda") << "getContatoVenda" << 3;
    }

    // Nobody created the library's data service: the call says so with a
    // negative status and leaves the result empty.
    void resolvesByUnitQualifiedName()
    {
        QFETCH(QString, name);
        QFETCH(int, textArguments);
        // The dot is part of the exported name, so it is looked up as plain text and not as a C++
        // scope.
        QFunctionPointer fn = library.resolve(qPrintable(QStringLiteral("Srv_trk04510.") + name));
        QVERIFY2(fn, qPrintable(name));
        const QString a = QStringLiteral("0001");
        // A valid value to begin with, so the final check proves that the call cleared it.
        QVariant result = QStringLiteral("anterior");
        int status = 0;
        switch (textArguments) {
        case 1:
            status = reinterpret_cast<int (*)(const QString&, QVariant&)>(fn)(a, result);
            break;
        case 2:
            status = reinterpret_cast<int (*)(const QString&, const QString&, QVariant&)>(fn)(a, a, result);
            break;
        case 3:
            status = reinterpret_cast<int (*)(const QString&, const QString&, const QString&, QVariant&)>(fn)(a, a, a,
                                                                                                              result);
            break;
        case 4:
            status = reinterpret_cast<int (*)(const QString&, const QString&, const QString&, const QString&,
                                              QVariant&)>(fn)(a, a, a, a, result);
            break;
        default:
            // Stops the test for a count that has no cast here, before the function is called with
            // the wrong number of arguments.
            QCOMPARE(textArguments, 6);
            status = reinterpret_cast<int (*)(const QString&, const QString&, const QString&, const QString&,
                                              const QString&, const QString&, QVariant&)>(fn)(a, a, a, a, a, a, result);
        }
        // The status starts at 0, so this holds only if the call itself returned a negative value.
        QVERIFY(status < 0);
        QVERIFY(!result.isValid());
    }

    // The two functions of their own shape.
    void recordingAndNsuStoreResolve()
    {
        using S = const QString&;
        // This signature has a QVariant and a flag between the strings, which the switch above
        // cannot express.
        auto* setGravaOper = reinterpret_cast<int (*)(S, S, S, S, S, S, S, const QVariant&, bool, S, QVariant&)>(
            library.resolve("Srv_trk04510.SetGravaOper"));
        QVERIFY(setGravaOper);
        const QString a = QStringLiteral("0001");
        // Starts valid, so that clearing it can be seen.
        QVariant outcome = true;
        QVERIFY(setGravaOper(a, a, a, a, a, a, a, QVariant(), true, a, outcome) < 0);
        QVERIFY(!outcome.isValid());

        // Returns its value directly and has no status, so the refusal can reach the caller only
        // as an exception.
        auto* setMovCaixaNSU = reinterpret_cast<QVariant (*)(S, S, S, S, S)>(
            library.resolve("Srv_trk04510.setMovCaixaNSU"));
        QVERIFY(setMovCaixaNSU);
        bool raised = false;
        try {
            setMovCaixaNSU(a, a, a, a, a);
        } catch (const std::exception&) {
            // Noted in a flag and checked after the block, so a call that returns normally fails
            // the test as well.
            raised = true;
        }
        QVERIFY(raised);
    }
};

QTEST_GUILESS_MAIN(tst_SrvExports)
#include "tst_SrvExports.moc"
