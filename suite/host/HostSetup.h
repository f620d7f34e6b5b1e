#pragma once
// What the host prepares beside its executable before it calls the module.
#include <QString>
#include <QStringList>

namespace HostSetup {

// True when neither DELIVERY_CONNECTION nor ZEL.INI names a database, so the
// module will open the embedded demo database.
bool usaBancoDemo();

// The demo database (created on first run) and a PARAMETROSZEL.CDS beside the
// host (the demo row and its printer) when none is there. Raises platform::Exception on failure.
void preparaDemo();

// Writes PARAMETROSZEL.CDS with the demo row, its printer and FIELD=VALUE overrides.
// Raises platform::Exception on a malformed override or a value of the wrong type.
void escreveParametros(const QString& arquivo, const QStringList& trocas);

} // namespace HostSetup
