/*
 * Fetches a branch's couriers from the service into a table the caller owns, and describes the
 * columns such a table has. The reply must prove to be a packet before the table is touched, so a
 * failed call or an error text ends in one message and a false return, with the old rows still in
 * place. After a good load the filter is cleared so that the new list shows whole.
 */
#include "client/couriers/CourierList.h"

#include "client/base/ScreenErrors.h"
#include "client/base/ServiceCall.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "server/Srv_trk04510.h"

namespace CourierList {

namespace {

// A width of 0 stands when the caller gives none; in campos() only the 4-character code sets one,
// 15.
platform::FieldDef texto(const char* nome, int tamanho, const QString& rotulo, int largura = 0)
{
    platform::FieldDef f = platform::makeField(QLatin1String(nome), platform::FieldType::Text, tamanho);
    f.displayLabel = rotulo;
    f.displayWidth = largura;
    return f;
}

} // namespace

QList<platform::FieldDef> campos()
{
    return {
        texto("CDVENDEDOR", 4, QStringLiteral("Código"), 15),
        texto("NMFANVEN", 50, QStringLiteral("Entregador")),
        texto("CDROTEIRIZADOR", 10, QStringLiteral("Código Roteirizador")),
        texto("NRINSJURVEN", 20, QStringLiteral("CPF / Nº de Inscrição")),
    };
}

bool carrega(platform::MemTable& cdsEntregador, const QString& cdFilial, const QString& idEsquema)
{
    try {
        const QVariant lista = ServiceCall::chama([&](QVariant& r) { return Srv_trk04510::getEntregador(cdFilial, r); },
                                                  false, QStringLiteral("getEntregador"), ServiceCall::kUnidadeServico,
                                                  cdFilial, idEsquema);
        // With its flag false the check lets an error text through: the
        // database's own text is then the failure shown below.
        if (!platform::DataPacket::isPacket(lista)) {
            const QString texto = lista.toString().trimmed();
            // Caught just below, so an error text is reported the same way as a failed call; a
            // reply of blanks trims to empty and gets the fixed text.
            throw platform::Exception(texto.isEmpty() ? QStringLiteral("Retorno vazio de getEntregador") : texto);
        }
        cdsEntregador.setData(lista);
        limpaFiltro(cdsEntregador);
        return true;
    } catch (const std::exception& erro) {
        const QString n = QStringLiteral("N");
        Mensagemzel::Mensagem(ScreenErrors::textoDoErro(erro),
                              QStringLiteral("Não existem entregadores para a filial. Verifique os cadastros de "
                                             "Vendedor/Garçom no Vendara."),
                              n, n, 3, QString(), QStringLiteral("002"), 0, nullptr);
        return false;
    }
}

void limpaFiltro(platform::MemTable& cdsEntregador)
{
    if (!cdsEntregador.active())
        return;
    cdsEntregador.setFilter(QString());
    cdsEntregador.setFiltered(false);
}

} // namespace CourierList
