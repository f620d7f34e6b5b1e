#pragma once
// Open delivery orders for the board tests, as SQL for ScreenFixture: two
// cities (São Paulo and Campinas) that both have a region "01", registered
// neighbourhoods, one courier; each order one sale with its ticket.
#include <QList>
#include <QString>

namespace BoardOrders {

struct Pedido {
    QString nr;                                    // ticket and sale number; the board sorts on it as text
    QString dsComanda;                             // e.g. "DLV_11"
    QString municipio = QStringLiteral("3550308"); // São Paulo
    QString bairro = QStringLiteral("B1");         // registered neighbourhood; empty: none
    QString dsBairro;                              // the sale's own neighbourhood text (used without one)
    QString saida;                                 // DTSAIDAVENDA, "yyyy-MM-dd HH:mm:ss"; empty: not dispatched
};

// Regions: SP 01 Centro, SP 02 Zona Sul, CP 01 Centro, SP O'1 Vila D'Ouro.
// Neighbourhoods: SP B1 Sé (01), SP B2 Moema (02), SP B3 República (01),
// CP B1 Cambuí (01), SP Q'1 Jardim D'Ávila (O'1).
inline QString geografia()
{
    return QStringLiteral(R"sql(
INSERT INTO PAIS VALUES ('1058', 'Brasil');
INSERT INTO ESTADO VALUES ('1058', 'SP', 'São Paulo');
INSERT INTO MUNICIPIO VALUES ('1058', 'SP', '3550308', 'São Paulo');
INSERT INTO MUNICIPIO VALUES ('1058', 'SP', '3509502', 'Campinas');
INSERT INTO REGIAOMUNI VALUES ('1058', 'SP', '3550308', '01', 'Centro');
INSERT INTO REGIAOMUNI VALUES ('1058', 'SP', '3550308', '02', 'Zona Sul');
INSERT INTO REGIAOMUNI VALUES ('1058', 'SP', '3509502', '01', 'Centro');
INSERT INTO REGIAOMUNI VALUES ('1058', 'SP', '3550308', 'O''1', 'Vila D''Ouro');
INSERT INTO BAIRRO VALUES ('1058', 'SP', '3550308', 'B1', 'Sé', '01');
INSERT INTO BAIRRO VALUES ('1058', 'SP', '3550308', 'B2', 'Moema', '02');
INSERT INTO BAIRRO VALUES ('1058', 'SP', '3550308', 'B3', 'República', '01');
INSERT INTO BAIRRO VALUES ('1058', 'SP', '3509502', 'B1', 'Cambuí', '01');
INSERT INTO BAIRRO VALUES ('1058', 'SP', '3550308', 'Q''1', 'Jardim D''Ávila', 'O''1');
INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NRINSJURVEN, CDOPERADOR, CDFILIAL) VALUES ('0007', 'Rui Motoboy', '12345678900', 'ENT07', '0001');
)sql");
}

inline QString sql(const Pedido& p)
{
    const auto texto = [](const QString& v) {
        return v.isEmpty() ? QStringLiteral("NULL")
                           : QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''"))
                                 + QLatin1Char('\'');
    };
    const QString vendedor = p.saida.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'0007'");
    return QStringLiteral(
               "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR) VALUES ('1', '%1', 'Cliente %1');\n"
               "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, CDPAIS,"
               " SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO) VALUES ('0001', '%1', '%1', '01', %2, 'P', '1058', 'SP',"
               " '%3', %4, %5);\n"
               "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND,"
               " IDSITUVENDA, CDCLIENTE, CDCONSUMIDOR, CDVENDEDOR, DTVENDA, DTSAIDAVENDA, SGESTADO, CDMUNICIPIO,"
               " CDBAIRRO, DSBAIRRO, NMBAIRRO, DSENDECONSVENDA, DSCOMPLENDCOVEN, DSREFENDCONSVEN) VALUES ('0001',"
               " '001', '%1', '01', '%1', '%1', %2, 'O', '1', '%1', %6, '2024-05-10 19:%1:00', %7, 'SP', '%3', %4,"
               " %5, %5, 'Rua %1', 'apto %1', 'perto da praça %1');\n")
        .arg(p.nr, texto(p.dsComanda), p.municipio, texto(p.bairro), texto(p.dsBairro), vendedor, texto(p.saida));
}

inline QString sql(const QList<Pedido>& pedidos)
{
    QString out = geografia();
    for (const Pedido& p : pedidos)
        out += sql(p);
    return out;
}

// n undispatched orders 11, 12, … in neighbourhood B1 of São Paulo.
inline QList<Pedido> simples(int n)
{
    QList<Pedido> lista;
    for (int i = 0; i < n; ++i) {
        Pedido p;
        p.nr = QString::number(11 + i);
        p.dsComanda = QStringLiteral("DLV_") + p.nr;
        lista << p;
    }
    return lista;
}

} // namespace BoardOrders
