#include "client/integrations/CustomerNotice.h"

#include "platform/Exceptions.h"
#include "platform/MemTable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace CustomerNotice {

namespace {

QString semControles(QString s)
{
    static const QRegularExpression controles(QStringLiteral("[\\x{0}-\\x{1f}\\x{7f}]+"));
    return s.replace(controles, QStringLiteral(" ")).trimmed();
}

QString semPrefixo(QString pedido)
{
    pedido.remove(QStringLiteral("DLV_"));
    pedido.remove(QStringLiteral("ENC_"));
    return pedido;
}

} // namespace

QString texto(const QString& modelo, const QString& nomeConsumidor, const QString& pedido, const QString& entregador,
              const QDateTime& saida)
{
    const QString nome = semControles(nomeConsumidor).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    QString t = modelo.trimmed().isEmpty() ? kModeloPadrao : modelo;
    // Each field once, in one pass: a value that itself reads "{hora}" stays as it is.
    static const QRegularExpression campo(QStringLiteral("\\{(nome|pedido|entregador|hora)\\}"));
    QString saidaTexto;
    qsizetype de = 0;
    for (auto it = campo.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        saidaTexto += t.mid(de, m.capturedStart() - de);
        const QString nomeCampo = m.captured(1);
        if (nomeCampo == QLatin1String("nome"))
            saidaTexto += nome;
        else if (nomeCampo == QLatin1String("pedido"))
            saidaTexto += semControles(semPrefixo(pedido));
        else if (nomeCampo == QLatin1String("entregador"))
            saidaTexto += semControles(entregador);
        else
            saidaTexto += saida.isValid() ? saida.toString(QStringLiteral("HH:mm")) : QString();
        de = m.capturedEnd();
    }
    saidaTexto += t.mid(de);
    return saidaTexto;
}

QString token(const QString& arquivoToken)
{
    const QString doAmbiente = qEnvironmentVariable("DELIVERY_MENSAGEM_TOKEN").trimmed();
    QString t = doAmbiente;
    if (t.isEmpty() && !arquivoToken.trimmed().isEmpty()) {
        const QFileInfo info(arquivoToken);
        QFile f(arquivoToken);
        if (!f.open(QIODevice::ReadOnly))
            throw platform::Exception(QStringLiteral("O arquivo do token de mensagens %1 não pode ser lido: %2")
                                          .arg(info.absoluteFilePath(), f.errorString()));
#ifndef Q_OS_WIN
        const auto outros = QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (f.permissions() & outros)
            throw platform::Exception(
                QStringLiteral("O arquivo do token de mensagens %1 pode ser lido por outros usuários; "
                               "deixe-o legível só pelo dono (chmod 600).")
                    .arg(info.absoluteFilePath()));
#endif
        t = QString::fromUtf8(f.readLine()).trimmed();
    }
    static const QRegularExpression controle(QStringLiteral("[\\x{0}-\\x{1f}\\x{7f}]"));
    if (t.contains(controle))
        throw platform::Exception(QStringLiteral("O token de mensagens tem caracteres de controle."));
    return t;
}

void confereEndereco(const QString& url)
{
    const QUrl u(url.trimmed());
    const QString esquema = u.scheme().toLower();
    const QString maquina = u.host().toLower();
    const bool local = maquina == QLatin1String("127.0.0.1") || maquina == QLatin1String("localhost")
                       || maquina == QLatin1String("::1");
    if (!u.isValid() || maquina.isEmpty()
        || !(esquema == QLatin1String("https") || (esquema == QLatin1String("http") && local)))
        throw platform::Exception(
            QStringLiteral("O endereço do serviço de mensagens (DSURLMENSAGEM) deve ser https://…: %1")
                .arg(u.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString()));
}

bool mensagemDaVenda(const platform::MemTable& contato, const QString& modelo, MensagemAoCliente& mensagem)
{
    if (!contato.active() || contato.isEmpty())
        return false;
    const auto campo = [&](const char* nome) { return contato.asString(QLatin1String(nome)); };
    static const QRegularExpression naoDigitos(QStringLiteral("[^0-9+]"));
    QString telefone = campo("NRCELULARCONS");
    telefone.remove(naoDigitos);
    if (telefone.count(QRegularExpression(QStringLiteral("[0-9]"))) < 8)
        return false;
    const QDateTime saida = contato.value(contato.fieldIndex(QStringLiteral("DTSAIDAVENDA"))).toDateTime();
    mensagem.chave = campo("CDFILIAL").trimmed() + QLatin1Char('-') + campo("CDCAIXA").trimmed() + QLatin1Char('-')
                     + campo("NRSEQVENDA").trimmed() + QLatin1Char('-') + campo("NRENTREGAPEDVND").trimmed();
    mensagem.telefone = telefone;
    mensagem.texto = texto(modelo, campo("NMCONSUMIDOR"), campo("DSCOMANDAVND"), campo("NMFANVEN"), saida);
    mensagem.criada = QDateTime::currentDateTime();
    return true;
}

} // namespace CustomerNotice
