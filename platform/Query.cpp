/*
 * Keeps a statement with its parameters, reads its result into memory through the connection's
 * session, and serves it as single values or as a packet. Opening closes first, prepares the
 * connection, runs the one-time hook and only then reads; a value or packet can be taken only
 * while the query is active. Parameter sets gathered one by one take a second path: they run
 * together as one array and come back as a list of texts, without making the query active. A
 * provider hands on the packet of a query opened elsewhere.
 */
#include "Database.h"

#include "Exceptions.h"
#include "Formats.h"
#include "platform/ConnectionImpl.h"
#include "platform/PendingSets.h"
#include "platform/db/DriverMessage.h"
#include "platform/db/QueryResult.h"
#include "platform/db/Session.h"
#include "platform/db/SqlParameters.h"

#include <QSqlError>

#include <utility>

namespace platform {

// A query: its statement and parameters, and the rows it read.

struct Query::Impl {
    // Not owned: the connection must outlive the query, which goes back to it at each open and for
    // each gathered set.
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

// Defined here because the unique_ptr can destroy Impl only where its full definition is visible.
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
    // Only an active result is kept. open() closes again even after the caller has closed, and
    // without the check on active that second close would replace the kept rows with empty lists.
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
    // The flag is set before the hook runs, so a hook that opens this same query does not start
    // itself again, and one that throws is not repeated. The request is built afterwards, so SQL
    // or parameters changed by the hook count for this open.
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
    conn.runStatement(true, [&] { conn.d->session->read(request, d->fields, d->rows); });
    // Reached only when the read did not throw; after a failure the query stays closed.
    d->active = true;
}

void Query::addParamSet()
{
    // Stores the parameters as they stand now, so the caller can set the next values over them and
    // add again.
    d->sets.add(d->params, d->connection->transactionsEnded());
}

qsizetype Query::paramSetCount() const
{
    return d->sets.count(d->connection->transactionsEnded());
}

QStringList Query::firstTextsOfSets(const QString& field)
{
    close();
    // Taking the sets empties the store before the steps below can throw, so a failed run leaves
    // none behind for the next call.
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
    return conn.runStatement(true, [&] { return conn.d->session->readFirstTexts(request, field); });
}

// Reads the first row only. A known field of an open result without rows gives an invalid
// QVariant; a closed query or an unknown name throws, even when there are no rows.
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
// Provider

Provider::Provider(Query& query, const QString& name) : m_query(query), m_name(name) {}

QString Provider::name() const
{
    return m_name;
}

// Does not open the query. The check is made here, ahead of the one in packet(), so that the error
// names both the provider and its query.
DataPacket Provider::getPacket() const
{
    if (!m_query.active())
        throw EDatabaseError(QStringLiteral("%1: a consulta %2 não está aberta.")
                                 .arg(m_name.isEmpty() ? QStringLiteral("Provider") : m_name, m_query.name()));
    return m_query.packet();
}

} // namespace platform
