// The registry store that stands for the machine registry.
#include "contracts/Support.h"
#include "platform/HostPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The store's file is found in one of two ways, REGISTRO.INI beside the host or the path in
// DELIVERY_REGISTRY, and both are process-wide settings that init and cleanup reset around each
// test.
class TstRegistro : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handWrittenFileBesideHost();
    void writeAndReadBack();
    void missingKeyWithoutCreate();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstRegistro::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setHostExecutableOverride(m_dir->path(), QStringLiteral("QRM.EXE"));
    // A value inherited from the user's environment would send the tests to a real registry file.
    qunsetenv("DELIVERY_REGISTRY");
}

// QtTest calls this after a failed test too, so no setting reaches the next one.
void TstRegistro::cleanup()
{
    qunsetenv("DELIVERY_REGISTRY");
    platform::setHostExecutableOverride({});
}

void TstRegistro::handWrittenFileBesideHost()
{
    QFile f(m_dir->filePath(QStringLiteral("REGISTRO.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The first part of the key path is the section; the rest, joined to the value name by
    // backslashes, is the entry.
    f.write("[SOFTWARE]\nZel\\SiteWebCli\\IpSrvQrm=10.0.0.5:3050\n");
    f.close();

    QCOMPARE(Srv_registro::_sSiteWebCliKey(), QStringLiteral("SOFTWARE\\Zel\\SiteWebCli"));
    Srv_registro::TRegistry reg;
    QVERIFY(reg.OpenKey(Srv_registro::_sSiteWebCliKey(), false));
    QVERIFY(reg.ValueExists(QStringLiteral("IpSrvQrm")));
    QVERIFY(reg.ValueExists(QStringLiteral("IPSRVQRM"))); // the registry ignores letter case
    QCOMPARE(reg.ReadString(QStringLiteral("ipsrvqrm")), QStringLiteral("10.0.0.5:3050"));
    QVERIFY(!reg.ValueExists(QStringLiteral("IpServer")));
    // A missing value reads as an empty string and does not throw.
    QCOMPARE(reg.ReadString(QStringLiteral("IpServer")), QString());
    reg.CloseKey();
    // With the key closed, even a value found a moment ago is no longer visible.
    QVERIFY(!reg.ValueExists(QStringLiteral("IpSrvQrm")));
}

void TstRegistro::writeAndReadBack()
{
    // The folder "outro" does not exist yet; writing has to create it.
    const QString file = m_dir->filePath(QStringLiteral("outro/registro.ini"));
    qputenv("DELIVERY_REGISTRY", file.toUtf8());
    {
        Srv_registro::TRegistry reg;
        // Backslashes at either end are ignored: this is the same key that is reopened below
        // without them.
        QVERIFY(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zel\\SiteWebCli\\"), true));
        QVERIFY(!reg.ValueExists(QStringLiteral("IpSrvQrm")));
        // Comma and semicolon can have a meaning of their own in INI files, so they must come back
        // unchanged.
        reg.WriteString(QStringLiteral("IpSrvQrm"), QStringLiteral("192.168.0.10,extra;x:211"));
    }
    QVERIFY(QFile::exists(file));
    // The variable takes precedence over the file beside the host.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("REGISTRO.INI"))));
    Srv_registro::TRegistry again;
    QVERIFY(again.OpenKey(Srv_registro::_sSiteWebCliKey(), false));
    QCOMPARE(again.ReadString(QStringLiteral("IpSrvQrm")), QStringLiteral("192.168.0.10,extra;x:211"));
    // Writing a name in another case replaces the value instead of adding one.
    again.WriteString(QStringLiteral("IPSRVQRM"), QStringLiteral("1.2.3.4"));
    QCOMPARE(again.ReadString(QStringLiteral("IpSrvQrm")), QStringLiteral("1.2.3.4"));
}

void TstRegistro::missingKeyWithoutCreate()
{
    Srv_registro::TRegistry reg;
    QVERIFY(!reg.OpenKey(QStringLiteral("SOFTWARE\\Nada"), false));
    QVERIFY(!reg.ValueExists(QStringLiteral("IpSrvQrm")));
    // Writing needs an open key, and the failed OpenKey above left none.
    QVERIFY_THROWS_EXCEPTION(platform::Exception, reg.WriteString(QStringLiteral("X"), QStringLiteral("1")));
    QVERIFY(reg.OpenKey(QStringLiteral("SOFTWARE\\Nada"), true));
    QVERIFY(!reg.ValueExists(QStringLiteral("IpSrvQrm")));
}

QTEST_GUILESS_MAIN(TstRegistro)
#include "tst_registro.moc"
