// The server address lookup: registry value for the QRM program, the suite's
// BuscaIPServer with the local parameter file's addresses for the others.
#include "server/FieldDefs.h"
#include "server/Srv_trk04510.h"

#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks how TrdmControlEntradaSaida::BuscaIP() finds the server address and port, and which
// source it uses for which host program. A test first names the program with host(), then prepares
// the registry value or parameter file, and last calls BuscaIP() and reads IpServidor() and
// PortaServidor(). The suite's BuscaIPServer is replaced by a function that notes its arguments,
// so tests can tell whether it was asked and with what. The temporary directory serves as the
// program's folder, so init() must have run before any helper is used.
class tst_BuscaIP : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // One entry per call in the form primary|secondary|slots, where slots is the size of the
    // output list as it was handed over.
    QStringList buscaIPServerCalls;

    void host(const QString& exeName) { platform::setHostExecutableOverride(dir->path(), exeName); }

    // Stores a value under the key the lookup reads. QVERIFY returns only from this helper on
    // failure, so the calling test would carry on without the value.
    void writeRegistry(const QString& name, const QString& value)
    {
        Srv_registro::TRegistry registry;
        QVERIFY(registry.OpenKey(Srv_registro::_sSiteWebCliKey(), true));
        registry.WriteString(name, value);
        registry.CloseKey();
    }

    // Writes a one-row parameter file into the folder that host() reports as the program's own,
    // which is where the lookup has to find it.
    void writeParameters(const QString& pri, const QString& sec)
    {
        using Srv_trk04510::textField;
        platform::DataPacket p({textField("IPSERVPRI", 40), textField("IPSERVSEC", 40), textField("CDFILIAL", 4)},
                               {{pri, sec, QStringLiteral("0001")}});
        p.saveToFile(dir->filePath(QStringLiteral("PARAMETROSZEL.CDS")));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // A setting inherited from the surrounding environment must not decide which registry the
        // tests work on.
        qunsetenv("DELIVERY_REGISTRY");
        buscaIPServerCalls.clear();
        // The size is noted before the slots are filled. Writing out[0] and out[1] needs a list
        // that already has at least two entries; the tests expect three.
        Siblings::BuscaIPServer = [this](const QString& pri, const QString& sec, QVariantList& out) {
            buscaIPServerCalls << pri + QLatin1Char('|') + sec + QLatin1Char('|') + QString::number(out.size());
            out[0] = QStringLiteral("192.168.0.9");
            out[1] = 4000;
        };
    }
    void cleanup()
    {
        // The replacement function captures this object, so it is removed after each test. The
        // host override goes before the directory it points to is deleted.
        Siblings::resetAll();
        platform::setHostExecutableOverride(QString());
        dir.reset();
    }

    void qrmReadsTheRegistry_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::newRow("address and port") << "QRM.EXE"
                                          << "10.0.0.5:3050"
                                          << "10.0.0.5" << 3050;
        // Without a colon the whole value is the address and the port becomes 211.
        QTest::newRow("no colon: default port") << "QRM.EXE"
                                                << "servidor"
                                                << "servidor" << 211;
        // The program name is compared without regard to case, so this row and the next must still
        // take the registry path.
        QTest::newRow("name in lower case") << "qrm.exe"
                                            << "10.0.0.5:3050"
                                            << "10.0.0.5" << 3050;
        QTest::newRow("name in mixed case") << "Qrm.Exe"
                                            << "10.0.0.5"
                                            << "10.0.0.5" << 211;
    }

    void qrmReadsTheRegistry()
    {
        QFETCH(QString, exe);
        QFETCH(QString, value);
        QFETCH(QString, ip);
        QFETCH(int, port);
        host(exe);
        writeRegistry(QStringLiteral("IpSrvQrm"), value);
        writeRegistry(QStringLiteral("IpServer"), QStringLiteral("nunca:1")); // not this program's value
        TrdmControlEntradaSaida rdm;
        QVERIFY(rdm.BuscaIP());
        QCOMPARE(rdm.IpServidor(), ip);
        QCOMPARE(rdm.PortaServidor(), port);
        // The registry value is enough for QRM; the suite's function must not be asked as well.
        QVERIFY(buscaIPServerCalls.isEmpty());
    }

    // The default port applies only when there is no colon. Once there is one, the rest must be a
    // number: an empty rest raises instead of giving 211, and so does "80:90".
    void qrmPortThatIsNoNumberRaises_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("letters") << "10.0.0.5:abc";
        QTest::newRow("nothing after the colon") << "10.0.0.5:";
        QTest::newRow("second colon") << "10.0.0.5:80:90";
    }

    void qrmPortThatIsNoNumberRaises()
    {
        QFETCH(QString, value);
        host(QStringLiteral("QRM.EXE"));
        writeRegistry(QStringLiteral("IpSrvQrm"), value);
        TrdmControlEntradaSaida rdm;
        QVERIFY_THROWS_EXCEPTION(platform::Exception, rdm.BuscaIP());
    }

    // A missing value is reported by a false result, not an exception, and leaves the address
    // empty and the port 0 rather than 211.
    void qrmWithoutValue()
    {
        host(QStringLiteral("QRM.EXE"));
        TrdmControlEntradaSaida rdm;
        QVERIFY(!rdm.BuscaIP());
        QVERIFY(rdm.IpServidor().isEmpty());
        QCOMPARE(rdm.PortaServidor(), 0);
    }

    void otherProgramsAskBuscaIPServer_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("expectedCall");
        QTest::newRow("parameter file") << true << "10.1.1.1|10.1.1.2|3";
        // Without the file the function is still asked, with two empty addresses and the same
        // three slots, hence "||3".
        QTest::newRow("no parameter file") << false << "||3";
    }

    void otherProgramsAskBuscaIPServer()
    {
        QFETCH(bool, withFile);
        QFETCH(QString, expectedCall);
        host(QStringLiteral("ZelHost"));
        writeRegistry(QStringLiteral("IpSrvQrm"), QStringLiteral("nunca:1")); // only QRM reads it
        if (withFile)
            writeParameters(QStringLiteral("10.1.1.1"), QStringLiteral("10.1.1.2"));
        TrdmControlEntradaSaida rdm;
        QVERIFY(rdm.BuscaIP());
        // Comparing the whole list also proves that there was exactly one call.
        QCOMPARE(buscaIPServerCalls, QStringList{expectedCall});
        QCOMPARE(rdm.IpServidor(), QStringLiteral("192.168.0.9"));
        QCOMPARE(rdm.PortaServidor(), 4000);
    }

    // A package that answers without a port: the address still counts, the
    // port reads as 0 instead of the lookup failing.
    void serverWithoutPort()
    {
        host(QStringLiteral("ZelHost"));
        // Replaces the function set by init() and fills the address slot only, leaving the port
        // slot as the lookup passed it.
        Siblings::BuscaIPServer = [](const QString&, const QString&, QVariantList& out) {
            out[0] = QStringLiteral("10.2.2.2");
        };
        TrdmControlEntradaSaida rdm;
        QVERIFY(rdm.BuscaIP());
        QCOMPARE(rdm.IpServidor(), QStringLiteral("10.2.2.2"));
        QCOMPARE(rdm.PortaServidor(), 0);
    }

    // Uses one object for two lookups: the first succeeds with port 3050, the second meets a port
    // that is no number and raises. The port must then read 0, not the earlier 3050.
    void aLookupStartsAfresh()
    {
        host(QStringLiteral("QRM.EXE"));
        writeRegistry(QStringLiteral("IpSrvQrm"), QStringLiteral("10.0.0.5:3050"));
        TrdmControlEntradaSaida rdm;
        QVERIFY(rdm.BuscaIP());
        Srv_registro::TRegistry registry;
        // Opened with false because writeRegistry() has already created the key.
        registry.OpenKey(Srv_registro::_sSiteWebCliKey(), false);
        registry.WriteString(QStringLiteral("IpSrvQrm"), QStringLiteral("10.0.0.6:x"));
        registry.CloseKey();
        QVERIFY_THROWS_EXCEPTION(platform::Exception, rdm.BuscaIP());
        QCOMPARE(rdm.PortaServidor(), 0); // nothing of the previous lookup is left
    }
};

QTEST_GUILESS_MAIN(tst_BuscaIP)
#include "tst_BuscaIP.moc"
