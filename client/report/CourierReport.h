#pragma once
// The couriers' day-end report of one branch and day, worked out from the
// data service's two packets (the branch's couriers and the sales that left
// that day): per courier the trips (one delivery number each) with their
// departure, arrival and time, the trips still out, the shortest, median and
// longest trip, the orders late against the threshold, and the cash to hand
// in (cash received minus the change taken out).
#include "platform/DataPacket.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CourierReport {

// Threshold of a late order when the parameter file names none.
inline constexpr int kLimitePadraoMinutos = 45;
// Its field in PARAMETROSZEL.CDS (whole minutes).
inline const QString kCampoLimite = QStringLiteral("QTDMINATRASOENT");

struct Viagem {
    QString entrega;          // delivery number (empty for a sale without one)
    QStringList pedidos;      // order labels without their delivery prefix
    QDateTime saida;          // first departure of its sales
    QDateTime chegada;        // last arrival; invalid while any sale is out
    bool emRota() const { return !chegada.isValid(); }
    qint64 segundos() const { return emRota() ? -1 : saida.secsTo(chegada); }
};

struct Entregador {
    QString codigo, nome;
    QList<Viagem> viagens;    // by departure
    int pedidos = 0;
    int emRota = 0;           // trips still out
    int atrasados = 0;        // orders late against the threshold
    // Finished trips only, in seconds.
    std::optional<qint64> menor, mediana, maior;
    qint64 dinheiroCentavos = 0;   // cash received
    qint64 trocoCentavos = 0;      // change taken out
    qint64 aEntregarCentavos() const { return dinheiroCentavos - trocoCentavos; }
};

struct Relatorio {
    QString filial;
    QDate dia;
    int limiteMinutos = kLimitePadraoMinutos;
    QDateTime emitidoEm;              // also "now" for the trips still out
    QList<Entregador> entregadores;   // by name; those without a trip too
    qint64 totalAEntregarCentavos() const;
};

// An order is late when its sale was out longer than the threshold: from
// departure to arrival, or to `agora` while it is still out.
Relatorio monta(const platform::DataPacket& vendedores, const platform::DataPacket& vendas, const QString& filial,
                const QDate& dia, int limiteMinutos, const QDateTime& agora);

// The threshold as the parameter file gives it; absent, empty or not a
// positive number of minutes: the default.
int limiteDoParametro(const QVariant& valor);

// "35 min" or "1h05": how the report writes a trip time.
QString duracao(qint64 segundos);
// An amount in cents in the slip's regional format ("89,90").
QString valor(qint64 centavos);

} // namespace CourierReport
