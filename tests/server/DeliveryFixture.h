#pragma once
// Delivery orders for the recording and closing tests: one sale, its
// restaurant sale and (unless left out) its ticket, all of branch "0001"
// unless told otherwise, and the marked-orders packet that names them.
#include "ServerFixture.h"

#include "platform/DataPacket.h"
#include "server/MarkedOrdersFields.h"

#include <QSqlQuery>

struct DeliveryOrder {
    QString nrComanda; // ticket number (NRCOMANDAVND of the sale)
    QString nrSeqVenda;
    QString cdCaixa = QStringLiteral("001");
    QString nrVendaRest;
    QString idImpVenda = QStringLiteral("S");
    QString idStComanda = QStringLiteral("P"); // empty: no ticket row
    QString cdFilial = QStringLiteral("0001");
    QString nrEntrega; // delivery number already carried, if any
};

inline void addCustomer(ServerDatabase& db)
{
    db.insert(QStringLiteral("CONSUMIDOR"), {{"CDCLIENTE", "C1"}, {"CDCONSUMIDOR", "1"}, {"NMCONSUMIDOR", "Ana"}});
}

inline void addOrder(ServerDatabase& db, const DeliveryOrder& o)
{
    const auto orNull = [](const QString& s) {
        return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
    };
    db.insert(QStringLiteral("VENDA"), {{"CDFILIAL", o.cdFilial},
                                        {"CDCAIXA", o.cdCaixa},
                                        {"NRSEQVENDA", o.nrSeqVenda},
                                        {"CDLOJA", "01"},
                                        {"NRVENDAREST", o.nrVendaRest},
                                        {"NRCOMANDAVND", o.nrComanda},
                                        {"DSCOMANDAVND", QStringLiteral("DLV_") + o.nrComanda},
                                        {"IDSITUVENDA", "O"},
                                        {"IDIMPVENDA", o.idImpVenda},
                                        {"CDCLIENTE", "C1"},
                                        {"CDCONSUMIDOR", "1"},
                                        {"NRENTREGAPEDVND", orNull(o.nrEntrega)}});
    db.insert(QStringLiteral("VENDAREST"),
              {{"CDFILIAL", o.cdFilial}, {"NRVENDAREST", o.nrVendaRest}, {"CDLOJA", "01"}});
    if (!o.idStComanda.isEmpty())
        db.insert(QStringLiteral("COMANDAVEN"), {{"CDFILIAL", o.cdFilial},
                                                 {"NRVENDAREST", o.nrVendaRest},
                                                 {"NRCOMANDA", o.nrComanda},
                                                 {"CDLOJA", "01"},
                                                 {"DSCOMANDA", QStringLiteral("DLV_") + o.nrComanda},
                                                 {"IDSTCOMANDA", o.idStComanda}});
}

// Orders first .. first+count-1: ticket and sale number i, register "001".
inline void addOrders(ServerDatabase& db, int first, int count)
{
    db.exec("BEGIN");
    for (int i = first; i < first + count; ++i) {
        const QString n = QString::number(i);
        addOrder(db, {n, n, "001", "R" + n, "S", "P"});
    }
    db.exec("COMMIT");
}

// The marked-orders packet as the screen fills it (courier and delivery
// number only for an arrival).
inline QVariant markedOrders(const QList<DeliveryOrder>& orders)
{
    QList<QVariantList> rows;
    for (const DeliveryOrder& o : orders)
        rows << QVariantList{o.nrComanda, o.nrSeqVenda, QStringLiteral("Ana"),
                             QString(),   o.nrEntrega,  QStringLiteral("DLV_") + o.nrComanda,
                             o.cdCaixa};
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

// One value of one row, null as an invalid variant; a date-time as SQLite's text.
inline QVariant valueOf(ServerDatabase& db, const QString& sql)
{
    QSqlQuery q(db.rdm().adcControlEntradaSaida.database());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return ServerDatabase::storedForm(q.value(0));
}
