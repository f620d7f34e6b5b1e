// Closing the sales of a delivery that came back: the NSU code of each card
// payment the store's settings ask for, then the order ticket marked closed,
// every step in the delivery log.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/base/ScreenErrors.h"
#include "client/base/ServiceCall.h"
#include "client/dispatch/LogControleEntrega.h"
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

// What the operator is told when a closing stops on the way: how far it got
// and where the rest is finished (the arrival list keeps a delivery that is
// back and not all closed).
QString fechamentoInterrompido(const QString& nrEntrega, int fechadas, int aFechar)
{
    if (fechadas == 0)
        return QStringLiteral("Nenhuma venda da entrega %1 foi fechada. As vendas podem ser fechadas pela lista de "
                              "chegada (Chegada, F3).")
            .arg(nrEntrega);
    return QStringLiteral("%1 de %2 venda(s) da entrega %3 fechada(s). As demais podem ser fechadas pela lista de "
                          "chegada (Chegada, F3).")
        .arg(fechadas)
        .arg(aFechar)
        .arg(nrEntrega);
}

// A sale whose tickets are closed already was closed by an earlier run.
bool vendaFechada(const platform::MemTable& vendas)
{
    return campo(vendas, "IDSTCOMANDA") == QLatin1String("X");
}

// The same, read again when the sale's turn comes (another terminal may be
// closing the same delivery): every ticket row of its payments closed.
bool pagamentosDeVendaFechada(platform::MemTable& movimentos)
{
    if (movimentos.isEmpty())
        return false;
    for (movimentos.first(); !movimentos.eof(); movimentos.next())
        if (campo(movimentos, "IDSTCOMANDA") != QLatin1String("X"))
            return false;
    return true;
}

// What the final message adds: the sales this terminal closed, and those it
// found closed (by another terminal, or by a closing that stopped halfway).
QString resumoDoFechamento(int fechadas, int jaFechadas)
{
    const QString deste = QStringLiteral("%1 venda(s) fechada(s) por este terminal.").arg(fechadas);
    if (jaFechadas == 0)
        return deste;
    return deste
           + QStringLiteral(" %1 já estava(m) fechada(s), por outro terminal ou por um fechamento anterior.")
                 .arg(jaFechadas);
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
    // Each sale closes in transactions of its own: a failure on the way keeps
    // what was closed before it and ends the run, saying how far it got.
    int fechadas = 0;
    int jaFechadas = 0;
    int aFechar = 0;
    try {
        ServiceCall::carrega(
            *cdsPedidosDLV, [&](QVariant& r) { return Srv_trk04510::getEntregaVend(nrEntrega, r); }, true,
            QStringLiteral("getEntregaVend"), ServiceCall::kUnidadeTela, nrEntrega, QStringLiteral("002"));
        for (cdsPedidosDLV->first(); !cdsPedidosDLV->eof(); cdsPedidosDLV->next())
            aFechar += vendaFechada(*cdsPedidosDLV) ? 0 : 1;
        jaFechadas = int(cdsPedidosDLV->recordCount()) - aFechar;

        // One entry text per run: each prompt starts with the code typed last.
        QString nsu;
        for (cdsPedidosDLV->first(); !cdsPedidosDLV->eof(); cdsPedidosDLV->next()) {
            if (vendaFechada(*cdsPedidosDLV))
                continue;
            if (FechaVendaDLV(nsu))
                ++fechadas;
            else
                ++jaFechadas;
        }
    } catch (const Mensagemzel::EMensagemMetodo&) {
        // The failure itself has been shown.
        throw platform::Exception(fechamentoInterrompido(nrEntrega, fechadas, aFechar));
    } catch (const std::exception& erro) {
        throw platform::Exception(ScreenErrors::textoDoErro(erro) + QLatin1Char('\n')
                                  + fechamentoInterrompido(nrEntrega, fechadas, aFechar));
    } catch (...) {
        throw platform::Exception(fechamentoInterrompido(nrEntrega, fechadas, aFechar));
    }

    Mensagemzel::Mensagem(QStringLiteral("Venda(s) finalizada(s) corretamente!"),
                          resumoDoFechamento(fechadas, jaFechadas), QStringLiteral("N"), QStringLiteral("N"), 0,
                          QString(), QStringLiteral("002"), 0, nullptr);
}

// The current sale of cdsPedidosDLV: the NSU codes its card payments need,
// then its ticket closed. False when the sale was closed meanwhile, by
// another terminal closing the same delivery: it is then neither asked nor
// closed again.
bool TfrmControleSaidaEnt::FechaVendaDLV(QString& nsu)
{
    using Cli_trk04510::LogControleEntrega;

    const QString nrComanda = campo(*cdsPedidosDLV, "NRCOMANDAVND");
    const QString nrVendaRest = campo(*cdsPedidosDLV, "NRVENDAREST");
    const QString jaFechado = QStringLiteral("Pedido já fechado: ") + nrComanda;
    ServiceCall::carrega(
        *cdsMovCaixa, [&](QVariant& r) { return Srv_trk04510::getValVenda(CdFilial, nrComanda, r); }, true,
        QStringLiteral("getValVenda"), ServiceCall::kUnidadeTela, CdFilial + QLatin1Char('-') + nrComanda,
        QStringLiteral("002"));
    if (pagamentosDeVendaFechada(*cdsMovCaixa)) {
        LogControleEntrega(jaFechado);
        return false;
    }
    LogControleEntrega(QStringLiteral("Processa pedido: ") + nrComanda);

    // Payments received only; change given back is never asked about, nor a
    // payment whose code is stored already (a closing that stopped halfway).
    cdsMovCaixa->setFiltered(false);
    cdsMovCaixa->setFilter(QStringLiteral("IDTIPOMOVIVE ='E'"));
    cdsMovCaixa->setFiltered(true);
    cdsMovCaixa->first();
    while (!cdsMovCaixa->eof()) {
        if (pedeNsu(IdUtilTef, IdSolicitaNsu, campo(*cdsMovCaixa, "IDTIPORECE"), campo(*cdsMovCaixa, "IDDESABTEF"),
                    campo(*cdsMovCaixa, "IDSOLNSUCREDDEB"))
            && campo(*cdsMovCaixa, "CDNSUHOSTTEF").isEmpty())
            PerguntaNsu(nsu);
        cdsMovCaixa->next();
    }

    LogControleEntrega(QStringLiteral("Chama função setFechaVenda"));
    LogControleEntrega(QStringLiteral("Nrcomanda: ") + nrComanda + QLatin1Char(' ') + QStringLiteral("Nrvendarest: ")
                       + nrVendaRest);
    // The service skips, inside its own transaction, a sale another
    // terminal closed while this one asked its codes.
    const bool fechou = ServiceCall::chama(
                            [&](QVariant& r) { return Srv_trk04510::setFechaVendaEntrega(CdFilial, nrComanda, r); },
                            true, QStringLiteral("setFechaVendaEntrega"), ServiceCall::kUnidadeTela,
                            CdFilial + QLatin1Char('-') + nrComanda + QLatin1Char('-') + nrVendaRest + QLatin1Char('-'),
                            QStringLiteral("002"))
                            .toBool();
    if (!fechou)
        LogControleEntrega(jaFechado);
    LogControleEntrega(QStringLiteral("fim setFechaVenda"));
    return fechou;
}
