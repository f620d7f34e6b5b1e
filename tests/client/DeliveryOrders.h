#pragma once
// Deliveries for the dispatch, arrival and closing tests, on top of the board
// orders: couriers with their operators (0007 Rui and 0009 Ana registered;
// "8" listed but stored without its zeros, so the courier check cannot find
// it), receipt types, and dispatched orders with a delivery number and their
// payments.
#include "tests/client/BoardOrders.h"

#include "platform/CodePage.h"
#include "platform/Database.h"
#include "platform/MemTable.h"
#include "tests/support/PostgresTriggers.h"

#include <QDir>
#include <QFile>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace DeliveryOrders {

inline const QString kEntrega = QStringLiteral("0001000005"); // delivery already on its way

inline QString entregadores()
{
    return QStringLiteral(R"sql(
INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) VALUES ('ENT07', 'Rui', 'x', 'A');
INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) VALUES ('ENT08', 'Beto', 'x', 'A');
INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) VALUES ('ENT09', 'Ana', 'x', 'A');
INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NRINSJURVEN, CDOPERADOR, CDFILIAL) VALUES ('8', 'Beto', '222', 'ENT08', '0001');
INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NRINSJURVEN, CDOPERADOR, CDFILIAL) VALUES ('0009', 'Ana Moto', '333', 'ENT09', '0001');
INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDTIPORECE, IDSOLNSUCREDDEB, IDDESABTEF) VALUES ('001', 'Dinheiro', '4', 'N', 'N');
)sql");
}

// Orders 11, 12 not dispatched yet; 21, 22 on their way with Rui under
// kEntrega, each paid 30.00 in cash.
inline QString quadro()
{
    QList<BoardOrders::Pedido> pedidos = BoardOrders::simples(2);
    for (const char* nr : {"21", "22"}) {
        BoardOrders::Pedido p;
        p.nr = QLatin1String(nr);
        p.dsComanda = QStringLiteral("DLV_") + p.nr;
        p.saida = QStringLiteral("2024-05-10 20:00:00");
        pedidos << p;
    }
    return BoardOrders::sql(pedidos) + entregadores() + QStringLiteral(R"sql(
UPDATE VENDA SET NRENTREGAPEDVND = '0001000005' WHERE NRSEQVENDA IN ('21', '22');
UPDATE COMANDAVEN SET IDSTCOMANDA = '5', DTSAIDACMD = '2024-05-10 20:00:00' WHERE NRCOMANDA IN ('21', '22');
INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE) VALUES ('0001', '001', '21', '1', 'E', 30.00, '001', '1');
INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI, IDTIPOMOVIVE, VRMOVIVEND, CDTIPORECE, CDCLIENTE) VALUES ('0001', '001', '22', '1', 'E', 30.00, '001', '1');
)sql");
}

// A marked-orders packet as the delivery selection screen hands it back.
struct Linha {
    QString nr;      // order and sale number (register 001)
    QString entrega; // NRENTREGAPEDVND; empty for a departure
};

inline QVariant pacoteAgrupPed(const platform::MemTable& modelo, const QList<Linha>& linhas)
{
    platform::MemTable t;
    t.setDeclaredFields(modelo.declaredFields());
    t.createDataSet();
    for (const Linha& l : linhas) {
        t.append();
        t.setValue(QStringLiteral("NRCOMANDA"), l.nr);
        t.setValue(QStringLiteral("NRSEQVENDA"), l.nr);
        t.setValue(QStringLiteral("NMCONSUMIDOR"), QStringLiteral("Cliente ") + l.nr);
        t.setValue(QStringLiteral("CDVENDEDOR"), l.entrega.isEmpty() ? QString() : QStringLiteral("0007"));
        t.setValue(QStringLiteral("NRENTREGAPEDVND"), l.entrega);
        t.setValue(QStringLiteral("DSCOMANDA"), QStringLiteral("DLV_") + l.nr);
        t.setValue(QStringLiteral("CDCAIXA"), QStringLiteral("001"));
        t.post();
    }
    return t.data();
}

// One value of a row as text: NULL as "<null>", a date-time in the form
// SQLite keeps it, so that one expected text fits both products.
inline QString textoDe(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return v.toString();
}

// The test database is the server's (its connection string), not a SQLite file.
inline bool ehServidor(const QString& banco)
{
    return banco.startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive);
}

// One value per row of a query on the test database (the SQLite file, or
// the server's connection string in the PostgreSQL run).
inline QStringList consulta(const QString& banco, const QString& sql)
{
    QStringList out;
    if (ehServidor(banco)) {
        platform::Connection conexao(QStringLiteral("adcConsulta"));
        conexao.setConnectionString(banco);
        conexao.open();
        QSqlQuery q(conexao.database());
        q.exec(sql);
        while (q.next())
            out << textoDe(q.value(0));
        return out;
    }
    const QString nome = QStringLiteral("consulta-entregas");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(banco);
        db.open();
        QSqlQuery q(db);
        q.exec(sql);
        while (q.next())
            out << textoDe(q.value(0));
    }
    QSqlDatabase::removeDatabase(nome);
    return out;
}

// One statement run whole on the test database (a trigger's body holds
// semicolons of its own); raises when the database refuses it. On the
// server, a failing trigger in its PostgreSQL form.
inline void executaUm(const QString& banco, const QString& sql)
{
    if (ehServidor(banco)) {
        platform::Connection conexao(QStringLiteral("adcExecuta"));
        conexao.setConnectionString(banco);
        conexao.open();
        for (const QString& texto : testpg::postgresTrigger(sql))
            conexao.executeDirect(texto);
        return;
    }
    const QString nome = QStringLiteral("executa-entregas");
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(banco);
        QSqlQuery q(db);
        if (!db.open() || !q.exec(sql))
            erro = q.lastError().text() + db.lastError().text();
    }
    QSqlDatabase::removeDatabase(nome);
    if (!erro.isEmpty())
        throw std::runtime_error(erro.toStdString());
}

// Each ticket's state followed by its routing state, by ticket number.
inline QStringList situacaoComandas(const QString& banco)
{
    return consulta(banco, QStringLiteral("SELECT IDSTCOMANDA || COALESCE(IDSITUPEDROT, '') FROM COMANDAVEN"
                                          " ORDER BY NRCOMANDA"));
}

// The delivery log's lines, without their time stamps, oldest first.
inline QStringList linhasDoLog(const QString& pastaHost)
{
    QStringList out;
    QDir pasta(pastaHost + QStringLiteral("/Dados/LogTrk4510"));
    for (const QString& nome : pasta.entryList({QStringLiteral("LogEntrega*.txt")}, QDir::Files, QDir::Name)) {
        QFile arquivo(pasta.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& linha : arquivo.readAll().split('\n')) {
            if (linha.isEmpty())
                continue;
            const QString texto = platform::fromCodePage(linha);
            const int separador = texto.indexOf(QStringLiteral(" - "));
            out << (separador < 0 ? texto : texto.mid(separador + 3));
        }
    }
    return out;
}

} // namespace DeliveryOrders
