#pragma once
// The demo store on a database server: the schema and the demo data loaded
// into the empty PostgreSQL database the connection setting names, so that
// the screen opens the demo store there.
#include <QString>

namespace ServerDemo {

// Raises platform::Exception when the connection is not PostgreSQL, cannot be
// opened, or the database already has the store's tables (nothing is then
// written). Returns the database as messages name it.
QString carrega();

} // namespace ServerDemo
