#pragma once
// Opening a QODBC connection the way the module wants it: the login bounded,
// the driver's own options where it needs some (psqlODBC), and the sockets
// the connect opened known to the link watch.
#include "platform/db/ServerWaits.h"

#include <QString>

#include <vector>

class QSqlDatabase;

namespace platform::odbc {

// db has its user and password set; `connect` is QODBC's database name
// (the waits already taken out of it). False when it did not open
// (db.lastError() says why). socketsBefore: the process's sockets just
// before the connect that opened it.
bool openOdbc(QSqlDatabase& db, const QString& connect, const QString& connectOptions, const ServerWaits& waits,
              std::vector<int>& socketsBefore);

// The server's port a connect string names (Port=), 0 when it names none.
int serverPort(const QString& connect);

} // namespace platform::odbc
