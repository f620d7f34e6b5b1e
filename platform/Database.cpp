#include "Database.h"

#include "Exceptions.h"
#include "Formats.h"
#include "ProcessSetup.h"
#include "platform/ConnectionImpl.h"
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

// Connection::Impl is in ConnectionImpl.h, shared with the statements.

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

} // namespace platform
