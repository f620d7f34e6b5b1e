/*
 * Copies each ordinary table of a SQLite file into the PostgreSQL table of the same name.
 * copyToPostgres opens the file read-only, turns the ODBC string into libpq keywords, lists the
 * tables and runs one transaction in which copyTable reads each table row by row and sends it as
 * COPY text. Errors reported through fail throw, and the guards then close statement, connection
 * and file; a connection closed before COMMIT makes the server roll back, so no half copy stays.
 */
#include "PostgresCopy.h"

#include "platform/Exceptions.h"

#include <QStringList>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace DemoDb {

namespace {

[[noreturn]] void fail(const QString& what, const char* detail)
{
    // Both markers are filled in one call, so a "%2" inside the SQL or file name is left alone.
    // The detail is copied here, before unwinding closes the handle that owns it.
    throw platform::Exception(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(detail).trimmed()));
}

// A value in a conninfo string: quoted, with its quotes and backslashes escaped.
QByteArray quoted(const QString& value)
{
    QByteArray out = value.toUtf8();
    // Backslashes go first, or those added before quotes would be doubled too: a'b\c becomes
    // 'a\'b\\c'.
    out.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + out + '\'';
}

// Owns the connection, so it is passed by reference: a copy would finish the same connection
// twice.
struct Server {
    PGconn* connection;
    ~Server() { PQfinish(connection); }

    void exec(const char* sql) const
    {
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql), PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(QString::fromUtf8(sql), PQerrorMessage(connection));
    }
};

// COPY's text form: tab between columns, \N for null, and backslash, tab,
// line feed and carriage return escaped inside a value.
void appendText(std::string& line, const unsigned char* text, int bytes)
{
    // Working by bytes suits UTF-8, whose multibyte characters never contain an ASCII byte. A
    // value that reads \N goes out as \\N and so stays distinct from null.
    for (int i = 0; i < bytes; ++i) {
        switch (const char c = char(text[i])) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
            break;
        }
    }
}

void copyTable(sqlite3* file, const Server& server, const std::string& table)
{
    // The names go into both the SELECT and the COPY, so the server's columns may stand in another
    // order.
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(file, ("PRAGMA table_info(" + table + ")").c_str(), -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    sqlite3_finalize(info);

    std::string list;
    for (const std::string& c : columns)
        list += (list.empty() ? "" : ", ") + c;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(file, ("SELECT " + list + " FROM " + table).c_str(), -1, &rows, nullptr) != SQLITE_OK)
        fail(QString::fromStdString(table), sqlite3_errmsg(file));
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(rows, sqlite3_finalize);

    std::unique_ptr<PGresult, decltype(&PQclear)> start(
        PQexec(server.connection, ("COPY " + table + " (" + list + ") FROM STDIN").c_str()), PQclear);
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        fail(QStringLiteral("COPY %1").arg(QString::fromStdString(table)), PQerrorMessage(server.connection));

    std::string chunk;
    // The longest number, a negative double with a three-digit exponent, takes 24 characters.
    char number[40];
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        for (int c = 0; c < int(columns.size()); ++c) {
            if (c > 0)
                chunk += '\t';
            // SQLite types each value rather than the column, so the type is asked again for every
            // cell.
            switch (sqlite3_column_type(rows, c)) {
            case SQLITE_NULL:
                chunk += "\\N";
                break;
            case SQLITE_INTEGER:
                std::snprintf(number, sizeof number, "%lld", sqlite3_column_int64(rows, c));
                chunk += number;
                break;
            case SQLITE_FLOAT:
                // Seventeen significant digits bring a double back exactly; 0.1 is sent as
                // 0.10000000000000001.
                std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(rows, c));
                chunk += number;
                break;
            default:
                appendText(chunk, sqlite3_column_text(rows, c), sqlite3_column_bytes(rows, c));
                break;
            }
        }
        chunk += '\n';
        // Sent only after a whole row, once past 1,048,576 bytes, so memory holds about one chunk
        // whatever the table's size.
        if (chunk.size() > (1 << 20)) {
            if (PQputCopyData(server.connection, chunk.data(), int(chunk.size())) != 1)
                fail(QStringLiteral("COPY %1").arg(QString::fromStdString(table)), PQerrorMessage(server.connection));
            chunk.clear();
        }
    }
    // A read error also ends the loop; it must be caught before the COPY is ended, or a truncated
    // table would pass as complete.
    if (rc != SQLITE_DONE)
        fail(QString::fromStdString(table), sqlite3_errmsg(file));
    // An empty table sends no data but still has to end its COPY.
    if ((!chunk.empty() && PQputCopyData(server.connection, chunk.data(), int(chunk.size())) != 1)
        || PQputCopyEnd(server.connection, nullptr) != 1)
        fail(QStringLiteral("COPY %1").arg(QString::fromStdString(table)), PQerrorMessage(server.connection));
    // Ending the COPY only hands over the data; the server's verdict on the rows, such as a broken
    // constraint, comes with this result.
    std::unique_ptr<PGresult, decltype(&PQclear)> end(PQgetResult(server.connection), PQclear);
    if (PQresultStatus(end.get()) != PGRES_COMMAND_OK)
        fail(QStringLiteral("COPY %1").arg(QString::fromStdString(table)), PQerrorMessage(server.connection));
    // libpq counts the command as finished only once PQgetResult returns null.
    while (PGresult* more = PQgetResult(server.connection))
        PQclear(more);
}

} // namespace

QByteArray libpqConnectionInfo(const QString& odbcConnectionString)
{
    QByteArray info;
    for (const QString& pair : odbcConnectionString.split(u';', Qt::SkipEmptyParts)) {
        // Only the first equals sign divides the pair, so "Pwd=a=b" gives the password a=b.
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = pair.left(equals).trimmed().toLower();
        const QString value = pair.mid(equals + 1).trimmed();
        const char* keyword = key == u"server" || key == u"servername" ? "host"
                              : key == u"port"                         ? "port"
                              : key == u"database"                     ? "dbname"
                              : key == u"uid" || key == u"username"    ? "user"
                              : key == u"pwd" || key == u"password"    ? "password"
                                                                       : nullptr;
        // Unknown keys such as Driver are dropped, and an empty value is left out so that libpq
        // uses its default. "Driver=x;Server=db;Port=5432" gives host='db' port='5432'.
        if (keyword && !value.isEmpty())
            info += QByteArray(keyword) + '=' + quoted(value) + ' ';
    }
    return info.trimmed();
}

void copyToPostgres(const QString& sqliteFile, const QString& odbcConnectionString)
{
    sqlite3* file = nullptr;
    if (sqlite3_open_v2(sqliteFile.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, which needs closing even after a failed open, so it
        // is copied first.
        const std::string text = sqlite3_errmsg(file);
        sqlite3_close(file);
        fail(sqliteFile, text.c_str());
    }
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> fileGuard(file, sqlite3_close);

    const Server server{PQconnectdb(libpqConnectionInfo(odbcConnectionString).constData())};
    if (PQstatus(server.connection) != CONNECTION_OK)
        fail(QStringLiteral("PostgreSQL"), PQerrorMessage(server.connection));

    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);

    server.exec("BEGIN");
    for (const std::string& table : tables)
        copyTable(file, server, table);
    server.exec("COMMIT");
    // Runs after COMMIT, so a failure here raises but leaves the copied rows in place.
    server.exec("ANALYZE");
}

} // namespace DemoDb
