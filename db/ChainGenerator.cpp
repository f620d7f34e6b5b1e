/*
 * Builds the database by generating branch 0001 with the history and board generators and then
 * multiplying its rows in SQL. Both entry points check their arguments, generate into an SQLite
 * file, read the branch tables' column names from it and pass them to copyIntoBranches, which
 * needs branch 0001's rows already present on the connection it writes to. The PostgreSQL path
 * first moves the file's rows to the server with copyRows. The copying runs in a transaction that
 * the entry points open and roll back on an exception, and ANALYZE follows the commit.
 */
#include "ChainGenerator.h"

#include "BoardGenerator.h"
#include "DemoDatabase.h"
#include "HistoryGenerator.h"
#include "PostgresSchema.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace DemoDb {
namespace {

const QString kFirstBranch = QStringLiteral("0001");

// The tables a branch owns (their keys begin with the branch), and the
// branch's customers (a copied customer's code ends in the branch's).
// Couriers, products and the address tables are the chain's.
const QStringList kBranchTables{"CONSUMIDOR",   "LOJA",          "CAIXA",        "VENDAREST",    "COMANDAVEN",
                                "ITCOMANDAVEN", "VENDA",         "ITEMVENDA",    "OBSITEMVENDA", "OBSITEMVENDAEST",
                                "CONFTELA",     "CONFTELACAIXA", "ITMENUCONFTE", "MOVCAIXA",     "MOVCAIXADLV",
                                "PROXIMOCODIGO"};

// Pads to four digits, so 12 gives "0012". checkArguments stops at 9999, which keeps each code at
// the width the prefix replacement in copyIntoBranches counts on.
QString branchCode(int branch)
{
    return QStringLiteral("%1").arg(branch, 4, 10, QChar(u'0'));
}

[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    throw platform::Exception(QStringLiteral("Falha ao gerar as filiais (%1) em \"%2\".").arg(error.text(), what));
}

void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(sql, q.lastError());
}

// The number of closed tickets is not checked here, because generateHistory rejects a bad one
// itself before it opens the file.
void checkArguments(int branches, int openOrders)
{
    if (branches < 1 || branches > 9999)
        throw platform::Exception(QStringLiteral("Quantidade de filiais inválida: %1 (de 1 a 9.999).").arg(branches));
    if (openOrders < 0 || openOrders > 1000000)
        throw platform::Exception(QStringLiteral("Quantidade de pedidos em aberto inválida: %1.").arg(openOrders));
}

// Column names of each branch table, as the SQLite file holds them.
QList<QStringList> columnsOf(QSqlDatabase file)
{
    // Runs parallel to kBranchTables: columns[t] belongs to kBranchTables[t], and copyIntoBranches
    // indexes both with the same t.
    QList<QStringList> columns;
    for (const QString& table : kBranchTables) {
        const QSqlRecord record = file.record(table);
        QStringList names;
        for (int c = 0; c < record.count(); ++c)
            names << record.fieldName(c).toUpper();
        // QSqlDatabase::record gives an empty record for a table it cannot find, so no names means
        // no table.
        if (names.isEmpty())
            throw platform::Exception(QStringLiteral("A tabela %1 não existe no banco gerado.").arg(table));
        columns << names;
    }
    return columns;
}

// Branches 0002 … of branch 0001's rows, one statement per table; the
// branch codes come from a table of their own, so no text carries data.
void copyIntoBranches(QSqlDatabase db, const QList<QStringList>& columns, int branches)
{
    if (branches < 2)
        return;
    // The join with this table turns each source row into one row per further branch: with 5
    // branches it holds 0002 to 0005, and one ticket yields four copies.
    exec(db, QStringLiteral("CREATE TEMPORARY TABLE CHAIN_FILIAL (CDFILIAL VARCHAR(4) NOT NULL)"));
    {
        // The scope ends this query before the table it writes to is dropped below.
        QSqlQuery add(db);
        if (!add.prepare(QStringLiteral("INSERT INTO CHAIN_FILIAL (CDFILIAL) VALUES (?)")))
            fail(QStringLiteral("CHAIN_FILIAL"), add.lastError());
        for (int b = 2; b <= branches; ++b) {
            add.bindValue(0, branchCode(b));
            if (!add.exec())
                fail(QStringLiteral("CHAIN_FILIAL"), add.lastError());
        }
    }
    for (qsizetype t = 0; t < kBranchTables.size(); ++t) {
        QStringList picked;
        // The select list follows the order of the INSERT's column list. For branch 0002, customer
        // 3000000012 becomes 30000000120002 and delivery number 0001000007 becomes 0002000007, as
        // SUBSTR from 5 drops the old branch. NULL stays NULL, since || with a NULL gives NULL.
        for (const QString& column : columns[t]) {
            if (column == u"CDFILIAL")
                picked << QStringLiteral("F.CDFILIAL");
            else if (column == u"CDCONSUMIDOR")
                picked << QStringLiteral("T.CDCONSUMIDOR || F.CDFILIAL");
            else if (column == u"NRENTREGAPEDVND") // branch + sequence
                picked << QStringLiteral("F.CDFILIAL || SUBSTR(T.NRENTREGAPEDVND, 5)");
            else
                picked << QStringLiteral("T.") + column;
        }
        // A table without a branch column has all its rows copied, which is right only while they
        // all belong to branch 0001.
        const bool ofTheBranch = columns[t].contains(QStringLiteral("CDFILIAL"));
        exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 T, CHAIN_FILIAL F%4")
                     .arg(kBranchTables[t], columns[t].join(u','), picked.join(u','),
                          ofTheBranch ? QStringLiteral(" WHERE T.CDFILIAL = '%1'").arg(kFirstBranch) : QString()));
    }
    exec(db, QStringLiteral("DROP TABLE CHAIN_FILIAL"));
}

void generateFirstBranch(const QString& dbPath, int closedTickets, int openOrders)
{
    generateHistory(dbPath, closedTickets, kFirstBranch, QStringLiteral("01"));
    if (openOrders > 0)
        generateOpenOrders(dbPath, openOrders, kFirstBranch, QStringLiteral("01"));
}

// A QSQLITE connection on the file for as long as it lives.
class FileConnection {
public:
    explicit FileConnection(const QString& path)
        : m_name(QStringLiteral("chain_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            fail(path, db.lastError());
    }
    ~FileConnection()
    {
        // Qt wants no handle or query on a connection alive when it is removed. The handle here is
        // a temporary that ends with this statement; callers must let theirs go before this
        // object.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Every row of the branch tables and of the chain's own ones, in blocks of
// rows per INSERT (one round trip a block, not a row).
void copyRows(QSqlDatabase from, QSqlDatabase to)
{
    QSqlQuery tables(from);
    if (!tables.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        fail(QStringLiteral("sqlite_master"), tables.lastError());
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery rows(from);
        // Forward-only spares Qt from caching the rows already read, so a big table is not held in
        // memory.
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            fail(table, rows.lastError());
        const QSqlRecord record = rows.record();
        const int width = record.count();
        QStringList names;
        for (int c = 0; c < width; ++c)
            names << record.fieldName(c);
        // Keeps a block within 2000 bound values: 30 columns give 66 rows, 1980 values. A wider
        // table than that still gets one row per block.
        const int perBlock = qMax(1, 2000 / width);
        const auto statement = [&](int count) {
            const QString one = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(u',') + u')';
            return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table, names.join(u','), QStringList(count, one).join(u','));
        };
        QSqlQuery block(to);
        if (!block.prepare(statement(perBlock)))
            fail(table, block.lastError());
        QVariantList pending;
        const auto flush = [&](QSqlQuery& insert) {
            for (qsizetype i = 0; i < pending.size(); ++i)
                insert.bindValue(int(i), pending[i]);
            if (!insert.exec())
                fail(table, insert.lastError());
            pending.clear();
        };
        while (rows.next()) {
            for (int c = 0; c < width; ++c)
                pending << rows.value(c);
            if (pending.size() == qsizetype(perBlock) * width)
                flush(block);
        }
        // With 150 rows of 30 columns, two blocks of 66 have gone out and 540 values are left, so
        // this shorter statement takes 18 rows. An empty table leaves nothing to send.
        if (!pending.isEmpty()) {
            QSqlQuery tail(to);
            if (!tail.prepare(statement(int(pending.size() / width))))
                fail(table, tail.lastError());
            flush(tail);
        }
    }
}

} // namespace

void generateChain(const QString& dbPath, int branches, int closedTickets, int openOrders)
{
    checkArguments(branches, openOrders);
    generateFirstBranch(dbPath, closedTickets, openOrders);
    FileConnection file(dbPath);
    // Declared after file, so this handle is destroyed before FileConnection removes the
    // connection.
    QSqlDatabase db = file.db();
    const QList<QStringList> columns = columnsOf(db);
    if (!db.transaction())
        fail(dbPath, db.lastError());
    try {
        copyIntoBranches(db, columns, branches);
    } catch (...) {
        // Undoes the copies only; the history of branch 0001 was committed by generateHistory and
        // stays in the file.
        db.rollback();
        throw;
    }
    if (!db.commit())
        fail(dbPath, db.lastError());
    exec(db, QStringLiteral("ANALYZE"));
}

void generateChainOnPostgres(QSqlDatabase server, int branches, int closedTickets, int openOrders)
{
    checkArguments(branches, openOrders);
    // Declared before the connection, so the file is closed before the folder is deleted with it.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw platform::Exception(
            QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("filial.db"));
    generateFirstBranch(path, closedTickets, openOrders);
    FileConnection file(path);
    const QList<QStringList> columns = columnsOf(file.db());

    // applySql runs a transaction of its own, so it must finish before the next one begins; a
    // later rollback leaves the schema in place.
    applySql(server, postgresSchemaSql());
    if (!server.transaction())
        fail(QStringLiteral("BEGIN"), server.lastError());
    try {
        // The rows of branch 0001 must reach the server first, as copyIntoBranches selects from
        // them there.
        copyRows(file.db(), server);
        copyIntoBranches(server, columns, branches);
    } catch (...) {
        server.rollback();
        throw;
    }
    if (!server.commit())
        fail(QStringLiteral("COMMIT"), server.lastError());
    exec(server, QStringLiteral("ANALYZE"));
}

} // namespace DemoDb
