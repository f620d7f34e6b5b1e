/*
 * Carries one store's connection spec and write wait from construction to the file check, the
 * opening and the session.
 */
#pragma once
// Opening a store's SQLite file through the QSQLITE driver.
#include "platform/db/Connector.h"

namespace platform {

class SqliteConnector final : public db::Connector {
public:
    SqliteConnector(ConnectionSpec spec, std::chrono::milliseconds writeWait)
        : m_spec(std::move(spec)), m_writeWait(writeWait)
    {
    }

    QString refusal() const override;
    bool connect(QSqlDatabase& db) override;
    const ServerWaits* waits() const override { return nullptr; }
    // The product the caller names is taken as it stands; the open database is not asked.
    DbProduct product(const QSqlDatabase&, DbProduct named) const override { return named; }
    std::unique_ptr<db::Session> session(Connection& connection, const QSqlDatabase& db, DbProduct product) override;

private:
    ConnectionSpec m_spec;
    std::chrono::milliseconds m_writeWait;
};

} // namespace platform
