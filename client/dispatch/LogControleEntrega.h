#pragma once
// The delivery log of the dispatch, arrival and closing flows: one file a day,
// "Dados/LogTrk4510/LogEntregaDDMMYY.txt" beside the host executable.
#include "client/base/DailyLog.h"

#include <QString>

namespace Cli_trk04510 {

const DailyLog& logEntrega();

// Appends the text as one line (control characters escaped, see
// DailyLog::escreveLinha); raises platform::Exception when it cannot be written.
void LogControleEntrega(const QString& texto);

// While one lives, a line that cannot be written does not stop the flow: a
// closing begun in the database is finished rather than left half done. The
// first failure is kept and raised by levanta() once the work is over.
class FalhaDeLogAdiada {
public:
    FalhaDeLogAdiada();
    ~FalhaDeLogAdiada();
    FalhaDeLogAdiada(const FalhaDeLogAdiada&) = delete;
    FalhaDeLogAdiada& operator=(const FalhaDeLogAdiada&) = delete;

    void guarda(const QString& falha);
    void levanta(); // raises platform::Exception with the first failure, if any

private:
    FalhaDeLogAdiada* m_anterior;
    QString m_falha;
};

} // namespace Cli_trk04510
