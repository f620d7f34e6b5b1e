// Control characters in outside text: printed texts lose them (a line break
// becomes a blank), log lines show them escaped, and nothing else changes.
#include "platform/CodePage.h"
#include "platform/ControlCharacters.h"
#include "tests/support/HostileText.h"

#include <QTest>

// Runs tables of text through printable, escapeControls and printableLines and compares each
// result exactly. A slot ending in _data fills the rows, and QtTest then calls the slot of the
// same name once per row, where QFETCH finds the columns by their names. The code page is
// process-wide state set before the first test, and the byte comparison relies on it.
class TstControlCharacters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setCodePageName(QStringLiteral("windows-1252")); }

    void hostileValues_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<QString>("noLog");
        for (const HostileText& h : hostileTexts())
            QTest::newRow(h.nome) << h.valor << h.impresso << h.noLog;
        // The loop yields 33 characters, NUL included. LF (0x0A) and CR (0x0D) are parted by 0x0B
        // and 0x0C, so they print as two blanks.
        QTest::newRow("every C0 and DEL")
            <<
            [] {
                QString s;
                for (ushort u = 0; u < 0x20; ++u)
                    s += QChar(u);
                return s + QChar(0x7F);
            }()
            << QStringLiteral("  ") // LF, and CR (not followed by LF)
            << QStringLiteral("\\x00\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n\\x0B\\x0C\\r\\x0E\\x0F"
                              "\\x10\\x11\\x12\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1A\\x1B\\x1C\\x1D\\x1E\\x1F\\x7F");
        // Here \\n is a typed backslash and an n, not a line feed. Backslashes are not doubled, so
        // a log line can't tell this text from an escaped line feed.
        QTest::newRow("blank and backslash stay")
            << QStringLiteral(" a\\n ") << QStringLiteral(" a\\n ") << QStringLiteral(" a\\n ");
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void hostileValues()
    {
        QFETCH(QString, valor);
        QFETCH(QString, impresso);
        QFETCH(QString, noLog);
        QCOMPARE(platform::printable(valor), impresso);
        QCOMPARE(platform::escapeControls(valor), noLog);
    }

    // What survives keeps its bytes in the printer's code page.
    void accentsKeepTheirBytes()
    {
        // Depends on the accented text staying last in hostileTexts(); byte \x80 is the euro sign
        // in windows-1252.
        QCOMPARE(platform::toCodePage(platform::printable(hostileTexts().constLast().valor)),
                 QByteArray("Jo\xe3o Ara\xfajo, S\xe3o Paulo \xe7\xe9\xea\xf4 \x80"));
    }

    void printableLines_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("line feeds kept") << QStringLiteral("a\nb\n") << QStringLiteral("a\nb\n");
        QTest::newRow("CR LF becomes LF") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone CR is a blank") << QStringLiteral("a\rb\n") << QStringLiteral("a b\n");
        QTest::newRow("NUL does not end the text")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b\nTOTAL\n") << QStringLiteral("ab\nTOTAL\n");
        // Only the control character goes: the p after ESC and the V after 0x1D stay as text.
        QTest::newRow("ESC dropped in every line") << QStringLiteral("\x1bpx\n\x1d"
                                                                     "V\x01y")
                                                   << QStringLiteral("px\nVy");
        QTest::newRow("empty lines kept") << QStringLiteral("\n\n") << QStringLiteral("\n\n");
    }

    void printableLines()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(platform::printableLines(texto), esperado);
    }
};

// Starts a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstControlCharacters)
#include "tst_controlcharacters.moc"
