/*
 * Turns an ADO or ODBC connection string into a ConnectionSpec. The text is split into key and
 * value pairs, the provider or driver keys choose a builder, and the builder writes the database
 * name anew with user and password held in their own fields. Keys are compared without regard to
 * case or repeated blanks, and values are unquoted on the way in and braced again on the way out.
 * Separate helpers strip credentials from message text, tell the product from a driver name and
 * adapt a connect string to what QODBC expects.
 */
#include "ConnectionString.h"

#include "Exceptions.h"

#include <QList>
#include <QRegularExpression>
#include <QtGlobal>

namespace platform {

QString productName(DbProduct product)
{
    switch (product) {
    case DbProduct::SqlServer:
        return QStringLiteral("SQL Server");
    case DbProduct::Oracle:
        return QStringLiteral("Oracle");
    case DbProduct::SQLite:
        return QStringLiteral("SQLite");
    case DbProduct::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case DbProduct::Unknown:
        break;
    }
    return QStringLiteral("desconhecido");
}

namespace {

// Pairs stay in the order written and duplicates are kept; the lookups below decide which one
// counts.
struct Pair {
    QString key;   // as written, trimmed
    QString value; // unquoted
};

// The message quotes nothing of the string, so a password in a malformed one does not reach it.
// Being noreturn, it lets callers go on without a return after it.
[[noreturn]] void invalidConnectionString()
{
    throw EDatabaseError(QStringLiteral("Cadeia de conexão inválida."));
}

// key=value;key="va;lue";key={va;lue};…  Quotes are doubled inside quoted values.
QList<Pair> splitPairs(const QString& text)
{
    // Each round of the loop reads one pair and leaves i at the semicolon after it or at the end.
    // The first equals sign splits key from value, so PWD=a=b gives the value a=b.
    QList<Pair> pairs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Empty segments are passed over, so ";;DSN=x;" holds one pair.
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // A segment without its own equals sign is refused: in "abc;DSN=x" the semicolon at 3
        // comes before the equals sign at 7.
        if (eq < 0 || (semi >= 0 && semi < eq))
            invalidConnectionString();
        Pair p;
        p.key = text.mid(i, eq - i).trimmed();
        if (p.key.isEmpty())
            invalidConnectionString();
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
            // A brace closes with its counterpart, a quote with the same quote character.
            // Semicolons before that point belong to the value.
            const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == close) {
                    // A doubled closing character stands for one: {a}}b} gives a}b.
                    if (i + 1 < n && text[i + 1] == close) {
                        p.value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                p.value += text[i++];
            }
            if (!closed)
                invalidConnectionString();
            // After the closing quote only blanks may follow up to the semicolon; {a}b is refused
            // rather than cut short.
            while (i < n && text[i] != u';') {
                if (!text[i].isSpace())
                    invalidConnectionString();
                ++i;
            }
        } else {
            // semi was searched from the start of the pair, which suffices for a bare value since
            // it cannot hold a semicolon. It may be empty: "APP=;" yields a pair with no value.
            const qsizetype end = semi < 0 ? n : semi;
            p.value = text.mid(i, end - i).trimmed();
            i = end;
        }
        pairs.append(p);
    }
    return pairs;
}

QString normalKey(const QString& key)
{
    // simplified() also folds inner blanks, so "user  id" equals "USER ID".
    return key.simplified().toUpper();
}

QString valueOf(const QList<Pair>& pairs, std::initializer_list<const char*> keys)
{
    // The order of keys is the priority, not the order in the string; among pairs with the same
    // key the first wins. An empty value ends the search too, so callers can't tell it from a
    // missing key; hasKey can.
    for (const char* k : keys) {
        const QString wanted = QString::fromLatin1(k).toUpper();
        for (const Pair& p : pairs)
            if (normalKey(p.key) == wanted)
                return p.value;
    }
    return {};
}

bool hasKey(const QList<Pair>& pairs, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        const QString wanted = QString::fromLatin1(k).toUpper();
        for (const Pair& p : pairs)
            if (normalKey(p.key) == wanted)
                return true;
    }
    return false;
}

bool isUserKey(const QString& key)
{
    const QString k = normalKey(key);
    return k == u"UID" || k == u"USER ID" || k == u"USER" || k == u"USERNAME" || k == u"USER NAME";
}

bool isPasswordKey(const QString& key)
{
    const QString k = normalKey(key);
    return k == u"PWD" || k == u"PASSWORD";
}

// ODBC wants braces around values holding separators or edge blanks.
QString bareDriverName(QString name)
{
    name = name.trimmed();
    // One pair of braces comes off because callers add their own: "{SQLite3}" and "SQLite3" give
    // the same name.
    if (name.startsWith(u'{') && name.endsWith(u'}'))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

QString envDriver(const char* variable, const char* fallback)
{
    // A variable that is unset, blank or just "{}" leaves the fallback in place.
    const QString fromEnv = bareDriverName(qEnvironmentVariable(variable));
    return fromEnv.isEmpty() ? QString::fromLatin1(fallback) : fromEnv;
}

QString yesNo(const QString& v)
{
    // Every value not listed, the empty one included, gives "no". Where a missing key means
    // something else, as with Encrypt, the caller must test for emptiness first.
    const QString s = v.trimmed().toLower();
    if (s == u"true" || s == u"yes" || s == u"sspi" || s == u"1" || s == u"mandatory" || s == u"strict")
        return QStringLiteral("yes");
    return QStringLiteral("no");
}

QString joinDisplay(const QString& server, const QString& database)
{
    if (server.isEmpty())
        return database;
    if (database.isEmpty())
        return server;
    return server + u'/' + database;
}

// What psqlODBC is told unless the string says otherwise: booleans as
// booleans (not as characters), and no communication log, which it would
// write to a fixed folder with what it sent.
QStringList postgresDefaults(const QList<Pair>& pairs)
{
    // Tests for the key and not its value, so a setting written in the string, even an empty one,
    // keeps its default from being added.
    QStringList extra;
    if (!hasKey(pairs, {"BoolsAsChar"}))
        extra << QStringLiteral("BoolsAsChar=0");
    if (!hasKey(pairs, {"CommLog"}))
        extra << QStringLiteral("CommLog=0");
    if (!hasKey(pairs, {"Debug"}))
        extra << QStringLiteral("Debug=0");
    return extra;
}

// Plain ODBC string: credentials taken apart, the rest rebuilt as written.
ConnectionSpec odbcSpec(const QList<Pair>& pairs)
{
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QODBC");
    QString driverName;
    QString dsn;
    QStringList parts;
    // User and password leave the string here and are not put back into databaseName. With
    // duplicates the last one wins, unlike valueOf, which takes the first.
    for (const Pair& p : pairs) {
        if (isUserKey(p.key)) {
            spec.userName = p.value;
            continue;
        }
        if (isPasswordKey(p.key)) {
            spec.password = p.value;
            continue;
        }
        const QString k = normalKey(p.key);
        if (k == u"DRIVER") {
            driverName = bareDriverName(p.value);
            parts << QStringLiteral("DRIVER={%1}").arg(driverName);
            continue;
        }
        if (k == u"DSN")
            dsn = p.value;
        // splitPairs removed the quoting, so it has to be restored, or a value such as a;b would
        // break into two pairs.
        parts << p.key + u'=' + odbcBraced(p.value);
    }
    if (driverName.isEmpty() && dsn.isEmpty() && !hasKey(pairs, {"FILEDSN"}))
        invalidConnectionString();
    // A DSN's name says nothing sure of the product; the driver tells after connecting.
    spec.product = productFromDriverName(driverName);
    // Added only when the string names the driver; behind a DSN the product is still Unknown here.
    if (spec.product == DbProduct::PostgreSQL)
        parts << postgresDefaults(pairs);
    spec.databaseName = parts.join(u';') + u';';
    spec.displayName = joinDisplay(valueOf(pairs, {"SERVER", "DBQ", "HOST", "SERVERNAME"}),
                                   valueOf(pairs, {"DATABASE", "DB"}));
    // With neither server nor database named, messages show the DSN, or the driver if there is no
    // DSN.
    if (spec.displayName.isEmpty())
        spec.displayName = dsn.isEmpty() ? driverName : dsn;
    return spec;
}

ConnectionSpec sqlServerSpec(const QList<Pair>& pairs)
{
    // The connect string is built from scratch, so keys not looked up here are dropped. With no
    // driver set in the environment, Data Source=srv;Initial Catalog=shop becomes DRIVER={ODBC
    // Driver 18 for SQL Server};SERVER=srv;DATABASE=shop;Encrypt=yes;TrustServerCertificate=no;
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QODBC");
    spec.product = DbProduct::SqlServer;
    const QString server = valueOf(pairs, {"Data Source", "Server", "Address", "Addr", "Network Address"});
    const QString database = valueOf(pairs, {"Initial Catalog", "Database"});
    if (server.isEmpty())
        invalidConnectionString();
    // Both values go into one arg() call, so a %2 inside the driver name would not be taken for a
    // placeholder.
    QString odbc = QStringLiteral("DRIVER={%1};SERVER=%2;")
                       .arg(envDriver("DELIVERY_ODBC_MSSQL_DRIVER", "ODBC Driver 18 for SQL Server"),
                            odbcBraced(server));
    if (!database.isEmpty())
        odbc += QStringLiteral("DATABASE=%1;").arg(odbcBraced(database));
    const QString integrated = valueOf(pairs, {"Integrated Security", "Trusted_Connection"});
    if (!integrated.isEmpty() && yesNo(integrated) == u"yes")
        odbc += QStringLiteral("Trusted_Connection=yes;");
    // The current drivers encrypt by default; keep certificate checks unless the string says otherwise.
    const QString encrypt = valueOf(pairs, {"Encrypt", "Use Encryption for Data"});
    odbc += QStringLiteral("Encrypt=%1;").arg(encrypt.isEmpty() ? QStringLiteral("yes") : yesNo(encrypt));
    // A missing key reaches yesNo as empty text and gives "no", which leaves the certificate check
    // on.
    odbc += QStringLiteral("TrustServerCertificate=%1;")
                .arg(yesNo(valueOf(pairs, {"TrustServerCertificate", "Trust Server Certificate"})));
    const QString app = valueOf(pairs, {"Application Name", "APP"});
    if (!app.isEmpty())
        odbc += QStringLiteral("APP=%1;").arg(odbcBraced(app));
    spec.databaseName = odbc;
    spec.userName = valueOf(pairs, {"User ID", "UID", "User"});
    spec.password = valueOf(pairs, {"Password", "PWD"});
    spec.displayName = joinDisplay(server, database);
    return spec;
}

ConnectionSpec oracleSpec(const QList<Pair>& pairs)
{
    // Data Source=ORCL becomes DBQ=ORCL behind the driver name, and the same text is shown in
    // messages.
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QODBC");
    spec.product = DbProduct::Oracle;
    const QString tns = valueOf(pairs, {"Data Source", "DBQ", "Server"});
    if (tns.isEmpty())
        invalidConnectionString();
    spec.databaseName = QStringLiteral("DRIVER={%1};DBQ=%2;")
                            .arg(envDriver("DELIVERY_ODBC_ORACLE_DRIVER", "Oracle"), odbcBraced(tns));
    spec.userName = valueOf(pairs, {"User ID", "UID", "User"});
    spec.password = valueOf(pairs, {"Password", "PWD"});
    spec.displayName = tns;
    return spec;
}

ConnectionSpec sqliteSpec(const QList<Pair>& pairs)
{
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QSQLITE");
    spec.product = DbProduct::SQLite;
    // For QSQLITE this is the file itself, not a connect string, so it is neither braced nor
    // followed by a semicolon.
    spec.databaseName = valueOf(pairs, {"Data Source", "Database", "DBQ"});
    if (spec.databaseName.isEmpty())
        invalidConnectionString();
    spec.displayName = spec.databaseName;
    return spec;
}

} // namespace

// ODBC wants braces around values holding separators or edge blanks.
QString odbcBraced(const QString& value)
{
    // Plain values, and the empty one, pass unchanged. Otherwise closing braces are doubled before
    // the outer pair is added: a}b becomes {a}}b}, which splitPairs reads back as a}b.
    static const QRegularExpression special(QStringLiteral(R"([;{}=]|^\s|\s$)"));
    if (!value.contains(special))
        return value;
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

DbProduct productFromDriverName(const QString& driver)
{
    // Searches for parts of the name, so versions and additions don't matter: "ODBC Driver 18 for
    // SQL Server" gives SqlServer. Empty text gives Unknown, which odbcSpec relies on when only a
    // DSN is named.
    const QString d = driver.toUpper();
    if (d.contains(u"SQLITE"))
        return DbProduct::SQLite;
    if (d.contains(u"ORACLE"))
        return DbProduct::Oracle;
    if (d.contains(u"POSTGRES") || d.contains(u"PSQLODBC"))
        return DbProduct::PostgreSQL;
    if (d.contains(u"SQL SERVER") || d.contains(u"SQLNCLI") || d.contains(u"SQL NATIVE") || d.contains(u"FREETDS")
        || d.contains(u"MSOLEDBSQL"))
        return DbProduct::SqlServer;
    return DbProduct::Unknown;
}

// So that a missing file is reported instead of silently created.
QString sqliteFileOfOdbc(const QString& odbc)
{
    // A string that cannot be split gives the same empty result as one naming no file, so callers
    // need not catch anything for it.
    try {
        return valueOf(splitPairs(odbc), {"Database", "DBQ"});
    } catch (const EDatabaseError&) {
        return {};
    }
}

// Removes credentials from any text that may reach a message.
QString scrubCredentials(QString text, const QString& user, const QString& password)
{
    // The first pass removes whole pairs with their semicolon: SERVER=x;UID=bob;PWD=p;DATABASE=d
    // becomes SERVER=x;DATABASE=d. The braced and quoted forms stand before the bare one, which
    // would stop at a semicolon inside them.
    static const QRegularExpression pairs(
        QStringLiteral(R"((?:\b(?:UID|PWD|User\s*ID|Password|User)\s*=\s*)(?:\{(?:[^}]|\}\})*\}|"[^"]*"|[^;\r\n]*);?)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(pairs, QString());
    // The password goes first because it may contain the user name. With user bob and password
    // bob-7, the other order would leave ***-7 in the text.
    for (const QString& secret : {password, user}) {
        // An empty pattern matches at every position and would scatter asterisks through the text.
        if (secret.isEmpty())
            continue;
        const QString escaped = QRegularExpression::escape(secret);
        // Word edges keep a short name such as sa from being replaced inside "message". A secret
        // that starts or ends with a symbol is matched without them, since \b beside a symbol
        // needs a letter or digit on its other side.
        const bool wordEdges = secret.front().isLetterOrNumber() && secret.back().isLetterOrNumber();
        // Drivers and servers may quote them in other letter case.
        const QRegularExpression re(wordEdges ? QStringLiteral("\\b%1\\b").arg(escaped) : escaped,
                                    QRegularExpression::CaseInsensitiveOption);
        text.replace(re, QStringLiteral("***"));
    }
    return text.trimmed();
}

// QODBC puts "DSN=" (or "FILEDSN=" for a .dsn file) in front of a connect
// string that names neither DRIVER= nor SERVER=; hand it the rest only.
QString qodbcDatabaseName(const QString& odbc)
{
    if (odbc.contains(QStringLiteral("DRIVER="), Qt::CaseInsensitive)
        || odbc.contains(QStringLiteral("SERVER="), Qt::CaseInsensitive))
        return odbc;
    const QString trimmed = odbc.trimmed();
    if (odbc.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive)) {
        // FILEDSN= has 8 characters and DSN= below has 4; only the prefix goes. DSN=shop;APP=x
        // becomes shop;APP=x, and QODBC puts DSN= back in front.
        if (trimmed.startsWith(QStringLiteral("FILEDSN="), Qt::CaseInsensitive))
            return trimmed.mid(8);
        return odbc;
    }
    if (trimmed.startsWith(QStringLiteral("DSN="), Qt::CaseInsensitive))
        return trimmed.mid(4);
    return odbc;
}

ConnectionSpec parseConnectionString(const QString& connectionString)
{
    if (connectionString.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Cadeia de conexão vazia."));
    const QList<Pair> pairs = splitPairs(connectionString);
    // Reached by text of separators alone, such as ";;", which passes the blank test above.
    if (pairs.isEmpty())
        invalidConnectionString();

    const QString provider = valueOf(pairs, {"Provider"});
    // Without a provider the string must be plain ODBC. "Provider=" with no value counts as none.
    if (provider.isEmpty()) {
        if (hasKey(pairs, {"DRIVER", "DSN", "FILEDSN"}))
            return odbcSpec(pairs);
        throw EDatabaseError(QStringLiteral("Cadeia de conexão sem provedor nem driver ODBC."));
    }

    // Compared by prefix so that names with a suffix match too, such as SQLNCLI11 or
    // OraOLEDB.Oracle.
    const QString p = provider.trimmed().toUpper();
    if (p.startsWith(u"SQLOLEDB") || p.startsWith(u"SQLNCLI") || p.startsWith(u"MSOLEDBSQL"))
        return sqlServerSpec(pairs);
    if (p.startsWith(u"ORAOLEDB") || p.startsWith(u"MSDAORA"))
        return oracleSpec(pairs);
    if (p.startsWith(u"SQLITE"))
        return sqliteSpec(pairs);
    // This provider wraps ODBC, so its pairs are translated and given to odbcSpec.
    // Provider=MSDASQL;Data Source=shop;User ID=bob leaves DSN=shop and User ID=bob.
    if (p.startsWith(u"MSDASQL")) {
        QList<Pair> rest;
        for (const Pair& pair : pairs) {
            const QString k = normalKey(pair.key);
            if (k == u"PROVIDER" || k == u"PERSIST SECURITY INFO")
                continue;
            if (k == u"EXTENDED PROPERTIES") {
                // The value is a connection string of its own; its pairs take the place of this
                // one, and a malformed one throws from here.
                rest += splitPairs(pair.value);
                continue;
            }
            // Data Source stands for the DSN only if no DSN key is given; otherwise it passes
            // through as an ordinary pair.
            if (k == u"DATA SOURCE" && !hasKey(pairs, {"DSN"})) {
                rest.append({QStringLiteral("DSN"), pair.value});
                continue;
            }
            rest.append(pair);
        }
        return odbcSpec(rest);
    }
    throw EDatabaseError(QStringLiteral("Provedor de banco de dados não suportado: %1.").arg(provider));
}

} // namespace platform
