/*
 * Shows a modal list of fiscal reports beneath one line that describes the terminal's fiscal
 * printer. That line is read once, while the dialog is built, from the local parameter file; a
 * missing file or a load error becomes the line's text, so the menu opens anyway. Double click,
 * Enter and the "Executar" button meet in executa, which writes its answer for the current row in
 * the notice line and sends nothing to a device. RelFiscais blocks until the dialog closes.
 */
#include "suite/siblings/RelFiscais.h"

#include "platform/DataPacket.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "suite/siblings/DialogWidgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pkg_Kbn07102 {

namespace {

const QStringList& relatorios()
{
    // The order here is the order on screen; executa works from the row's text, so a name can be
    // added or moved without touching other code.
    static const QStringList lista{
        QStringLiteral("Leitura X"),
        QStringLiteral("Redução Z"),
        QStringLiteral("Leitura da Memória Fiscal por data"),
        QStringLiteral("Leitura da Memória Fiscal por redução"),
        QStringLiteral("Cancelamento do último cupom"),
    };
    return lista;
}

// The terminal's fiscal printer as the local parameter file names it.
QString impressoraFiscal()
{
    const QString arquivo = platform::hostSettingsFile(QStringLiteral("PARAMETROSZEL.CDS"));
    if (!QFileInfo::exists(arquivo))
        return QStringLiteral("Parâmetros do terminal não encontrados (%1).").arg(arquivo);
    try {
        const platform::DataPacket p = platform::DataPacket::loadFromFile(arquivo);
        // An empty packet has no row 0 to read, so valor gives an invalid QVariant; toBool turns
        // that into false and the line reports the printer as not used.
        auto valor = [&](const char* nome) { return p.rowCount() ? p.value(0, QLatin1String(nome)) : QVariant(); };
        if (!valor("UTILIZAIMPFIS").toBool())
            return QStringLiteral("Impressora fiscal: não utilizada neste terminal (UTILIZAIMPFIS).");
        // With port COM1, type 2 and a blank serial number the line reads "Impressora fiscal:
        // porta COM1, tipo 2."; the serial part is added only when it is not blank.
        const QString porta = valor("CDPORTIMPNF1").toString().trimmed();
        QString texto = QStringLiteral("Impressora fiscal: porta %1, tipo %2")
                            .arg(porta.isEmpty() ? QStringLiteral("não informada") : porta,
                                 valor("IDTIPOIMPNF1").toString().trimmed());
        const QString serie = valor("NRSERIEIMP").toString().trimmed();
        if (!serie.isEmpty())
            texto += QStringLiteral(", série %1").arg(serie);
        return texto + QLatin1Char('.');
    } catch (const platform::Exception& e) {
        return e.message();
    }
}

} // namespace

TfrmRelFiscais::TfrmRelFiscais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRelFiscais"));
    setWindowTitle(QStringLiteral("Menu Fiscal"));
    setModal(true);
    resize(440, 340);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DialogWidgets::cabecalho(QStringLiteral("Menu Fiscal"), this, true));
    layout->addWidget(DialogWidgets::rotulo(QStringLiteral("lblImpressora"), impressoraFiscal(), this, true));

    m_relatorios = new QListWidget(this);
    m_relatorios->setObjectName(QStringLiteral("lstRelatorios"));
    m_relatorios->addItems(relatorios());
    // A current row from the start lets Enter act at once; executa does nothing without one.
    m_relatorios->setCurrentRow(0);
    connect(m_relatorios, &QListWidget::itemDoubleClicked, this, &TfrmRelFiscais::executa);
    layout->addWidget(m_relatorios, 1);

    m_aviso = DialogWidgets::rotulo(QStringLiteral("lblAviso"), QString(), this, true);
    layout->addWidget(m_aviso);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto* executar = new QPushButton(QStringLiteral("Executar"), this);
    executar->setObjectName(QStringLiteral("btnExecutar"));
    // Without auto-default, Enter on a focused button is left to keyPressEvent, which runs the
    // selected report.
    executar->setAutoDefault(false);
    connect(executar, &QPushButton::clicked, this, &TfrmRelFiscais::executa);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {executar, fechar}) {
        b->setMinimumSize(110, 40);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);
    m_relatorios->setFocus();
}

void TfrmRelFiscais::executa()
{
    const QListWidgetItem* item = m_relatorios->currentItem();
    if (!item)
        return;
    m_aviso->setText(QStringLiteral("%1: o driver da impressora fiscal não está instalado neste terminal; "
                                    "nenhum comando foi enviado.")
                         .arg(item->text()));
}

void TfrmRelFiscais::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        executa();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes
}

void RelFiscais()
{
    // The dialog lives on the stack, so it is gone when RelFiscais returns; activeWindow may be
    // null, and the dialog then simply has no parent.
    TfrmRelFiscais menu(QApplication::activeWindow());
    menu.exec();
}

} // namespace Pkg_Kbn07102
