#pragma once
// What QODBC does not tell of an ODBC connection, asked of the driver
// manager that QODBC already loaded.
#include "platform/ConnectionString.h"

#include <QByteArray>
#include <QList>

class QSqlDatabase;
class QSqlQuery;

namespace platform {

// The declared type name of each result column (SQL_DESC_TYPE_NAME); empty
// entries, or none at all, where the driver gives no answer.
QList<QByteArray> odbcColumnTypeNames(const QSqlQuery& query, int columns);

// The ODBC connection handle (SQLHDBC) under a QODBC connection; null when none.
void* odbcConnectionHandle(const QSqlDatabase& db);

// The driver's own file name (SQL_DRIVER_NAME), empty when it says none.
QString odbcDriverName(const QSqlDatabase& db);

// The product behind an ODBC connection as its driver names it (SQL_DBMS_NAME).
DbProduct odbcProduct(const QSqlDatabase& db);

// Whether the link to the server is gone (SQL_ATTR_CONNECTION_DEAD, or a
// driver manager that no longer knows the connection as open). False when
// nothing can be asked.
bool odbcConnectionDead(const QSqlDatabase& db);

} // namespace platform
