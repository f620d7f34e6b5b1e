#pragma once
// Shared test helpers: the scripted presenter and the scripted sibling packages.
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/ScriptedSiblings.h"
