// The dispatcher's marks on the screen: which orders a refresh brought in,
// the moment the late marks are reckoned at, the line that counts them, and
// the watch that takes a key or click on the board as "seen".
#include "client/base/ScreenColors.h"
#include "client/board/NewOrderSound.h"
#include "client/frame/TfrmControleSaidaEnt.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Watches the application's input for the screen: a key pressed while the
// screen is the active window, or a click on its board, is the operator
// looking at the board.
class OlharDoOperador : public QObject {
public:
    OlharDoOperador(TfrmControleSaidaEnt* tela) : QObject(tela), m_tela(tela) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        const auto tipo = evento->type();
        if ((tipo == QEvent::KeyPress || tipo == QEvent::MouseButtonPress)
            && !m_tela->LinhasDosAvisos.novos().isEmpty()) {
            auto* w = qobject_cast<QWidget*>(alvo);
            const bool naTela = w && w->window() == m_tela;
            const bool noQuadro = w && (w == m_tela->dbgControlEntrega || m_tela->dbgControlEntrega->isAncestorOf(w));
            if ((tipo == QEvent::KeyPress && naTela) || (tipo == QEvent::MouseButtonPress && noQuadro))
                m_tela->PedidosVistos();
        }
        return false; // the event goes on as it would have
    }

private:
    TfrmControleSaidaEnt* m_tela;
};

} // namespace

void TfrmControleSaidaEnt::ligaAvisos()
{
    // Between the main buttons and the footer, right of the address labels.
    lblAvisos = new QLabel(this);
    lblAvisos->setObjectName(QStringLiteral("lblAvisos"));
    lblAvisos->setTextFormat(Qt::PlainText);
    lblAvisos->setGeometry(414, 559, 376, 18);
    lblAvisos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = lblAvisos->font();
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(11);
    f.setBold(true);
    lblAvisos->setFont(f);
    QPalette p = lblAvisos->palette();
    p.setColor(QPalette::WindowText, ScreenColors::kTextoAvisos);
    lblAvisos->setPalette(p);
    lblAvisos->hide();
    qApp->installEventFilter(new OlharDoOperador(this));
    // A region or neighbourhood filter changes the rows shown: the count follows.
    connect(cdsConfigComanda, &platform::MemTable::layoutReset, this, [this]() { MostraContagem(); });
}

void TfrmControleSaidaEnt::AtualizaAvisos(const QVariant& pacote)
{
    if (!Avisos.atrasos && !Avisos.novos) {
        LinhasDosAvisos.desatualiza();
        return;
    }
    MomentoDosAvisos = BoardAlerts::Momento(QDateTime::currentDateTime());
    const QList<QVariantList> linhas = platform::DataPacket::isPacket(pacote)
                                           ? platform::DataPacket::fromVariant(pacote).rows()
                                           : QList<QVariantList>();
    const bool chegaramNovos = LinhasDosAvisos.carrega(linhas, *cdsConfigComanda, Avisos.novos);
    dtsControlEntrega->setAvisos(Avisos);
    dtsControlEntrega->setMomento(MomentoDosAvisos);
    dtsControlEntrega->setNovos(LinhasDosAvisos.novos());
    MostraContagem();
    if (chegaramNovos && !Avisos.som.isEmpty())
        NewOrderSound::toca(Avisos.som);
}

void TfrmControleSaidaEnt::MostraContagem()
{
    if (!lblAvisos || CarregandoQuadro || (!Avisos.atrasos && !Avisos.novos))
        return;
    const QString linha = BoardAlerts::linha(LinhasDosAvisos.conta(*cdsConfigComanda, MomentoDosAvisos, Avisos),
                                             Avisos);
    lblAvisos->setText(linha);
    lblAvisos->setVisible(!linha.isEmpty());
    dbgControlEntrega->viewport()->update();
}

void TfrmControleSaidaEnt::PedidosVistos()
{
    if (LinhasDosAvisos.novos().isEmpty())
        return;
    LinhasDosAvisos.vistos();
    dtsControlEntrega->setNovos(LinhasDosAvisos.novos());
    MostraContagem();
}
