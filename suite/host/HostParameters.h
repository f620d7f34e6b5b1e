#pragma once
// Branch and store of the terminal, from PARAMETROSZEL.CDS in the host's data
// folder, for the commands that run the module's operations without the screen.
#include <QString>

namespace HostParameters {

// False with the reason in `erro` when the file is missing or unreadable.
bool filialELoja(QString& filial, QString& loja, QString& erro);

} // namespace HostParameters
