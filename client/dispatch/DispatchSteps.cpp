// Steps shared by the dispatch and arrival driver and the grid's double-click
// flow: the courier list, choosing a courier, the delivery selection screen,
// recording through the data service and closing what came back.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/base/ServiceCall.h"
#include "client/couriers/CourierCheck.h"
#include "client/couriers/CourierList.h"
#include "client/dispatch/LogControleEntrega.h"
#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/DataPacket.h"
#include "server/Srv_trk04510.h"

#include <QCoreApplication>

namespace {

const QString kN = QStringLiteral("N");

} // namespace

void TfrmControleSaidaEnt::LimpaFiltroEntregadores()
{
    CourierList::limpaFiltro(*cdsEntregador);
}

// A list that cannot be loaded has been told; the flow goes on with what it holds.
void TfrmControleSaidaEnt::CarregaEntregadores()
{
    CourierList::carrega(*cdsEntregador, CdFilial, IdEsquema);
}

bool TfrmControleSaidaEnt::Vendedor_Valido(const QString& codigo)
{
    return CourierCheck::vendedorValido(*cdsVendedor, codigo, IdEsquema);
}

bool TfrmControleSaidaEnt::EscolheEntregador(bool repete, QString& codigo)
{
    // A list that could not be loaded is searched empty.
    if (!cdsEntregador->active())
        cdsEntregador->createDataSet();
    for (;;) {
        const bool escolheu = Siblings::callPesquisa(cdsEntregador, 0, QString(), InCor1, InCor2, InCor3, InCor5, 1);
        if (!escolheu || cdsEntregador->isEmpty())
            return false;
        QCoreApplication::processEvents();
        const QString escolhido = cdsEntregador->asString(QStringLiteral("CDVENDEDOR"));
        if (Vendedor_Valido(escolhido)) {
            codigo = Consiste::Ajusta(escolhido, 4);
            return true;
        }
        Mensagemzel::Mensagem(msgPadrao.Msg(QStringLiteral("Vend_NCad")), QString(), kN, kN, 3, QString(), IdEsquema, 0,
                              nullptr);
        if (!repete)
            return false;
    }
}

void TfrmControleSaidaEnt::AbreTelaEntrega(const QVariantList& valores, bool& bosair)
{
    RetornoTelaEntrega = QVariantList(10);
    Siblings::callCriaTelaTrk04310(valores, int(valores.size()) - 1, RetornoTelaEntrega);

    // A screen left without a packet chose no orders.
    const QVariant pedidos = RetornoTelaEntrega.value(0);
    if (platform::DataPacket::isPacket(pedidos)) {
        cdsAgrupPed->setData(pedidos);
    } else {
        if (!cdsAgrupPed->active())
            cdsAgrupPed->createDataSet();
        cdsAgrupPed->emptyDataSet();
    }
    bosair = RetornoTelaEntrega.value(1).toBool();
}

void TfrmControleSaidaEnt::GravaOperacao(Caminho caminho, bool saida, const QString& vendedor,
                                         const QString& prefixoLog)
{
    // The board's current row as it is now, after the dialogs; a board the
    // timer emptied meanwhile gives empty texts (the service reads none of them).
    const bool temLinha = cdsConfigComanda->active() && !cdsConfigComanda->isEmpty();
    const auto doQuadro = [&](const char* campo) {
        return temLinha ? cdsConfigComanda->asString(QLatin1String(campo)) : QString();
    };
    const QString cdCaixa = doQuadro("CDCAIXA");
    const QString nrSeqVenda = doQuadro("NRSEQVENDA");
    const QString nrComanda = doQuadro("NRCOMANDAVND");
    const QString nrVendaRest = doQuadro("NRVENDAREST");
    const QChar h(u'-');
    QString chave = CdFilial + h + cdCaixa + h + nrSeqVenda + h + QString() + h + nrVendaRest + h;
    if (caminho == Caminho::B)
        chave += vendedor + h;
    chave += QStringLiteral("cdsAgrupPed.data");

    const QVariant gravou = ServiceCall::chama(
        [&](QVariant& r) {
            return Srv_trk04510::SetGravaOper(CdFilial, cdCaixa, QString(), nrSeqVenda, nrComanda, nrVendaRest,
                                              vendedor, cdsAgrupPed->data(), saida, IdSincCaixaDlv, r);
        },
        true, QStringLiteral("SetGravaOper"), ServiceCall::kUnidadeTela, chave, IdEsquema);
    if (gravou.toBool() && saida)
        AvisaClientesDaSaida();
    if (!gravou.toBool()) {
        Mensagemzel::Mensagem(msgPadrao.Msg(QStringLiteral("Erro_Campo")), QString(), kN, kN, 3, QString(), IdEsquema,
                              0, nullptr);
    } else if (!prefixoLog.isEmpty() && !BoSaida) {
        // The arrival is recorded: its sales are closed even when the log
        // fails meanwhile, and the log's failure is shown after.
        Cli_trk04510::FalhaDeLogAdiada logAdiado;
        try {
            // The set's delivery: on a swap, the one the orders came back
            // from. The orders of the set have just left again under a new
            // number, so what still carries this one (the orders the operator
            // left unmarked: delivered) is what the closing closes.
            const QString nrEntrega = cdsAgrupPed->asString(QStringLiteral("NRENTREGAPEDVND"));
            Cli_trk04510::LogControleEntrega(prefixoLog + QStringLiteral("Fechar pedido NRENTREGAPED: ") + nrEntrega);
            FecharPedidosDLV(nrEntrega);
        } catch (...) {
            // What was recorded and closed before the failure shows on the
            // board now, not at the next tick; the failure is what the
            // operator is told.
            try {
                Timer1Timer();
            } catch (...) {
            }
            throw;
        }
        logAdiado.levanta();
    }
    Timer1Timer();
}

void TfrmControleSaidaEnt::GravaPeloCaminho(bool bosair, const QString& prefixoTroca, const QString& prefixoChegada)
{
    const auto quadroVazio = [this] { return !cdsConfigComanda->active() || cdsConfigComanda->isEmpty(); };
    const bool semPedidos = !cdsAgrupPed->active() || cdsAgrupPed->isEmpty();
    QString vendedor;

    if (bosair && !semPedidos) {
        // A: the orders chosen on the selection screen leave with another
        // courier, asked once.
        CarregaEntregadores();
        if (EscolheEntregador(false, vendedor))
            GravaOperacao(Caminho::A, true, vendedor, prefixoTroca);
        return;
    }
    CarregaEntregadores();
    if (semPedidos)
        return;
    if (BoSaida) {
        // B: departure; the courier is asked until one is valid or the search is cancelled.
        if (EscolheEntregador(true, vendedor) && !quadroVazio())
            GravaOperacao(Caminho::B, true, vendedor, QString());
    } else if (!quadroVazio()) {
        // C: arrival of the set's delivery, without a courier.
        GravaOperacao(Caminho::C, false, QString(), prefixoChegada);
    }
}

void TfrmControleSaidaEnt::DesmarcaQuadro()
{
    if (cdsConfigComanda->active()) {
        const QString campo = QStringLiteral("IDCHECK");
        // The grid and the address labels follow once, at the end.
        cdsConfigComanda->bulkEdit([&] {
            cdsConfigComanda->first();
            while (!cdsConfigComanda->eof()) {
                if (cdsConfigComanda->asString(campo) == QLatin1String("C")) {
                    cdsConfigComanda->edit();
                    cdsConfigComanda->setValue(campo, QStringLiteral("U"));
                    cdsConfigComanda->post();
                }
                cdsConfigComanda->next();
            }
        });
    }
    QtdMarcados = 0;
    LimpaFiltroEntregadores();
    update();
}
