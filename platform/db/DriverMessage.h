#pragma once
// The driver's own words for a QtSql error, as the operator reads them.
#include "platform/ConnectionString.h"

#include <QString>

class QSqlError;

namespace platform::db {

// The database's text first, then the general one, then the driver's.
QString driverMessage(const QSqlError& error);

// driverMessage without the wrapping the product's driver adds (psqlODBC's
// "ERROR:" and context lines on PostgreSQL).
QString driverMessage(const QSqlError& error, DbProduct product);

} // namespace platform::db
