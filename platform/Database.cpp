#include "Database.h"

#include "Exceptions.h"
#include "Formats.h"
#include "ProcessSetup.h"

#include <QSet>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace platform {

QString productName(DbProduct product)
{
    switch (product) {
    case DbProduct::SqlServer: return QStringLiteral("SQL Server");
    case DbProduct::Oracle: return QStringLiteral("Oracle");
    case DbProduct::SQLite: return QStringLiteral("SQLite");
    case DbProduct::Unknown: break;
    }
    return QStringLiteral("desconhecido");
}

namespace {

// ---------------------------------------------------------------------------
// Connection strings

struct Pair {
    QString key;     // as written, trimmed
    QString value;   // unquoted
};

[[noreturn]] void invalidConnectionString()
{
    throw EDatabaseError(QStringLiteral("Cadeia de conexão inválida."));
}

// key=value;key="va;lue";key={va;lue};…  Quotes are doubled inside quoted values.
QList<Pair> splitPairs(const QString& text)
{
    QList<Pair> pairs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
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
            const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == close) {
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
            while (i < n && text[i] != u';') {
                if (!text[i].isSpace())
                    invalidConnectionString();
                ++i;
            }
        } else {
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
    return key.simplified().toUpper();
}

QString valueOf(const QList<Pair>& pairs, std::initializer_list<const char*> keys)
{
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
QString odbcValue(const QString& value)
{
    static const QRegularExpression special(QStringLiteral(R"([;{}=]|^\s|\s$)"));
    if (!value.contains(special))
        return value;
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QString bareDriverName(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'{') && name.endsWith(u'}'))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

QString envDriver(const char* variable, const char* fallback)
{
    const QString fromEnv = bareDriverName(qEnvironmentVariable(variable));
    return fromEnv.isEmpty() ? QString::fromLatin1(fallback) : fromEnv;
}

QString yesNo(const QString& v)
{
    const QString s = v.trimmed().toLower();
    if (s == u"true" || s == u"yes" || s == u"sspi" || s == u"1" || s == u"mandatory" || s == u"strict")
        return QStringLiteral("yes");
    return QStringLiteral("no");
}

DbProduct productFromDriverName(const QString& driver)
{
    const QString d = driver.toUpper();
    if (d.contains(u"SQLITE"))
        return DbProduct::SQLite;
    if (d.contains(u"ORACLE"))
        return DbProduct::Oracle;
    if (d.contains(u"SQL SERVER") || d.contains(u"SQLNCLI") || d.contains(u"SQL NATIVE") || d.contains(u"FREETDS")
        || d.contains(u"MSOLEDBSQL"))
        return DbProduct::SqlServer;
    return DbProduct::Unknown;
}

QString joinDisplay(const QString& server, const QString& database)
{
    if (server.isEmpty())
        return database;
    if (database.isEmpty())
        return server;
    return server + u'/' + database;
}

// Plain ODBC string: credentials taken apart, the rest rebuilt as written.
ConnectionSpec odbcSpec(const QList<Pair>& pairs)
{
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QODBC");
    QString driverName;
    QString dsn;
    QStringList parts;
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
        parts << p.key + u'=' + odbcValue(p.value);
    }
    if (driverName.isEmpty() && dsn.isEmpty() && !hasKey(pairs, {"FILEDSN"}))
        invalidConnectionString();
    spec.databaseName = parts.join(u';') + u';';
    // A DSN's name says nothing sure of the product; the driver tells after connecting.
    spec.product = productFromDriverName(driverName);
    spec.displayName = joinDisplay(valueOf(pairs, {"SERVER", "DBQ", "HOST", "SERVERNAME"}),
                                   valueOf(pairs, {"DATABASE", "DB"}));
    if (spec.displayName.isEmpty())
        spec.displayName = dsn.isEmpty() ? driverName : dsn;
    return spec;
}

ConnectionSpec sqlServerSpec(const QList<Pair>& pairs)
{
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QODBC");
    spec.product = DbProduct::SqlServer;
    const QString server = valueOf(pairs, {"Data Source", "Server", "Address", "Addr", "Network Address"});
    const QString database = valueOf(pairs, {"Initial Catalog", "Database"});
    if (server.isEmpty())
        invalidConnectionString();
    QString odbc = QStringLiteral("DRIVER={%1};SERVER=%2;")
                       .arg(envDriver("DELIVERY_ODBC_MSSQL_DRIVER", "ODBC Driver 18 for SQL Server"),
                            odbcValue(server));
    if (!database.isEmpty())
        odbc += QStringLiteral("DATABASE=%1;").arg(odbcValue(database));
    const QString integrated = valueOf(pairs, {"Integrated Security", "Trusted_Connection"});
    if (!integrated.isEmpty() && yesNo(integrated) == u"yes")
        odbc += QStringLiteral("Trusted_Connection=yes;");
    // The current drivers encrypt by default; keep certificate checks unless the string says otherwise.
    const QString encrypt = valueOf(pairs, {"Encrypt", "Use Encryption for Data"});
    odbc += QStringLiteral("Encrypt=%1;").arg(encrypt.isEmpty() ? QStringLiteral("yes") : yesNo(encrypt));
    odbc += QStringLiteral("TrustServerCertificate=%1;")
                .arg(yesNo(valueOf(pairs, {"TrustServerCertificate", "Trust Server Certificate"})));
    const QString app = valueOf(pairs, {"Application Name", "APP"});
    if (!app.isEmpty())
        odbc += QStringLiteral("APP=%1;").arg(odbcValue(app));
    spec.databaseName = odbc;
    spec.userName = valueOf(pairs, {"User ID", "UID", "User"});
    spec.password = valueOf(pairs, {"Password", "PWD"});
    spec.displayName = joinDisplay(server, database);
    return spec;
}

ConnectionSpec oracleSpec(const QList<Pair>& pairs)
{
    ConnectionSpec spec;
    spec.driver = QStringLiteral("QODBC");
    spec.product = DbProduct::Oracle;
    const QString tns = valueOf(pairs, {"Data Source", "DBQ", "Server"});
    if (tns.isEmpty())
        invalidConnectionString();
    spec.databaseName = QStringLiteral("DRIVER={%1};DBQ=%2;")
                            .arg(envDriver("DELIVERY_ODBC_ORACLE_DRIVER", "Oracle"), odbcValue(tns));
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
    spec.databaseName = valueOf(pairs, {"Data Source", "Database", "DBQ"});
    if (spec.databaseName.isEmpty())
        invalidConnectionString();
    spec.displayName = spec.databaseName;
    return spec;
}

// The file behind an ODBC SQLite connect string, so that a missing one is
// reported instead of silently created.
QString sqliteFileOfOdbc(const QString& odbc)
{
    try {
        return valueOf(splitPairs(odbc), {"Database", "DBQ"});
    } catch (const EDatabaseError&) {
        return {};
    }
}

// Removes credentials from any text that may reach a message.
QString stripCredentials(QString text, const QString& user = {}, const QString& password = {})
{
    static const QRegularExpression pairs(
        QStringLiteral(R"((?:\b(?:UID|PWD|User\s*ID|Password|User)\s*=\s*)(?:\{(?:[^}]|\}\})*\}|"[^"]*"|[^;]*);?)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(pairs, QString());
    for (const QString& secret : {password, user}) {
        if (secret.isEmpty())
            continue;
        const QString escaped = QRegularExpression::escape(secret);
        const bool wordEdges = secret.front().isLetterOrNumber() && secret.back().isLetterOrNumber();
        const QRegularExpression re(wordEdges ? QStringLiteral("\\b%1\\b").arg(escaped) : escaped);
        text.replace(re, QStringLiteral("***"));
    }
    return text.trimmed();
}

QString driverMessage(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// ---------------------------------------------------------------------------
// Parameters

QString paramKey(const QString& name)
{
    QString n = name.trimmed();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

// Names of the :placeholders as they are written in the statement (string
// literals, quoted names and comments skipped).
QStringList placeholderNames(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
            && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

QDateTime parseDateTimeText(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
        "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd",
    };
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    // Fractions of other lengths ("…:05.1", "…:05.123456").
    static const QRegularExpression frac(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})[ T](\d{2}:\d{2}:\d{2})\.(\d+)$)"));
    const QRegularExpressionMatch m = frac.match(text);
    if (m.hasMatch()) {
        QDateTime dt = QDateTime::fromString(m.captured(1) + u' ' + m.captured(2), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) {
            const QString ms = (m.captured(3) + QStringLiteral("00")).left(3);
            return dt.addMSecs(ms.toInt());
        }
    }
    const RegionalFormats& rf = regionalFormats();
    for (const QString& f : {rf.shortDateFormat + u' ' + rf.longTimeFormat, rf.shortDateFormat}) {
        const QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid())
            return dt;
    }
    return {};
}

QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

class ParamSet {
public:
    void declareDateTime(const QString& name) { m_dateTime.insert(paramKey(name)); }
    void setText(const QString& name, const QString& value) { m_values.insert(paramKey(name), value); }
    void setDateTime(const QString& name, const QDateTime& value)
    {
        m_dateTime.insert(paramKey(name));
        m_values.insert(paramKey(name), value);
    }
    void clear() { m_values.clear(); }

    void bind(QSqlQuery& q, const QString& sql, DbProduct product) const
    {
        for (const QString& name : placeholderNames(sql))
            q.bindValue(u':' + name, valueFor(paramKey(name), product));
    }

    // The same values straight onto a prepared SQLite statement: each :name
    // the statement holds, as text (null when unset). A parameter of another
    // form (?, @x, $x) is never bound by name, so the statement is refused as
    // the driver refuses it. Returns the failure's text, empty when bound.
    QString bindSqlite(sqlite3_stmt* stmt) const
    {
        const int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            if (!name || name[0] != ':')
                return QStringLiteral("Parameter count mismatch");
            const QVariant v = valueFor(paramKey(QString::fromUtf8(name)), DbProduct::SQLite);
            const QString text = v.isNull() ? QString() : v.toString();
            int rc;
            if (text.isNull()) {
                rc = sqlite3_bind_null(stmt, i);
            } else {
                rc = sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
        }
        return {};
    }

private:
    QVariant valueFor(const QString& key, DbProduct product) const
    {
        const bool isDateTime = m_dateTime.contains(key);
        const auto it = m_values.constFind(key);
        if (it == m_values.cend())
            return nullOf(isDateTime ? QMetaType::QDateTime : QMetaType::QString);
        if (!isDateTime)
            return it->toString().isNull() ? QString(QLatin1String("")) : it->toString();
        QDateTime dt;
        if (it->metaType().id() == QMetaType::QDateTime) {
            dt = it->toDateTime();
        } else {
            const QString text = it->toString();
            if (text.trimmed().isEmpty())
                return nullOf(QMetaType::QDateTime);
            dt = parseDateTimeText(text);
            if (!dt.isValid())
                return text;   // let the database judge what it was given
        }
        if (!dt.isValid())
            return nullOf(QMetaType::QDateTime);
        // SQLite keeps date-times as text: one fixed form keeps them sortable and comparable.
        if (product == DbProduct::SQLite)
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return dt;
    }

    QHash<QString, QVariant> m_values;
    QSet<QString> m_dateTime;
};

// ---------------------------------------------------------------------------
// Column types and values

struct ColumnType {
    bool known = false;
    FieldType type = FieldType::Text;
    int size = 0;
};

ColumnType fromSqliteDeclType(const char* decl)
{
    ColumnType t;
    if (!decl || !*decl)
        return t;
    const QString d = QString::fromUtf8(decl).toUpper();
    static const QRegularExpression sizeRe(QStringLiteral(R"(\(\s*(\d+))"));
    const QRegularExpressionMatch sm = sizeRe.match(d);
    const int size = sm.hasMatch() ? sm.captured(1).toInt() : 0;
    t.known = true;
    if (d.contains(u"DATE") || d.contains(u"TIME")) {
        t.type = FieldType::DateTime;
    } else if (d.contains(u"BOOL")) {
        t.type = FieldType::Boolean;
    } else if (d.contains(u"INT")) {
        t.type = FieldType::Integer;
    } else if (d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB") || d.contains(u"DEC")
               || d.contains(u"NUMERIC") || d.contains(u"MONEY")) {
        t.type = FieldType::Float;
    } else if ((d.contains(u"TEXT") || d.contains(u"CLOB")) && size == 0) {
        t.type = FieldType::Memo;
    } else if (d.contains(u"CHAR") || d.contains(u"TEXT") || d.contains(u"CLOB")) {
        t.type = FieldType::Text;
        t.size = size;
    } else if (d.contains(u"BLOB")) {
        t.type = FieldType::Memo;
    } else {
        t.known = false;
    }
    return t;
}

ColumnType fromSqlField(const QSqlField& field)
{
    ColumnType t;
    t.known = true;
    switch (field.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        t.type = FieldType::DateTime;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
        if (field.typeID() == SQL_BIT) {   // QODBC hands bits over as integers
            t.type = FieldType::Boolean;
            break;
        }
        t.type = FieldType::Integer;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        t.type = FieldType::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        t.type = FieldType::Float;
        break;
    case QMetaType::Bool:
        t.type = FieldType::Boolean;
        break;
    case QMetaType::QByteArray:
        t.type = FieldType::Memo;
        break;
    case QMetaType::QString: {
        if (field.typeID() == SQL_BIT) {
            t.type = FieldType::Boolean;
            break;
        }
        // ODBC long types (SQL_LONGVARCHAR, SQL_WLONGVARCHAR) are memos.
        const int sqlType = field.typeID();
        if (sqlType == -1 || sqlType == -10) {
            t.type = FieldType::Memo;
        } else {
            t.type = FieldType::Text;
            t.size = field.length() > 0 ? field.length() : 0;
        }
        break;
    }
    default:
        t.known = false;
        break;
    }
    return t;
}

// The SQLite ODBC driver knows no DECIMAL and reports it as text; the declared
// type name of each column (SQL_DESC_TYPE_NAME) says what it is. Asked through
// the driver manager that QODBC already loaded.
QList<QByteArray> odbcTypeNames(const QSqlQuery& q, int columns)
{
    using ColAttribute = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                       SQLLEN*);
    static const ColAttribute colAttribute = []() -> ColAttribute {
        void* lib = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            lib = dlopen("libodbc.so", RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<ColAttribute>(dlsym(lib, "SQLColAttribute")) : nullptr;
    }();
    QList<QByteArray> names;
    const QVariant h = q.result()->handle();
    if (!colAttribute || !h.isValid() || qstrcmp(h.typeName(), "void*") != 0)
        return names;
    SQLHSTMT stmt = *static_cast<SQLHSTMT const*>(h.constData());
    if (!stmt)
        return names;
    for (int i = 0; i < columns; ++i) {
        char buffer[128] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = colAttribute(stmt, SQLUSMALLINT(i + 1), SQL_DESC_TYPE_NAME, buffer, sizeof buffer - 1,
                                          &length, nullptr);
        names << (SQL_SUCCEEDED(rc) ? QByteArray(buffer) : QByteArray());
    }
    return names;
}

// Columns the driver says nothing about (SQLite expressions): from their values.
ColumnType fromValues(const QList<QVariantList>& rows, int column)
{
    ColumnType t;
    t.known = true;
    bool seenInt = false, seenFloat = false, seenOther = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        if (v.isNull())
            continue;
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            seenInt = true;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            seenFloat = true;
            break;
        case QMetaType::QByteArray:
            t.type = FieldType::Memo;
            return t;
        default:
            seenOther = true;
            break;
        }
    }
    if (!seenOther && seenFloat)
        t.type = FieldType::Float;
    else if (!seenOther && seenInt)
        t.type = FieldType::Integer;
    else
        t.type = FieldType::Text;
    return t;
}

QVariant convertValue(const QVariant& v, FieldType type, int size)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Text: {
        QString s = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    case FieldType::Memo:
        return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    case FieldType::Integer:
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return qlonglong(std::llround(v.toDouble()));
        if (v.metaType().id() == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            if (ok)
                return n;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(qlonglong(std::llround(d))) : QVariant();
        }
        return v.toLongLong();
    case FieldType::Float:
        if (v.metaType().id() == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        return v.toDouble();
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::DateTime:
        switch (v.metaType().id()) {
        case QMetaType::QDateTime: return v.toDateTime();
        case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
        default: {
            const QDateTime dt = parseDateTimeText(v.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        }
    }
    return v;
}

// ---------------------------------------------------------------------------
// Reading SQLite rows straight from the statement

// The value as the QSQLITE driver hands it over (null as a null text).
QVariant sqliteRawValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, column);
    case SQLITE_NULL: return nullOf(QMetaType::QString);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column));
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    }
    }
}

int digitsAt(const char* s, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The forms SQLite files hold: "yyyy-MM-dd", then optionally " HH:mm",
// ":ss" and ".zzz" (or 'T' for the blank), digits at fixed places. Anything
// else (blanks around, other fraction lengths, other orders) is not taken
// here and goes through the general parser.
struct StampFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // The digits side by side: one key per text, also for fields out of range.
    qint64 key() const
    {
        return (((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second) * 1000 + msec;
    }
};

bool parseStamp(const char* s, int n, StampFields& f)
{
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return false;
    if (s[4] != '-' || s[7] != '-')
        return false;
    f.year = digitsAt(s, 0, 4);
    f.month = digitsAt(s, 5, 2);
    f.day = digitsAt(s, 8, 2);
    if (f.year < 0 || f.month < 0 || f.day < 0)
        return false;
    if (n == 10)
        return true;
    if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':')
        return false;
    f.hour = digitsAt(s, 11, 2);
    f.minute = digitsAt(s, 14, 2);
    if (f.hour < 0 || f.minute < 0)
        return false;
    if (n == 16)
        return true;
    if (s[16] != ':' || (f.second = digitsAt(s, 17, 2)) < 0)
        return false;
    if (n == 19)
        return true;
    return s[19] == '.' && (f.msec = digitsAt(s, 20, 3)) >= 0;
}

// Local date-times cost a time-zone lookup each to build; orders dispatched
// together share their times, so one query builds each distinct value once.
using StampCache = QHash<qint64, QDateTime>;

QVariant sqliteDateTime(const char* text, int bytes, StampCache& cache)
{
    StampFields f;
    if (parseStamp(text, bytes, f)) {
        const qint64 key = f.key();
        const auto hit = cache.constFind(key);
        if (hit != cache.cend())
            return *hit;
        const QDate date(f.year, f.month, f.day);
        const QTime time(f.hour, f.minute, f.second, f.msec);
        // QDateTime would take an invalid time for midnight and move a time
        // skipped by daylight saving: only what it keeps as written is taken.
        if (date.isValid() && time.isValid()) {
            const QDateTime dt(date, time);
            if (dt.isValid() && dt.time() == time && dt.date() == date) {
                cache.insert(key, dt);
                return dt;
            }
        }
    }
    // Other forms and the values above: the general parser, as always.
    const QDateTime dt = parseDateTimeText(QString::fromUtf8(text, bytes));
    return dt.isValid() ? QVariant(dt) : QVariant();
}

// Texts met again in a column (a store's code, a state, a courier, the
// neighbourhoods of one town) share one string instead of one each: a few
// recent values per column, compared by their bytes.
class RecentTexts {
public:
    QString take(const char* text, int bytes, FieldType type, int size)
    {
        for (Slot& slot : m_slots)
            if (slot.used && slot.bytes.size() == size_t(bytes) && std::memcmp(slot.bytes.data(), text, size_t(bytes)) == 0)
                return slot.value;
        QString s = QString::fromUtf8(text, bytes);
        if (type == FieldType::Text && size > 0 && s.size() > size)
            s.truncate(size);
        Slot& slot = m_slots[m_next];
        m_next = (m_next + 1) % kSlots;
        slot.used = true;
        slot.bytes.assign(text, size_t(bytes));
        slot.value = s;
        return s;
    }

private:
    static constexpr int kSlots = 4;
    struct Slot {
        bool used = false;
        std::string bytes;
        QString value;
    };
    Slot m_slots[kSlots];
    int m_next = 0;
};

// How one output field is read: its source column and stored form.
struct CellReader {
    int column = 0;
    FieldType type = FieldType::Text;
    int size = 0;
    RecentTexts texts;
};

// One cell in the stored form of its field; the same result as
// convertValue(sqliteRawValue(…)) with the common cases taken directly.
QVariant sqliteCell(sqlite3_stmt* stmt, CellReader& reader, StampCache& stamps)
{
    const int column = reader.column;
    const FieldType type = reader.type;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        if (type == FieldType::Text || type == FieldType::Memo)
            return reader.texts.take(text, bytes, type, reader.size);
        if (type == FieldType::DateTime)
            return sqliteDateTime(text, bytes, stamps);
        break;
    }
    case SQLITE_INTEGER:
        if (type == FieldType::Integer)
            return qlonglong(sqlite3_column_int64(stmt, column));
        if (type == FieldType::Float)
            return double(sqlite3_column_int64(stmt, column));
        if (type == FieldType::Boolean)
            return sqlite3_column_int64(stmt, column) != 0;
        break;
    case SQLITE_FLOAT:
        if (type == FieldType::Float)
            return sqlite3_column_double(stmt, column);
        break;
    default:
        break;
    }
    return convertValue(sqliteRawValue(stmt, column), type, reader.size);
}

// The sqlite3 handle behind a QSQLITE connection, null when there is none.
sqlite3* sqliteHandleOf(const QSqlDatabase& db)
{
    if (db.driverName() != u"QSQLITE" || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

struct StatementGuard {
    sqlite3_stmt* stmt = nullptr;
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

// QODBC puts "DSN=" (or "FILEDSN=" for a .dsn file) in front of a connect
// string that names neither DRIVER= nor SERVER=; hand it the rest only.
QString qodbcDatabaseName(const QString& odbc)
{
    if (odbc.contains(QStringLiteral("DRIVER="), Qt::CaseInsensitive)
        || odbc.contains(QStringLiteral("SERVER="), Qt::CaseInsensitive))
        return odbc;
    const QString trimmed = odbc.trimmed();
    if (odbc.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive)) {
        if (trimmed.startsWith(QStringLiteral("FILEDSN="), Qt::CaseInsensitive))
            return trimmed.mid(8);
        return odbc;
    }
    if (trimmed.startsWith(QStringLiteral("DSN="), Qt::CaseInsensitive))
        return trimmed.mid(4);
    return odbc;
}

// The product behind an ODBC connection as its driver names it
// (SQL_DBMS_NAME); QODBC knows SQL Server and Oracle but not SQLite, and a
// data source name says nothing of the driver.
DbProduct odbcProduct(const QSqlDatabase& db)
{
    using GetInfo = SQLRETURN (*)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
    static const GetInfo getInfo = []() -> GetInfo {
        void* lib = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            lib = dlopen("libodbc.so", RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetInfo>(dlsym(lib, "SQLGetInfo")) : nullptr;
    }();
    if (!getInfo || !db.driver())
        return DbProduct::Unknown;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "void*") != 0)
        return DbProduct::Unknown;
    SQLHDBC dbc = *static_cast<SQLHDBC const*>(h.constData());
    if (!dbc)
        return DbProduct::Unknown;
    char buffer[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(getInfo(dbc, SQL_DBMS_NAME, buffer, sizeof buffer - 1, &length)))
        return DbProduct::Unknown;
    return productFromDriverName(QString::fromLatin1(buffer));
}

std::atomic<int> connectionCounter{0};

} // namespace

ConnectionSpec parseConnectionString(const QString& connectionString)
{
    if (connectionString.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Cadeia de conexão vazia."));
    const QList<Pair> pairs = splitPairs(connectionString);
    if (pairs.isEmpty())
        invalidConnectionString();

    const QString provider = valueOf(pairs, {"Provider"});
    if (provider.isEmpty()) {
        if (hasKey(pairs, {"DRIVER", "DSN", "FILEDSN"}))
            return odbcSpec(pairs);
        throw EDatabaseError(QStringLiteral("Cadeia de conexão sem provedor nem driver ODBC."));
    }

    const QString p = provider.trimmed().toUpper();
    if (p.startsWith(u"SQLOLEDB") || p.startsWith(u"SQLNCLI") || p.startsWith(u"MSOLEDBSQL"))
        return sqlServerSpec(pairs);
    if (p.startsWith(u"ORAOLEDB") || p.startsWith(u"MSDAORA"))
        return oracleSpec(pairs);
    if (p.startsWith(u"SQLITE"))
        return sqliteSpec(pairs);
    if (p.startsWith(u"MSDASQL")) {
        QList<Pair> rest;
        for (const Pair& pair : pairs) {
            const QString k = normalKey(pair.key);
            if (k == u"PROVIDER" || k == u"PERSIST SECURITY INFO")
                continue;
            if (k == u"EXTENDED PROPERTIES") {
                rest += splitPairs(pair.value);
                continue;
            }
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

// ===========================================================================
// Connection

struct Connection::Impl {
    QString name;
    QString sqlName;          // unique QSqlDatabase connection name while open
    QString connectionString;
    ConnectionSpec spec;
    QSqlDatabase db;
    bool open = false;
    bool inTransaction = false;
    bool createIfMissing = false;
    DbProduct product = DbProduct::Unknown;
};

Connection::Connection(const QString& name) : d(std::make_unique<Impl>())
{
    ensureProcessSetup();
    d->name = name;
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
}

QString Connection::name() const { return d->name; }
void Connection::setConnectionString(const QString& cs) { d->connectionString = cs; }
QString Connection::connectionString() const { return d->connectionString; }
void Connection::setCreateIfMissing(bool on) { d->createIfMissing = on; }
bool Connection::createIfMissing() const { return d->createIfMissing; }
bool Connection::connected() const { return d->open; }
DbProduct Connection::product() const { return d->open ? d->product : d->spec.product; }
QString Connection::databaseDisplayName() const { return d->spec.displayName; }
bool Connection::inTransaction() const { return d->inTransaction; }
QSqlDatabase Connection::database() const { return d->db; }

void Connection::open()
{
    if (d->open)
        return;
    if (beforeConnect)
        beforeConnect(*this);

    const ConnectionSpec spec = parseConnectionString(d->connectionString);
    d->spec = spec;
    const auto fail = [&](const QString& why) {
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados %1: %2")
                                 .arg(spec.displayName, stripCredentials(why, spec.userName, spec.password)));
    };

    if (spec.product == DbProduct::SQLite && !d->createIfMissing) {
        const QString file = spec.driver == u"QSQLITE" ? spec.databaseName : sqliteFileOfOdbc(spec.databaseName);
        if (!file.isEmpty() && file != u":memory:" && !file.startsWith(u"file:") && !QFileInfo::exists(file))
            fail(QStringLiteral("o arquivo não existe."));
    }

    d->sqlName = QStringLiteral("%1#%2").arg(d->name.isEmpty() ? QStringLiteral("adc") : d->name)
                     .arg(connectionCounter.fetch_add(1) + 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(spec.driver, d->sqlName);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(QStringLiteral("driver %1 não disponível.").arg(spec.driver));
        }
        db.setDatabaseName(spec.driver == u"QODBC" ? qodbcDatabaseName(spec.databaseName) : spec.databaseName);
        db.setUserName(spec.userName);
        QString password = spec.password;
        // QODBC appends ";PWD=<password>" as it stands; braces keep separators inside it.
        if (spec.driver == u"QODBC" && odbcValue(password) != password)
            password = odbcValue(password);
        db.setPassword(password);
        if (!spec.connectOptions.isEmpty())
            db.setConnectOptions(spec.connectOptions);
        else if (spec.driver == u"QSQLITE")
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            const QString why = driverMessage(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->sqlName);
            fail(why.isEmpty() ? QStringLiteral("falha desconhecida.") : why);
        }
        d->db = db;
    }
    d->open = true;
    d->inTransaction = false;
    switch (d->db.driver()->dbmsType()) {
    case QSqlDriver::MSSqlServer: d->product = DbProduct::SqlServer; break;
    case QSqlDriver::Oracle: d->product = DbProduct::Oracle; break;
    case QSqlDriver::SQLite: d->product = DbProduct::SQLite; break;
    default: d->product = spec.product; break;   // e.g. SQLite through ODBC: from the driver name
    }
    if (d->product == DbProduct::Unknown && spec.driver == u"QODBC")
        d->product = odbcProduct(d->db);

    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close()
{
    if (!d->open)
        return;
    if (d->inTransaction) {
        d->db.rollback();   // what was not committed is not kept
        d->inTransaction = false;
    }
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->sqlName);
    d->open = false;
}

namespace {
void requireOpen(bool open)
{
    if (!open)
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
}
} // namespace

void Connection::beginTrans()
{
    requireOpen(d->open);
    if (d->inTransaction)
        throw EDatabaseError(QStringLiteral("Já existe uma transação em andamento nesta conexão."));
    const auto failed = [&](const QSqlError& error) {
        return EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: %1")
                                  .arg(stripCredentials(driverMessage(error), d->spec.userName, d->spec.password)));
    };
    if (d->db.driverName() == u"QSQLITE") {
        // A deferred SQLite transaction that reads before it writes fails at
        // once ("database is locked") when another terminal wrote in between,
        // busy time-out or not. Taking the write lock at the start makes the
        // other terminals wait their turn instead; the driver's COMMIT and
        // ROLLBACK end it as usual.
        QSqlQuery q(d->db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw failed(q.lastError());
    } else if (!d->db.transaction()) {
        throw failed(d->db.lastError());
    }
    d->inTransaction = true;
}

void Connection::commitTrans()
{
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para confirmar."));
    // On failure the transaction stays open so that the caller can roll it back.
    if (!d->db.commit())
        throw EDatabaseError(QStringLiteral("Não foi possível confirmar a transação: %1")
                                 .arg(stripCredentials(driverMessage(d->db.lastError()), d->spec.userName, d->spec.password)));
    d->inTransaction = false;
}

void Connection::rollbackTrans()
{
    requireOpen(d->open);
    if (!d->inTransaction)
        throw EDatabaseError(QStringLiteral("Não há transação em andamento para desfazer."));
    const bool ok = d->db.rollback();
    d->inTransaction = false;
    if (!ok)
        throw EDatabaseError(QStringLiteral("Não foi possível desfazer a transação: %1")
                                 .arg(stripCredentials(driverMessage(d->db.lastError()), d->spec.userName, d->spec.password)));
}

void Connection::executeDirect(const QString& sql)
{
    requireOpen(d->open);
    QSqlQuery q(d->db);
    if (!q.exec(sql))
        throw EDatabaseError(stripCredentials(driverMessage(q.lastError()), d->spec.userName, d->spec.password));
}

QString Connection::errorText(const QSqlError& error) const
{
    return stripCredentials(driverMessage(error), d->spec.userName, d->spec.password);
}

// ===========================================================================
// Query

struct Query::Impl {
    Connection* connection = nullptr;
    QString name;
    QString sql;
    ParamSet params;
    QList<FieldDef> persistent;
    bool firstOpenDone = false;
    bool active = false;
    QList<FieldDef> fields;
    QList<QVariantList> rows;
};

Query::Query(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Query::~Query() = default;

QString Query::name() const { return d->name; }
Connection& Query::connection() const { return *d->connection; }
void Query::setSql(const QString& sql) { d->sql = sql; }
QString Query::sql() const { return d->sql; }
void Query::declareDateTimeParam(const QString& name) { d->params.declareDateTime(name); }
void Query::setParam(const QString& name, const QString& value) { d->params.setText(name, value); }
void Query::setParamDateTime(const QString& name, const QDateTime& value) { d->params.setDateTime(name, value); }
void Query::clearParams() { d->params.clear(); }
void Query::setPersistentFields(const QList<FieldDef>& fields) { d->persistent = fields; }
const QList<FieldDef>& Query::persistentFields() const { return d->persistent; }
bool Query::active() const { return d->active; }
const QList<FieldDef>& Query::fields() const { return d->fields; }
int Query::rowCount() const { return int(d->rows.size()); }
bool Query::isEmpty() const { return d->rows.isEmpty(); }

void Query::close()
{
    d->active = false;
    d->fields.clear();
    d->rows.clear();
}

namespace {

// Which source column feeds each output field: every column as it comes, or
// the persistent fields (renamed through origin) at their own types.
void mapOutput(const QList<FieldDef>& columns, const QList<FieldDef>& persistent, const QString& queryName,
               QList<FieldDef>& out, QList<int>& source)
{
    out.clear();
    source.clear();
    if (persistent.isEmpty()) {
        out = columns;
        for (int i = 0; i < columns.size(); ++i)
            source << i;
        return;
    }
    for (const FieldDef& f : persistent) {
        const QString from = f.origin.isEmpty() ? f.name : f.origin;
        int found = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(from, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        if (found < 0)
            throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(queryName, from));
        FieldDef o = f;
        if (o.type != FieldType::Text)
            o.size = 0;
        out << o;
        source << found;
    }
}

// What a query's open needs of it.
struct QueryText {
    Connection& connection;
    const QString& name;
    const QString& sql;
    const ParamSet& params;
    const QList<FieldDef>& persistent;
};

// SQLite through QSQLITE: the driver's own handle, rows read once, each cell
// stored in its field's form as it is read.
void readSqlite(sqlite3* handle, const QueryText& q, QList<FieldDef>& fieldsOut, QList<QVariantList>& rowsOut)
{
    Connection& conn = q.connection;
    const auto fail = [&](const char* driverText, const QString& databaseText) {
        throw EDatabaseError(conn.errorText(QSqlError(QString::fromLatin1(driverText), databaseText)));
    };
    const auto lastError = [&] { return QString::fromUtf8(sqlite3_errmsg(handle)); };

    StatementGuard guard;
    const QByteArray sql = q.sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &guard.stmt, &tail) != SQLITE_OK)
        fail("Unable to execute statement", lastError());
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty())
        fail("Unable to execute multiple statements at a time", {});
    if (!guard.stmt)
        fail("Unable to fetch row", QStringLiteral("No query"));
    sqlite3_stmt* stmt = guard.stmt;
    if (const QString why = q.params.bindSqlite(stmt); !why.isEmpty())
        fail("Unable to bind parameters", why);

    // SQLite keeps no column types of its own: the declared type says what the text is.
    const int n = sqlite3_column_count(stmt);
    QList<FieldDef> columns;
    QList<ColumnType> declared;
    columns.reserve(n);
    declared.reserve(n);
    for (int i = 0; i < n; ++i) {
        FieldDef f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"');
        const ColumnType t = fromSqliteDeclType(sqlite3_column_decltype(stmt, i));
        f.type = t.type;
        f.size = t.size;
        columns << f;
        declared << t;
    }

    QList<FieldDef> out;
    QList<int> source;
    mapOutput(columns, q.persistent, q.name, out, source);
    const qsizetype width = out.size();
    // A column of no declared type (an expression) takes its type from all
    // its values: those are kept raw and converted once the rows are in.
    QList<bool> fromRows(width, false);
    bool anyFromRows = false;
    if (q.persistent.isEmpty())
        for (qsizetype k = 0; k < width; ++k)
            anyFromRows |= fromRows[k] = !declared[k].known;

    std::vector<CellReader> readers(static_cast<size_t>(width));
    for (qsizetype k = 0; k < width; ++k) {
        readers[k].column = source[k];
        readers[k].type = out[k].type;
        readers[k].size = out[k].size;
    }
    QList<QVariantList> rows;
    StampCache stamps;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(width);
        for (qsizetype k = 0; k < width; ++k) {
            if (fromRows[k])
                row.emplace_back(sqliteRawValue(stmt, source[k]));
            else
                row.emplace_back(sqliteCell(stmt, readers[k], stamps));
        }
        rows.emplace_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail("Unable to fetch row", lastError());

    if (anyFromRows) {
        for (qsizetype k = 0; k < width; ++k) {
            if (!fromRows[k])
                continue;
            const ColumnType t = fromValues(rows, int(k));
            out[k].type = t.type;
            out[k].size = t.size;
            for (QVariantList& row : rows)
                row[k] = convertValue(row.at(k), t.type, t.size);
        }
    }
    fieldsOut = std::move(out);
    rowsOut = std::move(rows);
}

// Any other driver (QODBC): through QSqlQuery, types from the driver.
void readGeneric(const QueryText& query, QList<FieldDef>& fieldsOut, QList<QVariantList>& rowsOut)
{
    Connection& conn = query.connection;
    QSqlDatabase db = conn.database();
    const bool sqlite = db.driverName() == u"QSQLITE";
    const bool sqliteOverOdbc = !sqlite && conn.product() == DbProduct::SQLite;
    QList<FieldDef> columns;
    QList<ColumnType> declared;
    QList<QVariantList> raw;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q.prepare(query.sql))
            throw EDatabaseError(conn.errorText(q.lastError()));
        query.params.bind(q, query.sql, conn.product());
        if (!q.exec())
            throw EDatabaseError(conn.errorText(q.lastError()));

        const QSqlRecord record = q.record();
        const int n = record.count();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite) {
            const QVariant h = q.result()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
                stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
        }
        const QList<QByteArray> typeNames = sqliteOverOdbc ? odbcTypeNames(q, n) : QList<QByteArray>();
        for (int i = 0; i < n; ++i) {
            FieldDef f;
            f.name = record.fieldName(i);
            columns << f;
            if (sqlite) {
                declared << (stmt && i < sqlite3_column_count(stmt) ? fromSqliteDeclType(sqlite3_column_decltype(stmt, i))
                                                                   : ColumnType{});
                continue;
            }
            ColumnType t = i < typeNames.size() ? fromSqliteDeclType(typeNames[i].constData()) : ColumnType{};
            if (t.known && t.type == FieldType::Text && t.size == 0)
                t.size = qMax(0, record.field(i).length());
            declared << (t.known ? t : fromSqlField(record.field(i)));
        }
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.emplace_back(q.value(i));
            raw.emplace_back(std::move(row));
        }
        if (q.lastError().isValid())
            throw EDatabaseError(conn.errorText(q.lastError()));
    }

    for (int i = 0; i < columns.size(); ++i) {
        const ColumnType t = declared[i].known ? declared[i] : fromValues(raw, i);
        columns[i].type = t.type;
        columns[i].size = t.size;
    }

    QList<FieldDef> out;
    QList<int> source;
    mapOutput(columns, query.persistent, query.name, out, source);

    QList<QVariantList> rows;
    rows.reserve(raw.size());
    for (const QVariantList& r : std::as_const(raw)) {
        QVariantList row;
        row.reserve(out.size());
        for (int k = 0; k < out.size(); ++k)
            row.emplace_back(convertValue(r.at(source[k]), out[k].type, out[k].size));
        rows.emplace_back(std::move(row));
    }
    fieldsOut = std::move(out);
    rowsOut = std::move(rows);
}

} // namespace

void Query::open()
{
    close();
    Connection& conn = *d->connection;
    requireOpen(conn.connected());
    if (!d->firstOpenDone) {
        d->firstOpenDone = true;
        if (beforeFirstOpen)
            beforeFirstOpen(*this);
    }
    const QueryText text{conn, d->name, d->sql, d->params, d->persistent};
    if (sqlite3* handle = sqliteHandleOf(conn.database()))
        readSqlite(handle, text, d->fields, d->rows);
    else
        readGeneric(text, d->fields, d->rows);
    d->active = true;
}

QVariant Query::fieldValue(const QString& field) const
{
    if (!d->active)
        throw EDatabaseError(QStringLiteral("%1: a consulta não está aberta.").arg(d->name));
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return d->rows.isEmpty() ? QVariant() : d->rows.first().at(i);
    throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(d->name, field));
}

QString Query::fieldAsString(const QString& field) const
{
    const QVariant v = fieldValue(field);
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return dateTimeToStr(v.toDateTime());
    case QMetaType::Double: return floatToStr(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

DataPacket Query::packet() const
{
    if (!d->active)
        throw EDatabaseError(QStringLiteral("%1: a consulta não está aberta.").arg(d->name));
    return DataPacket(d->fields, d->rows);
}

// ===========================================================================
// Command

struct Command::Impl {
    Connection* connection = nullptr;
    QString name;
    QString sql;
    ParamSet params;
};

Command::Command(Connection& connection, const QString& name) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->name = name;
}

Command::~Command() = default;

QString Command::name() const { return d->name; }
void Command::setSql(const QString& sql) { d->sql = sql; }
QString Command::sql() const { return d->sql; }
void Command::declareDateTimeParam(const QString& name) { d->params.declareDateTime(name); }
void Command::setParam(const QString& name, const QString& value) { d->params.setText(name, value); }
void Command::setParamDateTime(const QString& name, const QDateTime& value) { d->params.setDateTime(name, value); }
void Command::clearParams() { d->params.clear(); }

int Command::execute()
{
    Connection& conn = *d->connection;
    requireOpen(conn.connected());
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    if (!q.prepare(d->sql))
        throw EDatabaseError(conn.errorText(q.lastError()));
    d->params.bind(q, d->sql, conn.product());
    if (!q.exec())
        throw EDatabaseError(conn.errorText(q.lastError()));
    return q.numRowsAffected();
}

// ===========================================================================
// Provider

Provider::Provider(Query& query, const QString& name) : m_query(query), m_name(name) {}

QString Provider::name() const { return m_name; }

DataPacket Provider::getPacket() const
{
    if (!m_query.active())
        throw EDatabaseError(QStringLiteral("%1: a consulta %2 não está aberta.")
                                 .arg(m_name.isEmpty() ? QStringLiteral("Provider") : m_name, m_query.name()));
    return m_query.packet();
}

} // namespace platform
