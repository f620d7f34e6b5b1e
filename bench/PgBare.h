/*
 * Runs SQL on one PostgreSQL connection, either as plain text or as statements prepared once and
 * executed many times. prepare turns named parameters into numbered ones and returns a Statement,
 * on which the caller binds each name and then calls run. The BarePg owns the connection and its
 * statements, so it has to outlive every reference prepare gave out. Any failure ends the process
 * through benchDie.
 */
#pragma once
// The bare libpq side of the PostgreSQL benchmark: a statement text with
// :P_… parameters prepared once on the server ($1, $2… in their order of
// first appearance), run with text parameters, every column of every row
// read.
#include "SqliteBench.h" // benchDie, benchNow

#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

class BarePg {
public:
    explicit BarePg(const std::string& connectionInfo) : m_connection(PQconnectdb(connectionInfo.c_str()))
    {
        // PQconnectdb reports a failed login through the status of the object it returns, so the
        // status has to be checked before use.
        if (PQstatus(m_connection) != CONNECTION_OK)
            benchDie("libpq connect", PQerrorMessage(m_connection));
    }
    ~BarePg() { PQfinish(m_connection); }
    // A copy would finish the same connection twice, and its statements would still point to the
    // first owner.
    BarePg(const BarePg&) = delete;
    BarePg& operator=(const BarePg&) = delete;

    // The handle stays owned by this object; the caller must not finish it.
    PGconn* connection() const { return m_connection; }

    void exec(const std::string& sql)
    {
        PGresult* r = PQexec(m_connection, sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            benchDie(sql.c_str(), PQerrorMessage(m_connection));
        PQclear(r);
    }

    // One value of the first row of a query run once.
    std::string value(const std::string& sql)
    {
        PGresult* r = PQexec(m_connection, sql.c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) < 1)
            benchDie(sql.c_str(), PQerrorMessage(m_connection));
        // libpq gives an empty string for NULL, so the two look alike to the caller.
        std::string v = PQgetvalue(r, 0, 0);
        PQclear(r);
        return v;
    }

    class Statement {
    public:
        // The name includes its colon, as in :P_CDFILIAL. Values stay in place after run, so a
        // parameter not bound again keeps its last value.
        Statement& bind(const std::string& name, const std::string& value)
        {
            const auto it = m_index.find(name);
            if (it == m_index.end())
                benchDie("bind", name.c_str());
            m_values[it->second] = value;
            return *this;
        }
        // Runs it; the first column of the first row, the number of rows.
        std::string run(int* rows = nullptr)
        {
            // The pointers lead into m_values, which must not change until the call below returns.
            std::vector<const char*> values;
            for (const std::string& v : m_values)
                values.push_back(v.c_str());
            PGresult* r = PQexecPrepared(m_owner->m_connection, m_name.c_str(), int(values.size()), values.data(),
                                         nullptr, nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                benchDie(m_name.c_str(), PQerrorMessage(m_owner->m_connection));
            std::string first;
            const int n = PQntuples(r), columns = PQnfields(r);
            // Adding up lengths and first bytes uses each value: a five-character text adds 6,
            // while a NULL or an empty one adds 0.
            for (int row = 0; row < n; ++row)
                for (int c = 0; c < columns; ++c)
                    m_sink += PQgetisnull(r, row, c) ? 0 : PQgetlength(r, row, c) + (PQgetvalue(r, row, c)[0] != 0);
            if (n > 0 && columns > 0)
                first = PQgetvalue(r, 0, 0);
            // A query reports the rows it returned, any other command the rows it affected.
            if (rows)
                *rows = status == PGRES_TUPLES_OK ? n : std::atoi(PQcmdTuples(r));
            PQclear(r);
            return first;
        }

    private:
        friend class BarePg;
        BarePg* m_owner = nullptr;
        std::string m_name;
        std::map<std::string, size_t> m_index;
        // Slot 0 holds the value of $1, slot 1 that of $2, and so on.
        std::vector<std::string> m_values;
        double m_sink = 0;
    };

    Statement& prepare(const std::string& sql)
    {
        static const std::regex parameter(":P_\\w+");
        auto statement = std::make_unique<Statement>();
        statement->m_owner = this;
        statement->m_name = "s" + std::to_string(m_statements.size() + 1);
        std::string text;
        auto last = sql.cbegin();
        for (std::sregex_iterator it(sql.begin(), sql.end(), parameter), end; it != end; ++it) {
            const std::string name = it->str();
            // A repeated name keeps the slot it got first, so :P_A, :P_B, :P_A becomes $1, $2, $1
            // and needs two values.
            auto [slot, added] = statement->m_index.emplace(name, statement->m_index.size());
            text.append(last, sql.cbegin() + it->position()).append("$" + std::to_string(slot->second + 1));
            last = sql.cbegin() + it->position() + it->length();
        }
        text.append(last, sql.cend());
        statement->m_values.resize(statement->m_index.size());
        PGresult* r = PQprepare(m_connection, statement->m_name.c_str(), text.c_str(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            benchDie("prepare", PQerrorMessage(m_connection));
        PQclear(r);
        m_statements.push_back(std::move(statement));
        return *m_statements.back();
    }

private:
    PGconn* m_connection;
    // Held by pointer, so the references returned by prepare stay valid when the vector grows.
    std::vector<std::unique_ptr<Statement>> m_statements;
};
