// The in-memory table and the grid model over it.
#include "platform/Exceptions.h"
#include "platform/MemTable.h"
#include "platform/MemTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {


// A small customer list; the names are what the filter and locate tests look for.
const QStringList kNames = {QStringLiteral("Ana"),   QStringLiteral("O'Brien"),
                            QStringLiteral("ANA"),   QStringLiteral("X' OR 'A' = 'A"),
                            QStringLiteral("Bruno"), QStringLiteral("Ana")};

// Six rows numbered 1 to 6 in the order of kNames. IDATIVO alternates from N, so the filter on 'S'
// leaves numbers 2, 4 and 6: O'Brien, the name full of quotes, and the second Ana. Many expected
// counts and positions below depend on this.
DataPacket customers()
{
    QList<QVariantList> rows;
    for (int i = 0; i < kNames.size(); ++i)
        rows.append({kNames.at(i), qlonglong(i + 1), i % 2 == 0 ? QStringLiteral("N") : QStringLiteral("S")});
    return DataPacket({makeField(QStringLiteral("NMCLIENTE"), FieldType::Text, 40),
                       makeField(QStringLiteral("NRCLIENTE"), FieldType::Integer),
                       makeField(QStringLiteral("IDATIVO"), FieldType::Text, 1)},
                      rows);
}

// Walks the table with its own cursor, so the caller finds it at eof afterwards and must move it
// before relying on a current row.
QStringList visibleNames(MemTable& t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.asString(QStringLiteral("NMCLIENTE"));
    return out;
}

// Turns a refusal into a text that can be compared: the message of an EDataSetError, or empty when
// nothing was thrown. Exceptions of other types pass through.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EDataSetError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Covers the table alone first, then with a MemTableModel over it. Each test builds its own table,
// mostly from customers(), so no rows or cursor carry over. The model tests also attach Qt's
// QAbstractItemModelTester, which checks the model's signals against its counts and indexes while
// the test runs.
class TestMemTable : public QObject {
    Q_OBJECT
private slots:
    void filterMatchesExactText_data();
    void filterMatchesExactText();
    void badFilterIsRefused_data();
    void badFilterIsRefused();
    void navigationWithFilterOn();
    void editingUnfilteredFieldKeepsFilterIndex();
    void locate_data();
    void locate();
    void declaredFieldsAreKeptAndConverted();
    void declaredFieldMissingFromPacketIsAnError();
    void sameLayoutSharesRows();
    void fieldsInAnotherOrderShareRows_data();
    void fieldsInAnotherOrderShareRows();
    void unknownFieldNamesFieldAndTable();
    void restorePosition_data();
    void restorePosition();
    void editStateRules();
    void appendRemoveEmpty();
    void afterScrollFires();
    void packetAndFileRoundTrip();
    void textWithoutWidthSurvivesTheFile();
    void asIntegerRefusesWhatAnIntCannotHold_data();
    void asIntegerRefusesWhatAnIntCannotHold();
    void setValueRefusesIntegerBeyondItsField();
    void displayTextHook();
    void modelFollowsTable();
    void modelAnnouncesRowChanges();
    void bulkEditReportsOnceAtTheEnd();
    void bulkEditThatMovesRowsIsOneReset();
    void bulkEditFailureStillClosesTheReports();
};

void TestMemTable::filterMatchesExactText_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("expected");

    // The comparison respects case, so ANA in row 3 is left out, and the result keeps the table's
    // order: rows 1 and 6.
    QTest::newRow("blank around =") << QStringLiteral("NMCLIENTE = 'Ana'") << QStringList{"Ana", "Ana"};
    QTest::newRow("no blank after =") << QStringLiteral("IDATIVO ='S'")
                                      << QStringList{"O'Brien", "X' OR 'A' = 'A", "Ana"};
    QTest::newRow("field name case") << QStringLiteral("nmcliente = 'ANA'") << QStringList{"ANA"};
    // quoted() must write a literal that the filter parser reads back as the same name, apostrophe
    // included.
    QTest::newRow("doubled quote") << QStringLiteral("NMCLIENTE = ") + MemTable::quoted(QStringLiteral("O'Brien"))
                                   << QStringList{"O'Brien"};
    // The whole text, OR and quotes included, is one value to compare with. It finds customer 4
    // instead of letting the six rows through.
    QTest::newRow("injection stays literal")
        << QStringLiteral("NMCLIENTE = ") + MemTable::quoted(QStringLiteral("X' OR 'A' = 'A"))
        << QStringList{"X' OR 'A' = 'A"};
    // The literal is quoted even for a numeric field; '5' matches the stored integer 5.
    QTest::newRow("integer field as text") << QStringLiteral("NRCLIENTE = '5'") << QStringList{"Bruno"};
    QTest::newRow("nothing") << QStringLiteral("NMCLIENTE = 'Zeca'") << QStringList{};
    QTest::newRow("empty lets all through") << QString() << kNames;
}

void TestMemTable::filterMatchesExactText()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, expected);
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    // Filtering is switched on before there is an expression, the reverse of the other tests; both
    // orders have to work.
    t.setFiltered(true);
    t.setFilter(expression);
    // recordCount() counts the rows the filter lets through, not those stored.
    QCOMPARE(t.recordCount(), expected.size());
    QCOMPARE(visibleNames(t), expected);
    // Switching the filter off is enough to bring the six rows back; nothing is loaded again.
    t.setFiltered(false);
    QCOMPARE(t.recordCount(), kNames.size());
}

// The accepted form is one field, one equals sign and one quoted text. Anything left over after
// the closing quote, such as OR or AND with a second term, makes the expression invalid.
void TestMemTable::badFilterIsRefused_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("injection unquoted") << QStringLiteral("NMCLIENTE = 'X' OR 'A' = 'A'");
    QTest::newRow("no quotes") << QStringLiteral("NMCLIENTE = Ana");
    QTest::newRow("unterminated") << QStringLiteral("NMCLIENTE = 'Ana");
    QTest::newRow("double equals") << QStringLiteral("NMCLIENTE == 'Ana'");
    QTest::newRow("no field") << QStringLiteral("= 'Ana'");
    QTest::newRow("two terms") << QStringLiteral("NMCLIENTE = 'Ana' AND IDATIVO = 'S'");
    // Well formed, but the loaded packet has no such field, so it is refused when set and not
    // later while rows are read.
    QTest::newRow("unknown field") << QStringLiteral("NMBAIRRO = 'Centro'");
}

void TestMemTable::badFilterIsRefused()
{
    QFETCH(QString, expression);
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    // A valid filter goes in first, so the test can tell a refusal that changes nothing from one
    // that clears or half replaces it.
    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);
    QVERIFY(!errorOf([&] { t.setFilter(expression); }).isEmpty());
    // The filter in force is untouched.
    QCOMPARE(t.filter(), QStringLiteral("IDATIVO = 'S'"));
    QCOMPARE(t.recordCount(), 3);
}

// The visible rows are customers 2, 4 and 6. recNo() counts from 1 among these, so record 1 is
// customer 2.
void TestMemTable::navigationWithFilterOn()
{
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);
    t.first();
    QVERIFY(t.bof());
    QCOMPARE(t.recNo(), 1);
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), 2);
    t.next();
    t.next();
    QCOMPARE(t.recNo(), 3);
    // Standing on the last row is not yet eof; it takes one more next().
    QVERIFY(!t.eof());
    t.next();
    QVERIFY(t.eof());
    // At eof the cursor still rests on the last row, so record 3 and customer 6 stay readable.
    QCOMPARE(t.recNo(), 3);
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), 6);
    // The step back starts from customer 6 and lands on 4; eof is a flag and not a position of its
    // own after the last row.
    t.prior();
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), 4);
    // A number past the end is brought down to the last record.
    t.setRecNo(99);
    QCOMPARE(t.recNo(), 3);

    // Editing the filtered field takes the row out of view.
    t.first();
    t.edit();
    t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("N"));
    // The row leaves the view at post, not when the value is set. The cursor then takes the next
    // visible row, customer 4.
    t.post();
    QCOMPARE(t.recordCount(), 2);
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), 4);

    // A filter that leaves nothing: empty, eof and bof.
    t.setFilter(QStringLiteral("IDATIVO = 'Z'"));
    QVERIFY(t.isEmpty());
    QVERIFY(t.eof() && t.bof());
    // Record numbers start at 1, so 0 means there is no current row.
    QCOMPARE(t.recNo(), 0);
    // The packet always carries every row.
    QCOMPARE(t.packet().rowCount(), kNames.size());
}

// Marking every row under a filter edits a field the filter does not read:
// the rows it lets through are not looked for again at each post.
void TestMemTable::editingUnfilteredFieldKeepsFilterIndex()
{
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), 3);
    // recordCount() just above has needed the filter's result, so the counter is read once the
    // index exists. Any later increase comes from the edits.
    const int builds = t.filterIndexBuilds();
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        // Numbers 2, 4 and 6 become 20, 40 and 60, which shows the edits reached the visible rows.
        t.setValue(QStringLiteral("NRCLIENTE"), t.asInteger(QStringLiteral("NRCLIENTE")) * 10);
        t.post();
    }
    QCOMPARE(t.filterIndexBuilds(), builds);
    QCOMPARE(visibleNames(t), (QStringList{"O'Brien", "X' OR 'A' = 'A", "Ana"}));
    // visibleNames() has moved the cursor, so the last row is chosen again before it is read.
    t.last();
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), 60);
    // Writing the filter's own field but keeping its value keeps the row in view.
    t.first();
    t.edit();
    t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("S"));
    t.post();
    QCOMPARE(t.recordCount(), 3);
    QCOMPARE(t.filterIndexBuilds(), builds);
}

void TestMemTable::locate_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("value");
    // The options travel as an int column and become LocateOptions again in the test.
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expectedNumber"); // 0: not found

    // Row 1 holds Ana, which differs by case, so the search must pass it and stop at row 3.
    QTest::newRow("exact") << "NMCLIENTE" << QVariant("ANA") << int(MemTable::NoOptions) << 3;
    // Rows 1, 3 and 6 match when case is ignored; the first of them wins.
    QTest::newRow("ignore case finds first") << "NMCLIENTE" << QVariant("ana") << int(MemTable::CaseInsensitive) << 1;
    QTest::newRow("case matters otherwise") << "NMCLIENTE" << QVariant("bruno") << int(MemTable::NoOptions) << 0;
    // PartialKey accepts a value the field starts with: o'b finds O'Brien once case is ignored as
    // well.
    QTest::newRow("partial ignore case") << "NMCLIENTE" << QVariant("o'b")
                                         << int(MemTable::CaseInsensitive | MemTable::PartialKey) << 2;
    QTest::newRow("integer field from text") << "NRCLIENTE" << QVariant("4") << int(MemTable::NoOptions) << 4;
    QTest::newRow("integer field") << "nrcliente" << QVariant(6) << int(MemTable::NoOptions) << 6;
    // Text that is no integer cannot equal a stored number. The answer is "not found" and not an
    // error.
    QTest::newRow("impossible value") << "NRCLIENTE" << QVariant("abc") << int(MemTable::NoOptions) << 0;
}

void TestMemTable::locate()
{
    QFETCH(QString, fieldName);
    QFETCH(QVariant, value);
    QFETCH(int, options);
    QFETCH(int, expectedNumber);
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    // Starting from the last row shows that the search begins at the top and not at the cursor. It
    // also gives the not-found rows a place, customer 6, that the cursor must keep.
    t.last();
    const bool found = t.locate(fieldName, value, MemTable::LocateOptions(options));
    QCOMPARE(found, expectedNumber != 0);
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), found ? expectedNumber : 6); // not found: stays put
}

void TestMemTable::declaredFieldsAreKeptAndConverted()
{
    MemTable t(QStringLiteral("cdsPedidos"));
    // With declared fields the table's layout is fixed in advance. A load matches the packet's
    // fields by name and converts their values to these types.
    t.setDeclaredFields({makeField(QStringLiteral("NRPEDIDO"), FieldType::Integer),
                         makeField(QStringLiteral("VRTOTAL"), FieldType::Float),
                         makeField(QStringLiteral("DTPEDIDO"), FieldType::DateTime),
                         makeField(QStringLiteral("DSCOMANDA"), FieldType::Text, 20)});
    // The packet has the fields in another order, other types, another case and one more field.
    const DataPacket p({makeField(QStringLiteral("dscomanda"), FieldType::Integer),
                        makeField(QStringLiteral("EXTRA"), FieldType::Text, 5),
                        makeField(QStringLiteral("DTPEDIDO"), FieldType::Text, 19),
                        makeField(QStringLiteral("VRTOTAL"), FieldType::Text, 10),
                        makeField(QStringLiteral("NRPEDIDO"), FieldType::Text, 10)},
                       {{qlonglong(77), QStringLiteral("x"), QStringLiteral("2026-12-18 10:30:00"),
                         QStringLiteral("12.5"), QStringLiteral(" 42 ")},
                        {QVariant(), QVariant(), QString(), QVariant(), QString()}});
    t.loadPacket(p);
    // EXTRA was not declared and is dropped; the four declared fields remain.
    QCOMPARE(t.fieldCount(), 4);
    QVERIFY(!t.hasField(QStringLiteral("EXTRA")));
    // The blanks around 42 are ignored and the text becomes an integer.
    QCOMPARE(t.value(QStringLiteral("NRPEDIDO")), QVariant(qlonglong(42)));
    // Numbers held as text in a packet use a point, whatever the regional decimal separator is.
    QCOMPARE(t.value(QStringLiteral("VRTOTAL")), QVariant(12.5));
    QCOMPARE(t.value(QStringLiteral("DTPEDIDO")), QVariant(QDateTime(QDate(2026, 12, 18), QTime(10, 30))));
    QCOMPARE(t.value(QStringLiteral("DSCOMANDA")), QVariant(QStringLiteral("77")));
    t.next();
    // The packet has an empty text here, not a null. For an integer field the two mean the same,
    // and asInteger() reads the null as 0.
    QVERIFY(t.isNull(QStringLiteral("NRPEDIDO")));
    QCOMPARE(t.asInteger(QStringLiteral("NRPEDIDO")), 0);
    QVERIFY(!t.asDateTime(QStringLiteral("DTPEDIDO")).isValid());

    // A value that the declared type cannot hold is an error naming the field.
    const DataPacket bad({makeField(QStringLiteral("NRPEDIDO"), FieldType::Text, 5),
                          makeField(QStringLiteral("VRTOTAL"), FieldType::Float),
                          makeField(QStringLiteral("DTPEDIDO"), FieldType::DateTime),
                          makeField(QStringLiteral("DSCOMANDA"), FieldType::Text, 20)},
                         {{QStringLiteral("abc"), 1.0, QVariant(), QVariant()}});
    // The conversion must be finished before the old rows are given up, or a value like abc would
    // leave the table half loaded.
    QVERIFY(errorOf([&] { t.loadPacket(bad); }).contains(QStringLiteral("NRPEDIDO")));
    QCOMPARE(t.recordCount(), 2); // the failed load lost nothing

    // Created empty from the declared fields.
    MemTable empty(QStringLiteral("cdsVazia"));
    empty.setDeclaredFields(t.declaredFields());
    // Opens the table without a packet; the layout comes from the declared fields alone.
    empty.createDataSet();
    QVERIFY(empty.active());
    QVERIFY(empty.isEmpty() && empty.eof());
    QCOMPARE(empty.packet().fieldCount(), 4);
}

void TestMemTable::declaredFieldMissingFromPacketIsAnError()
{
    MemTable t(QStringLiteral("cdsY"));
    t.setDeclaredFields({makeField(QStringLiteral("NMCLIENTE"), FieldType::Text, 40),
                         makeField(QStringLiteral("X"), FieldType::Text, 1)});
    // The reverse of an extra field: one that is declared but absent from the packet stops the
    // load, and the table stays closed. The message names both the field and the table.
    QCOMPARE(errorOf([&] { t.loadPacket(customers()); }), QStringLiteral("Campo 'X' não encontrado em cdsY"));
    QVERIFY(!t.active());
}

void TestMemTable::sameLayoutSharesRows()
{
    // The board reloads every minute: a packet of the declared layout is taken as it is.
    QList<QVariantList> rows;
    for (int i = 0; i < 10000; ++i)
        rows.append({QString::number(i), qlonglong(i)});
    const DataPacket p(
        {makeField(QStringLiteral("A"), FieldType::Text, 10), makeField(QStringLiteral("B"), FieldType::Integer)},
        rows);
    MemTable t(QStringLiteral("cdsGrande"));
    // The names differ from the packet's by case alone, which must not count as another layout.
    t.setDeclaredFields(
        {makeField(QStringLiteral("a"), FieldType::Text, 10), makeField(QStringLiteral("b"), FieldType::Integer)});
    t.loadPacket(p);
    QCOMPARE(t.recordCount(), 10000);
    // Equal addresses prove that both lists share one block and that the 10000 rows were not
    // copied. constData() is used because it does not detach a shared QList.
    QCOMPARE(t.packet().rows().constData(), p.rows().constData());
}

void TestMemTable::fieldsInAnotherOrderShareRows_data()
{
    // The table declares NMCLIENTE with width 7. The rows below vary the packet's width, the
    // longest name and the type of NRCLIENTE to show which differences force a copy.
    QTest::addColumn<int>("packetWidth");      // of NMCLIENTE; 0: unknown
    QTest::addColumn<QString>("name");         // the second row's NMCLIENTE in the packet
    QTest::addColumn<FieldType>("packetType"); // of NRCLIENTE
    QTest::addColumn<bool>("shared");

    // The first text has exactly 7 characters and fits the declared field; the second has 11 and
    // must be cut.
    const QString fits = QStringLiteral("Ana Bea"), tooLong = QStringLiteral("Ana Beatriz");
    QTest::newRow("same widths") << 7 << fits << FieldType::Integer << true;
    QTest::newRow("declared wider") << 5 << fits << FieldType::Integer << true;
    // Without a known width the values themselves have to be looked at. Bruno, Ana Bea and a null
    // all fit in 7, so sharing is possible.
    QTest::newRow("unknown width, values fit") << 0 << fits << FieldType::Integer << true;
    QTest::newRow("unknown width, a value too long") << 0 << tooLong << FieldType::Integer << false;
    // A wider packet field does not decide by itself; here it is the 11 characters of the name
    // that force the copy.
    QTest::newRow("packet wider, a value too long") << 40 << tooLong << FieldType::Integer << false;
    // The numbers arrive as text and must become integers, so the packet's rows cannot be used as
    // they are.
    QTest::newRow("other type") << 7 << fits << FieldType::Text << false;
}

// The board declares its fields in another order than the statement's: the
// rows are shared and read through the field names; a copy is made only for
// values that change form (another type, a text too long for its field,
// which is cut to it).
void TestMemTable::fieldsInAnotherOrderShareRows()
{
    QFETCH(int, packetWidth);
    QFETCH(QString, name);
    QFETCH(FieldType, packetType);
    QFETCH(bool, shared);
    // Gives the customer number in whichever type the packet declares for it, so the same rows
    // serve both cases.
    const auto number = [&](int n) {
        return packetType == FieldType::Text ? QVariant(QString::number(n)) : QVariant(qlonglong(n));
    };
    const DataPacket p({makeField(QStringLiteral("IDATIVO"), FieldType::Text, 1),
                        makeField(QStringLiteral("EXTRA"), FieldType::Text, 3),
                        makeField(QStringLiteral("NRCLIENTE"), packetType, packetType == FieldType::Text ? 5 : 0),
                        makeField(QStringLiteral("NMCLIENTE"), FieldType::Text, packetWidth)},
                       {{QStringLiteral("S"), QStringLiteral("x"), number(1), QStringLiteral("Bruno")},
                        {QStringLiteral("N"), QStringLiteral("y"), number(2), name},
                        {QStringLiteral("S"), QVariant(), number(3), QVariant()}});
    MemTable t(QStringLiteral("cdsClientes"));
    MemTableModel m(&t);
    t.setDeclaredFields({makeField(QStringLiteral("NMCLIENTE"), FieldType::Text, 7),
                         makeField(QStringLiteral("NRCLIENTE"), FieldType::Integer),
                         makeField(QStringLiteral("IDATIVO"), FieldType::Text, 1)});
    t.loadPacket(p);
    QCOMPARE(t.sharesRowsOf(p), shared);

    QCOMPARE(t.fieldCount(), 3);
    // Holds for shared and copied rows alike, since the first 7 characters of Ana Beatriz are Ana
    // Bea. Column 0 is the declared first field, although the packet has it last.
    QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("Ana Bea"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QStringLiteral("2"));
    QCOMPARE(t.value(QStringLiteral("NRCLIENTE")), QVariant(qlonglong(1)));
    QVERIFY(t.isNull(QStringLiteral("NMCLIENTE")) == false);
    // The search must follow the declared field to its place in the packet, the third value of a
    // row. It leads to the row whose name is null.
    QVERIFY(t.locate(QStringLiteral("NRCLIENTE"), 3));
    QVERIFY(t.isNull(QStringLiteral("NMCLIENTE")));

    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), 2);
    // Of the packet's rows 1 and 3 that pass the filter, this selects row 3.
    t.last();
    t.edit();
    t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Nova"));
    // The first write to rows that may still be shared with p. The table has to take its own copy
    // now, or the caller's packet would change too.
    t.post();
    t.append();
    t.setValue(QStringLiteral("NRCLIENTE"), 4);
    t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("S"));
    t.post();
    QCOMPARE(t.recordCount(), 3);
    // The second visible row is the packet's third, edited above; the appended row comes after it
    // as the third.
    QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("Nova"));
    QCOMPARE(t.asInteger(QStringLiteral("NRCLIENTE")), 4);

    // The packet the table gives is in its own order; the loaded one is untouched.
    const DataPacket out = t.packet();
    QCOMPARE(out.fieldCount(), 3);
    QCOMPARE(out.rows().size(), 4);
    // The declared order is name, number, active flag; the packet had flag, extra, number, name.
    QCOMPARE(out.rows().at(2), (QVariantList{QStringLiteral("Nova"), qlonglong(3), QStringLiteral("S")}));
    QCOMPARE(out.rows().at(3), (QVariantList{QVariant(), qlonglong(4), QStringLiteral("S")}));
    QCOMPARE(p.rows().size(), 3);
    // Index 3 is NMCLIENTE in the order of p. It is still null, so writing Nova did not reach the
    // loaded packet.
    QVERIFY(p.rows().at(2).at(3).isNull());
}

void TestMemTable::unknownFieldNamesFieldAndTable()
{
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    const QString expected = QStringLiteral("Campo 'NMBAIRRO' não encontrado em cdsClientes");
    QCOMPARE(errorOf([&] { t.value(QStringLiteral("NMBAIRRO")); }), expected);
    QCOMPARE(errorOf([&] { t.asString(QStringLiteral("NMBAIRRO")); }), expected);
    QCOMPARE(errorOf([&] { t.locate(QStringLiteral("NMBAIRRO"), QStringLiteral("x")); }), expected);
    // Outside an edit setValue() would be refused for that reason, and the message under test
    // would not appear.
    t.edit();
    QCOMPARE(errorOf([&] { t.setValue(QStringLiteral("NMBAIRRO"), 1); }), expected);
    QCOMPARE(t.asString(QStringLiteral("nmcliente")), QStringLiteral("Ana"));
}

void TestMemTable::restorePosition_data()
{
    QTest::addColumn<int>("savedAt");
    QTest::addColumn<int>("rowsAfterReload");
    QTest::addColumn<int>("expectedRecNo");
    QTest::newRow("same row again") << 5 << 6 << 5;
    // Record 5 was saved and 3 rows are left, so the nearest existing one, the last, is taken.
    QTest::newRow("past the end goes to last") << 5 << 3 << 3;
    QTest::newRow("empty after reload") << 2 << 0 << 0;
}

// The position is a record number kept as text, not a link to a row's content. After a reload it
// selects whatever row now has that number.
void TestMemTable::restorePosition()
{
    QFETCH(int, savedAt);
    QFETCH(int, rowsAfterReload);
    QFETCH(int, expectedRecNo);
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    t.setRecNo(savedAt);
    const QString saved = t.savePosition();
    const DataPacket all = customers();
    t.loadPacket(DataPacket(all.fields(), all.rows().mid(0, rowsAfterReload)));
    QCOMPARE(t.recNo(), rowsAfterReload > 0 ? 1 : 0); // a load starts at the first row
    t.restorePosition(saved);
    QCOMPARE(t.recNo(), expectedRecNo);
}

void TestMemTable::editStateRules()
{
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    // In browse state a write is an error and not a silent start of an edit.
    QVERIFY(!errorOf([&] { t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Z")); }).isEmpty());

    t.edit();
    QCOMPARE(t.state(), MemTable::State::Edit);
    t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Zeca"));
    // The pending value is already readable before post(), and cancel() below brings the stored
    // one back.
    QCOMPARE(t.asString(QStringLiteral("NMCLIENTE")), QStringLiteral("Zeca"));
    t.cancel();
    QCOMPARE(t.asString(QStringLiteral("NMCLIENTE")), QStringLiteral("Ana"));

    t.edit();
    t.setValue(QStringLiteral("NRCLIENTE"), QStringLiteral("100")); // converted to the field's type
    t.next();                                                       // moving posts
    QCOMPARE(t.state(), MemTable::State::Browse);
    t.first();
    QCOMPARE(t.value(QStringLiteral("NRCLIENTE")), QVariant(qlonglong(100)));

    t.edit();
    // The refused text leaves the edit open with its earlier value, so the post() that follows
    // succeeds and keeps 100.
    QVERIFY(!errorOf([&] { t.setValue(QStringLiteral("NRCLIENTE"), QStringLiteral("cem")); }).isEmpty());
    t.post();
    QCOMPARE(t.value(QStringLiteral("NRCLIENTE")), QVariant(qlonglong(100)));

    MemTable closed(QStringLiteral("cdsFechada"));
    // A table that was never opened refuses to move or edit, unlike an open one with no rows,
    // where edit() starts an insert.
    QVERIFY(!errorOf([&] { closed.first(); }).isEmpty());
    QVERIFY(!errorOf([&] { closed.edit(); }).isEmpty());
}

void TestMemTable::appendRemoveEmpty()
{
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    t.append();
    QCOMPARE(t.state(), MemTable::State::Insert);
    t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Novo"));
    t.post();
    // The new row goes after the six loaded ones and becomes the current one.
    QCOMPARE(t.recordCount(), 7);
    QCOMPARE(t.recNo(), 7);
    // A field that was not set during the insert is stored as null, not as 0.
    QVERIFY(t.isNull(QStringLiteral("NRCLIENTE")));

    t.append();
    // Cancelling an insert drops the row altogether instead of leaving an empty one.
    t.cancel();
    QCOMPARE(t.recordCount(), 7);

    t.setRecNo(2);
    t.remove();
    QCOMPARE(t.recordCount(), 6);
    QCOMPARE(t.asString(QStringLiteral("NMCLIENTE")), QStringLiteral("ANA")); // the next row took its place
    // The last row is Novo, appended above. Once it is gone the cursor has no next row to take and
    // falls back to customer 6.
    t.last();
    t.remove();
    QCOMPARE(t.asString(QStringLiteral("NMCLIENTE")), QStringLiteral("Ana")); // removing the last: the new last

    t.emptyDataSet();
    // Emptying removes the rows but leaves the table open with its three fields, so it can be
    // filled again without a load.
    QVERIFY(t.isEmpty() && t.active());
    QCOMPARE(t.fieldCount(), 3);
    QVERIFY(!errorOf([&] { t.remove(); }).isEmpty());
    t.edit(); // editing an empty table inserts
    QCOMPARE(t.state(), MemTable::State::Insert);
}

// The callback and the signal must report the same moves. A call that leaves the cursor where it
// was reports nothing.
void TestMemTable::afterScrollFires()
{
    MemTable t(QStringLiteral("cdsClientes"));
    int calls = 0;
    int opens = 0;
    t.onAfterScroll = [&](MemTable&) { ++calls; };
    t.onAfterOpen = [&](MemTable& table) {
        ++opens;
        table.setLogChanges(false);
    };
    QSignalSpy spy(&t, &MemTable::afterScroll);

    // Each step starts from the position the one before left, so their order is part of the test.
    // fires is the number of reports the step must cause.
    struct Step {
        const char* what;
        std::function<void()> run;
        int fires;
    };
    const QList<Step> steps = {
        {"load", [&] { t.loadPacket(customers()); }, 1},
        {"next", [&] { t.next(); }, 1},
        {"first", [&] { t.first(); }, 1},
        {"prior at first", [&] { t.prior(); }, 0},
        {"last", [&] { t.last(); }, 1},
        {"next at last", [&] { t.next(); }, 0},
        {"locate found", [&] { t.locate(QStringLiteral("NMCLIENTE"), QStringLiteral("Bruno")); }, 1},
        {"locate missing", [&] { t.locate(QStringLiteral("NMCLIENTE"), QStringLiteral("Zeca")); }, 0},
        {"restore position", [&] { t.restorePosition(QStringLiteral("2")); }, 1},
        {"filter change",
         [&] {
             // Two calls, but together they may report one move: setting the expression and
             // switching the filter on must not each fire.
             t.setFilter(QStringLiteral("IDATIVO = 'S'"));
             t.setFiltered(true);
         },
         1},
        {"empty", [&] { t.emptyDataSet(); }, 1},
    };
    for (const Step& s : steps) {
        const int before = calls;
        const qsizetype signalsBefore = spy.size();
        s.run();
        QVERIFY2(calls - before == s.fires, s.what);
        QVERIFY2(spy.size() - signalsBefore == s.fires, s.what);
    }
    // The load opens the table once. Emptying it later does not count as opening.
    QCOMPARE(opens, 1);
    QVERIFY(!t.logChanges());
}

void TestMemTable::packetAndFileRoundTrip()
{
    const QList<FieldDef> fields = {
        makeField(QStringLiteral("TXT"), FieldType::Text, 10), makeField(QStringLiteral("INT"), FieldType::Integer),
        makeField(QStringLiteral("FLT"), FieldType::Float),    makeField(QStringLiteral("DTH"), FieldType::DateTime),
        makeField(QStringLiteral("BOO"), FieldType::Boolean),  makeField(QStringLiteral("MEM"), FieldType::Memo)};
    MemTable t(QStringLiteral("cdsTipos"));
    t.setDeclaredFields(fields);
    t.createDataSet();
    t.append();
    t.setValue(QStringLiteral("TXT"), QStringLiteral("Açaí"));
    t.setValue(QStringLiteral("INT"), 7);
    t.setValue(QStringLiteral("FLT"), 0.1);
    // The 5 milliseconds check that the stored form keeps more than whole seconds.
    t.setValue(QStringLiteral("DTH"), QDateTime(QDate(2026, 12, 18), QTime(23, 59, 59, 5)));
    t.setValue(QStringLiteral("BOO"), true);
    // Line breaks and both kinds of quote are what a text format is most likely to change.
    t.setValue(QStringLiteral("MEM"), QStringLiteral("linha 1\r\nlinha \"2\" 'três'"));
    t.post();
    // Nulls must come back as nulls and not as empty texts or zeros, which the comparison of rows
    // would show.
    t.append(); // a row of nulls
    t.post();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TIPOS.CDS"));
    t.saveToFile(path);
    // This table declares no fields, so its layout comes entirely from the file.
    MemTable back(QStringLiteral("cdsVolta"));
    back.loadFromFile(path);
    QCOMPARE(back.fieldCount(), fields.size());
    QCOMPARE(back.packet().rows(), t.packet().rows());

    MemTable copy(QStringLiteral("cdsCopia"));
    // The same round trip in memory: data() hands out the packet in a form that setData() accepts.
    copy.setData(t.data());
    QCOMPARE(copy.packet().rows(), t.packet().rows());
    // A plain text such as an error message is no packet and must be refused instead of opening an
    // empty table.
    QVERIFY(!errorOf([&] { copy.setData(QStringLiteral("erro")); }).isEmpty());
}

void TestMemTable::textWithoutWidthSurvivesTheFile()
{
    MemTable t(QStringLiteral("cdsSemTamanho"));
    // The fields are declared without a width. If that were taken as a width of zero after the
    // file is read, every text would be cut to nothing.
    t.setDeclaredFields({makeField(QStringLiteral("CDCAIXA"), FieldType::Text),
                         makeField(QStringLiteral("NMPESSOA"), FieldType::Text)});
    t.createDataSet();
    t.append();
    t.setValue(QStringLiteral("CDCAIXA"), QStringLiteral("001"));
    t.setValue(QStringLiteral("NMPESSOA"), QStringLiteral("Maria"));
    t.post();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SEMTAMANHO.CDS"));
    t.saveToFile(path);
    MemTable back(QStringLiteral("cdsVolta"));
    back.loadFromFile(path);
    // The leading zeros show that the code was kept as text and not read as a number on the way.
    QCOMPARE(back.asString(QStringLiteral("CDCAIXA")), QStringLiteral("001"));
    QCOMPARE(back.asString(QStringLiteral("NMPESSOA")), QStringLiteral("Maria"));
}

// asInteger hands out an int: a stored value beyond it is refused, never wrapped.
void TestMemTable::asIntegerRefusesWhatAnIntCannotHold_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("refusalNames"); // empty: read as expected

    QTest::newRow("largest int") << QVariant(qlonglong(2147483647)) << int(FieldType::Integer) << 2147483647 << "";
    // Written as a long long because 2147483648 does not fit an int, so the minus sign would be
    // applied to a value of a wider type anyway.
    QTest::newRow("smallest int") << QVariant(qlonglong(-2147483648LL)) << int(FieldType::Integer) << int(-2147483648LL)
                                  << "";
    // The low 32 bits of this number are zero, so a plain cast would return 0 and look like a
    // valid answer.
    QTest::newRow("2^32") << QVariant(qlonglong(4294967296LL)) << int(FieldType::Integer) << 0 << "4294967296";
    QTest::newRow("3000000000") << QVariant(qlonglong(3000000000LL)) << int(FieldType::Integer) << 0 << "3000000000";
    QTest::newRow("below int") << QVariant(qlonglong(-2147483649LL)) << int(FieldType::Integer) << 0 << "-2147483649";
    QTest::newRow("text 1e20") << QVariant(QStringLiteral("1e20")) << int(FieldType::Text) << 0 << "1e20";
    // Exponent form is valid as such: 1e3 reads as 1000. The 1e20 above fails for its size, not
    // for its spelling.
    QTest::newRow("text 1e3") << QVariant(QStringLiteral("1e3")) << int(FieldType::Text) << 1000 << "";
}

void TestMemTable::asIntegerRefusesWhatAnIntCannotHold()
{
    QFETCH(QVariant, stored);
    QFETCH(int, type);
    QFETCH(int, expected);
    QFETCH(QString, refusalNames);

    MemTable t(QStringLiteral("cdsParametrosZel"));
    // No fields are declared, so the packet's value is stored as it came. An integer field can
    // hold more than an int, and the refusal comes when it is read.
    t.loadPacket(DataPacket({makeField(QStringLiteral("INCOR1"), FieldType(type), 10)}, {{stored}}));
    if (refusalNames.isEmpty()) {
        QCOMPARE(t.asInteger(QStringLiteral("INCOR1")), expected);
        return;
    }
    const QString why = errorOf([&] { t.asInteger(QStringLiteral("INCOR1")); });
    // Both the quoted field name and the offending value must be in the message, so the bad
    // setting can be found from the text alone.
    QVERIFY2(why.contains(QLatin1String("'INCOR1'")) && why.contains(refusalNames), qPrintable(why));
}

void TestMemTable::setValueRefusesIntegerBeyondItsField()
{
    MemTable t(QStringLiteral("cdsParametrosZel"));
    t.setDeclaredFields({makeField(QStringLiteral("INCOR1"), FieldType::Integer)});
    t.createDataSet();
    t.append();
    // 1e20 is beyond even a 64-bit integer, whose limit is about 9.2e18. Here the refusal comes at
    // the write, since the field itself cannot hold the value.
    const QString why = errorOf([&] { t.setValue(QStringLiteral("INCOR1"), QStringLiteral("1e20")); });
    QVERIFY2(why.contains(QLatin1String("'INCOR1'")) && why.contains(QLatin1String("1e20")), qPrintable(why));
    QVERIFY(t.isNull(QStringLiteral("INCOR1"))); // nothing stored in its place
}

void TestMemTable::displayTextHook()
{
    MemTable t(QStringLiteral("cdsClientes"));
    t.loadPacket(customers());
    // Registered in lower case and used for NMCLIENTE, so hooks are found without regard to case.
    t.setDisplayTextHook(QStringLiteral("nmcliente"),
                         [](const MemTable&, const QVariant& v) { return v.toString().toUpper(); });
    QCOMPARE(t.displayText(QStringLiteral("NMCLIENTE")), QStringLiteral("ANA"));
    QCOMPARE(t.asString(QStringLiteral("NMCLIENTE")), QStringLiteral("Ana")); // stored value unchanged
    QCOMPARE(t.displayText(QStringLiteral("NRCLIENTE")), QStringLiteral("1"));
    // visibleRowIndex() turns a position in the view, counted from 0, into the row index that
    // rowDisplayText() expects. A row can thus be shown without moving the cursor.
    QCOMPARE(t.rowDisplayText(t.visibleRowIndex(1), 0), QStringLiteral("O'BRIEN"));
}

void TestMemTable::modelFollowsTable()
{
    MemTable t(QStringLiteral("cdsClientes"));
    MemTableModel m(&t);
    // Attached before the load, so the change from a closed table to six rows is checked as well.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.loadPacket(customers());
    // Hiding a field takes its column out of the model, leaving two of three.
    t.fieldDef(QStringLiteral("IDATIVO")).visible = false;
    t.loadPacket(customers()); // visibility survives a reload
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.fieldOfColumn(1), QStringLiteral("NRCLIENTE"));

    // The spies start after the loads, so the counts below hold only what the following steps
    // cause.
    QSignalSpy current(&m, &MemTableModel::currentRowChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);

    // The model counts rows from 0 and the table from 1: row 3 is record 4, and the next() below
    // reports row 4.
    m.setCurrentRow(3); // view → table
    QCOMPARE(t.recNo(), 4);
    t.next(); // table → view
    QCOMPARE(current.last().at(0).toInt(), 4);

    t.edit();
    t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Bia"));
    t.post();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m.data(m.index(4, 0)).toString(), QStringLiteral("Bia"));

    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);
    // The expression and the switch are two calls, so the test asks for at least one reset and not
    // for an exact number.
    QVERIFY(reset.size() >= 1);
    QCOMPARE(m.rowCount(), 3);

    // An explicit list of field, title and width replaces the columns taken from the visible
    // fields.
    m.setColumns({{QStringLiteral("NRCLIENTE"), QStringLiteral("Número"), 60}});
    QCOMPARE(m.columnCount(), 1);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número"));
    // The first row behind the filter is customer 2, and column 0 is now the number.
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("2"));
}

// Appending and deleting are single rows announced before the table changes;
// only replacing the rows is a reset.
void TestMemTable::modelAnnouncesRowChanges()
{
    MemTable t(QStringLiteral("cdsClientes"));
    MemTableModel m(&t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.loadPacket(customers());
    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);

    // Created after the filter is on, because switching it on is a reset and would spoil the final
    // count of 0.
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    // The count the model gives while the insertion is announced must still be the old one.
    int rowsWhenAnnounced = -1;
    // A view may ask for the count during this signal. If the table had already grown, the view
    // would place the new row wrongly.
    connect(&m, &QAbstractItemModel::rowsAboutToBeInserted, this, [&] { rowsWhenAnnounced = m.rowCount(); });

    t.append();
    t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Nova"));
    t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("S"));
    t.post();
    QCOMPARE(inserted.size(), 1);
    // Argument 1 of the signal is the first new row counted from 0, so 3 is the place right after
    // the three shown rows.
    QCOMPARE(inserted.first().at(1).toInt(), 3);
    QCOMPARE(rowsWhenAnnounced, 3);
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.data(m.index(3, 0)).toString(), QStringLiteral("Nova"));

    t.append(); // behind the filter: nothing shown changes
    t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("N"));
    t.post();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(m.rowCount(), 4);

    // The first shown row is O'Brien. Removing it reports row 0 and brings the name full of quotes
    // to the top.
    t.first();
    t.remove();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 0);
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("X' OR 'A' = 'A"));

    t.edit(); // out of the filter's sight
    t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("N"));
    // To the view this is a removal, although the table still holds the row. Customer 6 and Nova
    // stay in sight.
    t.post();
    QCOMPARE(removed.size(), 2);
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Ana"));
    QCOMPARE(reset.size(), 0);

    t.emptyDataSet();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(m.rowCount(), 0);
}

// Marking every row of a board: the view hears one change of the rows
// edited and the current row's event runs once, after the last edit.
void TestMemTable::bulkEditReportsOnceAtTheEnd()
{
    MemTable t(QStringLiteral("cdsClientes"));
    MemTableModel m(&t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.loadPacket(customers());
    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);
    // The cursor starts on the third shown row and ends on the second, so there is one real move
    // to report at the end.
    t.last();

    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy current(&m, &MemTableModel::currentRowChanged);
    QStringList seenByHook;
    t.onAfterScroll = [&](MemTable& table) { seenByHook << table.asString(QStringLiteral("NMCLIENTE")); };

    t.bulkEdit([&] {
        t.bulkEdit([&] { // nested: reported at the outer end
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                // The three shown rows get 101, 102 and 103.
                t.setValue(QStringLiteral("NRCLIENTE"), 100 + t.recNo());
                t.post();
            }
        });
        // The inner call has ended but the outer one has not, so the reports must still be held
        // back. A failing check in here leaves the lambda, not the test function.
        QVERIFY(t.inBulkEdit());
        t.setRecNo(2);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(seenByHook.size(), 0);
    });
    QVERIFY(!t.inBulkEdit());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), m.index(0, 0));
    // One range covers the three edited rows and all three columns, from the first cell to this
    // last one.
    QCOMPARE(changed.first().at(1).toModelIndex(), m.index(2, 2));
    QCOMPARE(reset.size(), 0);
    // The walk through the rows passed several positions, but the hook sees the final one, set by
    // setRecNo(2).
    QCOMPARE(seenByHook, QStringList{QStringLiteral("X' OR 'A' = 'A")});
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.last().at(0).toInt(), 1);
    QCOMPARE(m.data(m.index(2, 1)).toString(), QStringLiteral("103"));

    // Nothing edited, nothing moved: nothing to tell.
    t.bulkEdit([] {});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(seenByHook.size(), 1);
}

// A row that leaves the filter (or comes, or is deleted) in a bulk edit:
// the view is told of one reset, announced before the first such change.
void TestMemTable::bulkEditThatMovesRowsIsOneReset()
{
    MemTable t(QStringLiteral("cdsClientes"));
    MemTableModel m(&t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.loadPacket(customers());
    t.setFilter(QStringLiteral("IDATIVO = 'S'"));
    t.setFiltered(true);

    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QList<int> rowsWhenAnnounced;
    // Records how many rows the table shows when the reset is announced. The 3 expected below
    // means that none had left yet.
    connect(&m, &QAbstractItemModel::modelAboutToBeReset, this, [&] { rowsWhenAnnounced << t.recordCount(); });

    t.bulkEdit([&] {
        t.first();
        t.edit();
        t.setValue(QStringLiteral("NRCLIENTE"), 7); // stays shown
        t.post();
        // There is no next() in the loop: post() takes the row out of the view and the cursor
        // falls on the following one. A next() would skip a row. With no row left the table is at
        // eof and the loop ends.
        while (!t.eof()) { // every shown row leaves
            t.edit();
            t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("N"));
            t.post();
        }
        t.append();
        t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("Nova"));
        t.setValue(QStringLiteral("IDATIVO"), QStringLiteral("S"));
        t.post();
    });
    QCOMPARE(rowsWhenAnnounced, QList<int>{3});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(removed.size(), 0);
    // The first edit alone would be reported as changed data; the reset already makes the view
    // read everything again, so it is not sent separately.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Nova"));
}

void TestMemTable::bulkEditFailureStillClosesTheReports()
{
    MemTable t(QStringLiteral("cdsClientes"));
    MemTableModel m(&t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.loadPacket(customers());
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    int hookRuns = 0;
    t.onAfterScroll = [&](MemTable&) { ++hookRuns; };

    // errorOf() stands outside bulkEdit(), so the exception has to pass through it. On the way
    // bulkEdit() must send the held reports and leave bulk mode.
    const QString error = errorOf([&] {
        t.bulkEdit([&] {
            t.last();
            t.remove();
            // remove() leaves the table in browse state, so this write throws after a row is
            // already gone.
            t.setValue(QStringLiteral("NMCLIENTE"), QStringLiteral("x")); // not in edit state
        });
    });
    QCOMPARE(error, QStringLiteral("A tabela cdsClientes não está em edição ou inserção."));
    QVERIFY(!t.inBulkEdit());
    // The removal is not undone by the error. The view must hear of it, or it would go on showing
    // six rows over a table of five.
    QCOMPARE(reset.size(), 1);
    QCOMPARE(m.rowCount(), 5);
    // The removed row was the current one, so the hook still runs, and once, in spite of the
    // failure.
    QCOMPARE(hookRuns, 1);
}

QTEST_MAIN(TestMemTable)
#include "tst_memtable.moc"
