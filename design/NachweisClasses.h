#pragma once
// The whole proof record class tree: include this where any record class may be created by name,
// so every class is registered.

#include "design/NachweisClassesConcrete.h"
#include "design/NachweisClassesEdge.h"
#include "design/NachweisClassesInteraction.h"
#include "design/NachweisClassesPryout.h"
#include "design/NachweisClassesSplitting.h"
#include "design/NachweisClassesSteel.h"
