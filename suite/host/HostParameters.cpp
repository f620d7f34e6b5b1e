/*
 * Reads the terminal's branch and store from the first row of the local parameter file, turning a
 * missing or unreadable file into a message for the caller.
 */
#include "suite/host/HostParameters.h"

#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "platform/MemTable.h"
#include "suite/host/ParametrosDemo.h"

#include <QFileInfo>

namespace HostParameters {

bool filialELoja(QString& filial, QString& loja, QString& erro)
{
    const QString arquivo = platform::hostSettingsFile(ParametrosDemo::nomeArquivo());
    if (!QFileInfo::exists(arquivo)) {
        erro = QStringLiteral("ZelHost: %1 não encontrado.").arg(arquivo);
        return false;
    }
    try {
        // The outputs count only on a true return: filial is assigned before CDLOJA is read, so a
        // failure there leaves it changed.
        platform::MemTable parametros(QStringLiteral("cdsParametrosZel"));
        parametros.loadFromFile(arquivo);
        parametros.first();
        filial = parametros.asString(QStringLiteral("CDFILIAL"));
        loja = parametros.asString(QStringLiteral("CDLOJA"));
    } catch (const platform::Exception& e) {
        erro = QStringLiteral("ZelHost: %1").arg(e.message());
        return false;
    }
    return true;
}

} // namespace HostParameters
