// What acts on the proofs of a load case beside the failure modes: dropping the concrete
// variants that do not govern before the interaction, and the short- and long-term
// displacements of the serviceability check.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/FloatCompare.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {
// Thins out the current proof list before the interaction and adds the decisive displacement proof
// of an anchor group to it. The reduction chooses between cracked and uncracked concrete proofs by
// comparing the cracked utilisation with the permitted maximum, then drops duplicate pry-out
// proofs and hands over to the base class. The displacement part scales the approval's values by
// the load of each anchor and keeps one record. Both parts work on FCurNachweisList, so the
// reduction can only judge proofs that were added before it runs.
void InteractionRemoveKinds(TNachweisList& aList, std::initializer_list<TNachweisKind> aKinds) {
  // Kinds that are not in the list are skipped; for each kind found, one entry is removed.
  for (TNachweisKind kind : aKinds)
    if (TCustomNachweis* nachweis = aList.GetNachweis(kind)) aList.Remove(nachweis);
}

// A null pointer counts as not performed, so results of GetNachweis can be passed in directly.
bool InteractionIsPerformed(const TCustomNachweis* aNachweis) { return aNachweis && aNachweis->FNachweisGefuehrt; }

// The cracked variant replaces the uncracked ones when it holds; otherwise it goes itself.
void InteractionReduceCracked(TNachweisList& aList, double aUtilisationMax, TNachweisKind aCracked,
                              std::initializer_list<TNachweisKind> aUncracked) {
  TCustomNachweis* cracked = aList.GetNachweis(aCracked);
  if (!InteractionIsPerformed(cracked)) return;
  // Only a utilisation strictly above the limit fails. With a limit of 100, a cracked proof at 100
  // stays and the uncracked ones go; at 105 it is removed and they stay.
  if (CompareValue(cracked->FEta, aUtilisationMax) > 0) aList.Remove(cracked);
  else InteractionRemoveKinds(aList, aUncracked);
}
}  // namespace

void TCalcEN1992_4_Mech::ReduceCombinationProofs(DuebelTypes::TLoadType aLoadType, bool aLastanteilKleiner20Prozent) {
  TNachweisList& list = *FCurNachweisList;
  const double limit = EN1992Parameter().FUtilisationMax;
  using DuebelTypes::TLoadType;
  switch (aLoadType) {
    case TLoadType::ltSeismic:
      InteractionReduceCracked(list, limit, TNachweisKind::nkBetonausbruchGerissenSeismicEN1992_4_Mech,
                               {TNachweisKind::nkBetonausbruchSeismicEN1992_4_Mech, TNachweisKind::nkSpaltenSeismicEN1992_4_Mech});
      break;
    case TLoadType::ltDynamic:
      InteractionReduceCracked(list, limit, TNachweisKind::nkBetonausbruchGerissenDynamicEN1992_4_mech,
                               {TNachweisKind::nkBetonausbruchDynamicEN1992_4_mech, TNachweisKind::nkSpaltenDynamicEN1992_4_Mech});
      break;
    case TLoadType::ltNormal:
    case TLoadType::ltStaendig:
    case TLoadType::ltVeraenderlich: {
      TCustomNachweis* cone = list.GetNachweis(TNachweisKind::nkBetonausbruchGerissenEN1992_4_Mech);
      // Without a performed cracked cone proof there is nothing to choose between, and the list
      // stays as it is for this step.
      if (!InteractionIsPerformed(cone)) break;
      TCustomNachweis* pullout = list.GetNachweis(TNachweisKind::nkHerausziehenGerissenEN1992_4_Mech);
      const bool coneFails = CompareValue(cone->FEta, limit) > 0;
      // The array behind this initializer list lives as long as uncracked itself, so both calls
      // below can use it.
      const auto uncracked = {TNachweisKind::nkHerausziehenEN1992_4_Mech, TNachweisKind::nkBetonausbruchEN1992_4_Mech,
                              TNachweisKind::nkSpaltenEN1992_4_Mech};
      if (InteractionIsPerformed(pullout)) {
        // Cracked cone and pull-out stand or fall together. With a limit of 100, a cone at 90 and
        // a pull-out at 110, both are removed and the uncracked set remains, so the two concrete
        // states are not mixed.
        if (coneFails || CompareValue(pullout->FEta, limit) > 0) {
          list.Remove(pullout);
          list.Remove(cone);
        } else {
          InteractionRemoveKinds(list, uncracked);
        }
      } else if (coneFails) {
        list.Remove(cone);
      } else {
        InteractionRemoveKinds(list, uncracked);
      }
      break;
    }
    default:
      break;
  }

  // Group and single-anchor pry-out with the same utilisation say the same: keep the group.
  if (CompareValue(list.betaV(), 0.0) > 0) {
    const std::pair<TNachweisKind, TNachweisKind> pairs[] = {
        {TNachweisKind::nkPryoutGruppeEN1992_4_Mech, TNachweisKind::nkPryoutDuebelEN1992_4_Mech},
        {TNachweisKind::nkPryoutGruppeFireEN1992_4, TNachweisKind::nkPryoutDuebelFireEN1992_4},
        {TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech, TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech},
        {TNachweisKind::nkPryoutGruppeDynamicEN1992_4_Mech, TNachweisKind::nkPryoutDuebelDynamicEN1992_4_Mech}};
    for (const auto& [groupKind, anchorKind] : pairs) {
      TCustomNachweis* group = list.GetNachweis(groupKind);
      TCustomNachweis* anchor = list.GetNachweis(anchorKind);
      // Both must exist and agree within the tolerance of CompareValue. If they differ, both stay
      // in the list.
      if (group && anchor && CompareValue(group->FEta, anchor->FEta) == 0) list.Remove(anchor);
    }
  }
  // The two-anchor edge rule.
  TCustomCalcEN1992_4::ReduceCombinationProofs(aLoadType, aLastanteilKleiner20Prozent);
}

void TCalcEN1992_4_Mech::CalcDisplacementN(TCustomNachweisVerschiebungenEN1992_4_Mech& aNachweis) {
  // Without a reference load there is nothing to scale by, and the division below would be by
  // zero. The proof is marked as not performed and the run as faulty.
  if (IsZero(aNachweis.FNRk)) {
    aNachweis.FNachweisGefuehrt = false;
    aNachweis.FVerschiebungN = 0;
    SetHasError(true);
    return;
  }
  // Compression or no tension moves nothing.
  aNachweis.FVerschiebungN = CompareValue(aNachweis.FN, 0.0) > 0 ? aNachweis.FN / aNachweis.FNRk * aNachweis.FDeltaN : 0;
}

void TCalcEN1992_4_Mech::CalcDisplacementV(TCustomNachweisVerschiebungenEN1992_4_Mech& aNachweis) {
  if (IsZero(aNachweis.FVRk)) {
    aNachweis.FNachweisGefuehrt = false;
    aNachweis.FVerschiebungV = 0;
    SetHasError(true);
    return;
  }
  // Same proportion as for tension, using the shear reference load and shear displacement.
  aNachweis.FVerschiebungV = CompareValue(aNachweis.FV, 0.0) > 0 ? aNachweis.FV / aNachweis.FVRk * aNachweis.FDeltaV : 0;
}

template <class TRecord>
void TCalcEN1992_4_Mech::CalcDisplacement(const TSchnittkraefte& aGroup, bool aLongTerm) {
  // Duebel() is dereferenced without a check, so the calculation anchor must be set before this is
  // called.
  const TCalcDuebelEN1992_4_Mech& anchor = *Duebel();
  // The approval's displacements belong to characteristic loads.
  const bool designLoads = EN1992Parameter().FBelastung.FBemessungslasten;
  TNachweisList local;
  for (const auto& item : aGroup.FItems) {
    auto* nachweis = local.AddNew<TRecord>();
    nachweis->FNachweisGefuehrt = true;
    nachweis->FDuebelIndex = item->FDuebelIndex;
    // Design loads are brought back to the characteristic level by 1.4, so 14 becomes 10;
    // characteristic loads pass unchanged.
    nachweis->FN = designLoads ? item->FN / 1.4 : item->FN;
    nachweis->FV = designLoads ? item->V() / 1.4 : item->V();
    nachweis->FNRk = anchor.FN_Verschiebung;
    nachweis->FDeltaN = aLongTerm ? anchor.FDelta_N_unendlich : anchor.FDelta_N_0;
    // Both directions are computed even when one reference load is missing.
    const bool performed = !IsZero(nachweis->FNRk) && !IsZero(anchor.FV_Verschiebung);
    CalcDisplacementN(*nachweis);
    // The shear fields must be filled before CalcDisplacementV, which divides by FVRk.
    nachweis->FVRk = anchor.FV_Verschiebung;
    nachweis->FDeltaV = aLongTerm ? anchor.FDelta_V_unendlich : anchor.FDelta_V_0;
    CalcDisplacementV(*nachweis);
    // The record counts as performed only if both reference loads exist, whichever of the two
    // calls found one missing.
    nachweis->FNachweisGefuehrt = performed;
    CalcTotalDisplacement(*nachweis);
  }
  if (local.Count() == 0) return;
  local.Sort(TNachweisVerschiebungComparer());
  // The last record after sorting is kept for the whole group. It is cloned because local ends
  // with this method.
  FCurNachweisList->Add(local[local.Count() - 1]->Clone());
}

void TCalcEN1992_4_Mech::CalcDisplacementShortTerm(const TSchnittkraefte& aGroup) {
  // The flag selects only the approval's displacement values; loads and reference loads are the
  // same as in the long-term check.
  CalcDisplacement<TNachweisKurzzeitVerschiebungenEN1992_4_Mech>(aGroup, false);
}

void TCalcEN1992_4_Mech::CalcDisplacementLongTerm(const TSchnittkraefte& aGroup) {
  CalcDisplacement<TNachweisLangzeitVerschiebungenEN1992_4_Mech>(aGroup, true);
}

}  // namespace korvant
