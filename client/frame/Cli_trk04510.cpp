// The module entry: opens "Controle de Entrega" modally and hands its result
// text back to the host.
#include "client/frame/Cli_trk04510.h"

#include "client/base/MessageTable.h"
#include "client/base/ScreenErrors.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "contracts/Support.h"
#include "server/Srv_trk04510.h"

namespace Cli_trk04510 {

namespace {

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
    // The screen may not exist yet: the same guard as its handlers', with the
    // message table's text for a failure that has none.
    const QString semTexto = Vor_msg::TMessages(MessageTable::linhasMsgPadrao()).Msg(QStringLiteral("Erro_Campo"));
    ScreenErrors::executaProtegido(
        [&] {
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
        },
        semTexto);
    // 6. In every case.
    libera();
}

} // namespace Cli_trk04510
