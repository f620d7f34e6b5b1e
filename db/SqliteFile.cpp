#include "SqliteFile.h"

#include "platform/Exceptions.h"

#include <QSqlError>
#include <QUuid>

namespace DemoDb {

SqliteFile::SqliteFile(const QString& path)
    : m_name(QStringLiteral("demodb-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Another terminal may be writing to the file.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
    if (!m_db.open()) {
        const QString reason = m_db.lastError().text();
        close();
        throw platform::Exception(
            QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2").arg(path, reason));
    }
}

SqliteFile::~SqliteFile()
{
    close();
}

void SqliteFile::close()
{
    if (m_name.isEmpty())
        return;
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase(); // the last handle must go before the name is removed
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

} // namespace DemoDb
