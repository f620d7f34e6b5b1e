// The print command: the slip data of the order under the board's cursor,
// printed with the first of the store's printer settings that applies, and
// the table of printer profiles by printer type.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/base/ServiceCall.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "server/Srv_trk04510.h"

void TfrmControleSaidaEnt::ligaImpressao()
{
    connect(bldImpEntrega, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { bldImpEntregaClick(); }); });
}

// Takes the order under the cursor through three steps: fetch its slip packets, choose the
// printer, print. The fetch comes first, so an error there surfaces before the printer settings
// are looked at.
void TfrmControleSaidaEnt::bldImpEntregaClick()
{
    if (!cdsConfigComanda->active() || cdsConfigComanda->isEmpty())
        return;

    // The sale is the row's own, of this branch and of the row's register:
    // on a chain's server customers and sale numbers are no branch's own.
    const QString cdCaixa = cdsConfigComanda->asString(QStringLiteral("CDCAIXA"));
    const QString cdCliente = cdsConfigComanda->asString(QStringLiteral("CDCLIENTE"));
    const QString cdConsumidor = cdsConfigComanda->asString(QStringLiteral("CDCONSUMIDOR"));
    const QString nrSeqVenda = cdsConfigComanda->asString(QStringLiteral("NRSEQVENDA"));
    const QString nrVendaRest = cdsConfigComanda->asString(QStringLiteral("NRVENDAREST"));
    // The four keys of the sale joined by hyphens, such as "12-7-345-9", go along with the call as
    // its key text.
    const QString chave = cdCliente + u'-' + cdConsumidor + u'-' + nrSeqVenda + u'-' + nrVendaRest;
    const QVariant dados = ServiceCall::chama(
        [&](QVariant& r) {
            return Srv_trk04510::GetImpPedidoFilial(CdFilial, cdCaixa, cdCliente, cdConsumidor, nrSeqVenda, nrVendaRest,
                                                    r);
        },
        true, QStringLiteral("GetImpPedidoFilial"), ServiceCall::kUnidadeTela, chave, IdEsquema);

    QString porta, tipo;
    if (ImpressoraDaEntrega(porta, tipo))
        return ImpPedido_Entrega(porta, tipo, dados);
    Mensagemzel::Mensagem(msgPadrao.Msg(QStringLiteral("IMP_NOT")), QString(), QStringLiteral("N"), QStringLiteral("N"),
                          0, QString(), QStringLiteral("002"), 0, nullptr);
}

// Returns the first pair of port and type that applies, and leaves both outputs untouched when it
// returns false. Port 7 has priority in both branches; the fallback is port 1 with UtilizaImpFis
// or a "C" collector, and port 3 otherwise.
bool TfrmControleSaidaEnt::ImpressoraDaEntrega(QString& porta, QString& tipoImpressora) const
{
    const auto usa = [&](const QString& p, const QString& t) {
        porta = p;
        tipoImpressora = t;
        return true;
    };
    const auto definida = [](const QString& p) { return !Consiste::EmptyString(p); };
    const QLatin1String coletor("C");
    if (UtilizaImpFis || IdColetor == coletor) {
        if (definida(CdPortImpNf7))
            return usa(CdPortImpNf7, IdTipoImpNf7);
        // The generic report needs no port.
        if (IdLocImpEnt == QLatin1String("I") && IdColetor != coletor)
            return usa(CdPortImpNf7, IdTipoImpNf7);
        // Reached with port 7 blank, when the output is not the generic report or the collector is
        // "C".
        if (definida(CdPortImpNf1))
            return usa(CdPortImpNf1, IdTipoImpNf1);
    } else {
        if (definida(CdPortImpNf7))
            return usa(CdPortImpNf7, IdTipoImpNf7);
        if (definida(CdPortImpNf3))
            return usa(CdPortImpNf3, IdTipoImpNf3);
    }
    return false;
}

// Fills the columns, line ending and cut command for a printer type. The three outputs are set on
// every path, so the caller needs no defaults of its own.
void TfrmControleSaidaEnt::DefineDadosImpressora(const QString& tipoImpressora, quint8& colunas, QString& fimLinha,
                                                 QString& comandoCorte) const
{
    const QString lf = QStringLiteral("\n");
    const QString crlf = QStringLiteral("\r\n");
    // The escape ends at the first character that is no hex digit, so this is ESC followed by "w".
    // A letter from a to f there would be read as part of the number.
    const QString corteW = QStringLiteral("\x1bw");
    const QString corteM = QStringLiteral("\x1bm");
    // The line ending and the cut are references to the local strings above, so the table must not
    // outlive this call, for instance by becoming static.
    struct Perfil {
        const char* tipo;
        quint8 colunas;
        const QString& fimLinha;
        const QString& corte;
    };
    const Perfil perfis[] = {
        {"1", 36, crlf, corteW}, {"2", 42, lf, corteW},   {"5", 42, lf, corteM},  {"6", 42, lf, corteM},
        {"7", 40, lf, corteW},   {"8", 48, crlf, corteM}, {"9", 40, lf, corteW},  {"10", 48, crlf, corteM},
        {"11", 40, lf, corteM},  {"13", 40, lf, corteM},  {"28", 40, lf, corteM}, {"14", 40, lf, corteM},
    };
    for (const Perfil& p : perfis) {
        // The whole string must match: "1" does not take the row of "10", and "02" finds no row.
        if (tipoImpressora == QLatin1String(p.tipo)) {
            colunas = p.colunas;
            fimLinha = p.fimLinha;
            comandoCorte = p.corte;
            return;
        }
    }
    // A type that is not in the table, an empty one included, gets 48 columns, CR LF and ESC "w".
    colunas = 48;
    fimLinha = crlf;
    comandoCorte = corteW;
}
