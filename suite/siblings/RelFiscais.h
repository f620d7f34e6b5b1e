#pragma once
// Pkg_Kbn07102's fiscal menu: the fiscal reports of the edition that has a
// fiscal printer, with the terminal's fiscal printer settings from the local
// parameter file. The reports themselves are the fiscal printer driver's;
// this installation has none, and the menu says so when one is chosen.
//
// Object names: the dialog "frmRelFiscais", the list "lstRelatorios", the
// settings line "lblImpressora", the answer line "lblAviso", "btnExecutar",
// "btnFechar".
#include <QDialog>

class QLabel;
class QListWidget;

namespace Pkg_Kbn07102 {

void RelFiscais();

class TfrmRelFiscais : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelFiscais(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void executa();

    QListWidget* m_relatorios = nullptr;
    QLabel* m_aviso = nullptr;
};

} // namespace Pkg_Kbn07102
