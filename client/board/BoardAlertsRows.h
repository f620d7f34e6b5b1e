#pragma once
// The board's rows as the marks follow them from one load to the next. The
// data service hands back a row that did not change as the very storage of
// the previous load's row, so such a row is known without reading it: its
// order is not new and its times are the ones already read. Only rows that
// come in new storage are read (their key and times), and what the marks
// need of every row sits in one compact array beside the board's rows, so a
// count never goes back to their values.
#include "client/board/BoardAlerts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantList>

#include <vector>

namespace BoardAlerts {

class LinhasDoQuadro {
public:
    // After the board took a load: `linhas` are the load's rows in the
    // board's order (the packet the table was given), read through
    // `quadro`. With `acompanhaNovos`, an order the previous load did not
    // hold is new (none on the first load); true when some arrived.
    bool carrega(const QList<QVariantList>& linhas, const platform::MemTable& quadro, bool acompanhaNovos);
    // The board took a load these marks did not follow: counts read the
    // rows' values until the next carrega().
    void desatualiza() { m_emDia = false; }
    // Brought by a refresh and not seen yet, while on the board.
    const QSet<Chave>& novos() const { return m_novos; }
    // The operator looked at the board.
    void vistos();

    // The rows the board shows (a filter narrows them), counted at `agora`.
    Contagem conta(const platform::MemTable& quadro, const Momento& agora, const AvisosDoQuadro& avisos) const;

    // How many rows the last carrega() read (diagnostics).
    int lidas() const { return m_lidas; }

private:
    struct Linha {
        Tempos tempos;
        Chave chave = 0;
        bool novo = false;
    };
    static Linha le(const platform::MemTable& quadro, int linha, const Colunas& colunas);

    QList<QVariantList> m_linhas;  // the last load's rows: kept, so no later row can take their storage
    std::vector<Linha> m_porLinha; // beside the table's rows, while m_emDia
    std::vector<Linha> m_outras;   // the next load's, built in place
    QHash<Chave, int> m_noQuadro;  // how many rows of the last load carry each order
    QSet<Chave> m_novos;
    bool m_carregado = false; // the first load brings nothing new
    bool m_emDia = false;     // m_porLinha describes the table's rows
    int m_lidas = 0;
};

} // namespace BoardAlerts
