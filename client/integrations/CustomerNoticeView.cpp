// The customer notice on the screen: its settings taken at start-up, and the
// messages of a departure handed to the gateway's worker once it is recorded.
#include "client/base/ServiceCall.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "client/integrations/CourierIntegrations.h"
#include "client/integrations/CustomerNotice.h"

#include "platform/HostPaths.h"
#include "server/Srv_trk04510.h"

#include <exception>

void TfrmControleSaidaEnt::IniciaAvisoAoCliente()
{
    delete Mensageiro;
    Mensageiro = nullptr;
    if (!AvisoCliente.ligado())
        return;
    CustomerNotice::confereEndereco(AvisoCliente.url);
    GatewayDeMensagens g;
    g.url = AvisoCliente.url.trimmed();
    g.token = CustomerNotice::token(AvisoCliente.arquivoToken);
    g.arquivoFila = platform::hostFilePath(QStringLiteral("Dados/Mensagens/fila.json"));
    Mensageiro = new MessageOutbox(g, this);
}

void TfrmControleSaidaEnt::AvisaClientesDaSaida() noexcept
{
    if (!Mensageiro)
        return;
    // The departure is recorded: nothing here may undo, delay or interrupt it.
    try {
        QList<MensagemAoCliente> mensagens;
        platform::MemTable contato(QStringLiteral("cdsContatoVenda"));
        const int marcado = cdsAgrupPed->recNo();
        for (cdsAgrupPed->first(); !cdsAgrupPed->eof(); cdsAgrupPed->next()) {
            const QString caixa = cdsAgrupPed->asString(QStringLiteral("CDCAIXA"));
            const QString venda = cdsAgrupPed->asString(QStringLiteral("NRSEQVENDA"));
            QVariant r;
            if (Srv_trk04510::getContatoVenda(CdFilial, caixa, venda, r) != 0 || !platform::DataPacket::isPacket(r)) {
                Cli_trk04510::LogRoteirizador(QStringLiteral("Mensagem ao cliente da venda %1-%2 não preparada: %3")
                                                  .arg(caixa, venda, r.toString()));
                continue;
            }
            contato.setData(r);
            contato.first();
            MensagemAoCliente m;
            if (CustomerNotice::mensagemDaVenda(contato, AvisoCliente.modelo, m))
                mensagens << m;
        }
        if (marcado > 0)
            cdsAgrupPed->setRecNo(marcado);
        Mensageiro->envia(mensagens);
    } catch (const std::exception& erro) {
        try {
            Cli_trk04510::LogRoteirizador(
                QStringLiteral("Mensagens ao cliente não preparadas: %1").arg(QString::fromUtf8(erro.what())));
        } catch (...) {
        }
    } catch (...) {
    }
}
