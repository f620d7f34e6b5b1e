// The suite's server lookup stand-in and its installation.
#include "contracts/Siblings.h"
#include "suite/siblings/BuscaIPServer.h"
#include "suite/siblings/SiblingPackages.h"

#include <QtTest>

// Checks how BuscaIPServer picks an address: a primary that is not blank wins, otherwise the
// secondary is taken, and with neither the result is empty. The first two tests call it directly
// with a list that receives the address in slot 0 and 211 in slot 1. The last one reaches it
// through Siblings, which needs installSuitePackages() to have run first.
class tst_BuscaIPServer : public QObject {
    Q_OBJECT

private slots:
    void choosesTheAddress_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("address");
        QTest::newRow("primary preferred") << "10.0.0.1"
                                           << "10.0.0.2"
                                           << "10.0.0.1";
        // Two spaces count as no address, so a check for an empty string alone would fail this
        // row.
        QTest::newRow("blank primary") << "  "
                                       << "10.0.0.2"
                                       << "10.0.0.2";
        QTest::newRow("only primary") << "10.0.0.1"
                                      << ""
                                      << "10.0.0.1";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }

    void choosesTheAddress()
    {
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(QString, address);
        // Slot 2 holds a marker, which shows that the call writes the first two slots and leaves
        // the third alone.
        QVariantList out{QVariant(), QVariant(), QStringLiteral("intocado")};
        Pkg_Kbn07102::BuscaIPServer(primary, secondary, out);
        QCOMPARE(out.size(), 3);
        QCOMPARE(out[0].toString(), address);
        QCOMPARE(out[1].toInt(), 211);
        QCOMPARE(out[2].toString(), QStringLiteral("intocado"));
    }

    void aShortArrayIsGrown()
    {
        QVariantList out;
        Pkg_Kbn07102::BuscaIPServer(QStringLiteral("a"), QStringLiteral("b"), out);
        QCOMPARE(out.size(), 3);
        QCOMPARE(out[0].toString(), QStringLiteral("a"));
    }

    void installedWithTheSuitePackages()
    {
        // Start from an empty registry, so that the answer can only come from the installation on
        // the next line.
        Siblings::resetAll();
        Siblings::installSuitePackages();
        QVariantList out{QVariant(), QVariant(), QVariant()};
        Siblings::callBuscaIPServer(QString(), QStringLiteral("10.0.0.2"), out);
        QCOMPARE(out[0].toString(), QStringLiteral("10.0.0.2"));
        Siblings::resetAll();
    }
};

QTEST_GUILESS_MAIN(tst_BuscaIPServer)
#include "tst_BuscaIPServer.moc"
