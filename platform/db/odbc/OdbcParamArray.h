#pragma once
// A kept statement run with an array of parameter sets (one execution, a
// set per element): the driver sends the sets together, so a departure's
// exchanges with the server stop growing with its orders. Where the driver
// cannot take the array (or cannot return a result per set of a query), the
// sets run one by one, as they would without it.
#include "platform/db/Session.h"

#include <QStringList>

#include <sql.h>

namespace platform::odbc {

class OdbcSession;

// What the driver says it does with arrays of parameters, asked once per
// connection.
struct ArrayAbility {
    bool commands = false;     // SQL_ATTR_PARAMSET_SIZE above 1 is taken
    bool countsPerSet = false; // rows affected come set by set, a result each
    bool queries = false;      // a query's array gives one result per set, in order
};
ArrayAbility askArrayAbility(SQLHDBC connection);

// Rows affected, all sets together. Throws EDatabaseError; when a set
// failed, the error is the driver's for that set.
int executeOdbcArray(OdbcSession& session, const db::ArrayRequest& request);
// The text of `column` in each set's first row (empty where a set finds no
// row, or the value is null).
QStringList readOdbcFirstTexts(OdbcSession& session, const db::ArrayRequest& request, const QString& column);

} // namespace platform::odbc
