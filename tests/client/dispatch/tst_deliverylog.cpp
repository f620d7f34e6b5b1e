// The delivery log: one file a day beside the host executable, its folder made
// on the first line, lines appended in the code page, failures raised.
#include "client/dispatch/LogControleEntrega.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"
#include "tests/support/HostileText.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives "<ausente>", so a missing log is not mistaken for an empty
// one.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

} // namespace

// init and cleanup run around each test function and each data row, so every case starts with a
// new host folder and no log.
class TstDeliveryLog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstLineOfADayCreatesFolderAndFile();
    void exportedByBothNames_data();
    void exportedByBothNames();
    void unwritableFolderRaises();
    void dataStaysOnItsLine_data();
    void dataStaysOnItsLine();

private:
    std::unique_ptr<QTemporaryDir> host;
};

void TstDeliveryLog::init()
{
    host = std::make_unique<QTemporaryDir>();
    platform::setHostExecutableOverride(host->path(), QStringLiteral("ZelHost"));
    platform::setRegionalFormats(platform::fallbackRegionalFormats());
}

void TstDeliveryLog::cleanup()
{
    // Cleared first, so that the override does not point at a folder already deleted with the
    // QTemporaryDir.
    platform::setHostExecutableOverride({});
    host.reset();
}

void TstDeliveryLog::firstLineOfADayCreatesFolderAndFile()
{
    // Asking for the log creates nothing on disk; the folder check below runs before the first
    // line is written.
    const DailyLog& log = Cli_trk04510::logEntrega();
    QVERIFY(!QDir(host->filePath(QStringLiteral("Dados"))).exists());

    log.escreve(QStringLiteral("Chegada às 9h"), QDateTime(QDate(2024, 12, 17), QTime(9, 5, 3)));
    // escreve keeps the line break as it stands, so this entry takes two lines in the file. The
    // escaping checked in dataStaysOnItsLine is expected of LogControleEntrega.
    log.escreve(QStringLiteral("linha 1\nlinha 2"), QDateTime(QDate(2024, 12, 17), QTime(23, 59, 59)));
    // A second later it is another day: another file, no time at midnight.
    log.escreve(QString(), QDateTime(QDate(2024, 12, 18), QTime(0, 0, 0)));

    const QString pasta = host->filePath(QStringLiteral("Dados/LogTrk4510"));
    // Day, month and two-digit year name the file: 17 December 2024 gives 171224.
    QCOMPARE(QDir(pasta).entryList(QDir::Files), (QStringList{"LogEntrega171224.txt", "LogEntrega181224.txt"}));
    // "à" is the single byte E0 here; UTF-8 would give two. The second entry follows the first, so
    // the file was appended to, not rewritten.
    QCOMPARE(conteudo(pasta + QStringLiteral("/LogEntrega171224.txt")),
             QByteArray("17/12/2024 09:05:03 - Chegada \xE0s 9h\n"
                        "17/12/2024 23:59:59 - linha 1\nlinha 2\n"));
    QCOMPARE(conteudo(pasta + QStringLiteral("/LogEntrega181224.txt")), QByteArray("18/12/2024 - \n"));
}

void TstDeliveryLog::exportedByBothNames_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("plain") << "LogControleEntrega";
    QTest::newRow("unit-qualified") << "Cli_trk04510.LogControleEntrega";
}

void TstDeliveryLog::exportedByBothNames()
{
    QFETCH(QString, nome);
    QLibrary modulo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PKG_TRK04510.so")));
    QVERIFY2(modulo.load(), qPrintable(modulo.errorString()));
    using LogFn = void (*)(const QString&);
    // The unit-qualified name holds a dot and is no C++ identifier, so it has to be looked up as a
    // string. The compiler cannot check this cast: LogFn must match the exported signature.
    const auto escreve = reinterpret_cast<LogFn>(modulo.resolve(nome.toLatin1().constData()));
    QVERIFY2(escreve, qPrintable(modulo.errorString()));

    escreve(QStringLiteral("Informar chegada do entregador"));

    // The module adds the current time itself, so just the end of the line is compared. The check
    // passes only if the loaded module and this process agree on the log's path.
    const QString arquivo = Cli_trk04510::logEntrega().caminhoArquivo(QDate::currentDate());
    QVERIFY(conteudo(arquivo).endsWith(" - Informar chegada do entregador\n"));
}

void TstDeliveryLog::unwritableFolderRaises()
{
    // "Dados" is a file: neither the folder nor the log can be made.
    QFile bloqueio(host->filePath(QStringLiteral("Dados")));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    try {
        Cli_trk04510::LogControleEntrega(QStringLiteral("Informar chegada do entregador"));
        QFAIL("the line was reported written");
    } catch (const platform::Exception& erro) {
        QVERIFY2(erro.message().contains(QStringLiteral("LogEntrega")), qPrintable(erro.message()));
    }
}

void TstDeliveryLog::dataStaysOnItsLine_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("noLog");
    for (const HostileText& h : hostileTexts())
        QTest::newRow(h.nome) << h.valor << h.noLog;
}

// An order number from the database holding a line break or a printer
// command: the step's line says so, escaped, and no other line appears.
void TstDeliveryLog::dataStaysOnItsLine()
{
    QFETCH(QString, valor);
    QFETCH(QString, noLog);
    // Set before the write, so the line and the expected toCodePage bytes come from the same code
    // page.
    platform::setCodePageName(QStringLiteral("windows-1252"));
    Cli_trk04510::LogControleEntrega(QStringLiteral("Processa pedido: ") + valor);

    const QByteArray linha = conteudo(Cli_trk04510::logEntrega().caminhoArquivo(QDate::currentDate()));
    // The single line break is the one that ends the line; one carried over from valor would make
    // it two.
    QCOMPARE(linha.count('\n'), 1);
    QVERIFY2(linha.endsWith(" - Processa pedido: " + platform::toCodePage(noLog) + '\n'), linha.constData());
    // uchar matters for accented bytes: E0 is 224, but as a signed char it is -32 and would fail
    // the 0x20 check.
    for (const char c : linha)
        QVERIFY2((uchar(c) >= 0x20 && c != 0x7F) || c == '\n', linha.toHex(' ').constData());
}

QTEST_MAIN(TstDeliveryLog)
#include "tst_deliverylog.moc"
