// Regional formats, number and date patterns, the outgoing code page, the host folder.
#include "platform/CodePage.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"

#include <QtTest>

using namespace platform;

// Pins down the exact text and bytes the platform functions give for numbers, dates, the outgoing
// code page and host paths. A slot ending in _data fills a table, and the slot of the same name
// without the suffix runs once per row, fetching the columns by name. The regional formats, the
// code page name and the host override are shared state that outlives a test. init() puts the
// fallback formats back before a test, while the tests that change the other two undo it
// themselves.
class TestFormats : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row. otherRegion()
    // leaves a point as decimal separator behind, and this keeps that from reaching the next test.
    void init() { setRegionalFormats(fallbackRegionalFormats()); }

    // Tests run under LC_ALL=C.UTF-8: no regional settings, so the fallback applies.
    void cLocaleFallsBack()
    {
        if (QLocale::system().language() != QLocale::C)
            QSKIP("system locale is not C");
        const RegionalFormats f = fallbackRegionalFormats();
        QCOMPARE(f.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(f.longTimeFormat, QStringLiteral("HH:mm:ss"));
        QCOMPARE(f.decimalSeparator, QChar(u','));
    }

    void dateTimeTexts_data()
    {
        QTest::addColumn<QDateTime>("dt");
        QTest::addColumn<QString>("text");
        QTest::newRow("with time") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)) << "05/03/2024 09:07:03";
        // At exactly 00:00:00 the time part is dropped; the next row shows that one second past
        // midnight brings it back in full.
        QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << "31/12/2024";
        QTest::newRow("just after midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1)) << "31/12/2024 00:00:01";
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void dateTimeTexts()
    {
        QFETCH(QDateTime, dt);
        QFETCH(QString, text);
        QCOMPARE(dateTimeToStr(dt), text);
    }

    void formatFloat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two places") << "0.00" << 12.5 << "12,50";
        // The double nearest to 2.675 lies slightly below it, so rounding the exact binary value
        // would give 2,67. The expected 2,68 needs rounding on the decimal digits.
        QTest::newRow("half up") << "0.00" << 2.675 << "2,68";
        QTest::newRow("half away from zero") << "0.00" << -2.675 << "-2,68";
        // In decimal this is 1.575, but the product of the two doubles falls just under the half.
        // It must still round up to 1,58.
        QTest::newRow("product half") << "0.00" << 10.5 * 0.15 << "1,58";
        QTest::newRow("three places") << "0.000" << 1.0005 << "1,001";
        QTest::newRow("zero") << "0.00" << 0.0 << "0,00";
        // A value that rounds to zero loses its minus sign: 0,00 and not -0,00.
        QTest::newRow("tiny negative") << "0.00" << -0.001 << "0,00";
        // Rounding up runs through both nines and adds an integer digit, one more than the pattern
        // spells out.
        QTest::newRow("carry") << "0.00" << 9.995 << "10,00";
        QTest::newRow("optional digits") << "#########0.00" << 1234567.891 << "1234567,89";
        // The pattern has four integer places and the value six; the extra digits are written, not
        // cut.
        QTest::newRow("short pattern wide value") << "###0.00" << 123456.0 << "123456,00";
        QTest::newRow("below one") << "###0.00" << 0.5 << "0,50";
        // In a pattern the comma and the point are markers, not output: they come out as the
        // regional thousands and decimal separators, here a point and a comma.
        QTest::newRow("thousands") << "#,##0.00" << 1234567.5 << "1.234.567,50";
        QTest::newRow("optional fraction") << "0.##" << 1.5 << "1,5";
        // Half goes away from zero; rounding half to even would give 2.
        QTest::newRow("integer") << "0" << 2.5 << "3";
        QTest::newRow("literal") << "\"R$ \"0.00" << 3.0 << "R$ 3,00";
        // The part after the semicolon serves negative values and formats the magnitude, so -4
        // shows parentheses and no minus sign.
        QTest::newRow("sections") << "0.00;(0.00)" << -4.0 << "(4,00)";
    }
    void formatFloat()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        // The namespace must be spelled out: inside the class the slot of the same name hides the
        // free function.
        QCOMPARE(platform::formatFloat(pattern, value), text);
    }

    void floatToStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integral") << 7.0 << "7";
        QTest::newRow("fraction") << 12.5 << "12,5";
        // The sum is 0.30000000000000004 when written with 17 digits; it has to be cut to fewer
        // significant digits to read 0,3.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("negative") << -1.25 << "-1,25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large") << 1e20 << "1E20";
        QTest::newRow("small") << 0.00001 << "0,00001";
        // The switch to exponent form lies between this value and the row above, which is still
        // written out as 0,00001.
        QTest::newRow("smaller") << 0.000001 << "1E-6";
    }
    void floatToStr()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(platform::floatToStr(value), text);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "dd/mm/yyyy"
                              << "05/03/2024";
        // Straight after hours, mm means minutes: 07 here, where the month would give 03. nn means
        // minutes wherever it stands in these patterns.
        QTest::newRow("minutes after hours") << "hh:mm:ss"
                                             << "14:07:09";
        QTest::newRow("file stamp") << "yyyymmdd_hhnnss"
                                    << "20240305_140709";
        QTest::newRow("upper case") << "DD/MM/YY HH:NN"
                                    << "05/03/24 14:07";
        QTest::newRow("millis and literal") << "hh:nn:ss.zzz 'h'"
                                            << "14:07:09.045 h";
        QTest::newRow("short forms") << "d/m/yyyy h:n"
                                     << "5/3/2024 14:7";
        // The am/pm marker also changes hh to the twelve-hour clock, so 14 becomes 02.
        QTest::newRow("twelve hour") << "hh:nn am/pm"
                                     << "02:07 pm";
        QTest::newRow("c") << "c"
                           << "05/03/2024 14:07:09";
    }
    void formatDateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        // Day 5, month 3 and minute 7 all differ, so a month written in place of minutes shows up.
        // The 45 milliseconds check the padding of zzz to 045.
        const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
        QCOMPARE(platform::formatDateTime(pattern, dt), text);
    }

    void otherRegion()
    {
        setRegionalFormats({QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH.mm.ss"), QChar(u'.'), QChar(u',')});
        QCOMPARE(platform::formatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
        QCOMPARE(platform::floatToStr(2.5), QStringLiteral("2.5"));
        // The slash and colon stand for the regional separators, taken from yyyy-MM-dd and
        // HH.mm.ss. The order of the parts stays the pattern's own.
        QCOMPARE(
            platform::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDateTime(QDate(2024, 3, 5), QTime(8, 1))),
            QStringLiteral("05-03-2024 08.01"));
        QCOMPARE(dateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(8, 1))), QStringLiteral("2024-03-05 08.01.00"));
    }

    void codePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "Pedido 12" << QByteArray("Pedido 12");
        QTest::newRow("latin") << "ção" << QByteArray("\xE7\xE3o");
        QTest::newRow("euro and quotes") << "€ “x” –" << QByteArray("\x80 \x93x\x94 \x96");
        // The emoji takes two UTF-16 units but must give a single question mark, hence three bytes
        // in all.
        QTest::newRow("unmappable") << QString::fromUtf8("Жa😀") << QByteArray("?a?");
    }
    void codePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(codePageName(), QStringLiteral("windows-1252"));
        QCOMPARE(toCodePage(text), bytes);
        // A replaced character cannot be read back, so rows with a question mark are checked in
        // one direction.
        if (!bytes.contains('?'))
            QCOMPARE(fromCodePage(bytes), text);
    }

    // Every byte comes back as it was, the five Windows leaves unassigned
    // (0x81, 0x8D, 0x8F, 0x90, 0x9D) too: they read as the control character
    // of the same value and are written back as that byte.
    void everyWindows1252ByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString text = fromCodePage(all);
        // One character per byte makes the index equal to the byte value, which the lookups below
        // rely on.
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x81), QChar(0x0081));
        QCOMPARE(text.at(0x9D), QChar(0x009D));
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(toCodePage(text), all);
    }

    void otherCodePage()
    {
        setCodePageName(QStringLiteral("ISO-8859-1"));
        const QByteArray latin1 = toCodePage(QStringLiteral("ção€"));
        // An empty name brings the default back. This comes before the comparisons because a
        // failing QCOMPARE leaves the function and would skip it.
        setCodePageName(QString());
        QCOMPARE(latin1, QByteArray("\xE7\xE3o?"));
        QCOMPARE(codePageName(), QStringLiteral("windows-1252"));
    }

    void hostPaths()
    {
        QCOMPARE(hostExecutableFolder(), QCoreApplication::applicationDirPath());
        // A writable folder keeps the host's data beside the executable.
        QTemporaryDir loja;
        QVERIFY(loja.isValid());
        // The trailing slash is given on purpose: the folder must come back without it, or joined
        // paths would hold a double slash.
        setHostExecutableOverride(loja.path() + QStringLiteral("/"), QStringLiteral("QRM.EXE"));
        QCOMPARE(hostExecutableFolder(), loja.path());
        QCOMPARE(hostExecutableName(), QStringLiteral("QRM.EXE"));
        // Backslashes in a relative path become slashes before it is joined to the host folder.
        QCOMPARE(hostFilePath(QStringLiteral("Dados\\LogTrk4510\\a.txt")),
                 loja.path() + QStringLiteral("/Dados/LogTrk4510/a.txt"));
        setHostExecutableOverride(QString());
        QCOMPARE(hostExecutableName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
