#pragma once
// Plausibility messages: every user-facing problem an anchor or column design finds, with its
// severity, its text in the language of the moment it was raised, a code and the values that
// went into the text. Lists keep their messages in the order they were raised and never hold
// the same message twice.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/CustomUnitsRecords.h"
#include "core/EnumNames.h"
#include "core/EnumSet.h"
#include "design/model/PersistedValues.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

namespace korvant {

// Ordered: the "or higher" queries rely on it. Fatal is never raised but counts like the others.
#define KORVANT_TSEVERITYTYPE(X) X(Note) X(Hint) X(Warning) X(Error) X(Fatal)
KORVANT_DEFINE_ENUM(TSeverityType, std::uint8_t, KORVANT_TSEVERITYTYPE);
KORVANT_PERSIST_ENUM(PlausibilityList, TSeverityType);
using TSeverityTypes = TSet<TSeverityType>;

// The message codes; the ordinals travel as one byte, so the order is fixed.
#define KORVANT_TDUEBELPLAUSIBILITYTYPE(X)                                                                   \
  X(ptNone) X(ptAllLoadsZero) X(ptNoAnchors) X(ptUnterfuetterungNoLeverarm) X(ptAbstandNoLeverarm)         \
  X(ptAnchorSr) X(ptAnchorOutsideAP) X(ptAnchorOutsideConcrete) X(ptAnchorPlateOutsideConcrete)            \
  X(ptProfilOutsideAnchorPlate) X(ptNoSeismicAndUnterfuetterung) X(ptNoSeismicAndAbstand)                  \
  X(ptSeismicDeltaValue) X(ptOnlyLangloecherY) X(ptOnlyLangloecherZ) X(ptAnchorTemperature)                \
  X(ptAnchorCminSmin) X(ptAnchorCmin) X(ptAnchorCminN) X(ptAnchorCminV) X(ptAnchorSmin)                    \
  X(ptAnchorSminParN) X(ptAnchorSminParV) X(ptAnchorSminPerp) X(ptAnchorHmin)                              \
  X(ptAnchorHminAusserhalbZulassung) X(ptAnchorFireR30) X(ptAnchorFireR60) X(ptAnchorFireR90)              \
  X(ptAnchorFireR120) X(ptAnchorKlemmungNichtGeeignet) X(ptAnchorAbstandsmontageNichtGeeignet)             \
  X(ptAnchorAbstandsmontageMontagearten) X(ptAnchortfix) X(ptAnchorSeismicC1) X(ptAnchorSeismicC2)         \
  X(ptConcreteUserStress) X(ptConcreteCompressiveStrength) X(ptDistanceAnchorProfile)                      \
  X(ptProfileOutsideConcrete) X(ptMaxHefAbweichungZulassung) X(ptHefGroesser20D) X(ptHefKleinerZulassung)  \
  X(ptAnchorKerndurchmesser) X(ptCalcSchnittkraftZug) X(ptCalcSchnittkraftQuer) X(ptDuebelListEmpty)       \
  X(ptDuebelanordnungBetonkantenbruch) X(ptAnchorBohrverfahrenNichtGeeignet) X(ptAPGroesser2m)             \
  X(ptSeismicBohrverfahren) X(ptConcreteThicknessZero) X(ptAnchorCondition) X(ptSeismicCategory)           \
  X(ptAnchorInstallDirection) X(ptSeismicConcreteCondition) X(ptConcreteCondition)                         \
  X(ptAnchorPlateFEMNotUpToDate) X(ptAnchorPlateFEMInputError) X(ptACI_ContinousInspectionRequired)        \
  X(ptMechanical_NoBreakoutTension) X(ptHefGroesserZulassung) X(ptArticle_tfixmax)                         \
  X(ptETAG001AnnexCExtended) X(ptFestigkeitZwischenschicht) X(ptWithoutAnnularGap)                         \
  X(ptTimber_AnbauteilMaterialTc) X(ptTimber_BulldogTc) X(ptTimber_DickeZwischenschicht)                   \
  X(ptTimber_MinFestigkeitsklasse) X(ptTimber_tfixmin) X(ptTimber_AnchorSpacing)                           \
  X(ptTimber_PlateEdgeDistance1) X(ptTimber_PlateEdgeDistance2) X(ptTimber_WasherDiameter)                 \
  X(ptHangerReinforcementRequired) X(ptSeismicNoShear) X(ptSeismicDesignOptionB) X(ptAnchorConditionWW)    \
  X(ptAnchorConditionWD) X(ptAnchorConditionDD) X(ptAnchorLayoutETAG029) X(ptMasonryJointDistanceKnown)    \
  X(ptMasonryJointDistance) X(ptMasonrySigmadZero) X(ptPerforatedSleeve) X(ptRailVerkleidungAnteilNull)    \
  X(ptRailHoeheBekleidung) X(ptRailVerkleidungHoehe) X(ptWLZ4Nordsee) X(ptRailPfostenabstand)              \
  X(ptFireAndTimber) X(ptSeismicAndTimber) X(ptAnchorcminPerp) X(ptAnchorLayoutETAG020)                    \
  X(ptTimberMinWidth) X(ptRailVerkleidungInBeton) X(ptRailProfileInConcrete) X(ptAnchorPlateInsideConcrete) \
  X(ptSeismicAndUncracked) X(ptRailAnchorPlatesOverlap) X(ptOnlyLangloecherX)                              \
  X(ptReinforcementOutsideConcrete) X(ptRailWindGebaeudeHoehe) X(ptCalcSchnittkraftZug_Sus)                \
  X(ptAnchorMontageartDurchsteck) X(ptAnchorMontageartVorsteck) X(ptDrillHoleCondition)                    \
  X(ptAbstandsmontageAmRand) X(ptStrictEdgeCondition) X(ptSeismicTensionTypeA) X(ptPlateLayerStrength)     \
  X(ptSeismichefmin) X(ptAnchorCminSminDetail) X(ptFatiquetfixmin)
namespace DuebelTypes {
KORVANT_DEFINE_ENUM(TDuebelPlausibilityType, std::uint8_t, KORVANT_TDUEBELPLAUSIBILITYTYPE);
KORVANT_PERSIST_ENUM(DuebelTypes, TDuebelPlausibilityType);
}  // namespace DuebelTypes
using DuebelTypes::TDuebelPlausibilityType;

// One value that went into a message text: a length (kept in its own unit), a number or a text.
using TMessageValue = std::variant<TLengthRecord, double, std::string>;
using TValueArray = std::vector<TMessageValue>;

// How a TMessageValue is stored: its kind and the one field that kind uses.
#define KORVANT_TPLAUSIBILITYVALUEKIND(X) X(pvkLength) X(pvkNumber) X(pvkText)
KORVANT_DEFINE_ENUM(TPlausibilityValueKind, std::uint8_t, KORVANT_TPLAUSIBILITYVALUEKIND);
KORVANT_PERSIST_ENUM(PlausibilityList, TPlausibilityValueKind);
struct TPlausibilityValue {
  TPlausibilityValueKind FKind = TPlausibilityValueKind::pvkNumber;
  TLengthRecord FLength;
  double FNumber = 0;
  std::string FText;

  static TPlausibilityValue FromValue(const TMessageValue& aValue);
  TMessageValue AsValue() const;
};
KORVANT_PERSIST_RECORD(PlausibilityList, TPlausibilityValue, FKind, FLength, FNumber, FText);

class TPlausibilityItem {
 public:
  TPlausibilityItem() = default;
  virtual ~TPlausibilityItem() = default;
  TPlausibilityItem(const TPlausibilityItem&) = delete;
  TPlausibilityItem& operator=(const TPlausibilityItem&) = delete;

  virtual void Assign(const TPlausibilityItem& Source);

  TSeverityType FSeverity = TSeverityType::Note;
  std::string FText;
};
KORVANT_PERSIST_CLASS(PlausibilityList, TPlausibilityItem, void, FSeverity, FText);

class TDuebelPlausibilityItem : public TPlausibilityItem {
 public:
  TDuebelPlausibilityItem() { Reset(); }

  // Copies type and values too when the source is a message of this kind, else resets them.
  void Assign(const TPlausibilityItem& Source) override;
  void Reset();

  TDuebelPlausibilityType Typ() const { return FType; }
  TValueArray Values() const;
  void SetValues(const TValueArray& aValues);

  TDuebelPlausibilityType FType = TDuebelPlausibilityType::ptNone;
  std::vector<TPlausibilityValue> FValues;  // in placeholder order
};
KORVANT_PERSIST_CLASS(PlausibilityList, TDuebelPlausibilityItem, TPlausibilityItem, FType, FValues);

// A list that owns its messages and keeps them in the order they were added.
template <class T>
class TCustomPlausibilityList {
 public:
  TCustomPlausibilityList() = default;
  virtual ~TCustomPlausibilityList() = default;
  TCustomPlausibilityList(const TCustomPlausibilityList&) = delete;
  TCustomPlausibilityList& operator=(const TCustomPlausibilityList&) = delete;

  // Sort order: higher severity first; then the texts by character code with a-z read as A-Z.
  virtual int Compare(const T& Left, const T& Right) const;

  // Appends a message unless one with the same severity and exactly the same text exists.
  void AddItem(TSeverityType aSeverity, const std::string& aText);
  void AddNote(const std::string& aText) { AddItem(TSeverityType::Note, aText); }
  void AddHint(const std::string& aText) { AddItem(TSeverityType::Hint, aText); }
  void AddWarning(const std::string& aText) { AddItem(TSeverityType::Warning, aText); }
  void AddError(const std::string& aText) { AddItem(TSeverityType::Error, aText); }

  bool HasItem() const { return !FItems.empty(); }
  bool HasHint() const { return HasSeverities(TSeverityTypes{TSeverityType::Hint}); }
  bool HasWarning() const { return HasSeverities(TSeverityTypes{TSeverityType::Warning}); }
  bool HasError() const { return HasSeverities(TSeverityTypes{TSeverityType::Error}); }
  bool HasHintOrHigher() const { return HasSeverityOrHigher(TSeverityType::Hint); }
  bool HasWarningOrHigher() const { return HasSeverityOrHigher(TSeverityType::Warning); }
  bool HasErrorOrHigher() const { return HasSeverityOrHigher(TSeverityType::Error); }
  bool HasSeverities(TSeverityTypes aSeverities) const;
  // The messages of severity exactly Error (not Fatal), in list order; still owned by the list.
  std::vector<T*> GetErrors() const;

  // Replaces the content by copies of aSource's messages, in order.
  void Assign(const TCustomPlausibilityList& aSource);
  // Orders the messages by Compare; equal messages keep their order.
  void Sort();

  int Count() const { return static_cast<int>(FItems.size()); }
  T& operator[](int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }

  std::vector<std::unique_ptr<T>> FItems;

 protected:
  static int CompareTexts(const std::string& aLeft, const std::string& aRight);
  bool HasSeverityOrHigher(TSeverityType aSeverity) const;
  void Append(std::unique_ptr<T> aItem) { FItems.push_back(std::move(aItem)); }
};

// The messages of one anchor result, of a whole calculation or of a column position.
class TDuebelPlausibilityList : public TCustomPlausibilityList<TDuebelPlausibilityItem> {
  using Base = TCustomPlausibilityList<TDuebelPlausibilityItem>;

 public:
  using Base::AddError;
  using Base::AddHint;
  using Base::AddItem;
  using Base::AddNote;
  using Base::AddWarning;

  // Severity first, then the code ascending, then the texts as the base compares them.
  int Compare(const TDuebelPlausibilityItem& Left, const TDuebelPlausibilityItem& Right) const override;

  // Appends unless a message with the same severity, exact text and code exists; the values
  // are not compared.
  void AddItem(TSeverityType aSeverity, const std::string& aText, const TValueArray& aValues,
               TDuebelPlausibilityType aType);
  void AddNote(const std::string& aText, TDuebelPlausibilityType aType, const TValueArray& aValues = {}) {
    AddItem(TSeverityType::Note, aText, aValues, aType);
  }
  void AddHint(const std::string& aText, TDuebelPlausibilityType aType, const TValueArray& aValues = {}) {
    AddItem(TSeverityType::Hint, aText, aValues, aType);
  }
  void AddWarning(const std::string& aText, TDuebelPlausibilityType aType, const TValueArray& aValues = {}) {
    AddItem(TSeverityType::Warning, aText, aValues, aType);
  }
  void AddError(const std::string& aText, TDuebelPlausibilityType aType, const TValueArray& aValues = {}) {
    AddItem(TSeverityType::Error, aText, aValues, aType);
  }

  bool HasType(TDuebelPlausibilityType aType) const;
  // Appends a copy of each message of aOther that this list lacks (same severity, text, code);
  // a message already present keeps its values.
  void Merge(const TDuebelPlausibilityList& aOther);

 private:
  bool ContainsMessage(TSeverityType aSeverity, const std::string& aText, TDuebelPlausibilityType aType) const;
};
KORVANT_PERSIST_CLASS_WITH(PlausibilityList, TDuebelPlausibilityList, void) {
  c.template ObjectList<TDuebelPlausibilityItem>(
      static_cast<std::vector<std::unique_ptr<TDuebelPlausibilityItem>> TDuebelPlausibilityList::*>(
          &TDuebelPlausibilityList::FItems));
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

}  // namespace korvant
