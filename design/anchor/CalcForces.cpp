// The force calculation over all load combinations and its failure messages.
#include "design/anchor/CalcForces.h"

#include <string>

#include "catalog/CustomDuebel.h"
#include "core/FormatText.h"
#include "design/results/PlausibilityMessages.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// The second sentence of the tension message: which input keeps the forces from being given.
std::string ZugkraftFehlerText(TZugkraftFehler aFehler) {
  switch (aFehler) {
    case TZugkraftFehler::Kerndurchmesser:
      return GetResText("TResAnchor.CalcZugKerndurchmesser",
                        "Der Dübel hat keinen Kerndurchmesser und damit keine Stahlfläche.");
    case TZugkraftFehler::Steifigkeitsverhaeltnis:
      return GetResText("TResAnchor.CalcZugModulverhaeltnis",
                        "Aus den Elastizitätsmoduln ergibt sich kein Verhältnis Es/Ecm: der E-Modul des Betons fehlt.");
    case TZugkraftFehler::KeinQuerschnitt:
      return GetResText("TResAnchor.CalcZugKeinQuerschnitt",
                        "Es gibt weder eine Auflagerfläche unter der Platte noch einen Dübel, der die Lasten aufnimmt.");
    case TZugkraftFehler::KeineSteifigkeit:
      return GetResText("TResAnchor.CalcZugKeineSteifigkeit",
                        "Platte und Dübel bieten keine Steifigkeit gegen ein Moment der Lasten um eine Achse.");
    case TZugkraftFehler::KeineSteifigkeitOhnePlatte:
      return GetResText("TResAnchor.CalcZugKeineSteifigkeitOhnePlatte",
                        "Die Platte liegt nicht auf dem Beton auf, die Dübel tragen die Lasten allein; Dübel auf einer "
                        "Linie können kein Moment um diese Linie aufnehmen.");
    case TZugkraftFehler::KeineKonvergenz:
      return GetResText("TResAnchor.CalcZugKeineKonvergenz",
                        "Die Druckzone unter der Platte hat sich in 50 Durchgängen nicht eingestellt.");
    case TZugkraftFehler::Keiner: break;
  }
  return {};
}

}  // namespace

void ConvertDuebelToCalcDuebelForces(TCalcDuebelForces& aCalcDuebel, const TCustomDuebel* aDuebel) {
  if (!aDuebel) return;
  aCalcDuebel.FIsBonded = aDuebel->IsAdhesiveAnchor();
  aCalcDuebel.FCoreDiameter = aDuebel->GetKerndurchmesser();
}

bool TCalcForces::Calc(const TCalcParameterForces& aCalcParameter, const TCalcDuebelForces& aCalcDuebel,
                       TDuebelResult& aDuebelResult) {
  FFreieDuebelCalc.InitPosition(aCalcParameter, aCalcDuebel.FCoreDiameter);
  for (const auto& kombi : aDuebelResult.FLastkombinationen.FItems) FFreieDuebelCalc.CalcSchnittkraefte(*kombi);
  if (!FFreieDuebelCalc.HasPlausibilities()) return true;
  TDuebelPlausibilityList& list = aDuebelResult.FPlausibilityList;
  for (auto type : {TDuebelPlausibilityType::ptCalcSchnittkraftZug, TDuebelPlausibilityType::ptCalcSchnittkraftQuer,
                    TDuebelPlausibilityType::ptAnchorKerndurchmesser})
    if (FFreieDuebelCalc.HasPlausibilities(type)) list.AddError("", type);
  // The tension message says why: the message text first, then the input that makes it so.
  const std::string reason = ZugkraftFehlerText(FFreieDuebelCalc.ZugkraftFehler());
  if (!reason.empty())
    for (auto& item : list.FItems)
      if (item->FType == TDuebelPlausibilityType::ptCalcSchnittkraftZug && item->FText.empty())
        item->FText = PlausibilityText(60284) + " " + reason;
  // These two have no text of their own in the message table: they say what went wrong here.
  // When the tension cannot be computed at all, the sustained part fails with it and adds nothing.
  if (FFreieDuebelCalc.HasPlausibilities(TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus) &&
      !FFreieDuebelCalc.HasPlausibilities(TDuebelPlausibilityType::ptCalcSchnittkraftZug))
    list.AddError("Berechnung der Zugkräfte unter Dauerlast nicht möglich.",
                  TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus);
  if (FFreieDuebelCalc.SchraubAnkerZuVieleDuebel())
    list.AddError(Format("Die ungünstigste Querkraftverteilung kann nur für höchstens %d Dübel bestimmt werden.",
                         {TFreieDuebelCalc::cMaxSchraubAnkerEnumeration}),
                  TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
  return false;
}

}  // namespace korvant
