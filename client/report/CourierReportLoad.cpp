/*
 * Fetches the report's data and settings for callers with or without a screen. Both queries go
 * through ServiceCall, with days passed as yyyy-MM-dd text, and their replies are unpacked into
 * DataPackets. carrega hands its two packets to CourierReport::monta, which builds the report.
 */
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
    // A reply with no rows and a first value that is no date both end in an invalid QDateTime, and
    // so in `hoje`.
    const platform::DataPacket pacote = platform::DataPacket::fromVariant(r);
    const QDateTime ultima = pacote.rows().isEmpty() ? QDateTime() : pacote.rows().first().value(0).toDateTime();
    return ultima.isValid() ? ultima.date() : hoje;
}

CourierReport::Relatorio carrega(const QString& filial, const QString& loja, const QDate& de, const QDate& ate,
                                 const CourierReport::Ajustes& ajustes, const QString& esquema, const QDateTime& agora)
{
    // Branch, store and both days identify the request: branch 1, store 2 on one day gives
    // 1-2-2024-05-03-2024-05-03.
    const QString chave = filial + u'-' + loja + u'-' + texto(de) + u'-' + texto(ate);
    const QVariantList pacotes = ServiceCall::chama(
                                     [&](QVariant& v) {
                                         return Srv_trk04510::getRelEntregadores(filial, loja, texto(de), texto(ate),
                                                                                 v);
                                     },
                                     true, QStringLiteral("getRelEntregadores"), ServiceCall::kUnidadeTela, chave,
                                     esquema)
                                     .toList();
    // A reply that is not a list becomes an empty one and stops here too. The check must precede
    // at(0) and at(1), which need both packets to exist.
    if (pacotes.size() < 2)
        throw platform::EDataSetError(QStringLiteral("Os dados do relatório de entregadores estão incompletos."));
    return CourierReport::monta(platform::DataPacket::fromVariant(pacotes.at(0)),
                                platform::DataPacket::fromVariant(pacotes.at(1)), filial, loja, de, ate, ajustes,
                                agora);
}

CourierReport::Ajustes ajustesDoParametro()
{
    const QString arquivo = platform::hostSettingsFile(QStringLiteral("PARAMETROSZEL.CDS"));
    // No file is a normal case and gives the defaults without opening anything.
    if (!QFileInfo::exists(arquivo))
        return {};
    platform::MemTable parametros(QStringLiteral("cdsParametrosZel"));
    parametros.loadFromFile(arquivo);
    // ajustesDe names no row, so the table is placed on its first one beforehand.
    parametros.first();
    return CourierReport::ajustesDe(parametros);
}

} // namespace CourierReportLoad
