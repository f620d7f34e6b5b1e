// Where the host keeps its data: beside the executable when that folder is
// writable, else (and always in the folder the package installs) in the
// user's data folder.
#include "platform/HostPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace platform;

class TestHostPaths : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        setHostExecutableOverride(QString());
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", m_home);
    }

    void initTestCase() { m_home = qgetenv("HOME"); }

    void userDataFolder_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << "/srv/dados" << "/home/caixa" << "/srv/dados/zelhost";
        QTest::newRow("no XDG_DATA_HOME") << "" << "/home/caixa" << "/home/caixa/.local/share/zelhost";
        // A relative value is not a base directory: ignored.
        QTest::newRow("relative XDG_DATA_HOME") << "dados" << "/home/caixa" << "/home/caixa/.local/share/zelhost";
    }

    void userDataFolder()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        if (xdg.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg.toLocal8Bit());
        qputenv("HOME", home.toLocal8Bit());
        QCOMPARE(platform::userDataFolder(), expected);
    }

    void writableFolderKeepsDataBesideTheHost()
    {
        QTemporaryDir loja;
        QVERIFY(loja.isValid());
        setHostExecutableOverride(loja.path());
        QCOMPARE(hostDataFolder(), loja.path());
        QCOMPARE(hostFilePath(QStringLiteral("Dados/demo.db")), loja.path() + QStringLiteral("/Dados/demo.db"));
    }

    void folderNotWritableUsesTheUserDataFolder()
    {
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        qputenv("XDG_DATA_HOME", (raiz.path() + QStringLiteral("/xdg")).toLocal8Bit());
        const QString esperado = raiz.path() + QStringLiteral("/xdg/zelhost");

        // A folder that is not there cannot take files.
        setHostExecutableOverride(raiz.path() + QStringLiteral("/nao-existe"));
        QCOMPARE(hostDataFolder(), esperado);
        QCOMPARE(hostFilePath(QStringLiteral("PARAMETROSZEL.CDS")), esperado + QStringLiteral("/PARAMETROSZEL.CDS"));

        // Root writes anywhere: the permission check means something only
        // for another user.
        if (::geteuid() != 0) {
            const QString somenteLeitura = raiz.path() + QStringLiteral("/bin");
            QVERIFY(QDir().mkpath(somenteLeitura));
            QVERIFY(QFile::setPermissions(somenteLeitura, QFile::ReadOwner | QFile::ExeOwner));
            setHostExecutableOverride(somenteLeitura);
            QCOMPARE(hostDataFolder(), esperado);
            QFile::setPermissions(somenteLeitura, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    void installedFolderAlwaysUsesTheUserDataFolder()
    {
        const QString instalada = installedHostFolder();
        if (instalada.isEmpty())
            QSKIP("built without an install folder");
        QVERIFY(instalada.startsWith(QStringLiteral("/usr/")));
        qputenv("XDG_DATA_HOME", "/srv/dados");
        setHostExecutableOverride(instalada);
        // Even when the folder exists and root could write there.
        QCOMPARE(hostDataFolder(), QStringLiteral("/srv/dados/zelhost"));
    }

private:
    QByteArray m_home;
};

QTEST_GUILESS_MAIN(TestHostPaths)
#include "tst_hostpaths.moc"
