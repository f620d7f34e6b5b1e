// The screen's courier integration buttons: the order is asked on the
// keypad by the operation itself; the board is refreshed after every press.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/integrations/CourierIntegrations.h"

void TfrmControleSaidaEnt::ligaIntegracoes()
{
    connect(bldLoggi, &Blendedshape::TBlendedBitBtn::clicked, this, [this]() { executa([this] { bldLoggiClick(); }); });
    connect(bldRoteirizador, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { bldRoteirizadorClick(); }); });
    connect(bldRoteirizador2, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { bldRoteirizador2Click(); }); });
}

void TfrmControleSaidaEnt::bldLoggiClick()
{
    Cli_trk04510::EnviarPedidoLoggi(CdFilial, CdLoja, QString());
    Timer1Timer();
}

void TfrmControleSaidaEnt::bldRoteirizadorClick()
{
    Cli_trk04510::EnviarPedidoRot(CdFilial, CdLoja, QString(), QStringLiteral("S"));
    Timer1Timer();
}

void TfrmControleSaidaEnt::bldRoteirizador2Click()
{
    Cli_trk04510::EnviarPedidoRot(CdFilial, CdLoja, QString(), QStringLiteral("F"));
    Timer1Timer();
}
