#pragma once
// A database of its own on the test PostgreSQL server, for one test: created
// empty on construction, dropped (sessions still on it ended) on destruction,
// so that tests running side by side never meet. The server is the one whose
// connection string scripts/with-postgres.sh puts in DELIVERY_POSTGRES.
//
// A test registered for PostgreSQL runs with DELIVERY_TEST_PRODUCT=PostgreSQL.
#include "platform/Database.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <QUuid>
#include <QtTest>

namespace testpg {

// True when this run of the test is the PostgreSQL one.
inline bool wanted()
{
    return qEnvironmentVariable("DELIVERY_TEST_PRODUCT").compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

inline QString serverString()
{
    return qEnvironmentVariable("DELIVERY_POSTGRES").trimmed();
}

// The server's connection string naming another database.
inline QString withDatabase(QString connectionString, const QString& database)
{
    static const QRegularExpression key(QStringLiteral(R"((^|;)\s*Database\s*=[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (connectionString.contains(key))
        return connectionString.replace(key, QStringLiteral("\\1Database=%1").arg(database));
    if (!connectionString.endsWith(u';'))
        connectionString += u';';
    return connectionString + QStringLiteral("Database=%1;").arg(database);
}

class Scratch {
public:
    Scratch() : m_name(QStringLiteral("entrega_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        platform::Connection admin(QStringLiteral("adcPgAdmin"));
        admin.setConnectionString(serverString());
        admin.open();
        admin.executeDirect(QStringLiteral("CREATE DATABASE %1").arg(m_name));
    }
    ~Scratch()
    {
        try {
            platform::Connection admin(QStringLiteral("adcPgAdmin"));
            admin.setConnectionString(serverString());
            admin.open();
            admin.executeDirect(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const std::exception& e) {
            qWarning("could not drop the test database %s: %s", qPrintable(m_name), e.what());
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    QString name() const { return m_name; }
    QString connectionString() const { return withDatabase(serverString(), m_name); }

private:
    QString m_name;
};

} // namespace testpg

// In initTestCase of a test that runs on both products: the PostgreSQL run
// without a server says so and skips.
#define SKIP_WITHOUT_POSTGRES()                                                                                        \
    do {                                                                                                               \
        if (testpg::wanted() && testpg::serverString().isEmpty())                                                      \
            QSKIP("PostgreSQL run without a server: DELIVERY_POSTGRES is not set (scripts/with-postgres.sh sets it)"); \
    } while (false)
