// The couriers' report: the branch's couriers and the sales of the store that
// left in a period of days, with their times and the delivery desk's
// movements (what each courier collects, the fee, the change he carries).
// Read-only; the period is bound as a range of departure times.
#include "server/Srv_trk04510.h"

#include "server/CourierReportStatements.h"
#include "server/FieldDefs.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

#include "platform/Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QVariantList>

using platform::FieldDef;
using platform::FieldType;
using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;

namespace {

// Two exported reads answer from queries whose packet fields and date-time parameters are declared
// by the setup method, so the setup has to run before them. Each read parses the day first, then
// closes, binds and opens its queries and returns what their providers deliver. One helper turns
// the day's text into a date and another turns a date into a midnight, so both reads work with the
// same day limits. The queries belong to the data module that the exported wrapper passes in.
FieldDef text(const char* name, int size)
{
    return Srv_trk04510::textField(QString::fromLatin1(name), size);
}

FieldDef number(const char* name)
{
    return platform::makeField(QString::fromLatin1(name), FieldType::Float);
}

// The same packet on every product: codes as text, times as date-times,
// amounts as numbers.
QList<FieldDef> tripFields()
{
    return {
        text("CDVENDEDOR", 4),
        text("NMFANVEN", 50),
        text("NRENTREGAPEDVND", 10),
        text("CDCAIXA", 3),
        text("NRSEQVENDA", 10),
        text("NRVENDAREST", 10),
        text("NRCOMANDAVND", 10),
        text("DSCOMANDAVND", 50),
        Srv_trk04510::dateTimeField(QStringLiteral("DTSAIDAVENDA")),
        Srv_trk04510::dateTimeField(QStringLiteral("DTCHEGAVENDA")),
        Srv_trk04510::dateTimeField(QStringLiteral("DTFECHAMENTO")),
        number("VRTXSEVENDA"),
        text("NRSEQMOVDLV", 6),
        text("CDTIPORECE", 3),
        text("NMTIPORECE", 30),
        text("IDTIPORECE", 1),
        text("IDTIPOMOVIVEDLV", 1),
        number("VRMOVIVENDDLV"),
    };
}

// Only year-month-day passes: 2024-03-15 with blanks around it is trimmed and accepted, while
// 15/03/2024 and 2024-02-30 throw. The message quotes the text as it was received, untrimmed.
QDate day(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw platform::Exception(QStringLiteral("Data inválida \"%1\": use AAAA-MM-DD.").arg(text));
    return d;
}

QDateTime startOf(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// A period runs up to a year: the report's cost follows the days asked for,
// never the store's whole past.
constexpr qint64 kDiasNoMaximo = 366;

} // namespace

void TrdmControlEntradaSaida::Components::setupCourierReportQueries()
{
    // The text per product comes from assRelEntregadores at the first open.
    adqRelEntregadores.declareDateTimeParam(QStringLiteral("P_DTINICIO"));
    // Both ends are declared as date-times because getRelEntregadores binds them with
    // setParamDateTime; the names must stay the same in both places.
    adqRelEntregadores.declareDateTimeParam(QStringLiteral("P_DTFIM"));
    adqRelEntregadores.setPersistentFields(tripFields());

    adqRelVendedores.setSql(QString::fromLatin1(CourierReportStatements::kVendedores));
    adqRelVendedores.setPersistentFields({text("CDVENDEDOR", 4), text("NMFANVEN", 50)});

    adqUltimoDiaEntrega.setSql(QString::fromLatin1(CourierReportStatements::kUltimaSaida));
    adqUltimoDiaEntrega.declareDateTimeParam(QStringLiteral("P_DTFIM"));
    adqUltimoDiaEntrega.setPersistentFields({Srv_trk04510::dateTimeField(QStringLiteral("DTSAIDAVENDA"))});
}

namespace Srv_trk04510 {

int getRelEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtInicio, const QString& dtFim,
                       QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        const QDate de = day(dtInicio);
        const QDate ate = day(dtFim);
        if (ate < de)
            throw platform::Exception(
                QStringLiteral("A data final (%1) é anterior à inicial (%2).")
                    .arg(ate.toString(QStringLiteral("dd/MM/yyyy")), de.toString(QStringLiteral("dd/MM/yyyy"))));
        if (de.daysTo(ate) + 1 > kDiasNoMaximo)
            throw platform::Exception(QStringLiteral("O período do relatório vai até %1 dias.").arg(kDiasNoMaximo));
        auto& c = rdm.components();

        c.adqRelVendedores.close();
        c.adqRelVendedores.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        c.adqRelVendedores.open();

        c.adqRelEntregadores.close();
        c.adqRelEntregadores.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        c.adqRelEntregadores.setParam(QStringLiteral("P_CDLOJA"), cdLoja);
        c.adqRelEntregadores.setParamDateTime(QStringLiteral("P_DTINICIO"), startOf(de));
        c.adqRelEntregadores.setParamDateTime(QStringLiteral("P_DTFIM"), startOf(ate.addDays(1)));
        c.adqRelEntregadores.open();

        return QVariant(QVariantList{c.dspRelVendedores.getData(), c.dspRelEntregadores.getData()});
    });
}

int getUltimoDiaEntrega(const QString& cdFilial, const QString& dtDia, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        const QDate d = day(dtDia);
        auto& q = rdm.components().adqUltimoDiaEntrega;
        q.close();
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        // No lower end is bound here. For 2024-03-15 the query gets just 2024-03-16 00:00, a limit
        // that leaves the whole asked day below it.
        q.setParamDateTime(QStringLiteral("P_DTFIM"), startOf(d.addDays(1)));
        q.open();
        return rdm.components().dspUltimoDiaEntrega.getData();
    });
}

} // namespace Srv_trk04510
