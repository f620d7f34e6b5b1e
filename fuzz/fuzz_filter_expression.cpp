// The table filter: any expression is taken or refused with EDataSetError;
// a value quoted for the filter lets through exactly the rows holding it.
// Input: expression, a NUL byte, a value.
#include "fuzz/FuzzSupport.h"

#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/MemTable.h"

using namespace platform;

namespace {

DataPacket customers(const QString& extraName)
{
    const QList<FieldDef> fields{makeField(QStringLiteral("NMCLIENTE"), FieldType::Text, 40),
                                 makeField(QStringLiteral("NRCLIENTE"), FieldType::Integer),
                                 makeField(QStringLiteral("VRTOTAL"), FieldType::Float),
                                 makeField(QStringLiteral("DTPEDIDO"), FieldType::DateTime),
                                 makeField(QStringLiteral("IDATIVO"), FieldType::Boolean)};
    QList<QVariantList> rows{
        {QStringLiteral("Ana"), qlonglong(1), 10.5, QDateTime(QDate(2026, 12, 18), QTime(10, 30)), true},
        {QStringLiteral("O'Brien"), qlonglong(2), 0.0, QVariant(), false},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {extraName, qlonglong(-7), -1e300, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), true},
        {extraName, qlonglong(9), 3.0, QVariant(), QVariant()},
    };
    return DataPacket(fields, rows);
}

int visibleRows(MemTable& t)
{
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    const QList<QByteArray> parts = Fuzz::pieces(Fuzz::bytes(data, size), '\0', 2);
    const QString expression = QString::fromUtf8(parts.at(0));
    const QString value = parts.size() > 1 ? QString::fromUtf8(parts.at(1)) : expression;

    MemTable t(QStringLiteral("cdsFiltro"));
    t.loadPacket(customers(value));
    try {
        t.setFilter(expression);
        t.setFiltered(true);
        visibleRows(t);
        t.recordCount();
        t.setFiltered(false);
    } catch (const EDataSetError&) {
    }

    // The two rows made with the value, any fixed row that happens to hold it,
    // and for an empty value the row of nulls (a null text reads as empty).
    const int holding = 2 + (value == QLatin1String("Ana") ? 1 : 0) + (value == QLatin1String("O'Brien") ? 1 : 0)
                        + (value.isEmpty() ? 1 : 0);
    for (const QString& form : {QStringLiteral("NMCLIENTE = %1"), QStringLiteral("[NMCLIENTE]=%1")}) {
        t.setFilter(form.arg(MemTable::quoted(value)));
        t.setFiltered(true);
        const int seen = visibleRows(t);
        Fuzz::require(
            seen == holding, "filter_expression",
            QStringLiteral("filter %1 let %2 rows through, %3 hold the value").arg(t.filter()).arg(seen).arg(holding));
        t.setFiltered(false);
    }
    t.locate(QStringLiteral("NMCLIENTE"), value);
    return 0;
}
