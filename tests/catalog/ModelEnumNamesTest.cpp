// Guards the enumerations' member names and order: the catalogue's lookup tables and the
// project files refer to members by name, so every name must match, at its ordinal.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/DBBaseClasses.h"
#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelDBBaseTypes.h"

using namespace korvant;

namespace {

// One row holds the results for one enumeration. Names are compared as whole vectors, so a
// missing, additional or swapped member fails, and type tells which enumeration it was.
struct EnumRow {
  std::string type;
  std::vector<std::string> expected;
  std::vector<std::string> actual;
  // Round trips through the lookups, checked per member.
  std::vector<bool> byName, byOrdinal;
};

// Splits at whitespace, and neither repeated nor trailing blanks give empty words: "et1 et2 et3
// et4 " yields four. The name tables rely on this, because each piece of a long literal ends with
// a blank that keeps its last word apart from the next piece.
std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  // The extraction itself is the loop condition, so the loop ends at the first failed read and no
  // empty word is stored.
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Collects the names and round trips of one enumeration for the caller to compare, and checks the
// limits of the lookups itself. Failures of those limit checks are reported from in here, without
// the type name.
template <typename E>
EnumRow Row(const std::string& names) {
  EnumRow row;
  // How this name is spelled depends on the compiler, so it serves as failure text only and is not
  // compared.
  row.type = typeid(E).name();
  row.expected = Split(names);
  // Walks the ordinals from 0 to the count less one, which presumes that members are numbered
  // without gaps. A name is thus checked at its position, not merely for being present.
  for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
    const E member = static_cast<E>(i);
    row.actual.emplace_back(EnumToName(member));
    // The lookup tables match names without regard to letter case.
    std::string upper = row.actual.back();
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // so the character passes through unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The lookup returns an optional. Comparing an empty one with a member gives false, so a
    // failed lookup is recorded as a failed round trip and does not throw.
    row.byName.push_back(EnumFromName<E>(upper) == member);
    row.byOrdinal.push_back(EnumFromOrdinal<E>(static_cast<long long>(i)) == member);
  }
  // The first ordinal past the end must be refused. With the four members of TEinheitenType, 3 is
  // the last valid ordinal and 4 gives an empty result.
  EXPECT_FALSE(EnumFromOrdinal<E>(static_cast<long long>(EnumCount<E>())).has_value());
  // A negative ordinal must be refused as well, not wrapped round or cast to a member that does
  // not exist.
  EXPECT_FALSE(EnumFromOrdinal<E>(-1).has_value());
  // An unknown name gives an empty result, not a default member. The blanks in this text keep it
  // from ever matching a C++ identifier.
  EXPECT_FALSE(EnumFromName<E>("no such member").has_value());
  return row;
}

}  // namespace

TEST(ModelEnumNames, MembersMatchTheCatalogueNamesInOrder) {
  // The position of a word in its string is the ordinal it is checked against. Inserting a member
  // in the middle of an enumeration shifts all later ones, so the string must change at the same
  // place. The Row calls run while this array is initialised, so their own limit checks come
  // before the loop below.
  const EnumRow rows[] = {
      Row<TEinheitenType>("et1 et2 et3 et4 "),
      Row<TDokumentType>("dtZulassung dtSteckbrief dtZeugnis dtVideo dtPruefbericht dtLeistungsnachweis "
       "dtZertifikat dtFlyer dtKatalog dtInstallationsAnleitung dtProduktDatenblatt "
       "dtSicherheitsDatenblatt dtTechnischesDatenblatt dtHaftungsausschluss dtLizenz "
       "dtDXF dtHilfe dtWinkelscheibe dtSenkscheibe dtFTVerbinder dtBewertungHBV "),
      Row<TMemberMaterialType>("mmt_ConcreteNormalUcr mmt_ConcreteNormalCr mmt_ConcreteLightUcr "
       "mmt_ConcreteLightCr mmt_SolidClay mmt_SolidCalciumSilicate "
       "mmt_SolidConcreteNormal mmt_SolidConcreteLight mmt_PerforatedClay "
       "mmt_PerforatedCalciumSilicate mmt_PerforatedConcreteNormal "
       "mmt_PerforatedConcreteLight mmt_AacUnreinforced mmt_AacReinforced "
       "mmt_MaterialTypeDataField_Not_Used "),
      Row<TVerankerungsgrundMaterialType>("Normalbeton Leichtbeton Ziegel Kalksandstein Porenbeton PorenbetonBewehrt "),
      Row<TVerankerungsgrundFormatType>("Ungerissen Gerissen Vollstein Lochstein "),
      Row<TMemberCategoryType>("mc_Concrete mc_SolidMasonry mc_PerforatedMasonry mc_AacMasonry "),
      Row<TMemberStrengthClassType>("msc_Custom C12_15 C16_20 C20_25 C25_30 C30_37 C35_45 C40_50 C45_55 C50_60 "
       "C55_67 C60_75 C70_85 C80_95 C90_105 LC12_13 LC16_18 LC20_22 LC25_28 LC30_33 "
       "LC35_38 LC40_44 LC45_50 LC50_55 LC55_60 LC60_66 LC70_77 LC80_88 SFK1_6 SFK2 "
       "SFK3 SFK4 SFK5 SFK6 SFK7 SFK8 SFK10 SFK12 SFK16 SFK20 SFK28 SFK36 SFK48 SFK60 "
       "B25 B35 B45 B55 SFK9 SFK14 SFK27 MPa15 MPa20 MPa25 MPa28 MPa30 MPa32 MPa35 "
       "MPa40 MPa50 MPa60 MPa70 SFK2_7 B15 B20 B30 B40 B50 B60 PSI2500 PSI3000 PSI3500 "
       "PSI4000 PSI4500 PSI5000 PSI5500 PSI6000 PSI6500 PSI7000 PSI7500 PSI8000 PSI8500 "
       "SFK2_5 M15 M20 M25 M30 M35 M40 M45 M50 M55 M60 M65 M70 M75 M80 "),
      Row<TBildType>("btDuebel btMontage btAuswahl btMontageConcrete btMontageSolid "
       "btMontagePerforated btMontageAac "),
      Row<TMaterialType>("matOther matFV matGV matR matHCR matBSt matCarbonSteel_ASTM_F_1554 "
       "matCarbonSteel_ASTM_A_193 matStainlessSteel_F593 matCarbonSteel_ASTM_A307 "
       "matCarbonSteel_ASTM_A_615 matCAN_CSA_G30_18 matZlcs matDP "
       "matZincDiffusionCoating matA2 matDV matCarbonSteel_ASTM_A_449 "
       "matCarbonSteel_F568M matStainlessSteel_ASTM_A_193_A_193M matASTM_A767 "
       "matASTM_A996 matASTM_A706 matASTM_B633_SC1_type3 "),
      Row<TFestigkeitsklasseType>("fktNone fkt3_6 fkt4_6 fkt4_8 fkt5_6 fkt5_8 fkt6_6 fkt6_8 fkt6_9 fkt8_8 fkt10_9 "
       "fkt12_9 fkt14_9 fkt50 fkt70 fkt80 fkt400 fkt500 fkt550 fktGradeA fktGradeB7 "
       "fktGrade36 fktGrade40 fktGrade60 fktCW fktSH fkt1_4529 fkt1_4565 fktGrade55 "
       "fktGrade105 fktGradeB8_B8M2 fktCW2 fkt600 "),
      Row<TMontageArt>("maDurchsteck maVorsteck maAuto "),
      Row<TArtikelType>("atDuebelartikel atZubehoerartikel atSchraubenartikel atMoertelartikel "),
      Row<TMoertelartikelType>("matKartusche matPatrone "),
      Row<TZubehoerartikelType>("zatReinigungsbuerste zatMaschinenaufnahmeSechskant zatMaschinenaufnahmeSDSPlus "
       "zatVerlaengerungReinigungsbuerste zatBuerstenschablone zatMaschinensetzwerkzeug "
       "zatReduzierstueck zatAusblaspumpe zatAuspresspistole zatStatikmischer "
       "zatMischerverlaengerung zatInjektionsadapter zatNone zatSchraube "
       "zatAuspresspistolePneumatisch zatDrehmomentschluessel zatBohrerSDSplus "
       "zatBohrerSDSmax zatSiebhuelse zatSystemkoffer zatVerfuellset "
       "zatAuspresspistoleElektrisch zatHutmutter zatAbsaugglocke zatHandgriff "
       "zatAkkuBohrhammer "),
      Row<TWasherUsageType>("NichtErlaubt Erlaubt Erforderlich "),
      Row<THeadVersions>("hv_None hv_S hv_SS hv_Z hv_SK_F hv_P hv_L hv_ST_B hv_ST_S hv_ST_SK hv_H hv_I "),
      Row<TProfilType>("ptCustom ptI ptHEA ptHEB ptHEM ptIPE ptIPEo ptIPEv ptHD ptFl ptVierkant ptRohr "
       "ptRechteckHohl ptQuadratHohl ptUPE ptU ptL ptZ ptQuadratHohlKalt "
       "ptQuadratHohlWarm ptRechteckHohlKalt ptRechteckHohlWarm ptKreisVoll "
       "ptQuadratVoll ptDoppelFlachstahl ptT ptUserDefined ptUC "),
      Row<TKrafteinleitungType>("None Wegkontrolliert Kraftkontrolliert Betonschraube Verbundanker Kopfbolzen "),
      Row<TBohrverfahrenType>("bvtHammerbohren bvtDiamantbohren bvtDrehbohren bvtHohlbohren bvtPressluftbohren "
       "bvtSchlagbohren bvtHammerbohrenMitPorenbetonstoeszel bvtSaugbohren "
       "bvtKernbohren "),
      Row<TReinigungsType>("rtStandard rtPremium rtNone rtAuto "),
      Row<TErdbebenLeistungskategorieType>("elktC1 elktC2 "),
      Row<TFeuerwiderstand>("feuNone feuR30 feuR60 feuR90 feuR120 feuR180 feuR240 "),
      Row<TVerfahrenSelect>("veAll veKappa veCCDeutsch veCCEuropa veCCEuropaB veCCEuropaC veOhneZulassung "
       "veETAG020 veTR029 veCenTS_1992_4_4A veETAG029A veNone veCenTS_1992_4_2 "
       "veCenTS_1992_4_5 veACI318 veSA_TS_101_Mechanisch veSA_TS_101_Chemisch "
       "veEN1992_4Mechanisch veEN1992_4Chemisch veRebar veEN1992_4_G3 "),
  };
  for (const auto& row : rows) {
    // EXPECT lets the loop go on after a mismatch, so one run reports all enumerations that
    // differ.
    EXPECT_EQ(row.actual, row.expected) << row.type;
    // The bound is the size of actual because byName and byOrdinal were filled together with it.
    // With the size of expected, a missing member would make the index run past their end.
    for (std::size_t i = 0; i < row.actual.size(); ++i) {
      EXPECT_TRUE(row.byName[i]) << row.type << " " << row.actual[i];
      EXPECT_TRUE(row.byOrdinal[i]) << row.type << " " << i;
    }
  }
}

TEST(ModelEnumNames, LookupTableExamples) {
  // A catalogue row with Value 2 of the profile types is named ptHEA, Value 12 of the
  // accessory types zatNone.
  EXPECT_EQ(EnumToName(static_cast<TProfilType>(2)), "ptHEA");
  // zatNone stands in the middle of its enumeration. Ordinal 0 is zatReinigungsbuerste, so a
  // zeroed value of this type does not mean "none", whereas for TFestigkeitsklasseType it would be
  // fktNone.
  EXPECT_EQ(EnumToName(static_cast<TZubehoerartikelType>(12)), "zatNone");
  // The lookup ignores letter case but returns the member itself, so the spelling used in the
  // query is not carried along.
  EXPECT_EQ(EnumFromName<TProfilType>("PTHEA"), TProfilType::ptHEA);
}

TEST(ModelEnumNames, SetsHoldMembers) {
  // Braces around one member build a set of just that member, so maAuto must be absent until it is
  // included.
  TMontageArten arten{TMontageArt::maVorsteck};
  EXPECT_TRUE(arten.Contains(TMontageArt::maVorsteck));
  EXPECT_FALSE(arten.Contains(TMontageArt::maAuto));
  // Include and Exclude change the set in place. It grows to maVorsteck and maAuto, which
  // ContainsAll needs together, and after the Exclude only maAuto is left.
  arten.Include(TMontageArt::maAuto);
  EXPECT_TRUE(arten.ContainsAll({TMontageArt::maAuto, TMontageArt::maVorsteck}));
  arten.Exclude(TMontageArt::maVorsteck);
  EXPECT_EQ(arten, TMontageArten{TMontageArt::maAuto});
  // A set built without members is empty; it does not start out as the full set that All returns.
  EXPECT_TRUE(TVerfahrenSet{}.IsEmpty());
  // The largest set type: the last member of the design methods must fit.
  EXPECT_TRUE(TVerfahrenSet::All().Contains(TVerfahrenSelect::veEN1992_4_G3));
}
