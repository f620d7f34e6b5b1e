#include "Database.h"

#include "Exceptions.h"
#include "Formats.h"
#include "ProcessSetup.h"
#include "platform/db/Connector.h"
#include "platform/db/DriverMessage.h"
#include "platform/db/QueryResult.h"
#include "platform/db/Session.h"
#include "platform/db/SqlParameters.h"

#include <QSqlDriver>
#include <QSqlError>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

namespace {
std::atomic<int> connectionCounter{0};
} // namespace

// ===========================================================================
// Connection

struct Connection::Impl {
    QString name;
    QString sqlName; // unique QSqlDatabase connection name while open
    QString connectionString;
    ConnectionSpec spec;
    QSqlDatabase db;
    std::unique_ptr<db::Session> session; // the product's, while open
    bool open = false;
    bool inTransaction = false;
    bool createIfMissing = false;
    bool lost = false; // the server link broke, or the SQLite file was replaced; reopened before the next statement
    int statementsInTransaction = 0;
    // Counts the transactions ended (confirmed or undone): parameter sets
    // gathered before an end that did not run them are dropped, not sent
    // with the next transaction's.
    quint64 transactionsEnded = 0;
    // A refused statement left the transaction undone on the server
    // (PostgreSQL); nothing more runs in it.
    bool transactionUndone = false;
    DbProduct product = DbProduct::Unknown;
    ServerWaits waits;          // as set; the connect string may change them
    ServerWaits effectiveWaits; // those of the open connection
    // A shared file's wait for another terminal's write, when set; else the product's own.
    std::optional<std::chrono::milliseconds> writeWait;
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

QString Connection::name() const
{
    return d->name;
}
void Connection::setConnectionString(const QString& cs)
{
    d->connectionString = cs;
}
QString Connection::connectionString() const
{
    return d->connectionString;
}
void Connection::setCreateIfMissing(bool on)
{
    d->createIfMissing = on;
}
bool Connection::createIfMissing() const
{
    return d->createIfMissing;
}
bool Connection::connected() const
{
    return d->open;
}
DbProduct Connection::product() const
{
    return d->open ? d->product : d->spec.product;
}
QString Connection::databaseDisplayName() const
{
    return d->spec.displayName;
}
bool Connection::inTransaction() const
{
    return d->inTransaction;
}
QSqlDatabase Connection::database() const
{
    return d->db;
}

void Connection::setWriteWait(std::chrono::milliseconds wait)
{
    d->writeWait = wait;
    if (d->session)
        d->session->setWriteWait(wait);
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

    const std::unique_ptr<db::Connector> connector = db::connectorFor(spec, d->waits, d->writeWait);
    if (!d->createIfMissing)
        if (const QString refusal = connector->refusal(); !refusal.isEmpty())
            fail(refusal);

    d->sqlName = QStringLiteral("%1#%2")
                     .arg(d->name.isEmpty() ? QStringLiteral("adc") : d->name)
                     .arg(connectionCounter.fetch_add(1) + 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(spec.driver, d->sqlName);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(QStringLiteral("driver %1 não disponível.").arg(spec.driver));
        }
        const bool opened = connector->connect(db);
        if (const ServerWaits* waits = connector->waits())
            d->effectiveWaits = *waits;
        if (!opened) {
            const QString why = db::driverMessage(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(why.isEmpty() ? QStringLiteral("falha desconhecida.") : why);
        }
        d->db = db;
    }
    d->open = true;
    d->lost = false;
    d->inTransaction = false;
    switch (d->db.driver()->dbmsType()) {
    case QSqlDriver::MSSqlServer:
        d->product = DbProduct::SqlServer;
        break;
    case QSqlDriver::Oracle:
        d->product = DbProduct::Oracle;
        break;
    case QSqlDriver::SQLite:
        d->product = DbProduct::SQLite;
        break;
    case QSqlDriver::PostgreSQL:
        d->product = DbProduct::PostgreSQL;
        break;
    default:
        d->product = connector->product(d->db, spec.product);
        break; // e.g. SQLite through ODBC
    }
    d->transactionUndone = false;
    try {
        d->session = connector->session(*this, d->db, d->product);
    } catch (const EDatabaseError& error) {
        close();
        fail(error.message());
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
        try {
            d->session->rollback();
        } catch (const EDatabaseError&) {
        }
        d->inTransaction = false;
    }
    // The session's statements and handles go before the connection they live on.
    d->session.reset();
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
        open(); // still away: its own clear message, and the next statement tries again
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
    if (!d->lost || d->session->waitRanOut())
        return false;
    const bool freshTransaction = d->inTransaction && d->statementsInTransaction == 0;
    if (!freshTransaction && (d->inTransaction || !reads))
        return false;
    d->inTransaction = false;
    close();
    try {
        open();
    } catch (...) {
        d->inTransaction = freshTransaction; // its rollback is the lost link's
        throw;
    }
    if (freshTransaction)
        beginTrans();
    return true;
}

quint64 Connection::transactionsEnded() const
{
    return d->transactionsEnded;
}

void Connection::noteStatement()
{
    if (d->inTransaction)
        ++d->statementsInTransaction;
}

EDatabaseError Connection::statementFailure(const QSqlError& error)
{
    const QString text = errorText(error);
    if (d->open && d->session && d->session->linkDead()) {
        d->lost = true;
        return EDatabaseError(
            QStringLiteral("A conexão com o banco de dados %1 foi perdida: %2").arg(d->spec.displayName, text));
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

// Before a statement: a transaction the server has undone runs nothing more
// (it would run outside it, and keep what it wrote).
void Connection::requireLiveTransaction() const
{
    if (d->inTransaction && d->transactionUndone)
        throw EDatabaseError(undoneText());
}

// After a call of the session failed: what the failure left of the link and
// of the transaction.
void Connection::noteFailure()
{
    switch (d->session->afterFailure()) {
    case db::AfterFailure::LinkLost:
        d->lost = true;
        break;
    case db::AfterFailure::TransactionEnded:
        d->inTransaction = false;
        break;
    case db::AfterFailure::TransactionUndone:
        if (d->inTransaction)
            d->transactionUndone = true;
        break;
    case db::AfterFailure::TransactionStands:
        break;
    }
}

void Connection::beginTrans()
{
    useConnection();
    if (d->inTransaction)
        throw EDatabaseError(QStringLiteral("Já existe uma transação em andamento nesta conexão."));
    if (const QString replaced = d->session->replacedText(); !replaced.isEmpty()) {
        d->lost = true; // the next action opens the database the connection names now
        throw EDatabaseError(replaced);
    }
    try {
        d->session->begin();
    } catch (const EDatabaseError&) {
        noteFailure();
        if (!d->lost)
            throw;
        close();
        open();
        d->session->begin();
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
    ++d->transactionsEnded;
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para confirmar."));
    if (d->transactionUndone) {
        rollbackTrans();
        throw EDatabaseError(undoneText());
    }
    try {
        if (d->session->commit() == db::Committed::LocallyOnly)
            leaveServerNotice(
                QStringLiteral("A operação foi gravada no banco de dados %1, mas o servidor reserva (standby) não "
                               "confirmou a cópia em %2 s: por enquanto ela está só no servidor principal. Não "
                               "repita a operação. Avise o responsável pelo banco de dados (DBA) que o servidor "
                               "reserva não responde: até ele voltar, ou sair da replicação síncrona, cada "
                               "gravação espera %2 s.")
                    .arg(d->spec.displayName)
                    .arg(d->effectiveWaits.statement.count()));
    } catch (const ECommitInDoubt&) {
        // The link went with the answer: the transaction is over either way.
        d->lost = true;
        d->inTransaction = false;
        throw;
    } catch (const EDatabaseError&) {
        // Refused: it stays to be rolled back, unless the database ended it.
        noteFailure();
        throw;
    }
    d->inTransaction = false;
}

void Connection::rollbackTrans()
{
    ++d->transactionsEnded;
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
    try {
        d->session->rollback();
    } catch (const EDatabaseError&) {
        noteFailure();
        if (d->lost)
            return; // the server undoes it with the session
        throw;
    }
}

void Connection::executeDirect(const QString& sql)
{
    useConnection();
    requireLiveTransaction();
    try {
        d->session->executeDirect(sql);
    } catch (const EDatabaseError&) {
        noteFailure();
        throw;
    }
}

void Connection::setServerWaits(const ServerWaits& waits)
{
    d->waits = waits;
}
const ServerWaits& Connection::serverWaits() const
{
    return d->open ? d->effectiveWaits : d->waits;
}

QString Connection::errorText(const QSqlError& error) const
{
    return scrubCredentials(db::driverMessage(error, product()), d->spec.userName, d->spec.password);
}

// ===========================================================================
// Query

// The parameter sets gathered for one array. Sets gathered before the
// connection's last transaction ended, and never run, belong to a call that
// failed half-way: they are dropped, never sent with the next call's.
class PendingSets {
public:
    void add(const ParamSet& params, quint64 transactionsEnded)
    {
        if (m_transactionsEnded != transactionsEnded)
            m_sets.clear();
        m_transactionsEnded = transactionsEnded;
        m_sets.append(params);
    }
    qsizetype count(quint64 transactionsEnded) const
    {
        return m_transactionsEnded == transactionsEnded ? m_sets.size() : 0;
    }
    QList<ParamSet> take(quint64 transactionsEnded)
    {
        QList<ParamSet> sets = std::exchange(m_sets, {});
        return m_transactionsEnded == transactionsEnded ? sets : QList<ParamSet>{};
    }

private:
    QList<ParamSet> m_sets;
    quint64 m_transactionsEnded = 0;
};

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
    QList<FieldDef> lastFields; // kept past close for the next open
    QList<QVariantList> lastRows;
    PendingSets sets;
};

Query::Query(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Query::~Query() = default;

QString Query::name() const
{
    return d->name;
}
Connection& Query::connection() const
{
    return *d->connection;
}
void Query::setSql(const QString& sql)
{
    d->sql = sql;
}
QString Query::sql() const
{
    return d->sql;
}
void Query::declareDateTimeParam(const QString& name)
{
    d->params.declareDateTime(name);
}
void Query::setParam(const QString& name, const QString& value)
{
    d->params.setText(name, value);
}
void Query::setParamDateTime(const QString& name, const QDateTime& value)
{
    d->params.setDateTime(name, value);
}
void Query::clearParams()
{
    d->params.clear();
}
void Query::setPersistentFields(const QList<FieldDef>& fields)
{
    d->persistent = fields;
}
const QList<FieldDef>& Query::persistentFields() const
{
    return d->persistent;
}
bool Query::active() const
{
    return d->active;
}
const QList<FieldDef>& Query::fields() const
{
    return d->fields;
}
int Query::rowCount() const
{
    return int(d->rows.size());
}
bool Query::isEmpty() const
{
    return d->rows.isEmpty();
}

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
    conn.requireLiveTransaction();
    try {
        conn.d->session->read(request, d->fields, d->rows);
    } catch (const EDatabaseError&) {
        conn.noteFailure();
        if (!conn.runAgainAfterLoss(true))
            throw;
        conn.d->session->read(request, d->fields, d->rows);
    }
    conn.noteStatement();
    d->active = true;
}

void Query::addParamSet()
{
    d->sets.add(d->params, d->connection->transactionsEnded());
}

qsizetype Query::paramSetCount() const
{
    return d->sets.count(d->connection->transactionsEnded());
}

QStringList Query::firstTextsOfSets(const QString& field)
{
    close();
    const QList<ParamSet> sets = d->sets.take(d->connection->transactionsEnded());
    if (sets.isEmpty())
        return {};
    Connection& conn = *d->connection;
    conn.useConnection();
    if (!d->firstOpenDone) {
        d->firstOpenDone = true;
        if (beforeFirstOpen)
            beforeFirstOpen(*this);
    }
    conn.requireLiveTransaction();
    const db::ArrayRequest request{conn, d->name, d->sql, sets};
    QStringList texts;
    try {
        texts = conn.d->session->readFirstTexts(request, field);
    } catch (const EDatabaseError&) {
        conn.noteFailure();
        if (!conn.runAgainAfterLoss(true))
            throw;
        texts = conn.d->session->readFirstTexts(request, field);
    }
    conn.noteStatement();
    return texts;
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
    case QMetaType::QDateTime:
        return dateTimeToStr(v.toDateTime());
    case QMetaType::Double:
        return floatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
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
    PendingSets sets;
};

Command::Command(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Command::~Command() = default;

QString Command::name() const
{
    return d->name;
}
void Command::setSql(const QString& sql)
{
    d->sql = sql;
}
QString Command::sql() const
{
    return d->sql;
}
void Command::declareDateTimeParam(const QString& name)
{
    d->params.declareDateTime(name);
}
void Command::setParam(const QString& name, const QString& value)
{
    d->params.setText(name, value);
}
void Command::setParamDateTime(const QString& name, const QDateTime& value)
{
    d->params.setDateTime(name, value);
}
void Command::clearParams()
{
    d->params.clear();
}
void Command::setUndoesOnlyItself(bool on)
{
    d->undoesOnlyItself = on;
}

int Command::execute()
{
    Connection& conn = *d->connection;
    conn.useConnection();
    conn.requireLiveTransaction();
    const db::CommandRequest request{conn, d->name, d->sql, d->params, d->undoesOnlyItself};
    int rows = 0;
    try {
        rows = conn.d->session->execute(request);
    } catch (const EDatabaseError&) {
        conn.noteFailure();
        if (!conn.runAgainAfterLoss(false))
            throw;
        rows = conn.d->session->execute(request);
    }
    conn.noteStatement();
    return rows;
}

void Command::addParamSet()
{
    d->sets.add(d->params, d->connection->transactionsEnded());
}

qsizetype Command::paramSetCount() const
{
    return d->sets.count(d->connection->transactionsEnded());
}

int Command::executeSets()
{
    const QList<ParamSet> sets = d->sets.take(d->connection->transactionsEnded());
    if (sets.isEmpty())
        return 0;
    Connection& conn = *d->connection;
    conn.useConnection();
    conn.requireLiveTransaction();
    const db::ArrayRequest request{conn, d->name, d->sql, sets};
    int rows = 0;
    try {
        rows = conn.d->session->executeArray(request);
    } catch (const EDatabaseError&) {
        conn.noteFailure();
        if (!conn.runAgainAfterLoss(false))
            throw;
        rows = conn.d->session->executeArray(request);
    }
    conn.noteStatement();
    return rows;
}

// ===========================================================================
// Provider

Provider::Provider(Query& query, const QString& name) : m_query(query), m_name(name) {}

QString Provider::name() const
{
    return m_name;
}

DataPacket Provider::getPacket() const
{
    if (!m_query.active())
        throw EDatabaseError(QStringLiteral("%1: a consulta %2 não está aberta.")
                                 .arg(m_name.isEmpty() ? QStringLiteral("Provider") : m_name, m_query.name()));
    return m_query.packet();
}

} // namespace platform
