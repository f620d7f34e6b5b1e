// The host's --relatorio-entregadores on a store whose courier names hold
// control characters: the whole report reaches the console, with none of
// them, and the command's exit code says whether it did.
#include "db/DemoDatabase.h"
#include "tests/support/HostileText.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An exit code of -1 stands for a host that crashed or had to be killed, so it cannot be mistaken
// for an exit code the host chose.
struct HostRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs the host as a child process on the given store. With saida set, standard output goes to
// that file and the result's out stays empty; err is captured either way. The date is fixed to the
// day of the trip that umaViagem stores.
HostRun relatorio(const QString& conexao, const QString& saida = {})
{
    QProcess host;
    if (!saida.isEmpty())
        host.setStandardOutputFile(saida);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DELIVERY_CONNECTION"), conexao);
    host.setProcessEnvironment(env);
    host.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZelHost")),
               {QStringLiteral("--relatorio-entregadores"), QStringLiteral("--data"), QStringLiteral("2026-06-10")});
    if (!host.waitForFinished(60000)) {
        host.kill();
        // Waits for the kill to take effect, so that the exit status read below is final.
        host.waitForFinished();
    }
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1, host.readAllStandardOutput(),
            host.readAllStandardError()};
}

// Branch 0001 (the demo parameter file's) with one courier and one trip of
// two sales on 10 June 2026; the courier's name and the delivery number as
// given.
void umaViagem(const QString& arquivo, const QString& nome)
{
    DemoDb::createSchemaDatabase(arquivo);
    {
        // A named connection leaves the default one alone and can be removed by name at the end.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(arquivo);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Values are bound to the question marks in order, so a name with quotes or control
        // characters reaches the table as it is, with no escaping in the SQL.
        const auto roda = [&](const QString& sql, const QVariantList& valores = {}) {
            QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
            for (const QVariant& v : valores)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text() + u' ' + sql));
        };
        roda(QStringLiteral("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) "
                            "VALUES ('101', ?, '1', 'A')"),
             {nome});
        // The name is stored for the operator and the seller alike, so the report meets the
        // control characters whichever of the two it reads.
        roda(QStringLiteral("INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, CDOPERADOR, CDFILIAL) "
                            "VALUES ('0001', ?, '101', '0001')"),
             {nome});
        roda(
            QStringLiteral("INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE) VALUES ('04', 'Dinheiro', '4')"));
        // Both sales share the courier, the delivery E1 and the times, which makes them one trip.
        // The sequence keeps them apart: "1" gives sale R1 and order 11, "2" gives R2 and 12.
        for (const char* seq : {"1", "2"}) {
            roda(
                QStringLiteral("INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, "
                               "DSCOMANDAVND, IDSITUVENDA, CDVENDEDOR, NRENTREGAPEDVND, DTSAIDAVENDA, DTCHEGAVENDA) "
                               "VALUES ('0001', '001', ?, '01', ?, ?, ?, 'O', '0001', 'E1', '2026-06-10 18:00:00.000', "
                               "'2026-06-10 18:30:00.000')"),
                {QString::fromLatin1(seq), QStringLiteral("R") + QLatin1String(seq),
                 QStringLiteral("1") + QLatin1String(seq), QStringLiteral("DLV_1") + QLatin1String(seq)});
            // What the courier collects: the delivery desk's movement.
            roda(QStringLiteral("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV, "
                                "VRMOVIVENDDLV, CDTIPORECE) VALUES ('0001', ?, '1', 'E', 25.5, '04')"),
                 {QStringLiteral("R") + QLatin1String(seq)});
        }
    }
    // Qt wants no database or query object left on a connection when it is removed; the block
    // above has destroyed both by now.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

} // namespace

class TestReportConsole : public QObject {
    Q_OBJECT
private slots:
    void wholeReportWithoutControls_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("impresso");
        // valor is the name put in the store and impresso the form expected on the console.
        for (const HostileText& h : hostileTexts())
            QTest::newRow(h.nome) << h.valor << h.impresso;
    }

    void wholeReportWithoutControls()
    {
        QFETCH(QString, nome);
        QFETCH(QString, impresso);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("loja.db"));
        umaViagem(arquivo, nome);

        const HostRun run = relatorio(QStringLiteral("Provider=SQLite;Data Source=%1").arg(arquivo));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Nothing is lost after the courier's name: the trip and the total follow.
        const QString texto = QString::fromUtf8(run.out);
        // One line for the trip with both orders; 30 min is the time from 18:00 to 18:30. The
        // leading line break proves that the line starts in the first column.
        QVERIFY2(texto.contains(QStringLiteral("\nE1         11 12      18:00 18:30   30 min\n")), run.out.constData());
        // Two sales of 25.50 make 51.00. Matching at the end of the text shows that the output was
        // not cut short.
        QVERIFY2(texto.endsWith(QStringLiteral("\nTOTAL A ENTREGAR:                 R$ 51,00\n")), run.out.constData());
        // Checked byte by byte, with the line break as the only control allowed. The cast matters:
        // where char is signed, the UTF-8 bytes of accented letters are negative and would fail
        // the comparison with 0x20.
        for (const char c : run.out)
            QVERIFY2((uchar(c) >= 0x20 && c != 0x7F) || c == '\n', run.out.toHex(' ').constData());
        // Name and code share 42 columns and the excess is cut off. "Ana (0001)" fits whole, while
        // a name of 40 characters makes 47 with its code and keeps only " (" of it.
        QVERIFY2(texto.contains(u'\n' + (impresso + QStringLiteral(" (0001)")).left(42) + u'\n'), run.out.constData());
    }

    // A console that takes nothing (a full disk, a closed pipe): the
    // command says so and fails, rather than exit 0 with no report.
    void unwrittenReportFails()
    {
        // On Linux every write to this device fails as if the disk were full.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this machine");
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("loja.db"));
        umaViagem(arquivo, QStringLiteral("Ana"));
        const HostRun run = relatorio(QStringLiteral("Provider=SQLite;Data Source=%1").arg(arquivo),
                                      QStringLiteral("/dev/full"));
        // Exactly 1, so that a crash or a timeout, reported as -1, does not pass for the expected
        // failure.
        QCOMPARE(run.exitCode, 1);
        // Only standard output was redirected, so the explanation still arrives on standard error.
        QVERIFY2(run.err.contains("não pôde ser escrito"), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestReportConsole)
#include "tst_reportconsole.moc"
