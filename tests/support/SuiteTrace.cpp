/*
 * Copies messages and host files into the trace folder, and does nothing when the variable is
 * unset. Names carry the process id or a fresh UUID, so test processes sharing the folder do not
 * overwrite each other.
 */
#include "tests/support/SuiteTrace.h"

#include "contracts/Presenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUuid>

namespace SuiteTrace {

QString folder()
{
    return qEnvironmentVariable(kVariable);
}

void keepMessage(const Support::MessageRequest& request)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    // Opened in append mode for each message, so one process gathers all its messages in a single
    // file.
    QFile file(QDir(dir).filePath(QStringLiteral("mensagens-%1.txt").arg(QCoreApplication::applicationPid())));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((request.texto + QLatin1Char('\n') + request.detalhe + QLatin1Char('\n')).toUtf8());
}

void keepHostFiles(const QString& hostFolder)
{
    const QString dir = folder();
    const QString dados = QDir(hostFolder).filePath(QStringLiteral("Dados"));
    if (dir.isEmpty() || !QFileInfo(dados).isDir())
        return;
    const QString target = QDir(dir).filePath(QStringLiteral("dados-")
                                              + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDirIterator it(dados, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below Dados is kept: Dados/a/b.log lands in dados-<uuid>/a/b.log. QFile::copy
        // creates no folders, hence the mkpath before it.
        const QString copy = QDir(target).filePath(QDir(dados).relativeFilePath(source));
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(source, copy);
    }
}

} // namespace SuiteTrace
