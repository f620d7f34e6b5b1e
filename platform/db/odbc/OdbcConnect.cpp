#include "OdbcConnect.h"

#include "OdbcIntrospection.h"
#include "OdbcLinkWatch.h"
#include "OdbcSession.h"
#include "platform/db/sqlite/SqliteFileState.h"

#include <QRegularExpression>
#include <QSqlDatabase>

#include <cstdlib>
#include <langinfo.h>
#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

namespace {

bool hasKey(const QString& connect, const char* key)
{
    return connect.contains(QRegularExpression(QStringLiteral(R"((^|;)\s*%1\s*=)").arg(QLatin1String(key)),
                                               QRegularExpression::CaseInsensitiveOption));
}

// psqlODBC's ANSI driver takes the session's client encoding from the
// locale its process was started in: under the C locale SQL_ASCII, a LATIN1
// database's bytes as they are. The reader takes narrow texts as UTF-8: the
// session is set so on either driver (the Unicode one converts from UTF-8
// already), after the store's own settings.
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
    return withUtf8Client(out);
}

} // namespace

namespace {

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG, the first
// set), the one psqlODBC takes its encoding from when it connects, and the
// process's own are both in UTF-8.
bool inUtf8Locale()
{
    const char* named = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            named = value;
            break;
        }
    if (!named || qstricmp(nl_langinfo(CODESET), "UTF-8") != 0)
        return false;
    // language_TERRITORY.codeset@modifier
    QByteArrayView codeset(named);
    codeset = codeset.sliced(codeset.indexOf('.') + 1);
    if (const qsizetype at = codeset.indexOf('@'); at >= 0)
        codeset.truncate(at);
    return codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare("UTF8", Qt::CaseInsensitive) == 0;
}

} // namespace

bool textsComeAsUtf8(void* connection)
{
    char name[128] = {};
    SQLSMALLINT length = 0;
    if (!connection
        || !SQL_SUCCEEDED(
            SQLGetInfo(static_cast<SQLHDBC>(connection), SQL_DRIVER_NAME, name, sizeof name - 1, &length)))
        return false;
    if (qstrnicmp(name, "psqlodbca", 9) == 0)
        return true;
    // The Unicode driver gives narrow texts in the encoding of its locale:
    // as they come when that is the session's.
    return qstrnicmp(name, "psqlodbcw", 9) == 0 && inUtf8Locale();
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
