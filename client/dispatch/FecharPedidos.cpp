// Closing the sales of a delivery that came back: the NSU code of each card
// payment the store's settings ask for, then the order ticket marked closed,
// every step in the delivery log.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/dispatch/LogControleEntrega.h"
#include "client/frame/ServiceCall.h"
#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "server/Srv_trk04510.h"

namespace {

QString campo(const platform::MemTable& t, const char* nome)
{
    return t.asString(QLatin1String(nome));
}

// Whether the NSU code of one received payment is asked. Exact text
// comparisons: letter case matters.
bool pedeNsu(const QString& idUtilTef, const QString& idSolicitaNsu, const QString& idTipoRece,
             const QString& idDesabTef, const QString& idSolNsuCredDeb)
{
    const QString S = QStringLiteral("S"), N = QStringLiteral("N");
    if (idTipoRece != QLatin1String("1") && idTipoRece != QLatin1String("2"))
        return false;
    if (idSolicitaNsu != S)
        return false;
    if (idUtilTef == N)
        return idDesabTef == N || (idDesabTef == S && idSolNsuCredDeb == S);
    if (idUtilTef == S)
        return idDesabTef == S;
    return idDesabTef == S && idSolNsuCredDeb == S;
}

} // namespace

// One prompt with the payment panel on screen; the panel goes away on every
// way out, a failure of the keypad, of the store or of its report included.
void TfrmControleSaidaEnt::PerguntaNsu(QString& nsu)
{
    ControlePanelNSU(true);
    try {
        const QString semCodigo = msgPadrao.Msg(QStringLiteral("INF_NSU"));
        const QString titulo = msgPadrao.Msg(QStringLiteral("VENDA_NSU"));
        if (Siblings::callTecladoNumerico(nsu, titulo, semCodigo, QStringLiteral("X"), QtdMaxDigNsu)) {
            const QVariant erro = Srv_trk04510::setMovCaixaNSU(
                campo(*cdsMovCaixa, "CDFILIAL"), campo(*cdsMovCaixa, "CDCAIXA"), campo(*cdsMovCaixa, "NRSEQVENDA"),
                campo(*cdsMovCaixa, "NRSEQUMOVI"), nsu);
            // The operator must know the code was not stored; the closing
            // goes on with the next payment.
            if (!erro.toString().isEmpty())
                Mensagemzel::Mensagem(erro.toString(), QString(), QStringLiteral("N"), QStringLiteral("N"), 3,
                                      QString(), QStringLiteral("002"), 0, nullptr);
        }
    } catch (...) {
        try {
            ControlePanelNSU(false);
        } catch (...) {
            panNSU->hide();
        }
        throw;
    }
    ControlePanelNSU(false);
}

void TfrmControleSaidaEnt::FecharPedidosDLV(const QString& nrEntrega)
{
    using Cli_trk04510::LogControleEntrega;

    ServiceCall::carrega(
        *cdsPedidosDLV, [&](QVariant& r) { return Srv_trk04510::getEntregaVend(nrEntrega, r); }, true,
        QStringLiteral("getEntregaVend"), ServiceCall::kUnidadeTela, nrEntrega, QStringLiteral("002"));
    cdsPedidosDLV->first();

    // One entry text per run: each prompt starts with the code typed last.
    QString nsu;
    while (!cdsPedidosDLV->eof()) {
        const QString nrComanda = campo(*cdsPedidosDLV, "NRCOMANDAVND");
        const QString nrVendaRest = campo(*cdsPedidosDLV, "NRVENDAREST");
        ServiceCall::carrega(
            *cdsMovCaixa, [&](QVariant& r) { return Srv_trk04510::getValVenda(CdFilial, nrComanda, r); }, true,
            QStringLiteral("getValVenda"), ServiceCall::kUnidadeTela, CdFilial + QLatin1Char('-') + nrComanda,
            QStringLiteral("002"));
        LogControleEntrega(QStringLiteral("Processa pedido: ") + nrComanda);

        // Payments received only; change given back is never asked about.
        cdsMovCaixa->setFiltered(false);
        cdsMovCaixa->setFilter(QStringLiteral("IDTIPOMOVIVE ='E'"));
        cdsMovCaixa->setFiltered(true);
        cdsMovCaixa->first();
        while (!cdsMovCaixa->eof()) {
            if (pedeNsu(IdUtilTef, IdSolicitaNsu, campo(*cdsMovCaixa, "IDTIPORECE"), campo(*cdsMovCaixa, "IDDESABTEF"),
                        campo(*cdsMovCaixa, "IDSOLNSUCREDDEB")))
                PerguntaNsu(nsu);
            cdsMovCaixa->next();
        }

        LogControleEntrega(QStringLiteral("Chama função setFechaVenda"));
        LogControleEntrega(QStringLiteral("Nrcomanda: ") + nrComanda + QLatin1Char(' ') + QStringLiteral("Nrvendarest: ")
                           + nrVendaRest);
        ServiceCall::chama(
            [&](QVariant& r) { return Srv_trk04510::setFechaVenda(CdFilial, nrComanda, nrVendaRest, QString(), r); },
            true, QStringLiteral("setFechaVenda"), ServiceCall::kUnidadeTela,
            CdFilial + QLatin1Char('-') + nrComanda + QLatin1Char('-') + nrVendaRest + QLatin1Char('-'),
            QStringLiteral("002"));
        LogControleEntrega(QStringLiteral("fim setFechaVenda"));
        cdsPedidosDLV->next();
    }

    Mensagemzel::Mensagem(QStringLiteral("Venda(s) finalizada(s) corretamente!"), QString(), QStringLiteral("N"),
                          QStringLiteral("N"), 0, QString(), QStringLiteral("002"), 0, nullptr);
}
