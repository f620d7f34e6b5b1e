// The delivery slip's bytes: each case is laid out from hand-made slip data
// and compared, in the printer's code page, with a golden file written from
// the layout rules.
#include "client/base/MessageTable.h"
#include "client/slip/SlipLayout.h"
#include "platform/CodePage.h"
#include "platform/DataPacket.h"
#include "platform/Formats.h"
#include "tests/support/HostileText.h"

#include <QFile>
#include <QTest>

using platform::DataPacket;
using platform::FieldDef;
using platform::FieldType;

namespace {

// The issue time is handed in through Contexto instead of being read from the clock, because the
// slip prints it and the golden files are compared byte for byte. The values show layout mistakes:
// day 14 cannot pass for a month, and second 7 needs its leading zero.
const QDateTime kEmissao(QDate(2025, 3, 14), QTime(20, 15, 7));

// Text is the default type, so a field list names a type just for dates and numbers. The name goes
// through QLatin1String, so it must stay plain ASCII.
FieldDef campo(const char* nome, FieldType tipo = FieldType::Text)
{
    // Text fields are declared 50 long and the other types 0. The length must not cut data:
    // lineWidths() feeds a 53-character observation and expects it back whole.
    return platform::makeField(QLatin1String(nome), tipo, tipo == FieldType::Text ? 50 : 0);
}

// The header packet as the data service delivers it, one row.
DataPacket cabecalho(const QVariantMap& valores)
{
    // The row is built by walking this list, so the order here is the column order of the packet.
    // A key that a test misspells matches no field and is dropped silently; a new header value
    // needs its field added here first.
    const QList<FieldDef> campos{
        campo("CDCONSUMIDOR"),
        campo("NMCONSUMIDOR"),
        campo("NRTELECONS"),
        campo("NRTELE2CONS"),
        campo("NRCELULARCONS"),
        campo("NRSEQVENDA"),
        campo("DSENDECONSVENDA"),
        campo("DSCOMPLENDCOVEN"),
        campo("SGESTADO"),
        campo("NRCEPCONSVENDA"),
        campo("NRCUPOMFIS"),
        campo("CDCLIENTE"),
        campo("CDPAIS"),
        campo("NMPAIS"),
        campo("SGESTADO_1"),
        campo("NMESTADO"),
        campo("CDMUNICIPIO"),
        campo("NMMUNICIPIO"),
        campo("CDBAIRRO"),
        campo("NMBAIRRO"),
        campo("CDFILIAL"),
        campo("CDCAIXA"),
        campo("DTABERTUR", FieldType::DateTime),
        campo("DSREFENDCONSVEN"),
        campo("NRCOMANDAVND"),
        campo("CDOPERADOR"),
        campo("CDVENDEDOR"),
        campo("NMRAZSOCVEN"),
        campo("NRCELULARVEN"),
        campo("NRTELEVEN"),
        campo("NRTELRESIVEN"),
        campo("NMQUADRANTE"),
        campo("VRTXSEVENDA", FieldType::Float),
        campo("IDORIGEMVENDA"),
        campo("VRDESCVENDA", FieldType::Float),
        campo("IDRETBALLOJA"),
        campo("DSOBSCOMANDA"),
        campo("NRENDECONSCOMAN"),
        campo("DSAREAATENDVEN"),
        campo("DSCOMANDAVND"),
        campo("DTHRAGENDADA", FieldType::DateTime),
        campo("NRCOMANDAEXT"),
        campo("DSCONSUMIDOR"),
        campo("NRCONTATOCON"),
    };
    QVariantList linha;
    // A field the test did not set gives an invalid QVariant, which still passes through coerce(),
    // so the row has one value for each field and stays aligned with campos.
    for (const FieldDef& f : campos)
        linha << DataPacket::coerce(valores.value(f.name), f.type);
    return DataPacket(campos, {linha});
}

// Turns a list of maps into a packet, one row per map, reading the values in field order as
// cabecalho() does for its single row. An empty list gives a packet with its fields but no rows,
// which is how the cases without items or payments are made.
DataPacket tabela(const QList<FieldDef>& campos, const QVariantList& linhas)
{
    QList<QVariantList> rows;
    for (const QVariant& l : linhas) {
        // An entry that is not a map would become an empty map here and so a row of unset values,
        // not an error.
        const QVariantMap valores = l.toMap();
        QVariantList row;
        for (const FieldDef& f : campos)
            row << DataPacket::coerce(valores.value(f.name), f.type);
        rows << row;
    }
    return DataPacket(campos, rows);
}

// The sequence of the list is the sequence of the rows. A combo and its parts are tied by value:
// the part carries in CDPRODPROMOCAO the CDPRODUTO of the combo, as with "500" in the first case
// of slipBytes_data().
DataPacket itens(const QVariantList& linhas)
{
    return tabela({campo("NRSEQPRODCOM"), campo("CDPRODPROMOCAO"), campo("CDPRODUTO"), campo("NMPRODUTO"),
                   campo("SGUNIDADE"), campo("QTPRODVEND", FieldType::Float), campo("VRUNITVEND", FieldType::Float),
                   campo("VRDESITVEND", FieldType::Float), campo("VRACRITVEND", FieldType::Integer),
                   campo("DSOBSITEMVENDA"), campo("DSOBSPEDDIGITA"), campo("DSOBSITEMVENDAEST")},
                  linhas);
}

DataPacket recebimentos(const QVariantList& linhas)
{
    return tabela(
        {campo("CDTIPORECE"), campo("NMTIPORECE"), campo("IDTIPOMOVIVE"), campo("VRMOVIVEND", FieldType::Float)},
        linhas);
}

// Gives a plain item sold by "UN" with no discount or surcharge. Whatever mais holds is merged
// last and so wins: passing SGUNIDADE "KG" replaces "UN", while a key not listed below, such as
// CDPRODUTO, is added.
QVariantMap item(const QString& nome, double qt, double unitario, const QVariantMap& mais = {})
{
    QVariantMap m{{"NMPRODUTO", nome},      {"SGUNIDADE", "UN"},  {"QTPRODVEND", qt},
                  {"VRUNITVEND", unitario}, {"VRDESITVEND", 0.0}, {"VRACRITVEND", 0}};
    for (auto it = mais.begin(); it != mais.end(); ++it)
        m[it.key()] = it.value();
    return m;
}

// The amount is passed as a positive number for both kinds, "E" and "S"; the kind alone tells them
// apart, as in the first golden case with 50 and 50 under "E" and 15.15 under "S".
QVariantMap pagamento(const QString& nome, const QString& tipo, double valor)
{
    return {{"NMTIPORECE", nome}, {"IDTIPOMOVIVE", tipo}, {"VRMOVIVEND", valor}};
}

// The courier and the operator every case shares, a delivered order.
QVariantMap base(const QVariantMap& mais)
{
    QVariantMap m{{"CDOPERADOR", "000000000001"},
                  {"CDVENDEDOR", "0001"},
                  {"NMRAZSOCVEN", "Carlos Eduardo Souza"},
                  {"NRTELEVEN", "(11) 2578-4410"},
                  {"NRTELRESIVEN", "(11) 2204-1188"},
                  {"IDORIGEMVENDA", "DLV_TEL"},
                  {"IDRETBALLOJA", "N"},
                  {"NMMUNICIPIO", "São Paulo"},
                  {"SGESTADO", "SP"},
                  {"VRTXSEVENDA", 0.0},
                  {"VRDESCVENDA", 0.0}};
    // The case's values replace the defaults. Leaving a key out keeps the default, so a test that
    // needs a field empty has to pass an explicit QVariant(), as the counter case does to remove
    // the courier.
    for (auto it = mais.begin(); it != mais.end(); ++it)
        m[it.key()] = it.value();
    return m;
}

// Runs the real layout over the three packets and returns Unicode text. Tests that compare bytes
// convert the result with toCodePage() themselves; the tests of single lines search the text
// directly, where a column is one character and not an encoded byte.
QString monta(const DataPacket& h, const DataPacket& i, const DataPacket& r, bool fiscal, const QString& tipo)
{
    platform::MemTable endereco, tabItens, recebimento;
    endereco.loadPacket(h);
    tabItens.loadPacket(i);
    recebimento.loadPacket(r);
    // The labels come from the built-in default messages, so a change to those rows changes the
    // slips and breaks the golden files as well as the literal labels expected below.
    const Vor_msg::TMessages msg(MessageTable::linhasMsgPadrao());
    SlipLayout::Contexto contexto;
    contexto.utilizaImpFis = fiscal;
    contexto.tipoImpressora = tipo;
    contexto.emissao = kEmissao;
    return SlipLayout::texto(endereco, tabItens, recebimento, msg, contexto);
}

} // namespace

class TstSlip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The formats and the code page are process-wide settings that the tests rely on: the
        // fallback formats give the decimal comma in totals such as "11,00", and windows-1252
        // turns a letter such as "ã" into one byte. A test that changes them must put them back.
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        platform::setCodePageName(QStringLiteral("windows-1252"));
    }

    // The values of a row must follow the columns in order and type, since Qt Test checks the
    // streamed type against the declared one. That is why maps and empty lists are written out as
    // QVariantMap or QVariantList{} and not as bare braces.
    void slipBytes_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<bool>("fiscal");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariantMap>("header");
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<QVariantList>("payments");

        // The fullest slip: schedule, address, notes, discount, fee, a combo with a part, and
        // payments of both kinds. The last item is sold by weight, and 0.333 x 29.90 is 9.9567, so
        // the case also fixes how a line value that does not end on a whole cent is printed.
        QTest::newRow("delivered, no fiscal printer")
            << "entrega_completa.bin" << false << "2"
            << base({{"DSCOMANDAVND", "DLV_1027"},
                     {"NRCOMANDAVND", "1027"},
                     {"DTHRAGENDADA", QDateTime(QDate(2025, 3, 5), QTime(19, 30))},
                     {"NMCONSUMIDOR", "Beatriz Cardoso"},
                     {"NRCONTATOCON", "(11) 94393-3931"},
                     {"NMQUADRANTE", "Quadrante 3"},
                     {"DSAREAATENDVEN", "Entrega propria"},
                     {"DSENDECONSVENDA", "Rua dos Pinheiros"},
                     {"NRENDECONSCOMAN", "151"},
                     {"DSCOMPLENDCOVEN", "Bloco B, apto 113"},
                     {"NMBAIRRO", "Pinheiros"},
                     {"NRCEPCONSVENDA", "05422021"},
                     {"DSREFENDCONSVEN", "Ao lado da farmácia"},
                     {"DSOBSCOMANDA", "Troco para R$ 100,00"},
                     {"VRDESCVENDA", 3.0},
                     {"VRTXSEVENDA", 5.0}})
            << QVariantList{item("Pizza Calabresa Grande", 1, 52.90,
                                 {{"VRDESITVEND", 5.0},
                                  {"DSOBSITEMVENDA", " Sem cebola;Bem passada;"},
                                  {"DSOBSPEDDIGITA", " Caprichar no queijo;"}}),
                            item("Combo Familia", 1, 0, {{"CDPRODUTO", "500"}, {"VRACRITVEND", 1}}),
                            item("Refrigerante 2 L", 2, 12.00,
                                 {{"CDPRODPROMOCAO", "500"}, {"DSOBSITEMVENDA", " Gelado;"}}),
                            item("Torta Holandesa", 0.333, 29.90,
                                 {{"SGUNIDADE", "KG"}, {"DSOBSPEDDIGITA", " Sem acucar;Embalar para viagem;"}})}
            << QVariantList{pagamento("Cartão de Crédito", "E", 50), pagamento("Dinheiro", "S", 15.15),
                            pagamento("Dinheiro", "E", 50)};

        // The courier gets a mobile number on top of the two telephones from base(), so the slip
        // has three to deal with. The first item's name has 49 characters, more than the 42
        // columns of the paper. The house number is part of the street text, with NRENDECONSCOMAN
        // left unset.
        QTest::newRow("fiscal printer, iFood")
            << "fiscal_ifood.bin" << true << "5"
            << base({{"DSCOMANDAVND", "DLV_1004"},
                     {"IDORIGEMVENDA", "DLV_IFO"},
                     {"NRCOMANDAEXT", "4821"},
                     {"NRCELULARVEN", "(11) 98412-3377"},
                     {"NMCONSUMIDOR", "Lucas Dias"},
                     {"NRCONTATOCON", "(11) 94524-4908"},
                     {"DSENDECONSVENDA", "Rua Monte Alegre, 188"},
                     {"NMBAIRRO", "Perdizes"},
                     {"NRCEPCONSVENDA", "05013028"}})
            << QVariantList{item("Pizza Frango com Catupiry e Bacon Especial Grande", 1, 44.90),
                            item("Refrigerante 2 L", 1, 12.00)}
            << QVariantList{pagamento("Pagamento Online", "E", 61.90)};

        // The explicit nulls take out the courier and the "N" of IDRETBALLOJA that base() would
        // supply. DSCONSUMIDOR and NMCONSUMIDOR hold different names, so the golden file shows
        // which is used where, and the street's own text says that it should not come out.
        QTest::newRow("SpoonRocket at the counter, printer 17")
            << "balcao_spoon_17.bin" << false << "17"
            << base({{"CDVENDEDOR", QVariant()},
                     {"NMRAZSOCVEN", QVariant()},
                     {"NRTELEVEN", QVariant()},
                     {"NRTELRESIVEN", QVariant()},
                     {"DSCOMANDAVND", "DLV_1040"},
                     {"IDORIGEMVENDA", "DLV_SPO"},
                     {"NRCOMANDAEXT", "SR-88"},
                     {"DTHRAGENDADA", QDateTime(QDate(2000, 12, 31), QTime(23, 0))},
                     {"DSCONSUMIDOR", "Cliente Spoon"},
                     {"NMCONSUMIDOR", "Consumidor Balcão"},
                     {"IDRETBALLOJA", QVariant()},
                     {"DSENDECONSVENDA", "Rua que não sai"}})
            << QVariantList{item("Nhoque ao Sugo", 1, 34.00)} << QVariantList{};

        // The sums agree here: one item of 57.90 plus the fee of 4.00 gives the 61.90 paid.
        QTest::newRow("external order number") << "ordem_externa.bin" << false << "2"
                                               << base({{"DSCOMANDAVND", "DLV_1027"},
                                                        {"IDORIGEMVENDA", "DLV_ORD"},
                                                        {"NRCOMANDAEXT", "EXT-9001"},
                                                        {"NMCONSUMIDOR", "Carolina Campos"},
                                                        {"DSENDECONSVENDA", "Rua dos Pinheiros, 1039"},
                                                        {"NMBAIRRO", "Pinheiros"},
                                                        {"NRCEPCONSVENDA", "05422189"},
                                                        {"VRTXSEVENDA", 4.0}})
                                               << QVariantList{item("Pizza Portuguesa Grande", 1, 57.90)}
                                               << QVariantList{pagamento("Pagamento Online", "E", 61.90)};

        // Both lists are empty, so the layout has to cope with tables without rows. IDRETBALLOJA
        // is "S" here, while the other counter case leaves it null.
        QTest::newRow("fiscal printer, _4AL at the counter, no items") << "fiscal_4al_balcao.bin" << true << "2"
                                                                       << base({{"DSCOMANDAVND", "ENC_1050"},
                                                                                {"IDORIGEMVENDA", "APP_4AL"},
                                                                                {"NRCOMANDAEXT", "4A-123"},
                                                                                {"NMCONSUMIDOR", "Beatriz Cardoso"},
                                                                                {"IDRETBALLOJA", "S"}})
                                                                       << QVariantList{} << QVariantList{};

        // ESC p (the cash drawer), GS V (the cutter), NUL, DEL and line
        // breaks in the store's data: the printer gets the text without them,
        // the slip's own bold sequences and line feeds as ever.
        const QChar esc(0x1B), gs(0x1D), nul(0), del(0x7F);
        // A plain literal cannot be joined to a QChar with +, so the pieces are made QString
        // first. Adding the NUL as a QChar also keeps it in the value; inside a literal it would
        // end the text at that point.
        const auto t = [](const char* utf8) { return QString::fromUtf8(utf8); };
        QTest::newRow("control bytes in the data")
            << "dados_com_controles.bin" << false << "2"
            << base({{"DSCOMANDAVND", "DLV_1031"},
                     {"NMRAZSOCVEN", t("Carlos") + gs + t("V") + QChar(1) + t(" Souza")},
                     {"NMCONSUMIDOR", t("João") + esc + t("p") + nul + QChar(25) + t(" Araújo")},
                     {"DSENDECONSVENDA", "Rua Augusta\r\n17/12/2024 09:00:00 - linha forjada"},
                     {"NRENDECONSCOMAN", "9"},
                     {"DSCOMPLENDCOVEN", t("Apto 12") + del},
                     {"NMBAIRRO", "Consolação"},
                     {"NRCEPCONSVENDA", "01305000"},
                     {"DSREFENDCONSVEN", "Portão\tazul"},
                     {"DSOBSCOMANDA", t("Tocar") + esc + t("@ a campainha\n")}})
            << QVariantList{item(t("Pizza") + esc + t("i Mussarela"), 1, 40.0,
                                 {{"DSOBSITEMVENDA", t(" Sem\r\nazeitona;Borda") + gs + t("V0;")}})}
            << QVariantList{pagamento(t("Dinheiro") + QChar(0x1C), "E", 40.0)};
    }

    void slipBytes()
    {
        QFETCH(QString, golden);
        QFETCH(bool, fiscal);
        QFETCH(QString, tipo);
        QFETCH(QVariantMap, header);
        QFETCH(QVariantList, items);
        QFETCH(QVariantList, payments);

        // Opened without the Text flag, so line endings are not translated and the comparison sees
        // the file's exact bytes.
        QFile arquivo(QStringLiteral(SOURCE_ROOT "/tests/client/slip/golden/") + golden);
        QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(arquivo.fileName()));
        const QByteArray esperado = arquivo.readAll();
        const QByteArray obtido = platform::toCodePage(
            monta(cabecalho(header), itens(items), recebimentos(payments), fiscal, tipo));
        // This block just helps to find the difference; the QCOMPARE after it decides the test.
        // The slip goes to the build directory under the golden file's name, so the expected file
        // itself is not overwritten.
        if (obtido != esperado) {
            // Left beside the test for a diff against the golden file.
            QFile saida(QStringLiteral(TEST_BINARY_DIR "/") + golden);
            if (saida.open(QIODevice::WriteOnly))
                saida.write(obtido);
            const QList<QByteArray> a = obtido.split('\n'), b = esperado.split('\n');
            // Lines are paired by position up to the shorter slip. One extra line therefore makes
            // the lines after it show as different too, and surplus lines at the end are not
            // listed. Percent encoding makes control bytes visible, ESC as %1B, while the
            // characters passed in stay readable.
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                if (a[i] != b[i])
                    qWarning("line %d:\n got  [%s]\n want [%s]", i + 1,
                             a[i].toPercentEncoding(" ,:;()/-*[]!.").constData(),
                             b[i].toPercentEncoding(" ,:;()/-*[]!.").constData());
        }
        QCOMPARE(obtido, esperado);
    }

    // Whatever control bytes a value holds, the printer gets the slip it
    // would get for the value's printable text, and no control byte but the
    // line feeds and the slip's own ESC E and ESC F.
    void dataNeverDrivesThePrinter_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("impresso");
        for (const HostileText& h : hostileTexts())
            QTest::newRow(h.nome) << h.valor << h.impresso;
    }

    void dataNeverDrivesThePrinter()
    {
        QFETCH(QString, valor);
        QFETCH(QString, impresso);
        // Puts the same value in the listed header texts, the item's name, unit and notes, and
        // both payment names. The origin is DLV_ORD because that one prints the external number,
        // and the printer is non-fiscal so that the slip's own bold sequences are present for the
        // byte check.
        const auto slip = [](const QString& v) {
            QVariantMap h{{"DSCOMANDAVND", "DLV_1"}, {"IDORIGEMVENDA", "DLV_ORD"}};
            for (const char* c :
                 {"CDOPERADOR", "CDVENDEDOR", "NMRAZSOCVEN", "NRTELEVEN", "NMCONSUMIDOR", "NRCONTATOCON", "NMQUADRANTE",
                  "DSAREAATENDVEN", "DSENDECONSVENDA", "NRENDECONSCOMAN", "DSCOMPLENDCOVEN", "NMBAIRRO",
                  "NRCEPCONSVENDA", "NMMUNICIPIO", "SGESTADO", "DSREFENDCONSVEN", "DSOBSCOMANDA", "NRCOMANDAEXT"})
                h[QLatin1String(c)] = v;
            return platform::toCodePage(
                monta(cabecalho(base(h)),
                      itens({item(v, 1, 10.0, {{"SGUNIDADE", v}, {"DSOBSITEMVENDA", v}, {"DSOBSPEDDIGITA", v}})}),
                      recebimentos({pagamento(v, "E", 10.0), pagamento(v, "S", 1.0)}), false, QStringLiteral("2")));
        };
        const QByteArray bytes = slip(valor);
        QCOMPARE(bytes, slip(impresso));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // The cast matters where char is signed: an accented letter such as 0xE3 would be
            // negative and fail the test against 0x20.
            const uchar b = uchar(bytes.at(i));
            // An ESC passes only with E or F right behind it, and one as the last byte fails. The
            // letter that follows is checked as an ordinary printable byte on the next turn.
            if (b == 27)
                QVERIFY2(i + 1 < bytes.size() && (bytes.at(i + 1) == 'E' || bytes.at(i + 1) == 'F'),
                         qPrintable(QString::number(i)));
            else
                QVERIFY2(b == '\n' || (b >= 0x20 && b != 0x7F),
                         qPrintable(QStringLiteral("byte %1 at %2").arg(b).arg(i)));
        }
        // Equal slips would also result if the value were dropped from both, so this proves that
        // the printable text arrives. The observation line suits the search because it is neither
        // cut nor changed in letter case.
        QVERIFY2(bytes.contains(platform::toCodePage(QStringLiteral("\nOBS.: ") + impresso + u'\n')),
                 bytes.constData());
    }

    // What lies between the schedule line and the consumer's label: the
    // marketplace line, framed by the bold sequences of a non-fiscal printer.
    void marketplaceLine_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("externo");
        QTest::addColumn<QString>("dsConsumidor");
        QTest::addColumn<QString>("esperado");
        // The literals are split after \x1b because E and F are hexadecimal digits and would
        // otherwise be read as part of the escape. The text e opens the consumer's line and so
        // ends each expected value; f comes before a marketplace line.
        const QString e = QStringLiteral("\x1b"
                                         "E")
                          + u'C',
                      f = QStringLiteral("\x1b"
                                         "F");
        QTest::newRow("iFood") << "DLV_IFO"
                               << "123"
                               << "" << f + " Ifood:    123\n" + e;
        // Without a number iFood prints no line at all, which leaves just the opening of the
        // consumer's line. Uber Eats differs: a name in DSCONSUMIDOR is enough for its line, as
        // the name-only row shows.
        QTest::newRow("iFood without number") << "DLV_IFO"
                                              << ""
                                              << "" << e;
        QTest::newRow("SpoonRocket as iFood") << "DLV_SPO"
                                              << "9"
                                              << "" << f + " Ifood:    9\n" + e;
        QTest::newRow("Uber Eats") << "DLV_UBR"
                                   << "UB-1"
                                   << "Uber: Ana" << f + " UBER EATS: UB-1  Uber: Ana\n" + e;
        QTest::newRow("Uber Eats, name only") << "DLV_UBR"
                                              << ""
                                              << "Uber: Ana" << f + " UBER EATS:   Uber: Ana\n" + e;
        QTest::newRow("ordering site") << "DLV_ORD"
                                       << "9001"
                                       << "" << f + " NR. EXTERNO: 9001\n" + e;
        QTest::newRow("Rappi") << "DLV_RAP"
                               << "RP-5"
                               << "" << f + " Rappi: RP-5\n" + e;
        // The origin does not start with DLV_, so the layout has to look for _4AL inside the code
        // and not compare the whole code. The search respects letter case, as the DLV_4al row
        // further down shows.
        QTest::newRow("_4AL anywhere") << "XYZ_4AL"
                                       << "77"
                                       << "" << f + " NR. EXTERNO: 77\n" + e;
        QTest::newRow("Pede Pronto") << "DLV_PED"
                                     << "P1"
                                     << "" << f + " Pede Pronto: P1\n" + e;
        QTest::newRow("99Food") << "DLV_99F"
                                << "99-2"
                                << "" << f + " 99Food:    99-2\n" + e;
        QTest::newRow("Anota Ai") << "DLV_ANT"
                                  << "AN-3"
                                  << "" << f + " Anota Ai:    AN-3\n" + e;
        QTest::newRow("letter case counts") << "dlv_ifo"
                                            << "123"
                                            << "" << e;
        QTest::newRow("letter case counts in _4AL") << "DLV_4al"
                                                    << "1"
                                                    << "" << e;
        // An external number alone does not bring the line; the origin has to be one of the
        // marketplaces.
        QTest::newRow("phone order") << "DLV_TEL"
                                     << "123"
                                     << "" << e;
    }

    void marketplaceLine()
    {
        QFETCH(QString, origem);
        QFETCH(QString, externo);
        QFETCH(QString, dsConsumidor);
        QFETCH(QString, esperado);
        const QString texto = monta(cabecalho(base({{"IDORIGEMVENDA", origem},
                                                    {"NRCOMANDAEXT", externo},
                                                    {"DSCONSUMIDOR", dsConsumidor},
                                                    {"NMCONSUMIDOR", "Ana"}})),
                                    itens({}), recebimentos({}), false, QStringLiteral("2"));
        // No schedule is set, so the label is followed directly by the line feed. With a date the
        // line would go on, as in regionalSeparators(), and this marker would not be found.
        const QString depoisDoAgendamento = QStringLiteral("Agendamento:\n");
        const qsizetype inicio = texto.indexOf(depoisDoAgendamento) + depoisDoAgendamento.size();
        const qsizetype fim = texto.indexOf(QStringLiteral("Consumidor:"));
        // indexOf() gives -1 for a missing marker. The first condition then fails because inicio
        // is one less than the marker's length, and the second fails because fim is -1, so a
        // changed label is reported here and not as a strange slice.
        QVERIFY(inicio > depoisDoAgendamento.size() && fim > inicio);
        QCOMPARE(texto.mid(inicio, fim - inicio), esperado);
    }

    // Which lines stop at 42 columns and which run as long as their data.
    void lineWidths_data()
    {
        QTest::addColumn<bool>("fiscal");
        QTest::addColumn<QVariantMap>("header");
        QTest::addColumn<QString>("linha");
        // The prefix counts towards the width: "Entregador: " is 12, "0001" 4 and " - " 3, which
        // leaves 23 columns for the name.
        QTest::newRow("courier cut") << true
                                     << QVariantMap{{"NMRAZSOCVEN", "Carlos Eduardo Souza de Oliveira Albuquerque"}}
                                     << "Entregador: 0001 - Carlos Eduardo Souza de";
        // The bold sequence is outside the count: the C, "Consumidor: " and 29 characters of the
        // name make 1 + 12 + 29 = 42, and ESC E comes on top.
        QTest::newRow("consumer cut with its prefix")
            << false << QVariantMap{{"NMCONSUMIDOR", "Maria Aparecida dos Santos Oliveira Ferreira"}}
            << "\x1b"
               "ECConsumidor: Maria Aparecida dos Santos Ol";
        QTest::newRow("quadrant cut") << true
                                      << QVariantMap{{"NMQUADRANTE", "Zona Oeste, perto do shopping da avenida"}}
                                      << "QUADRANTE: ZONA OESTE, PERTO DO SHOPPING D";
        QTest::newRow("area whole") << true
                                    << QVariantMap{{"DSAREAATENDVEN",
                                                    "Entrega propria de motoboys da loja em horario de pico"}}
                                    << "AREA ENTREGA PROPRIA DE MOTOBOYS DA LOJA EM HORARIO DE PICO";
        QTest::newRow("street whole") << true
                                      << QVariantMap{{"DSENDECONSVENDA",
                                                      "Avenida Brigadeiro Faria Lima, conjunto comercial"},
                                                     {"NRENDECONSCOMAN", "1234"}}
                                      << "AVENIDA BRIGADEIRO FARIA LIMA, CONJUNTO COMERCIAL - N 1234";
        QTest::newRow("complement whole")
            << true << QVariantMap{{"DSCOMPLENDCOVEN", "Bloco B, apartamento 113, interfone quebrado"}}
            << "BLOCO B, APARTAMENTO 113, INTERFONE QUEBRADO";
        // The neighbourhood takes 28 columns and " - CEP: " 8, so just 6 of the 8 digits of the
        // post code fit.
        QTest::newRow("neighbourhood and post code cut")
            << true << QVariantMap{{"NMBAIRRO", "Jardim Paulistano das Flores"}, {"NRCEPCONSVENDA", "01452000"}}
            << "JARDIM PAULISTANO DAS FLORES - CEP: 014520";
        // The ã stays small among the capitals: the layout raises plain ASCII letters only, and
        // the expected text depends on that. The SP comes from base().
        QTest::newRow("city whole") << true
                                    << QVariantMap{{"NMMUNICIPIO", "São Bernardo do Campo e arredores distantes"}}
                                    << "SãO BERNARDO DO CAMPO E ARREDORES DISTANTES - SP";
        QTest::newRow("reference whole") << true
                                         << QVariantMap{{"DSREFENDCONSVEN",
                                                         "Em frente a padaria da esquina com a rua principal"}}
                                         << "EM FRENTE A PADARIA DA ESQUINA COM A RUA PRINCIPAL";
        QTest::newRow("observation whole, letter case kept")
            << true << QVariantMap{{"DSOBSCOMANDA", "Troco para R$ 100,00 e entregar na portaria do predio"}}
            << "OBS.: Troco para R$ 100,00 e entregar na portaria do predio";
    }

    void lineWidths()
    {
        QFETCH(bool, fiscal);
        QFETCH(QVariantMap, header);
        QFETCH(QString, linha);
        const QString texto = monta(cabecalho(base(header)), itens({}), recebimentos({}), fiscal, QStringLiteral("2"));
        // The line feeds on both sides make this an exact match of the line: one cut earlier, or
        // running on past the expected text, is not found.
        QVERIFY2(texto.contains(u'\n' + linha + u'\n'), qPrintable(texto));
    }

    // A discount or fee of zero or less prints no line but still counts.
    void unprintedAmountsInTotal()
    {
        // The total is 10.00 - (-2.00) + (-1.00) = 11.00. Ignoring both amounts would give 10.00,
        // ignoring just the discount 9.00 and just the fee 12.00, so the expected figure tells
        // these apart.
        const QString texto = monta(cabecalho(base({{"VRDESCVENDA", -2.0}, {"VRTXSEVENDA", -1.0}})),
                                    itens({item("Suco", 1, 10.0)}), recebimentos({}), true, QStringLiteral("2"));
        QVERIFY(!texto.contains(QStringLiteral("Descontos")));
        QVERIFY(!texto.contains(QStringLiteral("Acrescimo/Tx.Entrega")));
        QVERIFY2(texto.contains(QStringLiteral("\nTOTAL                                11,00\n")), qPrintable(texto));
    }

    // The issue and schedule times follow the machine's date and time separators.
    void regionalSeparators()
    {
        // The date format puts the year first, yet the slip is expected to print 14-03-2025: the
        // order day, month, year is fixed and just the separators are taken from the format.
        platform::setRegionalFormats({QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH.mm.ss"), u'.', u','});
        const QString texto = monta(cabecalho(base({{"DTHRAGENDADA", QDateTime(QDate(2025, 3, 5), QTime(19, 30))}})),
                                    itens({item("Suco", 1, 9.5)}), recebimentos({}), true, QStringLiteral("2"));
        // Restored before the first check, because a failing QVERIFY returns from the function at
        // once and would leave the changed formats in force for later tests.
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        QVERIFY2(texto.contains(QStringLiteral("Emissao:  14-03-2025 20.15.07\n")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Agendamento:  05-03-2025 19.30.00\n")));
        QVERIFY(texto.contains(QStringLiteral("     1.000 UN X   9.50    ")));
    }
};

// The slip is plain text built without widgets, so the test runs on a QCoreApplication and needs
// no display.
QTEST_GUILESS_MAIN(TstSlip)
#include "tst_slip.moc"
