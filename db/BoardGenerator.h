#pragma once
// Fills a database with a large delivery board for load tests and
// benchmarks: count open delivery orders of one branch and store, each with
// its consumer, restaurant sale and order ticket, spread over regions and
// neighbourhoods (one in ten names a neighbourhood that is not registered),
// about half of them already with a courier. The schema is applied first
// (it changes nothing when present); every order gets numbers of its own,
// so the generator can run on the demo database or twice on one file.
#include <QString>

namespace DemoDb {

// count: 1 to 1,000,000 (100 to 100,000 in practice). One transaction,
// prepared statements. Raises platform::Exception.
void generateOpenOrders(const QString& dbPath, int count, const QString& cdFilial = QStringLiteral("0001"),
                        const QString& cdLoja = QStringLiteral("01"));

} // namespace DemoDb
