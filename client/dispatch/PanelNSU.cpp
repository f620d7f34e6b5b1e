// The payment panel shown while the NSU code of a card payment is asked: the
// order, the consumer, the amount and the receipt type of that payment.
#include "client/frame/TfrmControleSaidaEnt.h"

#include "client/base/ScreenColors.h"
#include "platform/Formats.h"

#include <QApplication>
#include <QFont>
#include <QFrame>

namespace {

QFont arialNegrito16()
{
    QFont f;
    // Qt tries the families in order and uses the first one installed; the style hint only matters
    // when none is.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    // Pixels, not points: the labels are 19 pixels high whatever the screen's resolution, and the
    // text has to keep fitting them.
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

QLabel* rotuloPainel(QWidget* painel, const char* nome, const QString& texto, const QRect& lugar, const QColor& cor)
{
    auto* l = new QLabel(texto, painel);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(lugar);
    l->setFont(arialNegrito16());
    // Database values: never read as rich text.
    l->setTextFormat(Qt::PlainText);
    // Lets the fill of Shape2, which lies behind the labels, show through.
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
}

} // namespace

// Has to run before ControlePanelNSU, which uses the panel and its labels without checking that
// they exist. The widgets are children of the panel, and the panel of the screen, so Qt deletes
// them with their parent.
void TfrmControleSaidaEnt::criaPainelNSU()
{
    panNSU = new QFrame(this);
    panNSU->setObjectName(QStringLiteral("panNSU"));
    panNSU->setGeometry(200, 484, 400, 100);
    panNSU->setAutoFillBackground(true);
    {
        QPalette p = panNSU->palette();
        p.setColor(QPalette::Window, ScreenColors::kFundo);
        panNSU->setPalette(p);
    }

    // Created before the labels: later siblings stack higher, so the frame would cover the texts
    // if it came after them.
    Shape2 = new QFrame(panNSU);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(0, 0, 400, 100);
    // The selector matches by object name, so the name set above must stay the same for the border
    // to appear.
    Shape2->setStyleSheet(
        QStringLiteral("QFrame#Shape2 { background: %1; border: 2px solid %2; }")
            .arg(ScreenColors::css(ScreenColors::kFundo), ScreenColors::css(ScreenColors::kDestaque)));

    // Fixed captions in the system's menu-text colour, values in grey.
    const QColor textoMenu = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    const QColor cinza(128, 128, 128);
    lblFilial = rotuloPainel(panNSU, "lblFilial", QStringLiteral("Pedido"), QRect(8, 7, 96, 19), textoMenu);
    // The grey texts are placeholders that ControlePanelNSU overwrites; the two captions in the
    // menu colour stay as they are.
    lblNumPed = rotuloPainel(panNSU, "lblNumPed", QStringLiteral("000000"), QRect(8, 26, 96, 19), cinza);
    lblNomeCons = rotuloPainel(panNSU, "lblNomeCons", QStringLiteral("Consumidor"), QRect(106, 26, 286, 19), cinza);
    Label10 = rotuloPainel(panNSU, "Label10", QStringLiteral("Recebimento"), QRect(8, 53, 120, 19), textoMenu);
    lblValorRec = rotuloPainel(panNSU, "lblValorRec", QStringLiteral("0,00"), QRect(8, 72, 96, 19), cinza);
    lblNomeRec = rotuloPainel(panNSU, "lblNomeRec", QStringLiteral("Recebimento"), QRect(106, 72, 286, 19), cinza);
    panNSU->hide();
}

void TfrmControleSaidaEnt::ControlePanelNSU(bool mostra)
{
    // Centred again on each call, as the screen's width may have changed: at 1024 wide the left
    // edge is 512 - 200 = 312. The top stays at 484.
    panNSU->move(qRound(width() / 2.0 - panNSU->width() / 2.0), 484);
    panNSU->setVisible(mostra);
    if (mostra)
        panNSU->raise();

    // The labels follow the current sale and payment, also when hiding.
    lblNumPed->setText(cdsPedidosDLV->asString(QStringLiteral("DSCOMANDAVND")).remove(QStringLiteral("DLV_")));
    lblNomeCons->setText(cdsPedidosDLV->asString(QStringLiteral("NMCONSUMIDOR")));
    lblValorRec->setText(
        QStringLiteral("R$ ")
        + platform::formatFloat(QStringLiteral("0.00"), cdsMovCaixa->asFloat(QStringLiteral("VRMOVIVEND"))));
    lblNomeRec->setText(cdsMovCaixa->asString(QStringLiteral("NMTIPORECE")));
}
