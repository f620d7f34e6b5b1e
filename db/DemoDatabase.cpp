#include "DemoDatabase.h"

#include "SqliteFile.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

// The resource initialiser must be named outside any namespace.
static void initDbResources()
{
    // In a static library the linker can drop the object that registers the resources; naming it
    // here keeps it in.
    Q_INIT_RESOURCE(db);
}

namespace DemoDb {
namespace {

QString readResource(const QString& name)
{
    static const bool registered = (initDbResources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/db/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Exception(QStringLiteral("O script \"%1\" não está embutido no módulo.").arg(name));
    return QString::fromUtf8(file.readAll());
}

// First line of a statement, to say in a message which one failed.
QString head(const QString& statement)
{
    QString text = statement.simplified();
    return text.size() > 120 ? text.left(117) + QStringLiteral("...") : text;
}

void removeFile(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = path + suffix;
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw platform::Exception(QStringLiteral("Não foi possível remover o arquivo \"%1\".").arg(file));
    }
}

void ensureFolder(const QString& path)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        throw platform::Exception(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder.absolutePath()));
}

} // namespace

QString schemaSql()
{
    return readResource(QStringLiteral("schema.sql"));
}

QString demoSql()
{
    return readResource(QStringLiteral("demo.sql"));
}

QStringList splitStatements(const QString& script)
{
    // Trigger bodies (BEGIN ... END) are not split-aware; the scripts have none.
    QStringList statements;
    QString current;
    enum class State { Code, Quote, Identifier, Bracket, LineComment, BlockComment } state = State::Code;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            if (c == u'-' && next == u'-') {
                state = State::LineComment;
                ++i;
            } else if (c == u'/' && next == u'*') {
                state = State::BlockComment;
                ++i;
            } else if (c == u';') {
                const QString statement = current.trimmed();
                if (!statement.isEmpty())
                    statements << statement;
                current.clear();
            } else {
                if (c == u'\'')
                    state = State::Quote;
                else if (c == u'"')
                    state = State::Identifier;
                else if (c == u'[')
                    state = State::Bracket;
                current += c;
            }
            break;
        case State::Quote: // '' inside a literal closes and reopens it: same result
            current += c;
            if (c == u'\'')
                state = State::Code;
            break;
        case State::Identifier:
            current += c;
            if (c == u'"')
                state = State::Code;
            break;
        case State::Bracket:
            current += c;
            if (c == u']')
                state = State::Code;
            break;
        case State::LineComment:
            if (c == u'\n') {
                current += c;
                state = State::Code;
            }
            break;
        case State::BlockComment:
            if (c == u'*' && next == u'/') {
                current += u' ';
                state = State::Code;
                ++i;
            }
            break;
        }
    }
    if (state == State::Quote || state == State::Identifier || state == State::Bracket)
        throw platform::Exception(QStringLiteral("Script SQL com texto entre aspas não terminado."));
    const QString last = current.trimmed();
    if (!last.isEmpty())
        statements << last;
    return statements;
}

void applySql(QSqlDatabase db, const QString& script)
{
    const QStringList statements = splitStatements(script);
    if (!db.transaction())
        throw platform::Exception(
            QStringLiteral("Não foi possível iniciar a transação no banco de dados: %1").arg(db.lastError().text()));
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const QString reason = query.lastError().text();
            query.finish();
            query = QSqlQuery();
            db.rollback();
            throw platform::Exception(
                QStringLiteral("Falha ao aplicar o script SQL (%1) no comando \"%2\".").arg(reason, head(statement)));
        }
    }
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        db.rollback();
        throw platform::Exception(
            QStringLiteral("Não foi possível gravar o script SQL no banco de dados: %1").arg(reason));
    }
}

void createSchemaDatabase(const QString& path)
{
    ensureFolder(path);
    removeFile(path);
    SqliteFile file(path);
    applySql(file.db(), schemaSql());
}

bool ensureDemoDatabase(const QString& path)
{
    // A file of no bytes (a copy that stopped before its first byte, a
    // "touch") holds no demo: it is made anew like a missing one, never
    // opened as an empty store.
    const bool empty = QFileInfo(path).isFile() && QFileInfo(path).size() == 0
                       && QFileInfo(path + QStringLiteral("-wal")).size() == 0;
    if (QFileInfo::exists(path) && !empty) {
        // A file made by an earlier version gets the tables and indexes
        // added since; what it has is left as it is. One that cannot take
        // them (no database, read-only) stays untouched, and opening it says
        // what is wrong.
        try {
            SqliteFile file(path);
            applySql(file.db(), schemaSql());
        } catch (const platform::Exception&) {
        }
        return false;
    }
    ensureFolder(path);

    const QString temp = QStringLiteral("%1.%2.tmp").arg(path, QUuid::createUuid().toString(QUuid::Id128));
    try {
        {
            SqliteFile file(temp);
            // Rollback journal, so the finished file stands alone (no -wal beside it).
            QSqlQuery(file.db()).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            applySql(file.db(), schemaSql() + QStringLiteral(";\n") + demoSql());
        }
        // Over the empty file in one step; else never over one made meanwhile.
        const QByteArray from = QFile::encodeName(temp);
        const QByteArray to = QFile::encodeName(path);
        const bool placed = empty ? std::rename(from.constData(), to.constData()) == 0 : QFile::rename(temp, path);
        if (!placed) {
            removeFile(temp);
            if (QFileInfo::exists(path))
                return false; // someone else created it meanwhile: theirs stands
            throw platform::Exception(
                QStringLiteral("Não foi possível criar o banco de dados de demonstração \"%1\".").arg(path));
        }
    } catch (const platform::Exception&) {
        try {
            removeFile(temp);
        } catch (const platform::Exception&) {
        }
        throw;
    }
    return true;
}

} // namespace DemoDb
