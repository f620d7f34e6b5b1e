/*
 * Supplies the SQLite calls, the timestamps and the fatal error exit that the bare benchmark code
 * builds on. A BareStatement is prepared in its constructor, then bound and run as often as
 * needed, and run leaves it reset for the next round. There are no error returns: a failing call
 * ends the process through benchDie.
 */
#pragma once
// The bare sqlite3 side of the benchmarks: statements prepared once, bound by
// parameter name, every column of every row read.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

[[noreturn]] inline void benchDie(const char* what, const char* detail)
{
    std::fprintf(stderr, "bench: %s: %s\n", what, detail);
    // exit does not unwind the stack, so the destructors of local objects do not run.
    std::exit(1);
}

inline void benchExec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        benchDie(sql, error ? error : "?");
}

// Local time in the stored form, 'yyyy-MM-dd HH:mm:ss.zzz'.
inline std::string benchNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // Milliseconds are cut, not rounded, and go after the 19 characters already written: 7,999,999
    // ns gives .007.
    std::snprintf(text + n, sizeof text - n, ".%03ld", ts.tv_nsec / 1000000);
    return text;
}

class BareStatement {
public:
    BareStatement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            benchDie("prepare", sqlite3_errmsg(db));
    }
    // This has to happen before the connection is closed, as sqlite3_close refuses while
    // statements remain.
    ~BareStatement() { sqlite3_finalize(m_stmt); }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    BareStatement& bind(const char* name, const std::string& value)
    {
        const int index = sqlite3_bind_parameter_index(m_stmt, name);
        // SQLite numbers parameters from 1, so 0 means an unknown name. SQLITE_TRANSIENT makes it
        // copy the text, which lets callers pass temporaries such as benchNow().
        if (index == 0
            || sqlite3_bind_text(m_stmt, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            benchDie("bind", name);
        return *this;
    }

    // Steps to the end reading every column; the first column of the first
    // row as text, and the number of rows.
    std::string run(int* rows = nullptr)
    {
        std::string first;
        int count = 0;
        int rc;
        const int columns = sqlite3_column_count(m_stmt);
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // The type is asked before any text is fetched, because a conversion can change
                // what it reports.
                switch (sqlite3_column_type(m_stmt, c)) {
                case SQLITE_INTEGER:
                    m_sink += double(sqlite3_column_int64(m_stmt, c));
                    break;
                case SQLITE_FLOAT:
                    m_sink += sqlite3_column_double(m_stmt, c);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    m_sink += double(sqlite3_column_bytes(m_stmt, c));
                    (void)sqlite3_column_text(m_stmt, c);
                    break;
                }
            }
            // Only the first row sets the result, and a NULL there leaves it empty. A number comes
            // back as its digits.
            if (count++ == 0)
                if (const unsigned char* t = sqlite3_column_text(m_stmt, 0))
                    first = reinterpret_cast<const char*>(t);
        }
        if (rc != SQLITE_DONE)
            benchDie("step", sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        // Without this a parameter left unbound next time would keep its old value; now it is
        // NULL.
        sqlite3_clear_bindings(m_stmt);
        // Counts rows returned, so a plain UPDATE gives 0 here.
        if (rows)
            *rows = count;
        return first;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    double m_sink = 0;
};
