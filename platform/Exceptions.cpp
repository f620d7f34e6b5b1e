/*
 * Lets zero and positive status codes pass and throws on negative ones.
 */
#include "Exceptions.h"

namespace platform {

void CheckAutoResult(int statusCode)
{
    if (statusCode < 0)
        throw Exception(QStringLiteral("Falha na chamada ao serviço de dados (código %1).").arg(statusCode));
}

} // namespace platform
