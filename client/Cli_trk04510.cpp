// The module entry: opens "Controle de Entrega" modally and hands its result
// text back to the host.
#include "client/Cli_trk04510.h"

#include "client/TfrmControleSaidaEnt.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "server/Srv_trk04510.h"

namespace Cli_trk04510 {

namespace {

void mostraErro(const QString& texto)
{
    Mensagemzel::Mensagem(texto, QString(), QStringLiteral("N"), QStringLiteral("N"), 3, QString(),
                          QStringLiteral("002"), 0, nullptr);
}

// Frees what the entry created, whatever happened before.
void libera()
{
    delete frmControleSaidaEnt;
    frmControleSaidaEnt = nullptr;
    delete rdmControlEntradaSaida;
    rdmControlEntradaSaida = nullptr;
}

} // namespace

void CriaTelaTrk04510(const QVariantList& parametros, int ultimoIndice, QVariantList& resultado)
{
    // 1. The parameters are not read; the copy is the screen's to ignore.
    const QVariantList copia = parametros;
    try {
        // 2. The screen (its creation starts Timer1).
        frmControleSaidaEnt = new TfrmControleSaidaEnt(nullptr);
        // 3. Start-up.
        frmControleSaidaEnt->InicializaForm(copia, ultimoIndice);
        // 4. Modal run; the show event loads the board.
        frmControleSaidaEnt->exec();
        // 5. The result text at index 0 (an empty array grows to hold it).
        const QVariant retorno(frmControleSaidaEnt ? frmControleSaidaEnt->Retorno : QString());
        if (resultado.isEmpty())
            resultado.append(retorno);
        else
            resultado[0] = retorno;
    } catch (const Mensagemzel::EMensagemMetodo&) {
        // Already shown to the operator by MensagemMetodo.
    } catch (const platform::Exception& erro) {
        mostraErro(erro.message());
    } catch (const std::exception& erro) {
        mostraErro(QString::fromUtf8(erro.what()));
    } catch (...) {
        mostraErro(QStringLiteral("Erro inesperado ao abrir o Controle de Entrega."));
    }
    // 6. In every case.
    libera();
}

} // namespace Cli_trk04510
