#pragma once
// Fills a database with a store's past: closed delivery tickets, each with
// its restaurant sale, sale, items and their observations, the register's
// payments and the delivery desk's cash movements, back from its courier.
// About 300 deliveries a day, one to three sales per delivery, ending the
// day before the board generator's open orders; customers come back (a tenth
// of them place half the orders), a few sales are cancelled. The schema is
// applied first; numbers come from a range of their own, so the history can
// sit beside the demo data and the open orders, or be added twice to a file.
// The branch's delivery counter is moved past the numbers used.
#include <QString>

namespace DemoDb {

// closedTickets: 1 to 600,000 (their delivery numbers stay below the ones the
// open orders use). One transaction, statements prepared once, through the
// bare sqlite3 API. Raises platform::Exception.
void generateHistory(const QString& dbPath, int closedTickets, const QString& cdFilial = QStringLiteral("0001"),
                     const QString& cdLoja = QStringLiteral("01"));

} // namespace DemoDb
