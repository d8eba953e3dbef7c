// Number and truth-value kinds: limits, warnings, set-all, conversion setters, value transfer,
// texts and records.
#include <gtest/gtest.h>

#include <bit>

#include "core/FormatSettings.h"
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyNumberKinds.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// A refusal shows up in two ways, in the return value and in what reaches the hook, and the cases
// need both. A number outside 0 to 255 is turned away without a message, while a limit that would
// exclude the stored value is an error.
TEST(NumberKinds, ByteLimitsAndWarnings) {
  TRecordingHook hook;
  TPr_Byte b(-1, u"b", nullptr);
  EXPECT_EQ(b.Value_Byte(), 0);
  EXPECT_EQ(b.MinValue(), 0);
  EXPECT_EQ(b.MaxValue(), 255);
  EXPECT_FALSE(b.SetValueWithInteger(256));
  EXPECT_FALSE(b.SetValueWithInteger(-1));
  EXPECT_TRUE(hook.Messages().empty());  // domain failures are silent
  // The stored 20 is the yardstick for the limit setters below: a maximum of 10 and a minimum of
  // 21 would exclude it, while a minimum of exactly 20 is accepted because limits are inclusive.
  ASSERT_TRUE(b.SetValueWithInteger(20));
  EXPECT_FALSE(b.SetMaxValueWithInteger(10));
  EXPECT_EQ(b.MaxValue(), 255);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtError);
  EXPECT_EQ(hook.LastText(), cMaxBelowValueText);
  EXPECT_FALSE(b.SetMinValueWithInteger(21));
  EXPECT_EQ(hook.LastText(), cMinAboveValueText);
  // The new minimum is not compared with the maximum.
  EXPECT_TRUE(b.SetMinValueWithInteger(20));
  EXPECT_EQ(b.GetValueAsString(), u"20");
}

// -2147483648 fits a 32-bit integer, so it passes the domain check and fails only against the
// default minimum of -2147483647. That is why this refusal warns, whereas a byte's 256 does not.
TEST(NumberKinds, LongIntMinimumIsOneAboveTheType) {
  TRecordingHook hook;
  // The warning prints its numbers with the active format settings. Under the German ones
  // -2147483648 appears with a decimal comma and three places, so the expected text depends on
  // this scope.
  TFormatSettingsScope german(TFormatSettings::German());
  TPr_LongInt l(-1, u"l", nullptr);
  // The value is written as a subtraction because 2147483648 alone does not fit an int, so a plain
  // negated literal would not have that type.
  EXPECT_FALSE(l.SetValueWithInteger(-2147483647 - 1));
  EXPECT_EQ(hook.LastText(),
            "Der neue Wert (-2147483648,000) ist kleiner als der minimal erforderliche Wert von -2147483647,000. Der "
            "Wert wird nicht übernommen.");
  EXPECT_EQ(hook.Messages()[0].DlgType, TMsgDlgType::mtWarning);
  // Without the framework's warnings the refusal is silent.
  TUniListSettings quiet;
  quiet.UniListAskQuestions = false;
  TUniListSettingsScope scope(quiet);
  hook.Clear();
  EXPECT_FALSE(l.SetValueWithInteger(-2147483647 - 1));
  EXPECT_EQ(l.Value_LongInt(), 0);
}

TEST(NumberKinds, SetAllValuesWithInteger) {
  struct Case {
    std::int32_t Value, Min, Max;
    bool Stored;
    const char* Message;  // nullptr: none
  };
  // The rows also fix the order of the checks. In the first, 5 lies below the minimum 10 and the
  // maximum 1 lies below the minimum too, yet the expected text is about the limits, so these are
  // compared before the value.
  const Case cases[] = {
      {5, 10, 1, false, cMaxBelowMinText},
      {5, 10, 20, false,
       "Der neue Wert (5.000) ist kleiner als der minimal erforderliche Wert von 10.000. Der Wert wird nicht "
       "übernommen."},
      {25, 10, 20, false,
       "Der neue Wert (25.000) ist größer als der maximal zulässige Wert von 20.000. Der Wert wird nicht übernommen."},
      {15, 10, 20, true, nullptr},
      {15, 10, 256, false, nullptr},  // outside the byte's domain: silent
  };
  for (const Case& c : cases) {
    // A new hook and a new property for each row keep an earlier message or limit from satisfying
    // a later expectation.
    TRecordingHook hook;
    TPr_Byte b(-1, u"b", nullptr);
    // The change mark is cleared first, so that afterwards it tells whether this call stored
    // something.
    b.ResetStatus(false, false);
    EXPECT_EQ(b.SetAllValuesWithInteger(c.Value, c.Min, c.Max), c.Stored) << c.Value << " " << c.Max;
    EXPECT_EQ(b.Status_Changed(), c.Stored);
    if (c.Stored) {
      EXPECT_EQ(b.GetValueAsInteger(), c.Value);
      EXPECT_EQ(b.GetMinValueAsInteger(), c.Min);
      EXPECT_EQ(b.GetMaxValueAsInteger(), c.Max);
    } else {
      // A refused call must not leave half of its work behind: the maximum is still the byte's
      // default.
      EXPECT_EQ(b.GetMaxValueAsInteger(), 255);
    }
    EXPECT_EQ(hook.LastText(), c.Message ? c.Message : "");
  }
}

TEST(NumberKinds, RealConversions) {
  TRecordingHook hook;
  TFormatSettingsScope german(TFormatSettings::German());
  TPr_Money m(-1, u"m", nullptr);
  // False does not mean refused here. The value is held in counts of 1/10000, so 12.34567 is
  // rounded to 123457 counts and stored, and the answer only says that it was not kept exactly.
  // 12.5 is exactly 125000 counts and answers true.
  EXPECT_FALSE(m.SetValueWithDouble(12.34567));
  EXPECT_EQ(m.Value_Money(), 123457);
  EXPECT_TRUE(m.SetValueWithDouble(12.5));
  EXPECT_EQ(m.GetValueAsString(), u"12,5");
  // Halves of the last place go to the even count.
  EXPECT_FALSE(m.SetValueWithDouble(0.00005));
  EXPECT_EQ(m.Value_Money(), 0);
  // 0.00025 is 2.5 counts and becomes 2, while 0.00035 is 3.5 counts and becomes 4. Rounding
  // halves upwards would give 3 for the first.
  EXPECT_FALSE(m.SetValueWithDouble(0.00025));
  EXPECT_EQ(m.Value_Money(), 2);
  EXPECT_FALSE(m.SetValueWithDouble(0.00035));
  EXPECT_EQ(m.Value_Money(), 4);
  // The top of the currency range would leave the 64-bit counts: refused silently, like NaN.
  EXPECT_FALSE(m.SetMaxValueWithDouble(922337203685477.5807));
  EXPECT_FALSE(m.SetValueWithDouble(std::nan("")));
  EXPECT_EQ(m.MaxValue(), 9'100'000'000'000'000'000LL);
  EXPECT_TRUE(hook.Messages().empty());

  TPr_Single s(-1, u"s", nullptr);
  // Comparing bit patterns keeps the expected limits independent of how a decimal literal would be
  // rounded to single precision.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s.MinValue()), 0xFDC69C8Du);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s.MaxValue()), 0x7DCCA14Bu);
  // 0.1 has no exact single representation, so the nearest single is stored and the setter answers
  // false. The text shows the digits of that stored value, which is why it is not 0,1. 0.5 is
  // exact and answers true.
  EXPECT_FALSE(s.SetValueWithDouble(0.1));
  EXPECT_EQ(s.Value_Single(), 0.1f);
  EXPECT_NE(s.GetValueAsString(), u"0,1");
  EXPECT_TRUE(s.SetValueWithDouble(0.5));
  EXPECT_FALSE(s.SetValueWithDouble(3.5E38));  // outside the single domain, silent
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_FALSE(s.SetValueWithDouble(4E37));  // inside the domain, above the maximum: warned
  EXPECT_EQ(hook.Messages().size(), 1u);

  TPr_Double d(-1, u"d", nullptr);
  EXPECT_TRUE(d.SetAllValuesWithDouble(1.5, -2, 2));
  bool ok = false;
  EXPECT_EQ(d.GetMaxValueAsDouble(ok), 2.0);
  EXPECT_TRUE(ok);
  TPr_Boolean b(-1, u"b", nullptr);
  // A truth value has no number to give. The returned 0.0 could also be a real value, so callers
  // have to look at ok before using it.
  EXPECT_EQ(b.GetValueAsDouble(ok), 0.0);
  EXPECT_FALSE(ok);
}

// The answer of AssignValue says whether the two kinds can exchange values at all, not whether the
// value was taken over. Integer kinds accept other integer kinds and a double accepts a byte, but
// a small integer does not accept a double.
TEST(NumberKinds, AssignValueMatrix) {
  TRecordingHook hook;
  TPr_SmallInt smallInt(-1, u"", nullptr);
  TPr_Double dbl(-1, u"", nullptr);
  TPr_Byte byte(-1, u"", nullptr);
  TPr_LongInt longInt(-1, u"", nullptr);
  TPr_Boolean boolean(-1, u"", nullptr);
  TPr_Condition condition(-1, u"", nullptr);
  TPr_Cardinal cardinal(-1, u"", nullptr);
  ASSERT_TRUE(dbl.SetValueWithDouble(3.5));
  ASSERT_TRUE(byte.SetValueWithInteger(7));
  ASSERT_TRUE(longInt.SetValueWithInteger(1000));
  ASSERT_TRUE(cardinal.SetValue_Cardinal(9));

  EXPECT_FALSE(smallInt.AssignValue(&dbl));
  EXPECT_TRUE(dbl.AssignValue(&byte));
  EXPECT_EQ(dbl.Value_Double(), 7.0);
  // A refused value still answers true.
  EXPECT_TRUE(byte.AssignValue(&longInt));
  // 1000 is beyond the byte's 255, so the 7 stays, while the small integer below takes the same
  // source value.
  EXPECT_EQ(byte.Value_Byte(), 7);
  EXPECT_TRUE(smallInt.AssignValue(&longInt));
  EXPECT_EQ(smallInt.Value_SmallInt(), 1000);
  EXPECT_FALSE(dbl.AssignValue(&cardinal));
  EXPECT_FALSE(cardinal.AssignValue(&byte));
  EXPECT_FALSE(boolean.AssignValue(&byte));

  // Each transfer starts from opposite values on the two sides, so a transfer that did nothing
  // would be noticed.
  condition.SetValue_Condition(true);
  EXPECT_TRUE(boolean.AssignValue(&condition));
  EXPECT_TRUE(boolean.Value_Boolean());
  boolean.SetValue_Boolean(false);
  EXPECT_TRUE(condition.AssignValue(&boolean));
  EXPECT_FALSE(condition.Value_Condition());
  EXPECT_EQ(condition.GetValueAsString(), u"Nein");
  EXPECT_EQ(cardinal.GetValueAsString(), u"9");
  // -2 means not comparable, and a double gives it even against itself, so it must not be read as
  // less than.
  EXPECT_EQ(dbl.CompareValue(&dbl), -2);
}

TEST(NumberKinds, AssignCopiesDefinitionAndValue) {
  TPropertyList list;
  auto* source = dynamic_cast<TPr_SmallInt*>(list.NewItem(-1, u"Anzahl", TPropertyKind::pkSmallInt));
  ASSERT_TRUE(source->SetAllValuesWithInteger(-5, -10, 10));
  source->SetUnitDefID(-3);
  source->SetFormatDef(4);
  auto* copy = dynamic_cast<TPr_SmallInt*>(list.CopyItem(source));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Value_SmallInt(), -5);
  EXPECT_EQ(copy->MinValue(), -10);
  EXPECT_EQ(copy->UnitDefID(), -3);
  EXPECT_EQ(copy->FormatDef(), 4);
  EXPECT_EQ(copy->Name(), u"Anzahl");
  EXPECT_TRUE(copy->HasProperty_NegativeUnitID());
  // The lookup by name ignores case. The getters do not convert between kinds: asking for a double
  // where the property is a small integer yields 0.0 and not -5.0.
  EXPECT_EQ(list.GetIntegerValueByPropertyName(u"ANZAHL"), -5);
  EXPECT_EQ(list.GetDoubleValueByPropertyName(u"ANZAHL"), 0.0);

  auto* cond = dynamic_cast<TPr_Condition*>(list.NewItem(-3, u"c", TPropertyKind::pkCondition));
  cond->SetConditionTyp(3);
  cond->SetConditionFormat(-8);
  cond->SetValue_Condition(true);
  auto* condCopy = dynamic_cast<TPr_Condition*>(list.CopyItem(cond));
  EXPECT_EQ(condCopy->ConditionTyp(), 3);
  EXPECT_EQ(condCopy->ConditionFormat(), -8);
  EXPECT_TRUE(condCopy->Value_Condition());
}

TEST(NumberKinds, RecordsAfterTheHeader) {
  // Header of a v17 record without name: 46 bytes (tag, kind ... end tag).
  struct Case {
    TPropertyKind Kind;
    const char* ValueHex;
  };
  const Case cases[] = {
      {TPropertyKind::pkByte, "00000000 00000000 07 00 FF"},
      {TPropertyKind::pkSmallInt, "00000000 00000000 0700 0080 FF7F"},
      {TPropertyKind::pkLongInt, "00000000 00000000 07000000 01000080 FFFFFF7F"},
      {TPropertyKind::pkCardinal, "00000000 00000000 07000000 00000000 FFFFFFFF"},
      // 7 as 70000 counts; the limits -9.1E14 and 9.1E14 as counts.
      {TPropertyKind::pkMoney, "00000000 00000000 7011010000000000 0000F2BF364EB681 00000E40C9B1497E"},
      {TPropertyKind::pkBoolean, "01"},
      {TPropertyKind::pkCondition, "01 01 00000000"},
  };
  for (const Case& c : cases) {
    TPropertyList list;
    TPropertyObject* p = list.NewItem(1, u"", c.Kind);
    // The kinds have no common setter, so each cast tries one family and leaves the object alone
    // when it does not fit.
    if (auto* i = dynamic_cast<TPr_CustomNumInteger*>(p)) i->SetValueWithInteger(7);
    if (auto* r = dynamic_cast<TPr_CustomNumReal*>(p)) r->SetValueWithDouble(7);
    if (auto* k = dynamic_cast<TPr_Cardinal*>(p)) k->SetValue_Cardinal(7);
    if (auto* b = dynamic_cast<TPr_Boolean*>(p)) b->SetValue_Boolean(true);
    if (auto* k = dynamic_cast<TPr_Condition*>(p)) k->SetValue_Condition(true);
    TUniMemoryStream stream;
    p->SaveTo_Stream(stream, 17);
    // substr throws when its start lies beyond the end, so a record shorter than its header has to
    // stop the test here.
    ASSERT_GE(stream.Size(), 46u);
    const std::string value = stream.AsString().substr(46);
    EXPECT_EQ(Hex(value), Hex(BytesFromHex(c.ValueHex))) << static_cast<int>(c.Kind);
    // GetSaveSize counts 53 for a nameless header where version 17 writes 46, so it is not the
    // exact stream length. For the byte, with 11 value bytes, it answers 64 while 57 are written.
    EXPECT_EQ(p->GetSaveSize(), 30 + 23 + static_cast<int>(value.size())) << static_cast<int>(c.Kind);
  }
}

// The end of the hex holds unit 5, format 6, the value C8 (200), the minimum 00 and the maximum 64
// (100). SetValueWithInteger would refuse such a value, but loading must accept it and leave the
// change mark clear.
TEST(NumberKinds, LoadTakesValuesUnchecked) {
  // A byte record whose value 200 lies above its stored maximum 100.
  TUniMemoryStream stream(BytesFromHex(
      "01000000 07 0A 01000000 00 00 0000000000000000 0000 00000000 00 0000 00000000 00000000 00000000 00000000 "
      "00000000 08 05000000 06000000 C8 00 64 06"));
  TPropertyList list;
  ASSERT_TRUE(list.LoadFrom_Stream(stream, 17));
  auto* b = dynamic_cast<TPr_Byte*>(list[0]);
  EXPECT_EQ(b->Value_Byte(), 200);
  EXPECT_EQ(b->MaxValue(), 100);
  EXPECT_EQ(b->UnitDefID(), 5);
  EXPECT_EQ(b->FormatDef(), 6);
  EXPECT_FALSE(b->Status_Changed());
}

}  // namespace
}  // namespace korvant
