// The data packet: its XML file form, the variant it travels in, stored value forms.
#include "platform/DataPacket.h"
#include "platform/Exceptions.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace platform;

// Checks that a packet comes back unchanged from XML and from a variant, that foreign or damaged
// XML is read or refused as expected, and that single values are converted to the form a field
// stores. Qt Test calls each private slot in turn; a slot with a _data twin runs once per row of
// the table the twin builds. The two are tied only by the column names given to addColumn and
// QFETCH, so a name changed in one must change in the other. Refusals must arrive as
// EDataSetError, and several tests also look in its message for the field, row or value at fault.
// The tests share no state, as each builds its own packets and temporary folder.
class TestDataPacket : public QObject {
    Q_OBJECT
private slots:
    void xmlRoundTripOfEachType_data();
    void xmlRoundTripOfEachType();
    void fileRoundTripKeepsEveryRow();
    void refusesTextXmlCannotHold_data();
    void refusesTextXmlCannotHold();
    void readsFileOfAnotherTool();
    void readsCodePageBytesWithoutDeclaration();
    void mergesChangeLog();
    void rejectsBadXml_data();
    void rejectsBadXml();
    void cutsTextToItsWidth();
    void savesTheWidthTheDataNeeds_data();
    void savesTheWidthTheDataNeeds();
    void integerMustFitItsField_data();
    void integerMustFitItsField();
    void variantSharesRowsAndRejectsOtherValues();
    void coerce_data();
    void coerce();
};

void TestDataPacket::xmlRoundTripOfEachType_data()
{
    // The field type goes through the table as an int, and the test casts it back with
    // FieldType(type).
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("value");

    // The ampersand and quotes need escaping inside an XML attribute. The text has 19 characters
    // but 21 bytes in UTF-8, so it fits the width of 20 only if characters are counted.
    QTest::newRow("text") << int(FieldType::Text) << 20 << QVariant(QStringLiteral("São João & \"filhos\""));
    // An empty text must come back as a valid, empty value, distinct from the null that the test
    // puts in the second row.
    QTest::newRow("empty text") << int(FieldType::Text) << 5 << QVariant(QString(""));
    QTest::newRow("integer") << int(FieldType::Integer) << 0 << QVariant(qlonglong(-42));
    // Above 2147483647, the largest signed 32-bit number, so the type written to the file must
    // allow 64 bits.
    QTest::newRow("integer beyond 32 bits") << int(FieldType::Integer) << 0 << QVariant(qlonglong(3000000000));
    QTest::newRow("largest integer") << int(FieldType::Integer) << 0 << QVariant(qlonglong(9223372036854775807));
    // Taken from numeric_limits because -9223372036854775808 cannot be written as one literal: the
    // digits without the minus sign already exceed the signed range.
    QTest::newRow("smallest integer") << int(FieldType::Integer) << 0
                                      << QVariant(std::numeric_limits<qlonglong>::min());
    QTest::newRow("float") << int(FieldType::Float) << 0 << QVariant(1234.5678);
    // The 123 milliseconds must survive as well; a file form that stops at whole seconds would
    // fail here.
    QTest::newRow("date-time") << int(FieldType::DateTime) << 0
                               << QVariant(QDateTime(QDate(2026, 12, 18), QTime(10, 30, 0, 123)));
    QTest::newRow("boolean true") << int(FieldType::Boolean) << 0 << QVariant(true);
    QTest::newRow("boolean false") << int(FieldType::Boolean) << 0 << QVariant(false);
    // An XML reader turns raw tabs and line breaks in an attribute into spaces, so they survive
    // only as character references. The text also holds a literal &amp;, which must come back as
    // those five characters and not as a bare ampersand.
    QTest::newRow("memo") << int(FieldType::Memo) << 0
                          << QVariant(QStringLiteral("Linha 1\r\nLinha 'dois' \"três\"\n\tação <fim> &amp;"));
}

void TestDataPacket::xmlRoundTripOfEachType()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QVariant, value);

    // The second row holds a null in the same field, so each run checks both a value and its
    // absence.
    const DataPacket in({makeField(QStringLiteral("CAMPO"), FieldType(type), size)}, {{value}, {QVariant()}});
    const DataPacket out = DataPacket::fromXml(in.toXml());

    QCOMPARE(out.fieldCount(), 1);
    QCOMPARE(out.fields().at(0).name, QStringLiteral("CAMPO"));
    QCOMPARE(int(out.fields().at(0).type), type);
    QCOMPARE(out.fields().at(0).size, size);
    QCOMPARE(out.rowCount(), 2);
    QCOMPARE(out.rows().at(0).at(0), value);
    QVERIFY(!out.rows().at(1).at(0).isValid()); // null stays null
}

void TestDataPacket::fileRoundTripKeepsEveryRow()
{
    // The folder and what was saved in it are removed when dir goes out of scope, so the test
    // leaves no files behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TABELA.CDS"));
    const QList<FieldDef> fields = {
        makeField(QStringLiteral("NOME"), FieldType::Text, 30),
        makeField(QStringLiteral("QTD"), FieldType::Integer),
        makeField(QStringLiteral("VALOR"), FieldType::Float),
        makeField(QStringLiteral("QUANDO"), FieldType::DateTime),
        makeField(QStringLiteral("ATIVO"), FieldType::Boolean),
        makeField(QStringLiteral("OBS"), FieldType::Memo),
    };
    // One full row and one row of nulls, so that each field type is written to disk both with and
    // without a value.
    const QList<QVariantList> rows = {
        {QStringLiteral("Conceição"), qlonglong(3), 9.99, QDateTime(QDate(2025, 1, 2), QTime(0, 0)), true,
         QStringLiteral("sem cebola\r\n\"bem passado\"")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    DataPacket(fields, rows).saveToFile(path);

    const DataPacket back = DataPacket::loadFromFile(path);
    QCOMPARE(back.fieldCount(), fields.size());
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(back.fields().at(i).type, fields.at(i).type);
    // Comparing whole rows also checks the nulls: a null cell read back as 0, false or an empty
    // text would differ from the invalid variant saved.
    QCOMPARE(back.rows(), rows);
    // The field is declared as NOME and looked up as nome, so finding a field by name must ignore
    // case.
    QCOMPARE(back.value(0, QStringLiteral("nome")), QVariant(QStringLiteral("Conceição")));

    // A file that does not exist must raise, not give an empty packet.
    QVERIFY_THROWS_EXCEPTION(EDataSetError, DataPacket::loadFromFile(dir.filePath(QStringLiteral("NADA.CDS"))));
}

void TestDataPacket::refusesTextXmlCannotHold_data()
{
    QTest::addColumn<QString>("text");
    // The hex escape ends at the @, which is not a hex digit, so the text is a, ESC, @, b. XML 1.0
    // does not allow ESC even as a character reference.
    QTest::newRow("printer escape") << QStringLiteral("a\x1b@b");
    // 0xD800 is the first half of a surrogate pair. Without its second half it stands for no
    // character and has no valid UTF-8 form.
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800));
}

// Such characters would vanish from the file; saving must say so instead.
void TestDataPacket::refusesTextXmlCannotHold()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TABELA.CDS"));
    // The first row is good, so the refusal has to point at the second one and not merely at the
    // field.
    const DataPacket packet({makeField(QStringLiteral("OBS"), FieldType::Memo)}, {{QStringLiteral("ok")}, {text}});
    try {
        packet.saveToFile(path);
        QFAIL("saving should have raised");
    } catch (const EDataSetError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("'OBS' da linha 2")), qPrintable(e.message()));
    }
    // A refused save must not leave a file behind, not even an empty or partial one.
    QVERIFY(!QFile::exists(path));
}

void TestDataPacket::readsFileOfAnotherTool()
{
    // As another tool writes it: no encoding declared, change-log bookkeeping,
    // wide strings sized in bytes, fixed-point and date-only columns.
    const QByteArray xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"INCOR1\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"CDCAIXA\" fieldtype=\"string\" WIDTH=\"3\"/>"
        "<FIELD attrname=\"NMLOJA\" fieldtype=\"string.uni\" WIDTH=\"40\"/>"
        "<FIELD attrname=\"QTDMAXDIGNSU\" fieldtype=\"i8\"/>"
        "<FIELD attrname=\"VRTAXA\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"VRFMT\" fieldtype=\"fixedFMT\" DECIMALS=\"4\" WIDTH=\"18\"/>"
        "<FIELD attrname=\"DTBASE\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"DTHORA\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"SISTEMALUMIO\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" INCOR1=\"1\" CDCAIXA=\"001\" NMLOJA=\"Loja 1\" QTDMAXDIGNSU=\"0\" VRTAXA=\"2.50\""
        " VRFMT=\"10.1234\" DTBASE=\"20261218\" DTHORA=\"20261218T10:30:00000\" SISTEMALUMIO=\"TRUE\""
        " OBS=\"a&#13;&#10;b\"/>"
        "</ROWDATA></DATAPACKET>";
    const DataPacket p = DataPacket::fromXml(xml);
    // The row carries RowState 4 and must still count as a live row.
    QCOMPARE(p.rowCount(), 1);
    // The width of a string.uni field counts bytes, two per character, so WIDTH 40 becomes a size
    // of 20.
    QCOMPARE(p.fields().at(2).size, 20);
    // Several file types fall together: i2 and i8 are both Integer, fixed and fixedFMT both Float,
    // date and dateTime both DateTime. The bin.hex column is a Memo here, with its SUBTYPE given
    // as Text.
    const QList<FieldType> types = {FieldType::Integer, FieldType::Text,  FieldType::Text,     FieldType::Integer,
                                    FieldType::Float,   FieldType::Float, FieldType::DateTime, FieldType::DateTime,
                                    FieldType::Boolean, FieldType::Memo};
    for (int i = 0; i < types.size(); ++i)
        QCOMPARE(p.fields().at(i).type, types.at(i));
    QCOMPARE(p.value(0, QStringLiteral("INCOR1")), QVariant(qlonglong(1)));
    // The leading zeros must stay, which they would not if the code were read as a number.
    QCOMPARE(p.value(0, QStringLiteral("CDCAIXA")), QVariant(QStringLiteral("001")));
    QCOMPARE(p.value(0, QStringLiteral("VRTAXA")), QVariant(2.5));
    // A date without a time is stored as a date-time at midnight.
    QCOMPARE(p.value(0, QStringLiteral("DTBASE")), QVariant(QDateTime(QDate(2026, 12, 18), QTime(0, 0))));
    // The time in the file ends in five digits with no separator, 10:30:00000, and must still read
    // as 10:30.
    QCOMPARE(p.value(0, QStringLiteral("DTHORA")), QVariant(QDateTime(QDate(2026, 12, 18), QTime(10, 30))));
    QCOMPARE(p.value(0, QStringLiteral("SISTEMALUMIO")), QVariant(true));
    // The references &#13; and &#10; must become a real CR and LF inside the value.
    QCOMPARE(p.value(0, QStringLiteral("OBS")), QVariant(QStringLiteral("a\r\nb")));
}

void TestDataPacket::readsCodePageBytesWithoutDeclaration()
{
    // With no encoding declared, XML is taken as UTF-8, but the byte E3 followed by a plain o is
    // not valid UTF-8. The reader must then take the bytes as a single-byte code page, where E3 is
    // ã, instead of refusing the file or losing the letter.
    const QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                           "<FIELDS><FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS>"
                           "</METADATA><ROWDATA><ROW NOME=\"Jo\xe3o\"/></ROWDATA></DATAPACKET>";
    QCOMPARE(DataPacket::fromXml(xml).value(0, QStringLiteral("NOME")), QVariant(QStringLiteral("João")));
}

void TestDataPacket::mergesChangeLog()
{
    // Original row (1) followed by its change (8); a deleted row (2) is gone.
    const QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                           "<FIELDS><FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"5\"/>"
                           "<FIELD attrname=\"B\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA>"
                           "<ROW RowState=\"1\" A=\"old\" B=\"1\"/><ROW RowState=\"8\" A=\"new\"/>"
                           "<ROW RowState=\"2\" A=\"gone\" B=\"2\"/><ROW A=\"kept\" B=\"3\"/>"
                           "</ROWDATA></DATAPACKET>";
    const DataPacket p = DataPacket::fromXml(xml);
    // The change row carries only A, so B keeps the 1 of the original: old/1 followed by new gives
    // new/1, as one row. The row without a RowState is kept as it is.
    QCOMPARE(p.rows(),
             (QList<QVariantList>{{QStringLiteral("new"), qlonglong(1)}, {QStringLiteral("kept"), qlonglong(3)}}));
}

void TestDataPacket::rejectsBadXml_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("named"); // what the error must name; empty: any error
    // Declares the fields A and VR and leaves FIELDS open, so that a case can add another field or
    // close the element and go on to the rows.
    const QByteArray head = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\""
                            " WIDTH=\"5\"/><FIELD attrname=\"VR\" fieldtype=\"r8\"/>";
    QTest::newRow("not xml") << QByteArray("isto não é xml") << "";
    QTest::newRow("other root") << QByteArray("<TABELA/>") << "";
    QTest::newRow("no fields") << QByteArray("<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>") << "";
    QTest::newRow("unknown type") << QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\""
                                                " fieldtype=\"nested\"/></FIELDS></METADATA></DATAPACKET>")
                                  << "nested";
    // The packet is well formed; only the cell x1 is not a number, and the message must name its
    // field.
    QTest::newRow("bad integer") << QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\""
                                               " fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"x1\"/>"
                                               "</ROWDATA></DATAPACKET>")
                                 << "'A'";
    QTest::newRow("truncated") << QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\"")
                               << "";
    // Field names clash regardless of case: head already has A, this adds a, and the message
    // quotes the second spelling.
    QTest::newRow("field named twice") << QByteArray(
        head + "<FIELD attrname=\"a\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>")
                                       << "'a'";
    // Where fieldname is given it replaces attrname, so A_2 becomes VR and collides with the VR in
    // head. Checking attrname alone would miss this.
    QTest::newRow("field renamed onto another")
        << QByteArray(head
                      + "<FIELD attrname=\"A_2\" fieldname=\"VR\" fieldtype=\"i4\"/></FIELDS></METADATA>"
                        "<ROWDATA/></DATAPACKET>")
        << "'VR'";
    QTest::newRow("negative width") << QByteArray(
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\""
        " WIDTH=\"-10\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>")
                                    << "'A'";
    // The row stands before ROWDATA, not in it. It must be refused, not skipped, as skipping would
    // lose data without notice.
    QTest::newRow("row outside ROWDATA") << QByteArray(head
                                                       + "</FIELDS></METADATA><ROW A=\"x\"/><ROWDATA/></DATAPACKET>")
                                         << "ROWDATA";
    QTest::newRow("row inside a row") << QByteArray(
        head + "</FIELDS></METADATA><ROWDATA><ROW A=\"x\"><ROW A=\"y\"/></ROW></ROWDATA></DATAPACKET>")
                                      << "ROWDATA";
    QTest::newRow("nan") << QByteArray(head + "</FIELDS></METADATA><ROWDATA><ROW VR=\"nan\"/></ROWDATA></DATAPACKET>")
                         << "'VR'";
    QTest::newRow("infinity") << QByteArray(head
                                            + "</FIELDS></METADATA><ROWDATA><ROW VR=\"-inf\"/></ROWDATA></DATAPACKET>")
                              << "'VR'";
}

void TestDataPacket::rejectsBadXml()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, named);
    try {
        DataPacket::fromXml(xml);
        QFAIL("the packet should be refused");
    } catch (const EDataSetError& e) {
        // The message is printed on failure, so a refusal for the wrong reason shows which one it
        // was.
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
}

// A text longer than its field's width is cut to the width, as the table holding it would.
void TestDataPacket::cutsTextToItsWidth()
{
    // The three fields differ in how their width limits them. A allows 3 characters, so abcdef
    // becomes abc. W has 4 bytes at two per character, so xyz becomes xy. M is a memo, and its
    // width of 1 is no limit, so its text stays whole.
    const QByteArray xml = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"3\"/>"
                           "<FIELD attrname=\"W\" fieldtype=\"string.uni\" WIDTH=\"4\"/>"
                           "<FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/>"
                           "</FIELDS></METADATA><ROWDATA><ROW A=\"abcdef\" W=\"xyz\" M=\"memo longo\"/>"
                           "</ROWDATA></DATAPACKET>";
    const DataPacket p = DataPacket::fromXml(xml);
    QCOMPARE(p.value(0, QStringLiteral("A")), QVariant(QStringLiteral("abc")));
    QCOMPARE(p.value(0, QStringLiteral("W")), QVariant(QStringLiteral("xy")));
    QCOMPARE(p.value(0, QStringLiteral("M")), QVariant(QStringLiteral("memo longo")));
}

// A text field declared without a width (or narrower than its data) is saved
// as wide as its longest value, so reading the file back cuts nothing.
void TestDataPacket::savesTheWidthTheDataNeeds_data()
{
    QTest::addColumn<int>("declared");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("savedWidth");

    QTest::newRow("no width, a code") << 0 << QStringList{QStringLiteral("001")} << 3;
    QTest::newRow("no width, a name") << 0 << QStringList{QStringLiteral("Maria"), QStringLiteral("Ana")} << 5;
    // With no text to measure, the saved width is 1 and not 0. The null QString here becomes a
    // null cell in the test.
    QTest::newRow("no width, only nulls") << 0 << QStringList{QString()} << 1;
    // The saved width is the larger of the declared width and the longest value: 20 against 3
    // gives 20, while the next case, 3 against 6, gives 6.
    QTest::newRow("declared wider than the data") << 20 << QStringList{QStringLiteral("abc")} << 20;
    QTest::newRow("data longer than declared") << 3 << QStringList{QStringLiteral("abcdef")} << 6;
    // The word has 9 characters but 11 bytes in UTF-8, so a width counted in bytes would fail
    // here.
    QTest::newRow("accented letters count once") << 0 << QStringList{QStringLiteral("Conceição")} << 9;
}

void TestDataPacket::savesTheWidthTheDataNeeds()
{
    QFETCH(int, declared);
    QFETCH(QStringList, values);
    QFETCH(int, savedWidth);

    QList<QVariantList> rows;
    // A null string in the list stands for a null cell, and has to become an invalid QVariant for
    // the comparison of rows at the end to hold.
    for (const QString& v : values)
        rows.append({v.isNull() ? QVariant() : QVariant(v)});
    const DataPacket in({makeField(QStringLiteral("NOME"), FieldType::Text, declared)}, rows);
    const QByteArray xml = in.toXml();
    // Looks at the XML text itself, since a reader and writer that were wrong in the same way
    // could still agree with each other.
    QVERIFY2(xml.contains(QStringLiteral("WIDTH=\"%1\"").arg(savedWidth).toUtf8()), xml.constData());

    const DataPacket out = DataPacket::fromXml(xml);
    QCOMPARE(out.fields().at(0).size, savedWidth);
    QCOMPARE(out.rows(), rows);
}

// A whole number that does not fit its field is refused, naming the field and
// the value, and never read as another number.
void TestDataPacket::integerMustFitItsField_data()
{
    QTest::addColumn<QString>("fieldtype");
    QTest::addColumn<QString>("text");
    // An invalid variant can mark a refusal here because every case has text in its cell, so null
    // is not a possible good result.
    QTest::addColumn<QVariant>("expected"); // invalid: refused

    QTest::newRow("i4 largest") << "i4"
                                << "2147483647" << QVariant(qlonglong(2147483647));
    QTest::newRow("i4 smallest") << "i4"
                                 << "-2147483648" << QVariant(qlonglong(-2147483648LL));
    // Kept to its low 32 bits, 4294967296 would read as 0, which looks like a proper value.
    QTest::newRow("i4 holding 2^32") << "i4"
                                     << "4294967296" << QVariant();
    // In 32 bits this would wrap to 3000000000 - 4294967296 = -1294967296.
    QTest::newRow("i4 holding 3000000000") << "i4"
                                           << "3000000000" << QVariant();
    QTest::newRow("i4 below its range") << "i4"
                                        << "-2147483649" << QVariant();
    // An i2 ends at 32767; forced into 16 bits, 40000 would become -25536.
    QTest::newRow("i2 beyond") << "i2"
                               << "40000" << QVariant();
    // An i1 ends at 127; forced into 8 bits, 200 would become -56.
    QTest::newRow("i1 beyond") << "i1"
                               << "200" << QVariant();
    // Forced into an unsigned byte, -1 would become 255.
    QTest::newRow("ui1 negative") << "ui1"
                                  << "-1" << QVariant();
    // Beyond a signed 32-bit number but within an unsigned one, so the range must follow the
    // declared type and not only its size.
    QTest::newRow("ui4 largest") << "ui4"
                                 << "4294967295" << QVariant(qlonglong(4294967295LL));
    QTest::newRow("ui4 beyond") << "ui4"
                                << "4294967296" << QVariant();
    QTest::newRow("i8 largest") << "i8"
                                << "9223372036854775807" << QVariant(qlonglong(9223372036854775807LL));
    QTest::newRow("i8 beyond") << "i8"
                               << "9223372036854775808" << QVariant();
    // Fits an unsigned 64-bit number, but cells hold a qlonglong, which ends at
    // 9223372036854775807; forced into one, this value would become -1.
    QTest::newRow("ui8 beyond 63 bits") << "ui8"
                                        << "18446744073709551615" << QVariant();
}

void TestDataPacket::integerMustFitItsField()
{
    QFETCH(QString, fieldtype);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    const QByteArray xml = QStringLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                          "<FIELD attrname=\"INCOR1\" fieldtype=\"%1\"/></FIELDS></METADATA>"
                                          "<ROWDATA><ROW INCOR1=\"%2\"/></ROWDATA></DATAPACKET>")
                               .arg(fieldtype, text)
                               .toUtf8();
    if (expected.isValid()) {
        QCOMPARE(DataPacket::fromXml(xml).value(0, QStringLiteral("INCOR1")), expected);
        return;
    }
    try {
        // The packet is kept so that the failure message can show which number was read in place
        // of a refusal.
        const DataPacket p = DataPacket::fromXml(xml);
        QFAIL(qPrintable(QStringLiteral("read as %1").arg(p.value(0, QStringLiteral("INCOR1")).toString())));
    } catch (const EDataSetError& e) {
        QVERIFY2(e.message().contains(QLatin1String("'INCOR1'")) && e.message().contains(text),
                 qPrintable(e.message()));
    }
}

void TestDataPacket::variantSharesRowsAndRejectsOtherValues()
{
    QList<QVariantList> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append(QVariantList{qlonglong(i)});
    const DataPacket p({makeField(QStringLiteral("N"), FieldType::Integer)}, rows);
    const QVariant v = p.toVariant();
    QVERIFY(DataPacket::isPacket(v));
    const DataPacket back = DataPacket::fromVariant(v);
    // Equal pointers mean that both lists still use one buffer, which equal contents would not
    // prove. constData() does not detach, so the check itself makes no copy.
    QCOMPARE(back.rows().constData(), p.rows().constData()); // nothing copied on the way

    QVERIFY(!DataPacket::isPacket(QVariant(QStringLiteral("erro no servidor"))));
    QVERIFY_THROWS_EXCEPTION(EDataSetError, DataPacket::fromVariant(QVariant(QStringLiteral("erro"))));
    // An invalid variant must raise too, so that a missing answer is not taken for a packet
    // without rows.
    QVERIFY_THROWS_EXCEPTION(EDataSetError, DataPacket::fromVariant(QVariant()));
}

void TestDataPacket::coerce_data()
{
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");
    // A separate flag is needed because null can also be a good result: a blank text gives null
    // without error, while 12a must raise.
    QTest::addColumn<bool>("fails");

    QTest::newRow("null stays null") << QVariant() << int(FieldType::Integer) << QVariant() << false;
    QTest::newRow("blank to integer is null")
        << QVariant(QStringLiteral(" ")) << int(FieldType::Integer) << QVariant() << false;
    QTest::newRow("text to integer") << QVariant(QStringLiteral(" 12 ")) << int(FieldType::Integer)
                                     << QVariant(qlonglong(12)) << false;
    QTest::newRow("int to integer") << QVariant(7) << int(FieldType::Integer) << QVariant(qlonglong(7)) << false;
    QTest::newRow("bad integer") << QVariant(QStringLiteral("12a")) << int(FieldType::Integer) << QVariant() << true;
    // The length of 5 is passed because the text has a NUL in the middle: 1, 2, NUL, 3, 4. The
    // literal is split after \0, as \034 in one piece would be a single octal escape. Reading must
    // not stop at the NUL and give 12.
    QTest::newRow("digits before a NUL") << QVariant(QString::fromUtf8("12\0"
                                                                       "34",
                                                                       5))
                                         << int(FieldType::Integer) << QVariant() << true;
    // Text in exponent form is accepted when it stands for a whole number in range, here 1000.
    QTest::newRow("exponent text to integer")
        << QVariant(QStringLiteral("1e3")) << int(FieldType::Integer) << QVariant(qlonglong(1000)) << false;
    QTest::newRow("1e20 text beyond 64 bits")
        << QVariant(QStringLiteral("1e20")) << int(FieldType::Integer) << QVariant() << true;
    QTest::newRow("-1e19 text beyond 64 bits")
        << QVariant(QStringLiteral("-1e19")) << int(FieldType::Integer) << QVariant() << true;
    // One more than the largest qlonglong. If the text is tried as a double after failing as an
    // integer, it gives exactly 2^63, which must still be refused.
    QTest::newRow("2^63 as text") << QVariant(QStringLiteral("9223372036854775808")) << int(FieldType::Integer)
                                  << QVariant() << true;
    QTest::newRow("1e20 double beyond 64 bits") << QVariant(1e20) << int(FieldType::Integer) << QVariant() << true;
    // The largest qlonglong, turned into a double, rounds up to 2^63. A test for "not greater than
    // the largest" would let this value in, so the upper bound has to exclude 2^63 itself.
    QTest::newRow("2^63 double") << QVariant(9223372036854775808.0) << int(FieldType::Integer) << QVariant() << true;
    // 2^32 is exact as a double and well inside 64 bits, so a double is refused for its value, not
    // for its type.
    QTest::newRow("whole double") << QVariant(4294967296.0) << int(FieldType::Integer)
                                  << QVariant(qlonglong(4294967296LL)) << false;
    // A plain cast to qlonglong would turn this value into -1.
    QTest::newRow("unsigned beyond 63 bits")
        << QVariant(quint64(18446744073709551615ULL)) << int(FieldType::Integer) << QVariant() << true;
    QTest::newRow("integer to text") << QVariant(qlonglong(5)) << int(FieldType::Text) << QVariant(QStringLiteral("5"))
                                     << false;
    QTest::newRow("text to float") << QVariant(QStringLiteral("2.5")) << int(FieldType::Float) << QVariant(2.5)
                                   << false;
    QTest::newRow("int to float") << QVariant(3) << int(FieldType::Float) << QVariant(3.0) << false;
    // The text separates date and time with a space, not with the T of the ISO form.
    QTest::newRow("text to date-time") << QVariant(QStringLiteral("2026-12-18 10:30:00")) << int(FieldType::DateTime)
                                       << QVariant(QDateTime(QDate(2026, 12, 18), QTime(10, 30))) << false;
    QTest::newRow("date to date-time") << QVariant(QDate(2026, 1, 2)) << int(FieldType::DateTime)
                                       << QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0))) << false;
    QTest::newRow("bad date-time") << QVariant(QStringLiteral("ontem")) << int(FieldType::DateTime) << QVariant()
                                   << true;
    QTest::newRow("S to boolean") << QVariant(QStringLiteral("S")) << int(FieldType::Boolean) << QVariant(true)
                                  << false;
    QTest::newRow("0 to boolean") << QVariant(0) << int(FieldType::Boolean) << QVariant(false) << false;
    QTest::newRow("bad boolean") << QVariant(QStringLiteral("talvez")) << int(FieldType::Boolean) << QVariant() << true;
}

void TestDataPacket::coerce()
{
    QFETCH(QVariant, in);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    QFETCH(bool, fails);
    if (fails) {
        try {
            // Kept only so that the failure message can show what was stored when the value should
            // have been refused.
            const QVariant out = DataPacket::coerce(in, FieldType(type));
            QFAIL(qPrintable(QStringLiteral("stored as %1").arg(out.toString())));
        } catch (const EDataSetError& e) {
            QVERIFY2(e.message().contains(in.toString()), qPrintable(e.message())); // the refusal names the value
        }
        return;
    }
    const QVariant out = DataPacket::coerce(in, FieldType(type));
    // Validity is compared first, so a null where a value was expected, or the reverse, is
    // reported as such.
    QCOMPARE(out.isValid(), expected.isValid());
    if (expected.isValid()) {
        // QVariant's own comparison treats numbers of different types as equal, so an int 7 would
        // pass for a qlonglong 7. The type has to be compared on its own to show that the stored
        // form is the right one.
        QCOMPARE(out.metaType(), expected.metaType());
        QCOMPARE(out, expected);
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include must stay
// below the class, because the class is declared in a .cpp file and its Q_OBJECT code is compiled
// here.
QTEST_GUILESS_MAIN(TestDataPacket)
#include "tst_datapacket.moc"
