/*
 * Builds SQL text that fills a test database with one delivery order and, on request, the sale and
 * courier rows that go with it. Nothing here touches a database: the caller runs the returned
 * strings, each of which may hold several statements. The base script comes first, because the
 * sale refers to the store, customer and ticket it inserts. The pieces fit together only through
 * repeated key values.
 */
#pragma once
// One open delivery order of branch 0001, store 02, ticket 0000001001, with
// everything the courier integrations read: store account, customer with a
// blank, an accent and "&" in the name, ticket place, two incoming cash
// movements (30 received, 10 fee), three items and a Loggi mapping of the
// cash receipt type to "4". Tests change it with plain UPDATEs.
#include <QString>

namespace IntegrationOrders {

// These repeat literals written out in the script below, which does not use them. Changing one
// means changing the script too, or lookups by these keys will miss the seeded rows.
inline const QString kFilial = QStringLiteral("0001");
inline const QString kLoja = QStringLiteral("02");
inline const QString kComanda = QStringLiteral("0000001001");
inline const QString kVendaRest = QStringLiteral("0000005001");
inline const QString kApiKey = QStringLiteral("chave-secreta-0002");

inline QString sql()
{
    // The rows are chosen to tell cases apart. Store, customer and product names carry "<", "&"
    // and accents, so missing escaping or a wrong encoding shows in the outgoing request. Receipt
    // type 001 is mapped only for integration 001 and type 002 only for integration 002, so a
    // lookup that ignored CDINTEGRACAO would wrongly find "99" for the card under Loggi. Among the
    // items, the second has quantity 2 and a discount of 0.5, and the third has a surcharge of 2
    // and status C instead of A.
    return QStringLiteral(R"sql(
INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil');
INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', 'SP', 'São Paulo');
INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES ('1058', 'SP', '3550308', 'São Paulo');
INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDUTILLOGGI, CDURLWSLOGGI, DSEMAILLOGGI, CDAPIKEYLOGGI, IDUTILINTROT, CDURLROT)
  VALUES ('0001', '02', 'Cantina <Bella> & Vista', 'S', 'http://127.0.0.1:9/loggi', 'loja@bellavista.com.br',
          'chave-secreta-0002', 'S', 'http://127.0.0.1:9/rot');
INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, NRTELECONS, DSENDECONS, NRENDECONS, DSREFERENDECONS, NRCEPCONS, SGESTADO)
  VALUES ('0001', '00000001', 'José & Maria', '(11) 94131-1977', 'Rua Joaquim Távora', '77', 'Portão azul', '04010007', 'SP');
INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDCLIENTE, CDCONSUMIDOR)
  VALUES ('0001', '0000005001', '02', '0001', '00000001');
INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO,
                        DSBAIRRO, NRLATPEDIDO, NRLONGPEDIDO, IDORGCMDVENDA, IDSITUPEDROT, DTINCLUSAO, DTHRAGENDADA)
  VALUES ('0001', '0000005001', '0000001001', '02', 'DLV_1001', 'P', '1058', 'SP', '3550308', 'Vila Mariana',
          '-23.576000', '-46.635000', 'DLV_TEL', 'S', '2025-03-14 18:02:13.000', NULL);
INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE) VALUES ('001', 'Dinheiro', '4'), ('002', 'Cartão de Crédito', '1');
INSERT INTO INTEGRACAO (CDINTEGRACAO, IDINTEGRACAO, NMINTEGRACAO) VALUES ('001', 'LOG', 'Loggi'), ('002', 'ROT', 'Roteirizador');
INSERT INTO TIPORECEINTE (CDINTEGRACAO, CDTIPORECE, CDTPRECEINTE) VALUES ('001', '001', '4'), ('002', '002', '99');
INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR, CDTIPORECE, IDTIPOMOVIVEDLV, VRMOVIVENDDLV)
  VALUES ('0001', '0000005001', '001', '0001', '00000001', '001', 'E', 30.00),
         ('0001', '0000005001', '002', '0001', '00000001', '002', 'T', 10.00);
INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO) VALUES ('100', 'Pizza Margherita'), ('300', 'Refrigerante 2 L'), ('400', 'Tiramisù');
INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN,
                          VRPRECCLCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, TXPRODCOMVEN, IDSTPRCOMVEN)
  VALUES ('0001', '0000005001', '0000001001', '001', '100', 1, 12.5, NULL, 0, 0, 'sem cebola', 'A'),
         ('0001', '0000005001', '0000001001', '002', '300', 2, 8, 1, 0.5, 0, NULL, 'A'),
         ('0001', '0000005001', '0000001001', '003', '400', 1, 18, NULL, 0, 2, NULL, 'C');
)sql");
}

// The open sale of a ticket (register 002), which puts it on the board.
inline QString venda(const QString& seq, const QString& vendaRest, const QString& comanda)
{
    // The last four digits form the description: ticket 0000001001 gives DLV_1001, the same text
    // as DSCOMANDA in the base script. Branch, store, register and customer are fixed, so further
    // tickets belong to the same customer. All four values are filled in by one arg call, so a "%"
    // inside one is not taken for a placeholder.
    return QStringLiteral("INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, "
                          "DSCOMANDAVND, IDSITUVENDA, CDCLIENTE, CDCONSUMIDOR, DTVENDA) VALUES ('0001', '002', '%1', "
                          "'02', '%2', '%3', 'DLV_%4', 'O', '0001', '00000001', '2025-03-14 18:05:00.000');")
        .arg(seq, vendaRest, comanda, comanda.right(4));
}

// Courier 0001 of branch 0001, known to the routing integrator as RT-101.
inline QString entregadorRoteirizador()
{
    // The operator is inserted before the courier, whose CDOPERADOR refers to it. The integrator's
    // code is kept in CDROTEIRIZADOR, apart from the courier's own code 0001.
    return QStringLiteral(
        "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) VALUES ('000000000101', 'Carlos', '1', 'A');"
        "INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NRINSJURVEN, CDOPERADOR, CDFILIAL, CDROTEIRIZADOR)"
        " VALUES ('0001', 'Carlos Eduardo', '31645287009', '000000000101', '0001', 'RT-101');");
}

} // namespace IntegrationOrders
