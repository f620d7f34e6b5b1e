#pragma once
// Prepared SQLite statements of one connection, kept by their text so that a
// command or query run again skips the compile. A statement is taken out for
// one run and given back reset with its values cleared; one that failed is
// finalized instead. close() finalizes them all (before the handle closes).
#include "platform/DataPacket.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/SqlParameters.h"

#include <QHash>
#include <QString>

#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatementCache {
public:
    // What a query reads of its result columns, kept with the statement
    // as long as SQLite has not compiled it again (then columns may differ).
    struct ResultColumns {
        bool known = false;
        int reprepares = 0;      // SQLITE_STMTSTATUS_REPREPARE when read
        QList<FieldDef> columns; // names made unique, declared types
        QList<ColumnType> declared;
    };
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        SqliteParameters parameters;
        ResultColumns result;
        bool inUse = false;   // taken by a run
        bool dropped = false; // cleared while in use: finalized when the run ends
    };

    SqliteStatementCache() = default;
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement of this text on this handle, marked in use, or
    // null (the caller prepares one). Statements of another handle are
    // dropped first.
    Kept* take(sqlite3* handle, const QString& sql);
    // A kept statement back after a run: reset and unbound when it went to
    // its end, finalized and forgotten when it failed or was dropped.
    void giveBack(Kept* kept, bool done);
    // A statement the caller prepared, after a run that went to its end:
    // reset, unbound and kept.
    void keep(sqlite3* handle, const QString& sql, Kept&& kept);
    void clear();
    // Bumped by clear(): a statement taken out before it is not given back.
    quint64 generation() const { return m_generation; }

private:
    // Texts are named constants; the bound only keeps a runaway caller from
    // holding statements without end.
    static constexpr qsizetype kMaxStatements = 128;

    struct TextHash {
        size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    void forget(Kept* kept);

    sqlite3* m_handle = nullptr;
    // Nodes stay where they are while others come and go: a run holds its own.
    std::unordered_map<QString, Kept, TextHash> m_statements;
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
    sqlite3_stmt* stmt() const { return kept().stmt; }
    const SqliteParameters& parameters() const { return kept().parameters; }
    // The result's columns as last read from this statement.
    SqliteStatementCache::ResultColumns& resultColumns() { return m_cached ? m_cached->result : m_own.result; }
    void markDone() { m_done = true; }

private:
    SqliteStatementCache& m_cache;
    sqlite3* m_handle;
    const QString m_sql;
    quint64 m_generation;
    const SqliteStatementCache::Kept& kept() const { return m_cached ? *m_cached : m_own; }

    SqliteStatementCache::Kept* m_cached = nullptr; // from the cache
    SqliteStatementCache::Kept m_own;               // prepared for this run
    int m_prepareCode = 0;
    bool m_hasTail = false;
    bool m_done = false;
};

class Connection;

// What a failed run was: a query's reads outside a transaction have nothing
// to undo, so a refusal speaks of the query; anything else of the writing.
enum class SqliteRunKind { Reads, Writes };

// The driver's wording for a failure of a direct run, with the connection's
// details; a busy file or a damaged one in the operator's words.
[[noreturn]] void throwSqliteError(Connection& connection, SqliteRunKind kind, const char* driverText,
                                   const QString& databaseText);

// The run's statement, prepared (or kept) and with every parameter bound
// afresh; a statement that cannot be had raises with noStatementText.
sqlite3_stmt* preparedAndBound(SqliteStatementRun& run, sqlite3* handle, Connection& connection, SqliteRunKind kind,
                               const ParamSet& params, const QString& name, const char* noStatementText);

} // namespace platform
