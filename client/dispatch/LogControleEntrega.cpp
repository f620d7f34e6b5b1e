#include "client/dispatch/LogControleEntrega.h"

#include "platform/Exceptions.h"

namespace Cli_trk04510 {

namespace {
FalhaDeLogAdiada* adiada = nullptr; // the screen runs on one thread
} // namespace

const DailyLog& logEntrega()
{
    static const DailyLog log{QStringLiteral("Dados/LogTrk4510"), QStringLiteral("LogEntrega")};
    return log;
}

void LogControleEntrega(const QString& texto)
{
    try {
        // Its callers write one line per step, with order numbers and codes
        // from the database in it: what those hold stays on that line.
        logEntrega().escreveLinha(texto);
    } catch (const platform::Exception& falha) {
        if (!adiada)
            throw;
        adiada->guarda(falha.message());
    }
}

FalhaDeLogAdiada::FalhaDeLogAdiada() : m_anterior(adiada)
{
    adiada = this;
}

FalhaDeLogAdiada::~FalhaDeLogAdiada()
{
    adiada = m_anterior;
}

void FalhaDeLogAdiada::guarda(const QString& falha)
{
    if (m_falha.isEmpty())
        m_falha = falha;
}

void FalhaDeLogAdiada::levanta()
{
    // Detached before the throw, so later log failures raise at once again.
    adiada = m_anterior;
    if (!m_falha.isEmpty())
        throw platform::Exception(m_falha);
}

} // namespace Cli_trk04510
