// The print button against printers that fail, through the real printing
// package: each failure is told once, the screen shows the wait while the
// printer is waited for (and not after), and the next slip prints.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/CodePage.h"
#include "platform/Formats.h"
#include "suite/siblings/ImprimeEntrega.h"
#include "suite/siblings/RelatorioGenerico.h"
#include "tests/support/FaultyHttpPeer.h"
#include "tests/support/PrinterPeer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

const QString kErroImpressora = QStringLiteral("Erro na impressão da impressora não fiscal");

// Order 1001 with 600 more items: a slip of tens of kilobytes, more than a
// stalled printer's receive window can swallow.
QString slipLongo()
{
    return QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO ITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, NRSEQPRODCOMIT, CDPRODUTO, "
        "QTPRODVEND, VRUNITVEND, VRDESITVEND, DSOBSPEDDIGITA) "
        "SELECT '0001', '001', '0000000101', printf('%03d', 100 + i), printf('%03d', 100 + i), '300', 1, 12, 0, "
        "'Sem gelo, entregar junto com a pizza' FROM n;");
}

struct Impressao {
    int esperasDurante = -1; // the presenter's wait depth while the printer is waited for
    Qt::CursorShape cursorDurante = Qt::ArrowCursor;
    QByteArray bytes; // what the package was given, in the printer's code page
};

} // namespace

class TstPrintFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    std::unique_ptr<ScriptedSiblings> irmaos;
    TfrmControleSaidaEnt* tela = nullptr;
    Impressao ultima;

private slots:
    void initTestCase()
    {
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        platform::setCodePageName(QStringLiteral("windows-1252"));
    }

    void init()
    {
        f = std::make_unique<ScreenFixture>();
        f->carregaDadosDemo();
        f->executaSql(slipLongo());
        irmaos = std::make_unique<ScriptedSiblings>();
        // The real package, watched: the wait must be up while it works.
        Siblings::ImprimeEntrega = [this](const QString& porta, const QString& tipo, const QString& texto,
                                          const QString& nrPedido) {
            ultima.esperasDurante = f->presenter->waitDepth;
            if (const QCursor* cursor = QApplication::overrideCursor())
                ultima.cursorDurante = cursor->shape();
            ultima.bytes = platform::toCodePage(texto);
            return Pkg_Kbn07102::ImprimeEntrega(porta, tipo, texto, nrPedido);
        };
        Siblings::Relatorio_Generico = [this](const QString& esquema, const QString& filial, const QString& caixa,
                                              const QString& texto, const QString& serie, int zero) {
            ultima.esperasDurante = f->presenter->waitDepth;
            Pkg_Kbn07101::Relatorio_Generico(esquema, filial, caixa, texto, serie, zero);
        };
        tela = f->criaEMostraTela();
        QVERIFY(tela->cdsConfigComanda->recordCount() > 0);
        tela->CdPortImpNf7.clear();
        tela->IdTipoImpNf3 = QStringLiteral("2");
    }

    void cleanup()
    {
        tela = nullptr;
        irmaos.reset();
        f.reset();
        ultima = {};
    }

    void failingPrinter_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("refused") << "refused";
        QTest::newRow("accepts and stalls") << "stalls";
        QTest::newRow("closed mid-write") << "hangs up";
        QTest::newRow("device path gone") << "device gone";
    }

    void failingPrinter()
    {
        QFETCH(QString, fault);
        std::unique_ptr<PrinterPeer> impressora;
        QTemporaryDir pasta;
        if (fault == QLatin1String("refused")) {
            tela->CdPortImpNf3 = QStringLiteral("127.0.0.1:%1").arg(closedLocalPort());
        } else if (fault == QLatin1String("device gone")) {
            // The USB printer was unplugged: its device node is no more.
            const QString dispositivo = pasta.filePath(QStringLiteral("usb-lp0"));
            QCOMPARE(::mkfifo(QFile::encodeName(dispositivo).constData(), 0600), 0);
            QVERIFY(QFile::remove(dispositivo));
            tela->CdPortImpNf3 = dispositivo;
        } else {
            impressora = std::make_unique<PrinterPeer>(
                fault == QLatin1String("stalls") ? PrinterPeer::Behaviour::Stalls : PrinterPeer::Behaviour::HangsUp);
            tela->CdPortImpNf3 = impressora->address();
        }

        QElapsedTimer relogio;
        relogio.start();
        tela->bldImpEntrega->click();
        QVERIFY2(relogio.elapsed() < Pkg_Kbn07102::kPrazoMs + 1500, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(ultima.esperasDurante, 1);
        QCOMPARE(f->presenter->waitDepth, 0);
        QCOMPARE(f->presenter->texts(), QStringList{kErroImpressora});
        QCOMPARE(f->presenter->last().tipo, 3);
        QVERIFY(ultima.bytes.size() > 16 * 1024);
        impressora.reset();

        // The next slip prints, whole.
        f->presenter->clear();
        PrinterPeer boa;
        tela->CdPortImpNf3 = boa.address();
        tela->bldImpEntrega->click();
        QCOMPARE(f->presenter->texts(), QStringList{});
        QCOMPARE(boa.received(), ultima.bytes);
        QCOMPARE(f->presenter->waitDepth, 0);
        QCOMPARE(f->presenter->maxWaitDepth, 1);
    }

    // With the suite's own message boxes: the cursor the operator sees.
    void waitCursorOnTheScreen()
    {
        tela->CdPortImpNf3 = QStringLiteral("127.0.0.1:%1").arg(closedLocalPort());
        const auto scripted = Support::setPresenter(nullptr);
        bool mostrada = false;
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, this, [&mostrada] {
            if (QWidget* caixa = QApplication::activeModalWidget()) {
                mostrada = true;
                caixa->close();
            }
        });
        fecha.start(20);
        tela->bldImpEntrega->click();
        Support::setPresenter(scripted);
        QCOMPARE(ultima.cursorDurante, Qt::WaitCursor);
        QVERIFY(mostrada); // the error, after the wait
        QVERIFY(!QApplication::overrideCursor());
    }

    // The generic report with no default printer: the operator is told where
    // the PDF went; the wait is up while it is made.
    void reportWithoutPrinterSaysWhere()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; the report goes to it");
        tela->IdLocImpEnt = QStringLiteral("I");
        tela->UtilizaImpFis = true;
        tela->bldImpEntrega->click();
        QCOMPARE(ultima.esperasDurante, 1);
        QCOMPARE(f->presenter->waitDepth, 0);
        const QString pdf = Pkg_Kbn07101::ultimoRelatorio();
        QCOMPARE(QFileInfo(pdf).absolutePath(), f->pastaHost() + QStringLiteral("/Dados/Relatorios"));
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(f->presenter->texts(),
                 QStringList{QStringLiteral("Não há impressora padrão definida. O relatório foi gravado em %1.")
                                 .arg(QDir::toNativeSeparators(pdf))});
        QCOMPARE(f->presenter->last().tipo, 0);
    }
};

QTEST_MAIN(TstPrintFaults)
#include "tst_printfaults.moc"
