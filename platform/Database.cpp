#include "Database.h"

#include "ColumnTypes.h"
#include "Exceptions.h"
#include "Formats.h"
#include "OdbcIntrospection.h"
#include "ProcessSetup.h"
#include "QueryResult.h"
#include "SqlParameters.h"
#include "SqliteCommand.h"
#include "SqliteReader.h"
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
    bool open = false;
    bool inTransaction = false;
    bool createIfMissing = false;
    DbProduct product = DbProduct::Unknown;
    SqliteStatementCache statements;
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
    d->open = true;
    d->statements.clear();
    d->inTransaction = false;
    switch (d->db.driver()->dbmsType()) {
    case QSqlDriver::MSSqlServer: d->product = DbProduct::SqlServer; break;
    case QSqlDriver::Oracle: d->product = DbProduct::Oracle; break;
    case QSqlDriver::SQLite: d->product = DbProduct::SQLite; break;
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

void Connection::beginTrans()
{
    requireOpen(d->open);
    if (d->inTransaction)
        throw EDatabaseError(QStringLiteral("Já existe uma transação em andamento nesta conexão."));
    const auto failed = [&](const QSqlError& error) {
        return EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1")
                                  .arg(scrubCredentials(driverMessage(error), d->spec.userName, d->spec.password)));
    };
    if (d->db.driverName() == u"QSQLITE") {
        // A deferred SQLite transaction that reads before it writes fails at
        // once ("database is locked") when another terminal wrote in between,
        // busy time-out or not. Taking the write lock at the start makes the
        // other terminals wait their turn instead; the driver's COMMIT and
        // ROLLBACK end it as usual.
        QSqlQuery q(d->db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw failed(q.lastError());
    } else if (!d->db.transaction()) {
        throw failed(d->db.lastError());
    }
    d->inTransaction = true;
}

void Connection::commitTrans()
{
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para confirmar."));
    // On failure the transaction stays open so that the caller can roll it back.
    if (!d->db.commit())
        throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação: %1")
                                 .arg(scrubCredentials(driverMessage(d->db.lastError()), d->spec.userName, d->spec.password)));
    d->inTransaction = false;
}

void Connection::rollbackTrans()
{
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
    requireOpen(d->open);
    // Set-up may change what a statement compiles to: none is kept across it.
    d->statements.clear();
    QSqlQuery q(d->db);
    if (!q.exec(sql))
        throw EDatabaseError(scrubCredentials(driverMessage(q.lastError()), d->spec.userName, d->spec.password));
}

QString Connection::errorText(const QSqlError& error) const
{
    return scrubCredentials(driverMessage(error), d->spec.userName, d->spec.password);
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
            throw EDatabaseError(conn.errorText(q.lastError()));
        query.params.bind(q, query.sql, conn.product(), query.name);
        if (!q.exec())
            throw EDatabaseError(conn.errorText(q.lastError()));

        const QSqlRecord record = q.record();
        const int n = record.count();
        const QList<ColumnType> sqliteTypes = sqlite ? sqliteDeclaredTypes(q, n) : QList<ColumnType>();
        const QList<QByteArray> typeNames = sqliteOverOdbc ? odbcColumnTypeNames(q, n) : QList<QByteArray>();
        for (int i = 0; i < n; ++i) {
            FieldDef f;
            f.name = record.fieldName(i);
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
            throw EDatabaseError(conn.errorText(q.lastError()));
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
    requireOpen(conn.connected());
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
    if (sqlite3* handle = sqliteHandleOf(conn.database()))
        readSqliteRows(handle, conn.d->statements, request, d->fields, d->rows);
    else
        readGeneric(request, d->fields, d->rows);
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
    requireOpen(conn.connected());
    if (sqlite3* handle = sqliteHandleOf(conn.database()))
        return executeSqliteCommand(handle, conn.d->statements, conn, d->name, d->sql, d->params);
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    if (!q.prepare(d->sql))
        throw EDatabaseError(conn.errorText(q.lastError()));
    d->params.bind(q, d->sql, conn.product(), d->name);
    if (!q.exec())
        throw EDatabaseError(conn.errorText(q.lastError()));
    return q.numRowsAffected();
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
