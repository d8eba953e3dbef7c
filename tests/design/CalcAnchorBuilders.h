// Test support for the calculations: catalogue anchors built in code (an expansion anchor, a
// concrete screw, a headed bolt, a bonded rod and an anchor of zeros for the failure paths),
// anchors of the sample catalogue, and the calculation anchor converted from either.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/DuebelDBLists.h"
#include "catalog/DuebelDBReaders.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/anchor/CalcDuebelConverterEN1992_4.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"

namespace korvant {

// A catalogue anchor with every object it refers to; the catalogue's lists never own them.
struct TTestCatalogueAnchor {
  TTestCatalogueAnchor() {
    Gruppe.SetFamilie(&Familie);
    Anchor.SetGruppe(&Gruppe);
    Anchor.BaseMaterial = &BaseMaterial;
  }
  ~TTestCatalogueAnchor() {
    Anchor.SetGruppe(nullptr);
    Gruppe.SetFamilie(nullptr);
  }
  TTestCatalogueAnchor(const TTestCatalogueAnchor&) = delete;
  TTestCatalogueAnchor& operator=(const TTestCatalogueAnchor&) = delete;

  void SetCracked(bool aCracked) {
    BaseMaterial.MaterialType =
        aCracked ? TMemberMaterialType::mmt_ConcreteNormalCr : TMemberMaterialType::mmt_ConcreteNormalUcr;
  }
  void AddRange(double aShortTerm, double aLongTerm, double aNRkp) {
    auto range = std::make_unique<TTemperaturbereichEN1992_4Mechanical>();
    range->KurzzeitTemperatur = aShortTerm;
    range->LangzeitTemperatur = aLongTerm;
    range->NRkp_StandardDicke = aNRkp;
    Anchor.Temperaturbereiche().Add(range.get());
    Ranges.push_back(std::move(range));
  }
  void AddDrilling(TBohrverfahrenType aMethod, TReinigungsType aCleaning, double aGammaInst, double aGammaInstWater) {
    if (!Anchor.Bohrverfahren_Reinigungstyp)
      Anchor.Bohrverfahren_Reinigungstyp = std::make_shared<TBohrverfahren_ReinigungstypList>();
    auto entry = std::make_unique<TBohrverfahren_Reinigungstyp>();
    entry->BohrverfahrenTyp = aMethod;
    entry->ReinigungsTyp = aCleaning;
    entry->Gamma_instN = aGammaInst;
    entry->Gamma_instNWaterfilled = aGammaInstWater;
    Anchor.Bohrverfahren_Reinigungstyp->Add(entry.get());
    Drilling.push_back(std::move(entry));
  }
  // An article whose fixture thickness is given directly.
  TDuebelArtikel* AddArticle(int aID, double aTfix) {
    if (!Anchor.DuebelArtikel) Anchor.DuebelArtikel = std::make_shared<TDuebelartikelList>();
    auto article = std::make_unique<TDuebelArtikel>();
    article->ID = aID;
    article->tfix = aTfix;
    Anchor.DuebelArtikel->Add(article.get());
    Articles.push_back(std::move(article));
    return Articles.back().get();
  }
  void AttachFire() { Anchor.Brandbeanspruchung = &Fire; }
  void AttachSeismic() { Anchor.Seismic = &Seismic; }
  void AttachFatigue() { Anchor.Fatique = &Fatigue; }
  // Links both ways, as the catalogue links the two concrete states of one size.
  void SetPartner(std::unique_ptr<TTestCatalogueAnchor> aPartner) {
    Partner = std::move(aPartner);
    Anchor.PartnerDuebel = &Partner->Anchor;
    Partner->Anchor.PartnerDuebel = &Anchor;
  }

  TFamilie Familie;
  TGruppe Gruppe;
  TDBBaseMaterial BaseMaterial;
  TSeismicEN1992_4Mechanical Seismic;
  TBrandbeanspruchungEC Fire;
  TDynamicEN1992_4Mechanical Fatigue;
  std::vector<std::unique_ptr<TTemperaturbereichEN1992_4Mechanical>> Ranges;
  std::vector<std::unique_ptr<TBohrverfahren_Reinigungstyp>> Drilling;
  std::vector<std::unique_ptr<TDuebelArtikel>> Articles;
  std::unique_ptr<TTestCatalogueAnchor> Partner;
  TDuebel_EN1992_4Mechanical Anchor;
};

// The values every canonical anchor shares: an M12 size in cracked concrete with the formula
// texts of a typical approval, ranges 40/24, 80/50 and 120/72 °C, fire classes R30 to R120.
inline void FillTestAnchorM12(TTestCatalogueAnchor& a, TKrafteinleitungType aKind, const std::string& aName) {
  a.Familie.Krafteinleitung = aKind;
  a.SetCracked(true);
  TDuebel_EN1992_4Mechanical& d = a.Anchor;
  d.ID = 1;
  d.Bezeichnung = aName;
  d.Durchmesser = "M12";
  d.Material = TMaterialType::matZlcs;
  d.Festigkeitsklasse = TFestigkeitsklasseType::fktNone;
  d.Montagearten = {TMontageArt::maVorsteck, TMontageArt::maDurchsteck};
  d.dfVorsteck = 14;
  d.dfDurchsteck = 16;
  d.Kerndurchmesser = 10.1;
  d.Spannungsquerschnitt = 84.3;
  d.Bohrernenndurchmesser = 12;
  d.hef = 70;
  d.hnom = 80;
  d.hefmax = 0;
  d.dnom = 12;
  d.fyk = 640;
  d.fuk = 800;
  d.Nrks = 67.4;
  d.Vrks = 33.7;
  d.Mrks0 = 104.8;
  d.GammaMsN = 1.5;
  d.GammaMsV = 1.25;
  d.GammaMsqm = 1.25;
  d.GammaMc = 1.5;
  d.GammaMp = 1.5;
  d.GammaMsp = 1.5;
  d.GammaMcV = 1.5;
  d.GammaMcpV = 1.5;
  d.Gamma2_N = 1.0;
  d.Gamma2_V = 1.0;
  d.k1 = 7.7;
  d.k7 = 1.0;
  d.k8 = 2.0;
  d.cmin = 70;
  d.smin = 70;
  d.cminRand = 0;
  d.sminRand = 0;
  d.scrn = "3*hef";
  d.ccrn = "1,5*hef";
  d.mind = "max(2*hef;100)";
  d.Bohrlochtiefe = "hef+20";
  d.lf = "hef";
  d.scrsp = "2*ccrsp";
  d.ccrsp = "1,5*hef";
  d.Asp = "";
  d.hsp = "";
  d.NRksp0_Fall1 = 20;
  d.BohrverfahrenTypeSet = {TBohrverfahrenType::bvtHammerbohren};
  d.Feuerwiderstaende = {TFeuerwiderstand::feuR30, TFeuerwiderstand::feuR60, TFeuerwiderstand::feuR90,
                         TFeuerwiderstand::feuR120};
  d.SetPsiValue(TMemberStrengthClassType::C20_25, 1.0);
  d.SetPsiValue(TMemberStrengthClassType::C30_37, 1.22);
  a.AddRange(40, 24, 16);
  a.AddRange(80, 50, 12);
  a.AddRange(120, 72, 9);
}

// The uncracked twin of a size: k1 11.0 and higher pull-out resistances.
inline std::unique_ptr<TTestCatalogueAnchor> MakeUncrackedTwin(TKrafteinleitungType aKind, const std::string& aName) {
  auto twin = std::make_unique<TTestCatalogueAnchor>();
  FillTestAnchorM12(*twin, aKind, aName);
  twin->SetCracked(false);
  twin->Anchor.ID = 2;
  twin->Anchor.k1 = 11.0;
  twin->Ranges.clear();
  twin->Anchor.Temperaturbereiche().Clear();
  twin->AddRange(40, 24, 25);
  twin->AddRange(80, 50, 20);
  twin->AddRange(120, 72, 16);
  return twin;
}

// Expansion anchor (torque-controlled) with fire, seismic and fatigue data and an uncracked partner.
inline std::unique_ptr<TTestCatalogueAnchor> MakeTestExpansionAnchor() {
  auto a = std::make_unique<TTestCatalogueAnchor>();
  FillTestAnchorM12(*a, TKrafteinleitungType::Kraftkontrolliert, "TEST FAZ M12");
  a->Fire.Nrksfi30 = 3.2;
  a->Fire.Nrksfi90 = 1.4;
  a->Fire.Mrks0fi90 = 1500;
  a->Fire.cminfi = 140;
  a->Fire.sminfi = 280;
  a->AttachFire();
  a->Seismic.GeeignetFuerSeismicC1 = true;
  a->Seismic.GeeignetFuerSeismicC2 = false;
  a->Seismic.NRkp0Seis_C1 = "0,5*hef";
  a->Seismic.NRkp0Seis_C1_72_120 = "if(hef>=80;20;-1)";
  a->Seismic.DeltaNSeis_C2 = "0,05*hef";
  a->Seismic.DeltaVSeis_C2 = "0,1*hef";
  a->Seismic.VRks0Seis_C2 = "12";
  a->Seismic.DivergentDeltaNSeis = 3.5;
  a->Seismic.DivergentDeltaVSeis = 4.25;
  a->Seismic.DivergentVrks0Seis_C2 = 9.5;
  a->Seismic.AlphaGap_Vs_Lochspiel = 0.5;
  a->Seismic.AlphaSeis_Nc_Gruppe = 0.85;
  a->Seismic.K8_Seis_C1 = 1.5;
  a->AttachSeismic();
  a->Anchor.GeeignetFuerSeismic = true;
  a->Fatigue.tfix_min = 10;
  a->Fatigue.cmin = 100;
  a->Fatigue.smin = 120;
  a->Fatigue.alphas = 2.0;
  a->Fatigue.Alphac = 1.5;
  a->AttachFatigue();
  a->SetPartner(MakeUncrackedTwin(TKrafteinleitungType::Kraftkontrolliert, "TEST FAZ M12"));
  return a;
}

inline std::unique_ptr<TTestCatalogueAnchor> MakeTestConcreteScrew() {
  auto a = std::make_unique<TTestCatalogueAnchor>();
  FillTestAnchorM12(*a, TKrafteinleitungType::Betonschraube, "TEST ULTRACUT 12");
  a->Anchor.mind = "max(hef+30;80)";
  return a;
}

inline std::unique_ptr<TTestCatalogueAnchor> MakeTestHeadedAnchor() {
  auto a = std::make_unique<TTestCatalogueAnchor>();
  FillTestAnchorM12(*a, TKrafteinleitungType::Kopfbolzen, "TEST HB M12");
  a->Anchor.Montagearten = {TMontageArt::maVorsteck};
  return a;
}

// Bonded rod with a drilling/cleaning list: hammer drilling with standard cleaning (γ_inst 1.2,
// water-filled 1.4), with premium cleaning (1.0, not for water-filled holes) and diamond
// drilling (1.4 both).
inline std::unique_ptr<TTestCatalogueAnchor> MakeTestBondedAnchor() {
  auto a = std::make_unique<TTestCatalogueAnchor>();
  FillTestAnchorM12(*a, TKrafteinleitungType::Verbundanker, "TEST VMZ M12");
  a->Anchor.BohrverfahrenTypeSet = {TBohrverfahrenType::bvtHammerbohren, TBohrverfahrenType::bvtDiamantbohren};
  a->Anchor.WassergefuelltesBohrloch = true;
  a->AddDrilling(TBohrverfahrenType::bvtHammerbohren, TReinigungsType::rtStandard, 1.2, 1.4);
  a->AddDrilling(TBohrverfahrenType::bvtHammerbohren, TReinigungsType::rtPremium, 1.0, 0);
  a->AddDrilling(TBohrverfahrenType::bvtDiamantbohren, TReinigungsType::rtStandard, 1.4, 1.4);
  return a;
}

// Every value 0 and every formula empty: the paths of missing approval data.
inline std::unique_ptr<TTestCatalogueAnchor> MakeTestZeroAnchor() {
  auto a = std::make_unique<TTestCatalogueAnchor>();
  a->Anchor.Bezeichnung = "TEST ZERO";
  a->Anchor.E_s = 0;
  a->SetCracked(true);
  return a;
}

// The EN 1992-4 input the canonical anchors are converted for: C20/25 cracked, hammer drilling,
// standard cleaning, a dry hole, 20 °C.
inline std::unique_ptr<TCalcParameterEN1992_4> MakeTestEN1992_4Input() {
  auto input = std::make_unique<TCalcParameterEN1992_4>();
  input->FConcrete.FFck = 20;
  input->FConcrete.FTyp = TBetonType::btGerissen;
  input->FShortTimeTemperature = 20;
  input->FLongTimeTemperature = 20;
  return input;
}

inline std::unique_ptr<TCalcDuebelEN1992_4_Mech> MakeTestCalcAnchor(const TDuebel_EN1992_4Mechanical& aDuebel,
                                                                   const TCalcParameterEN1992_4& aInput) {
  auto calcAnchor = std::make_unique<TCalcDuebelEN1992_4_Mech>();
  ConvertDuebelToCalcDuebelEN1992_4(*calcAnchor, aDuebel, aInput);
  return calcAnchor;
}

#ifdef KORVANT_SAMPLE_DB
// The anchors of the sample catalogue, loaded once per object as the design program loads them.
class TSampleCatalogueAnchors {
 public:
  TSampleCatalogueAnchors() : FConnection(KORVANT_SAMPLE_DB), FReader(FConnection, "Column", cMappers, false) {
    if (!FReader.LoadFromSQLiteDB()) throw std::runtime_error("sample catalogue: " + FReader.LastError());
  }
  // The mechanical EN 1992-4 anchor of that ID; a missing one throws.
  const TDuebel_EN1992_4Mechanical& Anchor(int aID) const {
    const auto* anchor = dynamic_cast<const TDuebel_EN1992_4Mechanical*>(FReader.AllDuebelList()->GetByID(aID));
    if (!anchor) throw std::runtime_error("sample catalogue: no EN 1992-4 anchor " + std::to_string(aID));
    return *anchor;
  }
  std::unique_ptr<TCalcDuebelEN1992_4_Mech> CalcAnchor(int aID, const TCalcParameterEN1992_4& aInput) const {
    return MakeTestCalcAnchor(Anchor(aID), aInput);
  }

 private:
  static constexpr TDuebelDBMapperClass cMappers[] = {&CreateDuebelMapper<TDuebelEN1992_4MechanicalMapper>};
  TDBConnection FConnection;
  TDuebelDBReader FReader;
};
#endif

}  // namespace korvant
