#pragma once
// Statements of the sale closing: the payments of an order, the NSU code of a
// card payment and the closing of the ticket. One text for every product:
// none uses a product's own syntax.

namespace ClosingStatements {

// The last two columns: the code already stored for a payment (a closing
// that stopped halfway, or another terminal, asked it), and the ticket's
// state when the sale's turn comes.
inline constexpr const char* kValVenda =
    R"sql(SELECT MO.CDFILIAL, MO.CDCAIXA, MO.NRSEQUMOVI, MO.IDTIPOMOVIVE, MO.VRMOVIVEND, MO.NRSEQVENDA, MO.CDTIPORECE, VN.NRSEQVENDA, VD.NMFANVEN, VD.CDVENDEDOR, TR.NMTIPORECE, TR.IDSOLNSUCREDDEB, TR.IDDESABTEF, TR.IDTIPORECE, MO.CDNSUHOSTTEF, CO.IDSTCOMANDA FROM MOVCAIXA MO, COMANDAVEN CO, VENDA VN, VENDEDOR VD, TIPORECE TR WHERE CO.NRCOMANDA = :P_NRCOMANDA AND VN.CDFILIAL = :P_CDFILIAL AND VN.CDFILIAL = CO.CDFILIAL AND VN.NRCOMANDAVND = CO.NRCOMANDA AND MO.CDFILIAL = VN.CDFILIAL AND MO.CDCAIXA = VN.CDCAIXA AND MO.NRSEQVENDA = VN.NRSEQVENDA AND VN.CDVENDEDOR = VD.CDVENDEDOR AND MO.CDTIPORECE = TR.CDTIPORECE)sql";

// Only a payment without a code: two terminals asked for the same payment
// keep the first code stored (Oracle keeps an empty text as NULL).
inline constexpr const char* kUpdMovCaixaNSU =
    R"sql(UPDATE MOVCAIXA SET CDNSUHOSTTEF = :P_CDNSUHOSTTEF WHERE CDFILIAL = :P_CDFILIAL AND CDCAIXA = :P_CDCAIXA AND NRSEQVENDA = :P_NRSEQVENDA AND NRSEQUMOVI = :P_NRSEQUMOVI AND (CDNSUHOSTTEF IS NULL OR CDNSUHOSTTEF = ''))sql";

// The code a payment holds, read when the update above changed nothing.
inline constexpr const char* kNsuMovCaixa =
    R"sql(SELECT CDNSUHOSTTEF FROM MOVCAIXA WHERE CDFILIAL = :P_CDFILIAL AND CDCAIXA = :P_CDCAIXA AND NRSEQVENDA = :P_NRSEQVENDA AND NRSEQUMOVI = :P_NRSEQUMOVI)sql";

inline constexpr const char* kUpdStatusComanda =
    R"sql(UPDATE COMANDAVEN SET IDSTCOMANDA = 'X', DTSAIDACMD = :P_DTSAIDACMD, IDSITUPEDROT = 'F' WHERE (CDFILIAL = :P_CDFILIAL) AND (NRCOMANDA = :P_NRCOMANDA))sql";

// A closing whose commit the link lost: the ticket locked (no change, so
// that a commit still under way is waited for) and read anew.
inline constexpr const char* kTravaComanda =
    R"sql(UPDATE COMANDAVEN SET IDSTCOMANDA = IDSTCOMANDA WHERE (CDFILIAL = :P_CDFILIAL) AND (NRCOMANDA = :P_NRCOMANDA))sql";
inline constexpr const char* kStatusComanda =
    R"sql(SELECT IDSTCOMANDA, DTSAIDACMD FROM COMANDAVEN WHERE (CDFILIAL = :P_CDFILIAL) AND (NRCOMANDA = :P_NRCOMANDA))sql";

// The closing of a delivery's sale: only the tickets not closed yet. The row
// lock the update takes makes a second terminal wait for the first one's
// commit and then find the tickets closed: it changes no row.
inline constexpr const char* kUpdComandaAberta =
    R"sql(UPDATE COMANDAVEN SET IDSTCOMANDA = 'X', DTSAIDACMD = :P_DTSAIDACMD, IDSITUPEDROT = 'F' WHERE (CDFILIAL = :P_CDFILIAL) AND (NRCOMANDA = :P_NRCOMANDA) AND (IDSTCOMANDA IS NULL OR IDSTCOMANDA <> 'X'))sql";

// Whether the order has tickets at all, when the update above changed none.
inline constexpr const char* kQtComandas =
    R"sql(SELECT COUNT(*) AS QTCOMANDA FROM COMANDAVEN WHERE CDFILIAL = :P_CDFILIAL AND NRCOMANDA = :P_NRCOMANDA)sql";

} // namespace ClosingStatements
