/*
 * Works out where the host reads and writes its files. Lookups start from the executable's folder,
 * which an override kept in one function-local static can replace; the data folder is either that
 * folder or the user's own, and relative names are joined onto the result. Paths are worked out
 * anew on each call, so a new override counts at once, and folders are only named here, not
 * created.
 */
#include "HostPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

struct Override {
    QString folder;
    QString fileName;
};

Override& hostOverride()
{
    static Override o;
    return o;
}

} // namespace

QString hostExecutableFolder()
{
    const Override& o = hostOverride();
    QString folder = !o.folder.isEmpty()            ? o.folder
                     : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                    : QDir::currentPath();
    folder = QDir::fromNativeSeparators(folder);
    // The size test keeps the root "/" whole, while "/opt/zel//" becomes "/opt/zel".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString hostExecutableName()
{
    const Override& o = hostOverride();
    if (!o.fileName.isEmpty())
        return o.fileName;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Without an override or an application object there is no name to give, so callers must
    // accept an empty one.
    return {};
}

void setHostExecutableOverride(const QString& folder, const QString& fileName)
{
    hostOverride() = {folder, fileName};
}

QString installedHostFolder()
{
#ifdef ZEL_INSTALLED_FOLDER
    return QStringLiteral(ZEL_INSTALLED_FOLDER);
#else
    return {};
#endif
}

QString userDataFolder()
{
    // Only an absolute XDG_DATA_HOME counts, as the base directory rules say.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/zelhost"));
}

QString hostDataFolder()
{
    const QString folder = hostExecutableFolder();
    const QString installed = installedHostFolder();
    // Both sides are cleaned first, so a trailing slash in the configured folder does not hide a
    // match.
    const bool packaged = !installed.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(installed);
    if (!packaged && QFileInfo(folder).isDir() && QFileInfo(folder).isWritable())
        return folder;
    return userDataFolder();
}

namespace {

QString inFolder(const QString& folder, const QString& relative)
{
    QString rel = relative;
    // "\logs\a.txt" in "/data" gives "/data/logs/a.txt"; an empty name gives the folder itself.
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    if (rel.isEmpty())
        return folder;
    return folder.endsWith(u'/') ? folder + rel : folder + u'/' + rel;
}

} // namespace

QString hostFilePath(const QString& relative)
{
    return inFolder(hostDataFolder(), relative);
}

QString hostSettingsFile(const QString& name)
{
    const QString beside = inFolder(hostExecutableFolder(), name);
    if (QFileInfo(beside).isFile())
        return beside;
    return hostFilePath(name);
}

} // namespace platform
