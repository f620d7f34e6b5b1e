#pragma once
// The statement of the customer notice sent when an order leaves: who the
// sale's customer is, the mobile number, the delivery and its courier. One
// text for every product: standard joins and no function of any dialect.

namespace CustomerNoticeStatements {

// --- adqContatoVenda ---------------------------------------------------------
inline constexpr const char* kContatoVenda = R"sql(
SELECT VE.CDFILIAL, VE.CDCAIXA, VE.NRSEQVENDA, VE.DSCOMANDAVND, VE.NRENTREGAPEDVND, VE.DTSAIDAVENDA,
       CD.NMCONSUMIDOR, CD.NRCELULARCONS, VD.NMFANVEN
  FROM VENDA VE
       LEFT JOIN CONSUMIDOR CD ON (VE.CDCLIENTE = CD.CDCLIENTE) AND (VE.CDCONSUMIDOR = CD.CDCONSUMIDOR)
       LEFT JOIN VENDEDOR VD ON (VE.CDVENDEDOR = VD.CDVENDEDOR)
 WHERE (VE.CDFILIAL = :P_CDFILIAL)
   AND (VE.CDCAIXA = :P_CDCAIXA)
   AND (VE.NRSEQVENDA = :P_NRSEQVENDA)
)sql";

} // namespace CustomerNoticeStatements
