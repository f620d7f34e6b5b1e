// The three workflow buttons (departure, arrival, courier swap), the driver
// they run and the grid's double click: the orders come from the board's
// marks or the delivery selection screen, the courier from the search list.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/dispatch/LogControleEntrega.h"

#include <QAbstractItemView>

namespace {

const QString kIdCheck = QStringLiteral("IDCHECK");
const QString kMarcado = QStringLiteral("C");

// Runs the clean-up whatever happened before; a failure of the clean-up
// itself does not hide the flow's own failure.
template <typename Corpo, typename Limpeza>
void comLimpeza(Corpo corpo, Limpeza limpeza)
{
    try {
        corpo();
    } catch (...) {
        try {
            limpeza();
        } catch (...) {
        }
        throw;
    }
    limpeza();
}

// Puts the operation mode back at rest also when the flow failed.
struct OperacaoEmRepouso {
    QString& operacao;
    ~OperacaoEmRepouso() { operacao = QStringLiteral("1"); }
};

bool temMarcado(platform::MemTable& quadro)
{
    return quadro.active() && quadro.locate(kIdCheck, kMarcado);
}

// The marked rows of the board become the marked-orders set.
void copiaMarcados(platform::MemTable& quadro, platform::MemTable& pedidos)
{
    if (!pedidos.active())
        pedidos.createDataSet();
    pedidos.emptyDataSet();
    quadro.first();
    while (!quadro.eof()) {
        if (quadro.asString(kIdCheck) == kMarcado) {
            pedidos.append();
            pedidos.setValue(QStringLiteral("NRCOMANDA"), quadro.asString(QStringLiteral("NRCOMANDAVND")));
            for (const char* campo : {"DSCOMANDA", "NRSEQVENDA", "NMCONSUMIDOR", "CDCAIXA"})
                pedidos.setValue(QLatin1String(campo), quadro.asString(QLatin1String(campo)));
            pedidos.post();
        }
        quadro.next();
    }
}

} // namespace

void TfrmControleSaidaEnt::ligaFluxos()
{
    connect(bldSaida, &Blendedshape::TBlendedBitBtn::clicked, this, [this]() { executa([this] { bldSaidaClick(); }); });
    connect(bldChegada, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { bldChegadaClick(); }); });
    connect(bldTroca, &Blendedshape::TBlendedBitBtn::clicked, this, [this]() { executa([this] { bldTrocaClick(); }); });
    connect(dbgControlEntrega, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { executa([this] { dbgControlEntregaDblClick(); }); });
}

void TfrmControleSaidaEnt::bldSaidaClick()
{
    BoSaida = true;
    if (!temMarcado(*cdsConfigComanda)) {
        Operacao = QStringLiteral("2");
        OperacaoEmRepouso repouso{Operacao};
        ControlaSaidaEntrada();
    } else {
        copiaMarcados(*cdsConfigComanda, *cdsAgrupPed);
        ControlaSaidaEntrada();
    }
}

void TfrmControleSaidaEnt::bldChegadaClick()
{
    BoSaida = false;
    Operacao = QStringLiteral("3");
    OperacaoEmRepouso repouso{Operacao};
    ControlaSaidaEntrada();
}

void TfrmControleSaidaEnt::bldTrocaClick()
{
    BoSaida = true;
    Operacao = QStringLiteral("4");
    if (!temMarcado(*cdsConfigComanda)) {
        OperacaoEmRepouso repouso{Operacao};
        ControlaSaidaEntrada();
    } else {
        // Operacao stays "4"; the screen's activation puts it back at rest
        // when the courier search closes.
        copiaMarcados(*cdsConfigComanda, *cdsAgrupPed);
        ControlaSaidaEntrada();
    }
}

void TfrmControleSaidaEnt::ControlaSaidaEntrada()
{
    comLimpeza(
        [this] {
            if (!cdsConfigComanda->active() || cdsConfigComanda->isEmpty())
                return;
            bool bosair = false;
            if (!temMarcado(*cdsConfigComanda)) {
                // The orders are chosen on the delivery selection screen.
                QString titulo;
                if (Operacao == QLatin1String("2")) {
                    BoSaida = true;
                    titulo = msgPadrao.Msg(QStringLiteral("agrup_Ped"));
                } else if (Operacao == QLatin1String("3")) {
                    Cli_trk04510::LogControleEntrega(QStringLiteral("Informar chegada do entregador"));
                    BoSaida = false;
                    titulo = msgPadrao.Msg(QStringLiteral("Cheg_Vend"));
                } else if (Operacao == QLatin1String("4")) {
                    BoSaida = true;
                    titulo = msgPadrao.Msg(QStringLiteral("Troc_Entr"));
                }
                CarregaEntregadores();
                AbreTelaEntrega({titulo, BoSaida, bosair}, bosair);
            } else if (Operacao == QLatin1String("3")) {
                // An arrival with marked orders is the double-click flow,
                // which records and closes what was chosen; recording again
                // here would close the same delivery twice.
                dbgControlEntregaDblClick();
                return;
            }
            GravaPeloCaminho(bosair, QStringLiteral("TrocaEntrega - "), QStringLiteral("bosair - false "));
            Timer1Timer();
        },
        [this] { DesmarcaQuadro(); });
}

void TfrmControleSaidaEnt::dbgControlEntregaDblClick()
{
    comLimpeza(
        [this] {
            if (!cdsConfigComanda->active() || cdsConfigComanda->isEmpty())
                return;
            // Read before the first dialog: the timer may reload the board
            // while one is open.
            QString titulo;
            if (Operacao == QLatin1String("1")
                && cdsConfigComanda->asString(QStringLiteral("DTSAIDAVENDA")).isEmpty()) {
                BoSaida = true;
                titulo = msgPadrao.Msg(QStringLiteral("agrup_Ped"));
            } else {
                Cli_trk04510::LogControleEntrega(QStringLiteral("usaGrid - Informar chegada do entregador"));
                BoSaida = false;
                titulo = msgPadrao.Msg(QStringLiteral("Cheg_Vend"));
            }
            const QString nrComanda = cdsConfigComanda->asString(QStringLiteral("NRCOMANDAVND"));
            bool bosair = false;
            CarregaEntregadores();
            AbreTelaEntrega({titulo, BoSaida, bosair, nrComanda}, bosair);
            GravaPeloCaminho(bosair, QStringLiteral("usaGrid - TrocaEntrega - "),
                             QStringLiteral("usaGrid - bosair - false "));
            Timer1Timer();
        },
        [this] { LimpaFiltroEntregadores(); });
}
