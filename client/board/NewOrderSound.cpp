/*
 * Plays a sound file by handing it to the first command-line player found on the machine, and
 * reports false when the file or a player is lacking.
 */
#include "client/board/NewOrderSound.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace NewOrderSound {

QString tocador()
{
    for (const char* nome : {"pw-play", "paplay", "aplay"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty())
            return caminho;
    }
    return {};
}

bool toca(const QString& arquivo)
{
    if (!QFileInfo(arquivo).isFile())
        return false;
    // Looked up once per run, on the first call with an existing file; a player installed later
    // goes unnoticed until restart.
    static const QString programa = tocador();
    if (programa.isEmpty())
        return false;
    // The file is one argument, never read by a shell.
    QProcess p;
    p.setProgram(programa);
    // After "--" a file name starting with a dash is not taken for an option.
    p.setArguments({QStringLiteral("--"), arquivo});
    if (programa.endsWith(QLatin1String("aplay")))
        p.setArguments({QStringLiteral("-q"), QStringLiteral("--"), arquivo});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Returns without waiting; true means the player started, not that the sound was heard.
    return p.startDetached();
}

} // namespace NewOrderSound
