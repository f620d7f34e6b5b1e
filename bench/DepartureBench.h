/*
 * Records a courier's departure for a batch of orders in two ways that can be timed against each
 * other: departService hands the packet built by markedOrders to the service, and BareDeparture
 * runs its statements on a sqlite3 handle. Both work on a slice of the list that openOrders reads,
 * given by first and count, and the caller keeps that slice inside the list. To repeat a run,
 * markBenchOrders has to come before putBackDepartures on the same connection, because the orders
 * to restore are kept in a temporary table. A refused departure ends the process unless the caller
 * passes a string for its text.
 */
#pragma once
// A departure both ways: through the exported SetGravaOper, and as the bare
// sqlite3 API runs its statements (the delivery counter, then per order the
// restaurant-sale lookup and the five updates, in one BEGIN IMMEDIATE …
// COMMIT, each statement prepared once).
#include "SqliteBench.h"
#include "platform/DataPacket.h"
#include "server/MarkedOrdersFields.h"
#include "server/RecordingStatements.h"
#include "server/Srv_trk04510.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <exception>

#include <string>
#include <vector>

// The SQL in openOrders and putBackDepartures spells this code as a literal, so the constant and
// those texts have to change together.
inline const std::string kFilial = "0001";
// Bound on the bare side and passed to SetGravaOper on the other, so both ways record the same
// courier.
inline const std::string kCourier = "0007";

// The data service on the file, as a terminal opens it; the caller deletes
// rdmControlEntradaSaida when done.
inline void openDataService(const QString& file)
{
    qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1").arg(file).toUtf8());
    rdmControlEntradaSaida = new TrdmControlEntradaSaida;
    try {
        // A failure ends the process here, so returning from this function means that the
        // connection opened.
        rdmControlEntradaSaida->adcControlEntradaSaida.open();
    } catch (const std::exception& e) {
        benchDie("connect", e.what());
    }
}

// The keys of one open sale, kept as text because both sides bind text. The updates do not share a
// key: some find their row by nrSeqVenda, others by nrComanda or by the restaurant sale.
struct Order {
    std::string nrComanda, nrSeqVenda, nrVendaRest;
};

// The departure's statements, prepared once for the whole run.
struct BareDeparture {
    // These stay tied to the handle given to the constructor. run has to get the same handle,
    // since BEGIN and COMMIT go through its argument.
    BareStatement counter, read, retVendaRest, saidaOper, saidaCmd, vendedor, idImpVenda, comanda;
    explicit BareDeparture(sqlite3* db)
        : counter(db, "UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1 "
                      "WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)"),
          read(db,
               "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)"),
          retVendaRest(db, RecordingStatements::kRetVendaRest), saidaOper(db, RecordingStatements::kUpdSaidaOper),
          saidaCmd(db, RecordingStatements::kUpdSaidaCmd), vendedor(db, RecordingStatements::kUpdVendedor),
          idImpVenda(db, RecordingStatements::kUpdIdImpVenda), comanda(db, RecordingStatements::kUpdComanda)
    {
    }

    // False with SQLite's text when the file's write lock could not be had.
    bool run(sqlite3* db, const std::vector<Order>& orders, int count, size_t first = 0, std::string* refusal = nullptr)
    {
        // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
        // halfway through the updates.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (!refusal)
                benchDie("BEGIN IMMEDIATE", sqlite3_errmsg(db));
            *refusal = sqlite3_errmsg(db);
            // No transaction was opened, so there is nothing to roll back and the caller may
            // simply try again.
            return false;
        }
        // The increment comes first and the read follows in the same transaction, so no other
        // writer can draw the same number in between.
        counter.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run();
        char number[32];
        // The counter is padded to six digits after the branch: 42 gives 0001000042. A longer
        // counter lengthens the number and is not cut.
        std::snprintf(number, sizeof number, "%s%06d", kFilial.c_str(),
                      std::atoi(read.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run().c_str()));
        const std::string nrEntrega = number;
        for (int i = 0; i < count; ++i) {
            // With first 20 and count 3 this takes orders 20, 21 and 22, so successive departures
            // can use separate slices.
            const Order& o = orders[first + size_t(i)];
            // Looked up although Order already holds the value, because the lookup is part of the
            // work being measured. Its result feeds the vendedor and comanda updates below.
            const std::string nrVendaRest =
                retVendaRest.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", o.nrComanda).run();
            saidaOper.bind(":P_CDFILIAL", kFilial)
                .bind(":P_CDCAIXA", "001")
                .bind(":P_DTALTOPER", benchNow())
                .bind(":P_NRSEQVENDA", o.nrSeqVenda)
                .bind(":P_CDVENDEDOR", kCourier)
                .bind(":P_NRENTREGA", nrEntrega)
                .run();
            saidaCmd.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .bind(":P_DTSAIDACMD", benchNow())
                .run();
            vendedor.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRVENDAREST", nrVendaRest)
                .bind(":P_CDVENDEDOR", kCourier)
                .run();
            idImpVenda.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_NRSEQVENDA", o.nrSeqVenda).run();
            comanda.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRVENDAREST", nrVendaRest)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .run();
        }
        benchExec(db, "COMMIT");
        return true;
    }
};

// The open orders not yet with a courier, first the ones departures take,
// then the ones of the bench's own delivery.
inline std::vector<Order> openOrders(sqlite3* db)
{
    // Sales that already carry a delivery number are left out, so a list read after a departure is
    // shorter than one read before it. The sort by NRSEQVENDA keeps slices repeatable.
    std::vector<Order> orders;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT NRCOMANDAVND, NRSEQVENDA, NRVENDAREST FROM VENDA WHERE CDFILIAL = '0001' "
                       "AND IDSITUVENDA = 'O' AND DTCHEGAVENDA IS NULL AND NRENTREGAPEDVND IS NULL ORDER BY NRSEQVENDA",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        orders.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))});
    sqlite3_finalize(stmt);
    return orders;
}

inline QVariant markedOrders(const std::vector<Order>& orders, int count, const QString& nrEntrega = {},
                             size_t first = 0)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        const Order& o = orders[first + size_t(i)];
        const QString comanda = QString::fromStdString(o.nrComanda);
        // The values are positional and have to follow the order of markedOrdersFields. The sixth
        // is derived from the first: ticket 123 gives DLV_123.
        rows << QVariantList{comanda,   QString::fromStdString(o.nrSeqVenda), QStringLiteral("Cliente"), QString(),
                             nrEntrega, QStringLiteral("DLV_") + comanda,     QStringLiteral("001")};
    }
    return platform::DataPacket(Srv_trk04510::markedOrdersFields(), rows).toVariant();
}

// False with the outcome's text when the departure was not recorded.
inline bool departService(const QVariant& packet, QString* refusal = nullptr)
{
    QVariant outcome;
    const int status = Srv_trk04510::SetGravaOper(QString::fromStdString(kFilial), QString(), QString(), QString(),
                                                  QString(), QString(), QString::fromStdString(kCourier), packet, true,
                                                  QString(), outcome);
    // Success takes both a zero status and an outcome that is the boolean true. Anything else,
    // such as a text or a boolean false, counts as a refusal.
    if (status != 0 || outcome.typeId() != QMetaType::Bool || !outcome.toBool()) {
        if (!refusal)
            benchDie("SetGravaOper", qPrintable(outcome.toString()));
        *refusal = outcome.toString();
        return false;
    }
    return true;
}

// The bench's orders in a table of their own, so that putting them back
// touches only them.
inline void markBenchOrders(sqlite3* db, const std::vector<Order>& orders, size_t count)
{
    // The table lives as long as this connection, so a second call on the same one fails at CREATE
    // and ends the run. The primary key likewise ends it on a repeated sale.
    benchExec(db, "CREATE TEMP TABLE BENCHORDERS (NRSEQVENDA TEXT PRIMARY KEY, NRCOMANDA TEXT, NRVENDAREST TEXT)");
    BareStatement ins(db, "INSERT INTO BENCHORDERS VALUES (:S, :C, :R)");
    for (size_t i = 0; i < count; ++i)
        ins.bind(":S", orders[i].nrSeqVenda).bind(":C", orders[i].nrComanda).bind(":R", orders[i].nrVendaRest).run();
}

// Writes fixed values and not remembered ones, so it suits orders that were in this state before
// they departed. The delivery counter is left alone, and later departures go on drawing higher
// numbers.
inline void putBackDepartures(sqlite3* db)
{
    // One transaction for the three tables, so no other connection sees an order that is only
    // partly put back.
    benchExec(db, "BEGIN");
    benchExec(db, "UPDATE VENDA SET IDIMPVENDA = 'S', DTSAIDAVENDA = NULL, CDVENDEDOR = NULL, NRENTREGAPEDVND = NULL "
                  "WHERE CDFILIAL = '0001' AND CDCAIXA = '001' AND NRSEQVENDA IN (SELECT NRSEQVENDA FROM BENCHORDERS)");
    benchExec(db, "UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', DTSAIDACMD = NULL WHERE CDFILIAL = '0001' "
                  "AND NRVENDAREST IN (SELECT NRVENDAREST FROM BENCHORDERS)");
    benchExec(db, "UPDATE VENDAREST SET CDVENDEDOR = NULL WHERE CDFILIAL = '0001' "
                  "AND NRVENDAREST IN (SELECT NRVENDAREST FROM BENCHORDERS)");
    benchExec(db, "COMMIT");
}
