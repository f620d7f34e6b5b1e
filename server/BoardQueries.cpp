// Board and configuration queries: the board, the operator and courier
// checks, the courier list, the register and store switches and the sales of
// one order code. Each closes its query, binds its parameters by name as
// text, opens it and returns the provider's packet (or one column as text).
#include "server/Srv_trk04510.h"

#include "server/BoardStatements.h"
#include "server/FieldDefs.h"
#include "server/MarkedOrdersFields.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

using platform::DataPacket;
using platform::FieldDef;
using platform::FieldType;
using Srv_trk04510::detail::ErrorText;
using Srv_trk04510::detail::exported;

namespace {

FieldDef text(const char* name, int size)
{
    return Srv_trk04510::textField(QString::fromLatin1(name), size);
}

FieldDef dateTime(const char* name)
{
    return Srv_trk04510::dateTimeField(QString::fromLatin1(name));
}

// The board row as every product delivers it, so the packet is the same on
// SQL Server, Oracle and SQLite. The address reference keeps the 2000
// characters the statement casts it to (and the screen's table holds): a
// shorter declared size would cut the text the operator reads under the board.
QList<FieldDef> boardFields()
{
    return {
        text("CDFILIAL", 4),      text("CDCAIXA", 3),          text("NRSEQVENDA", 10),
        dateTime("DTSAIDAVENDA"), dateTime("DTCHEGAVENDA"),    text("NRINSJURVEN", 20),
        text("NMFANVEN", 50),     text("NMMUNICIPIO", 30),     text("CDREGIAOMUNI", 4),
        text("NMREGIAOMUNI", 50), text("DSENDECONSVENDA", 50), text("SGESTADO", 2),
        text("CDBAIRRO", 4),      text("NMBAIRRO", 50),        text("NMPAIS", 30),
        text("NMESTADO", 30),     text("NRCOMANDAVND", 250),   text("CDCLIENTE", 21),
        text("CDCONSUMIDOR", 21), text("NMCONSUMIDOR", 50),    text("DSCOMPLENDCOVEN", 200),
        text("DTVENDA", 50),      text("NRVENDAREST", 10),     text("DSREFENDCONSVEN", 2000),
        text("DSCOMANDA", 50),    text("IDCHECK", 1),
    };
}

QList<FieldDef> operatorFields()
{
    return {text("CDOPERADOR", 12), text("CDSENHOPER", 20)};
}

// getAgruPed hands back the marked-orders record; ticket number and label
// come from the sale's own columns.
QList<FieldDef> agrupPedFields()
{
    QList<FieldDef> fields = Srv_trk04510::markedOrdersFields();
    for (FieldDef& f : fields) {
        if (f.name == QLatin1String("NRCOMANDA"))
            f.origin = QStringLiteral("NRCOMANDAVND");
        else if (f.name == QLatin1String("DSCOMANDA"))
            f.origin = QStringLiteral("DSCOMANDAVND");
    }
    return fields;
}

// The operator's password must not travel in a packet: the column stays for
// the layout, its value is emptied (callers only ask whether a row exists).
QVariant withoutPassword(const DataPacket& packet)
{
    const int column = packet.fieldIndex(QStringLiteral("CDSENHOPER"));
    if (column < 0)
        return packet.toVariant();
    QList<QVariantList> rows = packet.rows();
    for (QVariantList& row : rows)
        if (column < row.size())
            row[column] = QString();
    return DataPacket(packet.fields(), rows).toVariant();
}

QVariant currentValueAsText(const platform::Query& query, const QString& field)
{
    if (query.isEmpty())
        return QString();
    return query.fieldAsString(field);
}

} // namespace

void TrdmControlEntradaSaida::Components::setupBoardQueries()
{
    adqCarregaGrid.setSql(QString::fromLatin1(BoardStatements::kCarregaGridMssql));
    adqCarregaGrid.setPersistentFields(boardFields());
    // Reloaded every minute: the orders that did not change are not read anew.
    adqCarregaGrid.setReusesUnchangedRows(true);

    adqControlEntradaSaida.setSql(QString::fromLatin1(BoardStatements::kControlEntradaSaida));
    adqControlEntradaSaida.setPersistentFields(operatorFields());

    adqVendedor.setSql(QString::fromLatin1(BoardStatements::kVendedor));
    adqVendedor.setPersistentFields(operatorFields());

    adqParamCaixa.setSql(QString::fromLatin1(BoardStatements::kParamCaixa));
    adqIDUTILLOGGI.setSql(QString::fromLatin1(BoardStatements::kIdUtilLoggi));
    adqEntregador.setSql(QString::fromLatin1(BoardStatements::kEntregadorMssql));

    adqAgrupPed.setSql(QString::fromLatin1(BoardStatements::kAgrupPed));
    adqAgrupPed.setPersistentFields(agrupPedFields());

    adqRoteirizador.setSql(QString::fromLatin1(BoardStatements::kRoteirizador));
}

namespace Srv_trk04510 {

int GetCarregaGrid(const QString& cdFilial, const QString& cdLoja, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqCarregaGrid;
        q.close();
        q.setParam(QStringLiteral("P_CDLOJA"), cdLoja);
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        q.open();
        return rdm.components().dspCarregaGrid.getData();
    });
}

int GetControlEntradaSaida(const QString& cdOperador, const QString& cdSenhOper, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqControlEntradaSaida;
        q.close();
        q.setParam(QStringLiteral("CDOPERADOR"), cdOperador);
        q.setParam(QStringLiteral("CDSENHOPER"), cdSenhOper);
        q.open();
        return withoutPassword(rdm.components().dspControlEntradaSaida.getPacket());
    });
}

int GetVendedor(const QString& cdVendedor, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqVendedor;
        q.close();
        q.setParam(QStringLiteral("P_CDVENDEDOR"), cdVendedor);
        q.open();
        return withoutPassword(rdm.components().dspVendedor.getPacket());
    });
}

int getParamCaixa(const QString& cdCaixa, const QString& cdFilial, const QString& cdLoja, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqParamCaixa;
        q.close();
        q.setParam(QStringLiteral("P_CDCAIXA"), cdCaixa);
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        q.setParam(QStringLiteral("P_CDLOJA"), cdLoja);
        q.open();
        return currentValueAsText(q, QStringLiteral("IDFINPEDAUTDLV"));
    });
}

int getIDUTILLOGGI(const QString& cdFilial, const QString& cdLoja, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqIDUTILLOGGI;
        q.close();
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        q.setParam(QStringLiteral("P_CDLOJA"), cdLoja);
        q.open();
        return currentValueAsText(q, QStringLiteral("IDUTILLOGGI"));
    });
}

int getEntregador(const QString& cdFilial, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqEntregador;
        q.close();
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        q.open();
        return rdm.components().dspEntregador.getData();
    });
}

int getAgruPed(const QString& cdFilial, const QString& dsComanda, QVariant& result)
{
    return exported(result, ErrorText::Own, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqAgrupPed;
        q.close();
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        // Callers pass the order code without its delivery prefix.
        q.setParam(QStringLiteral("P_DSCOMANDA"), QStringLiteral("DLV_") + dsComanda);
        q.open();
        return rdm.components().dspAgrupPed.getData();
    });
}

int getRoteirizador(const QString& cdFilial, const QString& cdLoja, QVariant& result)
{
    return exported(result, ErrorText::Ado, [&](TrdmControlEntradaSaida& rdm) {
        auto& q = rdm.components().adqRoteirizador;
        q.close();
        q.setParam(QStringLiteral("P_CDFILIAL"), cdFilial);
        q.setParam(QStringLiteral("P_CDLOJA"), cdLoja);
        q.open();
        return rdm.components().dspRoteirizador.getData();
    });
}

} // namespace Srv_trk04510
