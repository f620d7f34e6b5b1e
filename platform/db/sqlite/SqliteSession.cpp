#include "platform/db/sqlite/SqliteSession.h"

#include "platform/Database.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/sqlite/SqliteBusyWait.h"
#include "platform/db/sqlite/SqliteCommand.h"
#include "platform/db/sqlite/SqlitePageCache.h"
#include "platform/db/sqlite/SqlitePlannerStatistics.h"
#include "platform/db/sqlite/SqliteReader.h"

#include <QSqlError>
#include <QSqlQuery>

namespace platform {

SqliteSession::SqliteSession(Connection& connection, const QSqlDatabase& db, std::chrono::milliseconds writeWait)
    : m_connection(connection), m_db(db), m_handle(sqliteHandleOf(db)), m_identity(m_handle),
      m_turnWait(std::make_unique<SqliteTurnWait>(m_handle, writeWait))
{
    sizePageCache(m_handle);
    ensurePlannerStatistics(m_handle);
}

SqliteSession::~SqliteSession()
{
    // SQLite closes no handle that still has statements.
    m_statements.clear();
    refreshPlannerStatistics(m_handle);
    m_turnWait.reset();
}

void SqliteSession::setWriteWait(std::chrono::milliseconds wait)
{
    // The old wait lets go of the handle's busy handler before the new one takes it.
    m_turnWait.reset();
    m_turnWait = std::make_unique<SqliteTurnWait>(m_handle, wait);
}

QString SqliteSession::replacedText() const
{
    return m_identity.replacedText();
}

void SqliteSession::begin()
{
    m_afterFailure = db::AfterFailure::TransactionStands;
    // A deferred SQLite transaction that reads before it writes fails at
    // once ("database is locked") when another terminal wrote in between,
    // busy time-out or not. Taking the write lock at the start makes the
    // other terminals wait their turn instead; the driver's COMMIT and
    // ROLLBACK end it as usual.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    if (isSqliteBusy(q.lastError().nativeErrorCode().toInt()))
        throw EDatabaseError(fileBusyText());
    throw EDatabaseError(
        QStringLiteral("Não foi possível iniciar a transação: %1").arg(m_connection.errorText(q.lastError())));
}

db::Committed SqliteSession::commit()
{
    m_afterFailure = db::AfterFailure::TransactionStands;
    if (m_db.commit())
        return db::Committed::Confirmed;
    // The transaction stays open so that the caller can roll it back, unless
    // SQLite has already undone it (a disk error at commit).
    if (!sqliteTransactionStands(m_db))
        m_afterFailure = db::AfterFailure::TransactionEnded;
    if (isSqliteBusy(m_db.lastError().nativeErrorCode().toInt()))
        throw EDatabaseError(fileBusyText());
    throw EDatabaseError(
        QStringLiteral("Não foi possível confirmar a transação: %1").arg(m_connection.errorText(m_db.lastError())));
}

void SqliteSession::rollback()
{
    m_afterFailure = db::AfterFailure::TransactionStands;
    if (!m_db.rollback())
        throw EDatabaseError(
            QStringLiteral("Não foi possível desfazer a transação: %1").arg(m_connection.errorText(m_db.lastError())));
}

void SqliteSession::read(const QueryRequest& request, QList<FieldDef>& fields, QList<QVariantList>& rows)
{
    m_afterFailure = db::AfterFailure::TransactionStands;
    readSqliteRows(m_handle, m_statements, request, fields, rows);
}

int SqliteSession::execute(const db::CommandRequest& request)
{
    m_afterFailure = db::AfterFailure::TransactionStands;
    try {
        return executeSqliteCommand(m_handle, m_statements, request.connection, request.name, request.sql,
                                    request.params);
    } catch (const EDatabaseError&) {
        // Nothing is left to roll back: the caller's undo is not a failure.
        if (sqliteUndidTransactionOnDiskError(m_db))
            m_afterFailure = db::AfterFailure::TransactionEnded;
        throw;
    }
}

int SqliteSession::executeArray(const db::ArrayRequest& request)
{
    int rows = 0;
    for (const ParamSet& set : request.sets)
        rows += execute({request.connection, request.name, request.sql, set});
    return rows;
}

QStringList SqliteSession::readFirstTexts(const db::ArrayRequest& request, const QString& column)
{
    QStringList texts;
    const QList<FieldDef> none;
    for (const ParamSet& set : request.sets) {
        QList<FieldDef> fields;
        QList<QVariantList> rows;
        read({request.connection, request.name, request.sql, set, none}, fields, rows);
        texts.append(db::firstTextOf(fields, rows, column, request.name));
    }
    return texts;
}

void SqliteSession::executeDirect(const QString& sql)
{
    m_afterFailure = db::AfterFailure::TransactionStands;
    // Set-up may change what a statement compiles to: none is kept across it.
    m_statements.clear();
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw m_connection.statementFailure(q.lastError());
}

} // namespace platform
