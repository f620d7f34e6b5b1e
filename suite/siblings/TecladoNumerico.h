#pragma once
// Pkg_Kbn07102's numeric keypad: a modal entry of digits only, typed on the
// keyboard or on its own large buttons (touch screens). Enter or "OK"
// confirms, Esc or "Cancelar" cancels.
//
// Object names: the dialog "frmTecladoNumerico", the entry "edtValor", the
// prompt "lblPrompt", the warning line "lblMensagem", the buttons "btn0" to
// "btn9", "btnApaga" (last digit), "btnLimpa", "btnOk", "btnCancela".
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace Pkg_Kbn07102 {

// valor: the starting value (its digits, up to maxDigitos) and, on true, the
// digits confirmed. textoVazio: shown when the operator confirms an empty
// entry, which is then refused; with no such text an empty entry is accepted.
// maxDigitos <= 0: no limit. The five integers are accepted for the suite's
// callers and not used.
bool TecladoNumerico(QString& valor, const QString& titulo, const QString& prompt, const QString& textoVazio,
                     int maxDigitos, int z1, int z2, int z3, int z4, int z5);

class TfrmTecladoNumerico : public QDialog {
    Q_OBJECT
public:
    TfrmTecladoNumerico(const QString& titulo, const QString& prompt, const QString& textoVazio, int maxDigitos,
                        const QString& inicial, QWidget* parent = nullptr);
    QString valor() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void digita(QChar digito);
    void apaga();
    void confirma();

    QLineEdit* m_valor = nullptr;
    QLabel* m_mensagem = nullptr;
    QString m_textoVazio;
};

} // namespace Pkg_Kbn07102
