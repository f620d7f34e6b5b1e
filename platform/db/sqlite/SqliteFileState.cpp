#include "platform/db/sqlite/SqliteFileState.h"

#include "platform/db/sqlite/SqliteReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <sys/stat.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

const QString kWhatToDo = QStringLiteral(
    "Indique na conexão o arquivo do banco de dados da loja ou restaure a sua cópia de segurança; nenhuma tabela "
    "é criada nele.");
const QString kRestore = QStringLiteral("Restaure a cópia de segurança mais recente do banco de dados.");

bool isEmptyFile(const QString& file)
{
    if (QFileInfo(file).size() != 0)
        return false;
    // A database whose pages are all still in its log is no empty file.
    const QFileInfo wal(file + QStringLiteral("-wal"));
    return !wal.exists() || wal.size() == 0;
}

// Looks into the file through a connection of its own, as any terminal
// would: SQLite keeps the locks of the process's other connections to the
// file when this one closes (a plain descriptor closed would drop them).
QString contentRefusal(const QString& file)
{
    sqlite3* probe = nullptr;
    const QByteArray path = QFile::encodeName(file);
    if (sqlite3_open_v2(path.constData(), &probe, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(probe);
        return {}; // the real opening says why
    }
    // Another terminal writing: wait as long as a reader would.
    sqlite3_busy_timeout(probe, 2000);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(probe, "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table'", -1, &stmt, nullptr);
    int tables = -1;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            tables = sqlite3_column_int(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    const int code = sqlite3_extended_errcode(probe);
    const QString driverText = QString::fromUtf8(sqlite3_errmsg(probe));
    sqlite3_finalize(stmt);
    sqlite3_close(probe);
    if (rc != SQLITE_OK) {
        switch (code & 0xff) {
        case SQLITE_CORRUPT:
            return QStringLiteral("o arquivo está danificado (%1). %2").arg(driverText, kRestore);
        case SQLITE_NOTADB:
            return QStringLiteral("o arquivo não é um banco de dados SQLite (%1). %2").arg(driverText, kWhatToDo);
        default:
            return {}; // busy past the wait, and the like: the real opening meets it
        }
    }
    if (tables == 0)
        return QStringLiteral("o arquivo é um banco de dados SQLite sem nenhuma tabela, não o de uma loja. %1")
            .arg(kWhatToDo);
    return {};
}

} // namespace

QString sqliteFileRefusal(const QString& file)
{
    if (file.isEmpty() || file == u":memory:" || file.startsWith(u"file:") || !QFileInfo::exists(file))
        return {};
        // SQLite opens such a file read-only without a word and fails later with
        // a text that names nothing. Asked without opening it: closing any other
        // descriptor of the file would drop the locks SQLite holds on it.
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(file);
    const bool writable = faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
    const bool readable = faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0;
#else
    const QFileInfo info(file);
    const bool writable = info.isWritable();
    const bool readable = info.isReadable();
#endif
    if (readable && !writable)
        return QStringLiteral("o arquivo é somente leitura.");
    if (!readable || !writable)
        return {};
    // SQLite takes an empty file for a new database: the first statement
    // would make it one, and the store's tables would then be missing.
    if (isEmptyFile(file))
        return QStringLiteral("o arquivo está vazio (0 bytes), não é o banco de dados de uma loja. %1").arg(kWhatToDo);
    return contentRefusal(file);
}

QString sqliteStoreFileRefusal(const ConnectionSpec& spec)
{
    if (spec.product != DbProduct::SQLite)
        return {};
    const QString file = spec.driver == u"QSQLITE" ? spec.databaseName : sqliteFileOfOdbc(spec.databaseName);
    if (!file.isEmpty() && file != u":memory:" && !file.startsWith(u"file:") && !QFileInfo::exists(file))
        return QStringLiteral("o arquivo não existe.");
    return sqliteFileRefusal(file);
}

QString sqliteDamageText(const QString& file, int code, const QString& driverText)
{
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return QStringLiteral("A operação não foi feita: o banco de dados %1 está danificado (%2). %3")
            .arg(file, driverText, kRestore);
    case SQLITE_NOTADB:
        return QStringLiteral("A operação não foi feita: o arquivo %1 não é mais um banco de dados SQLite (%2). %3")
            .arg(file, driverText, kRestore);
    default:
        return {};
    }
}

SqliteFileIdentity::SqliteFileIdentity(sqlite3* handle)
{
    const char* name = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!name || !*name)
        return;
    struct stat st {};
    if (::stat(name, &st) != 0)
        return;
    m_path = QFile::decodeName(name);
    m_device = st.st_dev;
    m_inode = st.st_ino;
}

QString SqliteFileIdentity::replacedText() const
{
    if (m_path.isEmpty())
        return {};
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_path);
    if (::stat(path.constData(), &st) != 0)
        return QStringLiteral("O arquivo do banco de dados %1 foi removido ou movido enquanto a tela estava aberta. "
                              "Nada foi gravado; a próxima operação tenta abri-lo de novo.")
            .arg(m_path);
    if (st.st_dev != m_device || st.st_ino != m_inode)
        return QStringLiteral("O arquivo do banco de dados %1 foi trocado por outro enquanto a tela estava aberta. "
                              "Nada foi gravado; a próxima operação abre o arquivo novo.")
            .arg(m_path);
    return {};
}

bool sqliteTransactionStands(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    return !handle || sqlite3_get_autocommit(handle) == 0;
}

bool sqliteUndidTransactionOnDiskError(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle || sqlite3_get_autocommit(handle) == 0)
        return false;
    const int primary = sqlite3_errcode(handle) & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_NOMEM;
}

} // namespace platform
