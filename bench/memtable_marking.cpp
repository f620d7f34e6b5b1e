// Marking every row the board shows under a region filter, on the in-memory
// table alone, at 10,000 and at 40,000 orders in one run. Marking edits a
// field the filter does not read, so its cost per row must stay flat, not
// grow with the rows. Since a reload shares the packet's rows it costs next
// to nothing and is no yardstick; the screen's own comparison with a refresh
// is bench_board's. Prints the medians and the growth per row.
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

struct Figures {
    int shown = 0;
    double mark = 0, unmark = 0;
};

Figures measure(int orders)
{
    const platform::DataPacket packet = board(orders);
    platform::MemTable t(QStringLiteral("cdsConfigComanda"));
    t.setDeclaredFields(packet.fields());
    t.setFilter(QStringLiteral("NMREGIAO = 'NORTE'"));
    t.setFiltered(true);
    std::vector<double> mark, unmark;
    for (int run = 0; run < 5; ++run) {
        t.loadPacket(packet);
        auto start = Clock::now();
        markVisible(t, QStringLiteral("C"));
        mark.push_back(msSince(start));
        start = Clock::now();
        markVisible(t, QStringLiteral("U"));
        unmark.push_back(msSince(start));
    }
    return {t.recordCount(), median(mark), median(unmark)};
}

} // namespace

int main()
{
    const Figures small = measure(10000), large = measure(40000);
    for (const Figures& f : {small, large})
        std::printf("%6d shown: mark all %.2f ms, unmark all %.2f ms\n", f.shown, f.mark, f.unmark);
    std::printf("growth per row, 4x the rows (1.00 = linear): mark %.2f, unmark %.2f\n", (large.mark / small.mark) / 4,
                (large.unmark / small.unmark) / 4);
    return 0;
}
