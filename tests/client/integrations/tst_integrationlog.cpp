// The integration log: the delivery log's daily file in its own folder and
// with its own prefix; a text with line breaks is written as it is, while
// the store's data in the routing document and its URL stay on their lines.
// And the courier operations' exported names.
#include "client/integrations/CourierIntegrations.h"
#include "platform/CodePage.h"
#include "platform/ControlCharacters.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "tests/support/HostileText.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The value as an SQLite expression, control characters through char().
QString sqlTexto(const QString& valor)
{
    QStringList partes{QStringLiteral("''")};
    QString literal;
    const auto fechaLiteral = [&] {
        if (!literal.isEmpty())
            partes << u'\'' + literal.replace(u'\'', QStringLiteral("''")) + u'\'';
        literal.clear();
    };
    for (const QChar c : valor) {
        if (platform::isControlCharacter(c)) {
            fechaLiteral();
            partes << QStringLiteral("char(%1)").arg(c.unicode());
        } else {
            literal += c;
        }
    }
    fechaLiteral();
    return u'(' + partes.join(QStringLiteral(" || ")) + u')';
}

} // namespace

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
        const auto qualified = reinterpret_cast<LogFn>(modulo().resolve("Cli_trk04510.LogRoteirizador"));
        QVERIFY(plain && qualified);
        const QDateTime antes = QDateTime::currentDateTime();
        plain(QStringLiteral("<?xml version=\"1.0\"?>\r\n<root><Name>João</Name></root>\r\n"));
        qualified(QStringLiteral("http://127.0.0.1:8090/roteirizador/"));

        const QString pasta = host->filePath(QStringLiteral("Dados/Roteirizador"));
        const QString nome = QStringLiteral("Roteirizador") + antes.date().toString(QStringLiteral("ddMMyy"))
                             + QStringLiteral(".txt");
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{nome});
        QVERIFY(!QDir(host->filePath(QStringLiteral("Dados/LogTrk4510"))).exists());
        QFile file(pasta + QLatin1Char('/') + nome);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray texto = file.readAll();
        const QRegularExpression linhas(QStringLiteral(
            "^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)? - <\\?xml version=\"1.0\"\\?>\r\n<root><Name>Jo\u00e3o</Name></root>\r\n\n"
            "\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)? - http://127.0.0.1:8090/roteirizador/\n$"));
        QVERIFY2(linhas.match(QString::fromLatin1(texto)).hasMatch(), texto.constData()); // Windows-1252 bytes
    }

    void storeDataStaysOnItsLines_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<QString>("noLog");
        for (const HostileText& h : hostileTexts())
            QTest::newRow(h.nome) << h.valor << h.impresso << h.noLog;
    }

    // The customer, the product and the store's URL hold what the table
    // says: the document carries the printable text (what goes to the
    // integrator too), the URL's line shows it escaped, and the log has the
    // document's own two line ends, its empty line and the URL's, no more.
    void storeDataStaysOnItsLines()
    {
        QFETCH(QString, valor);
        QFETCH(QString, impresso);
        QFETCH(QString, noLog);
        platform::setCodePageName(QStringLiteral("windows-1252"));
        namespace IO = IntegrationOrders;
        ScreenFixture f(QVariantMap{}, IO::sql() + IO::entregadorRoteirizador());
        ScriptedSiblings irmaos;
        const QString v = sqlTexto(valor);
        f.executaSql(QStringLiteral("UPDATE CONSUMIDOR SET NMCONSUMIDOR = %1, DSENDECONS = %1;"
                                    "UPDATE PRODUTO SET NMPRODUTO = %1 WHERE CDPRODUTO = '100';"
                                    "UPDATE LOJA SET CDURLROT = 'http://127.0.0.1:9/rot' || %1;")
                         .arg(v));
        Cli_trk04510::EnviarPedidoRot(IO::kFilial, IO::kLoja, IO::kComanda, QStringLiteral("S"));

        QFile arquivo(f.pastaHost() + QStringLiteral("/Dados/Roteirizador/Roteirizador")
                      + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt"));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray bytes = arquivo.readAll();
        QCOMPARE(bytes.count('\n'), 4);
        QCOMPARE(bytes.count('\r'), 2);
        for (const char c : bytes)
            QVERIFY2(uchar(c) >= 0x20 ? c != 0x7F : c == '\r' || c == '\n', bytes.toHex(' ').constData());
        const QString log = platform::fromCodePage(bytes);
        for (const char* elemento : {"Usuario", "Rua", "Descricao"}) {
            const QString e = QLatin1String(elemento);
            QVERIFY2(log.contains(u'<' + e + u'>' + impresso + QStringLiteral("</") + e + u'>'), qPrintable(log));
        }
        QVERIFY2(log.endsWith(QStringLiteral(" - http://127.0.0.1:9/rot") + noLog + u'\n'), qPrintable(log));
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
