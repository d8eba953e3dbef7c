#pragma once
// How a proof record class names its own fields: once, in a list macro beside the class.
//
//   #define KORVANT_FIELDS_TCustomNachweisStahlVersagen(X) X(double, FNsdh) X(double, FGammaMs) X(double, FNrks)
//   class TCustomNachweisStahlVersagen : public TCustomNachweis {
//    public:
//     ...
//     KORVANT_PROOF_FIELDS(TCustomNachweisStahlVersagen)
//   };
//   KORVANT_PROOF_CLASS(CalcNachweiseEC, TCustomNachweisStahlVersagen, TCustomNachweis);
//
// The class body and the persistence declaration expand the same list, so the members, their
// order and what Assign, Clone, JSON and the tests walk can never disagree. Every field starts
// at 0, false or empty; constructors set only what differs. Types in the list must not contain
// a comma. A class that adds no field is declared with KORVANT_PERSIST_CLASS alone.

#include "design/proofs/CustomCalcNachweise.h"
#include "persist/PersistDeclare.h"

#define KORVANT_PROOF_FIELD_(PType, PName) PType PName{};
#define KORVANT_PROOF_FIELD_NAME_(PType, PName) , PName
// Expands its arguments first, so the commas of the field names separate arguments.
#define KORVANT_PROOF_PERSIST_(...) KORVANT_PERSIST_CLASS(__VA_ARGS__)

// Inside the class body: the members of the class's field list.
#define KORVANT_PROOF_FIELDS(PClass) KORVANT_FIELDS_##PClass(KORVANT_PROOF_FIELD_)
// Below the class: its persistence declaration with the same fields in the same order.
#define KORVANT_PROOF_CLASS(PUnit, PClass, PBase) \
  KORVANT_PROOF_PERSIST_(PUnit, PClass, PBase KORVANT_FIELDS_##PClass(KORVANT_PROOF_FIELD_NAME_))
