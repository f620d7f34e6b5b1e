// Where the connection comes from, how a new one is set up, what its error
// texts show, and which statement variant a SQL storage puts in its query.
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using platform::DbProduct;

// Exercises the choice of a connection string, the session set-up, the masking of error texts and
// the pick of a SQL text per database product. Each test gets its own temporary host folder and an
// unset DELIVERY_CONNECTION from init(), and cleanup() undoes both, so no row sees another's
// settings. The string tests put a ZEL.INI into that folder with writeIni() and ask Geralzel for
// the result: the environment comes first, then the file, then the demo database. The remaining
// tests open real SQLite files in the same folder, apart from the server connection and the
// unopened one used to compare variants.
class TstSupportConnection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void connectionStringFallback();
    void connectionStringFromIni_data();
    void connectionStringFromIni();
    void iniInAnyEncodingAnEditorSaves_data();
    void iniInAnyEncodingAnEditorSaves();
    void iniWithoutAUsableConnectionRefusesToStart_data();
    void iniWithoutAUsableConnectionRefusesToStart();
    void demoOnlyWhenNothingNamesADatabase_data();
    void demoOnlyWhenNothingNamesADatabase();
    void sessionSetUpOnSqlite();
    void errorTextShowsDatabaseNotCredentials();
    void storageVariantPerProduct_data();
    void storageVariantPerProduct();
    void storageFillsQueryOnFirstOpen();

private:
    void writeIni(const QByteArray& text);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSupportConnection::init()
{
    // Assigning a new directory destroys the previous one and its files, so a ZEL.INI from an
    // earlier row cannot linger.
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setHostExecutableOverride(m_dir->path(), QStringLiteral("ZelHost"));
    qunsetenv("DELIVERY_CONNECTION");
}

void TstSupportConnection::cleanup()
{
    qunsetenv("DELIVERY_CONNECTION");
    platform::setHostExecutableOverride({});
}

void TstSupportConnection::writeIni(const QByteArray& text)
{
    // WriteOnly truncates, so a second call in the same test replaces the first file. The QFile
    // closes at the end of the function, which puts the bytes on disk before anyone reads them. A
    // failed QVERIFY here leaves only this helper, not the test that called it.
    QFile f(m_dir->filePath(QStringLiteral("ZEL.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void TstSupportConnection::connectionStringFallback()
{
    // With neither file nor variable, the demo path hangs off the overridden host folder.
    const QString demo = m_dir->path() + QStringLiteral("/Dados/demo.db");
    QCOMPARE(Geralzel::demoDatabasePath(), demo);
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), QStringLiteral("Provider=SQLite;Data Source=") + demo);

    // The quotes around the value belong to the file's syntax and must not reach the connection
    // string.
    writeIni("[Conexao]\nString=\"Provider=SQLite;Data Source=/lojas/loja1.db\"\n");
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), QStringLiteral("Provider=SQLite;Data Source=/lojas/loja1.db"));

    // ZEL.INI still names loja1.db at this point, so this shows that the variable wins over the
    // file.
    qputenv("DELIVERY_CONNECTION", "Provider=SQLite;Data Source=/tmp/outra.db");
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), QStringLiteral("Provider=SQLite;Data Source=/tmp/outra.db"));

    // A setting of blanks is no setting: the file's is read, and an empty
    // one there refuses the start rather than open the demo.
    qputenv("DELIVERY_CONNECTION", "  ");
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), QStringLiteral("Provider=SQLite;Data Source=/lojas/loja1.db"));
    writeIni("[Conexao]\nString=\n");
    QVERIFY_THROWS_EXCEPTION(platform::EDatabaseError, Geralzel::_GetStringConexZel(QString()));
}

namespace {

// Writes each UTF-16 unit as two bytes: ã (U+00E3) gives E3 00 in little endian and 00 E3 in big
// endian. No byte order mark is added; a caller that wants one puts it in front.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char hi = char(u >> 8), lo = char(u & 0xff);
        // The explicit length of 1 matters: hi and lo are single bytes with no terminator, and hi
        // is zero for the ASCII letters.
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

// The ã makes a wrong decoding visible: it is one byte, E3, in Latin-1 but two, C3 A3, in UTF-8. A
// pure ASCII path would read the same in both.
const QString kLoja = QStringLiteral("Provider=SQLite;Data Source=/lojas/São Paulo.db");

} // namespace

void TstSupportConnection::iniInAnyEncodingAnEditorSaves_data()
{
    QTest::addColumn<QByteArray>("file");
    const QString text = QStringLiteral("[Conexao]\r\nString=\"%1\"\r\n").arg(kLoja);
    QTest::newRow("UTF-16 LE with its mark") << QByteArray("\xFF\xFE") + utf16(text, false);
    QTest::newRow("UTF-16 BE with its mark") << QByteArray("\xFE\xFF") + utf16(text, true);
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-8 without a mark") << text.toUtf8();
    // An E3 followed by the letter o is not valid UTF-8, so this row passes only if the reader
    // falls back to a one-byte code page.
    QTest::newRow("code page") << text.toLatin1();
}

void TstSupportConnection::iniInAnyEncodingAnEditorSaves()
{
    QFETCH(QByteArray, file);
    writeIni(file);
    // The same string must come back from all the encodings, without the quotes, the mark or the
    // carriage return.
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), kLoja);
}

void TstSupportConnection::iniWithoutAUsableConnectionRefusesToStart_data()
{
    QTest::addColumn<QByteArray>("file");
    // A fragment of the message that tells the two kinds of refusal apart: the file could not be
    // read, or it was read and the setting is missing.
    QTest::addColumn<QString>("why");
    const QString text = QStringLiteral("[Conexao]\r\nString=%1\r\n").arg(kLoja);
    // Without the mark, a zero byte follows each ASCII letter; the file must be refused and not
    // taken for one that lacks the setting.
    QTest::newRow("UTF-16 without its mark") << utf16(text, false) << "não pôde ser lido";
    QTest::newRow("not text") << QByteArray::fromHex("7f454c4602010100000000000000000003003e00") << "não pôde ser lido";
    // Seven bytes: the two of the mark and five more, so the last unit has only its first half.
    QTest::newRow("UTF-16 cut in half a character") << QByteArray::fromHex("fffe5b0043006f") << "não pôde ser lido";
    QTest::newRow("no String") << QByteArray("[Conexao]\nTimeout=30\n") << "falta";
    // The section name is matched without regard to case, and an empty value is not filled from
    // the lines that follow it.
    QTest::newRow("empty String") << QByteArray("[CONEXAO]\nString=\n[Http]\nCaFile=ca.pem\n") << "falta";
    QTest::newRow("empty quotes") << QByteArray("[conexao]\nString=\"\"\n") << "falta";
    QTest::newRow("misspelt key") << QByteArray("[Conexao]\nStrng=Provider=SQLite;Data Source=/lojas/a.db\n")
                                  << "falta";
    // The section is there but empty. A String under [Geral] does not stand in for the one under
    // [Conexao].
    QTest::newRow("String in another section")
        << QByteArray("[Conexao]\n[Geral]\nString=Provider=SQLite;Data Source=/x.db\n") << "falta";
}

void TstSupportConnection::iniWithoutAUsableConnectionRefusesToStart()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    writeIni(file);
    const QString ini = m_dir->filePath(QStringLiteral("ZEL.INI"));
    QString message;
    // Caught by hand because the message is needed afterwards. QFAIL returns from the test and
    // throws nothing, so the handler cannot swallow it.
    try {
        Geralzel::_GetStringConexZel(QString());
        QFAIL("the start went on");
    } catch (const platform::EDatabaseError& e) {
        message = e.message();
    }
    // The message has to lead the reader to the spot: the full path of the file, the section, the
    // key and the reason.
    QVERIFY2(message.contains(ini) && message.contains(QStringLiteral("[Conexao]"))
                 && message.contains(QStringLiteral("String")) && message.contains(why),
             qPrintable(message));

    // The data service never opens, and no demo store is made for the shift.
    platform::Connection c(QStringLiteral("adcControlEntradaSaida"));
    // The hook runs inside open(), so the refusal must travel out through open() and leave the
    // connection closed.
    c.beforeConnect = [](platform::Connection& conn) {
        conn.setConnectionString(Geralzel::_GetStringConexZel(QString()));
    };
    QVERIFY_THROWS_EXCEPTION(platform::EDatabaseError, c.open());
    QVERIFY(!c.connected());
    QVERIFY(!QFileInfo::exists(Geralzel::demoDatabasePath()));
}

void TstSupportConnection::demoOnlyWhenNothingNamesADatabase_data()
{
    QTest::addColumn<bool>("withIni");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QString>("expected");
    // A placeholder: the data function runs before init() creates the row's folder, so the real
    // demo path is not known yet. The test swaps it in.
    const QString demo = QStringLiteral("demo");
    QTest::newRow("no ZEL.INI") << false << QByteArray() << QByteArray() << demo;
    // An empty file names no database and so leads to the demo. An empty String under [Conexao]
    // does not: that one refuses the start.
    QTest::newRow("empty ZEL.INI") << true << QByteArray() << QByteArray() << demo;
    QTest::newRow("other settings only") << true << QByteArray("[Http]\nCaFile=integrador-ca.pem\n") << QByteArray()
                                         << demo;
    // A section header behind a semicolon is a comment and does not count as a [Conexao] section.
    QTest::newRow("comment only") << true << QByteArray("; [Conexao]\n") << QByteArray() << demo;
    // The environment names the database: the file is not needed for it.
    QTest::newRow("environment over an unreadable file")
        << true << QByteArray::fromHex("000102") << QByteArray("Provider=SQLite;Data Source=/tmp/outra.db")
        << "Provider=SQLite;Data Source=/tmp/outra.db";
}

void TstSupportConnection::demoOnlyWhenNothingNamesADatabase()
{
    QFETCH(bool, withIni);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, environment);
    QFETCH(QString, expected);
    if (withIni)
        writeIni(file);
    // An empty column leaves the variable unset, as init() left it.
    if (!environment.isEmpty())
        qputenv("DELIVERY_CONNECTION", environment);
    // Resolved here, after init() has set the host folder that the path depends on.
    if (expected == u"demo")
        expected = QStringLiteral("Provider=SQLite;Data Source=") + Geralzel::demoDatabasePath();
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), expected);
}

void TstSupportConnection::connectionStringFromIni_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");
    // The comma in srv,1433 and the semicolons are part of the value. An INI reader such as
    // QSettings would split the unquoted form at the comma, which is what the second row guards
    // against.
    const QString ado = QStringLiteral("Provider=SQLOLEDB;Data Source=srv,1433;Initial Catalog=loja;User ID=zel");
    QTest::newRow("quoted") << QByteArray("String=\"" + ado.toLatin1() + "\"") << ado;
    QTest::newRow("unquoted with comma") << QByteArray("String=" + ado.toLatin1()) << ado;
    QTest::newRow("odbc") << QByteArray("String=DRIVER={SQLite3};Database=/x/y.db")
                          << QStringLiteral("DRIVER={SQLite3};Database=/x/y.db");
    // Byte for byte as written: no escapes inside quotes, the file's own encoding.
    QTest::newRow("quoted with backslashes")
        << QByteArray("String=\"Provider=SQLOLEDB;Data Source=srv\\inst;User ID=zel;Password=a\\bc\\\"\"")
        << QStringLiteral("Provider=SQLOLEDB;Data Source=srv\\inst;User ID=zel;Password=a\\bc\\\"");
    // The hex escape ends at the o because that is no hex digit. With a letter from a to f after
    // it, the compiler would read that letter as part of the escape.
    QTest::newRow("windows-1252 file") << QByteArray("String=Provider=SQLite;Data Source=/lojas/S\xE3o Paulo.db")
                                       << QStringLiteral("Provider=SQLite;Data Source=/lojas/São Paulo.db");
    QTest::newRow("utf-8 file, quoted") << QByteArray("String=\"Provider=SQLite;Data Source=/lojas/S\xC3\xA3o.db\"")
                                        << QStringLiteral("Provider=SQLite;Data Source=/lojas/São.db");
    // The test writes this text below a [Conexao] header, so X=1 belongs to that section, [Outra]
    // interrupts it and a second [Conexao] resumes it. The key is found there although it is in
    // lower case with blanks around the equals sign.
    QTest::newRow("other section ignored")
        << QByteArray("X=1\n[Outra]\nString=nada\n[Conexao]\nstring = " + ado.toLatin1()) << ado;
}

void TstSupportConnection::connectionStringFromIni()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    // A String under [Geral] comes first in each row, so a reader that ignores sections would
    // return "outra".
    writeIni("[Geral]\nString=outra\n[Conexao]\n" + line + "\n");
    QCOMPARE(Geralzel::_GetStringConexZel(QString()), expected);
}

void TstSupportConnection::sessionSetUpOnSqlite()
{
    platform::Connection c(QStringLiteral("adcTeste"));
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_dir->filePath("s.db")));
    c.setCreateIfMissing(true);
    // foreign_keys applies to one connection and is not stored in the database, so the set-up
    // belongs in a hook that runs on connecting.
    c.afterConnect = [](platform::Connection& conn) { Zel_vortane::SetADODBSession(conn); };
    c.open();
    // Reads over the connection under test, since a second one would show its own foreign_keys
    // value. A failed query gives an empty string, which then fails the comparison.
    const auto pragma = [&](const char* name) {
        QSqlQuery q(c.database());
        if (!q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) || !q.next())
            return QString();
        return q.value(0).toString();
    };
    // A database in memory cannot use WAL, so this check depends on the connection being to a
    // file.
    QCOMPARE(pragma("journal_mode"), QStringLiteral("wal"));
    QCOMPARE(pragma("foreign_keys"), QStringLiteral("1"));
}

void TstSupportConnection::errorTextShowsDatabaseNotCredentials()
{
    // A real SQLite connection and a real driver error.
    const QString file = m_dir->filePath(QStringLiteral("erro.db"));
    platform::Connection c(QStringLiteral("adcTeste"));
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
    c.setCreateIfMissing(true);
    c.open();
    platform::Query q(c, QStringLiteral("adqErro"));
    q.setSql(QStringLiteral("SELECT * FROM TABELA_INEXISTENTE"));
    try {
        q.open();
        QFAIL("the statement should fail");
    } catch (const std::exception& e) {
        const QString text = Zel_vortane::ADOExceptionMessage(e, c, QString());
        QVERIFY2(text.contains(QStringLiteral("TABELA_INEXISTENTE")), qPrintable(text));
        // The line naming product and file must close the text, with nothing after it.
        QVERIFY2(text.endsWith(QStringLiteral("\nBanco: SQLite - ") + file), qPrintable(text));
    }

    // A server connection with credentials: neither the user nor the
    // password shows, even when the error itself quotes them.
    platform::Connection s(QStringLiteral("adcServidor"));
    s.setConnectionString(QStringLiteral(
        "Provider=SQLOLEDB.1;Data Source=srvloja;Initial Catalog=LOJA;User ID=zeladm;Password=Segr3do!x"));
    // The connection need not be open for its text to be built: product, server and credentials
    // are known from the connection string.
    try {
        s.open();
    } catch (const std::exception&) {
        // no server here; the text below is what matters
    }
    const std::runtime_error quoting("Login failed for user 'zeladm' (Password=Segr3do!x)");
    // The same credentials in capitals, as a server may echo them; masking that respects case
    // would let these through.
    const std::runtime_error shouting("Login failed for user 'ZELADM' (senha SEGR3DO!X)");
    for (const QString& text : {Zel_vortane::ADOExceptionMessage(quoting, s, QString()),
                                Zel_vortane::ADOExceptionMessage(quoting, s, QStringLiteral("detalhe")),
                                Zel_vortane::ADOExceptionMessage(shouting, s, QString())}) {
        // Looks for part of the password, without the !x, so that a replacement which stops at the
        // punctuation is noticed too.
        QVERIFY2(!text.contains(QStringLiteral("Segr3do"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("zeladm"), Qt::CaseInsensitive), qPrintable(text));
        // Masking must leave the useful parts: the driver's own words, the product and the server
        // name.
        QVERIFY2(text.contains(QStringLiteral("Login failed")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nBanco: SQL Server")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("srvloja")), qPrintable(text));
    }
}

void TstSupportConnection::storageVariantPerProduct_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("withOwnText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sql server") << int(DbProduct::SqlServer) << true << "MSSQL";
    QTest::newRow("oracle") << int(DbProduct::Oracle) << true << "ORACLE";
    QTest::newRow("sqlite own") << int(DbProduct::SQLite) << true << "SQLITE";
    // An empty SQLite text means there is none, and the SQL Server text stands in. PostgreSQL
    // follows the same rule below.
    QTest::newRow("sqlite without own") << int(DbProduct::SQLite) << false << "MSSQL";
    // An unrecognised product gets the SQL Server text even when all the others are supplied.
    QTest::newRow("unknown") << int(DbProduct::Unknown) << true << "MSSQL";
    QTest::newRow("postgresql own") << int(DbProduct::PostgreSQL) << true << "POSTGRES";
    QTest::newRow("postgresql without own") << int(DbProduct::PostgreSQL) << false << "MSSQL";
}

void TstSupportConnection::storageVariantPerProduct()
{
    QFETCH(int, product);
    QFETCH(bool, withOwnText);
    QFETCH(QString, expected);
    platform::Connection c;
    platform::Query q(c, QStringLiteral("adqTeste"));
    // Building the storage already puts the SQL Server text into q. The connection is never
    // opened, so statementFor() is asked about each product directly.
    const Adosqlstorage::TADOSqlStorage storage(q, "MSSQL", "ORACLE", withOwnText ? "SQLITE" : "",
                                                withOwnText ? "POSTGRES" : "");
    QCOMPARE(storage.statementFor(DbProduct(product)), expected);
    // Until it opens, the query holds the SQL Server text.
    QCOMPARE(q.sql(), QStringLiteral("MSSQL"));
}

void TstSupportConnection::storageFillsQueryOnFirstOpen()
{
    platform::Connection c(QStringLiteral("adcTeste"));
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_dir->filePath("v.db")));
    c.setCreateIfMissing(true);
    c.open();
    platform::Query withOwn(c, QStringLiteral("adqProprio"));
    platform::Query withoutOwn(c, QStringLiteral("adqSemProprio"));
    // The SQL Server and Oracle texts would not run on SQLite.
    const Adosqlstorage::TADOSqlStorage a(withOwn, "SELECT TOP 1 'mssql' AS V", "SELECT 'oracle' AS V FROM DUAL",
                                          "SELECT 'sqlite' AS V");
    // No SQLite text is given here. The SQL Server one leaves out TOP so that SQLite can run it as
    // the fallback; the Oracle one would fail for lack of a DUAL table.
    const Adosqlstorage::TADOSqlStorage b(withoutOwn, "SELECT 'mssql' AS V", "SELECT 'oracle' AS V FROM DUAL");
    // The text is swapped during open(), when the product is known. Had the SQL Server text
    // stayed, SQLite would reject its TOP clause.
    withOwn.open();
    QCOMPARE(withOwn.fieldAsString("V"), QStringLiteral("sqlite"));
    withoutOwn.open();
    QCOMPARE(withoutOwn.fieldAsString("V"), QStringLiteral("mssql"));
}

QTEST_GUILESS_MAIN(TstSupportConnection)
#include "tst_support_connection.moc"
