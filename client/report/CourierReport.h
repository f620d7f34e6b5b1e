#pragma once
// The couriers' report of one branch and store over a period of days, worked
// out from the data service's two packets (the branch's couriers, and the
// sales that left with their delivery-desk movements): per courier the trips
// (one delivery number each) with their departure, end and time, the trips
// still out, the shortest, median, average and longest trip, the orders late
// against the threshold, every payment kind with its count and value, and
// the cash: collected, change carried out, delivery fees, and what to hand in
// by the store's rule.
#include "client/report/CourierReportSettings.h"
#include "platform/DataPacket.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace CourierReport {

// One payment kind (receipt type) of a courier's orders: movements "E" and
// "T" of the delivery desk.
struct Forma {
    QString codigo, nome;
    bool dinheiro = false;
    int quantidade = 0;
    qint64 centavos = 0;
};

// A time as the store's clock shows it, in milliseconds: times are compared
// and subtracted on that count, worked out once per time (a local time's
// offset is dear to find, and the report meets a year of them).
inline constexpr qint64 kSemHora = std::numeric_limits<qint64>::min();
inline qint64 relogio(const QDateTime& t)
{
    return t.isValid() ? t.date().toJulianDay() * 86400000 + t.time().msecsSinceStartOfDay() : kSemHora;
}

struct Pedido {
    QString rotulo; // order label without its delivery prefix
    QString caixa, venda, vendaRest;
    QDateTime saida, chegada;
    QDateTime fechamento; // the ticket's closing, for a sale closed without an arrival
    qint64 saidaMs = kSemHora, chegadaMs = kSemHora, fechamentoMs = kSemHora; // relogio() of the three
    qint64 taxaCentavos = 0;                                                  // the sale's delivery fee
    qint64 recebidoCentavos = 0;                                              // movements "E" and "T", every kind
    qint64 dinheiroCentavos = 0;                                              // of them, the cash kinds
    qint64 trocoCentavos = 0;                                                 // movements "S"
    QStringList formas;                                                       // names of its payment kinds
    bool atrasado = false;
    int minutosAlem = 0; // whole minutes over the threshold when late

    // Its end: the arrival, else the closing of its ticket.
    QDateTime fim() const { return chegada.isValid() ? chegada : fechamento; }
    qint64 fimMs() const { return chegadaMs != kSemHora ? chegadaMs : fechamentoMs; }
    bool emRota() const { return fimMs() == kSemHora; }
    bool encerradoNoFechamento() const { return chegadaMs == kSemHora && fechamentoMs != kSemHora; }
    // An end before the departure (another terminal's clock): no time.
    bool inconsistente() const { return saidaMs != kSemHora && !emRota() && fimMs() < saidaMs; }
    qint64 valorCentavos() const { return recebidoCentavos - trocoCentavos; }
};

struct Viagem {
    QString entrega; // delivery number (empty for a sale without one)
    QList<Pedido> pedidos;
    QDateTime saida; // first departure of its orders
    QDateTime fim;   // last end; invalid while any order is out
    qint64 saidaMs = kSemHora, fimMs = kSemHora;

    bool emRota() const;
    bool inconsistente() const; // an order of it ended before it left
    bool encerradaNoFechamento() const;
    bool atrasada() const;
    int minutosAlem() const; // the most of its late orders
    // Seconds the longest of its orders was out; none while one is out or
    // a time is inconsistent.
    std::optional<qint64> segundos() const;
};

struct Entregador {
    QString codigo, nome;
    QList<Viagem> viagens; // by departure
    int pedidos = 0;
    int emRota = 0;         // trips still out
    int atrasados = 0;      // orders late against the threshold
    int inconsistentes = 0; // trips left out of the time figures
    // Finished, consistent trips only, in seconds.
    std::optional<qint64> menor, mediana, media, maior;
    QList<Forma> formas;         // by receipt type code
    qint64 dinheiroCentavos = 0; // cash collected from customers
    qint64 trocoCentavos = 0;    // change carried out
    qint64 taxasCentavos = 0;    // delivery fees of his orders
    qint64 valorPedidosCentavos = 0;
    qint64 aEntregarCentavos = 0; // by the store's rule
};

struct Relatorio {
    QString filial, loja;
    QDate de, ate;
    Ajustes ajustes;
    QDateTime emitidoEm;            // also "now" for the trips still out
    QList<Entregador> entregadores; // by name; those without a trip too

    bool umDia() const { return de == ate; }
    Entregador total() const; // the sums of every courier (no trips)
};

// An order is late when it was out longer than the threshold: from its
// departure to its end, or to `agora` while it is still out.
Relatorio monta(const platform::DataPacket& vendedores, const platform::DataPacket& vendas, const QString& filial,
                const QString& loja, const QDate& de, const QDate& ate, const Ajustes& ajustes, const QDateTime& agora);

// "35 min" or "1h05": how the report writes a trip time.
QString duracao(qint64 segundos);
// An amount in cents in the slip's regional format ("89,90").
QString valor(qint64 centavos);
// The same with the currency: "R$ 89,90".
QString dinheiro(qint64 centavos);

} // namespace CourierReport
