// The delivery printing and the generic report: what reaches a network
// printer, a device and a CUPS queue, how failures come back, and the PDF.
#include "platform/CodePage.h"
#include "platform/HostPaths.h"
#include "suite/siblings/ImprimeEntrega.h"
#include "suite/siblings/RelatorioGenerico.h"
#include "tests/support/FaultyHttpPeer.h"
#include "tests/support/PrinterPeer.h"
#include "tests/support/ScriptedPresenter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A slip fragment with the control sequences and accents a real one carries.
const QString kSlip = QStringLiteral("Relatorio de Entrega\n\x1b"
                                     "FPedido   1001\x1b"
                                     "EC"
                                     "Consumidor: Jo\u00e3o Ara\u00fajo\n\x1b"
                                     "Ea\u00e7\u00e3o \u20ac5\n\n\n");
// The same in Windows-1252, written out byte by byte.
const QByteArray kBytes("Relatorio de Entrega\n\x1b"
                        "FPedido   1001\x1b"
                        "ECConsumidor: Jo\xe3o Ara\xfajo\n"
                        "\x1b"
                        "Ea\xe7\xe3o \x80"
                        "5\n\n\n");

// An unopenable file and an empty one both give an empty array, so a comparison with expected
// bytes fails cleanly in either case.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The port string alone selects the transport: host:port for a network printer, a path for a
// device, a "cups:" prefix for a queue. Slots ending in _data fill the table that QtTest feeds,
// row by row, to the slot of the same name.
class TstPrinters : public QObject {
    Q_OBJECT
private slots:
    void networkPrinterReceivesTheSlipBytes();
    void refusedOrMalformedPortsFailQuickly_data();
    void refusedOrMalformedPortsFailQuickly();
    void printerThatDoesNotTakeTheSlip_data();
    void printerThatDoesNotTakeTheSlip();
    void deviceReaderGoneMidSlip();
    void devicePathReceivesTheBytes();
    void cupsQueueGetsRawBytesThroughLp();
    void reportLines_data();
    void reportLines();
    void reportWritesAPdfUnderDados();
};

// QtTest keeps table cells as variants, so the enum has to be a known metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(PrinterPeer::Behaviour)

void TstPrinters::networkPrinterReceivesTheSlipBytes()
{
    PrinterPeer printer;
    QVERIFY(Pkg_Kbn07102::ImprimeEntrega(printer.address(), QStringLiteral("2"), kSlip, QStringLiteral("0000001001")));
    // The comparison covers the code page as well as delivery: the euro sign U+20AC must arrive as
    // the single byte 0x80, while the escape sequences pass through unchanged.
    QCOMPARE(printer.received(), kBytes);
}

void TstPrinters::refusedOrMalformedPortsFailQuickly_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("refused") << QStringLiteral("127.0.0.1:%1").arg(closedLocalPort());
    QTest::newRow("empty") << QString();
    // The largest TCP port is 65535. Cut to 16 bits, 70000 would become 4464, a valid port on
    // which something else might listen.
    QTest::newRow("port out of range") << QStringLiteral("127.0.0.1:70000");
    QTest::newRow("no port number") << QStringLiteral("127.0.0.1");
    QTest::newRow("device that does not exist") << QStringLiteral("/dev/nao-existe-lp9");
    // lp could take a name that begins with a dash as an option instead of a destination.
    QTest::newRow("queue that reads as an option") << QStringLiteral("cups:-oFile=/etc/passwd");
    // This has neither a port number, a path nor the "cups:" prefix, so no transport applies.
    QTest::newRow("windows port name") << QStringLiteral("LPT1");
}

void TstPrinters::refusedOrMalformedPortsFailQuickly()
{
    QFETCH(QString, port);
    QElapsedTimer t;
    t.start();
    QVERIFY(!Pkg_Kbn07102::ImprimeEntrega(port, QStringLiteral("2"), kSlip, QStringLiteral("1")));
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
}

void TstPrinters::printerThatDoesNotTakeTheSlip_data()
{
    QTest::addColumn<PrinterPeer::Behaviour>("behaviour");
    QTest::addColumn<int>("size");
    // Bytes in the socket buffer are not on paper: a slip of some size that
    // the printer stops taking, or hangs up on, is not reported printed.
    QTest::newRow("accepts and stalls, 64 KiB slip") << PrinterPeer::Behaviour::Stalls << 64 * 1024;
    // Far more than the socket buffers hold, so the sender is blocked with data left over. The 64
    // KiB slip may fit in them whole, and then successful writes prove nothing about the printer.
    QTest::newRow("accepts and stalls, 64 MiB") << PrinterPeer::Behaviour::Stalls << 64 * 1024 * 1024;
    QTest::newRow("hangs up mid-slip") << PrinterPeer::Behaviour::HangsUp << 64 * 1024;
}

void TstPrinters::printerThatDoesNotTakeTheSlip()
{
    QFETCH(PrinterPeer::Behaviour, behaviour);
    QFETCH(int, size);
    PrinterPeer printer(behaviour);
    QElapsedTimer t;
    t.start();
    // This call takes ready bytes, so the size on the wire is exactly the row's size, with no text
    // conversion before it.
    const bool ok = Pkg_Kbn07102::enviaParaPorta(printer.address(), QByteArray(size, 'x'), QStringLiteral("Entrega"));
    const qint64 elapsed = t.elapsed();
    QVERIFY(!ok);
    // kPrazoMs bounds the whole send, not each write; the extra 1500 ms allows for a slow machine.
    QVERIFY2(elapsed < Pkg_Kbn07102::kPrazoMs + 1500, qPrintable(QString::number(elapsed)));
}

void TstPrinters::deviceReaderGoneMidSlip()
{
    // The reader of a pipe goes away after 100 bytes: the next write would
    // raise SIGPIPE and end the program.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("usb-lp"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Without O_NONBLOCK, opening a pipe for reading waits until a writer appears, and here the
    // writer only comes later on this same thread.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    std::thread reader([fd] {
        // The descriptor is non-blocking, so a read before any data came would return at once and
        // close the pipe too early. The 5 second limit lets the thread end, and the join return,
        // even if nothing is ever written.
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 5000);
        char buf[100];
        (void)::read(fd, buf, sizeof buf);
        ::close(fd);
    });
    // 1 MiB is more than a pipe holds by default (64 KiB on Linux), so bytes are still unsent when
    // the reader closes. A short slip would fit whole and the loss would go unnoticed.
    const bool ok = Pkg_Kbn07102::enviaParaPorta(fifo, QByteArray(1024 * 1024, 'x'), QStringLiteral("Entrega"));
    // Join before checking: a failed QVERIFY returns from the function, and destroying a thread
    // that is still joinable ends the program.
    reader.join();
    QVERIFY(!ok);
}

void TstPrinters::devicePathReceivesTheBytes()
{
    // A device stands in as a named pipe; a regular file or a missing path is
    // neither written nor created.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("lp0"));
    QVERIFY(!Pkg_Kbn07102::ImprimeEntrega(missing, QStringLiteral("2"), kSlip, QStringLiteral("1")));
    QVERIFY(!QFile::exists(missing));

    const QString file = dir.filePath(QStringLiteral("notas.txt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QVERIFY(!Pkg_Kbn07102::ImprimeEntrega(file, QStringLiteral("2"), kSlip, QStringLiteral("1")));
    // Unchanged content rules out truncation and appending, which the return value alone would not
    // show.
    QCOMPARE(readAll(file), QByteArray("keep me"));

    const QString fifo = dir.filePath(QStringLiteral("usb-lp"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opened for both reading and writing, the pipe needs no other party on Linux and keeps its
    // content after the printing call closes its own end. That lets one thread write first and
    // read afterwards.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QVERIFY(Pkg_Kbn07102::ImprimeEntrega(fifo, QStringLiteral("2"), kSlip, QStringLiteral("1")));
    QByteArray got(4096, '\0');
    const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
    ::close(reader);
    QVERIFY(n > 0);
    // Cut to the count actually read, or the zero padding up to 4096 would break the comparison.
    got.resize(n);
    QCOMPARE(got, kBytes);
}

void TstPrinters::cupsQueueGetsRawBytesThroughLp()
{
    // An lp of our own on the PATH records its arguments and what it reads.
    QTemporaryDir dir;
    const QString lp = dir.filePath(QStringLiteral("lp"));
    {
        QFile f(lp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes each argument on a line of its own to "args" and copies its standard
        // input to "job".
        f.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/args'\ncat > '%1/job'\n").arg(dir.path()).toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    // Our folder goes first so that this lp is found before the system's; the old path stays
    // because the script needs cat.
    qputenv("PATH", dir.path().toUtf8() + ':' + oldPath);
    const bool ok = Pkg_Kbn07102::ImprimeEntrega(QStringLiteral("cups:Cozinha_1"), QStringLiteral("2"), kSlip,
                                                 QStringLiteral("0000001001"));
    // Restored before the first check, since a failing one returns and would leave the changed
    // PATH to the later tests.
    qputenv("PATH", oldPath);
    QVERIFY(ok);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("job"))), kBytes);
    // One line per argument shows that the title, "Entrega" plus the delivery number, is passed as
    // a single argument despite its space.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("args"))),
             QByteArray("-d\nCozinha_1\n-o\nraw\n-t\nEntrega 0000001001\n"));
}

void TstPrinters::reportLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // ESC F loses two characters and ESC E three, so "ESC E, two spaces, END" keeps one space. A
    // line break right after ESC E is not taken as the switch byte: it still ends its line, hence
    // the empty entry before "X".
    QTest::newRow("escape sequences dropped, with the switch byte of ESC E")
        << QStringLiteral("\x1b"
                          "FPedido\x1b"
                          "ECConsumidor\n\x1b"
                          "E  END\n\x1b"
                          "E\nX")
        << QStringList{QStringLiteral("PedidoConsumidor"), QStringLiteral(" END"), QString(), QStringLiteral("X")};
    QTest::newRow("other controls dropped, CR LF one break")
        << QStringLiteral("x\r\n\x07y\x0c") << QStringList{QStringLiteral("x"), QStringLiteral("y")};
    // Stops are 8 columns apart: "ab" fills two, so the tab becomes six spaces.
    QTest::newRow("tab to the next stop") << QStringLiteral("ab\tc") << QStringList{QStringLiteral("ab      c")};
    QTest::newRow("inner empty line kept, trailing ones dropped")
        << QStringLiteral("a\n\nb\n\n\n") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("accents kept") << QStringLiteral("S\u00e3o Jo\u00e3o")
                                  << QStringList{QStringLiteral("S\u00e3o Jo\u00e3o")};
}

void TstPrinters::reportLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(Pkg_Kbn07101::linhasDoRelatorio(text), lines);
}

void TstPrinters::reportWritesAPdfUnderDados()
{
    QTemporaryDir dir;
    ScopedPresenter presenter;
    // The report folder is derived from the host's location, so this keeps the output inside the
    // temporary folder.
    platform::setHostExecutableOverride(dir.path(), QStringLiteral("ZelHost"));
    QString slip;
    for (int i = 0; i < 90; ++i) // more than one page
        slip += QStringLiteral("Linha %1 do relatorio\n").arg(i);
    Pkg_Kbn07101::Relatorio_Generico(QStringLiteral("1"), QStringLiteral("0001"), QStringLiteral("../001"),
                                     kSlip + slip, QStringLiteral("BE0123"), 0);
    // Process-wide state, so it is reset before any check can leave the function.
    platform::setHostExecutableOverride({});

    const QString pdf = Pkg_Kbn07101::ultimoRelatorio();
    QCOMPARE(QFileInfo(pdf).absolutePath(), dir.path() + QStringLiteral("/Dados/Relatorios"));
    // The dots and the slash of "../001" each become an underscore, giving "___001"; with the
    // separator before it that makes four. The number therefore cannot lead the path out of the
    // folder.
    QVERIFY2(QFileInfo(pdf).fileName().startsWith(QLatin1String("Relatorio_0001____001_")), qPrintable(pdf));
    const QByteArray bytes = readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // The page tree's count. The slip gives 5 lines, two of them empty, and the loop 90, so 95
    // lines have to take exactly two pages.
    QVERIFY(bytes.contains("/Count 2"));
    // The message below appears only without a default printer; the PDF checks come first so that
    // they run on every machine.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the report went to it");
    QCOMPARE(presenter->texts(),
             QStringList{QStringLiteral("Não há impressora padrão definida. O relatório foi gravado em %1.")
                             .arg(QDir::toNativeSeparators(pdf))});
    QCOMPARE(presenter->last().tipo, 0);
}

QTEST_MAIN(TstPrinters)
#include "tst_printers.moc"
