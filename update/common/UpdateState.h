#pragma once
// The service's short memory of the three phases of an update (file check, download, install)
// in "update.state.json" of the update configuration folder, and the progress it reports while
// a phase runs. Both travel as compact JSON in the state and progress messages; progress is
// never stored.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "core/ValueTypes.h"
#include "persist/PersistDeclare.h"

namespace korvant {

#define KORVANT_TUPDATESTATUS(X) \
  X(usIdle) X(usFileChecking) X(usDownloading) X(usInstalling) X(usError) X(usErrorTransient)
KORVANT_DEFINE_ENUM(TUpdateStatus, std::uint8_t, KORVANT_TUPDATESTATUS);
KORVANT_PERSIST_ENUM(UpdateState, TUpdateStatus);

// A phase older than this (36 hours) no longer counts: its result is stale, or it hung.
inline constexpr double cUpdateStateExpirySeconds = 129'600;

// One phase: when it last started and ended (0 = never) and whether that end was a failure.
struct TUpdateStateItem {
  TDateTime StartTime;
  TDateTime EndTime;
  bool Error = false;

  static TUpdateStateItem Create(std::string_view aJson);
  void Reset() { *this = {}; }
  // Reset, then started now.
  void Start();
  // Ended now; the start stays.
  void Finish(bool aSuccess);
  bool IsStarted() const { return StartTime.Value > 0; }
  // Ended without failure: a failed phase is never finished.
  bool IsFinished() const { return EndTime.Value > 0 && !Error; }
  // The end of a finished phase, else the start of a started one, lies more than 36 hours back.
  bool IsExpired() const;
  bool IsFinishedAndNotExpired() const { return IsFinished() && !IsExpired(); }
  std::string SaveToJson(bool aPretty) const;
  // Reset; a text that is a JSON object then replaces the whole record (missing keys 0/false).
  void LoadFromJson(std::string_view aJson);

  friend bool operator==(const TUpdateStateItem&, const TUpdateStateItem&) = default;
};
KORVANT_PERSIST_RECORD(UpdateState, TUpdateStateItem, StartTime, EndTime, Error);

class TUpdateState {
 public:
  virtual ~TUpdateState() = default;

  const TUpdateStateItem& FileCheck() const { return fFileCheck; }
  const TUpdateStateItem& Download() const { return fDownload; }
  const TUpdateStateItem& Install() const { return fInstall; }
  // The service's phases change their items in place.
  TUpdateStateItem& FileCheck() { return fFileCheck; }
  TUpdateStateItem& Download() { return fDownload; }
  TUpdateStateItem& Install() { return fInstall; }
  bool CanDownload() const { return fCanDownload; }
  void SetCanDownload(bool aValue) { fCanDownload = aValue; }
  bool CanInstall() const { return fCanInstall; }
  void SetCanInstall(bool aValue) { fCanInstall = aValue; }

  void Reset();
  // Every field under its own name, no type names.
  std::string SaveToJson(bool aPretty) const;
  // Reset; then the keys present in a JSON object text (missing keys keep their reset values).
  void LoadFromJson(std::string_view aJson);

  // The state file of the update configuration folder, pretty-printed; Save raises when it
  // cannot be written, Load gives the reset state for a missing or unreadable file.
  static void Save(const TUpdateState& aUpdateState);
  static void Load(TUpdateState& aUpdateState);

 private:
  // The persistence declaration below names the fields.
  friend void KorvantPersistRegister_TUpdateState();

  TUpdateStateItem fFileCheck;
  TUpdateStateItem fDownload;
  TUpdateStateItem fInstall;
  bool fCanDownload = false;
  bool fCanInstall = false;
};
KORVANT_PERSIST_CLASS(UpdateState, TUpdateState, void, fFileCheck, fDownload, fInstall, fCanDownload, fCanInstall);

// What the service is doing and how far it got.
struct TUpdateProgress {
  TUpdateStatus CurrentAction = TUpdateStatus::usIdle;
  std::int32_t FilesDone = 0;
  std::int32_t FilesTotal = 0;
  std::int64_t BytesDone = 0;
  std::int64_t BytesTotal = 0;

  static TUpdateProgress Create(std::string_view aJson);
  void Reset() { *this = {}; }
  std::string SaveToJson(bool aPretty) const;
  // Reset; a text that is a JSON object then replaces the whole record.
  void LoadFromJson(std::string_view aJson);

  friend bool operator==(const TUpdateProgress&, const TUpdateProgress&) = default;
};
KORVANT_PERSIST_RECORD(UpdateState, TUpdateProgress, CurrentAction, FilesDone, FilesTotal, BytesDone, BytesTotal);

}  // namespace korvant
