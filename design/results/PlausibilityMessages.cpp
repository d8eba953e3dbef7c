/*
 * Joins plausibility codes to severities and German texts through two static tables linked by a
 * text number. cBuiltInTexts holds the number, translation key and German pattern. On first use it
 * is turned into a map of TResStringRec records, and PlausibilityText passes the address of one
 * record to LoadResString to get the current wording. PlausibilityMessages holds the second table,
 * which gives each code its severity, number and key. The key is spelled out in both tables and
 * nothing here compares them, so a changed key or number has to be changed in both.
 */
#include "design/results/PlausibilityMessages.h"

#include <map>

#include "core/KorvantAssert.h"

namespace korvant {

namespace {

using PlausibilityCode = TDuebelPlausibilityType;
// Short names that keep each row of the message table on one line. The table uses no other
// severities: three rows are warnings (60266, 60263 and 60267), the rest are errors.
constexpr TSeverityType cSevError = TSeverityType::Error;
constexpr TSeverityType cSevWarning = TSeverityType::Warning;

// Plain aggregate of literals, so the table needs no allocation; the resource records are built
// from it later, in BuiltInStrings.
struct TBuiltInText {
  // Must be unique within the table, because it becomes the key of the map in BuiltInStrings. The
  // numbers need not be sorted or without gaps, since lookup goes through the map.
  int Id;
  // Has to equal the Key of the message rows that carry the same Id; PlausibilityTextKeys reports
  // this spelling.
  const char* Key;
  // Each %s stands for one value, filled by position. In 60269 the first is the existing edge
  // distance and the second the required one, so rewording must keep their order and number.
  const char* Text;
};

// Every built-in text has its translation key; the built-in German text stands where a language
// file lacks the key or gives a pattern of other placeholders.
const TBuiltInText cBuiltInTexts[] = {
    {60286, "TResAnchor.Message_Sr", "Der Abstand zwischen Dübeln und dem Ankerplattenrand muss mindestens %s betragen."},
    {60244, "TResAnchor.Message_Temperature", "Der Dübel ist für den gewählten Temperaturbereich nicht geeignet."},
    {60264, "TResAnchor.Message_CminSmin", "Ungültiger Achs- oder Randabstand."},
    {60269, "TResAnchor.Message_Cmin",
     "Der vorhandene kleinste Randabstand c = %s ist kleiner als der erforderliche Randabstand cmin = %s."},
    {60241, "TResAnchor.Message_Smin",
     "Der vorhandene kleinste Achsabstand s = %s ist kleiner als der erforderliche Achsabstand smin = %s."},
    {60270, "TResAnchor.Message_Hmin",
     "Die vorhandene Bauteildicke h = %s ist kleiner als die erforderliche Bauteildicke hmin = %s."},
    {60261, "TResAnchor.Message_FireNotApproved", "Der Dübel ist nicht für Brandbeanspruchung zugelassen."},
    {60258, "TResAnchor.Message_KlemmungGeeignet", "Der Dübel ist nicht für Klemmung geeignet."},
    {60259, "TResAnchor.Message_KeineAbstandsmontage", "Der Dübel ist für Abstandsmontage nicht geeignet."},
    {60287, "TResAnchor.Message_AbstandsmontageMontagearten", "Bei Abstandsmontage darf keine Durchsteckmontage erfolgen."},
    {60271, "TResAnchor.Message_SeismicC1", "Der Dübel ist nicht für die gewählte seismische Beanspruchung geeignet."},
    {60240, "TResAnchor.Message_SeismicC2", "Der Dübel ist nicht für die gewählte seismische Beanspruchung geeignet."},
    {60243, "TResAnchor.Message_HefMin",
     "Die eingegebene Verankerungstiefe hef = %s ist kleiner als die zugelassene minimale Verankerungstiefe "
     "hef,min = %s."},
    {60283, "TResAnchor.Message_Kerndurchmesser", "Dübel benötigt Kerndurchmesser."},
    {60284, "TResAnchor.Message_CalcZug", "Berechnung der Zugkräfte nicht möglich."},
    {60285, "TResAnchor.Message_CalcQuer", "Berechnung der Querkräfte nicht möglich."},
    {60260, "TResAnchor.Message_DrillingMethod", "Der Dübel ist mit dem gewählten Bohrverfahren nicht verfügbar."},
    {60245, "TResAnchor.Message_ConcreteCondition", "Der Dübel ist für den gewählten Betonzustand nicht zugelassen."},
    {60242, "TResAnchor.Message_HefMax",
     "Die eingegebene Verankerungstiefe hef = %s ist größer als die zugelassene maximale Verankerungstiefe "
     "hef,max = %s."},
    {60246, "TResAnchor.Message_TfixMax",
     "Die benötigte Befestigungsdicke tfix = %s ist größer als die maximale Befestigungsdicke tfix,max = %s des "
     "gewählten Artikels."},
    {60266, "TResAnchor.Message_HangerReinforcementRequiredEN1992_4",
     "Nach EN1992-4: A.2.4 muss entweder die Verankerungstiefe hef ≥ 0,8 · h sein oder die Lasten durch "
     "zusätzliche Rückhängebewehrung aufgenommen werden können."},
    {60247, "TResAnchor.Message_SeismicDesignOptionB", "Der Dübel ist nicht für die gewählte seismische Beanspruchung geeignet."},
    {60256, "TResAnchor.Message_NoPushThroughInstallation",
     "Durchsteckmontage ist für diesen Anker nicht möglich. Bitte wählen Sie einen anderen Anker oder "
     "Vorsteckmontage aus."},
    {60257, "TResAnchor.Message_NoPreSettingInstallation",
     "Vorsteckmontage ist für diesen Anker nicht möglich. Bitte wählen Sie einen anderen Anker oder "
     "Durchsteckmontage aus."},
    {60262, "TResAnchor.Message_DrillHoleCondition", "Die gewählte Bohrlochbedingung ist für dieses Produkt nicht zugelassen."},
    {60248, "TResAnchor.Message_AbstandsmontageAmRand",
     "Nach EN1992-4 7.2.2.5 (1) sollten bei Abstandsmontage alle Bauteilränder > max(10 · hef; 60 · d) = %s "
     "entfernt sein."},
    {60263, "TResAnchor.Message_StrictEdgeCondition",
     "Nach strenger Auslegung der Norm ist die gewählte Dübelanordnung im Bereich max(10 · hef; 60 · d) nicht "
     "erlaubt."},
    {60267, "TResAnchor.Message_StrictEdgeConditionEN1992_4",
     "Nach strenger Auslegung von EN1992-4 Bild 1.2 b) ist die gewählte Dübelanordnung im Bereich max(10 · hef; "
     "60 · d) nicht erlaubt."},
    {60249, "TResAnchor.Message_SeismicHef", "Der Dübel ist bei der gewählten Einbindetiefe nicht für seismische Beanspruchung zugelassen."},
    {60268, "TResAnchor.Message_CminSminDetail",
     "Ungültiger Achs- oder Randabstand. Minimal erforderlich sind cmin = %s oder smin = %s oder hef = %s."},
    {60250, "TResAnchor.Message_FatigueTfixMin", "Bei Ermüdungsbeanspruchung beträgt die minimale Befestigungsdicke tfix,min = %s."},
    {60265, "TResAnchor.Message_SeismicDrillingMethod", "Der Dübel ist mit dem gewählten Bohrverfahren nicht für seismische Beanspruchung geeignet."},
    {60251, "TResAnchor.Message_WaterFilledDrillHole", "Bei wassergefülltem Bohrloch muss mit Pressluft gereinigt werden."},
    {60252, "TResAnchor.Message_CalculationError", "Innerhalb der Berechnung ist ein Fehler aufgetreten!"},
};

// Built once; the records live as long as the program, as the redirection requires.
const std::map<int, std::unique_ptr<TResStringRec>>& BuiltInStrings() {
  // A function-local static is initialised on the first call, even when several threads arrive
  // together, and it does not depend on the order in which other source files initialise their
  // globals.
  static const auto strings = [] {
    std::map<int, std::unique_ptr<TResStringRec>> result;
    for (const auto& text : cBuiltInTexts) {
      // emplace leaves an existing entry alone, so of two rows with the same number the first
      // would win without any notice. Each record is a heap object of its own, which keeps its
      // address unchanged when the map is returned from the lambda.
      result.emplace(text.Id, std::make_unique<TResStringRec>(text.Key, text.Text));
    }
    return result;
  }();
  return strings;
}

}  // namespace

// Rows and texts are not one to one. The four fire codes R30 to R120 share text 60261, while
// ptStrictEdgeCondition has two rows, 60263 and 60267. A search by Type alone therefore meets
// 60263 first; whoever needs the EN1992-4 wording has to select by Id. Texts 60265, 60251 and
// 60252 have no row, as they are raised without a code.
const std::vector<TPlausibilityMessage>& PlausibilityMessages() {
  // Built on the first call and constant afterwards, so references and pointers to rows stay valid
  // for later use.
  static const std::vector<TPlausibilityMessage> messages = {
      {PlausibilityCode::ptAnchorSr, cSevError, 60286, "TResAnchor.Message_Sr"},
      {PlausibilityCode::ptAnchorTemperature, cSevError, 60244, "TResAnchor.Message_Temperature"},
      {PlausibilityCode::ptAnchorCminSmin, cSevError, 60264, "TResAnchor.Message_CminSmin"},
      {PlausibilityCode::ptAnchorCmin, cSevError, 60269, "TResAnchor.Message_Cmin"},
      {PlausibilityCode::ptAnchorSmin, cSevError, 60241, "TResAnchor.Message_Smin"},
      {PlausibilityCode::ptAnchorHmin, cSevError, 60270, "TResAnchor.Message_Hmin"},
      {PlausibilityCode::ptAnchorFireR30, cSevError, 60261, "TResAnchor.Message_FireNotApproved"},
      {PlausibilityCode::ptAnchorFireR60, cSevError, 60261, "TResAnchor.Message_FireNotApproved"},
      {PlausibilityCode::ptAnchorFireR90, cSevError, 60261, "TResAnchor.Message_FireNotApproved"},
      {PlausibilityCode::ptAnchorFireR120, cSevError, 60261, "TResAnchor.Message_FireNotApproved"},
      {PlausibilityCode::ptAnchorKlemmungNichtGeeignet, cSevError, 60258, "TResAnchor.Message_KlemmungGeeignet"},
      {PlausibilityCode::ptAnchorAbstandsmontageNichtGeeignet, cSevError, 60259, "TResAnchor.Message_KeineAbstandsmontage"},
      {PlausibilityCode::ptAnchorAbstandsmontageMontagearten, cSevError, 60287, "TResAnchor.Message_AbstandsmontageMontagearten"},
      {PlausibilityCode::ptAnchorSeismicC1, cSevError, 60271, "TResAnchor.Message_SeismicC1"},
      {PlausibilityCode::ptAnchorSeismicC2, cSevError, 60240, "TResAnchor.Message_SeismicC2"},
      {PlausibilityCode::ptHefKleinerZulassung, cSevError, 60243, "TResAnchor.Message_HefMin"},
      {PlausibilityCode::ptAnchorKerndurchmesser, cSevError, 60283, "TResAnchor.Message_Kerndurchmesser"},
      {PlausibilityCode::ptCalcSchnittkraftZug, cSevError, 60284, "TResAnchor.Message_CalcZug"},
      {PlausibilityCode::ptCalcSchnittkraftQuer, cSevError, 60285, "TResAnchor.Message_CalcQuer"},
      {PlausibilityCode::ptAnchorBohrverfahrenNichtGeeignet, cSevError, 60260, "TResAnchor.Message_DrillingMethod"},
      {PlausibilityCode::ptConcreteCondition, cSevError, 60245, "TResAnchor.Message_ConcreteCondition"},
      {PlausibilityCode::ptHefGroesserZulassung, cSevError, 60242, "TResAnchor.Message_HefMax"},
      {PlausibilityCode::ptArticle_tfixmax, cSevError, 60246, "TResAnchor.Message_TfixMax"},
      {PlausibilityCode::ptHangerReinforcementRequired, cSevWarning, 60266, "TResAnchor.Message_HangerReinforcementRequiredEN1992_4"},
      {PlausibilityCode::ptSeismicDesignOptionB, cSevError, 60247, "TResAnchor.Message_SeismicDesignOptionB"},
      {PlausibilityCode::ptAnchorMontageartDurchsteck, cSevError, 60256, "TResAnchor.Message_NoPushThroughInstallation"},
      {PlausibilityCode::ptAnchorMontageartVorsteck, cSevError, 60257, "TResAnchor.Message_NoPreSettingInstallation"},
      {PlausibilityCode::ptDrillHoleCondition, cSevError, 60262, "TResAnchor.Message_DrillHoleCondition"},
      {PlausibilityCode::ptAbstandsmontageAmRand, cSevError, 60248, "TResAnchor.Message_AbstandsmontageAmRand"},
      {PlausibilityCode::ptStrictEdgeCondition, cSevWarning, 60263, "TResAnchor.Message_StrictEdgeCondition"},
      {PlausibilityCode::ptStrictEdgeCondition, cSevWarning, 60267, "TResAnchor.Message_StrictEdgeConditionEN1992_4"},
      {PlausibilityCode::ptSeismichefmin, cSevError, 60249, "TResAnchor.Message_SeismicHef"},
      {PlausibilityCode::ptAnchorCminSminDetail, cSevError, 60268, "TResAnchor.Message_CminSminDetail"},
      {PlausibilityCode::ptFatiquetfixmin, cSevError, 60250, "TResAnchor.Message_FatigueTfixMin"},
  };
  return messages;
}

// Walks the text table rather than the message table. That way the three texts without a code are
// included and the shared fire text 60261 appears once. The pairs come in table order, not sorted
// by number, and every call builds a new vector that the caller owns.
std::vector<std::pair<std::string, int>> PlausibilityTextKeys() {
  std::vector<std::pair<std::string, int>> keys;
  for (const auto& text : cBuiltInTexts) keys.emplace_back(text.Key, text.Id);
  return keys;
}

// Hands out a modifiable record although the map is const, because a const unique_ptr does not
// make its target const. The reference points at the one shared record, so a change made through
// it is seen by every later PlausibilityText call with that number.
TResStringRec& PlausibilityResString(int aId) {
  const auto& strings = BuiltInStrings();
  const auto it = strings.find(aId);
  // Stands before the dereference because end() has no record behind it. Numbers come from the
  // message table or the cRes constants, so a miss means that a row was added there without its
  // text in cBuiltInTexts.
  KORVANT_ASSERT(it != strings.end(), "No built-in plausibility text of that number");
  return *it->second;
}

// Resolves the text anew on each call and keeps no copy here. No values are filled in at this
// point: for a pattern such as 60286 the caller still has to replace the %s, usually with the
// result of PlausibilityLengthText.
std::string PlausibilityText(int aId) { return LoadResString(&PlausibilityResString(aId)); }

std::string PlausibilityLengthText(double aValueMm, int aAdditionalDecimalPlaces) {
  // The source unit is fixed to lu_mm, so 120 means 120 mm whatever unit is displayed; a caller
  // holding another unit must convert first. aAdditionalDecimalPlaces is passed through unchanged.
  return TLengthRecord::ConvertedValueAsString(aValueMm, TLengthUnit::lu_mm, true, true, aAdditionalDecimalPlaces);
}

}  // namespace korvant
