#include "Database.h"

#include "platform/db/ColumnTypes.h"
#include "Exceptions.h"
#include "Formats.h"
#include "db/odbc/OdbcConnect.h"
#include "db/odbc/OdbcIntrospection.h"
#include "db/odbc/OdbcReader.h"
#include "db/odbc/OdbcSession.h"
#include "ProcessSetup.h"
#include "platform/db/QueryResult.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/sqlite/SqliteCommand.h"
#include "platform/db/sqlite/SqliteFileState.h"
#include "platform/db/sqlite/SqliteReader.h"
#include "platform/db/sqlite/SqliteSession.h"
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <mutex>
#include <utility>

namespace platform {

namespace {

QString driverMessage(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

std::atomic<int> connectionCounter{0};

} // namespace

// ===========================================================================
// Connection

struct Connection::Impl {
    QString name;
    QString sqlName;          // unique QSqlDatabase connection name while open
    QString connectionString;
    ConnectionSpec spec;
    QSqlDatabase db;
    sqlite3* sqliteHandle = nullptr;   // the QSQLITE driver's, while open
    bool open = false;
    bool inTransaction = false;
    bool createIfMissing = false;
    bool lost = false; // the server link broke, or the SQLite file was replaced; reopened before the next statement
    int statementsInTransaction = 0;
    // psqlODBC and any server product: a refused statement inside a
    // transaction left it undone on the server; nothing more runs in it.
    bool transactionUndone = false;
    DbProduct product = DbProduct::Unknown;
    ServerWaits waits;            // as set; the connect string may change them
    ServerWaits effectiveWaits;   // those of the open connection
    std::unique_ptr<odbc::OdbcSession> odbc;
    SqliteStatementCache statements;
    std::unique_ptr<SqliteTurnWait> turnWait;
    SqliteFileIdentity fileIdentity;
    std::chrono::milliseconds writeWait = kSqliteWriteWait;
};

Connection::Connection(const QString& name) : d(std::make_unique<Impl>())
{
    ensureProcessSetup();
    d->name = name;
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
}

QString Connection::name() const { return d->name; }
void Connection::setConnectionString(const QString& cs) { d->connectionString = cs; }
QString Connection::connectionString() const { return d->connectionString; }
void Connection::setCreateIfMissing(bool on) { d->createIfMissing = on; }
bool Connection::createIfMissing() const { return d->createIfMissing; }
bool Connection::connected() const { return d->open; }
DbProduct Connection::product() const { return d->open ? d->product : d->spec.product; }
QString Connection::databaseDisplayName() const { return d->spec.displayName; }
bool Connection::inTransaction() const { return d->inTransaction; }
QSqlDatabase Connection::database() const { return d->db; }

void Connection::setWriteWait(std::chrono::milliseconds wait)
{
    d->writeWait = wait;
    if (sqlite3* handle = d->open ? sqliteHandleOf(d->db) : nullptr) {
        d->turnWait.reset();
        d->turnWait = std::make_unique<SqliteTurnWait>(handle, wait);
    }
}

void Connection::open()
{
    if (d->open)
        return;
    if (beforeConnect)
        beforeConnect(*this);

    const ConnectionSpec spec = parseConnectionString(d->connectionString);
    d->spec = spec;
    const auto fail = [&](const QString& why) {
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados %1: %2")
                                 .arg(spec.displayName, scrubCredentials(why, spec.userName, spec.password)));
    };

    if (spec.product == DbProduct::SQLite && !d->createIfMissing) {
        const QString file = spec.driver == u"QSQLITE" ? spec.databaseName : sqliteFileOfOdbc(spec.databaseName);
        if (!file.isEmpty() && file != u":memory:" && !file.startsWith(u"file:") && !QFileInfo::exists(file))
            fail(QStringLiteral("o arquivo não existe."));
        if (const QString refusal = sqliteFileRefusal(file); !refusal.isEmpty())
            fail(refusal);
    }

    std::vector<int> socketsBefore;
    d->sqlName = QStringLiteral("%1#%2").arg(d->name.isEmpty() ? QStringLiteral("adc") : d->name)
                     .arg(connectionCounter.fetch_add(1) + 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(spec.driver, d->sqlName);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(QStringLiteral("driver %1 não disponível.").arg(spec.driver));
        }
        // QODBC appends ";UID=<user>;PWD=<password>" as they stand; braces keep separators inside them.
        const bool odbc = spec.driver == u"QODBC";
        db.setUserName(odbc ? odbcBraced(spec.userName) : spec.userName);
        db.setPassword(odbc ? odbcBraced(spec.password) : spec.password);
        bool opened = false;
        if (odbc) {
            QString connect = spec.databaseName;
            d->effectiveWaits = takeServerWaits(connect, d->waits);
            opened = odbc::openOdbc(db, qodbcDatabaseName(connect), spec.connectOptions, d->effectiveWaits,
                                    socketsBefore);
        } else {
            db.setDatabaseName(spec.databaseName);
            if (!spec.connectOptions.isEmpty())
                db.setConnectOptions(spec.connectOptions);
            opened = db.open();
        }
        if (!opened) {
            const QString why = driverMessage(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(why.isEmpty() ? QStringLiteral("falha desconhecida.") : why);
        }
        d->db = db;
    }
    d->sqliteHandle = sqliteHandleOf(d->db);
    d->fileIdentity = SqliteFileIdentity(d->sqliteHandle);
    if (sqlite3* handle = d->sqliteHandle) {
        d->turnWait = std::make_unique<SqliteTurnWait>(handle, d->writeWait);
        sizePageCache(handle);
        ensurePlannerStatistics(handle);
    }
    d->open = true;
    d->lost = false;
    d->statements.clear();
    d->inTransaction = false;
    switch (d->db.driver()->dbmsType()) {
    case QSqlDriver::MSSqlServer: d->product = DbProduct::SqlServer; break;
    case QSqlDriver::Oracle: d->product = DbProduct::Oracle; break;
    case QSqlDriver::SQLite: d->product = DbProduct::SQLite; break;
    case QSqlDriver::PostgreSQL: d->product = DbProduct::PostgreSQL; break;
    default: d->product = spec.product; break;   // e.g. SQLite through ODBC: from the driver name
    }
    if (d->product == DbProduct::Unknown && spec.driver == u"QODBC")
        d->product = odbcProduct(d->db);
    d->transactionUndone = false;
    if (spec.driver == u"QODBC") {
        try {
            d->odbc = std::make_unique<odbc::OdbcSession>(static_cast<SQLHDBC>(odbcConnectionHandle(d->db)), d->product,
                                                          spec.displayName, d->effectiveWaits, socketsBefore,
                                                          odbc::serverPort(spec.databaseName));
        } catch (const EDatabaseError& error) {
            close();
            fail(error.message());
        }
    }

    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close()
{
    if (!d->open)
        return;
    if (d->inTransaction) {
        // What was not committed is not kept.
        if (d->odbc) {
            try {
                d->odbc->rollback();
            } catch (const EDatabaseError&) {
            }
        } else {
            d->db.rollback();
        }
        d->inTransaction = false;
    }
    // SQLite closes no handle that still has statements; ODBC statements go
    // before their connection.
    d->statements.clear();
    d->odbc.reset();
    if (sqlite3* handle = sqliteHandleOf(d->db))
        refreshPlannerStatistics(handle);
    d->turnWait.reset();
    d->sqliteHandle = nullptr;
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->sqlName);
    d->open = false;
}

namespace {
void requireOpen(bool open)
{
    if (!open)
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
}
} // namespace

// A server restarted or a cable pulled: the screen carries on once the
// server is back, without being restarted. Inside a transaction nothing is
// reopened: the transaction is gone with the link and must end first.
void Connection::useConnection()
{
    if (d->lost && !d->inTransaction) {
        close();
        open();   // still away: its own clear message, and the next statement tries again
    }
    requireOpen(d->open);
}

// After a statement that failed because the link was gone: true when it may
// simply run again on a new connection, i.e. a read outside a transaction or
// the first statement of a transaction that has done nothing yet (a server
// restarted while the screen stood idle is met only then). Reconnects and
// begins the transaction again; the server still away raises its own message.
bool Connection::runAgainAfterLoss(bool reads)
{
    // A link cut because the server did not answer in time is no restart:
    // the operator hears of the wait, and decides.
    if (!d->lost || (d->odbc && d->odbc->watch().fired()))
        return false;
    const bool freshTransaction = d->inTransaction && d->statementsInTransaction == 0;
    if (!freshTransaction && (d->inTransaction || !reads))
        return false;
    d->inTransaction = false;
    close();
    try {
        open();
    } catch (...) {
        d->inTransaction = freshTransaction;   // its rollback is the lost link's
        throw;
    }
    if (freshTransaction)
        beginTrans();
    return true;
}

void Connection::noteStatement()
{
    if (d->inTransaction)
        ++d->statementsInTransaction;
}

EDatabaseError Connection::statementFailure(const QSqlError& error)
{
    const QString text = errorText(error);
    if (d->open && d->db.driverName() == u"QODBC" && odbcConnectionDead(d->db)) {
        d->lost = true;
        return EDatabaseError(QStringLiteral("A conexão com o banco de dados %1 foi perdida: %2")
                                  .arg(d->spec.displayName, text));
    }
    return EDatabaseError(text);
}

namespace {
const QString& undoneText()
{
    static const QString text = QStringLiteral("A transação foi desfeita no servidor pela falha anterior: "
                                               "nada do que ela gravou foi mantido.");
    return text;
}
} // namespace

// Before a statement on a server: a transaction the server has undone runs
// nothing more (it would run outside it, and keep what it wrote).
void Connection::requireLiveTransaction() const
{
    if (d->inTransaction && d->transactionUndone)
        throw EDatabaseError(undoneText());
}

// After a statement on a server failed: the link may be gone, and
// PostgreSQL undoes the whole transaction a refused statement was part of.
void Connection::noteServerFailure(bool undoesOnlyItself)
{
    if (d->odbc && d->odbc->lost())
        d->lost = true;
    else if (d->inTransaction && !undoesOnlyItself && d->product == DbProduct::PostgreSQL)
        d->transactionUndone = true;
}

void Connection::beginTrans()
{
    useConnection();
    if (d->inTransaction)
        throw EDatabaseError(QStringLiteral("Já existe uma transação em andamento nesta conexão."));
    const auto failed = [&](const QSqlError& error) {
        return EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1")
                                  .arg(scrubCredentials(driverMessage(error), d->spec.userName, d->spec.password)));
    };
    if (d->odbc) {
        // Only the driver's mode changes here; the server hears of the
        // transaction with its first statement.
        try {
            d->odbc->begin();
        } catch (const EDatabaseError& error) {
            noteServerFailure(false);
            if (!d->lost)
                throw EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1").arg(error.message()));
            close();
            open();
            d->odbc->begin();
        }
    } else if (d->db.driverName() == u"QSQLITE") {
        if (const QString replaced = d->fileIdentity.replacedText(); !replaced.isEmpty()) {
            d->lost = true; // the next action opens the file the path names now
            throw EDatabaseError(replaced);
        }
        // A deferred SQLite transaction that reads before it writes fails at
        // once ("database is locked") when another terminal wrote in between,
        // busy time-out or not. Taking the write lock at the start makes the
        // other terminals wait their turn instead; the driver's COMMIT and
        // ROLLBACK end it as usual.
        QSqlQuery q(d->db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            if (isSqliteBusy(q.lastError().nativeErrorCode().toInt()))
                throw EDatabaseError(fileBusyText());
            throw failed(q.lastError());
        }
    } else if (!d->db.transaction()) {
        throw failed(d->db.lastError());
    }
    d->inTransaction = true;
    d->transactionUndone = false;
    d->statementsInTransaction = 0;
}

namespace {

std::mutex& noticeMutex()
{
    static std::mutex m;
    return m;
}

QString& pendingNotice()
{
    static QString notice;
    return notice;
}

void leaveServerNotice(const QString& text)
{
    const std::lock_guard lock(noticeMutex());
    pendingNotice() = text;
}

} // namespace

QString takeServerNotice()
{
    const std::lock_guard lock(noticeMutex());
    return std::exchange(pendingNotice(), QString());
}

void Connection::commitTrans()
{
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para confirmar."));
    if (d->odbc) {
        if (d->transactionUndone) {
            rollbackTrans();
            throw EDatabaseError(undoneText());
        }
        try {
            if (d->odbc->commit() == odbc::OdbcSession::Committed::LocallyOnly)
                leaveServerNotice(
                    QStringLiteral("A operação foi gravada no banco de dados %1, mas o servidor reserva (standby) não "
                                   "confirmou a cópia em %2 s: por enquanto ela está só no servidor principal. Não "
                                   "repita a operação. Avise o responsável pelo banco de dados (DBA) que o servidor "
                                   "reserva não responde: até ele voltar, ou sair da replicação síncrona, cada "
                                   "gravação espera %2 s.")
                        .arg(d->spec.displayName)
                        .arg(d->effectiveWaits.statement.count()));
        } catch (const ECommitInDoubt& doubt) {
            // Over one way or the other; only the server knows which.
            d->lost = true;
            d->inTransaction = false;
            throw ECommitInDoubt(QStringLiteral("A conexão com o banco de dados %1 foi perdida durante a confirmação: "
                                                "não se sabe se a gravação foi concluída (%2)")
                                     .arg(d->spec.displayName, doubt.message()));
        } catch (const EDatabaseError& error) {
            // Refused (a deferred constraint, say): it stays to be rolled back.
            noteServerFailure(false);
            throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação: %1").arg(error.message()));
        }
        d->inTransaction = false;
        return;
    }
    // On failure the transaction stays open so that the caller can roll it
    // back, unless SQLite has already undone it (a disk error at commit).
    if (!d->db.commit()) {
        d->inTransaction = sqliteTransactionStands(d->db);
        if (isSqliteBusy(d->db.lastError().nativeErrorCode().toInt()))
            throw EDatabaseError(fileBusyText());
        throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação: %1").arg(errorText(d->db.lastError())));
    }
    d->inTransaction = false;
}

void Connection::rollbackTrans()
{
    if (d->lost && d->inTransaction) {
        // The server undoes what a session it lost left unfinished.
        d->inTransaction = false;
        return;
    }
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para desfazer."));
    d->inTransaction = false;
    d->transactionUndone = false;
    if (d->odbc) {
        try {
            d->odbc->rollback();
        } catch (const EDatabaseError& error) {
            noteServerFailure(false);
            if (d->lost)
                return;   // the server undoes it with the session
            throw EDatabaseError(QStringLiteral("Não foi possível desfazer a transação: %1").arg(error.message()));
        }
        return;
    }
    if (!d->db.rollback())
        throw EDatabaseError(QStringLiteral("Não foi possível desfazer a transação: %1")
                                 .arg(scrubCredentials(driverMessage(d->db.lastError()), d->spec.userName, d->spec.password)));
}

void Connection::executeDirect(const QString& sql)
{
    useConnection();
    // Set-up may change what a statement compiles to: none is kept across it.
    d->statements.clear();
    if (d->odbc) {
        requireLiveTransaction();
        d->odbc->statements().clear();
        try {
            d->odbc->executeDirect(sql);
        } catch (const EDatabaseError&) {
            noteServerFailure(false);
            throw;
        }
        return;
    }
    QSqlQuery q(d->db);
    if (!q.exec(sql))
        throw statementFailure(q.lastError());
}

void Connection::setServerWaits(const ServerWaits& waits) { d->waits = waits; }
const ServerWaits& Connection::serverWaits() const { return d->open ? d->effectiveWaits : d->waits; }

QString Connection::errorText(const QSqlError& error) const
{
    const QString text = product() == DbProduct::PostgreSQL ? odbc::serverText(driverMessage(error)) : driverMessage(error);
    return scrubCredentials(text, d->spec.userName, d->spec.password);
}

// ===========================================================================
// Query

struct Query::Impl {
    Connection* connection = nullptr;
    QString name;
    QString sql;
    ParamSet params;
    QList<FieldDef> persistent;
    bool firstOpenDone = false;
    bool active = false;
    QList<FieldDef> fields;
    QList<QVariantList> rows;
    bool reusesRows = false;
    QList<FieldDef> lastFields;        // kept past close for the next open
    QList<QVariantList> lastRows;
};

Query::Query(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Query::~Query() = default;

QString Query::name() const { return d->name; }
Connection& Query::connection() const { return *d->connection; }
void Query::setSql(const QString& sql) { d->sql = sql; }
QString Query::sql() const { return d->sql; }
void Query::declareDateTimeParam(const QString& name) { d->params.declareDateTime(name); }
void Query::setParam(const QString& name, const QString& value) { d->params.setText(name, value); }
void Query::setParamDateTime(const QString& name, const QDateTime& value) { d->params.setDateTime(name, value); }
void Query::clearParams() { d->params.clear(); }
void Query::setPersistentFields(const QList<FieldDef>& fields) { d->persistent = fields; }
const QList<FieldDef>& Query::persistentFields() const { return d->persistent; }
bool Query::active() const { return d->active; }
const QList<FieldDef>& Query::fields() const { return d->fields; }
int Query::rowCount() const { return int(d->rows.size()); }
bool Query::isEmpty() const { return d->rows.isEmpty(); }

void Query::close()
{
    if (d->reusesRows && d->active) {
        d->lastFields = std::move(d->fields);
        d->lastRows = std::move(d->rows);
    }
    d->active = false;
    d->fields.clear();
    d->rows.clear();
}

void Query::setReusesUnchangedRows(bool on)
{
    d->reusesRows = on;
    if (!on) {
        d->lastFields.clear();
        d->lastRows.clear();
    }
}

void Query::open()
{
    close();
    Connection& conn = *d->connection;
    conn.useConnection();
    if (!d->firstOpenDone) {
        d->firstOpenDone = true;
        if (beforeFirstOpen)
            beforeFirstOpen(*this);
    }
    // The previous rows serve this open only, and go with it whatever happens.
    const QList<FieldDef> lastFields = std::exchange(d->lastFields, {});
    const QList<QVariantList> lastRows = std::exchange(d->lastRows, {});
    QueryRequest request{conn, d->name, d->sql, d->params, d->persistent};
    if (d->reusesRows) {
        request.previousFields = &lastFields;
        request.previousRows = &lastRows;
    }
    if (sqlite3* handle = conn.d->sqliteHandle) {
        readSqliteRows(handle, conn.d->statements, request, d->fields, d->rows);
    } else {
        conn.requireLiveTransaction();
        try {
            odbc::readOdbcRows(*conn.d->odbc, request, d->fields, d->rows);
        } catch (const EDatabaseError&) {
            conn.noteServerFailure(false);
            if (!conn.runAgainAfterLoss(true))
                throw;
            odbc::readOdbcRows(*conn.d->odbc, request, d->fields, d->rows);
        }
    }
    conn.noteStatement();
    d->active = true;
}

QVariant Query::fieldValue(const QString& field) const
{
    if (!d->active)
        throw EDatabaseError(QStringLiteral("%1: a consulta não está aberta.").arg(d->name));
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return d->rows.isEmpty() ? QVariant() : d->rows.first().at(i);
    throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(d->name, field));
}

QString Query::fieldAsString(const QString& field) const
{
    const QVariant v = fieldValue(field);
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return dateTimeToStr(v.toDateTime());
    case QMetaType::Double: return floatToStr(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

DataPacket Query::packet() const
{
    if (!d->active)
        throw EDatabaseError(QStringLiteral("%1: a consulta não está aberta.").arg(d->name));
    return DataPacket(d->fields, d->rows);
}

// ===========================================================================
// Command

struct Command::Impl {
    Connection* connection = nullptr;
    QString name;
    QString sql;
    ParamSet params;
    bool undoesOnlyItself = false;
};

namespace {
const QLatin1String kOwnSavepoint("adc_comando");

bool changesSchema(const QString& sql)
{
    const QString first = sql.trimmed().section(u' ', 0, 0).toUpper();
    return first == u"ALTER" || first == u"CREATE" || first == u"DROP" || first == u"TRUNCATE" || first == u"RENAME";
}
} // namespace

Command::Command(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Command::~Command() = default;

QString Command::name() const { return d->name; }
void Command::setSql(const QString& sql) { d->sql = sql; }
QString Command::sql() const { return d->sql; }
void Command::declareDateTimeParam(const QString& name) { d->params.declareDateTime(name); }
void Command::setParam(const QString& name, const QString& value) { d->params.setText(name, value); }
void Command::setParamDateTime(const QString& name, const QDateTime& value) { d->params.setDateTime(name, value); }
void Command::clearParams() { d->params.clear(); }
void Command::setUndoesOnlyItself(bool on) { d->undoesOnlyItself = on; }

int Command::execute()
{
    Connection& conn = *d->connection;
    conn.useConnection();
    if (sqlite3* handle = conn.d->sqliteHandle) {
        int rows = 0;
        try {
            rows = executeSqliteCommand(handle, conn.d->statements, conn, d->name, d->sql, d->params);
        } catch (const EDatabaseError&) {
            // Nothing is left to roll back: the caller's undo is not a failure.
            if (conn.d->inTransaction && sqliteUndidTransactionOnDiskError(conn.database()))
                conn.d->inTransaction = false;
            throw;
        }
        conn.noteStatement();
        return rows;
    }
    conn.requireLiveTransaction();
    // Where a refused statement undoes the whole transaction on the server,
    // one that must undo only itself runs under a savepoint of its own.
    const bool ownSavepoint = d->undoesOnlyItself && conn.inTransaction() && conn.product() == DbProduct::PostgreSQL;
    const auto run = [&] {
        if (ownSavepoint)
            conn.d->odbc->executeDirect(QStringLiteral("SAVEPOINT %1").arg(kOwnSavepoint));
        try {
            const int rows = odbc::executeOdbcCommand(*conn.d->odbc, d->name, d->sql, d->params);
            if (ownSavepoint)
                conn.d->odbc->executeDirect(QStringLiteral("RELEASE SAVEPOINT %1").arg(kOwnSavepoint));
            return rows;
        } catch (const EDatabaseError&) {
            if (ownSavepoint && !conn.d->odbc->lost())
                conn.d->odbc->executeDirect(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(kOwnSavepoint));
            throw;
        }
    };
    int rows = 0;
    try {
        rows = run();
    } catch (const EDatabaseError&) {
        conn.noteServerFailure(ownSavepoint);
        if (!conn.runAgainAfterLoss(false))
            throw;
        rows = run();
    }
    // A statement kept from before the change would still read the table
    // as it was (some drivers keep its columns from the prepare).
    if (changesSchema(d->sql))
        conn.d->odbc->statements().clear();
    conn.noteStatement();
    return rows;
}

// ===========================================================================
// Provider

Provider::Provider(Query& query, const QString& name) : m_query(query), m_name(name) {}

QString Provider::name() const { return m_name; }

DataPacket Provider::getPacket() const
{
    if (!m_query.active())
        throw EDatabaseError(QStringLiteral("%1: a consulta %2 não está aberta.")
                                 .arg(m_name.isEmpty() ? QStringLiteral("Provider") : m_name, m_query.name()));
    return m_query.packet();
}

} // namespace platform
