// The data packet reader: any bytes are either refused with EDataSetError or
// read into a packet whose every value the table can hand out. A whole
// number read out must be the number the field holds, never another one.
#include "fuzz/FuzzSupport.h"

#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/MemTable.h"

#include <cmath>

using namespace platform;

namespace {

void readEveryValue(MemTable& table)
{
    const QList<FieldDef> fields = table.packet().fields();
    for (table.first(); !table.eof(); table.next()) {
        for (const FieldDef& f : fields) {
            table.asString(f.name);
            table.displayText(f.name);
            std::optional<int> whole;
            std::optional<double> real;
            try {
                whole = table.asInteger(f.name);
            } catch (const EDataSetError&) {
            }
            try {
                real = table.asFloat(f.name);
            } catch (const EDataSetError&) {
            }
            if (whole && real)
                Fuzz::require(
                    std::fabs(*real - *whole) <= 0.5, "packet_reader",
                    QStringLiteral("field %1 reads as %2 but holds %3").arg(f.name).arg(*whole).arg(*real, 0, 'g', 17));
            try {
                table.asBoolean(f.name);
            } catch (const EDataSetError&) {
            }
            try {
                table.asDateTime(f.name);
            } catch (const EDataSetError&) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    DataPacket packet;
    try {
        packet = DataPacket::fromXml(Fuzz::bytes(data, size));
    } catch (const EDataSetError&) {
        return 0;
    }
    MemTable table(QStringLiteral("cdsFuzz"));
    try {
        table.loadPacket(packet);
    } catch (const EDataSetError&) {
        return 0;
    }
    readEveryValue(table);
    return 0;
}
