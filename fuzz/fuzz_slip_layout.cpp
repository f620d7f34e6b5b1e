// The delivery slip's layout: whatever the order's tables hold (any texts,
// amounts as large or as odd as a double carries, any dates), the slip is
// laid out or the layout raises platform::Exception.
// Input: one value per line, taken in turn by the header's columns, then by
// the items' and the payments' rows (counts from the first byte).
#include "fuzz/FuzzSupport.h"

#include "client/base/MessageTable.h"
#include "client/slip/SlipLayout.h"
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/MemTable.h"

using namespace platform;

namespace {

// Builds three in-memory tables from the lines of the input and hands them to SlipLayout::texto,
// where a platform Exception is the one accepted failure. The first byte sets the row counts and
// the printer options; the other bytes are split into lines that one Values object deals out field
// by field, header first, then items, then payments. Because that position is shared, the column
// order of the field lists and the order in which the tables are filled are part of the input
// format: changing either gives stored inputs another meaning.
FieldDef text(const char* name)
{
    return makeField(QLatin1String(name), FieldType::Text, 60);
}
// Leaves the width to makeField's default, where the text columns state 60.
FieldDef typed(const char* name, FieldType type)
{
    return makeField(QLatin1String(name), type);
}

// The columns the layout reads, typed as the data service delivers them.
const QList<FieldDef>& headerFields()
{
    // The header's single row takes the first 27 lines, one per column in this order, so
    // DTHRAGENDADA is read from the eighth line.
    static const QList<FieldDef> fields{text("CDOPERADOR"),
                                        text("CDVENDEDOR"),
                                        text("NMRAZSOCVEN"),
                                        text("NRCELULARVEN"),
                                        text("NRTELEVEN"),
                                        text("NRTELRESIVEN"),
                                        text("DSCOMANDAVND"),
                                        typed("DTHRAGENDADA", FieldType::DateTime),
                                        text("IDORIGEMVENDA"),
                                        text("NRCOMANDAEXT"),
                                        text("DSCONSUMIDOR"),
                                        text("NMCONSUMIDOR"),
                                        text("NRCONTATOCON"),
                                        text("DSENDECONSVENDA"),
                                        text("NRENDECONSCOMAN"),
                                        text("DSCOMPLENDCOVEN"),
                                        text("DSREFENDCONSVEN"),
                                        text("NMBAIRRO"),
                                        text("NMMUNICIPIO"),
                                        text("SGESTADO"),
                                        text("NRCEPCONSVENDA"),
                                        text("NMQUADRANTE"),
                                        text("DSAREAATENDVEN"),
                                        text("DSOBSCOMANDA"),
                                        text("IDRETBALLOJA"),
                                        typed("VRTXSEVENDA", FieldType::Float),
                                        typed("VRDESCVENDA", FieldType::Float)};
    return fields;
}

const QList<FieldDef>& itemFields()
{
    static const QList<FieldDef> fields{text("CDPRODPROMOCAO"),
                                        text("NMPRODUTO"),
                                        text("SGUNIDADE"),
                                        typed("QTPRODVEND", FieldType::Float),
                                        typed("VRUNITVEND", FieldType::Float),
                                        typed("VRDESITVEND", FieldType::Float),
                                        typed("VRACRITVEND", FieldType::Float),
                                        text("DSOBSITEMVENDA"),
                                        text("DSOBSPEDDIGITA")};
    return fields;
}

const QList<FieldDef>& paymentFields()
{
    // A payment row uses up three lines.
    static const QList<FieldDef> fields{text("NMTIPORECE"), text("IDTIPOMOVIVE"),
                                        typed("VRMOVIVEND", FieldType::Float)};
    return fields;
}

// Keeps its position across tables, so each table goes on where the one before stopped. With
// nothing after the first byte there is still one line, an empty one, since split gives a single
// empty element for empty input.
class Values {
public:
    explicit Values(const QByteArray& input) : m_lines(input.split('\n')) {}
    // The next line in the field's stored form; null once the input is used up
    // or when the line does not read as the field's type.
    QVariant next(const FieldDef& field)
    {
        if (m_next >= m_lines.size())
            return {};
        // The position moves on before the line is converted, so a line that does not read as the
        // field's type gives a null without shifting the columns after it.
        const QString line = QString::fromUtf8(m_lines.at(m_next++));
        try {
            return DataPacket::coerce(line, field.type);
        } catch (const EDataSetError&) {
            return {};
        }
    }

private:
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

// Rows keep their full width when the lines run out, the rest being nulls, so the number of rows
// depends on the first byte alone and not on the input's length.
DataPacket table(const QList<FieldDef>& fields, int rows, Values& values)
{
    QList<QVariantList> out;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (const FieldDef& f : fields)
            row << values.next(f);
        out << row;
    }
    return DataPacket(fields, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    if (size == 0)
        return 0;
    const uint8_t shape = data[0];
    Values values(Fuzz::bytes(data + 1, size - 1));
    MemTable header(QStringLiteral("cdsEndereco")), items(QStringLiteral("cdsItens")),
        payments(QStringLiteral("cdsRecebimento"));
    header.loadPacket(table(headerFields(), 1, values));
    // The low three bits give 0 to 7 items and the next two 0 to 3 payments. A first byte of 0x6A,
    // binary 01101010, means two items, one payment and both printer bits set.
    items.loadPacket(table(itemFields(), shape & 0x7, values));
    payments.loadPacket(table(paymentFields(), (shape >> 3) & 0x3, values));

    // Static, as the messages do not depend on the input and can serve every run.
    static const Vor_msg::TMessages messages(MessageTable::linhasMsgPadrao());
    SlipLayout::Contexto context;
    context.utilizaImpFis = shape & 0x20;
    context.tipoImpressora = (shape & 0x40) ? QStringLiteral("17") : QStringLiteral("2");
    // A fixed moment instead of the clock, so that an input meets the same context each time it is
    // run.
    context.emissao = QDateTime(QDate(2025, 3, 14), QTime(20, 15, 7));
    try {
        // The text is dropped: what counts is that the call returns or raises platform::Exception.
        // Anything else thrown leaves the function and ends the run.
        SlipLayout::texto(header, items, payments, messages, context);
    } catch (const Exception&) {
    }
    return 0;
}
