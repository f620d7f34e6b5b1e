// Read, write, read: a packet the reader takes is written without a fault
// and read back with the same fields and the same values, and writing that
// again gives the very same bytes.
#include "fuzz/FuzzSupport.h"

#include "platform/DataPacket.h"
#include "platform/Exceptions.h"

using namespace platform;

namespace {

// The input is parsed, written and parsed again; the two packets are compared by layout, then by
// rows, and at last the second writing is compared with the first. Only the first parse may
// refuse: later an EDataSetError is reported through Fuzz::broken, since the writer's output must
// suit its own reader. sameLayout has to run before sameRows, which walks both packets by the
// first one's field count.
const char* const kTarget = "packet_roundtrip";

// Puts the type name beside the text, so that values printing alike, such as an integer 5 and a
// text 5, can be told apart in a failure message.
QString describe(const QVariant& v)
{
    return v.isValid() ? QStringLiteral("%1 (%2)").arg(v.toString(), QLatin1String(v.typeName()))
                       : QStringLiteral("null");
}

void sameLayout(const DataPacket& first, const DataPacket& again)
{
    // Comes before the loop because both field lists are indexed up to the first packet's count.
    Fuzz::require(first.fieldCount() == again.fieldCount(), kTarget, QStringLiteral("field count changed"));
    for (int i = 0; i < first.fieldCount(); ++i) {
        const FieldDef& a = first.fields().at(i);
        const FieldDef& b = again.fields().at(i);
        Fuzz::require(a.name == b.name, kTarget, QStringLiteral("field '%1' came back as '%2'").arg(a.name, b.name));
        Fuzz::require(a.type == b.type, kTarget, QStringLiteral("field '%1' changed its type").arg(a.name));
        // A width the data needed may be added; a declared one stays.
        Fuzz::require(a.size == 0 || a.size == b.size, kTarget,
                      QStringLiteral("field '%1' width %2 came back as %3").arg(a.name).arg(a.size).arg(b.size));
    }
}

void sameRows(const DataPacket& first, const DataPacket& again)
{
    // Guards the row loop in the same way: at(r) on the second packet relies on equal counts.
    Fuzz::require(first.rowCount() == again.rowCount(), kTarget,
                  QStringLiteral("%1 rows came back as %2").arg(first.rowCount()).arg(again.rowCount()));
    for (int r = 0; r < first.rowCount(); ++r) {
        for (int i = 0; i < first.fieldCount(); ++i) {
            const QVariant a = first.rows().at(r).value(i);
            const QVariant b = again.rows().at(r).value(i);
            // Null must match null, so an empty but valid text does not pass for it. Values are
            // compared only when both are valid. The message counts rows from 1, so r = 0 is shown
            // as row 1.
            Fuzz::require(a.isValid() == b.isValid() && (!a.isValid() || a == b), kTarget,
                          QStringLiteral("row %1 field '%2': %3 came back as %4")
                              .arg(r + 1)
                              .arg(first.fields().at(i).name, describe(a), describe(b)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    DataPacket first;
    try {
        first = DataPacket::fromXml(Fuzz::bytes(data, size));
    } catch (const EDataSetError&) {
        return 0;
    }
    QByteArray written;
    try {
        written = first.toXml();
    } catch (const EDataSetError& e) {
        Fuzz::broken(kTarget, QStringLiteral("a packet read could not be written: %1").arg(e.message()));
    }
    DataPacket again;
    try {
        again = DataPacket::fromXml(written);
    } catch (const EDataSetError& e) {
        Fuzz::broken(
            kTarget,
            QStringLiteral("a packet written could not be read: %1\n%2").arg(e.message(), QString::fromUtf8(written)));
    }
    sameLayout(first, again);
    sameRows(first, again);
    // Covers what the comparisons above let pass, such as a width that was 0 in the first packet
    // and was added by the writing: the second writing must repeat it unchanged.
    Fuzz::require(again.toXml() == written, kTarget, QStringLiteral("writing the packet read back gave other bytes"));
    return 0;
}
