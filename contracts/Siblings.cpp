/*
 * Keeps the procedure variables for the sibling packages and the guarded calls on them. Each
 * guarded call passes its variable through need, which raises if nothing is assigned, then calls
 * the target. The variables are globals without a lock, so assignments and calls must not overlap
 * between threads.
 */
#include "Siblings.h"

#include "platform/Exceptions.h"

namespace Siblings {

PesquisaFn Pesquisa;
TecladoNumericoFn TecladoNumerico;
RelFiscaisFn RelFiscais;
ImprimeEntregaFn ImprimeEntrega;
BuscaIPServerFn BuscaIPServer;
RelatorioGenericoFn Relatorio_Generico;
CriaTelaTrk04310Fn CriaTelaTrk04310;

namespace {
// Returns the variable itself, not a copy, and checks it at each call, so a later assignment
// counts at once. An empty Pesquisa raises "Pacote Pkg_Kbn07102 não carregado: Pesquisa
// indisponível."
template <typename Fn>
const Fn& need(const Fn& fn, const char* package, const char* operation)
{
    if (!fn)
        throw platform::Exception(QStringLiteral("Pacote %1 não carregado: %2 indisponível.")
                                      .arg(QLatin1String(package), QLatin1String(operation)));
    return fn;
}
} // namespace

bool callPesquisa(platform::MemTable* table, int zero, const QString& flag, int c1, int c2, int c3, int c5, int modo)
{
    return need(Pesquisa, "Pkg_Kbn07102", "Pesquisa")(table, zero, flag, c1, c2, c3, c5, modo);
}

bool callTecladoNumerico(QString& valor, const QString& titulo, const QString& prompt, const QString& textoVazio,
                         int maxDigitos)
{
    // The five zeros fill z1 to z5; valor goes by reference, so the package can change the
    // caller's text.
    return need(TecladoNumerico, "Pkg_Kbn07102", "TecladoNumerico")(valor, titulo, prompt, textoVazio, maxDigitos, 0, 0,
                                                                    0, 0, 0);
}

void callRelFiscais()
{
    need(RelFiscais, "Pkg_Kbn07102", "RelFiscais")();
}

bool callImprimeEntrega(const QString& porta, const QString& tipo, const QString& texto, const QString& nrPedido)
{
    return need(ImprimeEntrega, "Pkg_Kbn07102", "ImprimeEntrega")(porta, tipo, texto, nrPedido);
}

void callBuscaIPServer(const QString& ip1, const QString& ip2, QVariantList& resultado)
{
    need(BuscaIPServer, "Pkg_Kbn07102", "BuscaIPServer")(ip1, ip2, resultado);
}

void callRelatorioGenerico(const QString& esquema, const QString& filial, const QString& caixa, const QString& texto,
                           const QString& serie, int zero)
{
    need(Relatorio_Generico, "Pkg_Kbn07101", "Relatorio_Generico")(esquema, filial, caixa, texto, serie, zero);
}

void callCriaTelaTrk04310(const QVariantList& valores, int ultimoIndice, QVariantList& resultado)
{
    need(CriaTelaTrk04310, "Pkg_Kbn07104", "CriaTelaTrk04310")(valores, ultimoIndice, resultado);
}

// Destroys the stored targets, so it must not run inside a call made through one of them.
void resetAll()
{
    Pesquisa = {};
    TecladoNumerico = {};
    RelFiscais = {};
    ImprimeEntrega = {};
    BuscaIPServer = {};
    Relatorio_Generico = {};
    CriaTelaTrk04310 = {};
}

} // namespace Siblings
