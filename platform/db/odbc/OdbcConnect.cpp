#include "OdbcConnect.h"

#include "OdbcIntrospection.h"
#include "OdbcLinkWatch.h"
#include "OdbcSession.h"
#include "platform/db/sqlite/SqliteFileState.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace platform::odbc {

namespace {

bool hasKey(const QString& connect, const char* key)
{
    return connect.contains(QRegularExpression(QStringLiteral(R"((^|;)\s*%1\s*=)").arg(QLatin1String(key)),
                                               QRegularExpression::CaseInsensitiveOption));
}

// psqlODBC's own rollback level, unless the connect string sets one: the
// driver wraps no statement in a savepoint of its own (a round trip before
// and after each), nor rolls back on its own a transaction the module is
// still in. A refused statement leaves the transaction undone on the
// server; the connection then runs nothing more in it. Statements kept
// prepared on the server are its default; said so all the same. A data
// source name says nothing of its driver: `known` when the driver said it
// is psqlODBC once connected.
QString withDriverOptions(const QString& connect, bool known)
{
    static const QRegularExpression psqlOdbc(QStringLiteral(R"((^|;)\s*DRIVER\s*=\s*\{?[^;}]*(PostgreSQL|psqlodbc))"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!known && !connect.contains(psqlOdbc))
        return connect;
    QString out = connect;
    if (!out.trimmed().endsWith(u';'))
        out += u';';
    if (!hasKey(connect, "Protocol"))
        out += QStringLiteral("Protocol=7.4-0;");
    if (!hasKey(connect, "UseServerSidePrepare"))
        out += QStringLiteral("UseServerSidePrepare=1;");
    return out;
}

} // namespace

int serverPort(const QString& connect)
{
    static const QRegularExpression port(QStringLiteral(R"((^|;)\s*Port\s*=\s*(\d+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = port.match(connect);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

bool openOdbc(QSqlDatabase& db, const QString& connect, const QString& connectOptions, const ServerWaits& waits,
              std::vector<int>& socketsBefore)
{
    const QString named = withDriverOptions(connect, false);
    db.setDatabaseName(named);
    // The login is bounded like every other wait on a server.
    QString options = connectOptions;
    if (!options.contains(QLatin1String("SQL_ATTR_LOGIN_TIMEOUT"), Qt::CaseInsensitive))
        options = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1%2%3")
                      .arg(qlonglong(waits.login.count()))
                      .arg(options.isEmpty() ? QString() : QStringLiteral(";"), options);
    db.setConnectOptions(options);
    socketsBefore = openSockets();
    if (!db.open())
        return false;
    // psqlODBC behind a data source name: connected again with its options.
    if (named == connect && odbcDriverName(db).contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive)) {
        const QString withOptions = withDriverOptions(connect, true);
        if (withOptions != connect) {
            db.close();
            db.setDatabaseName(withOptions);
            socketsBefore = openSockets();
            return db.open();
        }
    }
    return true;
}

// A SQLite file behind an ODBC driver is a store's file all the same.
QString OdbcConnector::refusal() const
{
    return sqliteStoreFileRefusal(m_spec);
}

bool OdbcConnector::connect(QSqlDatabase& db)
{
    // QODBC appends ";UID=<user>;PWD=<password>" as they stand; braces keep separators inside them.
    db.setUserName(odbcBraced(m_spec.userName));
    db.setPassword(odbcBraced(m_spec.password));
    QString connect = m_spec.databaseName;
    m_waits = takeServerWaits(connect, m_waits);
    return openOdbc(db, qodbcDatabaseName(connect), m_spec.connectOptions, m_waits, m_socketsBefore);
}

DbProduct OdbcConnector::product(const QSqlDatabase& db, DbProduct named) const
{
    return named == DbProduct::Unknown ? odbcProduct(db) : named;
}

std::unique_ptr<db::Session> OdbcConnector::session(Connection&, const QSqlDatabase& db, DbProduct product)
{
    return std::make_unique<OdbcSession>(db, product, m_spec.displayName, m_waits, m_socketsBefore,
                                         serverPort(m_spec.databaseName));
}

} // namespace platform::odbc
