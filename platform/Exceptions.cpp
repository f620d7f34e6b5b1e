/*
 * Turns a negative status code into an Exception, preferring the text left in the result and
 * falling back to the bare code when that is missing or blank.
 */
#include "Exceptions.h"

namespace platform {

void CheckAutoResult(int statusCode)
{
    if (statusCode < 0)
        throw Exception(QStringLiteral("Falha na chamada ao serviço de dados (código %1).").arg(statusCode));
}

void CheckAutoResult(int statusCode, const QVariant& result)
{
    if (statusCode >= 0)
        return;
    if (result.typeId() == QMetaType::QString) {
        const QString text = result.toString().trimmed();
        if (!text.isEmpty())
            throw Exception(text);
    }
    CheckAutoResult(statusCode);
}

} // namespace platform
