// The data service's own copy of iif (unit Srv_consiste).
#include "contracts/Support.h"

namespace Srv_consiste {

QVariant iif(bool condition, const QVariant& whenTrue, const QVariant& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

} // namespace Srv_consiste
