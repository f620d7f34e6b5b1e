// Printing one order's delivery slip: the three packets of the slip data go
// into the screen's tables, the layout makes the text, and the text goes to
// the generic report or to the store's non-fiscal printer.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "client/slip/SlipLayout.h"

#include "contracts/Presenter.h"
#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/ControlCharacters.h"
#include "platform/Exceptions.h"

void TfrmControleSaidaEnt::ImpPedido_Entrega(const QString& porta, const QString& tipoImpressora, const QVariant& dados)
{
    // Header, items and payments, in that order; anything else prints nothing.
    const QVariantList pacotes = dados.typeId() == QMetaType::QVariantList ? dados.toList() : QVariantList();
    if (pacotes.size() < 3)
        throw platform::EDataSetError(QStringLiteral("Os dados da entrega para impressão estão incompletos."));
    cdsEndereco->setData(pacotes.at(0));
    cdsItens->setData(pacotes.at(1));
    cdsRecebimento->setData(pacotes.at(2));

    SlipLayout::Contexto contexto;
    contexto.utilizaImpFis = UtilizaImpFis;
    contexto.tipoImpressora = tipoImpressora;
    contexto.emissao = relogioImpressao ? relogioImpressao() : QDateTime::currentDateTime();
    const QString texto = SlipLayout::texto(*cdsEndereco, *cdsItens, *cdsRecebimento, msgPadrao, contexto);

    cdsEndereco->first();
    EnviaParaImpressora(porta, tipoImpressora, texto,
                        platform::printable(cdsEndereco->asString(QStringLiteral("NRCOMANDAVND"))));
}

void TfrmControleSaidaEnt::EnviaParaImpressora(const QString& porta, const QString& tipoImpressora,
                                               const QString& texto, const QString& nrPedido)
{
    // The printer can take seconds (a stalled one, up to its deadline): the
    // wait shows, and ends whatever way the print does.
    const QString espera = QStringLiteral("Aguardando a impressora");
    if (IdLocImpEnt == QLatin1String("I")) {
        const Support::ScopedWait aguardando(espera);
        Siblings::callRelatorioGenerico(IdEsquema, CdFilial, CdCaixa, texto, NrSerieImp, 0);
        return;
    }
    bool impresso = false;
    {
        const Support::ScopedWait aguardando(espera);
        impresso = Siblings::callImprimeEntrega(porta, tipoImpressora, texto, nrPedido);
    }
    if (!impresso)
        Mensagemzel::Mensagem(QStringLiteral("Erro na impressão da impressora não fiscal"), QString(),
                              QStringLiteral("N"), QStringLiteral("N"), 3, QString(), QStringLiteral("002"), 0,
                              nullptr);
}
