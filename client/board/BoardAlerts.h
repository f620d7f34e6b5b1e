#pragma once
// What the dispatcher should see at once on the board, beyond its red and
// blue: orders waiting too long to leave, couriers out too long, and orders a
// refresh brought in that the operator has not looked at yet. Every figure
// comes from the board's own rows, read at the refresh that loaded them.
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include <limits>

namespace platform {
class MemTable;
}

// The store's choice, from the local parameter file; absent fields keep the
// board as it always was.
struct AvisosDoQuadro {
    bool atrasos = false;   // IDAVISOATRASO = "S"
    int minutosEspera = 30; // QTDMINESPERASAI: since the sale, not yet out
    int minutosRota = 45;   // QTDMINATRASOENT: since the departure (the day-end report's threshold)
    bool novos = false;     // IDAVISONOVOPED = "S"
    QString som;            // DSSOMNOVOPED: a sound file played when new orders come in
};

namespace BoardAlerts {

enum class Atraso { NoPrazo, EsperaLonga, RotaLonga };

// The moment the marks are reckoned at (a refresh's), in the forms the
// reckoning compares cheaply on every row of a large board.
struct Momento {
    Momento() = default;
    explicit Momento(const QDateTime& agora);
    bool valido = false;
    qint64 segundosLocais = 0; // the departures: local date and time as seconds (no zone arithmetic per row)
    int segundosDoDia = 0;     // the sales: the board carries their time of day only
};

// A row's sale and departure times as the reckoning compares them, read
// once from its values.
struct Tempos {
    static constexpr qint64 kSemSaida = std::numeric_limits<qint64>::min();
    qint64 saida = kSemSaida; // the departure, local seconds; kSemSaida when none (or unreadable)
    int venda = -1;           // the sale's second of the day; -1 when none (or unreadable)
};
Tempos tempos(const QVariant& horaVenda, const QVariant& saida);

// An order's lateness at that moment. A sale time later than the moment's
// time of day is taken as the day before's.
Atraso atraso(const Tempos& tempos, const Momento& agora, const AvisosDoQuadro& avisos);
Atraso atraso(const QVariant& horaVenda, const QVariant& saida, const Momento& agora, const AvisosDoQuadro& avisos);

// One order of the board, as a hash of its sale's key (register, sequence;
// the board is one branch's).
using Chave = size_t;
// The board's columns the marks read, found once for a pass over its rows.
struct Colunas {
    explicit Colunas(const platform::MemTable& quadro);
    int caixa, sequencia, venda, saida;
};
Chave chave(const platform::MemTable& quadro, int linha, const Colunas& colunas);

struct Contagem {
    int esperando = 0;
    int emRota = 0;
    int novos = 0;
};

// "3 aguardando há mais de 30 min · 2 em rota há mais de 45 min · 1 pedido novo";
// only what the store asked for, and nothing when nothing is to be said.
QString linha(const Contagem& contagem, const AvisosDoQuadro& avisos);

} // namespace BoardAlerts
