#include "OdbcConnect.h"

#include "OdbcIntrospection.h"
#include "OdbcLinkWatch.h"
#include "OdbcSession.h"
#include "platform/db/sqlite/SqliteFileState.h"

#include <QRegularExpression>
#include <QSqlDatabase>

#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

namespace {

bool hasKey(const QString& connect, const char* key)
{
    return connect.contains(QRegularExpression(QStringLiteral(R"((^|;)\s*%1\s*=)").arg(QLatin1String(key)),
                                               QRegularExpression::CaseInsensitiveOption));
}

// psqlODBC's ANSI driver: by the file it loads, or by the driver name a
// connect string gives (odbcinst.ini's "PostgreSQL ANSI").
bool isPsqlOdbcAnsi(const QString& connect)
{
    static const QRegularExpression ansi(
        QStringLiteral(R"((^|;)\s*DRIVER\s*=\s*\{?[^;}]*(PostgreSQL\s+ANSI|psqlodbca))"),
        QRegularExpression::CaseInsensitiveOption);
    return connect.contains(ansi);
}

// The ANSI driver hands texts over as the server sent them, in the session's
// client encoding, which psqlODBC takes from the process's locale (SQL_ASCII,
// the database's bytes as they are, under the C locale). The reader takes
// them as UTF-8: the session is set so, after the store's own settings.
QString withUtf8Client(const QString& connect)
{
    static const QString set = QStringLiteral("SET client_encoding TO 'UTF8'");
    static const QRegularExpression settings(QStringLiteral(R"((^|;)(\s*ConnSettings\s*=\s*)(\{([^}]*)\}|([^;]*)))"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = settings.match(connect);
    if (!m.hasMatch()) {
        QString out = connect;
        if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(u';'))
            out += u';';
        return out + QStringLiteral("ConnSettings={%1};").arg(set);
    }
    QString own = (m.capturedStart(4) >= 0 ? m.captured(4) : m.captured(5)).trimmed();
    while (own.endsWith(u';'))
        own.chop(1);
    QString out = connect;
    out.replace(m.capturedStart(3), m.capturedLength(3),
                QStringLiteral("{%1}").arg(own.isEmpty() ? set : own + u';' + set));
    return out;
}

// psqlODBC's own rollback level, unless the connect string sets one: the
// driver wraps no statement in a savepoint of its own (a round trip before
// and after each), nor rolls back on its own a transaction the module is
// still in. A refused statement leaves the transaction undone on the
// server; the connection then runs nothing more in it. Statements kept
// prepared on the server are its default; said so all the same. A data
// source name says nothing of its driver: `known` when the driver said it
// is psqlODBC once connected, `ansi` when it said it is its ANSI driver.
QString withDriverOptions(const QString& connect, bool known, bool ansi)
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
    if (ansi || isPsqlOdbcAnsi(connect))
        out = withUtf8Client(out);
    return out;
}

} // namespace

bool textsComeAsUtf8(void* connection)
{
    char name[128] = {};
    SQLSMALLINT length = 0;
    return connection
           && SQL_SUCCEEDED(
               SQLGetInfo(static_cast<SQLHDBC>(connection), SQL_DRIVER_NAME, name, sizeof name - 1, &length))
           && qstrnicmp(name, "psqlodbca", 9) == 0;
}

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
    const QString named = withDriverOptions(connect, false, false);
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
    // psqlODBC behind a data source name, or its ANSI driver under a name of
    // the store's own: connected again with its options.
    const QString driver = odbcDriverName(db);
    if (driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive)) {
        const bool ansi = driver.startsWith(QLatin1String("psqlodbca"), Qt::CaseInsensitive);
        const QString withOptions = withDriverOptions(connect, true, ansi);
        if (withOptions != named) {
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
