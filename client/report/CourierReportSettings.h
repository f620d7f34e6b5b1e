#pragma once
// The store's settings of the couriers' report, read once at start-up with
// the rest of the screen's context from PARAMETROSZEL.CDS. Each field is
// optional; a file without it keeps the default.
#include <QString>
#include <QStringList>

namespace platform {
class MemTable;
}

namespace CourierReport {

// Threshold of a late order when the parameter file names none.
inline constexpr int kLimitePadraoMinutos = 45;

// Fields in PARAMETROSZEL.CDS.
inline const QString kCampoLimite = QStringLiteral("QTDMINATRASOENT");        // whole minutes
inline const QString kCampoTiposDinheiro = QStringLiteral("IDTIPORECEDIN");   // receipt kinds, "4" or "4,7"
inline const QString kCampoOrigemTroco = QStringLiteral("IDORIGEMTROCO");     // "C" drawer, "E" courier
inline const QString kCampoTaxaEntregador = QStringLiteral("IDTXENTREGADOR"); // "S": the courier keeps it

struct Ajustes {
    int limiteMinutos = kLimitePadraoMinutos;
    // Receipt kinds (TIPORECE.IDTIPORECE) whose movements are cash.
    QStringList tiposDinheiro{QStringLiteral("4")};
    // The change a courier takes out came from his own pocket, not from
    // the drawer: he keeps back what he laid out.
    bool trocoDoEntregador = false;
    // The courier keeps the delivery fees of his orders out of the cash.
    bool taxaDoEntregador = false;

    bool ehDinheiro(const QString& idTipoRece) const { return tiposDinheiro.contains(idTipoRece.trimmed()); }
    // The hand-in rule in words, one sentence per line, for the screen and
    // for paper.
    QStringList regra() const;
};

// The settings a one-row parameter table holds; an absent, empty or invalid
// field keeps its default.
Ajustes ajustesDe(const platform::MemTable& parametros);

// The threshold as the parameter file gives it; absent, empty or not a
// positive number of minutes: the default.
int limiteDoParametro(const QVariant& valor);

} // namespace CourierReport
