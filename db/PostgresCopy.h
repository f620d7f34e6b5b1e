#pragma once
// A generated store (open orders, years of history) on a PostgreSQL server:
// the rows of a SQLite file copied with libpq's COPY, which takes a store of
// 200,000 tickets in seconds where one INSERT a row would take minutes. For
// tests and benchmarks; the module itself never links libpq.
#include <QByteArray>
#include <QString>

namespace DemoDb {

// libpq's connection keywords for an ODBC connection string naming a
// PostgreSQL server (Server or Servername, Port, Database, Uid, Pwd).
QByteArray libpqConnectionInfo(const QString& odbcConnectionString);

// Every row of every table of the SQLite file into the table of the same name
// on the server (the schema applied there first, its tables empty), in one
// transaction; then the server's statistics are gathered (ANALYZE). Raises
// platform::Exception with the server's or SQLite's text.
void copyToPostgres(const QString& sqliteFile, const QString& odbcConnectionString);

} // namespace DemoDb
