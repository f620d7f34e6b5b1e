#pragma once
// The delivery the arrival-and-closing benches bring back: twenty orders on
// their way under one number, each paid at the register, written with the
// bare sqlite3 API into the store's file (the server benches copy it on).
#include "DepartureBench.h"
#include "SqliteBench.h"

#include <string>
#include <vector>

inline const std::string kDelivery = "0001999999";
inline constexpr int kDeliverySales = 20;

inline void prepareDelivery(sqlite3* db, const std::vector<Order>& orders, size_t first)
{
    benchExec(db, "BEGIN");
    BareStatement venda(db, "UPDATE VENDA SET NRENTREGAPEDVND = :E, CDVENDEDOR = '0001', DTSAIDAVENDA = :T "
                            "WHERE CDFILIAL = '0001' AND CDCAIXA = '001' AND NRSEQVENDA = :S");
    BareStatement comanda(db, "UPDATE COMANDAVEN SET IDSTCOMANDA = '5', DTSAIDACMD = :T WHERE CDFILIAL = '0001' "
                              "AND NRVENDAREST = :R");
    BareStatement payment(db, "INSERT OR REPLACE INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, DTABERCAIX, "
                              "IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE) VALUES ('0001', '001', :S, '001', "
                              "'2025-03-14 17:00:00.000', 'E', 64.9, '002', '0001')");
    for (size_t i = first; i < first + kDeliverySales; ++i) {
        venda.bind(":E", kDelivery).bind(":T", benchNow()).bind(":S", orders[i].nrSeqVenda).run();
        comanda.bind(":T", benchNow()).bind(":R", orders[i].nrVendaRest).run();
        payment.bind(":S", orders[i].nrSeqVenda).run();
    }
    benchExec(db, "COMMIT");
}
