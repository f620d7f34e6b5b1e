// Delivery numbers (unit Zel_proximocodigo).
//
// A number is the branch code (4 characters) followed by the branch's
// counter in six digits, e.g. "0001000042". The counter lives in the
// database, in PROXIMOCODIGO (IDCODIGO 'ENTREGA'), and is moved on the
// caller's connection inside the caller's transaction: a departure that rolls
// back gives its number back, and one that commits owns it. The UPDATE comes
// first because it takes the write lock (SQLite) or the row lock (SQL Server,
// Oracle, PostgreSQL) before the counter is read, so terminals sharing the
// database wait for each other instead of reading the same value.
#include "contracts/Support.h"
#include "platform/Exceptions.h"

namespace Zel_proximocodigo {
namespace {

const QString kIdEntrega = QStringLiteral("ENTREGA");
constexpr qlonglong kMaxCounter = 999999;

const QString kUpdProximoCodigo = QStringLiteral(R"(UPDATE PROXIMOCODIGO SET NRULTIMOCODIGO = NRULTIMOCODIGO + 1
WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO))");

const QString kInsProximoCodigo = QStringLiteral(R"(INSERT INTO PROXIMOCODIGO (CDFILIAL, IDCODIGO, NRULTIMOCODIGO)
VALUES (:P_CDFILIAL, :P_IDCODIGO, 1))");

const QString kSelProximoCodigo = QStringLiteral(R"(SELECT NRULTIMOCODIGO FROM PROXIMOCODIGO
WHERE (CDFILIAL = :P_CDFILIAL) AND (IDCODIGO = :P_IDCODIGO))");

int moveCounter(platform::Connection& connection, const QString& filial)
{
    platform::Command upd(connection, QStringLiteral("acmUpdProximoCodigo"));
    upd.setSql(kUpdProximoCodigo);
    upd.setParam(QStringLiteral("P_CDFILIAL"), filial);
    upd.setParam(QStringLiteral("P_IDCODIGO"), kIdEntrega);
    return upd.execute();
}

} // namespace

QString TdtmZelProxCodigo::PrxEntrega(const QString& cdFilial)
{
    if (!m_connection.connected())
        throw platform::Exception(QStringLiteral("Sem conexão com o banco de dados para gerar o número da entrega."));
    // Outside a transaction a number drawn for a departure that then fails
    // would be lost, and two terminals could not be kept apart.
    if (!m_connection.inTransaction())
        throw platform::Exception(QStringLiteral("O número da entrega só pode ser gerado dentro de uma transação."));
    const QString filial = Consiste::Ajusta(cdFilial, 4);
    if (filial.isEmpty())
        throw platform::Exception(QStringLiteral("Filial não informada para gerar o número da entrega."));

    if (moveCounter(m_connection, filial) == 0) {
        // First delivery of the branch. Another terminal may insert the same
        // row at the same moment on a product that does not lock missing
        // rows; then its row is there and the update does the job (the
        // refused insert undoes only itself, under a savepoint of its own on
        // PostgreSQL).
        try {
            platform::Command ins(m_connection, QStringLiteral("acmInsProximoCodigo"));
            ins.setSql(kInsProximoCodigo);
            ins.setUndoesOnlyItself(true);
            ins.setParam(QStringLiteral("P_CDFILIAL"), filial);
            ins.setParam(QStringLiteral("P_IDCODIGO"), kIdEntrega);
            ins.execute();
        } catch (const platform::EDatabaseError&) {
            if (moveCounter(m_connection, filial) == 0)
                throw;
        }
    }

    platform::Query sel(m_connection, QStringLiteral("adqProximoCodigo"));
    sel.setSql(kSelProximoCodigo);
    sel.setParam(QStringLiteral("P_CDFILIAL"), filial);
    sel.setParam(QStringLiteral("P_IDCODIGO"), kIdEntrega);
    sel.open();
    if (sel.isEmpty())
        throw platform::Exception(QStringLiteral("Contador de entregas da filial %1 não encontrado.").arg(filial));
    bool ok = false;
    const qlonglong counter = sel.fieldValue(QStringLiteral("NRULTIMOCODIGO")).toLongLong(&ok);
    if (!ok || counter < 1)
        throw platform::Exception(QStringLiteral("Contador de entregas da filial %1 inválido.").arg(filial));
    // Six digits is what the number holds; going round would repeat numbers
    // of past deliveries, so the branch must have its counter looked at.
    if (counter > kMaxCounter)
        throw platform::Exception(
            QStringLiteral("A numeração de entregas da filial %1 se esgotou (%2). Contate o suporte.")
                .arg(filial)
                .arg(kMaxCounter));
    return filial + QString::number(counter).rightJustified(6, QLatin1Char('0'));
}

} // namespace Zel_proximocodigo
