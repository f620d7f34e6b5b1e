#pragma once
// What the host prepares beside its executable before it calls the module.
#include <QString>
#include <QStringList>

namespace HostSetup {

// True when neither DELIVERY_CONNECTION nor ZEL.INI names a database, so the
// module will open the embedded demo database; false too when ZEL.INI cannot
// give a connection (the module's start then refuses, naming the file).
bool usaBancoDemo();

// The demo database (created on first run) and a PARAMETROSZEL.CDS (the demo
// row and its printer) in the data folder when none is beside the host or there. Raises platform::Exception on failure.
void preparaDemo();

// Writes PARAMETROSZEL.CDS with the demo row, its printer and FIELD=VALUE overrides.
// Raises platform::Exception on a malformed override or a value of the wrong type.
void escreveParametros(const QString& arquivo, const QStringList& trocas);

} // namespace HostSetup
