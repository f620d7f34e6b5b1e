#pragma once
// Connection strings: what an ADO or ODBC string names, with its credentials
// kept apart and out of every text that may reach a message.
#include <QString>

namespace platform {

enum class DbProduct { Unknown, SqlServer, Oracle, SQLite, PostgreSQL };
QString productName(DbProduct product); // "SQL Server", "Oracle", "SQLite", "PostgreSQL", "desconhecido"

// What a connection string names, credentials kept apart so that nothing
// that prints a connection ever shows them.
struct ConnectionSpec {
    QString driver;       // "QSQLITE" or "QODBC"
    QString databaseName; // file for SQLite; the ODBC connect string for QODBC
    QString userName;
    QString password;
    QString connectOptions;                 // driver options
    DbProduct product = DbProduct::Unknown; // as the string names it; refined after connecting
    QString displayName;                    // database/server as shown in messages (no credentials)
};

// Understands ADO-style strings (Provider=SQLOLEDB;…, Provider=OraOLEDB.Oracle;…,
// Provider=MSDASQL;…, Provider=SQLite;Data Source=file) and plain ODBC strings
// (DRIVER=…; or DSN=…;). Throws EDatabaseError on a string it cannot use.
ConnectionSpec parseConnectionString(const QString& connectionString);

// The text without user/password pairs and without the given user and
// password wherever they stand.
QString scrubCredentials(QString text, const QString& user = {}, const QString& password = {});

// An ODBC value in braces when it holds separators or blanks at its edges.
QString odbcBraced(const QString& value);

// The product an ODBC driver or DBMS name stands for.
DbProduct productFromDriverName(const QString& driver);

// The file behind an ODBC SQLite connect string (empty when it names none).
QString sqliteFileOfOdbc(const QString& odbc);

// What QODBC wants as its database name for an ODBC connect string.
QString qodbcDatabaseName(const QString& odbc);

} // namespace platform
