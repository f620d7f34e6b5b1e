// Marking every row the board shows under a region filter, against reloading
// the same board: both on one in-memory table of 10,000 orders in one run.
// Marking edits a field the filter does not read, so it should cost about
// as much as a reload, not grow with the square of the rows. Prints the
// median of several runs of each and mark/reload, unmark/reload.
#include "BenchSupport.h"
#include "platform/DataPacket.h"
#include "platform/MemTable.h"

#include <cstdio>
#include <vector>

namespace {

using platform::FieldType;
using platform::makeField;

// A board of orders spread over four regions.
platform::DataPacket board(int orders)
{
    const QStringList regions = {QStringLiteral("CENTRO"), QStringLiteral("NORTE"), QStringLiteral("SUL"),
                                 QStringLiteral("LESTE")};
    QList<QVariantList> rows;
    rows.reserve(orders);
    for (int i = 0; i < orders; ++i)
        rows.append({QStringLiteral("U"), QStringLiteral("DLV_%1").arg(i), regions.at(i % regions.size()),
                     QStringLiteral("Bairro %1").arg(i % 37)});
    return platform::DataPacket({makeField(QStringLiteral("IDCHECK"), FieldType::Text, 1),
                                 makeField(QStringLiteral("DSCOMANDA"), FieldType::Text, 20),
                                 makeField(QStringLiteral("NMREGIAO"), FieldType::Text, 40),
                                 makeField(QStringLiteral("NMBAIRRO"), FieldType::Text, 40)},
                                rows);
}

void markVisible(platform::MemTable& t, const QString& mark)
{
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.setValue(QStringLiteral("IDCHECK"), mark);
        t.post();
    }
}

} // namespace

int main()
{
    const int orders = 10000;
    const platform::DataPacket packet = board(orders);
    platform::MemTable t(QStringLiteral("cdsConfigComanda"));
    t.setDeclaredFields(packet.fields());
    t.setFilter(QStringLiteral("NMREGIAO = 'NORTE'"));
    t.setFiltered(true);
    t.loadPacket(packet);

    std::vector<double> reload, mark, unmark;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        t.loadPacket(packet);
        reload.push_back(msSince(start));
        start = Clock::now();
        markVisible(t, QStringLiteral("C"));
        mark.push_back(msSince(start));
        start = Clock::now();
        markVisible(t, QStringLiteral("U"));
        unmark.push_back(msSince(start));
    }
    const double r = median(reload), m = median(mark), u = median(unmark);
    std::printf("%d orders, %d shown under the region filter\n", orders, t.recordCount());
    std::printf("reload %.2f ms, mark all %.2f ms, unmark all %.2f ms\n", r, m, u);
    std::printf("mark/reload %.1f, unmark/reload %.1f\n", m / r, u / r);
    return 0;
}
