// Faults of the database file itself, met by the three writing functions
// (departure, ticket closing, NSU code): a file that cannot be written, a
// full disk, another terminal holding the file past the wait, a commit the
// disk refuses, the file replaced under the open screen; and by the reads: a
// wait that runs out, a damaged file. A file that is no store's is refused at
// the connection. Each ends in a plain message, leaves the file as it was and
// lets the next try work once the cause is gone.
#include "DeliveryFixture.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Srv_trk04510;
using namespace std::chrono_literals;

namespace {

// The refusal another terminal's write lock gets once the wait is over.
const QString kOutroTerminal = QStringLiteral(
    "Outro terminal está gravando no banco de dados. Nada foi gravado; tente novamente.");
// The same met by a read on its own.
const QString kOutroTerminalNaConsulta = QStringLiteral(
    "Outro terminal está gravando no banco de dados. A consulta não foi feita; tente novamente.");

// A connection of its own to the file, as another terminal (or a support
// technician) has.
class OtherTerminal {
public:
    explicit OtherTerminal(const QString& path)
        : m_name(QStringLiteral("outro-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("the other terminal cannot open the file");
    }
    ~OtherTerminal()
    {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        return q.exec(sql);
    }
    int pageCount()
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        return q.exec(QStringLiteral("PRAGMA page_count")) && q.next() ? q.value(0).toInt() : -1;
    }
    // Lengthens `column` of the rows `where` picks as far as the table's page
    // holds it: one byte more anywhere in that page needs a new one.
    void fillPage(const QString& table, const QString& column, const QString& where)
    {
        const QString update = QStringLiteral("UPDATE %1 SET %2 = substr(hex(zeroblob(%4)), 1, %4) WHERE %3")
                                   .arg(table, column, where);
        const int pages = pageCount();
        int fits = 0, fitsNot = 4096;
        while (fitsNot - fits > 1) {
            const int length = (fits + fitsNot) / 2;
            exec(QStringLiteral("BEGIN"));
            exec(update.arg(length));
            (pageCount() == pages ? fits : fitsNot) = length;
            exec(QStringLiteral("ROLLBACK"));
        }
        exec(update.arg(fits));
    }
    // A table kept in its key's order keeps no more than about a quarter of
    // a page of a row in the page: copies of the rows `where` picks, under
    // keys of their own, fill the page first, then `column` of the last one
    // is lengthened as far as it holds.
    void fillPageWithCopies(const QString& table, const QString& key, const QString& column, const QString& where)
    {
        QStringList columns;
        const QSqlRecord record = QSqlDatabase::database(m_name).record(table);
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        const int pages = pageCount();
        QString copy;
        for (int n = 1;; ++n) {
            QStringList picked = columns;
            picked.replace(columns.indexOf(key), QStringLiteral("%1 || '-%2'").arg(key).arg(n));
            exec(QStringLiteral("BEGIN"));
            if (!exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %1 WHERE %3")
                          .arg(table, picked.join(QStringLiteral(", ")), where)))
                qFatal("the copy of a row was refused");
            const bool fits = pageCount() == pages;
            exec(fits ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
            if (!fits)
                break;
            copy = QStringLiteral("%1 AND %2 LIKE '%-%3'").arg(where, key).arg(n);
        }
        fillPage(table, column, copy.isEmpty() ? where : copy);
    }
    // Every row of every table, so that any write at all shows (sorted: a
    // table kept in its key's order has no row numbers to sort by).
    QStringList dump()
    {
        QStringList out;
        QSqlDatabase db = QSqlDatabase::database(m_name);
        QSqlQuery tables(db);
        tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery rows(db);
            if (!rows.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
                qFatal("a table could not be read");
            QStringList lines;
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i)
                    values << (rows.isNull(i) ? QStringLiteral("<null>") : rows.value(i).toString());
                lines << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
            lines.sort();
            out << lines;
        }
        return out;
    }

private:
    QString m_name;
};

// Order "10" (sale 1, ticket R1) waiting to leave, with a card payment whose
// NSU code is still empty.
void addFaultFixture(ServerDatabase& db)
{
    addCustomer(db);
    addOrder(db, {"10", "1", "001", "R1", "S", "P"});
    db.insert("TIPORECE", {{"CDTIPORECE", "01"}, {"NMTIPORECE", "CARTAO"}, {"IDTIPORECE", "1"}});
    db.insert("MOVCAIXA", {{"CDFILIAL", "0001"},
                           {"CDCAIXA", "001"},
                           {"NRSEQVENDA", "1"},
                           {"NRSEQUMOVI", "1"},
                           {"IDTIPOMOVIVE", "E"},
                           {"VRMOVIVEND", 30.0},
                           {"CDTIPORECE", "01"}});
}

enum class Write { Departure, TicketClosing, NsuCode };

// Runs one writing function; the text it leaves (empty when it wrote).
QString runWrite(Write write, int& status)
{
    QVariant result;
    status = 0;
    switch (write) {
    case Write::Departure:
        status = SetGravaOper("0001", "001", "", "1", "10", "R1", "0007", markedOrders({{"10", "1"}}), true, "N",
                              result);
        return result.typeId() == QMetaType::Bool && result.toBool() ? QString() : result.toString();
    case Write::TicketClosing:
        status = setFechaVenda("0001", "10", "R1", "", result);
        return result.toString();
    case Write::NsuCode:
        return setMovCaixaNSU("0001", "001", "1", "1", "123456").toString();
    }
    return {};
}

// What each write leaves in the file when it works.
QString written(ServerDatabase& db, Write write)
{
    switch (write) {
    case Write::Departure:
        return valueOf(db, "SELECT CDVENDEDOR FROM VENDA WHERE NRSEQVENDA = '1'").toString();
    case Write::TicketClosing:
        return valueOf(db, "SELECT IDSTCOMANDA FROM COMANDAVEN WHERE NRCOMANDA = '10'").toString();
    case Write::NsuCode:
        return valueOf(db, "SELECT CDNSUHOSTTEF FROM MOVCAIXA WHERE NRSEQVENDA = '1'").toString();
    }
    return {};
}

enum class Fault { DiskFull, HeldByAnotherTerminal, CommitDiskError };

// Keeps the process from writing any file beyond `bytes` while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }

private:
    rlimit m_previous{};
};

enum class Read { Board, DeliverySales, SaleValue, Couriers, LoggiSwitch, Slip, SlipOfBranch };

// Runs one reading function; its text when it failed (empty when it read).
QString runRead(Read read)
{
    QVariant result;
    int status = -9;
    switch (read) {
    case Read::Board:
        status = GetCarregaGrid("0001", "01", result);
        break;
    case Read::DeliverySales:
        status = getEntregaVend("0001000009", result);
        break;
    case Read::SaleValue:
        status = getValVenda("0001", "10", result);
        break;
    case Read::Couriers:
        status = getEntregador("0001", result);
        break;
    case Read::LoggiSwitch:
        status = getIDUTILLOGGI("0001", "01", result);
        // A text result: only a failure's text is longer than a flag.
        return status == 0 && result.toString().size() <= 1 ? QString() : result.toString();
    case Read::Slip:
        status = GetImpPedido("C1", "K1", "1", "R1", result);
        break;
    case Read::SlipOfBranch:
        status = GetImpPedidoFilial("0001", "001", "C1", "K1", "1", "R1", result);
        break;
    }
    if (status != 0)
        return QStringLiteral("status %1").arg(status);
    return result.typeId() == QMetaType::QString ? result.toString() : QString();
}

// The service's connection to its file as a store's file system that cannot
// do WAL leaves it: a rollback journal, where a writer keeps readers out.
void reopenWithRollbackJournal(ServerDatabase& db)
{
    platform::Connection& adc = db.rdm().adcControlEntradaSaida;
    adc.close();
    {
        OtherTerminal alone(db.path);
        QVERIFY(alone.exec("PRAGMA journal_mode=DELETE"));
    }
    const auto setUp = std::exchange(adc.afterConnect, {});
    adc.open();
    adc.afterConnect = setUp;
    adc.setWriteWait(200ms);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    QCOMPARE(f.write(bytes), bytes.size());
}

enum class NoStore { Empty, NotADatabase, DamagedSchema, NoTables };

} // namespace

class tst_DatabaseFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A write beyond the file-size limit must fail, not end the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // The missing file and the file that cannot be written are refused at
    // the connection, naming the file.
    void aFileThatCannotBeUsedIsNamed_data()
    {
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("missing") << false << "o arquivo não existe.";
        QTest::newRow("read-only") << true << "o arquivo é somente leitura.";
    }
    void aFileThatCannotBeUsedIsNamed()
    {
        QFETCH(bool, somenteLeitura);
        QFETCH(QString, motivo);
        ServerDatabase db;
        addFaultFixture(db);
        platform::Connection& adc = db.rdm().adcControlEntradaSaida;
        adc.close();
        const QString aberto = db.path;
        const QString usado = somenteLeitura ? db.path : db.dir.filePath(QStringLiteral("outro.db"));
        qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(usado).toUtf8());

        QFile::setPermissions(db.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // root writes whatever the mode says: the refusal is the one a
        // store's operator, never root, meets.
        const bool root = geteuid() == 0;
        if (somenteLeitura && root) {
            QFile::setPermissions(db.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                     | QFile::ExeOther);
            QVERIFY(seteuid(65534) == 0);
        }
        QString texto;
        try {
            adc.open();
        } catch (const platform::EDatabaseError& error) {
            texto = error.message();
        }
        if (somenteLeitura && root)
            QVERIFY(seteuid(0) == 0);
        QCOMPARE(texto, QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(usado, motivo));
        QVERIFY(!adc.connected());

        // The cause gone, the same connection opens and writes.
        QFile::setPermissions(db.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(aberto).toUtf8());
        adc.open();
        QVERIFY(adc.connected());
        int status = -9;
        QCOMPARE(runWrite(Write::TicketClosing, status), QString());
        QCOMPARE(written(db, Write::TicketClosing), QStringLiteral("X"));
    }

    // A read that gives up waiting for another terminal says the query was
    // not done, never that nothing was written; a write still says that.
    void aReadThatGivesUpWaitingSaysItDidNotRead_data()
    {
        QTest::addColumn<int>("read");
        QTest::newRow("board refresh") << int(Read::Board);
        QTest::newRow("getEntregaVend") << int(Read::DeliverySales);
        QTest::newRow("getValVenda") << int(Read::SaleValue);
        QTest::newRow("getEntregador") << int(Read::Couriers);
        QTest::newRow("getIDUTILLOGGI") << int(Read::LoggiSwitch);
        QTest::newRow("GetImpPedido") << int(Read::Slip);
        QTest::newRow("GetImpPedidoFilial") << int(Read::SlipOfBranch);
    }
    void aReadThatGivesUpWaitingSaysItDidNotRead()
    {
        if (testpg::wanted())
            QSKIP("A server waits on row locks, not on the file");
        QFETCH(int, read);
        ServerDatabase db;
        addFaultFixture(db);
        reopenWithRollbackJournal(db);
        OtherTerminal other(db.path);
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        const QString texto = runRead(Read(read));
        int status = -9;
        const QString escrita = runWrite(Write::Departure, status);
        QVERIFY(other.exec("ROLLBACK"));
        QCOMPARE(texto, kOutroTerminalNaConsulta);
        QCOMPARE(escrita, kOutroTerminal);

        // Once the other is done, the same read reads.
        QCOMPARE(runRead(Read(read)), QString());
    }

    // A backup restored over the file, or the file moved away, while the
    // screen is open: the write that follows goes nowhere and is refused,
    // naming the file; the next action opens what the path names now.
    void aFileReplacedUnderTheScreenIsNotWrittenTo_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("feito");
        QTest::newRow("restored, departure") << false << Write::Departure << "0007";
        QTest::newRow("restored, ticket closing") << false << Write::TicketClosing << "X";
        QTest::newRow("restored, NSU code") << false << Write::NsuCode << "123456";
        QTest::newRow("moved away, departure") << true << Write::Departure << "0007";
    }
    void aFileReplacedUnderTheScreenIsNotWrittenTo()
    {
        if (testpg::wanted())
            QSKIP("a server has no file to replace");
        QFETCH(bool, removed);
        QFETCH(Write, write);
        QFETCH(QString, feito);
        ServerDatabase db;
        addFaultFixture(db);
        QCOMPARE(runRead(Read::Board), QString()); // the screen is open on the file
        const QString copia = db.dir.filePath(QStringLiteral("copia.db"));
        const QString fora = db.dir.filePath(QStringLiteral("fora.db"));
        {
            OtherTerminal backup(db.path);
            QVERIFY(backup.exec(QStringLiteral("VACUUM INTO '%1'").arg(copia)));
        }
        // As a restore does it: the copy renamed into place, the side files of
        // the old one removed.
        if (removed) {
            QVERIFY(QFile::rename(db.path, fora));
        } else {
            QVERIFY(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(db.path).constData()) == 0);
            QFile::remove(db.path + QStringLiteral("-wal"));
            QFile::remove(db.path + QStringLiteral("-shm"));
        }
        std::unique_ptr<OtherTerminal> other;
        QStringList before;
        if (!removed) {
            // Another terminal on the restored file, its write still in its log.
            other = std::make_unique<OtherTerminal>(db.path);
            QVERIFY(other->exec("PRAGMA journal_mode=WAL"));
            QVERIFY(other->exec("INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE) VALUES ('02', 'PIX', '2')"));
            before = other->dump();
        }

        int status = -9;
        const QString texto = runWrite(write, status);
        QCOMPARE(status, 0);
        const QString esperado = removed ? QStringLiteral("O arquivo do banco de dados %1 foi removido ou movido "
                                                          "enquanto a tela estava aberta. Nada foi gravado; a próxima "
                                                          "operação tenta abri-lo de novo.")
                                         : QStringLiteral("O arquivo do banco de dados %1 foi trocado por outro "
                                                          "enquanto a tela estava aberta. Nada foi gravado; a próxima "
                                                          "operação abre o arquivo novo.");
        QVERIFY2(texto.startsWith(esperado.arg(db.path)), qPrintable(texto));
        if (removed) {
            QVERIFY2(runWrite(write, status).contains(QStringLiteral("o arquivo não existe.")), "the next try");
            QVERIFY(QFile::rename(fora, db.path));
        } else {
            QCOMPARE(other->dump(), before);
        }

        // The next action works on the file the path names, and what the
        // other terminal wrote there is seen.
        QCOMPARE(runWrite(write, status), QString());
        QCOMPARE(written(db, write), feito);
        if (!removed)
            QCOMPARE(valueOf(db, "SELECT NMTIPORECE FROM TIPORECE WHERE CDTIPORECE = '02'").toString(),
                     QStringLiteral("PIX"));
    }

    // A file that is no store's database is refused at the connection,
    // naming it, saying what is wrong and what to do, and is left as it was:
    // no store's tables are made in a file the connection names.
    void aFileThatIsNoStoreIsRefusedAndLeftAsItIs_data()
    {
        QTest::addColumn<NoStore>("kind");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("fazer");
        QTest::newRow("empty") << NoStore::Empty << "o arquivo está vazio (0 bytes)"
                               << "Indique na conexão";
        QTest::newRow("not a database") << NoStore::NotADatabase
                                        << "o arquivo não é um banco de dados SQLite (file is not a database)"
                                        << "Indique na conexão";
        QTest::newRow("damaged") << NoStore::DamagedSchema
                                 << "o arquivo está danificado (database disk image is malformed)"
                                 << "Restaure a cópia de segurança";
        QTest::newRow("no tables") << NoStore::NoTables << "o arquivo é um banco de dados SQLite sem nenhuma tabela"
                                   << "Indique na conexão";
    }
    void aFileThatIsNoStoreIsRefusedAndLeftAsItIs()
    {
        if (testpg::wanted())
            QSKIP("a server has no file to damage");
        QFETCH(NoStore, kind);
        QFETCH(QString, motivo);
        QFETCH(QString, fazer);
        ServerDatabase db;
        platform::Connection& adc = db.rdm().adcControlEntradaSaida;
        adc.close();
        const QString arquivo = db.dir.filePath(QStringLiteral("loja.db"));
        switch (kind) {
        case NoStore::Empty:
            QVERIFY(QFile(arquivo).open(QIODevice::WriteOnly));
            break;
        case NoStore::NotADatabase: {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("CDFILIAL;CDLOJA\n0001;01\n").repeated(200));
            break;
        }
        case NoStore::DamagedSchema:
            QVERIFY(QFile::copy(db.path, arquivo));
            // The first page's b-tree header, where the list of tables starts.
            overwrite(arquivo, 100, QByteArray(64, '\xEE'));
            break;
        case NoStore::NoTables: {
            OtherTerminal nova(arquivo);
            QVERIFY(nova.exec("PRAGMA user_version = 7"));
            break;
        }
        }
        const QByteArray antes = bytesOf(arquivo);
        qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(arquivo).toUtf8());
        QString texto;
        try {
            adc.open();
        } catch (const platform::EDatabaseError& error) {
            texto = error.message();
        }
        QVERIFY(!adc.connected());
        const QString inicio = QStringLiteral("Não foi possível conectar ao banco de dados %1: ").arg(arquivo);
        QVERIFY2(texto.startsWith(inicio + motivo) && texto.contains(fazer), qPrintable(texto));
        QCOMPARE(bytesOf(arquivo), antes);
        QVERIFY(!QFileInfo::exists(arquivo + QStringLiteral("-wal")));
    }

    // Damage found by a statement in a file that opened: in Portuguese,
    // naming the file, saying what to do.
    void aDamagedTableIsNamedWhenRead()
    {
        if (testpg::wanted())
            QSKIP("a server has no file to damage");
        ServerDatabase db;
        addFaultFixture(db);
        platform::Connection& adc = db.rdm().adcControlEntradaSaida;
        // The sales table and every index of it: the board reads the open
        // sales from one of those.
        QList<int> paginas;
        {
            QSqlQuery q(adc.database());
            QVERIFY(
                q.exec(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE tbl_name = 'VENDA' AND rootpage > 0")));
            while (q.next())
                paginas << q.value(0).toInt();
        }
        QVERIFY(paginas.size() > 1);
        const int tamanho = valueOf(db, "PRAGMA page_size").toInt();
        adc.executeDirect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        adc.close();
        for (const int pagina : paginas)
            overwrite(db.path, qint64(pagina - 1) * tamanho, QByteArray(tamanho, '\xEE'));
        adc.open();
        const QString texto = runRead(Read::Board);
        QCOMPARE(texto, QStringLiteral("A operação não foi feita: o banco de dados %1 está danificado (database disk "
                                       "image is malformed). Restaure a cópia de segurança mais recente do banco de "
                                       "dados.")
                            .arg(db.path));
    }

    void aWriteThatFailsLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("feito");
        const struct {
            const char* name;
            Write write;
            const char* feito;
        } writes[] = {{"departure", Write::Departure, "0007"},
                      {"ticket closing", Write::TicketClosing, "X"},
                      {"NSU code", Write::NsuCode, "123456"}};
        const struct {
            const char* name;
            Fault fault;
        } faults[] = {{"disk full", Fault::DiskFull},
                      {"held by another terminal", Fault::HeldByAnotherTerminal},
                      {"commit refused by the disk", Fault::CommitDiskError}};
        for (const auto& f : faults)
            for (const auto& w : writes)
                QTest::addRow("%s, %s", f.name, w.name) << f.fault << w.write << QString::fromLatin1(w.feito);
    }

    void aWriteThatFailsLeavesTheFileAsItWas()
    {
        QFETCH(Fault, fault);
        QFETCH(Write, write);
        QFETCH(QString, feito);
        ServerDatabase db;
        addFaultFixture(db);
        platform::Connection& adc = db.rdm().adcControlEntradaSaida;
        OtherTerminal other(db.path);
        if (fault == Fault::DiskFull) {
            // A sale, ticket and payment of another branch fill each page
            // to the brim: what the write adds needs a page more.
            addOrder(db, {"10", "1", "001", "R1", "S", "P", "9999"});
            db.insert("MOVCAIXA", {{"CDFILIAL", "9999"},
                                   {"CDCAIXA", "001"},
                                   {"NRSEQVENDA", "1"},
                                   {"NRSEQUMOVI", "1"},
                                   {"IDTIPOMOVIVE", "E"},
                                   {"VRMOVIVEND", 1.0}});
            QVERIFY(other.exec("VACUUM")); // no free page left to take
            other.fillPage("VENDA", "DSOBSCOMANDA", "CDFILIAL = '9999'");
            other.fillPage("VENDAREST", "CDLOJA", "CDFILIAL = '9999'");
            other.fillPageWithCopies("COMANDAVEN", "NRCOMANDA", "DSCONSUMIDOR", "CDFILIAL = '9999'");
            other.fillPage("MOVCAIXA", "CDCLIENTE", "CDFILIAL = '9999'");
        }
        // The WAL emptied: the commit writes it from its first byte.
        QVERIFY(other.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QStringList before = other.dump();

        int status = -9;
        QString texto;
        switch (fault) {
        case Fault::DiskFull: {
            // No page beyond those the file has.
            adc.executeDirect(QStringLiteral("PRAGMA max_page_count = 1"));
            texto = runWrite(write, status);
            adc.executeDirect(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            break;
        }
        case Fault::HeldByAnotherTerminal: {
            QVERIFY(other.exec("BEGIN IMMEDIATE"));
            texto = runWrite(write, status);
            QVERIFY(other.exec("ROLLBACK"));
            break;
        }
        case Fault::CommitDiskError: {
            // The WAL header fits, the first page does not: only the commit
            // writes to the file, and the disk refuses it.
            FileSizeLimit limit(32);
            texto = runWrite(write, status);
            break;
        }
        }

        QCOMPARE(status, 0);
        QVERIFY2(!texto.isEmpty(), "the write was reported done");
        switch (fault) {
        case Fault::DiskFull:
            QVERIFY2(texto.contains(QStringLiteral("database or disk is full")), qPrintable(texto));
            break;
        case Fault::HeldByAnotherTerminal:
            // Said alike by every writing call, the database's name left out.
            QCOMPARE(texto, kOutroTerminal);
            break;
        case Fault::CommitDiskError:
            QVERIFY2(texto.contains(QStringLiteral("disk I/O error")), qPrintable(texto));
            break;
        }
        // Not a failed undo: nothing is in doubt.
        QVERIFY2(!texto.contains(QStringLiteral("desfazer")) && !texto.startsWith(QStringLiteral("ERRO")),
                 qPrintable(texto));
        // The closing functions say which database failed.
        if (write != Write::Departure && fault != Fault::HeldByAnotherTerminal)
            QVERIFY2(texto.contains(QStringLiteral("\nBanco: SQLite - ") + db.path), qPrintable(texto));
        QVERIFY(!adc.inTransaction());
        QCOMPARE(other.dump(), before);

        // The cause gone, the next try writes.
        QCOMPARE(runWrite(write, status), QString());
        QCOMPARE(status, 0);
        QCOMPARE(written(db, write), feito);
    }
};

QTEST_GUILESS_MAIN(tst_DatabaseFaults)
#include "tst_DatabaseFaults.moc"
