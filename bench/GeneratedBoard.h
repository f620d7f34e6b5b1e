#pragma once
// A SQLite store whose board holds the given number of open orders of
// branch 0001, store 01 (the generator's), for the board benches.
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"

#include <QString>

inline QString generatedBoard(const QString& folder, int orders)
{
    const QString file = QStringLiteral("%1/board-%2.db").arg(folder).arg(orders);
    DemoDb::createSchemaDatabase(file);
    if (orders > 0)
        DemoDb::generateOpenOrders(file, orders, QStringLiteral("0001"), QStringLiteral("01"));
    return file;
}
