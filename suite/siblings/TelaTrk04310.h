#pragma once
// Pkg_Kbn07104's delivery selection screen. Values: the title, the departure
// flag, a flag not used here, and (double click on the board) the number of
// an order to start with marked. For a departure it lists the orders that
// have not left, and with "Mostrar pedidos em rota" ticked also those out
// (a courier swap); for an arrival the deliveries out with a courier (and
// those back whose closing is not finished, marked so), and
// marking one order marks its whole delivery (an arrival records one
// delivery). On return element 0 of `resultado` is the marked-orders packet
// (empty on cancel) and element 1 the "Trocar entregador" flag: on an
// arrival, the marked orders go out again with another courier, and the
// orders of the delivery the operator unmarked (delivered) are closed under
// its number; with the flag, orders are unmarked one by one.
//
// Keys: a click or Space marks the row under the cursor; an order code typed
// in the box and Enter marks that order (the box keeps the focus when a tick
// box is ticked; on a swap, the code of an order marked unmarks it); Alt+T
// ticks the swap; Enter with the box empty confirms; Esc cancels. Object names: the dialog "frmTrk04310", "lblTitulo",
// "grdPedidos", "edtPedido", "chkEmRota", "chkTrocaEntregador", "lblAviso",
// "btnConfirmar", "btnCancelar".
#include "suite/siblings/PedidosEntrega.h"

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace Pkg_Kbn07104 {

// Raises platform::Exception when the orders cannot be read.
void CriaTelaTrk04310(const QVariantList& valores, int ultimoIndice, QVariantList& resultado);

class TfrmTelaTrk04310 : public QDialog {
    Q_OBJECT
public:
    TfrmTelaTrk04310(const QString& titulo, bool saida, QList<PedidoEntrega> pedidos, const QString& pedidoInicial,
                     QWidget* parent = nullptr);
    QList<PedidoEntrega> marcados() const;
    bool trocaEntregador() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void montaLista();
    void mostraEmRota(bool mostra);
    void alterna(int linha);
    void marca(int linha, bool marcado);
    QString entregaMarcada() const;
    void avisaEntrega();
    void trocaAlternada(bool troca);
    bool marcado(int linha) const;
    void marcaDigitado();
    void confirma();
    void confirmaOuMarcaDigitado();
    void avisa(const QString& texto);

    bool m_saida;
    QList<PedidoEntrega> m_pedidos;
    QTableView* m_lista = nullptr;
    QStandardItemModel* m_modelo = nullptr;
    QLineEdit* m_codigo = nullptr;
    QCheckBox* m_emRota = nullptr;
    QCheckBox* m_troca = nullptr;
    QLabel* m_aviso = nullptr;
};

} // namespace Pkg_Kbn07104
