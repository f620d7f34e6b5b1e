#pragma once
// Rows of an ODBC statement read through bound columns, a block of rows per
// fetch, each cell made once in its field's stored form; rows and texts
// already held by the previous result shared instead of made anew.
#include "platform/db/QueryResult.h"

namespace platform {
class ParamSet;
}

namespace platform::odbc {

class OdbcSession;

// Runs the query's kept statement with its parameters and reads it whole.
// Throws EDatabaseError.
void readOdbcRows(OdbcSession& session, const QueryRequest& request, QList<FieldDef>& fields,
                  QList<QVariantList>& rows);

// Runs a command's kept statement; the rows it changed.
int executeOdbcCommand(OdbcSession& session, const QString& name, const QString& sql, const ParamSet& params);

} // namespace platform::odbc
