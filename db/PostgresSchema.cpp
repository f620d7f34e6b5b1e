#include "PostgresSchema.h"

#include "DemoDatabase.h"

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

} // namespace

QString toPostgres(const QString& sqliteScript)
{
    QStringList out;
    for (const QString& statement : splitStatements(sqliteScript))
        if (!sqliteOnly(statement))
            out << translateStatement(statement);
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
