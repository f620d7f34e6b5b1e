/*
 * Plays a departure and an arrival with closing against PostgreSQL through prepared statements.
 * PgDeparture and PgArrival each prepare their statements in the constructor, so a timed run only
 * executes them. Both borrow a BarePg, which has to outlive them. The arrival needs sales that
 * already carry the delivery number and one payment each.
 */
#pragma once
// The server path's actions as a bare libpq program runs them: the module's
// own statements in the module's order, each prepared once, one transaction
// a write, every column read. The other side of bench_postgres.
#include "BenchSupport.h"
#include "DeliveryBench.h"
#include "PgBare.h"
#include "server/ClosingStatements.h"
#include "server/RecordingStatements.h"

#include <vector>

// The departure's statements, as the module runs them: per order the
// restaurant-sale lookup and four updates; then the delivery number (the
// support package's counter: update, then read); then each sale's departure.
// numberFirst draws it before the orders, as the module did before.
struct PgDeparture {
    BarePg& pg;
    // References into the statements owned by pg, not copies. The values bound to them last from
    // one run to the next.
    BarePg::Statement &counter, &read, &retVendaRest, &saidaOper, &saidaCmd, &vendedor, &idImpVenda, &comanda;
    explicit PgDeparture(BarePg& connection)
        : pg(connection), counter(pg.prepare("UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1 "
                                             "WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)")),
          read(pg.prepare(
              "SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO)")),
          retVendaRest(pg.prepare(RecordingStatements::kRetVendaRest)),
          saidaOper(pg.prepare(RecordingStatements::kUpdSaidaOper)),
          saidaCmd(pg.prepare(RecordingStatements::kUpdSaidaCmd)),
          vendedor(pg.prepare(RecordingStatements::kUpdVendedor)),
          idImpVenda(pg.prepare(RecordingStatements::kUpdIdImpVenda)),
          comanda(pg.prepare(RecordingStatements::kUpdComanda))
    {
    }

    // Has to be called inside a transaction: the update locks the counter's row until COMMIT, so
    // the read that follows sees this connection's own number and other connections wait for
    // theirs.
    std::string draw()
    {
        counter.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run();
        char number[32];
        // Same form as on the SQLite side: branch 0001 and counter 42 give 0001000042.
        std::snprintf(number, sizeof number, "%s%06d", kFilial.c_str(),
                      std::atoi(read.bind(":P_CDFILIAL", kFilial).bind(":P_IDCODIGO", "ENTREGA").run().c_str()));
        return number;
    }

    // Both orders of work execute the same statements: six for each order and two for the number,
    // so 20 orders make 122 executions between BEGIN and COMMIT. Only the moment of the draw
    // differs, and with it how long the counter's row stays locked.
    void run(const std::vector<Order>& orders, size_t first, int count, bool numberFirst = false)
    {
        pg.exec("BEGIN");
        // Drawn here, the number keeps the counter's row locked during the work on all the orders,
        // and other departures that need the counter wait that long.
        std::string nrEntrega = numberFirst ? draw() : std::string();
        std::vector<std::string> nrVendaRest;
        for (int i = 0; i < count; ++i) {
            const Order& o = orders[first + size_t(i)];
            const std::string vendaRest =
                retVendaRest.bind(":P_CDFILIAL", kFilial).bind(":P_NRCOMANDA", o.nrComanda).run();
            // The sale's departure stores the delivery number, so it can run in this loop only
            // when the number is already known.
            if (numberFirst)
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
                .bind(":P_NRVENDAREST", vendaRest)
                .bind(":P_CDVENDEDOR", kCourier)
                .run();
            idImpVenda.bind(":P_CDFILIAL", kFilial).bind(":P_CDCAIXA", "001").bind(":P_NRSEQVENDA", o.nrSeqVenda).run();
            comanda.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRVENDAREST", vendaRest)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .run();
        }
        // Drawn late, the counter's row is locked only for the sale updates below and the commit.
        // These need a second pass over the same slice, because the number did not exist during
        // the first.
        if (!numberFirst) {
            nrEntrega = draw();
            for (int i = 0; i < count; ++i) {
                const Order& o = orders[first + size_t(i)];
                saidaOper.bind(":P_CDFILIAL", kFilial)
                    .bind(":P_CDCAIXA", "001")
                    .bind(":P_DTALTOPER", benchNow())
                    .bind(":P_NRSEQVENDA", o.nrSeqVenda)
                    .bind(":P_CDVENDEDOR", kCourier)
                    .bind(":P_NRENTREGA", nrEntrega)
                    .run();
            }
        }
        pg.exec("COMMIT");
    }
};

// Arrival of the delivery, then each sale's payments and its closing.
struct PgArrival {
    BarePg& pg;
    BarePg::Statement &entregaVend, &chegaOper, &chegaCmd, &valVenda, &statusComanda;
    explicit PgArrival(BarePg& connection)
        : pg(connection), entregaVend(pg.prepare(RecordingStatements::kEntregaVend)),
          chegaOper(pg.prepare(RecordingStatements::kUpdchegaOper)),
          chegaCmd(pg.prepare(RecordingStatements::kUpdChegaCmd)), valVenda(pg.prepare(ClosingStatements::kValVenda)),
          statusComanda(pg.prepare(ClosingStatements::kUpdComandaAberta))
    {
    }

    // Twenty sales make 21 transactions: one for the arrival of them all, then one for the closing
    // of each.
    void run(const std::vector<Order>& sales)
    {
        // The delivery is read once on its own and again inside the transaction. Both results are
        // read and dropped; the sales to work on come from the argument.
        entregaVend.bind(":P_NRENTREGAPEDVND", kDelivery).run();
        pg.exec("BEGIN");
        entregaVend.bind(":P_NRENTREGAPEDVND", kDelivery).run();
        for (const Order& o : sales) {
            chegaOper.bind(":P_CDFILIAL", kFilial)
                .bind(":P_CDCAIXA", "001")
                .bind(":P_DTALTOPER", benchNow())
                .bind(":P_NRSEQVENDA", o.nrSeqVenda)
                .run();
            chegaCmd.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .bind(":P_DTCHEGACMD", benchNow())
                .run();
        }
        pg.exec("COMMIT");
        // Closing starts after the arrival is committed, and each sale commits by itself. If a
        // later sale ends the run, the earlier ones stay closed.
        for (const Order& o : sales) {
            int rows = 0;
            valVenda.bind(":P_NRCOMANDA", o.nrComanda).bind(":P_CDFILIAL", kFilial).run(&rows);
            // A different number of payments would change the work being measured, so the run ends
            // instead of giving a figure that cannot be compared.
            if (rows != 1)
                benchDie("getValVenda", "one payment per sale expected");
            pg.exec("BEGIN");
            int closed = 0;
            statusComanda.bind(":P_CDFILIAL", kFilial)
                .bind(":P_NRCOMANDA", o.nrComanda)
                .bind(":P_DTSAIDACMD", benchNow())
                .run(&closed);
            pg.exec("COMMIT");
            // The count is that of the rows the update affected. Zero means that nothing was
            // closed, and the run ends rather than timing an empty update.
            if (closed == 0)
                benchDie("closing", "the ticket was closed already");
        }
    }
};
