#pragma once
// What a connection holds, shared by the connection and the statements that
// run through it (Query, Command): not part of the platform's interface.
#include "Database.h"
#include "platform/db/Session.h"

#include <QSqlDatabase>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {

struct Connection::Impl {
    QString name;
    QString sqlName; // unique QSqlDatabase connection name while open
    QString connectionString;
    ConnectionSpec spec;
    QSqlDatabase db;
    std::unique_ptr<db::Session> session; // the product's, while open
    bool open = false;
    bool inTransaction = false;
    bool createIfMissing = false;
    bool lost = false; // the server link broke, or the SQLite file was replaced; reopened before the next statement
    int statementsInTransaction = 0;
    // Counts the transactions ended (confirmed or undone): parameter sets
    // gathered before an end that did not run them are dropped, not sent
    // with the next transaction's.
    quint64 transactionsEnded = 0;
    // A refused statement left the transaction undone on the server
    // (PostgreSQL); nothing more runs in it.
    bool transactionUndone = false;
    DbProduct product = DbProduct::Unknown;
    ServerWaits waits;          // as set; the connect string may change them
    ServerWaits effectiveWaits; // those of the open connection
    // A shared file's wait for another terminal's write, when set; else the product's own.
    std::optional<std::chrono::milliseconds> writeWait;
};

template <typename Run>
auto Connection::runStatement(bool reads, Run run) -> decltype(run())
{
    auto once = [&] {
        try {
            return run();
        } catch (const EDatabaseError&) {
            noteFailure();
            if (!runAgainAfterLoss(reads))
                throw;
            return run();
        }
    };
    if constexpr (std::is_void_v<decltype(run())>) {
        once();
        noteStatement();
    } else {
        auto result = once();
        noteStatement();
        return result;
    }
}

} // namespace platform
