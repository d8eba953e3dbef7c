// Settings, reporting rule, checks and comparisons shared by the whole framework.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/DateTimeUtils.h"
#include "core/FormatSettings.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// A settings object built without arguments shows errors through the message route instead of
// raising them. The tests below start from these values and state just the fields they change.
TEST(UniListServices, StartSettings) {
  const TUniListSettings s;
  EXPECT_TRUE(s.UniListErrorsAsMessages);
  EXPECT_TRUE(s.UniListIndexErrorsAsMessages);
  EXPECT_TRUE(s.UniListAskQuestions);
  EXPECT_EQ(s.UniListPackerMode, TCompressMode::Fast);
  EXPECT_EQ(s.UniListMaxAccessKind, TAccessKind::akAll);
  EXPECT_FALSE(s.UniListMessageHook);
}

TEST(UniListServices, MessageWithoutHookAnswersOkOrNoAndHookFailureAnswersZero) {
  // With no hook installed the answer comes from the offered buttons: OK alone gives mrOk, Yes and
  // No give mrNo.
  TUniListSettingsScope scope{TUniListSettings{}};
  EXPECT_EQ(ShowUniListMessage("x", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0), mrOk);
  // A question is answered No, so nothing it offers to delete is deleted.
  EXPECT_EQ(ShowUniListMessage("?", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0), mrNo);
  TUniListSettings throwing;
  throwing.UniListMessageHook = [](const std::string&, TMsgDlgType, TMsgDlgButtons, int) -> int {
    throw std::runtime_error("dialog failed");
  };
  // This scope is installed while the outer one is still alive, so the hook that throws is now in
  // force. The exception must not leave ShowUniListMessage; the caller gets 0 as the answer.
  TUniListSettingsScope failing{throwing};
  EXPECT_EQ(ShowUniListMessage("x", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0), 0);
}

TEST(UniListServices, IndexCheckInBothReportingModes) {
  {
    TRecordingHook hook;
    // The second argument is the highest valid index, not the count. Index 3 with maximum 3
    // passes, and an empty list passes -1, so even index 0 fails.
    EXPECT_TRUE(CheckListIndex(3, 3));
    EXPECT_TRUE(hook.Messages().empty());
    EXPECT_FALSE(CheckListIndex(0, -1));  // an empty list
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.LastText(),
              "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: 0, Maximal möglicher Wert: -1");
    EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtError);
  }
  // The block above has ended, so its hook is gone before this one is installed. With the raising
  // settings the check throws and the hook is never called, which the empty message list proves.
  TRecordingHook hook(mrOk, RaisingSettings());
  EXPECT_THROW(CheckListIndex(5, 2), EUniListIndexError);
  EXPECT_TRUE(hook.Messages().empty());
}

TEST(UniListServices, SaveVersions) {
  TRecordingHook hook;
  struct Case {
    int In;
    bool Ok;
    int Out;
  };
  // Version 0 asks for the current format and is replaced by 17 through the reference. 15 to 17
  // pass unchanged, while 14 and 18 are refused and also left as they were. The case with 18 must
  // stay last, because the text checked after the loop names it.
  for (const Case c : {Case{0, true, 17}, Case{15, true, 15}, Case{16, true, 16}, Case{17, true, 17},
                       Case{14, false, 14}, Case{18, false, 18}}) {
    int v = c.In;
    EXPECT_EQ(CheckSaveVersion(v), c.Ok) << c.In;
    EXPECT_EQ(v, c.Out);
  }
  EXPECT_EQ(hook.LastText(),
            "Die angegebene Version 18, unter der die Liste gespeichert werden soll, wird nicht unterstützt.");
  TRecordingHook raising(mrOk, RaisingSettings());
  int v = 14;
  EXPECT_THROW(CheckSaveVersion(v), EUniListWriteError);
}

TEST(UniListServices, CompareDoubleValues) {
  // Two values count as equal when they differ by very little: a gap of 5E-16 gives 0, a gap of
  // 2E-15 already gives an order.
  EXPECT_EQ(CompareDoubleValues(0, 5E-16), 0);
  EXPECT_EQ(CompareDoubleValues(0, 2E-15), -1);
  EXPECT_EQ(CompareDoubleValues(2E-15, 0), 1);
  EXPECT_EQ(CompareDoubleValues(1, 1), 0);
}

TEST(UniListServices, KindNamesLengthsAndRanges) {
  EXPECT_EQ(PropertyKindName(0), "pkText");
  EXPECT_EQ(PropertyKindName(25), "pkMultiBit");
  EXPECT_EQ(PropertyKindName(26), "");
  EXPECT_EQ(PropertyKindName(27), "pkDateTime");
  EXPECT_EQ(PropertyKindName(31), "pkWideString");
  EXPECT_EQ(PropertyKindName(32), "");
  // The bit worth 128 is ignored when the name is looked up, so 152 reads as kind 24. CharNLength
  // treats 129 as 1 in the same way.
  EXPECT_EQ(PropertyKindName(24 + 128), "pkZOLTUser");
  EXPECT_EQ(CharNLength(1 + 128), 5);
  EXPECT_EQ(CharNLength(7), 100);
  EXPECT_EQ(CharNLength(0), 0);
  EXPECT_EQ(CharNLength(8), 0);
  // The two ends of the Single range are not mirror images: -3.35E38 is refused although 3.4E38 is
  // accepted.
  EXPECT_FALSE(IsSingleRange(-3.35E38));
  EXPECT_TRUE(IsSingleRange(-3.3E38));
  EXPECT_TRUE(IsSingleRange(3.4E38));
  EXPECT_TRUE(IsByteRange(255));
  // The value is judged before any rounding: -0.5 would become 0 if truncated first, yet it is out
  // of range.
  EXPECT_FALSE(IsByteRange(-0.5));
  EXPECT_TRUE(IsSmallIntRange(-32768));
  EXPECT_FALSE(IsSmallIntRange(32768));
  EXPECT_FALSE(IsCurrencyRange(1e15));
  // Every ordered comparison with NaN is false, so a range check must ask whether the value lies
  // inside. Asking whether it lies outside would let NaN pass.
  EXPECT_FALSE(IsByteRange(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(BoolToJaNein(true), "Ja");
  EXPECT_EQ(BoolToJaNein(false), "Nein");
}

TEST(UniListServices, AccessTest) {
  // akExecute is bit 7 and accepted whatever the highest kind is.
  TUniListSettings s;
  s.UniListMaxAccessKind = TAccessKind::akNavigate;
  TUniListSettingsScope scope(s);
  EXPECT_TRUE(IsAccessAllowed(TAccessKind::akExecute, 0x80));
  EXPECT_FALSE(IsAccessAllowed(TAccessKind::akExecute, 0x7F));
  // UniListSettings() hands out the settings in force by reference, so the new limit applies at
  // once without another scope.
  UniListSettings().UniListMaxAccessKind = TAccessKind::akRead;
  // The mask -1 has every bit set, so it is the highest kind alone that refuses writing here.
  EXPECT_FALSE(IsAccessAllowed(TAccessKind::akWrite, -1));
  // akRead is tested against bit 1: mask 0x2 contains it, mask 0x1 does not.
  EXPECT_TRUE(IsAccessAllowed(TAccessKind::akRead, 0x2));
  EXPECT_FALSE(IsAccessAllowed(TAccessKind::akRead, 0x1));
}

TEST(UniListServices, ValueLimitWarnings) {
  TRecordingHook hook;
  // A value equal to the limit is allowed. The first argument picks how values are written in the
  // message: 0 as a number, 1 and 3 as a date, 2 as a time.
  EXPECT_TRUE(CheckMinValue(0, 5, 5));
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_FALSE(CheckMaxValue(0, 5.0001, 5));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtWarning);
  // 5.0001 and 5 both read "5.000" at three decimals.
  EXPECT_EQ(hook.LastText(),
            "Der neue Wert (5.000) ist größer als der maximal zulässige Wert von 5.000. Der Wert wird nicht übernommen.");
  {
    TFormatSettingsScope german(TFormatSettings::German());
    double day = 0;
    ASSERT_TRUE(TryEncodeDateTime(2024, 1, 31, 0, 0, 0, 0, day));
    // Whole days are units of 1, so day + 1 turns 31.01.2024 into 01.02.2024.
    EXPECT_FALSE(CheckMinValue(1, day, day + 1));
    EXPECT_EQ(hook.LastText(),
              "Der neue Wert (31.01.2024) ist kleiner als der minimal erforderliche Wert von 01.02.2024. Der Wert "
              "wird nicht übernommen.");
    // As a time, the fraction of a day counts: 0.5 is 12:00:00 and 0.25 is 06:00:00.
    EXPECT_FALSE(CheckMaxValue(2, 0.5, 0.25));
    EXPECT_EQ(hook.LastText(),
              "Der neue Wert (12:00:00) ist größer als der maximal zulässige Wert von 06:00:00. Der Wert wird nicht "
              "übernommen.");
    // Values from a file outside the years 1 to 9999, or not finite, show the number.
    EXPECT_FALSE(CheckMaxValue(3, 3e6, 2958465.0));
    EXPECT_EQ(hook.LastText(),
              "Der neue Wert (3000000) ist größer als der maximal zulässige Wert von 31.12.9999. Der Wert wird nicht "
              "übernommen.");
    EXPECT_FALSE(CheckMinValue(1, -1e9, -693593.0));
    EXPECT_EQ(hook.LastText(),
              "Der neue Wert (-1000000000) ist kleiner als der minimal erforderliche Wert von 01.01.0001. Der Wert "
              "wird nicht übernommen.");
    EXPECT_FALSE(CheckMaxValue(1, std::numeric_limits<double>::infinity(), 0));
    // The length counts UTF-8 bytes: 15 up to the bracket, 3 for the infinity sign and 2 for the
    // closing bracket and blank make 20.
    EXPECT_EQ(hook.LastText().substr(0, 20), "Der neue Wert (\u221E) ");
  }
  // Without questions the check refuses silently.
  hook.Clear();
  UniListSettings().UniListAskQuestions = false;
  EXPECT_FALSE(CheckMinValue(0, 1, 2));
  EXPECT_TRUE(hook.Messages().empty());
}

TEST(UniListServices, MillisecondsDropped) {
  double v = 0;
  ASSERT_TRUE(TryEncodeDateTime(2020, 6, 1, 13, 14, 15, 678, v));
  TDateTime t{v};
  // The date goes as well as the milliseconds: the result falls on 30.12.1899, day 0, leaving only
  // the fraction for 13:14:15. DateTimeWithoutMSec below keeps the day.
  TimeWithoutMSec(t);
  double expected = 0;
  ASSERT_TRUE(TryEncodeDateTime(1899, 12, 30, 13, 14, 15, 0, expected));
  EXPECT_DOUBLE_EQ(t.Value, expected);
  TDateTime dt{v};
  DateTimeWithoutMSec(dt);
  ASSERT_TRUE(TryEncodeDateTime(2020, 6, 1, 13, 14, 15, 0, expected));
  EXPECT_DOUBLE_EQ(dt.Value, expected);
}

TEST(UniListServices, ReadOnlyMeansNoWriteBit) {
  // The process ID in the name keeps test runs going on at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("uniro_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "a.bin";
  std::ofstream(file) << "x";
  EXPECT_FALSE(IsFileReadOnly(file.string()));
  // permissions() replaces the whole set by default, so no write bit is left for anyone.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_TRUE(IsFileReadOnly(file.string()));
  EXPECT_FALSE(IsFileReadOnly((dir / "missing").string()));
  // Removing the write-protected file still works, because on POSIX systems deleting needs write
  // permission on the directory, not on the file.
  std::filesystem::remove_all(dir);
}

TEST(UniListServices, TextComparisonFoldsLatin1AndBreaksTiesByCodeUnit) {
  EXPECT_TRUE(SameUniTextIgnoreCase(u"\u00C4rger", u"\u00E4RGER"));  // Ä vs ä
  // Texts that are the same when case is ignored still get an order, so the comparison gives 0 for
  // identical texts only.
  EXPECT_NE(CompareUniText(u"\u00C4", u"\u00E4"), 0);
  EXPECT_LT(CompareUniText(u"A", u"a"), 0);   // tie broken by the code unit
  // By code unit alone "B" (0x42) would come before "a" (0x61); folding first puts a before b.
  EXPECT_LT(CompareUniText(u"a", u"B"), 0);   // folded first: a before B
  EXPECT_LT(CompareUniText(u"ab", u"abc"), 0);
  EXPECT_EQ(CompareUniText(u"x", u"x"), 0);
}

}  // namespace
}  // namespace korvant
