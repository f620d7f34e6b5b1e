#pragma once
// Operations of the suite's sibling packages, reached through procedure
// variables. suite/siblings assigns the real ones (Siblings::installSuitePackages);
// tests assign scripted ones. Calling one that no package assigned raises
// platform::Exception naming the package and the operation.
#include "platform/MemTable.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace Siblings {

// Pkg_Kbn07102
using PesquisaFn = std::function<bool(platform::MemTable* table, int zero, const QString& flag, int inCor1, int inCor2,
                                      int inCor3, int inCor5, int modo)>;
using TecladoNumericoFn =
    std::function<bool(QString& valor, const QString& titulo, const QString& prompt, const QString& textoVazio,
                       int maxDigitos, int z1, int z2, int z3, int z4, int z5)>;
using RelFiscaisFn = std::function<void()>;
// The slip text holds printer control characters (U+0000..U+001F, U+001B…);
// the package turns it into bytes of the configured code page.
using ImprimeEntregaFn = std::function<bool(const QString& porta, const QString& tipoImpressora, const QString& texto,
                                            const QString& nrPedido)>;
using BuscaIPServerFn =
    std::function<void(const QString& ipPrincipal, const QString& ipSecundario, QVariantList& resultado)>;
// Pkg_Kbn07101
using RelatorioGenericoFn =
    std::function<void(const QString& idEsquema, const QString& cdFilial, const QString& cdCaixa, const QString& texto,
                       const QString& nrSerieImp, int zero)>;
// Pkg_Kbn07104
using CriaTelaTrk04310Fn = std::function<void(const QVariantList& valores, int ultimoIndice, QVariantList& resultado)>;

extern PesquisaFn Pesquisa;
extern TecladoNumericoFn TecladoNumerico;
extern RelFiscaisFn RelFiscais;
extern ImprimeEntregaFn ImprimeEntrega;
extern BuscaIPServerFn BuscaIPServer;
extern RelatorioGenericoFn Relatorio_Generico;
extern CriaTelaTrk04310Fn CriaTelaTrk04310;

// Guarded calls: raise a clear error when the package is not loaded.
bool callPesquisa(platform::MemTable* table, int zero, const QString& flag, int c1, int c2, int c3, int c5, int modo);
bool callTecladoNumerico(QString& valor, const QString& titulo, const QString& prompt, const QString& textoVazio,
                         int maxDigitos);
void callRelFiscais();
bool callImprimeEntrega(const QString& porta, const QString& tipo, const QString& texto, const QString& nrPedido);
void callBuscaIPServer(const QString& ip1, const QString& ip2, QVariantList& resultado);
void callRelatorioGenerico(const QString& esquema, const QString& filial, const QString& caixa, const QString& texto,
                           const QString& serie, int zero);
void callCriaTelaTrk04310(const QVariantList& valores, int ultimoIndice, QVariantList& resultado);

// Restores every variable to unassigned (tests).
void resetAll();

} // namespace Siblings
