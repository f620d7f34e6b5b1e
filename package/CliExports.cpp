// Exported names of the unit Cli_trk04510, each reachable by its plain name
// and by its unit-qualified name, e.g. QLibrary::resolve("CriaTelaTrk04510").
// The entry catches every failure itself, so nothing is thrown across the
// library boundary; LogControleEntrega raises its input/output failure to
// its caller, as the flows that call it expect.
#include "client/dispatch/LogControleEntrega.h"
#include "client/frame/Cli_trk04510.h"
#include "client/integrations/CourierIntegrations.h"
#include "client/report/RelatorioEntregadores.h"

#include <QVariantList>

#include "PKG_TRK04510_export.h"

// Gives the Cli_trk04510 operations C linkage under two symbol names each. C linkage keeps the
// plain name free of C++ mangling; a name with a dot is no valid C++ identifier, so the second one
// belongs to a twin function whose symbol is set by an __asm__ label. Both twins hand their
// arguments straight to the namespace function, keep no state and catch nothing, so a change of
// signature has to be made in the declaration and the definition of both.
#define CLI_EXPORT extern "C" PKG_TRK04510_EXPORT

using CriaTelaFn = void(const QVariantList&, int, QVariantList&);

// The definition further down takes its linkage and export from this declaration. If its
// parameters differed, it would become a separate C++ overload and the exported name would have no
// body.
CLI_EXPORT void CriaTelaTrk04510(const QVariantList& parametros, int ultimoIndice, QVariantList& resultado);
// The label replaces the symbol, so a lookup finds the dotted name and not cli_CriaTelaTrk04510.
// It stands on a declaration because GCC and Clang do not accept it on a function definition.
CLI_EXPORT void cli_CriaTelaTrk04510(const QVariantList& parametros, int ultimoIndice,
                                     QVariantList& resultado) __asm__("Cli_trk04510.CriaTelaTrk04510");
CLI_EXPORT void LogControleEntrega(const QString& texto);
CLI_EXPORT void cli_LogControleEntrega(const QString& texto) __asm__("Cli_trk04510.LogControleEntrega");

void CriaTelaTrk04510(const QVariantList& parametros, int ultimoIndice, QVariantList& resultado)
{
    // The qualifier is needed: without it the name would mean this very function, which would call
    // itself without end.
    Cli_trk04510::CriaTelaTrk04510(parametros, ultimoIndice, resultado);
}

void cli_CriaTelaTrk04510(const QVariantList& parametros, int ultimoIndice, QVariantList& resultado)
{
    Cli_trk04510::CriaTelaTrk04510(parametros, ultimoIndice, resultado);
}

void LogControleEntrega(const QString& texto)
{
    // Nothing is caught here, so an exception passes through the C-linkage function to the host,
    // which must be C++ code able to unwind it.
    Cli_trk04510::LogControleEntrega(texto);
}

void cli_LogControleEntrega(const QString& texto)
{
    Cli_trk04510::LogControleEntrega(texto);
}

// --- courier integrations ------------------------------------------------------
// Both operations report every outcome themselves and let nothing escape;
// LogRoteirizador raises its input/output failure, as LogControleEntrega does.

CLI_EXPORT void EnviarPedidoLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda);
CLI_EXPORT void cli_EnviarPedidoLoggi(const QString& cdFilial, const QString& cdLoja,
                                      const QString& nrComanda) __asm__("Cli_trk04510.EnviarPedidoLoggi");
// The symbol carries no parameter types: whoever resolves it must cast to exactly this signature,
// four strings by const reference, or the call is undefined.
CLI_EXPORT void EnviarPedidoRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda,
                                const QString& modo);
CLI_EXPORT void cli_EnviarPedidoRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda,
                                    const QString& modo) __asm__("Cli_trk04510.EnviarPedidoRot");
CLI_EXPORT void LogRoteirizador(const QString& texto);
CLI_EXPORT void cli_LogRoteirizador(const QString& texto) __asm__("Cli_trk04510.LogRoteirizador");

void EnviarPedidoLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda)
{
    Cli_trk04510::EnviarPedidoLoggi(cdFilial, cdLoja, nrComanda);
}

void cli_EnviarPedidoLoggi(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda)
{
    Cli_trk04510::EnviarPedidoLoggi(cdFilial, cdLoja, nrComanda);
}

void EnviarPedidoRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, const QString& modo)
{
    // modo goes through unchecked; the routing fuzz target passes "S" for ready and "F" for
    // finished.
    Cli_trk04510::EnviarPedidoRot(cdFilial, cdLoja, nrComanda, modo);
}

void cli_EnviarPedidoRot(const QString& cdFilial, const QString& cdLoja, const QString& nrComanda, const QString& modo)
{
    Cli_trk04510::EnviarPedidoRot(cdFilial, cdLoja, nrComanda, modo);
}

void LogRoteirizador(const QString& texto)
{
    Cli_trk04510::LogRoteirizador(texto);
}

void cli_LogRoteirizador(const QString& texto)
{
    Cli_trk04510::LogRoteirizador(texto);
}

// --- couriers' report ---------------------------------------------------------
// Catches every failure itself: 0 with the report's text, 1 with the failure's.

CLI_EXPORT int RelatorioEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtDe,
                                     const QString& dtAte, const QString& arquivoCsv, QString& texto);
// The twin needs its own full parameter list, since neither the label nor the macro ties it to the
// plain function.
CLI_EXPORT int cli_RelatorioEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtDe,
                                         const QString& dtAte, const QString& arquivoCsv,
                                         QString& texto) __asm__("Cli_trk04510.RelatorioEntregadores");

int RelatorioEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtDe, const QString& dtAte,
                          const QString& arquivoCsv, QString& texto)
{
    // The status is returned unchanged. As texto carries either the report or the failure's text,
    // a caller has to test the status before using it.
    return Cli_trk04510::RelatorioEntregadores(cdFilial, cdLoja, dtDe, dtAte, arquivoCsv, texto);
}

int cli_RelatorioEntregadores(const QString& cdFilial, const QString& cdLoja, const QString& dtDe, const QString& dtAte,
                              const QString& arquivoCsv, QString& texto)
{
    return Cli_trk04510::RelatorioEntregadores(cdFilial, cdLoja, dtDe, dtAte, arquivoCsv, texto);
}
