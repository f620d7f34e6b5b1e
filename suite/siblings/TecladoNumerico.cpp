/*
 * Runs a modal entry that holds digits only, fed by the keyboard or by on-screen buttons that
 * write into the same line edit. Digit and erase buttons go through digita and apaga, while OK and
 * Enter share confirma, which refuses an empty entry when the caller gave a warning text. The
 * value stays text throughout, so leading zeros survive. TecladoNumerico wraps the exchange and
 * changes the caller's string only on acceptance.
 */
#include "suite/siblings/TecladoNumerico.h"

#include "suite/siblings/DialogWidgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Pkg_Kbn07102 {

namespace {

// "12.3-4" with a limit of 3 gives "123". Only ASCII digits count, matching the validator's [0-9];
// a limit of 0 or less keeps them all.
QString soDigitos(const QString& texto, int maxDigitos)
{
    QString out;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            out += c;
    return maxDigitos > 0 ? out.left(maxDigitos) : out;
}

// Large enough for a finger; never takes the focus away from the entry.
QPushButton* tecla(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(72, 56);
    QFont f = b->font();
    f.setPointSize(16);
    f.setBold(true);
    b->setFont(f);
    return b;
}

} // namespace

TfrmTecladoNumerico::TfrmTecladoNumerico(const QString& titulo, const QString& prompt, const QString& textoVazio,
                                         int maxDigitos, const QString& inicial, QWidget* parent)
    : QDialog(parent), m_textoVazio(textoVazio)
{
    setObjectName(QStringLiteral("frmTecladoNumerico"));
    setWindowTitle(titulo);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DialogWidgets::cabecalho(titulo, this, true));
    layout->addWidget(DialogWidgets::rotulo(QStringLiteral("lblPrompt"), prompt, this, true));

    m_valor = new QLineEdit(this);
    m_valor->setObjectName(QStringLiteral("edtValor"));
    m_valor->setAlignment(Qt::AlignRight);
    QFont visor = m_valor->font();
    visor.setPointSize(20);
    m_valor->setFont(visor);
    // A limit of 4 gives "[0-9]{0,4}"; the lower bound of 0 lets the entry be emptied, and
    // confirma decides whether empty is acceptable.
    const QString padrao = maxDigitos > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxDigitos) : QStringLiteral("[0-9]*");
    m_valor->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), m_valor));
    if (maxDigitos > 0)
        m_valor->setMaxLength(maxDigitos);
    m_valor->setText(soDigitos(inicial, maxDigitos));
    m_valor->selectAll(); // the first digit typed replaces the starting value
    layout->addWidget(m_valor);

    // The warning's room is kept while it is hidden, so the keypad does not
    // jump under the operator's finger when the warning appears.
    m_mensagem = DialogWidgets::rotulo(QStringLiteral("lblMensagem"), textoVazio, this, true);
    m_mensagem->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    QSizePolicy reservado = m_mensagem->sizePolicy();
    // With no warning text confirma never shows the label, so no gap is kept for it.
    reservado.setRetainSizeWhenHidden(!textoVazio.isEmpty());
    m_mensagem->setSizePolicy(reservado);
    m_mensagem->hide();
    layout->addWidget(m_mensagem);
    // Keyboard edits clear the warning here; digita also hides it for the on-screen digits.
    connect(m_valor, &QLineEdit::textEdited, m_mensagem, &QWidget::hide);

    auto* grade = new QGridLayout;
    const QString ordem = QStringLiteral("789456123");
    // Index 4 is '5' and lands in row 1, column 1; the string's order puts 7, 8, 9 on top, as on a
    // keyboard's number pad.
    for (int i = 0; i < ordem.size(); ++i) {
        const QChar d = ordem.at(i);
        QPushButton* b = tecla(QStringLiteral("btn") + d, QString(d), this);
        // d is captured by value because the loop variable is gone when the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, d] { digita(d); });
        grade->addWidget(b, i / 3, i % 3);
    }
    QPushButton* limpa = tecla(QStringLiteral("btnLimpa"), QStringLiteral("C"), this);
    connect(limpa, &QPushButton::clicked, m_valor, &QLineEdit::clear);
    grade->addWidget(limpa, 3, 0);
    QPushButton* zero = tecla(QStringLiteral("btn0"), QStringLiteral("0"), this);
    connect(zero, &QPushButton::clicked, this, [this] { digita(u'0'); });
    grade->addWidget(zero, 3, 1);
    QPushButton* apagaUm = tecla(QStringLiteral("btnApaga"), QStringLiteral("\u2190"), this);
    connect(apagaUm, &QPushButton::clicked, this, &TfrmTecladoNumerico::apaga);
    grade->addWidget(apagaUm, 3, 2);
    layout->addLayout(grade);

    auto* rodape = new QHBoxLayout;
    QPushButton* cancela = tecla(QStringLiteral("btnCancela"), QStringLiteral("Cancelar"), this);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* ok = tecla(QStringLiteral("btnOk"), QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &TfrmTecladoNumerico::confirma);
    rodape->addWidget(cancela);
    rodape->addWidget(ok);
    layout->addLayout(rodape);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_valor->setFocus();
}

QString TfrmTecladoNumerico::valor() const
{
    return m_valor->text();
}

void TfrmTecladoNumerico::digita(QChar digito)
{
    m_mensagem->hide();
    m_valor->insert(QString(digito)); // replaces a selection; the validator keeps the limit
    m_valor->setFocus();
}

void TfrmTecladoNumerico::apaga()
{
    // With text selected, as when the dialog opens with a starting value, this erases the whole
    // selection, not one digit.
    m_valor->backspace();
    m_valor->setFocus();
}

void TfrmTecladoNumerico::confirma()
{
    // The dialog stays open and the focus returns to the entry, so the operator can type straight
    // on.
    if (m_valor->text().isEmpty() && !m_textoVazio.isEmpty()) {
        m_mensagem->setText(m_textoVazio);
        m_mensagem->show();
        m_valor->setFocus();
        return;
    }
    accept();
}

void TfrmTecladoNumerico::keyPressEvent(QKeyEvent* event)
{
    // Enter takes the same path as OK, so it cannot get round the check for an empty entry.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirma();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects
}

bool TecladoNumerico(QString& valor, const QString& titulo, const QString& prompt, const QString& textoVazio,
                     int maxDigitos, int, int, int, int, int)
{
    TfrmTecladoNumerico dialogo(titulo, prompt, textoVazio, maxDigitos, valor, QApplication::activeWindow());
    // On cancel valor keeps what the caller passed in; digits typed are dropped with the dialog.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    valor = dialogo.valor();
    return true;
}

} // namespace Pkg_Kbn07102
