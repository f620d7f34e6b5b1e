#pragma once
// A commit whose answer the link lost: the server may have committed or
// not. Before the function answers, the database is asked anew (the
// connection opens again) whether what the call wrote is there, and the
// operator reads which, in words; where nobody can tell yet, that too.
#include "platform/Database.h"
#include "platform/Exceptions.h"

#include <QString>

namespace Srv_trk04510::detail {

enum class Settled { Recorded, NotRecorded, Unknown };

// isRecorded() reads the database; a failure there (the server still away)
// leaves it unknown.
template <typename Probe>
Settled settleCommit(Probe&& isRecorded) noexcept
{
    try {
        return isRecorded() ? Settled::Recorded : Settled::NotRecorded;
    } catch (...) {
        return Settled::Unknown;
    }
}

// The rows a call wrote are read anew inside a transaction of their own,
// rolled back whatever happens.
class ProbeTransaction {
public:
    explicit ProbeTransaction(platform::Connection& connection) : m_connection(connection)
    {
        m_connection.beginTrans();
    }
    ~ProbeTransaction()
    {
        try {
            if (m_connection.inTransaction())
                m_connection.rollbackTrans();
        } catch (...) {
        }
    }
    ProbeTransaction(const ProbeTransaction&) = delete;
    ProbeTransaction& operator=(const ProbeTransaction&) = delete;

private:
    platform::Connection& m_connection;
};

// What the operator reads when it was not recorded or cannot be told.
// `what` names the action ("a saída", "a chegada", "o fechamento do pedido"),
// `feminine` its gender.
inline QString inDoubtText(Settled settled, const QString& what, bool feminine)
{
    const QString it = feminine ? QStringLiteral("a") : QStringLiteral("o");
    if (settled == Settled::NotRecorded)
        return QStringLiteral("A conexão com o servidor caiu ao confirmar %1, que não foi gravad%2: nada foi gravado. "
                              "Pode repetir a operação.")
            .arg(what, it);
    return QStringLiteral("A conexão com o servidor caiu ao confirmar %1 e não foi possível verificar se %2 foi "
                          "gravad%3. Não repita a operação agora: confira a lista de entregas na próxima atualização.")
        .arg(what, feminine ? QStringLiteral("ela") : QStringLiteral("ele"), it);
}

} // namespace Srv_trk04510::detail
