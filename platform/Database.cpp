#include "Database.h"

#include "ColumnTypes.h"
#include "Exceptions.h"
#include "Formats.h"
#include "OdbcIntrospection.h"
#include "ProcessSetup.h"
#include "QueryResult.h"
#include "SqlParameters.h"
#include "SqliteCommand.h"
#include "SqliteFileState.h"
#include "SqliteReader.h"
#include "SqliteSession.h"
#include "SqliteStatementCache.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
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

// psqlODBC wraps the server's message: "ERROR:  text" with DETAIL, HINT and
// CONTEXT lines, then ";\nError while executing the query". The operator
// reads the server's own text and detail only.
QString serverText(const QString& text)
{
    QStringList kept;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("Error while ")) || line.startsWith(QLatin1String("CONTEXT:")))
            continue;
        if (line.endsWith(u';'))
            line.chop(1);
        if (line.startsWith(QLatin1String("ERROR:")) || line.startsWith(QLatin1String("FATAL:")))
            line = line.mid(6).trimmed();
        if (!line.isEmpty())
            kept << line;
    }
    return kept.isEmpty() ? text : kept.join(u'\n');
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
    bool commitInDoubt = false;   // it broke while a commit was under way
    int statementsInTransaction = 0;
    DbProduct product = DbProduct::Unknown;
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

    d->sqlName = QStringLiteral("%1#%2").arg(d->name.isEmpty() ? QStringLiteral("adc") : d->name)
                     .arg(connectionCounter.fetch_add(1) + 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(spec.driver, d->sqlName);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(QStringLiteral("driver %1 não disponível.").arg(spec.driver));
        }
        db.setDatabaseName(spec.driver == u"QODBC" ? qodbcDatabaseName(spec.databaseName) : spec.databaseName);
        // QODBC appends ";UID=<user>;PWD=<password>" as they stand; braces keep separators inside them.
        const bool odbc = spec.driver == u"QODBC";
        db.setUserName(odbc ? odbcBraced(spec.userName) : spec.userName);
        db.setPassword(odbc ? odbcBraced(spec.password) : spec.password);
        if (!spec.connectOptions.isEmpty())
            db.setConnectOptions(spec.connectOptions);
        else if (spec.driver == u"QSQLITE")
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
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
        ensurePlannerStatistics(handle);
    }
    d->open = true;
    d->lost = false;
    d->commitInDoubt = false;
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
        d->db.rollback();   // what was not committed is not kept
        d->inTransaction = false;
    }
    // SQLite closes no handle that still has statements.
    d->statements.clear();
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
    if (!d->lost)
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

void Connection::beginTrans()
{
    useConnection();
    if (d->inTransaction)
        throw EDatabaseError(QStringLiteral("Já existe uma transação em andamento nesta conexão."));
    const auto failed = [&](const QSqlError& error) {
        return EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1")
                                  .arg(scrubCredentials(driverMessage(error), d->spec.userName, d->spec.password)));
    };
    if (d->db.driverName() == u"QSQLITE") {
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
        const auto refused = [&] {
            return EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1")
                                      .arg(statementFailure(d->db.lastError()).message()));
        };
        EDatabaseError failure = refused();
        if (!d->lost)
            throw failure;
        // Nothing was done yet: a new link may simply begin it (the server
        // still away raises its own message).
        close();
        open();
        if (!d->db.transaction())
            throw refused();
    }
    d->inTransaction = true;
    d->statementsInTransaction = 0;
}

void Connection::commitTrans()
{
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para confirmar."));
    // On failure the transaction stays open so that the caller can roll it
    // back, unless SQLite has already undone it (a disk error at commit).
    if (!d->db.commit()) {
        d->inTransaction = sqliteTransactionStands(d->db);
        if (d->db.driverName() == u"QSQLITE" && isSqliteBusy(d->db.lastError().nativeErrorCode().toInt()))
            throw EDatabaseError(fileBusyText());
        const EDatabaseError failure = statementFailure(d->db.lastError());
        d->commitInDoubt = d->lost;
        throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação: %1").arg(failure.message()));
    }
    d->inTransaction = false;
}

void Connection::rollbackTrans()
{
    if (d->lost && d->inTransaction) {
        // The server undoes what a session it lost left unfinished, except a
        // commit it may have finished before the link broke.
        d->inTransaction = false;
        const bool inDoubt = std::exchange(d->commitInDoubt, false);
        if (inDoubt)
            throw EDatabaseError(QStringLiteral("A conexão com o banco de dados %1 caiu durante a confirmação: "
                                                "não se sabe se a gravação foi concluída.")
                                     .arg(d->spec.displayName));
        return;
    }
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para desfazer."));
    const bool ok = d->db.rollback();
    d->inTransaction = false;
    if (!ok)
        throw EDatabaseError(QStringLiteral("Não foi possível desfazer a transação: %1")
                                 .arg(scrubCredentials(driverMessage(d->db.lastError()), d->spec.userName, d->spec.password)));
}

void Connection::executeDirect(const QString& sql)
{
    useConnection();
    // Set-up may change what a statement compiles to: none is kept across it.
    d->statements.clear();
    QSqlQuery q(d->db);
    if (!q.exec(sql))
        throw statementFailure(q.lastError());
}

QString Connection::errorText(const QSqlError& error) const
{
    const QString text = product() == DbProduct::PostgreSQL ? serverText(driverMessage(error)) : driverMessage(error);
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

namespace {

// Any other driver (QODBC): through QSqlQuery, types from the driver.
void readGeneric(const QueryRequest& query, QList<FieldDef>& fieldsOut, QList<QVariantList>& rowsOut)
{
    Connection& conn = query.connection;
    QSqlDatabase db = conn.database();
    const bool sqlite = db.driverName() == u"QSQLITE";
    const bool sqliteOverOdbc = !sqlite && conn.product() == DbProduct::SQLite;
    QList<FieldDef> columns;
    QList<ColumnType> declared;
    QList<QVariantList> raw;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q.prepare(query.sql))
            throw conn.statementFailure(q.lastError());
        query.params.bind(q, query.sql, conn.product(), query.name);
        if (!q.exec())
            throw conn.statementFailure(q.lastError());

        const QSqlRecord record = q.record();
        const int n = record.count();
        const QList<ColumnType> sqliteTypes = sqlite ? sqliteDeclaredTypes(q, n) : QList<ColumnType>();
        // psqlODBC reports a VARCHAR longer than its MaxVarcharSize as a long
        // text; its type name says what the column is.
        const bool byTypeName = sqliteOverOdbc || conn.product() == DbProduct::PostgreSQL;
        const QList<QByteArray> typeNames = byTypeName ? odbcColumnTypeNames(q, n) : QList<QByteArray>();
        // PostgreSQL folds unquoted names to lower case; the statements write
        // them in capitals and the packets carry them so on every product.
        const bool foldedNames = conn.product() == DbProduct::PostgreSQL;
        for (int i = 0; i < n; ++i) {
            FieldDef f;
            f.name = foldedNames ? record.fieldName(i).toUpper() : record.fieldName(i);
            columns << f;
            if (sqlite) {
                declared << sqliteTypes.at(i);
                continue;
            }
            ColumnType t = i < typeNames.size() ? fromSqliteDeclType(typeNames[i].constData()) : ColumnType{};
            if (t.known && t.type == FieldType::Text && t.size == 0)
                t.size = qMax(0, record.field(i).length());
            declared << (t.known ? t : fromSqlField(record.field(i)));
        }
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.emplace_back(q.value(i));
            raw.emplace_back(std::move(row));
        }
        if (q.lastError().isValid())
            throw conn.statementFailure(q.lastError());
    }

    for (int i = 0; i < columns.size(); ++i) {
        const ColumnType t = declared[i].known ? declared[i] : fromValues(raw, i);
        columns[i].type = t.type;
        columns[i].size = t.size;
    }

    QList<FieldDef> out;
    QList<int> source;
    mapResultFields(columns, query.persistent, query.name, out, source);

    QList<QVariantList> rows;
    rows.reserve(raw.size());
    for (const QVariantList& r : std::as_const(raw)) {
        QVariantList row;
        row.reserve(out.size());
        for (int k = 0; k < out.size(); ++k)
            row.emplace_back(convertValue(r.at(source[k]), out[k].type, out[k].size));
        rows.emplace_back(std::move(row));
    }
    fieldsOut = std::move(out);
    rowsOut = std::move(rows);
}

} // namespace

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
        try {
            readGeneric(request, d->fields, d->rows);
        } catch (const EDatabaseError&) {
            if (!conn.runAgainAfterLoss(true))
                throw;
            readGeneric(request, d->fields, d->rows);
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
};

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
    const auto run = [&] {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        if (!q.prepare(d->sql))
            throw conn.statementFailure(q.lastError());
        d->params.bind(q, d->sql, conn.product(), d->name);
        if (!q.exec())
            throw conn.statementFailure(q.lastError());
        return q.numRowsAffected();
    };
    int rows = 0;
    try {
        rows = run();
    } catch (const EDatabaseError&) {
        if (!conn.runAgainAfterLoss(false))
            throw;
        rows = run();
    }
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
