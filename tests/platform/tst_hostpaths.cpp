// Where the host keeps its data: beside the executable when that folder is
// writable, else (and always in the folder the package installs) in the
// user's data folder. Its settings files are read beside the executable
// whenever they are there.
#include "platform/HostPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace platform;

// Checks which folder the host's files resolve to, by setting HOME, XDG_DATA_HOME and the
// executable override and then asking for the paths. Those settings belong to the whole process,
// so initTestCase() keeps the original HOME and cleanup() undoes the changes after a test or data
// row. Hosts that need real folders get them inside temporary directories. The permission cases
// depend on who runs the suite: root takes on another user id for the lookup and returns, while an
// ordinary user narrows the folder's mode.
class TestHostPaths : public QObject {
    Q_OBJECT

private slots:
    // Runs after a failed test too. XDG_DATA_HOME is removed and not put back to its earlier
    // value, so a test that needs it has to set it.
    void cleanup()
    {
        setHostExecutableOverride(QString());
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", m_home);
    }

    // Runs once before the tests, which is the last moment HOME still has its original value.
    void initTestCase() { m_home = qgetenv("HOME"); }

    void userDataFolder_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << "/srv/dados"
                                       << "/home/caixa"
                                       << "/srv/dados/zelhost";
        // The empty text stands for a variable that is not set at all; userDataFolder() unsets it
        // for this row.
        QTest::newRow("no XDG_DATA_HOME") << ""
                                          << "/home/caixa"
                                          << "/home/caixa/.local/share/zelhost";
        // A relative value is not a base directory: ignored.
        QTest::newRow("relative XDG_DATA_HOME") << "dados"
                                                << "/home/caixa"
                                                << "/home/caixa/.local/share/zelhost";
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
        // Qualified because the slot's own name hides the free function here.
        QCOMPARE(platform::userDataFolder(), expected);
    }

    void writableFolderKeepsDataBesideTheHost()
    {
        QTemporaryDir loja;
        QVERIFY(loja.isValid());
        // QTemporaryDir creates its folder with write access for the owner, so this host may keep
        // its data beside itself.
        setHostExecutableOverride(loja.path());
        QCOMPARE(hostDataFolder(), loja.path());
        QCOMPARE(hostFilePath(QStringLiteral("Dados/demo.db")), loja.path() + QStringLiteral("/Dados/demo.db"));
    }

    void folderNotWritableUsesTheUserDataFolder()
    {
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // Points the user's data folder into the temporary directory, so the expected path does
        // not depend on the account running the suite.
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
            // Read and search permission without write: the folder exists and can be entered, but
            // takes no new files.
            QVERIFY(QFile::setPermissions(somenteLeitura, QFile::ReadOwner | QFile::ExeOwner));
            setHostExecutableOverride(somenteLeitura);
            QCOMPARE(hostDataFolder(), esperado);
            QFile::setPermissions(somenteLeitura, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    void installedFolderAlwaysUsesTheUserDataFolder()
    {
        // Empty when the build was given no install folder; there is then no path to test.
        const QString instalada = installedHostFolder();
        if (instalada.isEmpty())
            QSKIP("built without an install folder");
        QVERIFY(instalada.startsWith(QStringLiteral("/usr/")));
        qputenv("XDG_DATA_HOME", "/srv/dados");
        setHostExecutableOverride(instalada);
        // Even when the folder exists and root could write there.
        QCOMPARE(hostDataFolder(), QStringLiteral("/srv/dados/zelhost"));
    }

    // The host's folder as a store's operator (never root) meets it: the
    // suite's own settings files beside a host that may not write there.
    void settingsFilesAreReadBesideTheHost_data()
    {
        // writable says whether the process doing the lookup may write in the host's folder,
        // beside and inDataFolder where the files exist, and expectBeside which of the two folders
        // the returned paths must name.
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("inDataFolder");
        QTest::addColumn<bool>("expectBeside");
        QTest::newRow("writable, beside") << true << true << false << true;
        // With no file anywhere, a writable host folder is also the data folder, so the path still
        // points there.
        QTest::newRow("writable, none") << true << false << false << true;
        QTest::newRow("read-only, beside") << false << true << false << true;
        QTest::newRow("read-only, beside and in the data folder") << false << true << true << true;
        QTest::newRow("read-only, in the data folder only") << false << false << true << false;
        // A path is returned even when neither place has the file: the one in the data folder.
        QTest::newRow("read-only, none") << false << false << false << false;
    }

    void settingsFilesAreReadBesideTheHost()
    {
        QFETCH(bool, writable);
        QFETCH(bool, beside);
        QFETCH(bool, inDataFolder);
        QFETCH(bool, expectBeside);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // QTemporaryDir gives access to its owner alone. The other user id must pass through this
        // folder to reach bin, so group and others get read and search.
        QVERIFY(QFile::setPermissions(raiz.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                       | QFile::ExeOther));
        const QString host = raiz.path() + QStringLiteral("/bin");
        const QString dados = raiz.path() + QStringLiteral("/xdg/zelhost");
        QVERIFY(QDir().mkpath(host));
        QVERIFY(QDir().mkpath(dados));
        qputenv("XDG_DATA_HOME", (raiz.path() + QStringLiteral("/xdg")).toLocal8Bit());
        for (const QString& nome :
             {QStringLiteral("PARAMETROSZEL.CDS"), QStringLiteral("ZEL.INI"), QStringLiteral("REGISTRO.INI")}) {
            // Opening for writing creates an empty file, closed again at once; its existence is
            // what matters here, not its content.
            if (beside)
                QVERIFY(QFile(host + u'/' + nome).open(QIODevice::WriteOnly));
            if (inDataFolder)
                QVERIFY(QFile(dados + u'/' + nome).open(QIODevice::WriteOnly));
        }
        // Writable by its owner only; the operator is someone else.
        QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        setHostExecutableOverride(host);
        const bool asOperator = !writable;
        if (asOperator) {
            // Real and effective: the writable check asks for the real one.
            if (::geteuid() == 0)
                QVERIFY(::setresuid(65534, 65534, 0) == 0);
            else
                QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::ExeOwner));
        }
        // The answers are collected now and compared after the ids are back: a failing QCOMPARE
        // returns at once and would leave the process under the other user id.
        QStringList vistos;
        const QString dataFolder = hostDataFolder();
        for (const QString& nome :
             {QStringLiteral("PARAMETROSZEL.CDS"), QStringLiteral("ZEL.INI"), QStringLiteral("REGISTRO.INI")})
            vistos << hostSettingsFile(nome);
        if (asOperator) {
            // A saved id of 0 means the ids were switched above. A run by an ordinary user has
            // another saved id and skips this step.
            if (::getresuid(&m_real, &m_effective, &m_saved) == 0 && m_saved == 0)
                QVERIFY(::setresuid(0, 0, 0) == 0);
            QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // What the host writes goes where it can.
        QCOMPARE(dataFolder, writable ? host : dados);
        const QString pasta = expectBeside ? host : dados;
        QCOMPARE(vistos, QStringList({pasta + QStringLiteral("/PARAMETROSZEL.CDS"), pasta + QStringLiteral("/ZEL.INI"),
                                      pasta + QStringLiteral("/REGISTRO.INI")}));
    }

private:
    QByteArray m_home;
    // Filled by getresuid() after the lookup; m_saved decides whether root can be taken back.
    uid_t m_real = 0, m_effective = 0, m_saved = 0;
};

QTEST_GUILESS_MAIN(TestHostPaths)
#include "tst_hostpaths.moc"
