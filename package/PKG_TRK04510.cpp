// The module frame of PKG_TRK04510. The screen, the data service and their
// tables are created by the entry (CriaTelaTrk04510) and freed when it
// returns; the exported names are listed in CliExports.cpp and
// SrvExports.cpp. The one thing done when the module is loaded: its windows
// speak Brazilian Portuguese whatever the system's language.
#include "platform/ProcessSetup.h"

#include <QCoreApplication>

namespace {

void moduloCarregado()
{
    platform::useBrazilianPortuguese();
}

} // namespace

// Runs when the library is loaded into a running application (the host
// loads it after making its application object), or else when the
// application object is made (a program linked with the module).
Q_COREAPP_STARTUP_FUNCTION(moduloCarregado)
