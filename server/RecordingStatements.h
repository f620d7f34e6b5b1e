#pragma once
// Statements of the departure and arrival recording. None has a dialect of
// its own: each runs unchanged on every product.

namespace RecordingStatements {

inline constexpr const char* kRetVendaRest =
    R"sql(SELECT NRVENDAREST FROM COMANDAVEN WHERE CDFILIAL = :P_CDFILIAL AND NRCOMANDA = :P_NRCOMANDA)sql";

inline constexpr const char* kUpdSaidaOper =
    R"sql(UPDATE VENDA SET DTSAIDAVENDA = :P_DTALTOPER, CDVENDEDOR = :P_CDVENDEDOR, NRENTREGAPEDVND = :P_NRENTREGA WHERE (CDFILIAL = :P_CDFILIAL) AND (CDCAIXA = :P_CDCAIXA) AND (NRSEQVENDA = :P_NRSEQVENDA))sql";

inline constexpr const char* kUpdSaidaCmd =
    R"sql(UPDATE COMANDAVEN SET DTSAIDACMD = :P_DTSAIDACMD WHERE (CDFILIAL = :P_CDFILIAL) AND (NRCOMANDA = :P_NRCOMANDA))sql";

inline constexpr const char* kUpdVendedor =
    R"sql(UPDATE VENDAREST SET CDVENDEDOR = :P_CDVENDEDOR WHERE (CDFILIAL = :P_CDFILIAL) AND (NRVENDAREST = :P_NRVENDAREST))sql";

inline constexpr const char* kUpdIdImpVenda =
    R"sql(UPDATE VENDA SET IDIMPVENDA = 'A' WHERE (CDFILIAL = :P_CDFILIAL) AND (CDCAIXA = :P_CDCAIXA) AND (NRSEQVENDA = :P_NRSEQVENDA) AND (IDIMPVENDA = 'S'))sql";

inline constexpr const char* kUpdComanda =
    R"sql(UPDATE COMANDAVEN SET IDSTCOMANDA = '5' WHERE (CDFILIAL = :P_CDFILIAL) AND(NRVENDAREST = :P_NRVENDAREST) AND(NRCOMANDA = :P_NRCOMANDA) AND(IDSTCOMANDA <> 'X'))sql";

// Also the query of getEntregaVend. The last two columns say where each sale
// stands, so that a delivery whose closing stopped halfway is finished later
// without recording its arrival again or closing a sale twice: the arrival
// time, and the state of its ticket ("X" once every ticket of the order is
// closed; no ticket, no state).
inline constexpr const char* kEntregaVend =
    R"sql(SELECT V.CDFILIAL, V.NRSEQVENDA, V.NRVENDAREST, V.DSCOMANDAVND, V.NRCOMANDAVND, V.NRENTREGAPEDVND, C.NMCONSUMIDOR, V.DSCOMANDAVND, V.CDCAIXA, V.DTCHEGAVENDA, (SELECT MIN(CO.IDSTCOMANDA) FROM COMANDAVEN CO WHERE CO.CDFILIAL = V.CDFILIAL AND CO.NRCOMANDA = V.NRCOMANDAVND) AS IDSTCOMANDA FROM VENDA V, CONSUMIDOR C WHERE V.CDCLIENTE = C.CDCLIENTE AND V.CDCONSUMIDOR = C.CDCONSUMIDOR AND V.NRENTREGAPEDVND = :P_NRENTREGAPEDVND)sql";

// The rows it changed come from the command itself, on every product.
inline constexpr const char* kUpdchegaOper =
    R"sql(UPDATE VENDA SET DTCHEGAVENDA = :P_DTALTOPER WHERE (CDFILIAL = :P_CDFILIAL) AND (CDCAIXA = :P_CDCAIXA) AND (NRSEQVENDA = :P_NRSEQVENDA))sql";

inline constexpr const char* kUpdChegaCmd =
    R"sql(UPDATE COMANDAVEN SET DTCHEGACMD = :P_DTCHEGACMD WHERE (CDFILIAL = :P_CDFILIAL) AND (NRCOMANDA = :P_NRCOMANDA))sql";

// The delivery a sale travels under now: a courier swap on arrival closes
// the delivery its departure has just drawn.
inline constexpr const char* kNrEntregaVenda =
    R"sql(SELECT NRENTREGAPEDVND, CDVENDEDOR FROM VENDA WHERE CDFILIAL = :P_CDFILIAL AND CDCAIXA = :P_CDCAIXA AND NRSEQVENDA = :P_NRSEQVENDA)sql";

// A commit the link lost, read anew: first the rows it wrote are locked (no
// change), so that a commit still under way on the server, or a session the
// server has not ended yet, is waited for up to the lock bound instead of
// being read as not recorded.
inline constexpr const char* kTravaVenda =
    R"sql(UPDATE VENDA SET NRENTREGAPEDVND = NRENTREGAPEDVND WHERE (CDFILIAL = :P_CDFILIAL) AND (CDCAIXA = :P_CDCAIXA) AND (NRSEQVENDA = :P_NRSEQVENDA))sql";
inline constexpr const char* kTravaEntrega =
    R"sql(UPDATE VENDA SET DTCHEGAVENDA = DTCHEGAVENDA WHERE NRENTREGAPEDVND = :P_NRENTREGAPEDVND)sql";

} // namespace RecordingStatements
