#pragma once
// Statements of the couriers' report. Read-only. The period is a range of
// departure times [P_DTINICIO, P_DTFIM) on the branch, so the search runs on
// VENDA's (CDFILIAL, DTSAIDAVENDA) index; the store and the sale's situation
// (cancelled sales left out) are checked on the rows found. What the courier
// carries is the delivery desk's movements (MOVCAIXADLV: "E" to collect, "T"
// the fee, "S" the change), reached through their primary key from the sale's
// restaurant sale; the closing time of a ticket closed without an arrival
// through COMANDAVEN's. Which receipt kinds are cash is the screen's setting:
// the statements hand over every movement with its kind. SQL Server, Oracle,
// SQLite and PostgreSQL texts side by side.

namespace CourierReportStatements {

// --- adqRelEntregadores: one row per sale and delivery-desk movement -------
// A sale without movements comes once, its movement columns null; the rows
// of a sale come together, sales in the order they left. Two sales of one
// restaurant sale bring its movements twice: the screen counts them with the
// first.

inline constexpr const char* kViagensMssql = R"sql(
SELECT VE.CDVENDEDOR, VD.NMFANVEN, VE.NRENTREGAPEDVND, VE.CDCAIXA, VE.NRSEQVENDA, VE.NRVENDAREST,
       CONVERT(VARCHAR(10), VE.NRCOMANDAVND) AS NRCOMANDAVND, VE.DSCOMANDAVND, VE.DTSAIDAVENDA, VE.DTCHEGAVENDA,
       (SELECT MAX(CV.DTSAIDACMD) FROM COMANDAVEN CV
         WHERE CV.CDFILIAL = VE.CDFILIAL AND CV.NRVENDAREST = VE.NRVENDAREST
           AND CV.NRCOMANDA = VE.NRCOMANDAVND AND CV.IDSTCOMANDA = 'X') AS DTFECHAMENTO,
       ISNULL(VE.VRTXSEVENDA, 0) AS VRTXSEVENDA,
       MC.NRSEQMOVDLV, MC.CDTIPORECE, TR.NMTIPORECE, TR.IDTIPORECE, MC.IDTIPOMOVIVEDLV, MC.VRMOVIVENDDLV
  FROM VENDA VE
  LEFT JOIN VENDEDOR VD ON (VE.CDVENDEDOR = VD.CDVENDEDOR)
  LEFT JOIN MOVCAIXADLV MC ON (MC.CDFILIAL = VE.CDFILIAL AND MC.NRVENDAREST = VE.NRVENDAREST)
  LEFT JOIN TIPORECE TR ON (MC.CDTIPORECE = TR.CDTIPORECE)
 WHERE VE.CDFILIAL = :P_CDFILIAL
   AND VE.DTSAIDAVENDA >= :P_DTINICIO
   AND VE.DTSAIDAVENDA < :P_DTFIM
   AND VE.CDLOJA = :P_CDLOJA
   AND ISNULL(VE.IDSITUVENDA, 'O') <> 'C'
 ORDER BY VE.DTSAIDAVENDA, VE.CDCAIXA, VE.NRSEQVENDA
)sql";

inline constexpr const char* kViagensOracle = R"sql(
SELECT VE.CDVENDEDOR, VD.NMFANVEN, VE.NRENTREGAPEDVND, VE.CDCAIXA, VE.NRSEQVENDA, VE.NRVENDAREST,
       TO_CHAR(VE.NRCOMANDAVND) AS NRCOMANDAVND, VE.DSCOMANDAVND, VE.DTSAIDAVENDA, VE.DTCHEGAVENDA,
       (SELECT MAX(CV.DTSAIDACMD) FROM COMANDAVEN CV
         WHERE CV.CDFILIAL = VE.CDFILIAL AND CV.NRVENDAREST = VE.NRVENDAREST
           AND CV.NRCOMANDA = VE.NRCOMANDAVND AND CV.IDSTCOMANDA = 'X') AS DTFECHAMENTO,
       NVL(VE.VRTXSEVENDA, 0) AS VRTXSEVENDA,
       MC.NRSEQMOVDLV, MC.CDTIPORECE, TR.NMTIPORECE, TR.IDTIPORECE, MC.IDTIPOMOVIVEDLV, MC.VRMOVIVENDDLV
  FROM VENDA VE
  LEFT JOIN VENDEDOR VD ON (VE.CDVENDEDOR = VD.CDVENDEDOR)
  LEFT JOIN MOVCAIXADLV MC ON (MC.CDFILIAL = VE.CDFILIAL AND MC.NRVENDAREST = VE.NRVENDAREST)
  LEFT JOIN TIPORECE TR ON (MC.CDTIPORECE = TR.CDTIPORECE)
 WHERE VE.CDFILIAL = :P_CDFILIAL
   AND VE.DTSAIDAVENDA >= :P_DTINICIO
   AND VE.DTSAIDAVENDA < :P_DTFIM
   AND VE.CDLOJA = :P_CDLOJA
   AND NVL(VE.IDSITUVENDA, 'O') <> 'C'
 ORDER BY VE.DTSAIDAVENDA, VE.CDCAIXA, VE.NRSEQVENDA
)sql";

// Standard COALESCE and CAST, so the text also runs on PostgreSQL.
inline constexpr const char* kViagensSqlite = R"sql(
SELECT VE.CDVENDEDOR, VD.NMFANVEN, VE.NRENTREGAPEDVND, VE.CDCAIXA, VE.NRSEQVENDA, VE.NRVENDAREST,
       CAST(VE.NRCOMANDAVND AS TEXT) AS NRCOMANDAVND, VE.DSCOMANDAVND, VE.DTSAIDAVENDA, VE.DTCHEGAVENDA,
       (SELECT MAX(CV.DTSAIDACMD) FROM COMANDAVEN CV
         WHERE CV.CDFILIAL = VE.CDFILIAL AND CV.NRVENDAREST = VE.NRVENDAREST
           AND CV.NRCOMANDA = VE.NRCOMANDAVND AND CV.IDSTCOMANDA = 'X') AS DTFECHAMENTO,
       COALESCE(VE.VRTXSEVENDA, 0) AS VRTXSEVENDA,
       MC.NRSEQMOVDLV, MC.CDTIPORECE, TR.NMTIPORECE, TR.IDTIPORECE, MC.IDTIPOMOVIVEDLV, MC.VRMOVIVENDDLV
  FROM VENDA VE
  LEFT JOIN VENDEDOR VD ON (VE.CDVENDEDOR = VD.CDVENDEDOR)
  LEFT JOIN MOVCAIXADLV MC ON (MC.CDFILIAL = VE.CDFILIAL AND MC.NRVENDAREST = VE.NRVENDAREST)
  LEFT JOIN TIPORECE TR ON (MC.CDTIPORECE = TR.CDTIPORECE)
 WHERE VE.CDFILIAL = :P_CDFILIAL
   AND VE.DTSAIDAVENDA >= :P_DTINICIO
   AND VE.DTSAIDAVENDA < :P_DTFIM
   AND VE.CDLOJA = :P_CDLOJA
   AND COALESCE(VE.IDSITUVENDA, 'O') <> 'C'
 ORDER BY VE.DTSAIDAVENDA, VE.CDCAIXA, VE.NRSEQVENDA
)sql";

// PostgreSQL has neither ISNULL nor CONVERT: the SQLite text is its own.
inline constexpr const char* kViagensPostgres = kViagensSqlite;

// --- adqRelVendedores: the branch's couriers, also those without a trip -----
// The couriers the departure offers (active operator, the branch or none),
// under their plain names. The same text on every product.

inline constexpr const char* kVendedores = R"sql(
SELECT V.CDVENDEDOR, V.NMFANVEN
  FROM VENDEDOR V INNER JOIN OPERADOR O ON (V.CDOPERADOR = O.CDOPERADOR)
 WHERE O.IDOPERATIVO = 'A'
   AND (V.CDFILIAL = :P_CDFILIAL OR V.CDFILIAL IS NULL)
 ORDER BY V.NMFANVEN, V.CDVENDEDOR
)sql";

// --- adqUltimoDiaEntrega: the last departure of the branch before P_DTFIM ---
// MAX over the same index: one seek from its end.

inline constexpr const char* kUltimaSaida = R"sql(
SELECT MAX(VE.DTSAIDAVENDA) AS DTSAIDAVENDA
  FROM VENDA VE
 WHERE VE.CDFILIAL = :P_CDFILIAL
   AND VE.DTSAIDAVENDA < :P_DTFIM
)sql";

} // namespace CourierReportStatements
