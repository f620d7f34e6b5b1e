#pragma once
// A chain's store database: branches "0001", "0002", … (four digits), each
// with store "01", the history of the history generator and a board of the
// board generator; every branch alike but for its code (and the branch's
// prefix of its delivery numbers), so that a branch of the chain's store
// has what a one-branch store would. Each branch has its customers (a
// copied customer's code ends in its branch's); couriers and products are
// the chain's. The first branch is generated, the others copied from it by
// INSERT … SELECT on the database itself.
#include <QSqlDatabase>
#include <QString>

namespace DemoDb {

// branches: 1 to 9,999; closedTickets as the history generator takes them;
// openOrders: 0 (no board) to 1,000,000. Raises platform::Exception.
void generateChain(const QString& dbPath, int branches, int closedTickets, int openOrders);

// The same chain in the PostgreSQL database an open connection names (one
// without the store's rows; its schema is applied first): the first branch is generated into a temporary
// SQLite file, copied over in blocks of rows in one transaction, and copied
// into the other branches on the server; ANALYZE at the end.
void generateChainOnPostgres(QSqlDatabase server, int branches, int closedTickets, int openOrders);

} // namespace DemoDb
