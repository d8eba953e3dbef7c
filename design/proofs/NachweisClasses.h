#pragma once
// The whole proof record class tree: include this where any record class may be created by name,
// so every class is registered.

#include "design/proofs/NachweisClassesConcrete.h"
#include "design/proofs/NachweisClassesEdge.h"
#include "design/proofs/NachweisClassesInteraction.h"
#include "design/proofs/NachweisClassesPryout.h"
#include "design/proofs/NachweisClassesSplitting.h"
#include "design/proofs/NachweisClassesSteel.h"
