#pragma once
// The base of the design program's data module: the catalogue connection, the user's settings,
// the skin name of the user interface and the change queue through which every edit reports
// its numeric change tag. A plain object; the program creates it before any window.

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/DuebelDBConnector.h"
#include "catalog/NotifyChangeManager.h"
#include "persist/KorvantRegistry.h"

namespace korvant {

class TdmKorvant {
 public:
  static constexpr const char* cSkinName = "KorvantSkin";

  // The connection is pointed at the catalogue file but not opened here.
  explicit TdmKorvant(const std::string& aDbFile);
  virtual ~TdmKorvant() = default;
  TdmKorvant(const TdmKorvant&) = delete;
  TdmKorvant& operator=(const TdmKorvant&) = delete;

  TDBConnection& DbConnection() { return FDbConnection; }
  const std::string& SkinName() const { return FSkinName; }
  TKorvantRegistry& Registry() { return *FRegistry; }

  bool ProjectChanged() const { return FProjectChanged; }
  void SetProjectChanged(bool aValue) { FProjectChanged = aValue; }
  const std::string& ProjectFilePath() const { return FProjectFilePath; }
  void SetProjectFilePath(std::string aValue) { FProjectFilePath = std::move(aValue); }

  // The handler every drained tag is passed to.
  void SetOnParameterChange(TNotifyChange aHandler) { FChangeManager->SetOnChange(std::move(aHandler)); }
  // Queues the tag as a user action (a tag already waiting is queued again) and drains the
  // queue unless a drain is running; a tag reported from inside the handler is handled after
  // the current one.
  void AddParameterChange(std::int32_t aTag) { FChangeManager->QueueNotifyChange(aTag, true, false); }

 protected:
  TNotifyChangeManager& ChangeManager() { return *FChangeManager; }

 private:
  std::string FSkinName = cSkinName;
  TDBConnection FDbConnection;
  // Freed after the change queue: declared before it.
  std::unique_ptr<TKorvantRegistry> FRegistry;
  std::unique_ptr<TNotifyChangeManager> FChangeManager;
  bool FProjectChanged = false;
  std::string FProjectFilePath;
};

}  // namespace korvant
