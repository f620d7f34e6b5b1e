#pragma once
// Opening a QODBC connection the way the module wants it: the login bounded,
// the driver's own options where it needs some (psqlODBC), and the sockets
// the connect opened known to the link watch.
#include "platform/db/Connector.h"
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

// Whether the driver of this connection (an SQLHDBC) hands narrow texts
// (SQL_C_CHAR) over in UTF-8 as they come from the server: psqlODBC, whose
// session the connect sets to that client encoding, through its ANSI driver,
// or its Unicode driver in a UTF-8 locale. Other drivers give narrow texts
// in a code page of the client's: their texts are read wide.
bool textsComeAsUtf8(void* connection);

// The server's port a connect string names (Port=), 0 when it names none.
int serverPort(const QString& connect);

// Any ODBC source through QODBC: the waits the connect string sets taken
// out of it, the credentials braced, the session set up on the open handle.
class OdbcConnector final : public db::Connector {
public:
    OdbcConnector(ConnectionSpec spec, const ServerWaits& waits) : m_spec(std::move(spec)), m_waits(waits) {}

    QString refusal() const override;
    bool connect(QSqlDatabase& db) override;
    const ServerWaits* waits() const override { return &m_waits; }
    DbProduct product(const QSqlDatabase& db, DbProduct named) const override;
    std::unique_ptr<db::Session> session(Connection& connection, const QSqlDatabase& db, DbProduct product) override;

private:
    ConnectionSpec m_spec;
    ServerWaits m_waits;
    std::vector<int> m_socketsBefore;
};

} // namespace platform::odbc
