/*
 * Writes generated open delivery orders into an SQLite file. After the count check and the schema,
 * one transaction adds the reference rows, looks up the branch's highest generated number and
 * inserts four rows for each order through statements prepared once. Names, addresses, times and
 * states are derived from the loop index, so they repeat from run to run, while the numbers
 * continue after the last run's. A platform::Exception on the way rolls the whole transaction
 * back.
 */
#include "BoardGenerator.h"

#include "DemoDatabase.h"
#include "SqliteFile.h"
#include "platform/Exceptions.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <array>

namespace DemoDb {
namespace {

// Generated numbers live in their own range (10 digits starting with 5), far
// above what the demo and a fresh next-code counter hand out.
constexpr qint64 kFirstNumber = 5000000000LL;

// A null region marks an entry that insertReferenceRows leaves out of BAIRRO, though orders still
// carry its code and name. The name holds UTF-8 text and is read with fromUtf8; the other members
// are plain ASCII.
struct Neighbourhood {
    const char* city;
    const char* code;
    const char* name;
    const char* region;
};

// The SQL texts below repeat these four values as literals, so a change here has to be made there
// too.
constexpr const char* kPais = "1058";
constexpr const char* kEstado = "SP";
constexpr const char* kSaoPaulo = "3550308";
constexpr const char* kGuarulhos = "3518800";

constexpr std::array<Neighbourhood, 10> kNeighbourhoods{{
    {kSaoPaulo, "0001", "Vila Mariana", "0001"},
    {kSaoPaulo, "0002", "Moema", "0001"},
    {kSaoPaulo, "0007", "Saúde", "0001"},
    {kSaoPaulo, "0003", "Pinheiros", "0002"},
    {kSaoPaulo, "0004", "Perdizes", "0002"},
    {kSaoPaulo, "0008", "Lapa", "0002"},
    {kGuarulhos, "0005", "Centro", "0003"},
    {kGuarulhos, "0006", "Vila Augusta", "0003"},
    {kGuarulhos, "0009", "Macedo", "0003"},
    {kGuarulhos, "0099", "Jardim Tranquilidade", nullptr}, // not registered
}};

constexpr std::array<const char*, 12> kFirstNames{{"Mariana", "João", "Beatriz", "Lucas", "Fernanda", "Gabriel",
                                                   "Camila", "Rodrigo", "Larissa", "Felipe", "Aline", "Bruno"}};
constexpr std::array<const char*, 10> kLastNames{
    {"Almeida", "Barbosa", "Cardoso", "Dias", "Esteves", "Fonseca", "Gonçalves", "Lopes", "Moura", "Oliveira"}};
constexpr std::array<const char*, 6> kStreets{{"Rua Domingos de Morais", "Avenida Ibirapuera", "Rua Teodoro Sampaio",
                                               "Rua Monte Alegre", "Rua Dom Pedro II", "Rua Capitão Gabriel"}};
// These codes must match the CDVENDEDOR values that insertReferenceRows adds, because dispatched
// orders refer to them.
constexpr std::array<const char*, 3> kCouriers{{"0001", "0002", "0003"}};

// Prepares in the constructor and can then run many times with new values. A failure in either
// step becomes a platform::Exception, which is what makes generateOpenOrders roll back.
class Statement {
public:
    Statement(QSqlDatabase& db, const QString& sql) : m_query(db)
    {
        if (!m_query.prepare(sql))
            fail(sql);
    }
    // Values are bound by position, so the arguments must follow the order of the ? marks in the
    // SQL. The comma fold runs left to right, which numbers them 0, 1, 2 and so on; an empty
    // QVariant is stored as NULL.
    template <typename... Values>
    void run(const Values&... values)
    {
        int i = 0;
        (m_query.bindValue(i++, QVariant(values)), ...);
        if (!m_query.exec())
            fail(m_query.lastQuery());
    }

private:
    [[noreturn]] void fail(const QString& sql)
    {
        // The two-argument arg fills both places in one pass, so a % sequence inside the driver's
        // error text is not taken for a place marker.
        throw platform::Exception(QStringLiteral("Falha ao gerar os pedidos (%1) no comando \"%2\".")
                                      .arg(m_query.lastError().text(), sql.simplified().left(100)));
    }
    QSqlQuery m_query;
};

void exec(QSqlDatabase& db, const QString& sql)
{
    Statement(db, sql).run();
}

// Fixed-width text with the year first, so that comparing two stamps as text also compares them in
// time.
QString stamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Rows go in from the country down to the neighbourhood, then store, till, operators and couriers,
// so that a row comes after the ones it names. With OR IGNORE, a row that clashes with a stored
// unique key is skipped and the stored one stays as it is.
void insertReferenceRows(QSqlDatabase& db, const QString& cdFilial, const QString& cdLoja)
{
    exec(db, QStringLiteral("INSERT OR IGNORE INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil')"));
    exec(db, QStringLiteral(
                 "INSERT OR IGNORE INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', 'SP', 'São Paulo')"));
    exec(db, QStringLiteral("INSERT OR IGNORE INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES "
                            "('1058', 'SP', '3550308', 'São Paulo'), ('1058', 'SP', '3518800', 'Guarulhos')"));
    exec(db,
         QStringLiteral("INSERT OR IGNORE INTO REGIAOMUNI (CDPAIS, SGESTADO, CDMUNICIPIO, CDREGIAOMUNI, NMREGIAOMUNI) "
                        "VALUES ('1058', 'SP', '3550308', '0001', 'Zona Sul'), ('1058', 'SP', '3550308', '0002', "
                        "'Zona Oeste'), ('1058', 'SP', '3518800', '0003', 'Guarulhos Centro')"));
    Statement bairro(db,
                     QStringLiteral("INSERT OR IGNORE INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO, "
                                    "CDREGIAOMUNI) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Neighbourhood& n : kNeighbourhoods)
        if (n.region)
            bairro.run(QString::fromLatin1(kPais), QString::fromLatin1(kEstado), QString::fromLatin1(n.city),
                       QString::fromLatin1(n.code), QString::fromUtf8(n.name), QString::fromLatin1(n.region));
    Statement loja(db,
                   QStringLiteral("INSERT OR IGNORE INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDUTILLOGGI, IDUTILINTROT) "
                                  "VALUES (?, ?, ?, 'N', 'N')"));
    loja.run(cdFilial, cdLoja, QStringLiteral("Loja %1").arg(cdLoja));
    Statement caixa(db,
                    QStringLiteral("INSERT OR IGNORE INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA, NMCAIXA, IDFINPEDAUTDLV, "
                                   "IDSINCCAIXADLV) VALUES (?, '001', ?, 'Caixa Delivery', 'S', 'S')"));
    caixa.run(cdFilial, cdLoja);
    exec(db, QStringLiteral("INSERT OR IGNORE INTO OPERADOR (CDOPERADOR, NMOPERADOR, CDSENHOPER, IDOPERATIVO) VALUES "
                            "('000000000101', 'Carlos Eduardo Souza', '1111', 'A'), "
                            "('000000000102', 'Marcos Vinícius Lima', '2222', 'A'), "
                            "('000000000103', 'Rafael Pereira Santos', '3333', 'A')"));
    Statement vendedor(db,
                       QStringLiteral("INSERT OR IGNORE INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NMRAZSOCVEN, NRINSJURVEN, "
                                      "CDOPERADOR, CDFILIAL, CDROTEIRIZADOR) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    vendedor.run(QStringLiteral("0001"), QStringLiteral("Carlos Eduardo"), QStringLiteral("Carlos Eduardo Souza"),
                 QStringLiteral("31645287009"), QStringLiteral("000000000101"), cdFilial, QStringLiteral("RT-101"));
    vendedor.run(QStringLiteral("0002"), QStringLiteral("Marcos Vinícius"), QStringLiteral("Marcos Vinícius Lima"),
                 QStringLiteral("72819365040"), QStringLiteral("000000000102"), cdFilial, QStringLiteral("RT-102"));
    // This courier gets a NULL CDFILIAL, while the two above are tied to the caller's branch.
    vendedor.run(QStringLiteral("0003"), QStringLiteral("Rafael Santos"), QStringLiteral("Rafael Pereira Santos"),
                 QStringLiteral("15937486021"), QStringLiteral("000000000103"), QVariant(), QStringLiteral("RT-103"));
}

// Gives the branch's highest generated number, or kFirstNumber when it has none. The caller adds
// 1, so the first order ever generated is 5000000001.
qint64 lastGeneratedNumber(QSqlDatabase& db, const QString& cdFilial)
{
    QSqlQuery query(db);
    // The limit is bound as text. Ten-digit numbers sort alike as text and as numbers, but a
    // shorter "900" would come after "5000000000" in text order, which the length test prevents.
    query.prepare(QStringLiteral("SELECT MAX(NRVENDAREST) FROM VENDAREST WHERE CDFILIAL = ? AND NRVENDAREST >= ? "
                                 "AND LENGTH(NRVENDAREST) = 10"));
    query.bindValue(0, cdFilial);
    query.bindValue(1, QString::number(kFirstNumber));
    if (!query.exec() || !query.next())
        throw platform::Exception(
            QStringLiteral("Falha ao ler os pedidos já gerados: %1").arg(query.lastError().text()));
    // MAX without GROUP BY returns one row even when nothing matches, so "no orders yet" shows as
    // NULL here and not as a failed next().
    const QVariant last = query.value(0);
    return last.isNull() ? kFirstNumber : last.toString().toLongLong();
}

} // namespace

void generateOpenOrders(const QString& dbPath, int count, const QString& cdFilial, const QString& cdLoja)
{
    // Checked before the file is opened, so a bad count changes nothing. The upper limit also
    // keeps delivery numbers distinct within a run: a million orders make 250,000 pairs, and the
    // formula below repeats only after that many.
    if (count < 1 || count > 1000000)
        throw platform::Exception(QStringLiteral("Quantidade de pedidos inválida: %1 (de 1 a 1.000.000).").arg(count));

    SqliteFile file(dbPath);
    QSqlDatabase& db = file.db();
    // Runs before the transaction starts, so a later rollback takes back the rows but not the
    // schema.
    applySql(db, schemaSql());

    if (!db.transaction())
        throw platform::Exception(
            QStringLiteral("Não foi possível iniciar a transação: %1").arg(db.lastError().text()));
    try {
        insertReferenceRows(db, cdFilial, cdLoja);
        const qint64 first = lastGeneratedNumber(db, cdFilial) + 1;

        // The four statements are local to the try block, so they are destroyed before the commit
        // or rollback below runs.
        Statement consumidor(
            db,
            QStringLiteral(
                "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, NRTELECONS, DSENDECONS, NRENDECONS, "
                "NRCEPCONS, SGESTADO) VALUES ('0001', ?, ?, ?, ?, ?, ?, 'SP')"));
        Statement vendaRest(
            db,
            QStringLiteral(
                "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, CDVENDEDOR, CDCLIENTE, CDCONSUMIDOR, DTHRABERMESA) "
                "VALUES (?, ?, ?, ?, '0001', ?, ?)"));
        Statement comanda(
            db,
            QStringLiteral(
                "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, CDPAIS, SGESTADO, "
                "CDMUNICIPIO, CDBAIRRO, DSBAIRRO, NRENDECONSCOMAN, NRCONTATOCON, IDORGCMDVENDA, DTINCLUSAO, DTSAIDACMD) "
                "VALUES (?, ?, ?, ?, ?, ?, '1058', 'SP', ?, ?, ?, ?, ?, 'DLV_TEL', ?, ?)"));
        Statement venda(
            db,
            QStringLiteral(
                "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDLOJA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, "
                "IDORIGEMVENDA, IDSITUVENDA, IDIMPVENDA, IDRETBALLOJA, CDCLIENTE, CDCONSUMIDOR, CDOPERADOR, CDVENDEDOR, "
                "NRENTREGAPEDVND, DTABERTUR, DTVENDA, DTSAIDAVENDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSBAIRRO, "
                "NMBAIRRO, DSENDECONSVENDA, DSCOMPLENDCOVEN, DSREFENDCONSVEN, NRCEPCONSVENDA, VRTXSEVENDA, VRDESCVENDA) "
                "VALUES (?, '001', ?, ?, ?, ?, ?, 'DLV_TEL', 'O', ?, 'N', '0001', ?, '000000000001', ?, ?, ?, ?, ?, "
                "'1058', 'SP', ?, ?, ?, ?, ?, ?, ?, ?, 5.0, 0)"));

        // A fixed opening time, not the clock, keeps the generated times the same in each run.
        const QDateTime opening(QDate(2025, 3, 14), QTime(17, 0));
        const QString openingText = stamp(opening);
        const QVariant none;
        for (int k = 0; k < count; ++k) {
            // Needs 64 bits, as the numbers start above the range of a 32-bit int. The same number
            // serves as consumer, restaurant sale, ticket and sale number, which links the four
            // rows.
            const qint64 number = first + k;
            const QString nr = QString::number(number);
            const QString label = QStringLiteral("DLV_") + nr;
            const Neighbourhood& hood = kNeighbourhoods[k % kNeighbourhoods.size()];
            const QString city = QString::fromLatin1(hood.city);
            const QString hoodCode = QString::fromLatin1(hood.code);
            const QString hoodName = QString::fromUtf8(hood.name);
            // The last name moves on only after all twelve first names were used, giving 120
            // different names: k = 13 takes first name 1 and last name 1.
            const QString name = QString::fromUtf8(kFirstNames[k % kFirstNames.size()]) + u' '
                                 + QString::fromUtf8(kLastNames[(k / kFirstNames.size()) % kLastNames.size()]);
            const QString street = QString::fromUtf8(kStreets[k % kStreets.size()]);
            // Stays between 10 and 1999: k = 54 gives 1998 % 1990 = 8, so house number 18.
            const QString houseNumber = QString::number(10 + (k * 37) % 1990);
            // Both parts are padded to four digits: k = 12345 gives 6345 and 2345, so "(11)
            // 96345-2345".
            const QString phone = QStringLiteral("(11) 9%1-%2")
                                      .arg(4000 + k % 5000, 4, 10, QChar(u'0'))
                                      .arg(k % 10000, 4, 10, QChar(u'0'));
            const QString cep = QStringLiteral("0%1").arg(1000000 + (k * 7919) % 8000000, 7, 10, QChar(u'0'));
            // Sales are one second apart from 17:01:00 on and start over after 36,000 orders.
            const QDateTime sold = opening.addSecs(60 + (k % 36000));
            // Every other order is on its way, two orders per delivery: orders
            // k = 1 and 3 of each group of four share courier and number (named
            // after the pair's first order, so runs never share a delivery).
            const bool dispatched = (k % 2) == 1;
            // With first = 5000000001, k = 1 has number 5000000002 and k = 3 has 5000000004;
            // taking 2 off the latter gives both the same pairFirst.
            const qint64 pairFirst = number - ((k % 4) == 3 ? 2 : 0);
            const QVariant courier = dispatched ? QVariant(QString::fromLatin1(kCouriers[(k / 4) % kCouriers.size()]))
                                                : none;
            // Four branch characters and six digits, the form PrxEntrega uses. For pairFirst
            // 5000000002 the half is 2500000001, its remainder 1, and branch "0001" gets
            // "0001500001". Starting at 500000 keeps these in the upper half of the six-digit
            // range.
            const QVariant delivery = dispatched ? QVariant(cdFilial.left(4).rightJustified(4, u'0')
                                                            + QStringLiteral("%1").arg(
                                                                500000 + (pairFirst / 2) % 500000, 6, 10, QChar(u'0')))
                                                 : none;
            const QVariant departure = dispatched ? QVariant(stamp(sold.addSecs(1500))) : none;

            // The consumer goes in first because the restaurant sale and the sale name it; the
            // ticket and the sale in turn carry the restaurant sale's number.
            consumidor.run(nr, name, phone, street, houseNumber, cep);
            vendaRest.run(cdFilial, nr, cdLoja, courier, nr, stamp(sold.addSecs(-180)));
            comanda.run(cdFilial, nr, nr, cdLoja, label,
                        QString(dispatched ? QStringLiteral("5") : QStringLiteral("P")), city, hoodCode, hoodName,
                        houseNumber, phone, stamp(sold.addSecs(-180)), departure);
            // Courier, delivery and departure are either all set or all NULL, and the ticket above
            // gets the same departure, so the rows agree on whether the order has left.
            venda.run(cdFilial, nr, cdLoja, nr, nr, label,
                      QString(dispatched ? QStringLiteral("A") : QStringLiteral("S")), nr, courier, delivery,
                      openingText, stamp(sold), departure, city, hoodCode, hoodName, hoodName,
                      street + QStringLiteral(", ") + houseNumber,
                      (k % 3 == 0) ? QVariant(QStringLiteral("Apto %1").arg(10 + k % 90)) : none,
                      (k % 4 == 0) ? QVariant(QStringLiteral("Próximo à padaria")) : none, cep);
        }
    } catch (const platform::Exception&) {
        // Takes back the reference rows as well as the orders; the bare throw then passes the
        // original exception on unchanged.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // The text is saved first because the rollback can replace the connection's last error.
        const QString reason = db.lastError().text();
        db.rollback();
        throw platform::Exception(QStringLiteral("Não foi possível gravar os pedidos gerados: %1").arg(reason));
    }
}

} // namespace DemoDb
