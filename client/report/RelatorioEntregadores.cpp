#include "client/report/RelatorioEntregadores.h"

#include "client/base/ScreenErrors.h"
#include "client/base/ServicePreparation.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "platform/Exceptions.h"

#include <QDateTime>

namespace Cli_trk04510 {

int RelatorioEntregadores(const QString& cdFilial, const QString& dtDia, QString& texto)
{
    try {
        ServiceCall::preparaServicoDados();
        const QDateTime agora = QDateTime::currentDateTime();
        QDate dia;
        if (dtDia.trimmed().isEmpty()) {
            dia = CourierReportLoad::diaPadrao(cdFilial, agora.date(), QString());
        } else {
            dia = QDate::fromString(dtDia.trimmed(), QStringLiteral("yyyy-MM-dd"));
            if (!dia.isValid())
                throw platform::Exception(QStringLiteral("Data inválida \"%1\": use AAAA-MM-DD.").arg(dtDia));
        }
        texto = CourierReportText::texto(CourierReportLoad::carrega(cdFilial, dia, QString(), agora));
        return 0;
    } catch (const std::exception& erro) {
        texto = ScreenErrors::textoDoErro(erro);
    } catch (...) {
        texto = QStringLiteral("Erro inesperado no relatório de entregadores.");
    }
    if (texto.isEmpty())
        texto = QStringLiteral("Erro inesperado no relatório de entregadores.");
    return 1;
}

} // namespace Cli_trk04510
