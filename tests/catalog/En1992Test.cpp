// Guards the EN 1992-4 anchor data: ψc per concrete strength (table, square-root rule,
// constant rule, the anchor's own formula), the governing temperature range, the seismic data
// lookups and Assign of the mechanical anchor and its records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "catalog/CustomDuebelBetonEC.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"

using namespace korvant;
using S = TMemberStrengthClassType;

namespace {

// A template lets the same seven values be set on the EN 1992-4 anchor and on the older concrete
// anchor. The arguments run in ascending class order, so a swapped pair compiles and only shifts
// the curve.
template <typename A>
void SetTable(A& anchor, double p20, double p25, double p30, double p35, double p40, double p45,
              double p50) {
  anchor.SetPsiValue(S::C20_25, p20);
  anchor.SetPsiValue(S::C25_30, p25);
  anchor.SetPsiValue(S::C30_37, p30);
  anchor.SetPsiValue(S::C35_45, p35);
  anchor.SetPsiValue(S::C40_50, p40);
  anchor.SetPsiValue(S::C45_55, p45);
  anchor.SetPsiValue(S::C50_60, p50);
}

// A concrete anchor of the older assessment (the branch is abstract).
class BetonAnchor : public TCustomDuebelBetonEC {
 public:
  // Overriding this method makes the class concrete, so the tests can create it. The text for this
  // method is expected to be empty, as the cube test checks at its end.
  TVerfahrenSelect GetVerfahren() const override { return TVerfahrenSelect::veCCEuropa; }
};

// This is the square-root rule at the lower end of the range: (12/20)^0.5 for cylinder strength
// and likewise (15/25)^0.5 for cube strength, about 0.7746.
const double kSqrt06 = std::sqrt(0.6);

}  // namespace

// At C50/60 the table holds 1.4, well away from (50/20)^0.5 = 1.58, and its values are not all
// equal. So neither special rule applies and the plain interpolation is tested.
TEST(En1992Psi, TableInterpolationByFck) {
  TDuebel_EN1992_4Mechanical anchor;
  SetTable(anchor, 1.0, 1.1, 1.2, 1.25, 1.3, 1.35, 1.4);
  // Expected values by hand: linear between the class points 20, 25, ..., 50; below 20 the
  // line from √0.6 at fck 12 to p20; above 50 the value of C20/25.
  struct Case { double fck, expected; };
  const Case cases[] = {
      {22, 1.04},                       // 1.0 + 0.1 * 2/5
      {25, 1.1},                        // the bound belongs to the lower interval
      {42.5, 1.325},                    // 1.3 + 0.05 * 2.5/5
      {50, 1.4},
      {55, 1.0},                        // above C50/60: p20
      {12, kSqrt06},
      {16, (1.0 + kSqrt06) / 2},        // halfway, about 0.8873
      {20, 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(anchor.GetPsiBetonfck(c.fck), c.expected, 1e-12) << c.fck;
  // The expected value 16 above is built from the same square root; this check compares it with a
  // decimal worked out by hand: (1.0 + 0.7746) / 2 = 0.8873.
  EXPECT_NEAR(anchor.GetPsiBetonfck(16), 0.8873, 1e-4);
  EXPECT_EQ(anchor.psiC35_45(), 1.25);
}

// Which rule applies is read from the table itself. Its last value 1.58 matches (50/20)^0.5, and
// the root then also holds outside the table: at 60 it gives 1.732 instead of falling back to p20,
// and at 16 it gives 0.894 instead of the straight line.
TEST(En1992Psi, SquareRootAndConstantRules) {
  TDuebel_EN1992_4Mechanical rootRule, constant, sparse;
  SetTable(rootRule, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.58);
  SetTable(constant, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
  sparse.SetPsiValue(S::C20_25, 1.0);  // every missing class counts as 0
  struct Case { const TDuebel_EN1992_4Mechanical* anchor; double fck, expected; };
  const Case cases[] = {
      {&rootRule, 60, std::sqrt(3.0)},   // (60/20)^0.5 = 1.732
      {&rootRule, 16, std::sqrt(0.8)},
      {&constant, 16, (1.0 + kSqrt06) / 2},  // the low range comes before the constant rule
      {&constant, 30, 1.0},
      {&sparse, 22, 0.6},                // (0 - 1.0) * 2/5 + 1.0
  };
  for (const auto& c : cases) EXPECT_NEAR(c.anchor->GetPsiBetonfck(c.fck), c.expected, 1e-12);
  EXPECT_EQ(sparse.GetPsiValue(S::C50_60), 0);
  // NaN compares false with every bound, so no interval can claim it. The call has to raise rather
  // than return a number from the last branch.
  EXPECT_THROW(sparse.GetPsiBetonfck(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
}

// The formula wins over a filled table: at 50 it gives 0.5 + 50/100 = 1.0 where the table has 1.4,
// and at 22 it gives 0.72 instead of 1.04.
TEST(En1992Psi, AnchorFormulaReplacesTheTable) {
  TDuebel_EN1992_4Mechanical anchor;
  SetTable(anchor, 1.0, 1.1, 1.2, 1.25, 1.3, 1.35, 1.4);
  anchor.Psi_c = "0,5+fck/100";  // decimal comma as the catalogue writes it
  EXPECT_NEAR(anchor.GetPsiBetonfck(50), 1.0, 1e-12);
  EXPECT_NEAR(anchor.GetPsiBetonfck(22), 0.72, 1e-12);
  anchor.Psi_c = "fck*unknown";
  EXPECT_ANY_THROW(anchor.GetPsiBetonfck(22));  // never a silent NaN
}

// GetPsiBeton takes the cube strength and GetPsiBetonfck the cylinder strength of the same
// classes. Passing one for the other gives a plausible but wrong factor: 25 means C20/25 in the
// first and C25/30 in the second.
TEST(En1992Psi, CubeStrengthInterpolation) {
  BetonAnchor anchor;
  SetTable(anchor, 1.0, 1.1, 1.2, 1.25, 1.3, 1.35, 1.4);
  // Cube points 25, 30, 37, 45, 50, 55, 60 (widths 5, 7, 8, 5, 5, 5).
  struct Case { double cube, expected; };
  const Case cases[] = {
      {15, kSqrt06}, {25, 1.0},
      {33.5, 1.15},    // 1.1 + 0.1 * 3.5/7
      {41, 1.225},     // 1.2 + 0.05 * 4/8
      {60, 1.4},       {70, 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(anchor.GetPsiBeton(c.cube), c.expected, 1e-12) << c.cube;
  // Asked by cylinder strength, this anchor agrees with the mechanical one: 1.0 + 0.1 * 2/5 =
  // 1.04.
  EXPECT_NEAR(anchor.GetPsiBetonfck(22), 1.04, 1e-12);

  BetonAnchor root, constant;
  // The last value is 1.55 here because the cube points give (60/25)^0.5 = 1.549, whereas the
  // cylinder points give 1.58.
  SetTable(root, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.55);
  SetTable(constant, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
  EXPECT_NEAR(root.GetPsiBeton(36), 1.2, 1e-12);     // (36/25)^0.5
  // The mechanical anchor with the same constant table gives about 0.8873 at its low end, because
  // the two classes check their rules in a different order. Merging the two methods would change
  // one of them.
  EXPECT_NEAR(constant.GetPsiBeton(15), 1.0, 1e-12);  // the constant rule comes first here
  EXPECT_EQ(anchor.GetVerfahrenAsString(), "");
}

class TemperatureFixture : public ::testing::Test {
 protected:
  // Each range is held by unique_ptr, so the returned address stays valid when the vector grows.
  // The vector is declared before the list and so outlives the raw pointers the list keeps.
  TTemperaturbereichEN1992_4Mechanical* Range(double kurz, double lang) {
    ranges.push_back(std::make_unique<TTemperaturbereichEN1992_4Mechanical>());
    ranges.back()->KurzzeitTemperatur = kurz;
    ranges.back()->LangzeitTemperatur = lang;
    list.Add(ranges.back().get());
    return ranges.back().get();
  }
  std::vector<std::unique_ptr<TTemperaturbereichEN1992_4Mechanical>> ranges;
  TTemperaturbereichEN1992_4MechanicalList list;
};

// The governing range is the lowest one whose limits cover the request. For 40/60 the short-term
// limit of 40 would do, but the long-term 60 exceeds both 24 and 50, so the 120/72 range is taken.
// When no range is high enough the result is null.
TEST_F(TemperatureFixture, GoverningRange) {
  auto* r40 = Range(40, 24);
  auto* r80 = Range(80, 50);
  auto* r120 = Range(120, 72);
  struct Case { double kurz; double lang; bool two; const void* expected; };
  const Case cases[] = {
      {50, 0, false, r80},   {130, 0, false, nullptr}, {40, 0, false, r40},
      {40, 24, true, r40},   {60, 30, true, r80},      {40, 60, true, r120},
      {130, 10, true, nullptr},
      {40 + 1e-14, 24, true, r40},  // within the tolerance equal temperatures qualify
  };
  for (const auto& c : cases) {
    // The two-value call wraps its numbers in separate types, so short-term and long-term
    // temperature cannot be swapped unnoticed.
    const auto* got = c.two ? list.GetTemperaturbereich(TKurzzeitTemperatur(c.kurz), TLangzeitTemperatur(c.lang)) : list.GetTemperaturbereich(c.kurz);
    EXPECT_EQ(got, c.expected) << c.kurz << "/" << c.lang;
  }
}

TEST_F(TemperatureFixture, TiesAndReplacement) {
  auto* first = Range(80, 50);
  Range(80, 50);
  // Two equal ranges both qualify and the one added first must stay, which requires a strict
  // comparison when a later range is tried.
  EXPECT_EQ(list.GetTemperaturbereich(60), first);
  EXPECT_EQ(list.GetTemperaturbereich(TKurzzeitTemperatur(60), TLangzeitTemperatur(30)), first);

  TTemperaturbereichEN1992_4MechanicalList other;
  // The limits rank these two in opposite ways: the first has the lower short-term limit, the
  // second the lower long-term limit. The second is expected, so the long-term limit decides.
  TTemperaturbereichEN1992_4Mechanical high, low;  // 60/60 and 80/40
  high.KurzzeitTemperatur = 60;
  high.LangzeitTemperatur = 60;
  low.KurzzeitTemperatur = 80;
  low.LangzeitTemperatur = 40;
  other.Add(&high);
  other.Add(&low);
  // Both qualify; the second replaces the first, whose long-term limit is higher.
  EXPECT_EQ(other.GetTemperaturbereich(TKurzzeitTemperatur(50), TLangzeitTemperatur(30)), &low);
}

// A list's Assign creates new range records. An anchor's Assign behaves differently and passes on
// the same records, as the last test of this file checks.
TEST_F(TemperatureFixture, ListAssignMakesOwnCopies) {
  auto* source = Range(80, 50);
  source->NRkp_MaxN = 12.5;
  TTemperaturbereichEN1992_4MechanicalList copy;
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_NE(copy[0], source);
  EXPECT_EQ(copy[0]->NRkp_MaxN, 12.5);
  EXPECT_EQ(copy[0]->LangzeitTemperatur, 50);
  // Self-assignment must not clear the records before they have been copied.
  copy.Assign(copy);
  EXPECT_EQ(copy.Count(), 1);
}

// An anchor without a seismic record answers with false and an empty set, so callers need no null
// check before asking.
TEST(En1992Mechanical, SeismicLookupsAndMethod) {
  TDuebel_EN1992_4Mechanical anchor;
  using E = TErdbebenLeistungskategorieType;
  EXPECT_FALSE(anchor.GetIsGeeignetFuerSeismicKategorie(E::elktC1));
  EXPECT_TRUE(anchor.GetSeismicBohrverfahren().IsEmpty());
  TSeismicEN1992_4Mechanical seismic;
  EXPECT_EQ(seismic.ID, -1);
  seismic.GeeignetFuerSeismicC2 = true;
  seismic.Bohrverfahren = {TBohrverfahrenType::bvtHammerbohren};
  anchor.Seismic = &seismic;
  // Only C2 is set in the record, and C1 stays false: approval for one category is not carried
  // over to the other.
  EXPECT_FALSE(anchor.GetIsGeeignetFuerSeismicKategorie(E::elktC1));
  EXPECT_TRUE(anchor.GetIsGeeignetFuerSeismicKategorie(E::elktC2));
  EXPECT_EQ(anchor.GetSeismicBohrverfahren(), TBohrverfahrenTypeSet{TBohrverfahrenType::bvtHammerbohren});
  EXPECT_EQ(anchor.GetVerfahren(), TVerfahrenSelect::veEN1992_4Mechanisch);
  EXPECT_EQ(anchor.GetVerfahrenAsString(), "EN 1992-4");
  EXPECT_EQ(anchor.E_s, 200000);
  EXPECT_EQ(anchor.ID, 0);
  // The anchor has no temperature ranges at all, which gives null just like a request that is too
  // hot.
  EXPECT_EQ(anchor.GetTemperaturbereich(20), nullptr);
}

// Plain values are copied, while the seismic, fire, fatigue and temperature records stay the same
// objects. They must therefore outlive both anchors, and a later change to a record shows in both.
TEST(En1992Mechanical, AssignCopiesDataAndSharesRecords) {
  TSeismicEN1992_4Mechanical seismic;
  TBrandbeanspruchungEC fire;
  TDynamicEN1992_4Mechanical fatigue;
  TTemperaturbereichEN1992_4Mechanical range;
  range.KurzzeitTemperatur = 80;
  TDuebel_EN1992_4Mechanical src;
  src.Seismic = &seismic;
  src.Brandbeanspruchung = &fire;
  src.Fatique = &fatigue;
  src.Temperaturbereiche().Add(&range);
  src.fuk = 800;
  src.scrn = "3*hef";
  src.Psi_c = "1";
  src.NRksp0_Fall2 = 25;
  src.dnom = 12;
  src.hefmax = 100;
  src.SetPsiValue(S::C20_25, 1.0);

  TDuebel_EN1992_4Mechanical dst;
  // The target starts with a value for a class that the source lacks. A merge would keep this 9.9;
  // the comparison of the whole table below fails unless the old entries are dropped.
  dst.SetPsiValue(S::C50_60, 9.9);
  dst.Assign(src);
  EXPECT_EQ(dst.Seismic, &seismic);
  EXPECT_EQ(dst.Brandbeanspruchung, &fire);
  EXPECT_EQ(dst.Fatique, &fatigue);
  EXPECT_EQ(dst.GetTemperaturbereich(50), &range);
  EXPECT_EQ(dst.fuk, 800);
  EXPECT_EQ(dst.scrn, "3*hef");
  EXPECT_EQ(dst.NRksp0_Fall2, 25);
  EXPECT_EQ(dst.dnom, 12);
  EXPECT_EQ(dst.hefmax, 100);
  EXPECT_EQ(dst.psiValues().Values(), src.psiValues().Values());  // rebuilt, old entries gone

  // Calling Assign on the record itself does make a separate copy of its values, unlike the
  // sharing seen through the anchor.
  TSeismicEN1992_4Mechanical seismicCopy;
  seismic.AlphaGap_Vcp_KeinLochspiel = 0.5;
  seismic.VRks0Seis_C2 = "hef/10";
  seismicCopy.Assign(seismic);
  EXPECT_EQ(seismicCopy.AlphaGap_Vcp_KeinLochspiel, 0.5);
  EXPECT_EQ(seismicCopy.VRks0Seis_C2, "hef/10");
  fire.cminfi = 100;
  fire.Mrks0fi60 = 3;
  TBrandbeanspruchungEC fireCopy;
  fireCopy.Assign(fire);
  EXPECT_EQ(fireCopy.cminfi, 100);
  EXPECT_EQ(fireCopy.Mrks0fi60, 3);
}
