// The integration log: the delivery log's daily file in its own folder and
// with its own prefix; a text with line breaks is written as it is. And the
// courier operations' exported names.
#include "client/integrations/CourierIntegrations.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Loads the built module at run time and looks its functions up by exported name, as a caller that
// does not link to it would. Each test gets a temporary host folder, so the log test finds just
// the file its own two calls wrote.
class tst_integrationlog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> host;

    // One static library object serves all the tests; calling load() again on a loaded library
    // simply succeeds.
    static QLibrary& modulo()
    {
        static QLibrary lib(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PKG_TRK04510.so")));
        return lib;
    }

private slots:
    void init()
    {
        host = std::make_unique<QTemporaryDir>();
        platform::setHostExecutableOverride(host->path(), QStringLiteral("ZelHost"));
        // Log lines start with a date in the regional format, so a fixed format keeps the pattern
        // below independent of the machine.
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        QVERIFY2(modulo().load(), qPrintable(modulo().errorString()));
    }
    void cleanup()
    {
        // The override is lifted before the folder it points to is deleted.
        platform::setHostExecutableOverride({});
        host.reset();
    }

    // Two calls through the two exported names append to the day's file in order.
    void documentThenUrl()
    {
        using LogFn = void (*)(const QString&);
        const auto plain = reinterpret_cast<LogFn>(modulo().resolve("LogRoteirizador"));
        // A name with a dot cannot be a C++ identifier, so this export can be reached only by its
        // string.
        const auto qualified = reinterpret_cast<LogFn>(modulo().resolve("Cli_trk04510.LogRoteirizador"));
        QVERIFY(plain && qualified);
        const QDateTime antes = QDateTime::currentDateTime();
        plain(QStringLiteral("<?xml version=\"1.0\"?>\r\n<root><Name>João</Name></root>\r\n"));
        qualified(QStringLiteral("http://127.0.0.1:8090/roteirizador/"));

        const QString pasta = host->filePath(QStringLiteral("Dados/Roteirizador"));
        // Day, month and two-digit year: 5 March 2024 gives Roteirizador050324.txt.
        const QString nome = QStringLiteral("Roteirizador") + antes.date().toString(QStringLiteral("ddMMyy"))
                             + QStringLiteral(".txt");
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{nome});
        QVERIFY(!QDir(host->filePath(QStringLiteral("Dados/LogTrk4510"))).exists());
        QFile file(pasta + QLatin1Char('/') + nome);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray texto = file.readAll();
        // The log adds one line feed after each text. The first text ends in its own CR LF, hence
        // the CR LF LF before the second entry.
        const QRegularExpression linhas(QStringLiteral(
            "^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)? - <\\?xml version=\"1.0\"\\?>\r\n<root><Name>Jo\u00e3o</Name></root>\r\n\n"
            "\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)? - http://127.0.0.1:8090/roteirizador/\n$"));
        // In Windows-1252 "ã" is a single byte, which Latin-1 decodes to the same letter. A UTF-8
        // file would give two characters there and fail the match.
        QVERIFY2(linhas.match(QString::fromLatin1(texto)).hasMatch(), texto.constData());   // Windows-1252 bytes
    }

    void operationsExported_data()
    {
        QTest::addColumn<QString>("nome");
        for (const char* n : {"EnviarPedidoLoggi", "EnviarPedidoRot"}) {
            QTest::newRow(n) << QString::fromLatin1(n);
            // QTest copies the row name, so passing a temporary string is fine.
            QTest::newRow(qPrintable(QStringLiteral("Cli_trk04510.") + QLatin1String(n)))
                << QStringLiteral("Cli_trk04510.") + QLatin1String(n);
        }
    }

    void operationsExported()
    {
        QFETCH(QString, nome);
        QVERIFY2(modulo().resolve(nome.toLatin1().constData()), qPrintable(modulo().errorString()));
    }
};

QTEST_MAIN(tst_integrationlog)
#include "tst_integrationlog.moc"
