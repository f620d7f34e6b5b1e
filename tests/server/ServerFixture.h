#pragma once
// A fresh SQLite database from db/schema.sql per test, and a data service
// connected to it through the support package's connection setting. The
// PostgreSQL run of a test gets a fresh database on the test server instead.
#include "db/DemoDatabase.h"
#include "db/PostgresSchema.h"
#include "tests/support/PostgresScratch.h"
#include "server/Srv_trk04510.h"
#include "server/SrvComponents.h"

#include <QHash>
#include <QRegularExpression>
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
        const QString text = pg ? postgresTrigger(sql) : sql;
        if (!q.exec(text))
            QFAIL(qPrintable(q.lastError().text() + QStringLiteral(" in ") + text));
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

private:
    // The SQLite triggers the tests make a statement fail with ("CREATE
    // TRIGGER n BEFORE UPDATE [OF c] ON t [WHEN …] BEGIN SELECT RAISE(ABORT,
    // 'text'); END", "DROP TRIGGER IF EXISTS n") in PostgreSQL's form.
    QString postgresTrigger(const QString& sql)
    {
        static const QRegularExpression create(QStringLiteral(
            R"(^\s*CREATE TRIGGER (\w+) BEFORE UPDATE( OF \w+)? ON (\w+)(?: WHEN (.+?))?\s+BEGIN SELECT RAISE\(ABORT, '([^']*)'\); END\s*$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression drop(QStringLiteral(R"(^\s*DROP TRIGGER IF EXISTS (\w+)\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (const auto m = create.match(sql); m.hasMatch()) {
            const QString name = m.captured(1), table = m.captured(3);
            triggerTables.insert(name.toUpper(), table);
            exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1_F() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$BEGIN RAISE EXCEPTION '%2'; END$$").arg(name, m.captured(5)));
            const QString when = m.captured(4).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(m.captured(4));
            return QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE%2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1_F()")
                .arg(name, m.captured(2), table, when);
        }
        if (const auto m = drop.match(sql); m.hasMatch()) {
            const QString table = triggerTables.take(m.captured(1).toUpper());
            return table.isEmpty() ? QStringLiteral("SELECT 1")
                                   : QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(m.captured(1), table);
        }
        return sql;
    }
    QHash<QString, QString> triggerTables;

public:
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<testpg::Scratch> pg;   // the PostgreSQL run's database
    QString connectionString;
};
