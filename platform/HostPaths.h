#pragma once
// The folder and file name of the host executable, and the folder where the
// host keeps what it writes: the demo database, the logs and the reports,
// and where it reads its settings files.
#include <QString>

namespace platform {

QString hostExecutableFolder(); // no trailing separator
QString hostExecutableName();   // file name only, e.g. "ZelHost"
// Tests point the module at a folder of their own.
void setHostExecutableOverride(const QString& folder, const QString& fileName = {});

// The executable's folder when it is writable (a build tree, a store's own
// folder), as the suite keeps it; else, and always for the folder the package
// installs (which is under /usr even for root), the user's data folder:
// $XDG_DATA_HOME/zelhost, or ~/.local/share/zelhost. No trailing separator.
QString hostDataFolder();
// The folder the package installs the host in (empty when not configured).
QString installedHostFolder();
// The user's data folder of the host, whether in use or not.
QString userDataFolder();

QString hostFilePath(const QString& relative); // data folder + '/' + relative (backslashes become '/')

// A settings file the suite keeps beside the host (PARAMETROSZEL.CDS,
// ZEL.INI, REGISTRO.INI): read beside the executable whenever it is there,
// writable folder or not (reading needs no write access); else in the data
// folder, which serves an installed host and takes what the host writes.
QString hostSettingsFile(const QString& name);

} // namespace platform
