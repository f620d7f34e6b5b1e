#pragma once
// Prepared SQLite statements of one connection, kept by their text so that a
// command or query run again skips the compile. A statement is taken out for
// one run and given back reset with its values cleared; one that failed is
// finalized instead. close() finalizes them all (before the handle closes).
#include "SqlParameters.h"

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatementCache {
public:
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        SqliteParameters parameters;
    };

    SqliteStatementCache() = default;
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement of this text on this handle, or null (the caller
    // prepares one). Statements of another handle are dropped first.
    Kept take(sqlite3* handle, const QString& sql);
    // Back after a run that went to its end: reset, unbound and kept.
    void giveBack(sqlite3* handle, const QString& sql, Kept&& kept);
    void clear();
    // Bumped by clear(): a statement taken out before it is not given back.
    quint64 generation() const { return m_generation; }

private:
    // Texts are named constants; the bound only keeps a runaway caller from
    // holding statements without end.
    static constexpr qsizetype kMaxStatements = 128;

    sqlite3* m_handle = nullptr;
    QHash<QString, Kept> m_statements;
    quint64 m_generation = 0;
};

// One run of a statement: takes it from the cache (or prepares it) and, when
// the run ends, gives it back if it was marked done, finalizes it otherwise.
class SqliteStatementRun {
public:
    SqliteStatementRun(SqliteStatementCache& cache, sqlite3* handle, const QString& sql);
    ~SqliteStatementRun();
    SqliteStatementRun(const SqliteStatementRun&) = delete;
    SqliteStatementRun& operator=(const SqliteStatementRun&) = delete;

    // The prepare's code when it failed (its text in sqlite3_errmsg), else
    // SQLITE_OK; the statement is then null only for a text with none in it.
    int prepareCode() const { return m_prepareCode; }
    // More than one statement in the text.
    bool hasTail() const { return m_hasTail; }
    sqlite3_stmt* stmt() const { return m_kept.stmt; }
    const SqliteParameters& parameters() const { return m_kept.parameters; }
    void markDone() { m_done = true; }

private:
    SqliteStatementCache& m_cache;
    sqlite3* m_handle;
    const QString m_sql;
    quint64 m_generation;
    SqliteStatementCache::Kept m_kept;
    int m_prepareCode = 0;
    bool m_hasTail = false;
    bool m_done = false;
};

class Connection;

// The driver's wording for a failure of a direct run, with the connection's details.
[[noreturn]] void throwSqliteError(Connection& connection, const char* driverText, const QString& databaseText);

// The run's statement, prepared (or kept) and with every parameter bound
// afresh; a statement that cannot be had raises with noStatementText.
sqlite3_stmt* preparedAndBound(SqliteStatementRun& run, sqlite3* handle, Connection& connection,
                               const ParamSet& params, const QString& name, const char* noStatementText);

} // namespace platform
