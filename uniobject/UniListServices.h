#pragma once
// Process-wide settings and free routines shared by every class of the universal object
// framework: the reporting rule (message or exception), the message routine, index and version
// checks, value-limit checks, range tests, kind names, the access test and comparisons.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "core/EnumSet.h"
#include "core/ValueTypes.h"

namespace korvant {

// ----- Exceptions -------------------------------------------------------------------------------

class EUniListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EUniListIndexError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};
class EUniListReadError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};
class EUniListVersionError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};
class EUniListWriteError : public EUniListError {
 public:
  using EUniListError::EUniListError;
};

// ----- Enumerations -------------------------------------------------------------------------------

#define KORVANT_TACCESSKIND(X) \
  X(akNavigate) X(akRead) X(akWrite) X(akCreate) X(akPositionChange) X(akDelete) X(akEditAccess) X(akExecute) X(akAll)
KORVANT_DEFINE_ENUM(TAccessKind, std::uint8_t, KORVANT_TACCESSKIND);

#define KORVANT_TUNILISTSTATUS(X) X(lsReady) X(lsSaving) X(lsLoading) X(lsUpdating) X(lsDestroying) X(lsCreating)
KORVANT_DEFINE_ENUM(TUniListStatus, std::uint8_t, KORVANT_TUNILISTSTATUS);

#define KORVANT_TCOMPRESSMODE(X) X(Good) X(Fast) X(Auto)
KORVANT_DEFINE_ENUM(TCompressMode, std::uint8_t, KORVANT_TCOMPRESSMODE);

// The message dialog's kinds, buttons and answers, as the framework's messages use them.
#define KORVANT_TMSGDLGTYPE(X) X(mtWarning) X(mtError) X(mtInformation) X(mtConfirmation) X(mtCustom)
KORVANT_DEFINE_ENUM(TMsgDlgType, std::uint8_t, KORVANT_TMSGDLGTYPE);

#define KORVANT_TMSGDLGBTN(X) \
  X(mbYes) X(mbNo) X(mbOK) X(mbCancel) X(mbAbort) X(mbRetry) X(mbIgnore) X(mbAll) X(mbNoToAll) X(mbYesToAll) X(mbHelp)
KORVANT_DEFINE_ENUM(TMsgDlgBtn, std::uint8_t, KORVANT_TMSGDLGBTN);
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Answers of a message: the dialog's modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// ----- Settings -----------------------------------------------------------------------------------

using TUniListMessageHook =
    std::function<int(const std::string& aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, int aHelpCtx)>;

// The framework's process-wide settings, set once at start-up and read everywhere.
struct TUniListSettings {
  bool UniListErrorsAsMessages = true;
  bool UniListIndexErrorsAsMessages = true;
  bool UniListAskQuestions = true;
  TCompressMode UniListPackerMode = TCompressMode::Fast;
  TAccessKind UniListMaxAccessKind = TAccessKind::akAll;
  TUniListMessageHook UniListMessageHook;
};

TUniListSettings& UniListSettings();

// Replaces the settings for the lifetime of the scope (tests); restores them afterwards.
class TUniListSettingsScope {
 public:
  explicit TUniListSettingsScope(TUniListSettings aSettings);
  ~TUniListSettingsScope();
  TUniListSettingsScope(const TUniListSettingsScope&) = delete;
  TUniListSettingsScope& operator=(const TUniListSettingsScope&) = delete;

 private:
  TUniListSettings FSaved;
};

// ----- Messages and the reporting rule ---------------------------------------------------------

// Passes the message to UniListMessageHook and answers its result (0 when the hook throws).
// Without a hook the text goes to stderr: a question (with a No button) is answered No, so that
// nothing a question offers to delete is deleted; anything else is answered OK. Never throws.
int ShowUniListMessage(const std::string& aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, int aHelpCtx);

// An error shown as dialog kind error with OK, a warning as kind warning with OK.
void ShowUniListError(const std::string& aMsg);
void ShowUniListWarning(const std::string& aMsg);

// The reporting rule: shows aMsg as an error while UniListErrorsAsMessages is set, else raises E.
template <class E>
void ReportUniListError(const std::string& aMsg) {
  if (UniListSettings().UniListErrorsAsMessages) {
    ShowUniListError(aMsg);
    return;
  }
  throw E(aMsg);
}

// ----- Checks -------------------------------------------------------------------------------------

inline constexpr int cCurrentUniListVersion = 17;

bool CheckListIndex(int aIndex, int aMaxIndex);
bool CheckSaveVersion(int& aVersion);
// True when the file exists and its mode has no write bit (so the rule holds under root too).
bool IsFileReadOnly(const std::string& aFileName);
// Whether a stored day count is finite and lies in the years 1 to 9999, so that it has a date
// text; values read from files are taken unchecked and may lie anywhere.
bool IsDateTextRange(double aValue);
// ValueKind 1 date, 2 time, 3 date and time, anything else a number with three decimals. Dates
// and times outside the date text range show the number.
bool CheckMinValue(int aValueKind, double aNewValue, double aMinValue);
bool CheckMaxValue(int aValueKind, double aNewValue, double aMaxValue);

bool IsByteRange(double aValue);
bool IsSmallIntRange(double aValue);
bool IsSingleRange(double aValue);
bool IsCurrencyRange(double aValue);

// The time of day without its milliseconds (the date is lost); the date-time without them.
void TimeWithoutMSec(TDateTime& aValue);
void DateTimeWithoutMSec(TDateTime& aValue);

std::string BoolToJaNein(bool aValue);
// The kind's identifier for the kind byte, its top bit ignored; empty for 26 and beyond 31.
std::string PropertyKindName(std::uint8_t aKind);
// 5, 10, 20, 35, 50, 75, 100 for the fixed-length text kinds 1 to 7 (top bit ignored), else 0.
int CharNLength(std::uint8_t aKind);
bool IsAccessAllowed(TAccessKind aAccessKind, std::int32_t aSecurityValue);

// 0 when |A - B| < 1E-15, 1 when A > B, else -1.
int CompareDoubleValues(double aA, double aB);

// Latin-1 lower case of one code unit: A-Z and À-Þ without the multiplication sign.
char16_t LowerCaseLatin1(char16_t aUnit);

// The framework's one text comparison: letters folded by Latin-1 case rules first, the code
// units deciding a tie, so "a" and "A" differ but sort next to each other. <0, 0, >0.
int CompareUniText(std::u16string_view aA, std::u16string_view aB);
// Equality with Latin-1 case folding ("Ä" equals "ä"), for name tests that ignore case.
bool SameUniTextIgnoreCase(std::u16string_view aA, std::u16string_view aB);

}  // namespace korvant
