// F9 and its button on the screen: the couriers' report of the screen's
// branch and store, printed on the delivery slip's printer.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/report/CourierReportDialog.h"
#include "client/report/CourierReportLoad.h"
#include "client/report/CourierReportText.h"

#include <QDateTime>

void TfrmControleSaidaEnt::ligaRelatorio()
{
    bldRelEntregadores = criaBotao("bldRelEntregadores", QStringLiteral("Relatório do Dia\nF9"),
                                   QStringLiteral("Relatório de entregadores"), QRect(738, 374, 59, 56), 10);
    connect(bldRelEntregadores, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { bldRelEntregadoresClick(); }); });
}

void TfrmControleSaidaEnt::bldRelEntregadoresClick()
{
    const QDate dia = CourierReportLoad::diaPadrao(CdFilial, QDate::currentDate(), IdEsquema);
    TfrmRelEntregadores dialogo(
        CdFilial, CdLoja, IdEsquema, AjustesRelatorio, dia, [this](const QString& texto) { ImprimeRelatorio(texto); },
        this);
    dialogo.carrega();
    dialogo.exec();
}

bool TfrmControleSaidaEnt::ImprimeRelatorio(const QString& texto)
{
    QString porta, tipo;
    if (!ImpressoraDaEntrega(porta, tipo)) {
        Mensagemzel::Mensagem(msgPadrao.Msg(QStringLiteral("IMP_NOT")), QString(), QStringLiteral("N"),
                              QStringLiteral("N"), 0, QString(), QStringLiteral("002"), 0, nullptr);
        return false;
    }
    quint8 colunas = 0;
    QString fimLinha, corte;
    DefineDadosImpressora(tipo, colunas, fimLinha, corte);
    EnviaParaImpressora(porta, tipo, CourierReportText::paraImpressora(texto, corte), QString());
    return true;
}
