/*
 * Defines one enumeration that labels every proof record with its failure mode, standard and load
 * case. A single list macro is the source for both the enumeration and its persistence
 * declaration, so the names are written down once. Constructors of the proof records assign a
 * value to FNachweisKind, and a subclass without its own assignment keeps the value of its base.
 * Several classes can therefore carry the same kind: the special splitting records for W_FAZ and
 * W_VIZ both report nkSpaltenEN1992_4_Mech. Treat the kind as a classification, not as the
 * identity of a class.
 */
#pragma once
// The classification of proofs: the exact proof kind of every standard of the anchor family.
// Stored by name; the ordinals are fixed because older files and tables count on them.

#include <cstdint>

#include "core/EnumNames.h"
#include "persist/PersistDeclare.h"

namespace korvant {

// Position in this list decides the ordinal: counted from nkNone as 0, nkStahlversagenETAG001A is
// 1 and nkStahlversagenEN1992_4_Mech is 14. An entry inserted after nkNone would move these to 2
// and 15, so new kinds belong at the end, after nkBullDogQuer. Spelling counts too, including
// irregular cases such as the lower-case _mech in nkBetonausbruchFireEN1992_4_mech. Order within a
// group is not uniform: for steel tension the seismic EN 1992-4 kind (9) precedes the static one
// (14), with fire at 16 and fatigue at 17, so one kind cannot be computed from another by a fixed
// offset.
#define KORVANT_TNACHWEISKIND(X) \
  X(nkNone) X(nkStahlversagenETAG001A) X(nkStahlversagenTR029) X(nkStahlversagenCenTS) \
  X(nkStahlversagenSATS101_Mech) X(nkStahlversagenSATS101_Chem) X(nkStahlversagenFireETAG001A) \
  X(nkStahlversagenFireCenTS) X(nkStahlversagenSeismicETAG001A) \
  X(nkStahlversagenSeismicEN1992_4_Mech) X(nkStahlversagenSeismicEN1992_4_Chem) \
  X(nkStahlversagenSeismicTR029) X(nkStahlversagenSeismicCenTS) X(nkStahlversagenETAG029A) \
  X(nkStahlversagenEN1992_4_Mech) X(nkStahlversagenEN1992_4_Chem) X(nkStahlversagenFireEN1992_4) \
  X(nkStahlversagenDynamicEN1992_4_Mech) X(nkHerausziehenETAG001A) X(nkHerausziehenCenTS) \
  X(nkHerausziehenSATS101_Mech) X(nkHerausziehenFireETAG001A) X(nkHerausziehenFireCenTS) \
  X(nkHerausziehenFireEN1992_4) X(nkHerausziehenDynamicEN1992_4_Mech) \
  X(nkHerausziehenSeismicETAG001A) X(nkHerausziehenSeismicEN1992_4_Mech) \
  X(nkHerausziehenSeismicCenTS) X(nkHerausziehenGerissenETAG001A) X(nkHerausziehenGerissenCenTS) \
  X(nkHerausziehenGerissenSATS101_Mech) X(nkHerausziehenETAG029A) X(nkHerausziehenETAG020) \
  X(nkHerausziehenEN1992_4_Mech) X(nkHerausziehenGerissenEN1992_4_Mech) \
  X(nkHerausziehenBetonausbruchTR029) X(nkHerausziehenBetonausbruchSATS101_Chem) \
  X(nkHerausziehenBetonausbruchSeismicTR029) X(nkHerausziehenBetonausbruchSeismicEN1992_4_Chem) \
  X(nkHerausziehenBetonausbruchGerissenTR029) X(nkHerausziehenBetonausbruchGerissenSATS101_Chem) \
  X(nkHerausziehenBetonausbruchSeismicGerissenTR029) X(nkHerausziehenBetonausbruchEN1992_4_Chem) \
  X(nkHerausziehenBetonausbruchGerissenEN1992_4_Chem) \
  X(nkHerausziehenBetonausbruchGerissenSeismicEN1992_4_Chem) X(nkBetonausbruchETAG001A) \
  X(nkBetonausbruchTR029) X(nkBetonausbruchCenTS) X(nkBetonausbruchSATS101_Mech) \
  X(nkBetonausbruchSATS101_Chem) X(nkBetonausbruchFireETAG001A) X(nkBetonausbruchFireCenTS) \
  X(nkBetonausbruchFireEN1992_4_mech) X(nkBetonausbruchDynamicEN1992_4_mech) \
  X(nkBetonausbruchGerissenDynamicEN1992_4_mech) X(nkBetonausbruchSeismicETAG001A) \
  X(nkBetonausbruchSeismicEN1992_4_Mech) X(nkBetonausbruchSeismicEN1992_4_Chem) \
  X(nkBetonausbruchSeismicTR029) X(nkBetonausbruchSeismicCenTS) \
  X(nkBetonausbruchGerissenETAG001A) X(nkBetonausbruchGerissenTR029) \
  X(nkBetonausbruchGerissenCenTS) X(nkBetonausbruchGerissenSATS101_Mech) \
  X(nkBetonausbruchGerissenSATS101_Chem) X(nkBetonausbruchGerissenSeismicETAG001A) \
  X(nkBetonausbruchGerissenSeismicEN1992_4_Mech) X(nkBetonausbruchGerissenSeismicEN1992_4_Chem) \
  X(nkBetonausbruchGerissenSeismicTR029) X(nkBetonausbruchGerissenSeismicCenTS) \
  X(nkBetonausbruchETAG020) X(nkBetonausbruchEN1992_4_Mech) X(nkBetonausbruchEN1992_4_Chem) \
  X(nkBetonausbruchGerissenEN1992_4_Mech) X(nkBetonausbruchGerissenEN1992_4_Chem) \
  X(nkSpaltenETAG001A) X(nkSpaltenTR029) X(nkSpaltenCenTS) X(nkSpaltenSATS101_Mech) \
  X(nkSpaltenSATS101_Chem) X(nkSpaltenFireETAG001A) X(nkSpaltenFireEN1992_4_Mech) \
  X(nkSpaltenFireCenTS) X(nkSpaltenSeismicETAG001A) X(nkSpaltenSeismicEN1992_4_Mech) \
  X(nkSpaltenSeismicEN1992_4_Chem) X(nkSpaltenSeismicTR029) X(nkSpaltenSeismicCenTS) \
  X(nkSpaltenEN1992_4_Mech) X(nkSpaltenDynamicEN1992_4_Mech) X(nkSpaltenEN1992_4_Chem) \
  X(nkBetonausbruchLokalEN1992_4_Mech) X(nkSpaltzugbewehrungSATS101) \
  X(nkSpaltzugbewehrungEN1992_4) X(nkMultipleFastenings_ETAG020) X(nkMultipleFastenings_ETAG001B) \
  X(nkMultipleFastenings_ETAG029) X(nkStahlversagenVETAG001A) X(nkStahlversagenVETAG001A_TC) \
  X(nkStahlversagenVTR029) X(nkStahlversagenVCenTS) X(nkStahlversagenVSATS101_Mech) \
  X(nkStahlversagenVSATS101_Chem) X(nkStahlversagenVFireETAG001A) X(nkStahlversagenVFireCenTS) \
  X(nkStahlversagenVSeismicETAG001A) X(nkStahlversagenVSeismicEN1992_4_Mech) \
  X(nkStahlversagenVSeismicEN1992_4_Chem) X(nkStahlversagenVSeismicTR029) \
  X(nkStahlversagenVSeismicCenTS) X(nkStahlversagenV_ETAG029A) X(nkStahlversagenV_ETAG020) \
  X(nkStahlversagenVEN1992_4_Mech) X(nkStahlversagenVEN1992_4_Chem) \
  X(nkStahlversagenVFireEN1992_4) X(nkStahlversagenVDynamicEN1992_4_Mech) \
  X(nkStahlversagenVHETAG001A) X(nkStahlversagenVHETAG001B) X(nkStahlversagenVHTR029) \
  X(nkStahlversagenVHCenTS) X(nkStahlversagenVHSATS101_Mech) X(nkStahlversagenVHSATS101_Chem) \
  X(nkStahlversagenVHFireETAG001A) X(nkStahlversagenVHFireETAG001B) X(nkStahlversagenVHFireCenTS) \
  X(nkStahlversagenVHFireEN1992_4) X(nkStahlversagenVH_ETAG029A) X(nkStahlversagenVH_ETAG020) \
  X(nkStahlversagenVHEN1992_4_Mech) X(nkStahlversagenVHEN1992_4_Chem) \
  X(nkStahlversagenVHEN1992_4_A3) X(nkPryoutDuebelETAG001A) X(nkPryoutDuebelETAG001A_TC) \
  X(nkPryoutDuebelTR029) X(nkPryoutDuebelCenTS) X(nkPryoutDuebelSATS101_Mech) \
  X(nkPryoutDuebelSATS101_Chem) X(nkPryoutDuebelFireETAG001A) X(nkPryoutDuebelFireEN1992_4) \
  X(nkPryoutDuebelDynamicEN1992_4_Mech) X(nkPryoutDuebelFireCenTS) \
  X(nkPryoutDuebelSeismicETAG001A) X(nkPryoutDuebelSeismicEN1992_4_Mech) \
  X(nkPryoutDuebelSeismicEN1992_4_Chem) X(nkPryoutDuebelSeismicTR029) \
  X(nkPryoutDuebelSeismicCenTS) X(nkPryoutDuebelEN1992_4_Mech) X(nkPryoutDuebelEN1992_4_Chem) \
  X(nkPryoutGruppeETAG001A) X(nkPryoutGruppeETAG001A_TC) X(nkPryoutGruppeTR029) \
  X(nkPryoutGruppeCenTS) X(nkPryoutGruppeSATS101_Mech) X(nkPryoutGruppeSATS101_Chem) \
  X(nkPryoutGruppeFireETAG001A) X(nkPryoutGruppeFireEN1992_4) \
  X(nkPryoutGruppeDynamicEN1992_4_Mech) X(nkPryoutGruppeFireCenTS) \
  X(nkPryoutGruppeSeismicETAG001A) X(nkPryoutGruppeSeismicEN1992_4_Mech) \
  X(nkPryoutGruppeSeismicEN1992_4_Chem) X(nkPryoutGruppeSeismicTR029) \
  X(nkPryoutGruppeSeismicCenTS) X(nkPryoutGruppeEN1992_4_Mech) X(nkPryoutGruppeEN1992_4_Chem) \
  X(nkBetonkantenbruchETAG001A) X(nkBetonkantenbruchETAG001A_TC) X(nkBetonkantenbruchTR029) \
  X(nkBetonkantenbruchCenTS) X(nkBetonkantenbruchSATS101) X(nkBetonkantenbruchFireETAG001A) \
  X(nkBetonkantenbruchFireEN1992_4_Mech) X(nkBetonkantenbruchDynamicEN1992_4_Mech) \
  X(nkBetonkantenbruchFireCenTS) X(nkBetonkantenbruchSeismicETAG001A) \
  X(nkBetonkantenbruchSeismicEN1992_4_Mech) X(nkBetonkantenbruchSeismicEN1992_4_Chem) \
  X(nkBetonkantenbruchSeismicTR029) X(nkBetonkantenbruchSeismicCenTS) \
  X(nkBetonkantenbruchETAG020) X(nkBetonkantenbruchEN1992_4_Mech) \
  X(nkBetonkantenbruchEN1992_4_Chem) X(nkInteraktionETAG001A) X(nkInteraktionTR029) \
  X(nkInteraktionCenTS) X(nkInteraktionSATS101) X(nkInteraktionFireETAG001A) \
  X(nkInteraktionFireCenTS) X(nkInteraktionSeismicETAG001A) X(nkInteraktionSeismicEN1992_4Stahl) \
  X(nkInteraktionSeismicEN1992_4Beton) X(nkInteraktionSeismicTR029) X(nkInteraktionSeismicCenTS) \
  X(nkInteraktionETAG029) X(nkInteraktionETAG020) X(nkInteraktionEN1992_4Stahl) \
  X(nkInteraktionEN1992_4Beton) X(nkInteraktionCenTSStahl) X(nkInteraktionCenTSBeton) \
  X(nkInteraktionFireEN1992_4Stahl) X(nkInteraktionFireEN1992_4Beton) \
  X(nkInteraktionDynamicEN1992_4Stahl) X(nkInteraktionDynamicEN1992_4Beton) \
  X(nkKurzzeitVerschiebungETAG001) X(nkLangzeitVerschiebungETAG001) \
  X(nkKurzzeitVerschiebungTR029) X(nkLangzeitVerschiebungTR029) X(nkKurzzeitVerschiebungCenTS) \
  X(nkLangzeitVerschiebungCenTS) X(nkKurzzeitVerschiebungSATS101_Mech) \
  X(nkLangzeitVerschiebungSATS101_Mech) X(nkKurzzeitVerschiebungSATS101_Chem) \
  X(nkLangzeitVerschiebungSATS101_Chem) X(nkKurzzeitVerschiebungETAG029) \
  X(nkLangzeitVerschiebungETAG029) X(nkKurzzeitVerschiebungETAG020) \
  X(nkLangzeitVerschiebungETAG020) X(nkKurzzeitVerschiebungEN1992_4_Mech) \
  X(nkLangzeitVerschiebungEN1992_4_Mech) X(nkKurzzeitVerschiebungEN1992_4_Chem) \
  X(nkLangzeitVerschiebungEN1992_4_Chem) X(nkStahlversagenZugCenTS2) X(nkHerausziehenCenTS2) \
  X(nkHerausziehenGerissenCenTS2) X(nkBetonausbruchZugCenTS2) X(nkBetonausbruchZugGerissenCenTS2) \
  X(nkSpaltenCenTS2) X(nkBetonausbruchZugLokalCenTS2) X(nkStahlversagenQuerCenTS2) \
  X(nkStahlversagenQuerHebelarmCenTS2) X(nkBetonausbruchQuerCenTS2) \
  X(nkBetonausbruchQuerEinzelCenTS2) X(nkBetonkantenbruchCenTS2) \
  X(nkStahlversagenQuerBewehrungCenTS2) X(nkInteraktionCenTS2) X(nkStahlversagen_ACI318_08) \
  X(nkStahlversagen_ACI318_11) X(nkStahlversagen_ACI318_14) X(nkStahlversagen_Seismic_ACI318_08) \
  X(nkStahlversagen_Seismic_ACI318_11) X(nkStahlversagen_Seismic_ACI318_14) \
  X(nkStahlversagenLeverArmShear_ACI318_11) X(nkStahlversagenLeverArmShear_ACI318_14) \
  X(nkConcreteBreakout_ACI318_08) X(nkConcreteBreakout_ACI318_11) X(nkConcreteBreakout_ACI318_14) \
  X(nkConcreteBreakout_Seismic_ACI318_08) X(nkConcreteBreakout_Seismic_ACI318_11) \
  X(nkConcreteBreakout_Seismic_ACI318_14) X(nkPullout_ACI318_08) X(nkPullout_ACI318_11) \
  X(nkPullout_ACI318_14) X(nkPullout_Seismic_ACI318_08) X(nkPullout_Seismic_ACI318_11) \
  X(nkPullout_Seismic_ACI318_14) X(nkBondStrength_ACI318_08) X(nkBondStrength_ACI318_11) \
  X(nkBondStrength_ACI318_14) X(nkBondStrength_Seismic_ACI318_08) \
  X(nkBondStrength_Seismic_ACI318_11) X(nkBondStrength_Seismic_ACI318_14) \
  X(nkBondStrengthSustained_ACI318_08) X(nkBondStrengthSustained_ACI318_11) \
  X(nkBondStrengthSustained_ACI318_14) X(nkBondStrengthSustained_Seismic_ACI318_08) \
  X(nkBondStrengthSustained_Seismic_ACI318_11) X(nkBondStrengthSustained_Seismic_ACI318_14) \
  X(nkStahlversagenShear_ACI318_08) X(nkStahlversagenShear_ACI318_11) \
  X(nkStahlversagenShear_ACI318_14) X(nkStahlversagenShear_Mechanical_Seismic_ACI318_08) \
  X(nkStahlversagenShear_Mechanical_Seismic_ACI318_11) \
  X(nkStahlversagenShear_Mechanical_Seismic_ACI318_14) \
  X(nkStahlversagenShear_Adhesive_Seismic_ACI318_08) \
  X(nkStahlversagenShear_Adhesive_Seismic_ACI318_11) \
  X(nkStahlversagenShear_Adhesive_Seismic_ACI318_14) X(nkConcreteEdgeFailure_ACI318_08) \
  X(nkConcreteEdgeFailure_ACI318_11) X(nkConcreteEdgeFailure_ACI318_14) \
  X(nkConcreteEdgeFailure_Seismic_ACI318_08) X(nkConcreteEdgeFailure_Seismic_ACI318_11) \
  X(nkConcreteEdgeFailure_Seismic_ACI318_14) X(nkPryoutGroup_Mechanical_ACI318_08) \
  X(nkPryoutGroup_Mechanical_ACI318_11) X(nkPryoutGroup_Mechanical_ACI318_14) \
  X(nkPryoutGroup_Mechanical_Seismic_ACI318_08) X(nkPryoutGroup_Mechanical_Seismic_ACI318_11) \
  X(nkPryoutGroup_Mechanical_Seismic_ACI318_14) X(nkPryoutGroup_Adhesive_ACI318_08) \
  X(nkPryoutGroup_Adhesive_ACI318_11) X(nkPryoutGroup_Adhesive_ACI318_14) \
  X(nkPryoutGroup_Adhesive_Seismic_ACI318_08) X(nkPryoutGroup_Adhesive_Seismic_ACI318_11) \
  X(nkPryoutGroup_Adhesive_Seismic_ACI318_14) X(nkPryoutAnchor_Mechanical_ACI318_08) \
  X(nkPryoutAnchor_Mechanical_ACI318_11) X(nkPryoutAnchor_Mechanical_ACI318_14) \
  X(nkPryoutAnchor_Mechanical_Seismic_ACI318_08) X(nkPryoutAnchor_Mechanical_Seismic_ACI318_11) \
  X(nkPryoutAnchor_Mechanical_Seismic_ACI318_14) X(nkPryoutAnchor_Adhesive_ACI318_08) \
  X(nkPryoutAnchor_Adhesive_ACI318_11) X(nkPryoutAnchor_Adhesive_ACI318_14) \
  X(nkPryoutAnchor_Adhesive_Seismic_ACI318_08) X(nkPryoutAnchor_Adhesive_Seismic_ACI318_11) \
  X(nkPryoutAnchor_Adhesive_Seismic_ACI318_14) X(nkInteraktion_ACI318) \
  X(nkInteraktion_Seismic_ACI318) X(nkTimberZug) X(nkTimberZugTc) X(nkTimberQuer) \
  X(nkTimberQuerTc) X(nkTimberInteraktion) X(nkBrickBreakoutSingle_ETAG029A) \
  X(nkBrickBreakoutGroup_ETAG029A) X(nkPullOutOfOneBrick_ETAG029A) \
  X(nkLocalBrickFailureSingle_ETAG029A) X(nkLocalBrickFailureGroup_ETAG029A) \
  X(nkBrickEdgeFailureSingle_ETAG029A) X(nkBrickEdgeFailureGroup_ETAG029A) \
  X(nkPushingOutOfOneBrick_ETAG029A) X(nkTensionShear_ETAG020) X(nkTensionShear_ETAG001B) \
  X(nkTensionShearFire_ETAG001B) X(nkExpansionElement_ETAG020) X(nkAnkerplattendickeLochleibung) \
  X(nkSchraegzugEN1992_4_A3) X(nkBullDogQuer)
// Sixteen bits are needed because the list has more than 256 entries, too many for one byte. Code
// that copies a kind into an 8-bit variable would merge distinct kinds: ordinal 257 would become
// 1, which is nkStahlversagenETAG001A. The macro receives the list by name, without arguments, and
// the list applies whatever X it is given to each entry; this is why an entry is added above and
// not here.
KORVANT_DEFINE_ENUM(TNachweisKind, std::uint16_t, KORVANT_TNACHWEISKIND);
// Must follow the definition, since it refers to the finished type. Because values are stored by
// name, renaming an entry changes what is written, and data saved under the old name no longer
// matches; reordering leaves the names intact but shifts the ordinals. Both the name and the
// position of an existing entry therefore have to stay as they are. The first argument here is
// CustomCalcNachweise, whereas the record classes are declared under CalcNachweiseEC or
// CalcNachweiseEN1992_4.
KORVANT_PERSIST_ENUM(CustomCalcNachweise, TNachweisKind);

}  // namespace korvant
