#pragma once
// What the module needs of the suite's support package, one namespace per
// unit of that package. Implemented in suite/support.
#include "platform/Database.h"
#include "platform/Exceptions.h"
#include "platform/MemTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Mensagemzel {
// Modal message. kind: 0 information, 1 question (returns true for yes), 3 error.
bool Mensagem(const QString& texto, const QString& detalhe, const QString& flag1, const QString& flag2, int tipo,
              const QString& vazio, const QString& codigo, int zero, platform::MemTable* tabela);
// Checks a data-service result. When the variant holds an error text where a
// result was expected (flag true: a data packet was expected), the text is
// shown as an error and EMensagemMetodo is raised so the caller's flow stops;
// otherwise the variant comes back unchanged. The error is a non-empty text
// or no value at all; packets, arrays, flags and an empty text (a writing
// function's success) pass.
QVariant MensagemMetodo(const QVariant& resultado, bool esperaPacote, int zero, const QString& funcao,
                        const QString& unidade, const QString& chave, const QString& esquema);
QString MontaRodapeGeral(bool utilizaImpFis, const QString& tela, const QString& flag);

// Raised by MensagemMetodo after it has shown the error: callers already told
// the operator, so outer handlers must not show it again.
class EMensagemMetodo : public platform::Exception {
public:
    using platform::Exception::Exception;
};
} // namespace Mensagemzel

namespace Vor_msg {
// Message component: lines "key|text"; Msg(key) ignores letter case and gives
// the key itself for a key the table lacks.
class TMessages {
public:
    TMessages() = default;
    explicit TMessages(const QStringList& lines) { setLines(lines); }
    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }
    QString Msg(const QString& key) const;

private:
    QStringList m_lines;
};
} // namespace Vor_msg

namespace Consiste {
bool EmptyString(const QString& text); // true when empty or blanks only
QVariant iif(bool condition, const QVariant& whenTrue, const QVariant& whenFalse);
// Code right-aligned and zero-padded to the width the database keeps; a code
// longer than the width keeps its rightmost characters.
QString Ajusta(const QString& code, int width);
QString PadL(const QString& text, int width);       // right-aligned; a longer text kept whole
QString TamFixo(const QString& text, int width);    // left-aligned, cut to width
QString Centraliza(const QString& text, int width); // centred, cut to width
QString Replicate(QChar ch, int count);
QString RemoveAcentos(const QString& text); // Unicode decomposition
QString TrocaVirgPPto(const QString& text); // ',' → '.'
} // namespace Consiste

namespace Srv_consiste {
QVariant iif(bool condition, const QVariant& whenTrue, const QVariant& whenFalse);
}

namespace Zel_vortane {
double Trunc2(double value);                            // cut (not rounded) to two decimals
void SetADODBSession(platform::Connection& connection); // SQLite: WAL, busy time-out, foreign keys
// Error text with the connection's product and database; never user or password.
QString ADOExceptionMessage(const std::exception& error, platform::Connection& connection, const QString& extra);
} // namespace Zel_vortane

namespace Geralzel {
// The connection setting: env DELIVERY_CONNECTION over the "Conexao/String"
// key of ZEL.INI beside the host executable; with neither, the embedded SQLite
// demo database beside the host ("Provider=SQLite;Data Source=<host>/Dados/demo.db").
QString _GetStringConexZel(const QString& vazio);
QString demoDatabasePath();
} // namespace Geralzel

namespace Zel_proximocodigo {
// Next-code generator on the caller's connection and inside its transaction.
class TdtmZelProxCodigo {
public:
    explicit TdtmZelProxCodigo(platform::Connection& connection) : m_connection(connection) {}
    // Branch code (4, zero-padded) followed by a six-digit counter of the
    // branch: ten characters, unique across branches and terminals.
    QString PrxEntrega(const QString& cdFilial);

private:
    platform::Connection& m_connection;
};
} // namespace Zel_proximocodigo

namespace Zel_idhttp {
// GET when the request text is empty, else POST of it. timeout in seconds as text.
QString ConectaIdHttp(const QString& url, const QString& timeoutSeconds, const QString& requestText,
                      const QString& buffer);
} // namespace Zel_idhttp

namespace Zel_requisicaohttp {
QString RequisicaoHTTPS(const QString& url, const QString& body, const QString& method, const QString& header,
                        const QString& timeoutSeconds, const QString& extra, const QString& contentKind);
} // namespace Zel_requisicaohttp

namespace Srv_registro {
QString _sSiteWebCliKey(); // registry key path
// The machine registry: a QSettings store (INI file REGISTRO.INI beside the
// host executable, or the file named by DELIVERY_REGISTRY).
class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    bool OpenKey(const QString& key, bool canCreate); // under HKEY_LOCAL_MACHINE
    bool ValueExists(const QString& name) const;
    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    void CloseKey();

private:
    struct Impl;
    Impl* d;
};
} // namespace Srv_registro

namespace Adosqlstorage {
// Holds a query's statement per product and puts the one of the connected
// product into the query before its first open; SQL Server's text for a
// product without a variant of its own.
class TADOSqlStorage {
public:
    TADOSqlStorage(platform::Query& query, QString sqlMssql, QString sqlOracle, QString sqlSqlite = {},
                   QString sqlPostgres = {});
    const QString& SQLMSSQL() const { return m_mssql; }
    const QString& SQLORACLE() const { return m_oracle; }
    const QString& SQLSQLITE() const { return m_sqlite; }
    const QString& SQLPOSTGRES() const { return m_postgres; }
    QString statementFor(platform::DbProduct product) const;

private:
    QString m_mssql, m_oracle, m_sqlite, m_postgres;
};
} // namespace Adosqlstorage
