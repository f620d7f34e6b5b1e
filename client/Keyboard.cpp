// The screen is run from the keyboard of a point-of-sale terminal: each action
// button has its function key, and a few combinations are blocked so that the
// board cannot be damaged or the window closed by accident.
#include "TfrmControleSaidaEnt.h"

#include "contracts/Siblings.h"

#include <QKeyEvent>

void TfrmControleSaidaEnt::executa(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const Mensagemzel::EMensagemMetodo&) {
        // Already shown by MensagemMetodo.
    } catch (const std::exception& erro) {
        MostraErro(erro);
    } catch (...) {
        MostraErroInesperado();
    }
}

void TfrmControleSaidaEnt::ligaComandos()
{
    connect(bldFilRegiao, &Blendedshape::TBlendedBitBtn::clicked, this, [this]() { executa([this] { dfxFilRegiaoClick(); }); });
    connect(bldFilBairro, &Blendedshape::TBlendedBitBtn::clicked, this, [this]() { executa([this] { dfxFilBairroClick(); }); });
    connect(bldNormal, &Blendedshape::TBlendedBitBtn::clicked, this, [this]() { executa([this] { dxfNormalClick(); }); });
    connect(sbtVolta, &QToolButton::clicked, this, [this]() { executa([this] { sbtVoltaClick(); }); });
    connect(sbtFrente, &QToolButton::clicked, this, [this]() { executa([this] { sbtFrenteClick(); }); });
    onFormKeyDown = [this](QKeyEvent* e) {
        bool engolida = false;
        executa([&] { engolida = FormKeyDown(e->key(), e->modifiers()); });
        return engolida;
    };
}

bool TfrmControleSaidaEnt::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The key alone decides, whatever Shift, Alt or Ctrl is held; none of
    // these keys is swallowed. The slip key (F4) joins when its workflow does.
    const auto habilitado = [](QWidget* w) { return w && w->isEnabled(); };
    switch (key) {
    case Qt::Key_Escape:
        if (habilitado(btnSair))
            btnSairClick();
        break;
    case Qt::Key_F1:
        // The footer names F1 only in the editions where it does nothing.
        if (!SistemaLumio && !SistemaZelNfce)
            Siblings::callRelFiscais();
        break;
    case Qt::Key_F2:
        if (habilitado(bldSaida))
            bldSaidaClick();
        break;
    case Qt::Key_F3:
        if (habilitado(bldChegada))
            bldChegadaClick();
        break;
    case Qt::Key_F8:
        if (habilitado(bldTroca))
            bldTrocaClick();
        break;
    case Qt::Key_F5:
        if (habilitado(bldFilRegiao))
            dfxFilRegiaoClick();
        break;
    case Qt::Key_F6:
        if (habilitado(bldFilBairro))
            dfxFilBairroClick();
        break;
    case Qt::Key_F7:
        if (habilitado(bldNormal))
            dxfNormalClick();
        break;
    default:
        break;
    }

    // Then the combinations whose modifier state must be exactly the one named.
    const Qt::KeyboardModifiers estado = modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    // Alt+S is not swallowed either: only the two combinations below are.
    if (key == Qt::Key_S && estado == Qt::AltModifier && habilitado(btnSair))
        btnSairClick();
    // The grid would delete the current row of the board without asking.
    if (key == Qt::Key_Delete && estado == Qt::ControlModifier)
        return true;
    // The window system must not close the screen.
    if (key == Qt::Key_F4 && estado == Qt::AltModifier)
        return true;
    return false;
}

void TfrmControleSaidaEnt::sbtVoltaClick()
{
    if (cdsConfigComanda->active() && !cdsConfigComanda->bof() && cdsConfigComanda->recNo() > 1)
        cdsConfigComanda->prior();
}

void TfrmControleSaidaEnt::sbtFrenteClick()
{
    if (cdsConfigComanda->active() && cdsConfigComanda->recNo() < cdsConfigComanda->recordCount())
        cdsConfigComanda->next();
}
