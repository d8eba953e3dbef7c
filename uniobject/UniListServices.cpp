/*
 * Gives the list code its shared settings, its messages and the small checks, range tests and text
 * comparisons used around it. The settings are one process-wide object: they decide whether a bad
 * index throws or shows a message, whether limit warnings appear and which access kinds pass.
 * Messages go through ShowUniListMessage, which calls the hook from the settings or writes to
 * standard error. The checks answer false for a refused value and leave it to the caller to drop
 * it.
 */
#include "uniobject/UniListServices.h"

#include "core/TextUtils.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <iostream>

#include <fmt/format.h>

#include "core/DateTimeUtils.h"
#include "core/FormatSettings.h"
#include "core/UnitFormat.h"

namespace korvant {

// The object is created on the first call, so it is ready even for code that runs during static
// initialisation. Callers get a reference, and a change is seen everywhere.
TUniListSettings& UniListSettings() {
  static TUniListSettings settings;
  return settings;
}

// The old settings are saved in the initialiser list, before the body overwrites them. Nested
// scopes must end in reverse order, or an older state is put back too late.
TUniListSettingsScope::TUniListSettingsScope(TUniListSettings aSettings) : FSaved(UniListSettings()) {
  UniListSettings() = std::move(aSettings);
}

TUniListSettingsScope::~TUniListSettingsScope() { UniListSettings() = std::move(FSaved); }

int ShowUniListMessage(const std::string& aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, int aHelpCtx) {
  try {
    const auto& hook = UniListSettings().UniListMessageHook;
    if (hook) return hook(aMsg, aDlgType, aButtons, aHelpCtx);
    std::cerr << EnumToName(aDlgType) << ": " << aMsg << '\n';
    // Without a hook nobody can answer, so a question that offers No is answered with No and
    // anything else with OK.
    return aButtons.Contains(TMsgDlgBtn::mbNo) ? mrNo : mrOk;
  } catch (...) {
    // An exception from the hook ends here as answer 0, so showing a message cannot break off the
    // operation that reported it.
    return 0;
  }
}

void ShowUniListError(const std::string& aMsg) {
  ShowUniListMessage(aMsg, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
}

void ShowUniListWarning(const std::string& aMsg) {
  ShowUniListMessage(aMsg, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
}

// aMaxIndex is itself allowed. For an empty list it is -1, which refuses every index.
bool CheckListIndex(int aIndex, int aMaxIndex) {
  if (aIndex >= 0 && aIndex <= aMaxIndex) return true;
  const std::string msg = fmt::format(
      "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: {}, Maximal möglicher Wert: {}", aIndex,
      aMaxIndex);
  if (!UniListSettings().UniListIndexErrorsAsMessages) throw EUniListIndexError(msg);
  ShowUniListError(msg);
  return false;
}

bool CheckSaveVersion(int& aVersion) {
  // The caller's variable is changed too, so after the call it holds the version actually meant
  // and not 0.
  if (aVersion == 0) aVersion = cCurrentUniListVersion;
  if (aVersion >= 15 && aVersion <= cCurrentUniListVersion) return true;
  ReportUniListError<EUniListWriteError>(fmt::format(
      "Die angegebene Version {}, unter der die Liste gespeichert werden soll, wird nicht unterstützt.", aVersion));
  return false;
}

bool IsFileReadOnly(const std::string& aFileName) {
  struct stat info {};
  // An empty name or a file that cannot be queried counts as not read-only, so a file yet to be
  // created passes.
  if (aFileName.empty() || ::stat(aFileName.c_str(), &info) != 0) return false;
  // One write bit for owner, group or others is enough to count as writable: mode 0444 gives true,
  // 0464 gives false. The rights of the running process are not considered.
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool IsDateTextRange(double aValue) {
  // 1 January 0001 and the day after 31 December 9999 as day counts.
  constexpr double cFirstTextDay = -693593.0;
  constexpr double cEndTextDay = 2958466.0;
  // The upper end is exclusive, so that every time on the last day fits: 2958465.75 passes,
  // 2958466 does not.
  return std::isfinite(aValue) && aValue >= cFirstTextDay && aValue < cEndTextDay;
}

namespace {

std::string ValueText(int aValueKind, double aValue) {
  const bool pointInTime = aValueKind >= 1 && aValueKind <= 3;
  // Day counts outside the calendar range are shown as plain numbers, so the date functions never
  // receive them.
  if (pointInTime && !IsDateTextRange(aValue)) return FormatGeneral(aValue);
  switch (aValueKind) {
    case 1: return DateToStr(aValue);
    case 2: return TimeToStr(aValue);
    case 3: return DateTimeToStr(aValue);
    default: return FormatFixed(aValue, 3);
  }
}

void WarnLimit(const char* aPattern, int aValueKind, double aNewValue, double aLimit) {
  // This silences the warning only; the check that called it still refuses the value.
  if (!UniListSettings().UniListAskQuestions) return;
  ShowUniListWarning(fmt::format(fmt::runtime(aPattern), ValueText(aValueKind, aNewValue), ValueText(aValueKind, aLimit)));
}

}  // namespace

bool CheckMinValue(int aValueKind, double aNewValue, double aMinValue) {
  // The limit itself is accepted. A NaN fails this comparison and is refused, here and in
  // CheckMaxValue.
  if (aNewValue >= aMinValue) return true;
  WarnLimit("Der neue Wert ({}) ist kleiner als der minimal erforderliche Wert von {}. Der Wert wird nicht übernommen.",
            aValueKind, aNewValue, aMinValue);
  return false;
}

bool CheckMaxValue(int aValueKind, double aNewValue, double aMaxValue) {
  if (aNewValue <= aMaxValue) return true;
  WarnLimit("Der neue Wert ({}) ist größer als der maximal zulässige Wert von {}. Der Wert wird nicht übernommen.",
            aValueKind, aNewValue, aMaxValue);
  return false;
}

// These tests look at the range alone: 254.5 passes although it is no whole number, 255.5 does
// not. A NaN fails them all.
bool IsByteRange(double aValue) { return aValue >= 0 && aValue <= 255; }
bool IsSmallIntRange(double aValue) { return aValue >= -32768 && aValue <= 32767; }
// The lower bound is not the negated upper one; kept as the stored kinds expect it.
bool IsSingleRange(double aValue) { return aValue >= -3.3E38 && aValue <= 3.4E38; }
bool IsCurrencyRange(double aValue) {
  return aValue >= -922337203685477.5807 && aValue <= 922337203685477.5807;
}

namespace {

// Whole seconds of the time of day held in the fraction of a day count.
double TimeOfDayWithoutMSec(double aValue) {
  const double fraction = std::fabs(aValue - std::trunc(aValue));
  // Rounding to milliseconds first absorbs the binary error of the fraction. The division then
  // drops the rest: 43,200,700 ms gives 43,200 s, which is 0.5 of a day.
  const auto ms = static_cast<std::int64_t>(std::nearbyint(fraction * static_cast<double>(cMSecsPerDay)));
  const std::int64_t seconds = (ms / 1000) % 86'400;
  return static_cast<double>(seconds * 1000) / static_cast<double>(cMSecsPerDay);
}

}  // namespace

// The date part is dropped as well, and the sign with it: both 2.25 and -2.25 become 0.25.
void TimeWithoutMSec(TDateTime& aValue) {
  if (!std::isfinite(aValue.Value)) return;
  aValue.Value = TimeOfDayWithoutMSec(aValue.Value);
}

// Keeps the date. For -1.25 the date is -1 and the time 0.25; subtracting gives -1.25 again, while
// adding would give -0.75.
void DateTimeWithoutMSec(TDateTime& aValue) {
  if (!std::isfinite(aValue.Value)) return;
  const double date = std::trunc(aValue.Value);
  const double time = TimeOfDayWithoutMSec(aValue.Value);
  // Before 30 December 1899 the time of day counts away from zero.
  aValue.Value = aValue.Value < 0 ? date - time : date + time;
}

std::string BoolToJaNein(bool aValue) { return aValue ? "Ja" : "Nein"; }

std::string PropertyKindName(std::uint8_t aKind) {
  static constexpr std::array<const char*, 32> names = {
      "pkText",     "pkChar5",   "pkChar10",    "pkChar20",   "pkChar35",      "pkChar50",   "pkChar75",
      "pkChar100",  "pkDate",    "pkTime",      "pkByte",     "pkSmallInt",    "pkLongInt",  "pkSingle",
      "pkDouble",   "pkMoney",   "pkBoolean",   "pkLink",     "pkImage",       "pkTable",    "pkChoose",
      "pkStream",   "pkError",   "pkGraphicLink", "pkZOLTUser", "pkMultiBit",  "",           "pkDateTime",
      "pkCondition", "pkCardinal", "pkMultiList", "pkWideString"};
  // The top bit is not part of the kind: 0x88 is looked up as 8 and gives "pkDate". Position 26
  // and kinds past the table give an empty string.
  const std::size_t kind = aKind & 0x7Fu;
  return kind < names.size() ? names[kind] : "";
}

int CharNLength(std::uint8_t aKind) {
  static constexpr std::array<int, 8> lengths = {0, 5, 10, 20, 35, 50, 75, 100};
  // The top bit is masked here too, so 0x83 is kind 3 with length 20. Kinds without a fixed length
  // give 0.
  const int kind = aKind & 0x7F;
  return kind < 8 ? lengths[static_cast<std::size_t>(kind)] : 0;
}

// Execution is exempt from the maximum access kind but still needs its own bit. Each kind owns the
// bit at its ordinal, so a kind with ordinal 2 is granted by 4 or 6 but not by 3.
bool IsAccessAllowed(TAccessKind aAccessKind, std::int32_t aSecurityValue) {
  const bool kindAccepted =
      aAccessKind == TAccessKind::akExecute || aAccessKind <= UniListSettings().UniListMaxAccessKind;
  const auto bit = static_cast<std::uint32_t>(EnumOrdinal(aAccessKind));
  return kindAccepted && ((static_cast<std::uint32_t>(aSecurityValue) >> bit) & 1u) != 0;
}

int CompareDoubleValues(double aA, double aB) {
  // The tolerance is absolute, so it matters for small values only: from 8 upwards neighbouring
  // doubles lie further apart than this.
  if (std::fabs(aA - aB) < 1E-15) return 0;
  return aA > aB ? 1 : -1;
}

char16_t LowerCaseLatin1(char16_t aUnit) { return LowerCaseLatin1Unit(aUnit); }

namespace {

// Orders by folded code units, not by language rules. When one text is the beginning of the other,
// the shorter comes first.
int CompareFolded(std::u16string_view aA, std::u16string_view aB) {
  const std::size_t n = std::min(aA.size(), aB.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t a = LowerCaseLatin1(aA[i]);
    const char16_t b = LowerCaseLatin1(aB[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (aA.size() == aB.size()) return 0;
  return aA.size() < aB.size() ? -1 : 1;
}

}  // namespace

int CompareUniText(std::u16string_view aA, std::u16string_view aB) {
  // Case decides only between texts that are otherwise equal: "ABC" against "abc" folds to 0 and
  // then gives -1, since A has the lower code. Thus 0 means identical texts, and sorting has a
  // fixed order for spellings that differ in case.
  if (const int folded = CompareFolded(aA, aB); folded != 0) return folded;
  const int raw = aA.compare(aB);
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

// Uses the folded step alone, so "ABC" and "abc" are the same here although CompareUniText tells
// them apart.
bool SameUniTextIgnoreCase(std::u16string_view aA, std::u16string_view aB) { return CompareFolded(aA, aB) == 0; }

}  // namespace korvant
