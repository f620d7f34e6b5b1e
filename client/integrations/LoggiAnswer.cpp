/*
 * Reduces a service answer to what a message box can lay out and, when something had to be cut,
 * tries to keep the whole answer in the log. The detail text starts from the screen excerpt: an
 * uncut one is returned alone and nothing is logged, while a cut one gets a closing note that
 * depends on size and on whether the log write succeeded.
 */
#include "client/integrations/LoggiAnswer.h"

#include "client/integrations/CourierIntegrations.h"
#include "client/integrations/IntegrationLog.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <exception>

namespace LoggiAnswer {

Trecho paraATela(const QString& resposta)
{
    Trecho trecho;
    int linhas = 0;
    qsizetype coluna = 0;
    for (qsizetype i = 0; i < resposta.size(); ++i) {
        QChar c = resposta.at(i);
        // CR LF counts as one break: the CR is skipped and the LF ends the line.
        if (c == u'\r' && i + 1 < resposta.size() && resposta.at(i + 1) == u'\n')
            continue;
        const bool quebra = c == u'\n' || c == u'\r';
        // Wrapping waits for the next character, so a line of exactly 100 followed by a break
        // gains no blank line. Without breaks 2000 characters fit, and the 2001st sets cortado.
        if (!quebra && coluna == kColunas) {
            ++linhas;
            coluna = 0;
            if (linhas == kLinhas) {
                trecho.cortado = true;
                return trecho;
            }
            trecho.texto += u'\n';
        }
        if (quebra) {
            if (++linhas == kLinhas) {
                // Only blank lines left: nothing of substance is cut.
                trecho.cortado = !QStringView(resposta).sliced(i).trimmed().isEmpty();
                return trecho;
            }
            trecho.texto += u'\n';
            coluna = 0;
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = u' ';
        trecho.texto += c;
        ++coluna;
    }
    return trecho;
}

QString detalhe(const QString& resposta, const QString& nrComanda)
{
    const Trecho trecho = paraATela(resposta);
    if (!trecho.cortado)
        return trecho.texto;

    const QLocale local;
    const QString tamanho = local.toString(resposta.size());
    QString nota;
    if (resposta.size() > kMaximoNoLog) {
        nota = QStringLiteral("[Resposta cortada: é grande demais (%1 caracteres) para o log de integração.]")
                   .arg(tamanho);
    } else {
        try {
            // Written before the note is composed, so the note names the log only once the write
            // has returned. Both values go in one arg call, so a "%1" inside the answer is left
            // alone.
            Cli_trk04510::LogRoteirizador(QStringLiteral("Resposta Loggi do pedido %1: %2").arg(nrComanda, resposta));
            nota = QStringLiteral(
                       "[Resposta cortada (%1 caracteres); a resposta completa está no log de integração %2.]")
                       .arg(tamanho,
                            QDir::toNativeSeparators(IntegrationLog::diario().caminhoArquivo(QDate::currentDate())));
        } catch (const std::exception&) {
            nota = QStringLiteral("[Resposta cortada (%1 caracteres); o log de integração não pôde ser gravado.]")
                       .arg(tamanho);
        }
    }
    return trecho.texto + QStringLiteral("\n…\n") + nota;
}

} // namespace LoggiAnswer
