#pragma once
// The board grid's model: the board table's rows, with the board's look as
// roles. Text colour (Qt::ForegroundRole): red while the order is in the
// store, blue once dispatched, silver on the current cell. The marking
// column shows no text; its picture (Qt::DecorationRole) is the check for
// "C", the empty box for "U", nothing for any other value.
#include "client/board/BoardAlerts.h"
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

    // The dispatcher's marks, as roles: kPapelAtraso (an int of
    // BoardAlerts::Atraso, at the moment of the last refresh) and kPapelNovo
    // (true for an order the operator has not seen yet).
    static constexpr int kPapelAtraso = Qt::UserRole + 40;
    static constexpr int kPapelNovo = Qt::UserRole + 41;
    void setAvisos(const AvisosDoQuadro& avisos);
    void setMomento(const BoardAlerts::Momento& agora);
    void setNovos(const QSet<BoardAlerts::Chave>& novos);

private:
    bool ehColunaDeMarcacao(int coluna) const;
    void avisaCelula(int linha, int coluna, const QList<int>& papeis);

    int m_linhaAtual = -1;
    int m_colunaAtual = -1;
    QPixmap m_marcado, m_desmarcado;
    AvisosDoQuadro m_avisos;
    BoardAlerts::Momento m_agora;
    QSet<BoardAlerts::Chave> m_novos;
};
