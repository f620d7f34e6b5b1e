// What the suite assigns when it loads its sibling packages.
#include "suite/siblings/SiblingPackages.h"

#include "contracts/Siblings.h"
#include "suite/siblings/BuscaIPServer.h"
#include "suite/siblings/ImprimeEntrega.h"
#include "suite/siblings/Pesquisa.h"
#include "suite/siblings/RelFiscais.h"
#include "suite/siblings/RelatorioGenerico.h"
#include "suite/siblings/TecladoNumerico.h"
#include "suite/siblings/TelaTrk04310.h"

namespace Siblings {

// The names on the left are the procedure variables of this namespace; the qualified ones on the
// right are the packages' own functions. These are plain assignments, so calling it again sets the
// same values, replacing whatever was assigned in between.
void installSuitePackages()
{
    // Pkg_Kbn07102
    Pesquisa = Pkg_Kbn07102::Pesquisa;
    TecladoNumerico = Pkg_Kbn07102::TecladoNumerico;
    RelFiscais = Pkg_Kbn07102::RelFiscais;
    ImprimeEntrega = Pkg_Kbn07102::ImprimeEntrega;
    BuscaIPServer = Pkg_Kbn07102::BuscaIPServer;
    // Pkg_Kbn07101
    Relatorio_Generico = Pkg_Kbn07101::Relatorio_Generico;
    // Pkg_Kbn07104
    CriaTelaTrk04310 = Pkg_Kbn07104::CriaTelaTrk04310;
}

} // namespace Siblings
