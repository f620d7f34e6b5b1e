#include "client/board/BoardAlertsRows.h"

#include "platform/MemTable.h"

#include <QThreadPool>

namespace BoardAlerts {

namespace {

// How far ahead of where the walk expects it a previous row is looked for,
// and how many rows in a row found nowhere near make the walk map every
// previous row instead.
constexpr qsizetype kJanela = 64;

// The previous load's rows go on a worker when these marks held the last
// count of a large board: dropping it touches every row, and the refresh
// need not wait for that. Their values' sharing is thread-safe.
void soltaDepois(QList<QVariantList>&& linhas)
{
    constexpr int kMuitasLinhas = 2000;
    if (linhas.size() < kMuitasLinhas || !linhas.isDetached()) {
        linhas.clear();
        return;
    }
    QThreadPool::globalInstance()->start([antigas = std::move(linhas)]() mutable { antigas.clear(); });
}

// The walk of a load over the previous one's rows, by their storage. The
// board keeps its order from load to load, so a row is looked for where it
// would be had the rows missed since changed in place, then had they been
// added, then a window ahead; after a long run of misses (many orders left
// at once) by a map of every previous row.
class Caminhada {
public:
    explicit Caminhada(const QList<QVariantList>& antes) : m_antes(antes), m_usada(size_t(antes.size()), false) {}

    // The previous load's place of the row; -1 when its storage is new (the
    // row changed, came in, or the data service read it anew).
    qsizetype procura(const void* storage)
    {
        const qsizetype n = m_antes.size();
        if (!storage || n == 0)
            return -1;
        qsizetype achada = -1;
        if (confere(m_proxima + m_seguidas, storage))
            achada = m_proxima + m_seguidas;
        else if (confere(m_proxima, storage))
            achada = m_proxima;
        for (qsizetype at = m_proxima + 1; achada < 0 && at < m_proxima + kJanela && at < n; ++at)
            if (confere(at, storage))
                achada = at;
        if (achada < 0 && m_seguidas >= kJanela) {
            if (m_onde.isEmpty()) {
                m_onde.reserve(n);
                for (qsizetype at = 0; at < n; ++at)
                    m_onde.insert(m_antes.at(at).constData(), at);
            }
            const auto it = m_onde.constFind(storage);
            if (it != m_onde.cend() && !m_usada[size_t(*it)])
                achada = *it;
        }
        if (achada < 0) {
            ++m_seguidas;
            return -1;
        }
        m_usada[size_t(achada)] = true;
        m_proxima = achada + 1;
        m_seguidas = 0;
        return achada;
    }

    // Whether a previous row was found again.
    bool usada(qsizetype at) const { return m_usada[size_t(at)]; }

private:
    bool confere(qsizetype at, const void* storage) const
    {
        return at < m_antes.size() && !m_usada[size_t(at)] && m_antes.at(at).constData() == storage;
    }

    const QList<QVariantList>& m_antes;
    std::vector<bool> m_usada;
    QHash<const void*, qsizetype> m_onde;
    qsizetype m_proxima = 0;  // the previous row expected next
    qsizetype m_seguidas = 0; // rows missed since the last one found
};

} // namespace

LinhasDoQuadro::Linha LinhasDoQuadro::le(const platform::MemTable& quadro, int linha, const Colunas& colunas)
{
    Linha l;
    l.tempos = tempos(quadro.rowValue(linha, colunas.venda), quadro.rowValue(linha, colunas.saida));
    l.chave = chave(quadro, linha, colunas);
    return l;
}

bool LinhasDoQuadro::carrega(const QList<QVariantList>& linhas, const platform::MemTable& quadro, bool acompanhaNovos)
{
    const qsizetype n = linhas.size();
    if (!quadro.active() || quadro.allRowCount() != n) {
        // Not the table's rows: nothing is followed, counts read the values,
        // and the next load is taken as a first one.
        *this = LinhasDoQuadro();
        return false;
    }
    const Colunas colunas(quadro);
    Caminhada caminhada(m_linhas);
    // The other buffer of the two, so a refresh does not take fresh memory.
    std::vector<Linha>& porLinha = m_outras;
    porLinha.resize(size_t(n));
    std::vector<int> lidas;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype antes = caminhada.procura(linhas.at(i).constData());
        if (antes >= 0) {
            porLinha[i] = m_porLinha[antes];
        } else {
            porLinha[i] = le(quadro, int(i), colunas);
            lidas.push_back(int(i));
        }
    }

    // New: an order among the rows read that the previous load did not hold.
    QSet<Chave> chegaram;
    if (acompanhaNovos && m_carregado)
        for (const int i : lidas)
            if (!m_noQuadro.contains(porLinha[i].chave))
                chegaram.insert(porLinha[i].chave);
    for (qsizetype antes = 0; antes < m_linhas.size(); ++antes) {
        if (caminhada.usada(antes))
            continue;
        const auto it = m_noQuadro.find(m_porLinha[antes].chave);
        if (it != m_noQuadro.end() && --*it <= 0)
            m_noQuadro.erase(it);
    }
    if (m_noQuadro.isEmpty())
        m_noQuadro.reserve(qsizetype(lidas.size()));
    for (const int i : lidas)
        ++m_noQuadro[porLinha[i].chave];

    if (!acompanhaNovos) {
        if (!m_novos.isEmpty())
            for (Linha& l : porLinha)
                l.novo = false;
        m_novos.clear();
    } else {
        // An order still unseen stays new while it is on the board; a row
        // kept from the previous load keeps its mark.
        for (auto it = m_novos.begin(); it != m_novos.end();)
            it = m_noQuadro.contains(*it) ? std::next(it) : m_novos.erase(it);
        m_novos.unite(chegaram);
        if (!m_novos.isEmpty())
            for (const int i : lidas)
                porLinha[i].novo = m_novos.contains(porLinha[i].chave);
    }

    soltaDepois(std::exchange(m_linhas, linhas));
    std::swap(m_porLinha, m_outras);
    m_carregado = true;
    m_emDia = true;
    m_lidas = int(lidas.size());
    return !chegaram.isEmpty();
}

void LinhasDoQuadro::vistos()
{
    if (m_novos.isEmpty())
        return;
    m_novos.clear();
    for (Linha& l : m_porLinha)
        l.novo = false;
}

Contagem LinhasDoQuadro::conta(const platform::MemTable& quadro, const Momento& agora,
                               const AvisosDoQuadro& avisos) const
{
    Contagem c;
    if (!quadro.active())
        return c;
    const Colunas colunas(quadro);
    const bool atrasos = avisos.atrasos && agora.valido && colunas.venda >= 0 && colunas.saida >= 0;
    const bool contaNovos = avisos.novos && !m_novos.isEmpty();
    if (!atrasos && !contaNovos)
        return c;
    const int todas = quadro.allRowCount();
    const bool emDia = m_emDia && qsizetype(m_porLinha.size()) == todas;
    const int visiveis = quadro.recordCount();
    // As many shown as held: every row is shown, in its place.
    const bool todasVisiveis = visiveis == todas;
    for (int v = 0; v < visiveis; ++v) {
        const int i = todasVisiveis ? v : quadro.visibleRowIndex(v);
        Linha lida;
        if (!emDia) {
            lida = le(quadro, i, colunas);
            lida.novo = m_novos.contains(lida.chave);
        }
        const Linha& l = emDia ? m_porLinha[i] : lida;
        if (atrasos) {
            switch (atraso(l.tempos, agora, avisos)) {
            case Atraso::EsperaLonga:
                ++c.esperando;
                break;
            case Atraso::RotaLonga:
                ++c.emRota;
                break;
            case Atraso::NoPrazo:
                break;
            }
        }
        if (contaNovos && l.novo)
            ++c.novos;
    }
    return c;
}

} // namespace BoardAlerts
