/*
 * Loads the demo store through the configured connection, but only after two checks have passed:
 * the server must be PostgreSQL and the store must not be there yet. Either check throws before
 * loadServerDemo is reached, so the order of these steps is what protects existing data.
 */
#include "suite/host/ServerDemo.h"

#include "contracts/Support.h"
#include "db/PostgresSchema.h"
#include "platform/Database.h"
#include "platform/Exceptions.h"

namespace ServerDemo {

QString carrega()
{
    platform::Connection conexao(QStringLiteral("adcDemoServidor"));
    conexao.setConnectionString(Geralzel::_GetStringConexZel(QString()));
    conexao.open();
    if (conexao.product() != platform::DbProduct::PostgreSQL)
        throw platform::Exception(QStringLiteral("A demonstração no servidor é carregada num banco PostgreSQL; a "
                                                 "conexão configurada é de %1.")
                                      .arg(platform::productName(conexao.product())));
    // A store's own database is never written over.
    platform::Query tabelas(conexao, QStringLiteral("adqTabelas"));
    // The name is in lower case because PostgreSQL folds unquoted identifiers that way. Only the
    // current schema is searched; a venda table in another schema does not count.
    tabelas.setSql(QStringLiteral("SELECT COUNT(*) AS QT FROM information_schema.tables "
                                  "WHERE table_schema = current_schema() AND table_name = 'venda'"));
    tabelas.open();
    if (tabelas.fieldValue(QStringLiteral("QT")).toInt() > 0)
        throw platform::Exception(QStringLiteral("O banco %1 já tem as tabelas da loja; nada foi gravado.")
                                      .arg(conexao.databaseDisplayName()));
    DemoDb::loadServerDemo(conexao.database());
    return conexao.databaseDisplayName();
}

} // namespace ServerDemo
