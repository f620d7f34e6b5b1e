#include "PostgresSchema.h"

#include "DemoDatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace DemoDb {

namespace {

// Statements only SQLite knows (its settings and its statistics tables),
// and VACUUM, which PostgreSQL refuses inside the script's transaction.
bool sqliteOnly(const QString& statement)
{
    static const QRegularExpression own(QStringLiteral(R"(^\s*(PRAGMA|VACUUM)\b|\bsqlite_\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return statement.contains(own);
}

// Outside string literals only: a demo text may well say "datetime".
QString translateCode(QString code)
{
    static const QRegularExpression dateTime(QStringLiteral(R"(\bDATETIME\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The blanks before a clause go with it, so "NAME TEXT COLLATE NOCASE," becomes "NAME TEXT,".
    static const QRegularExpression sqliteClauses(QStringLiteral(R"(\s+(COLLATE\s+NOCASE|WITHOUT\s+ROWID)\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    code.replace(dateTime, QStringLiteral("TIMESTAMP(3)"));
    code.replace(sqliteClauses, QString());
    return code;
}

QString translateStatement(const QString& statement)
{
    QString out;
    qsizetype start = 0;
    while (start < statement.size()) {
        const qsizetype quote = statement.indexOf(u'\'', start);
        if (quote < 0) {
            out += translateCode(statement.mid(start));
            break;
        }
        out += translateCode(statement.mid(start, quote - start));
        qsizetype end = quote + 1;
        for (;;) {
            end = statement.indexOf(u'\'', end);
            if (end < 0 || end + 1 >= statement.size() || statement[end + 1] != u'\'')
                break;
            end += 2; // a doubled quote inside the literal
        }
        end = end < 0 ? statement.size() : end + 1;
        out += statement.mid(quote, end - quote);
        start = end;
    }
    return out;
}

// PostgreSQL refuses a b-tree entry over a third of a page (2,704 bytes),
// and a VARCHAR(n) takes up to 4n bytes there: an index that carries a long
// text for SQLite's sake (whose entries have no such bound) would refuse the
// write of a row whose text is long. The server's index leaves such columns
// out (never its first) and reads them from the table.
constexpr int kLongestIndexedText = 255;

using Widths = QHash<QString, int>; // "TABLE.COLUMN" → declared characters

void gatherWidths(const QString& statement, Widths& widths)
{
    static const QRegularExpression table(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral(R"((?:\(|,)\s*(\w+)\s+VARCHAR\s*\(\s*(\d+)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch t = table.match(statement);
    if (!t.hasMatch())
        return;
    const QString name = t.captured(1).toUpper();
    for (auto it = column.globalMatch(statement); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        widths.insert(name + u'.' + c.captured(1).toUpper(), c.captured(2).toInt());
    }
}

QString withoutLongTexts(const QString& statement, const Widths& widths)
{
    static const QRegularExpression index(
        QStringLiteral(
            R"(^(\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?\w+\s+ON\s+(\w+)\s*\()([^)]*)(\).*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = index.match(statement);
    if (!m.hasMatch())
        return statement;
    const QString table = m.captured(2).toUpper();
    const QStringList columns = m.captured(3).split(u',');
    QStringList kept{columns.first()};
    for (qsizetype i = 1; i < columns.size(); ++i)
        if (widths.value(table + u'.' + columns[i].trimmed().toUpper()) <= kLongestIndexedText)
            kept << columns[i];
    return m.captured(1) + kept.join(u',') + m.captured(4);
}

} // namespace

QString toPostgres(const QString& sqliteScript)
{
    QStringList out;
    Widths widths;
    for (const QString& statement : splitStatements(sqliteScript)) {
        if (sqliteOnly(statement))
            continue;
        gatherWidths(statement, widths);
        out << withoutLongTexts(translateStatement(statement), widths);
    }
    return out.isEmpty() ? QString() : out.join(QStringLiteral(";\n")) + u';';
}

QString postgresSchemaSql()
{
    return toPostgres(schemaSql());
}

void loadServerDemo(QSqlDatabase db)
{
    applySql(db, postgresSchemaSql() + QStringLiteral("\n") + demoSql());
}

} // namespace DemoDb
