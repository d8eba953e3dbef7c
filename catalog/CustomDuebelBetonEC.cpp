/*
 * Copies the concrete-assessment data of one anchor into another, level by level. Each Assign
 * first runs its parent's, then casts the source to its own class and copies the fields of that
 * level. How far the copy reaches therefore depends on the runtime type of the source.
 */
#include "catalog/CustomDuebelBetonEC.h"

namespace korvant {

void TCustomDuebelSimpleConcreteEC::Assign(const TDBObject& aSource) {
  TCustomDuebelEU::Assign(aSource);
  const auto* src = dynamic_cast<const TCustomDuebelSimpleConcreteEC*>(&aSource);
  // The pointer form of dynamic_cast yields null instead of throwing, so a less derived source
  // still delivers its base data and leaves the fields below unchanged.
  if (src == nullptr || src == this) return;
  GammaMsqm = src->GammaMsqm;
  smin = src->smin;
  cmin = src->cmin;
  cminRand = src->cminRand;
  sminRand = src->sminRand;
  Mrks0 = src->Mrks0;
  scrn = src->scrn;
  ccrn = src->ccrn;
}

void TCustomDuebelBetonEC::Assign(const TDBObject& aSource) {
  TCustomDuebelSimpleConcreteEC::Assign(aSource);
  const auto* src = dynamic_cast<const TCustomDuebelBetonEC*>(&aSource);
  // The self check matters here: on self-assignment the clear below would empty the very values
  // the loop reads.
  if (src == nullptr || src == this) return;
  // Cleared first so that strength classes missing in the source do not keep the target's old
  // values.
  FPsiValues.ClearPsiValues();
  for (const auto& [strengthClass, value] : src->FPsiValues.Values())
    FPsiValues.SetPsiValue(strengthClass, value);
  // Copied member by member, so a field added to the class needs its own line here.
  Abweichungfckcube = src->Abweichungfckcube;
  AbweichungSpaltenNachW_VI = src->AbweichungSpaltenNachW_VI;
  AbweichungSpaltenNachW_FAZ = src->AbweichungSpaltenNachW_FAZ;
  AbweichungSpaltenNachW_VIZ = src->AbweichungSpaltenNachW_VIZ;
  AbweichungBetonausbruch = src->AbweichungBetonausbruch;
  AbweichungQuerkraftUnguenstigsteDuebel = src->AbweichungQuerkraftUnguenstigsteDuebel;
  cmin2 = src->cmin2;
  smin2 = src->smin2;
  scrsp = src->scrsp;
  ccrsp = src->ccrsp;
  scrsp_maxN = src->scrsp_maxN;
  ccrsp_maxN = src->ccrsp_maxN;
  ccrsp_mind = src->ccrsp_mind;
  scrsp_mind_maxN = src->scrsp_mind_maxN;
  scrsp_mind = src->scrsp_mind;
  ccrsp_mind_maxN = src->ccrsp_mind_maxN;
  sminRand2 = src->sminRand2;
  cminRand2 = src->cminRand2;
  GammaMsp = src->GammaMsp;
  mind = src->mind;
  mindred = src->mindred;
  Nrksp0 = src->Nrksp0;
  Nrksp0_maxN = src->Nrksp0_maxN;
  Nrksp0_mind = src->Nrksp0_mind;
  GammaMc_Wassergefuellt = src->GammaMc_Wassergefuellt;
  GammaMsp_Wassergefuellt = src->GammaMsp_Wassergefuellt;
  GammaMp_Wassergefuellt = src->GammaMp_Wassergefuellt;
  GammaMs = src->GammaMs;
  Nrks = src->Nrks;
  GammaMsq = src->GammaMsq;
  Vrks = src->Vrks;
  GammaMp = src->GammaMp;
  GammaMc = src->GammaMc;
  dnom = src->dnom;
  lf = src->lf;
  GammaMcq2 = src->GammaMcq2;
  GammaMcpq = src->GammaMcpq;
  AbminderungStahlversagenQuer = src->AbminderungStahlversagenQuer;
  ErhoehtesDfZulaessig = src->ErhoehtesDfZulaessig;
  Bohrlochtiefe = src->Bohrlochtiefe;
}

}  // namespace korvant
