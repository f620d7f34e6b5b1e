// The screen's departure and arrival while another terminal holds the
// database file past the wait: the operator is told, nothing is recorded,
// the marks are gone, and the same press works once the file is free.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Formats.h"
#include "tests/client/BoardReading.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using BoardReading::marcas;
using DeliveryOrders::kEntrega;

namespace {

const QString kOutroTerminal = QStringLiteral(
    "Outro terminal está gravando no banco de dados. Nada foi gravado; tente novamente.");

// One line per sale, as in "21 0007 saiu -": number, courier, departure, arrival. IFNULL and IIF
// replace NULL because in SQLite a NULL joined with || turns the whole line into NULL. The
// delivery number is left out, so the expected lines can be literals.
QStringList vendas(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(
        f.caminhoBanco(),
        QStringLiteral("SELECT NRSEQVENDA || ' ' || IFNULL(CDVENDEDOR, '-') || ' ' || IIF(DTSAIDAVENDA IS NULL, '-',"
                       " 'saiu') || ' ' || IIF(DTCHEGAVENDA IS NULL, '-', 'chegou') FROM VENDA ORDER BY NRSEQVENDA"));
}

QStringList comandas(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(
        f.caminhoBanco(), QStringLiteral("SELECT NRCOMANDA || ' ' || IDSTCOMANDA FROM COMANDAVEN ORDER BY NRCOMANDA"));
}

// Another terminal in the middle of a write: it holds the file's write lock.
class OutroTerminalGravando {
public:
    explicit OutroTerminalGravando(const QString& banco)
    {
        // A connection name of its own leaves the default connection, and whoever uses it,
        // undisturbed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kNome);
        db.setDatabaseName(banco);
        // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would hold nothing until its
        // first statement. m_ok is true only if both the opening and the lock succeeded.
        m_ok = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~OutroTerminalGravando() { termina(); }
    bool ok() const { return m_ok; }
    // May run twice: once the name is removed, a later call, such as the destructor's, returns at
    // the first check. The rollback frees the lock and leaves the file unchanged.
    void termina()
    {
        if (!QSqlDatabase::contains(kNome))
            return;
        {
            // The handle has to be gone before removeDatabase, or Qt warns that the connection is
            // still in use; the inner braces end its life in time.
            QSqlDatabase db = QSqlDatabase::database(kNome);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kNome);
    }

private:
    // One name for the class means one live instance at a time: a second would replace the first
    // one's connection.
    inline static const QString kNome = QStringLiteral("outro-terminal");
    bool m_ok = false;
};

} // namespace

class TstDatabaseFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setRegionalFormats(platform::fallbackRegionalFormats()); }

    void pressWhileAnotherTerminalWrites_data()
    {
        QTest::addColumn<bool>("saida");
        QTest::addColumn<QStringList>("vendasDepois");
        QTest::addColumn<QStringList>("comandasDepois");
        QTest::newRow("departure") << true
                                   << QStringList{"11 0007 saiu -", "12 0007 saiu -", "21 0007 saiu -",
                                                  "22 0007 saiu -"}
                                   << QStringList{"11 5", "12 5", "21 5", "22 5"};
        // Just order 21 is picked, yet 22 closes with it, because both are out under the same
        // delivery number. Orders 11 and 12 stay as they were.
        QTest::newRow("arrival and closing")
            << false << QStringList{"11 - - -", "12 - - -", "21 0007 saiu chegou", "22 0007 saiu chegou"}
            << QStringList{"11 P", "12 P", "21 X", "22 X"};
    }

    void pressWhileAnotherTerminalWrites()
    {
        QFETCH(bool, saida);
        QFETCH(QStringList, vendasDepois);
        QFETCH(QStringList, comandasDepois);
        ScreenFixture f({}, DeliveryOrders::quadro());
        ScriptedSiblings siblings;
        TfrmControleSaidaEnt* t = f.criaEMostraTela();
        // Read before the lock is taken, so "nothing recorded" means equal to what the file really
        // held.
        const QStringList vendasAntes = vendas(f), comandasAntes = comandas(f);

        // One press from start to finish. Marks and dialog answers are set up inside, since the
        // first press leaves no marks and the second needs an answer of its own.
        const auto aperta = [&] {
            if (saida) {
                for (const char* nr : {"11", "12"}) {
                    QVERIFY(t->cdsConfigComanda->locate(QStringLiteral("NRCOMANDAVND"), QLatin1String(nr)));
                    t->dbgControlEntregaCellClick(QModelIndex());
                }
                siblings.queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0007"));
                t->bldSaida->click();
            } else {
                siblings.queueTelaTrk04310(
                    {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("21"), kEntrega}}), false});
                t->bldChegada->click();
            }
        };

        {
            // The lock lasts as long as this block: the destructor rolls back at the closing
            // brace, before the checks read the file.
            OutroTerminalGravando outro(f.caminhoBanco());
            QVERIFY(outro.ok());
            aperta();
        }
        const QStringList textos = f.presenter->texts();
        QVERIFY2(!textos.isEmpty()
                     && (textos.join(QLatin1Char('\n')).contains(kOutroTerminal)
                         || textos.join(QLatin1Char('\n')).contains(QStringLiteral("database is locked"))),
                 qPrintable(textos.join(" | ")));
        QCOMPARE(vendas(f), vendasAntes);
        QCOMPARE(comandas(f), comandasAntes);
        QVERIFY(!marcas(t->cdsConfigComanda).contains(QStringLiteral("C")));
        QCOMPARE(t->QtdMarcados, 0);
        QCOMPARE(t->Operacao, QStringLiteral("1"));

        // The file free again: the same press records.
        f.presenter->clear();
        aperta();
        QCOMPARE(vendas(f), vendasDepois);
        QCOMPARE(comandas(f), comandasDepois);
    }
};

QTEST_MAIN(TstDatabaseFaults)
#include "tst_databasefaults.moc"
