/*
 * Picks the first text of a QSqlError that is not blank, trimmed; for PostgreSQL the chosen text
 * then passes through odbc::serverText, and for other products it is returned as it is.
 */
#include "platform/db/DriverMessage.h"

#include "platform/db/odbc/OdbcDiagnostics.h"

#include <QSqlError>

namespace platform::db {

QString driverMessage(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

QString driverMessage(const QSqlError& error, DbProduct product)
{
    // PostgreSQL is reached through psqlODBC only.
    return product == DbProduct::PostgreSQL ? odbc::serverText(driverMessage(error)) : driverMessage(error);
}

} // namespace platform::db
