#pragma once
// The board grid's model: the board table's rows, with the board's look as
// roles. Text colour (Qt::ForegroundRole): red while the order is in the
// store, blue once dispatched, silver on the current cell. The marking
// column shows no text; its picture (Qt::DecorationRole) is the check for
// "C", the empty box for "U", nothing for any other value.
#include "platform/MemTableModel.h"

#include <QPixmap>

class BoardModel : public platform::MemTableModel {
    Q_OBJECT
public:
    explicit BoardModel(platform::MemTable* quadro, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The grid's current cell (its text is silver); an invalid index: none.
    void setCelulaAtual(const QModelIndex& celula);
    QModelIndex celulaAtual() const;

    // The marking pictures, olive pixels made transparent here.
    void setFiguras(const QPixmap& marcado, const QPixmap& desmarcado);

private:
    bool ehColunaDeMarcacao(int coluna) const;
    void avisaCelula(int linha, int coluna, const QList<int>& papeis);

    int m_linhaAtual = -1;
    int m_colunaAtual = -1;
    QPixmap m_marcado, m_desmarcado;
};
