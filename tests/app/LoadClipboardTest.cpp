// The clipboard text of load cases: the line and field splitting of the exchange format, numbers
// read with the process-wide separators, text that is no list of load cases refused as a whole,
// and copy then paste giving back the cases at display precision.
#include <gtest/gtest.h>

#include "app/editors/LoadClipboard.h"
#include "core/CustomUnitsRecords.h"

namespace korvant {
namespace {

using TClipboardValues = std::array<double, 5>;

TEST(LoadClipboard, LinesFieldsAndNumbers) {
  struct Case {
    const char* Text;
    TLoadCasePasteStatus Status;
    std::vector<std::pair<TClipboardValues, std::string>> Lines;
  };
  using S = TLoadCasePasteStatus;
  const Case cases[] = {
      {"", S::Empty, {}},
      // A final CR LF adds no line.
      {"1\t2\t3\t4\t5\tA\r\n6\t7\t8\t9\t10\tB\r\n11\r\n", S::Ok,
       {{{1, 2, 3, 4, 5}, "A"}, {{6, 7, 8, 9, 10}, "B"}, {{11, 0, 0, 0, 0}, ""}}},
      // An empty line between two others is a zero case with an empty name.
      {"1\r\n\r\n3", S::Ok, {{{1, 0, 0, 0, 0}, ""}, {{0, 0, 0, 0, 0}, ""}, {{3, 0, 0, 0, 0}, ""}}},
      // Only Nd; negative values (compression) and exponents; fields after the name ignored.
      {"10", S::Ok, {{{10, 0, 0, 0, 0}, ""}}},
      {"-1250.5\t0\t-3e1\t\t2\tLC 1\textra", S::Ok, {{{-1250.5, 0, -30, 0, 2}, "LC 1"}}},
      // Lines from programs that end them with LF alone.
      {"1\t2\n3\t4\n", S::Ok, {{{1, 2, 0, 0, 0}, ""}, {{3, 4, 0, 0, 0}, ""}}},
      // A name may contain anything but TAB and line breaks.
      {"5\t\t\t\t\tNd=5; 1,5 kN", S::Ok, {{{5, 0, 0, 0, 0}, "Nd=5; 1,5 kN"}}},
      // A CR alone is no line break but no part of a name either (a name ending in one would
      // paste differently from its copy).
      {"1\t\t\t\t\tA\rB\r\n2\t\t\t\t\tC\r\tmore\r\n3\t\t\t\t\tD\r", S::Ok,
       {{{1, 0, 0, 0, 0}, "AB"}, {{2, 0, 0, 0, 0}, "C"}, {{3, 0, 0, 0, 0}, "D"}}},
      // No number at all, or a value field that is no number: nothing is pasted.
      {"abc", S::NotLoads, {}},
      {"\r\n", S::NotLoads, {}},
      {"\t\t\t\t\tname only", S::NotLoads, {}},
      {"1\t2\r\n3\tx\t5", S::NotLoads, {}},
      {"1,5\t2", S::NotLoads, {}},  // a comma under English separators
      {"1 000", S::NotLoads, {}},
      {"1e400", S::NotLoads, {}},
      {"nan", S::NotLoads, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TLoadCaseParse parsed = ParseLoadCases(c.Text, TFormatSettings::English());
    EXPECT_EQ(parsed.Status, c.Status);
    ASSERT_EQ(parsed.Lines.size(), c.Lines.size());
    for (std::size_t i = 0; i < c.Lines.size(); ++i) {
      EXPECT_EQ(parsed.Lines[i].Values, c.Lines[i].first) << i;
      EXPECT_EQ(parsed.Lines[i].Name, c.Lines[i].second) << i;
    }
  }
  // The refused field is named with its line.
  const TLoadCaseParse bad = ParseLoadCases("1\t2\r\n3\tx\t5", TFormatSettings::English());
  EXPECT_EQ(bad.BadLine, 2);
  EXPECT_EQ(bad.BadField, "x");
  // German separators: the comma is the decimal separator, the point is not.
  EXPECT_EQ(ParseLoadCases("-12,5\t0,25", TFormatSettings::German()).Lines.at(0).Values, (TClipboardValues{-12.5, 0.25, 0, 0, 0}));
  EXPECT_EQ(ParseLoadCases("12.5", TFormatSettings::German()).Status, S::NotLoads);
}

TEST(LoadClipboard, PasteReplacesOnlyForLoadCasesAndCopyRoundTrips) {
  for (const TFormatSettings& settings : {TFormatSettings::English(), TFormatSettings::German()}) {
    const TFormatSettingsScope scope(settings);
    TLoadList list;
    TLoad* first = list.New(TLoadingType::static_quasiStatic, TLoadType::design, 1.234, -2.5, -1250.456, 10, -20.005, 7, 1.35);
    first->FName = "Final compression";
    list.New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, 350, 0, 0, 0, 1.5);
    const std::string text = LoadCasesToText(list);
    // kN and kNm with two decimals; Nd first; CR LF between the lines, none at the end.
    const std::string expected = settings.DecimalSeparator == ','
                                     ? "-1250,46\t1,23\t-2,50\t10,00\t-20,01\tFinal compression\r\n350,00\t0,00\t0,00\t0,00\t0,00\t"
                                     : "-1250.46\t1.23\t-2.50\t10.00\t-20.01\tFinal compression\r\n350.00\t0.00\t0.00\t0.00\t0.00\t";
    EXPECT_EQ(text, expected);

    const TLoadCaseParse refused = PasteLoadCases(list, "abc", TLoadingType::static_quasiStatic);
    EXPECT_EQ(refused.Status, TLoadCasePasteStatus::NotLoads);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->FName, "Final compression");

    ASSERT_EQ(PasteLoadCases(list, text, TLoadingType::fire).Status, TLoadCasePasteStatus::Ok);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->FName, "Final compression");
    EXPECT_DOUBLE_EQ(list[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), -1250.46);
    EXPECT_DOUBLE_EQ(list[0]->FForceX.GetValueIn(TForceUnit::fu_kN), 1.23);
    EXPECT_DOUBLE_EQ(list[0]->FMomentY.GetValueIn(TMomentUnit::mu_kNm), -20.01);
    // Mz and the safety factor are not carried; the loading type is the list's.
    EXPECT_EQ(list[0]->FMomentZ.GetValueIn(TMomentUnit::mu_kNm), 0);
    EXPECT_EQ(list[0]->FSafety, 1.0);
    EXPECT_EQ(list[0]->FLoadingType, TLoadingType::fire);
    EXPECT_EQ(list[0]->FValueType, TLoadType::design);
    EXPECT_EQ(LoadCasesToText(list), text);
  }
}

}  // namespace
}  // namespace korvant
