// Date-time and number texts: any text is read or refused, in every stored
// form; a number printed the general way reads back as itself, a whole
// number read is the number the text says, and a date-time printed the
// regional way reads back as the same moment (to the second).
#include "fuzz/FuzzSupport.h"

#include "platform/DataPacket.h"
#include "platform/DateTimeText.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/PacketValueText.h"

#include <cmath>

using namespace platform;

namespace {

// One input is decoded to text and put through three independent round trips, number, whole and
// dateTime, after a first pass that offers it to coerce for six field types, both as text and as
// raw bytes. A refusal ends a check quietly. A value that is read but does not survive its round
// trip fails through Fuzz::require under this target name.
const char* const kTarget = "number_texts";

void number(const QString& text)
{
    const std::optional<double> d = parseFloat(text);
    if (!d)
        return;
    // The results are dropped: these calls only have to return for whatever double was read.
    for (const char* pattern : {"0.00", "0.000", "#########0.00", "###0.00", "0"})
        formatFloat(QLatin1String(pattern), *d);
    const QString general = floatToStr(*d);
    const std::optional<double> back = parseFloat(general);
    Fuzz::require(back.has_value(), kTarget,
                  QStringLiteral("%1 printed as \"%2\", which does not read").arg(text, general));
    // The tolerance scales with the value: around 1000 the difference may be 1e-11, while 0 must
    // come back as exactly 0. A NaN or an infinity fails, since the difference is then NaN and the
    // comparison false.
    Fuzz::require(std::fabs(*back - *d) <= std::fabs(*d) * 1e-14, kTarget,
                  QStringLiteral("%1 printed as \"%2\" reads back as %3").arg(text, general).arg(*back, 0, 'g', 17));
}

void whole(const QString& text)
{
    QVariant n;
    try {
        n = DataPacket::coerce(text, FieldType::Integer);
    } catch (const EDataSetError&) {
        return;
    }
    // An invalid variant is a null, which leaves no number to compare.
    if (!n.isValid())
        return;
    const std::optional<double> d = parseFloat(text);
    const double held = double(n.toLongLong());
    // Half a unit allows for rounding, so "2.5" may be held as 2 or as 3. Above 5e14 the relative
    // term is the larger one and leaves room for 64-bit values a double cannot hold exactly. A
    // text taken as an integer must also be readable by parseFloat.
    Fuzz::require(d && std::fabs(*d - held) <= qMax(0.5, std::fabs(held) * 1e-15), kTarget,
                  QStringLiteral("\"%1\" stored as the integer %2").arg(text).arg(n.toLongLong()));
}

void dateTime(const QString& text)
{
    const QDateTime dt = parseDateTimeText(text);
    if (!dt.isValid())
        return;
    formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt);
    formatDateTime(QStringLiteral("hh:nn"), dt);
    const QString shown = dateTimeToStr(dt);
    const QDateTime back = parseDateTimeText(shown);
    // The printed form is held to whole seconds only: 10:20:30.450 is expected back as
    // 10:20:30.000, because the three-argument QTime sets the milliseconds to zero.
    QDateTime toTheSecond = dt;
    toTheSecond.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    Fuzz::require(
        back == toTheSecond, kTarget,
        QStringLiteral("\"%1\" shown as \"%2\" reads back as %3").arg(text, shown, back.toString(Qt::ISODateWithMs)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    const QString text = Fuzz::text(data, size);
    for (FieldType type : {FieldType::Text, FieldType::Integer, FieldType::Float, FieldType::DateTime,
                           FieldType::Boolean, FieldType::Memo}) {
        // The try is inside the loop so that a refusal by one type does not keep the later types
        // from being tried.
        try {
            DataPacket::coerce(text, type);
            DataPacket::coerce(Fuzz::bytes(data, size), type);
        } catch (const EDataSetError&) {
        }
    }
    number(text);
    whole(text);
    dateTime(text);
    return 0;
}
