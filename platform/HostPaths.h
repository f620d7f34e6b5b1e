#pragma once
// The folder and file name of the host executable, where the suite keeps its
// settings, the local parameter file, the demo database and the logs.
#include <QString>

namespace platform {

QString hostExecutableFolder();      // no trailing separator
QString hostExecutableName();        // file name only, e.g. "ZelHost"
// Tests point the module at a folder of their own.
void setHostExecutableOverride(const QString& folder, const QString& fileName = {});
QString hostFilePath(const QString& relative);   // folder + '/' + relative (backslashes become '/')

} // namespace platform
