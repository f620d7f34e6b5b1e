// The screen is run from the keyboard of a point-of-sale terminal: each action
// button has its function key, and a few combinations are blocked so that the
// board cannot be damaged or the window closed by accident.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "contracts/Siblings.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Hands the key presses of one widget to a handler before the widget's own
// key handling; true from the handler swallows the key.
class FiltroDeTeclas : public QObject {
public:
    FiltroDeTeclas(QObject* pai, std::function<bool(QKeyEvent*)> tratador)
        : QObject(pai), m_tratador(std::move(tratador))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_tratador(static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> m_tratador;
};

// Shift, Alt and Ctrl only: the keypad and Meta flags do not count.
Qt::KeyboardModifiers estadoDe(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

bool habilitado(const QWidget* w)
{
    return w && w->isEnabled();
}

} // namespace

void TfrmControleSaidaEnt::ligaComandos()
{
    connect(bldFilRegiao, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { dfxFilRegiaoClick(); }); });
    connect(bldFilBairro, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { dfxFilBairroClick(); }); });
    connect(bldNormal, &Blendedshape::TBlendedBitBtn::clicked, this,
            [this]() { executa([this] { dxfNormalClick(); }); });
    connect(sbtVolta, &QToolButton::clicked, this, [this]() { executa([this] { sbtVoltaClick(); }); });
    connect(sbtFrente, &QToolButton::clicked, this, [this]() { executa([this] { sbtFrenteClick(); }); });
    onFormKeyDown = [this](QKeyEvent* e) {
        const bool paraGrade = QApplication::focusWidget() == dbgControlEntrega;
        bool engolida = false;
        executa([&] { engolida = FormKeyDown(e->key(), e->modifiers()); });
        m_teclaDaTela = (paraGrade && !engolida) ? e : nullptr;
        return engolida;
    };
    // The screen sees a key first; the grid's handler comes after it for the
    // same event (object filters run after the application's).
    dbgControlEntrega->installEventFilter(new FiltroDeTeclas(this, [this](QKeyEvent* e) {
        const bool vistaPelaTela = e == m_teclaDaTela;
        m_teclaDaTela = nullptr;
        // The screen's handler has already done for this key all the grid's
        // would: Esc's exit ran there (its question asked once), Ctrl+Delete
        // never gets here.
        if (vistaPelaTela)
            return false;
        bool engolida = false;
        executa([&] { engolida = dbgControlEntregaKeyDown(e->key(), e->modifiers()); });
        return engolida;
    }));
}

bool TfrmControleSaidaEnt::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The key alone decides, whatever Shift, Alt or Ctrl is held; none of
    // these keys is swallowed.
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
    case Qt::Key_F4:
        if (habilitado(bldImpEntrega))
            bldImpEntregaClick();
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
    case Qt::Key_F8:
        if (habilitado(bldTroca))
            bldTrocaClick();
        break;
    case Qt::Key_F9:
        if (habilitado(bldRelEntregadores))
            bldRelEntregadoresClick();
        break;
    default:
        break;
    }

    // Then the combinations whose modifier state must be exactly the one named.
    const Qt::KeyboardModifiers estado = estadoDe(modifiers);
    // Alt+S is not swallowed either: only the two combinations below are.
    if (key == Qt::Key_S && estado == Qt::AltModifier && habilitado(btnSair))
        btnSairClick();
    // The grid would delete the current row of the board without asking.
    if (key == Qt::Key_Delete && estado == Qt::ControlModifier)
        return true;
    // The window system must not close the screen; F4's own action has run above.
    if (key == Qt::Key_F4 && estado == Qt::AltModifier)
        return true;
    return false;
}

bool TfrmControleSaidaEnt::dbgControlEntregaKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape && habilitado(btnSair))
        btnSairClick();
    // Never a row deleted from the board by the grid.
    if (key == Qt::Key_Delete && estadoDe(modifiers) == Qt::ControlModifier)
        return true;
    // Arrow and page keys keep moving the current row.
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
