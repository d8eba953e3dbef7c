#pragma once
// Enumerations of the design input model and the persisted declarations of the catalogue and
// column enumerations that the input model stores. Files store every one of them by member
// name, so member order and spelling are binding.

#include <cstdint>

#include "catalog/ColumnDbProvider.h"
#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/CustomDuebel.h"
#include "catalog/DuebelList.h"
#include "core/EnumNames.h"
#include "persist/PersistDeclare.h"

namespace korvant {

// ---- the input model's own enumerations ----

// Whether a load list holds design values or characteristic values.
#define KORVANT_TLOADSTYPE(X) X(none) X(design) X(characteristic)
KORVANT_DEFINE_ENUM(TLoadsType, std::uint8_t, KORVANT_TLOADSTYPE);
KORVANT_PERSIST_ENUM(Anchor.Types, TLoadsType);

// The value type of one load.
#define KORVANT_TLOADTYPE(X) X(none) X(design) X(permanent) X(variable) X(positive) X(negative) X(pulsating)
KORVANT_DEFINE_ENUM(TLoadType, std::uint8_t, KORVANT_TLOADTYPE);
KORVANT_PERSIST_ENUM(Anchor.Types, TLoadType);

// The kind of action of one load.
#define KORVANT_TLOADINGTYPE(X) \
  X(none) X(static_quasiStatic) X(fire) X(seismic) X(fatigue_alternating) X(fatigue_pulsating)
KORVANT_DEFINE_ENUM(TLoadingType, std::uint8_t, KORVANT_TLOADINGTYPE);
KORVANT_PERSIST_ENUM(Anchor.Types, TLoadingType);

#define KORVANT_TBONDCONDITIONTYPE(X) X(none) X(good) X(poor)
KORVANT_DEFINE_ENUM(TBondConditionType, std::uint8_t, KORVANT_TBONDCONDITIONTYPE);
KORVANT_PERSIST_ENUM(Anchor.Types, TBondConditionType);

#define KORVANT_TSTIRRUPTYPE(X) X(none) X(closed) X(opened)
KORVANT_DEFINE_ENUM(TStirrupType, std::uint8_t, KORVANT_TSTIRRUPTYPE);
KORVANT_PERSIST_ENUM(Anchor.Types, TStirrupType);

// ---- catalogue enumerations that only the input model uses ----

#define KORVANT_TANCHORPLATEBASEMATERIALTYPE(X) X(Steel) X(Wood) X(Aluminum) X(Concrete)
KORVANT_DEFINE_ENUM(TAnchorPlateBaseMaterialType, std::uint8_t, KORVANT_TANCHORPLATEBASEMATERIALTYPE);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TAnchorPlateBaseMaterialType);

// apsViereck is the rectangle, apsKreis the circle, apsNone no fixture at all.
#define KORVANT_TANCHORPLATESHAPE(X)                                                                  \
  X(apsCustom) X(apsViereck) X(apsRhombus) X(apsKreis) X(apsDreieck) X(apsAchteck) X(apsEllipse) \
  X(apsSechseckHoch) X(apsSechseckQuer) X(apsNone)
KORVANT_DEFINE_ENUM(TAnchorPlateShape, std::uint8_t, KORVANT_TANCHORPLATESHAPE);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TAnchorPlateShape);

#define KORVANT_TANCHORGROUPLAYOUT(X)                                                                   \
  X(agl_Custom) X(agl_1) X(agl_2) X(agl_3) X(agl_3C) X(agl_3C2) X(agl_4) X(agl_4C) X(agl_6) X(agl_6C) \
  X(agl_8) X(agl_8C) X(agl_9)
KORVANT_DEFINE_ENUM(TAnchorGroupLayout, std::uint8_t, KORVANT_TANCHORGROUPLAYOUT);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TAnchorGroupLayout);

#define KORVANT_TFLAECHENBEWEHRUNGTYPE(X) X(fbtNone) X(fbtNormal) X(fbtDicht)
KORVANT_DEFINE_ENUM(TFlaechenbewehrungType, std::uint8_t, KORVANT_TFLAECHENBEWEHRUNGTYPE);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TFlaechenbewehrungType);

#define KORVANT_TRANDBEWEHRUNGTYPE(X) X(rbtNone) X(rbtGerade) X(rbtAufhaenge)
KORVANT_DEFINE_ENUM(TRandbewehrungType, std::uint8_t, KORVANT_TRANDBEWEHRUNGTYPE);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TRandbewehrungType);

#define KORVANT_TZUSATZBEWEHRUNGTYPE(X) X(zbt_None) X(zbt_Zug) X(zbt_Quer) X(zbt_ZugQuer)
KORVANT_DEFINE_ENUM(TZusatzbewehrungType, std::uint8_t, KORVANT_TZUSATZBEWEHRUNGTYPE);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TZusatzbewehrungType);

#define KORVANT_TBEMESSUNGSMETHODETYPE(X) X(Default) X(Li) X(Buhler)
KORVANT_DEFINE_ENUM(TBemessungsmethodeType, std::uint8_t, KORVANT_TBEMESSUNGSMETHODETYPE);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TBemessungsmethodeType);

#define KORVANT_TUNITSYSTEM(X) X(usImperial) X(usMetric)
KORVANT_DEFINE_ENUM(TUnitSystem, std::uint8_t, KORVANT_TUNITSYSTEM);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TUnitSystem);

// Setting direction of the anchor; only the first member is fixed by the stored defaults.
#define KORVANT_TANCHORINSTALLDIRECTION(X) X(aid_Down) X(aid_Horizontal) X(aid_Up)
KORVANT_DEFINE_ENUM(TAnchorInstallDirection, std::uint8_t, KORVANT_TANCHORINSTALLDIRECTION);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TAnchorInstallDirection);

// ---- column enumerations ----

#define KORVANT_TWINDZONETYPE(X) X(None) X(WZ1) X(WZ2) X(WZ3) X(WZ4)
KORVANT_DEFINE_ENUM(TWindZoneType, std::uint8_t, KORVANT_TWINDZONETYPE);
KORVANT_PERSIST_ENUM(Column.Types, TWindZoneType);

#define KORVANT_TTERRAINCATEGORYTYPE(X) X(None) X(NorthIsland) X(CoastalBalticIsland) X(Inland)
KORVANT_DEFINE_ENUM(TTerrainCategoryType, std::uint8_t, KORVANT_TTERRAINCATEGORYTYPE);
KORVANT_PERSIST_ENUM(Column.Types, TTerrainCategoryType);

// The design standard of a position: Eurocode without or with the German, Polish or Danish
// national annex.
#define KORVANT_TDESIGNSTANDARDTYPE(X) X(None) X(EN1992_Pure) X(EN1992_DEU) X(EN1992_POL) X(EN1992_DNK)
KORVANT_DEFINE_ENUM(TDesignStandardType, std::uint8_t, KORVANT_TDESIGNSTANDARDTYPE);
KORVANT_PERSIST_ENUM(KORVANT.Types, TDesignStandardType);

// Which load cases of a kind the report shows; Selected takes the chosen indices.
#define KORVANT_TSHOWLOADCASETYPE(X) X(None) X(Decisive) X(All) X(Selected)
KORVANT_DEFINE_ENUM(TShowLoadCaseType, std::uint8_t, KORVANT_TSHOWLOADCASETYPE);
KORVANT_PERSIST_ENUM(Column.Types, TShowLoadCaseType);

// ---- declared elsewhere, stored by the input model ----

KORVANT_PERSIST_ENUM(Column.Types, TFireResistanceClassType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TMemberStrengthClassType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TBetonType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TDuebelBiegungType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TMaterialType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TFestigkeitsklasseType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TMontageArt);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TBohrlochType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TBohrverfahrenType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TReinigungsType);

}  // namespace korvant
