#pragma once
// What QODBC does not tell of an ODBC connection, asked of the driver
// manager that QODBC already loaded.
#include "ConnectionString.h"

#include <QByteArray>
#include <QList>

class QSqlDatabase;
class QSqlQuery;

namespace platform {

// The declared type name of each result column (SQL_DESC_TYPE_NAME); empty
// entries, or none at all, where the driver gives no answer.
QList<QByteArray> odbcColumnTypeNames(const QSqlQuery& query, int columns);

// True when the driver reports the link to its server gone (SQL_ATTR_CONNECTION_DEAD).
bool odbcConnectionDead(const QSqlDatabase& db);

// The product behind an ODBC connection as its driver names it (SQL_DBMS_NAME).
DbProduct odbcProduct(const QSqlDatabase& db);

} // namespace platform
