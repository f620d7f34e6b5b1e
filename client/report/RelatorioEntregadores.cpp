/*
 * Runs the couriers' report from plain strings, without a screen, and hands back text either way:
 * the report on success, the failure's message otherwise. The dates are resolved first, then the
 * data is loaded once and that one result feeds both the optional CSV file and the 42-column text.
 */
#include "client/report/RelatorioEntregadores.h"

#include "client/base/ScreenErrors.h"
#include "client/base/ServicePreparation.h"
#include "client/report/CourierReportCsv.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"
#include "platform/Exceptions.h"

#include <QDateTime>

namespace Cli_trk04510 {

namespace {

QDate data(const QString& texto)
{
    // Outer spaces are accepted, but an impossible day such as 2024-02-30 gives an invalid QDate
    // and ends in the exception.
    const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid())
        throw platform::Exception(QStringLiteral("Data inválida \"%1\": use AAAA-MM-DD.").arg(texto));
    return dia;
}

} // namespace

int RelatorioEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtDe, const QString& dtAte,
                          const QString& arquivoCsv, QString& texto)
{
    const QString semTexto = QStringLiteral("Erro inesperado no relatório de entregadores.");
    try {
        ServiceCall::preparaServicoDados();
        const CourierReport::Ajustes ajustes = CourierReportLoad::ajustesDoParametro();
        const QDateTime agora = QDateTime::currentDateTime();
        const QDate de = dtDe.trimmed().isEmpty() ? CourierReportLoad::diaPadrao(cdFilial, agora.date(), QString())
                                                  : data(dtDe);
        const QDate ate = dtAte.trimmed().isEmpty() ? de : data(dtAte);
        const CourierReport::Relatorio r = CourierReportLoad::carrega(cdFilial, cdLoja, de, ate, ajustes, QString(),
                                                                      agora);
        // The file is written before `texto` is set, so a write that throws returns 1 with the
        // error's text, not the report.
        if (!arquivoCsv.isEmpty())
            CourierReportCsv::grava(r, arquivoCsv);
        texto = CourierReportText::texto(r);
        return 0;
    } catch (const std::exception& erro) {
        texto = ScreenErrors::textoDoErro(erro);
    } catch (...) {
        texto = semTexto;
    }
    // An exception may carry an empty message; the caller still gets a text with the 1.
    if (texto.isEmpty())
        texto = semTexto;
    return 1;
}

} // namespace Cli_trk04510
