#pragma once
// How a connection of one driver comes to be: checked before the driver is
// asked, connected by it, then served by its product's session. The facade
// adds and removes the QtSql connection around it.
#include "platform/ConnectionString.h"
#include "platform/db/ServerWaits.h"
#include "platform/db/Session.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSqlDatabase;

namespace platform::db {

class Connector {
public:
    virtual ~Connector() = default;

    // Why the connection must not even be tried (a store's file that is
    // missing or unfit); empty when it may.
    virtual QString refusal() const = 0;
    // Connects the QtSql connection just added; false when the driver
    // refused (db.lastError() says why).
    virtual bool connect(QSqlDatabase& db) = 0;
    // The server waits the connection keeps once connected; null where none apply.
    virtual const ServerWaits* waits() const = 0;
    // The product behind the open connection where QtSql's driver names none.
    virtual DbProduct product(const QSqlDatabase& db, DbProduct named) const = 0;
    // The session over the open connection. Throws EDatabaseError.
    virtual std::unique_ptr<Session> session(Connection& connection, const QSqlDatabase& db, DbProduct product) = 0;
};

// The connector for the connection string's driver: QODBC for every ODBC source, QSQLITE
// otherwise. writeWait: a shared file's wait for another terminal's write,
// when the connection was given one.
std::unique_ptr<Connector> connectorFor(const ConnectionSpec& spec, const ServerWaits& waits,
                                        std::optional<std::chrono::milliseconds> writeWait);

} // namespace platform::db
