// What the suite assigns when it loads its sibling packages.
#include "suite/siblings/SiblingPackages.h"

#include "contracts/Siblings.h"
#include "suite/siblings/BuscaIPServer.h"
#include "suite/siblings/Pesquisa.h"

namespace Siblings {

void installSuitePackages()
{
    BuscaIPServer = Pkg_Kbn07102::BuscaIPServer;
    Pesquisa = Pkg_Kbn07102::Pesquisa;
}

} // namespace Siblings
