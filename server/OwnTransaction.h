#pragma once
// What the writing functions share: the declared size of their text
// parameters and the way a failure inside their own transaction is undone.
#include "server/SrvExported.h"

#include "platform/Database.h"
#include "platform/Exceptions.h"

#include <QString>

namespace Srv_trk04510::detail {

// Every text parameter is declared with 16 characters. A longer value is
// refused rather than cut: a cut NSU code or key would be stored as if right.
inline constexpr int kTextParamSize = 16;

// What the refusal tells the operator: a writing function wrote nothing, a
// reading one did not run its query.
enum class CallKind { Write, Read };

template <typename Statement>
void setTextParam(Statement& statement, const QString& name, const QString& value, CallKind kind = CallKind::Write)
{
    if (value.size() > kTextParamSize)
        throw platform::EDatabaseError(
            QStringLiteral("O valor \"%1\" do parâmetro %2 tem %3 caracteres; o máximo é %4. %5")
                .arg(value, name)
                .arg(value.size())
                .arg(kTextParamSize)
                .arg(kind == CallKind::Read ? QStringLiteral("A consulta não foi feita.")
                                            : QStringLiteral("Nada foi gravado.")));
    statement.setParam(name, value);
}

template <typename Statement>
void setReadParam(Statement& statement, const QString& name, const QString& value)
{
    setTextParam(statement, name, value, CallKind::Read);
}

// Rolls back the transaction a failure interrupted. A rollback that itself
// fails leaves the function with `result` (EscapedFailure): what was written
// is then in doubt, which a status of 0 would hide.
inline void rollbackOrEscape(platform::Connection& connection, const QVariant& result)
{
    if (!connection.inTransaction())
        return; // it never began: nothing to undo
    try {
        connection.rollbackTrans();
    } catch (const std::exception& failure) {
        throw EscapedFailure(result, ownMessage(failure));
    }
}

} // namespace Srv_trk04510::detail
