#include "update/common/UpdateState.h"

#include "persist/PersistFile.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"

namespace korvant {

namespace {

constexpr double cSecondsPerDay = 86'400;

// The state's own fields, no nested objects, no type names.
constexpr TPersistInstanceOptions cStateOptions =
    TPersistInstanceOptions::Create(pidFields, pinExcludeNestedInstances, picNeverCreate, pitNeverSaveType);

TPersistSaveOptions TextOptions(bool aPretty) { return {pscUncompressed, aPretty ? psoPrettyPrint : psoCompact}; }

template <class R>
std::string RecordToJson(const R& aRecord, bool aPretty) {
  TPersist persist;
  std::unique_ptr<TPersistValue> node = persist.FromRecord(&aRecord, TypeOf<R>(), nullptr);
  return TPersist_Json::PrintValue(node.get(), aPretty ? psoPrettyPrint : psoCompact);
}

// The record read from a JSON object text replaces aRecord as a whole; anything else leaves it.
template <class R>
void RecordFromJson(std::string_view aJson, R& aRecord) {
  if (aJson.empty()) return;
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root = TPersist_Json().TryParseJsonObject(aJson, &persist);
  if (!root) return;
  R loaded;
  if (persist.TryToRecord(root.get(), TypeOf<R>(), nullptr, &loaded)) aRecord = loaded;
}

std::filesystem::path StateFile() {
  return UpdateConfig().Paths().UpdateConfigDir + TCustomUpdateConfig::FileName_UpdateState();
}

}  // namespace

// ---- one phase

TUpdateStateItem TUpdateStateItem::Create(std::string_view aJson) {
  TUpdateStateItem item;
  item.LoadFromJson(aJson);
  return item;
}

void TUpdateStateItem::Start() {
  Reset();
  StartTime = UpdateNow();
}

void TUpdateStateItem::Finish(bool aSuccess) {
  EndTime = UpdateNow();
  Error = !aSuccess;
}

bool TUpdateStateItem::IsExpired() const {
  double reference = 0;
  if (IsFinished()) reference = EndTime.Value;
  else if (IsStarted()) reference = StartTime.Value;
  else return false;
  return reference < UpdateNow().Value - cUpdateStateExpirySeconds / cSecondsPerDay;
}

std::string TUpdateStateItem::SaveToJson(bool aPretty) const { return RecordToJson(*this, aPretty); }

void TUpdateStateItem::LoadFromJson(std::string_view aJson) {
  Reset();
  RecordFromJson(aJson, *this);
}

// ---- the state

void TUpdateState::Reset() {
  fFileCheck.Reset();
  fDownload.Reset();
  fInstall.Reset();
  fCanDownload = false;
  fCanInstall = false;
}

std::string TUpdateState::SaveToJson(bool aPretty) const {
  return Object_SaveToJsonString(*this, cStateOptions, TextOptions(aPretty));
}

void TUpdateState::LoadFromJson(std::string_view aJson) {
  Reset();
  if (aJson.empty()) return;
  // A value of the wrong kind leaves its field reset; should the text still make the load
  // raise, the whole state starts over from reset rather than half-read.
  try {
    if (!Object_LoadFromJsonString(TPersist_Json(), aJson, *this, cStateOptions)) Reset();
  } catch (const std::exception&) {
    Reset();
  }
}

void TUpdateState::Save(const TUpdateState& aUpdateState) {
  // Only the service reads it.
  SaveBytesToFileAtomic(StateFile(), aUpdateState.SaveToJson(true), 0600);
}

void TUpdateState::Load(TUpdateState& aUpdateState) {
  std::string text;
  try {
    text = LoadStringFromFile(StateFile());
  } catch (const std::exception&) {
    text.clear();  // an unreadable file counts as none
  }
  aUpdateState.LoadFromJson(text);
}

// ---- progress

TUpdateProgress TUpdateProgress::Create(std::string_view aJson) {
  TUpdateProgress progress;
  progress.LoadFromJson(aJson);
  return progress;
}

std::string TUpdateProgress::SaveToJson(bool aPretty) const { return RecordToJson(*this, aPretty); }

void TUpdateProgress::LoadFromJson(std::string_view aJson) {
  Reset();
  RecordFromJson(aJson, *this);
}

}  // namespace korvant
