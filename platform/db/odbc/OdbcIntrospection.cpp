#include "OdbcIntrospection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace platform {

namespace {

// A function of the driver manager already in the process (never loads one).
template <typename Function>
Function driverManagerFunction(const char* name)
{
    void* lib = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        lib = dlopen("libodbc.so", RTLD_NOW | RTLD_NOLOAD);
    return lib ? reinterpret_cast<Function>(dlsym(lib, name)) : nullptr;
}

// The ODBC handle inside a Qt handle variant; null when it holds none.
void* odbcHandle(const QVariant& h)
{
    if (!h.isValid() || qstrcmp(h.typeName(), "void*") != 0)
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

} // namespace

void* odbcConnectionHandle(const QSqlDatabase& db)
{
    return db.driver() ? odbcHandle(db.driver()->handle()) : nullptr;
}

// The SQLite ODBC driver knows no DECIMAL and reports it as text; the declared
// type name of each column says what it is.
QList<QByteArray> odbcColumnTypeNames(const QSqlQuery& q, int columns)
{
    using ColAttribute = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                       SQLLEN*);
    static const auto colAttribute = driverManagerFunction<ColAttribute>("SQLColAttribute");
    QList<QByteArray> names;
    SQLHSTMT stmt = colAttribute && q.result() ? odbcHandle(q.result()->handle()) : nullptr;
    if (!stmt)
        return names;
    for (int i = 0; i < columns; ++i) {
        char buffer[128] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = colAttribute(stmt, SQLUSMALLINT(i + 1), SQL_DESC_TYPE_NAME, buffer, sizeof buffer - 1,
                                          &length, nullptr);
        names << (SQL_SUCCEEDED(rc) ? QByteArray(buffer) : QByteArray());
    }
    return names;
}

// A server restarted or a network cut leaves the connection handle in place;
// only the driver knows it no longer leads anywhere.
// QODBC knows SQL Server and Oracle but not SQLite, and a data source name
// says nothing of the driver.
DbProduct odbcProduct(const QSqlDatabase& db)
{
    using GetInfo = SQLRETURN (*)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
    static const auto getInfo = driverManagerFunction<GetInfo>("SQLGetInfo");
    SQLHDBC dbc = getInfo && db.driver() ? odbcHandle(db.driver()->handle()) : nullptr;
    if (!dbc)
        return DbProduct::Unknown;
    char buffer[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(getInfo(dbc, SQL_DBMS_NAME, buffer, sizeof buffer - 1, &length)))
        return DbProduct::Unknown;
    return productFromDriverName(QString::fromLatin1(buffer));
}

QString odbcDriverName(const QSqlDatabase& db)
{
    SQLHDBC dbc = odbcConnectionHandle(db);
    char buffer[256] = {};
    SQLSMALLINT length = 0;
    if (!dbc || !SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DRIVER_NAME, buffer, sizeof buffer - 1, &length)))
        return {};
    return QString::fromLatin1(buffer);
}

// Asked of the driver, not by running a statement: a product that refuses
// every statement after a failed one inside a transaction would look dead.
bool odbcConnectionDead(const QSqlDatabase& db)
{
    using GetConnectAttr = SQLRETURN (*)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
    static const auto getConnectAttr = driverManagerFunction<GetConnectAttr>("SQLGetConnectAttr");
    SQLHDBC dbc = getConnectAttr && db.driver() ? odbcHandle(db.driver()->handle()) : nullptr;
    if (!dbc)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = getConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    if (rc == SQL_ERROR) {
        // "Connection not open" (08003) or "communication link failure" (08S01).
        char state[6] = {};
        using GetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                                         SQLSMALLINT, SQLSMALLINT*);
        static const auto getDiagRec = driverManagerFunction<GetDiagRec>("SQLGetDiagRec");
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLCHAR text[2] = {};
        return getDiagRec
               && SQL_SUCCEEDED(getDiagRec(SQL_HANDLE_DBC, dbc, 1, reinterpret_cast<SQLCHAR*>(state), &native, text,
                                           sizeof text, &length))
               && state[0] == '0' && state[1] == '8';
    }
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

} // namespace platform
