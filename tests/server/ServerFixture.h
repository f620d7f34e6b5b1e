#pragma once
// A fresh SQLite database from db/schema.sql per test, and a data service
// connected to it through the support package's connection setting. The
// PostgreSQL run of a test gets a fresh database on the test server instead.
#include "db/DemoDatabase.h"
#include "db/PostgresSchema.h"
#include "server/SrvComponents.h"
#include "server/Srv_trk04510.h"
#include "tests/support/PostgresScratch.h"
#include "tests/support/PostgresTriggers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <memory>

class ServerDatabase {
public:
    ServerDatabase()
    {
        path = dir.filePath(QStringLiteral("entrega.db"));
        if (testpg::wanted()) {
            pg = std::make_unique<testpg::Scratch>();
            connectionString = pg->connectionString();
            platform::Connection schema(QStringLiteral("adcSchema"));
            schema.setConnectionString(connectionString);
            schema.open();
            DemoDb::applySql(schema.database(), DemoDb::postgresSchemaSql());
        } else {
            DemoDb::createSchemaDatabase(path);
            connectionString = QStringLiteral("Provider=SQLite;Data Source=%1").arg(path);
        }
        qputenv("DELIVERY_CONNECTION", connectionString.toUtf8());
        rdmControlEntradaSaida = new TrdmControlEntradaSaida();
        rdmControlEntradaSaida->adcControlEntradaSaida.setConnected(true);
    }
    ~ServerDatabase()
    {
        delete rdmControlEntradaSaida;
        rdmControlEntradaSaida = nullptr;
        qunsetenv("DELIVERY_CONNECTION");
    }
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    TrdmControlEntradaSaida& rdm() { return *rdmControlEntradaSaida; }
    TrdmControlEntradaSaida::Components& c() { return rdm().components(); }

    void exec(const QString& sql)
    {
        QSqlQuery q(rdm().adcControlEntradaSaida.database());
        for (const QString& text : pg ? testpg::postgresTrigger(sql) : QStringList{sql}) {
            if (!q.exec(text))
                QFAIL(qPrintable(q.lastError().text() + QStringLiteral(" in ") + text));
        }
    }

    // "SQLite" or "PostgreSQL", as the connection's messages name it.
    QString productName() const { return pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }

    // A value read back in the form SQLite keeps it: a date-time as its text
    // "yyyy-MM-dd HH:mm:ss.zzz", so that one expected text fits both products.
    static QVariant storedForm(const QVariant& value)
    {
        if (value.typeId() == QMetaType::QDateTime && !value.isNull())
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return value;
    }

    void insert(const QString& table, const QVariantMap& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(rdm().adcControlEntradaSaida.database());
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            QFAIL(qPrintable(q.lastError().text() + QStringLiteral(" in ") + table));
    }

public:
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<testpg::Scratch> pg; // the PostgreSQL run's database
    QString connectionString;
};
