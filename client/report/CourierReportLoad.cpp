#include "client/report/CourierReportLoad.h"

#include "client/base/ServiceCall.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "platform/MemTable.h"
#include "server/Srv_trk04510.h"

#include <QFileInfo>

namespace CourierReportLoad {

namespace {

QString texto(const QDate& dia)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QDate diaPadrao(const QString& filial, const QDate& hoje, const QString& esquema)
{
    const QVariant r = ServiceCall::chama(
        [&](QVariant& v) { return Srv_trk04510::getUltimoDiaEntrega(filial, texto(hoje), v); }, true,
        QStringLiteral("getUltimoDiaEntrega"), ServiceCall::kUnidadeTela, filial, esquema);
    const platform::DataPacket pacote = platform::DataPacket::fromVariant(r);
    const QDateTime ultima = pacote.rows().isEmpty() ? QDateTime() : pacote.rows().first().value(0).toDateTime();
    return ultima.isValid() ? ultima.date() : hoje;
}

CourierReport::Relatorio carrega(const QString& filial, const QDate& dia, const QString& esquema,
                                 const QDateTime& agora)
{
    const QString chave = filial + u'-' + texto(dia);
    const QVariantList pacotes = ServiceCall::chama(
        [&](QVariant& v) { return Srv_trk04510::getRelEntregadores(filial, texto(dia), v); }, true,
        QStringLiteral("getRelEntregadores"), ServiceCall::kUnidadeTela, chave, esquema).toList();
    if (pacotes.size() < 2)
        throw platform::EDataSetError(QStringLiteral("Os dados do relatório de entregadores estão incompletos."));
    return CourierReport::monta(platform::DataPacket::fromVariant(pacotes.at(0)),
                                platform::DataPacket::fromVariant(pacotes.at(1)), filial, dia, limiteDoParametro(),
                                agora);
}

int limiteDoParametro()
{
    const QString arquivo = platform::hostSettingsFile(QStringLiteral("PARAMETROSZEL.CDS"));
    if (!QFileInfo::exists(arquivo))
        return CourierReport::kLimitePadraoMinutos;
    platform::MemTable parametros(QStringLiteral("cdsParametrosZel"));
    parametros.loadFromFile(arquivo);
    parametros.first();
    if (parametros.isEmpty() || !parametros.hasField(CourierReport::kCampoLimite))
        return CourierReport::kLimitePadraoMinutos;
    return CourierReport::limiteDoParametro(parametros.value(CourierReport::kCampoLimite));
}

} // namespace CourierReportLoad
