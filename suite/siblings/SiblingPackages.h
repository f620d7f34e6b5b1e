#pragma once
// The suite loads its sibling packages before the module; this assigns every
// procedure variable of contracts/Siblings.h to the real dialogs and devices.
namespace Siblings {
void installSuitePackages();
}
