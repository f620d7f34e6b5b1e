#pragma once
// The SQLite schema of the tables the module touches and the demo database
// that the host opens when no connection is configured. The SQL scripts are
// embedded in the library (resources under ":/db/").
//
// Needs a QCoreApplication (the SQLite driver is a Qt plugin). Failures raise
// platform::Exception with a message for the operator.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace DemoDb {

QString schemaSql();
QString demoSql();

// The statements of a script, in order: split at ';' outside quotes and
// comments, comments dropped, empty statements skipped.
QStringList splitStatements(const QString& script);

// Runs every statement of the script in one transaction on an open
// connection; on the first failure rolls back and raises.
void applySql(QSqlDatabase db, const QString& script);

// A new SQLite file with the schema only (an existing file there is replaced).
void createSchemaDatabase(const QString& path);

// Creates the demo database (schema and demo data) when there is no file at
// path, or only an empty one; an existing file only gets the schema's missing
// tables and indexes. The database is built in a
// temporary file beside it and renamed into place, so an interrupted start
// never leaves half a database. Returns true when it created the file.
bool ensureDemoDatabase(const QString& path);

} // namespace DemoDb
