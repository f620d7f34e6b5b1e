// The customer notice's read: one sale's customer, mobile number, delivery
// number and courier, read after its departure was committed.
#include "server/Srv_trk04510.h"

#include "server/CustomerNoticeStatements.h"
#include "server/FieldDefs.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

using Srv_trk04510::dateTimeField;
using Srv_trk04510::textField;
using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;

namespace {

// The names are the column aliases of kContatoVenda as they stand, since no origin is given; a
// column renamed or added there has to change here too.
QList<platform::FieldDef> contatoFields()
{
    return {textField(QStringLiteral("CDFILIAL"), 4),         textField(QStringLiteral("CDCAIXA"), 3),
            textField(QStringLiteral("NRSEQVENDA"), 10),      textField(QStringLiteral("DSCOMANDAVND"), 50),
            textField(QStringLiteral("NRENTREGAPEDVND"), 10), dateTimeField(QStringLiteral("DTSAIDAVENDA")),
            textField(QStringLiteral("NMCONSUMIDOR"), 50),    textField(QStringLiteral("NRCELULARCONS"), 20),
            textField(QStringLiteral("NMFANVEN"), 50)};
}

} // namespace

void TrdmControlEntradaSaida::Components::setupCustomerNoticeQueries()
{
    adqContatoVenda.setSql(QString::fromLatin1(CustomerNoticeStatements::kContatoVenda));
    adqContatoVenda.setPersistentFields(contatoFields());
}

namespace Srv_trk04510 {

// The three keys pick the sale. Both joins are outer, so a sale without a registered customer or
// courier still brings its row, with NMCONSUMIDOR, NRCELULARCONS or NMFANVEN null; keys that match
// no sale bring no row at all.
int getContatoVenda(const QString& cdFilial, const QString& cdCaixa, const QString& nrSeqVenda, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqContatoVenda;
        // Closed before the keys are bound, so that the open below runs the statement for this
        // sale instead of leaving an earlier one's rows in place.
        q.close();
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        q.setParam(QStringLiteral("P_CDCAIXA"), cdCaixa);
        q.setParam(QStringLiteral("P_NRSEQVENDA"), nrSeqVenda);
        q.open();
        return rdm.components().dspContatoVenda.getPacket().toVariant();
    });
}

} // namespace Srv_trk04510
