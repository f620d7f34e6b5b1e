#pragma once
// The schema on PostgreSQL, derived from db/schema.sql so that a table,
// column or index added there reaches the server too.
#include <QSqlDatabase>
#include <QString>

namespace DemoDb {

// A SQLite script in PostgreSQL's words: DATETIME columns become
// TIMESTAMP(3) (the milliseconds the SQLite text keeps), SQLite's own
// clauses (COLLATE NOCASE, WITHOUT ROWID) are dropped and its own
// statements (PRAGMA, VACUUM, writes to sqlite_… tables) left out, and an
// index leaves out the texts declared longer than 255 characters that follow
// its first column (the server bounds an index entry). Everything else
// (VARCHAR(n), DECIMAL(p,s), INTEGER, TEXT, IF NOT EXISTS, keys, indexes)
// is the same on both.
QString toPostgres(const QString& sqliteScript);

// db/schema.sql translated.
QString postgresSchemaSql();

// The schema and the demo data on the server database an open connection
// names, in one transaction: all of it or, on failure, nothing.
void loadServerDemo(QSqlDatabase db);

} // namespace DemoDb
