#pragma once
// A private QSQLITE connection to one file, under a unique connection name
// that is removed again when the object goes away.
#include <QSqlDatabase>
#include <QString>

namespace DemoDb {

class SqliteFile {
public:
    explicit SqliteFile(const QString& path); // opens; raises platform::Exception
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    QSqlDatabase& db() { return m_db; }
    void close();

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace DemoDb
