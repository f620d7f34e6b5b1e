/*
 * Every call ends in the escreve that takes a moment, which opens the day's file, appends one line
 * and closes it again. The file name and the time in the line come from that same moment, so a
 * line written around midnight lands in the file of its own date. No state is kept between calls.
 */
#include "client/base/DailyLog.h"

#include "platform/CodePage.h"
#include "platform/ControlCharacters.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/HostPaths.h"

#include <QDir>
#include <QFile>

namespace {

#ifdef Q_OS_WIN
// Written by hand because the file is opened without QIODevice::Text, which would translate line
// ends.
const QByteArray kFimDeLinha("\r\n");
#else
const QByteArray kFimDeLinha("\n");
#endif

} // namespace

QString DailyLog::caminhoPasta() const
{
    return platform::hostFilePath(pasta);
}

QString DailyLog::caminhoArquivo(const QDate& dia) const
{
    return caminhoPasta() + QLatin1Char('/') + prefixo + dia.toString(QStringLiteral("ddMMyy"))
           + QStringLiteral(".txt");
}

void DailyLog::escreve(const QString& texto) const
{
    escreve(texto, QDateTime::currentDateTime());
}

void DailyLog::escreveLinha(const QString& texto) const
{
    escreveLinha(texto, QDateTime::currentDateTime());
}

void DailyLog::escreveLinha(const QString& texto, const QDateTime& momento) const
{
    escreve(platform::escapeControls(texto), momento);
}

void DailyLog::escreve(const QString& texto, const QDateTime& momento) const
{
    // Its outcome is not checked: a folder that could not be made shows up
    // as the file that cannot be opened.
    QDir().mkpath(caminhoPasta());

    const QString caminho = caminhoArquivo(momento.date());
    const QByteArray linha = platform::toCodePage(platform::dateTimeToStr(momento) + QStringLiteral(" - ") + texto)
                             + kFimDeLinha;

    QFile arquivo(caminho);
    // Reads errorString when called, so it must run right after the step that failed.
    const auto falha = [&](const QString& acao) {
        return platform::Exception(QStringLiteral("Não foi possível %1 o arquivo de log %2: %3")
                                       .arg(acao, QDir::toNativeSeparators(caminho), arquivo.errorString()));
    };
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw falha(QStringLiteral("abrir"));
    // write may only fill QFile's buffer; flush brings a full disk to light here.
    if (arquivo.write(linha) != linha.size() || !arquivo.flush())
        throw falha(QStringLiteral("gravar"));
    // close returns nothing, so error() is checked afterwards.
    arquivo.close();
    if (arquivo.error() != QFileDevice::NoError)
        throw falha(QStringLiteral("fechar"));
}
