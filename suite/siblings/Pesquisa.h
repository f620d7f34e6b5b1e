#pragma once
// Pkg_Kbn07102's search list: a modal list over a table's visible fields
// with a type-to-narrow box. Enter (or a double click) chooses the row under
// the cursor and makes it the table's current row; Esc cancels.
//
// Children carry object names so support technicians and tests can reach
// them: the dialog "frmPesquisa", the box "edtPesquisa", the list "grdPesquisa".
#include "platform/MemTable.h"

#include <QColor>
#include <QDialog>

class QLineEdit;
class QTableView;
class QStandardItemModel;
class QSortFilterProxyModel;

namespace Pkg_Kbn07102 {

// flag "S" shows the narrowing box (any other value: the list only).
// Colours are TColor values (0x00BBGGRR); 0 keeps the default:
// inCor1 the title row, inCor2 the title text, inCor3 the cursor, inCor5 the background.
// The first and last integers are accepted for the suite's callers and not used.
bool Pesquisa(platform::MemTable* table, int zero, const QString& flag, int inCor1, int inCor2, int inCor3, int inCor5,
              int modo);

class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisa(platform::MemTable& table, bool comCaixa, QWidget* parent = nullptr);
    void aplicaCores(int inCor1, int inCor2, int inCor3, int inCor5);
    // Record number (1-based, among the table's visible rows) of the chosen row; 0 when none.
    int escolhido() const { return m_escolhido; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void montaLista();
    void estreita(const QString& texto);
    void escolhe();

    platform::MemTable& m_table;
    QLineEdit* m_caixa = nullptr;
    QTableView* m_lista = nullptr;
    QStandardItemModel* m_modelo = nullptr;
    QSortFilterProxyModel* m_filtro = nullptr;
    int m_escolhido = 0;
};

// 0x00BBGGRR → colour.
QColor corDeTColor(int tcolor);

} // namespace Pkg_Kbn07102
