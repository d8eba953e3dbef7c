/*
 * Holds an update manifest in memory as channels that each own a list of modules, and reads and
 * writes it as JSON. Loading parses to a local root, then LoadFromNode clears the manifest and
 * fills it node by node; saving goes the other way through BuildTree. Missing or unusable values
 * become empty texts or zeros, while a missing channel or module array makes the load report
 * false. The path methods at the end rewrite the manifest file of each module in place, through
 * one shared walk. A new channel field has to be added to Clear, Assign, LoadFromNode and
 * BuildTree alike.
 */
#include "update/common/UpdateManifest.h"

#include <cmath>
#include <limits>

#include "core/TextUtils.h"
#include "persist/xPers.h"
#include "persist/xPersBackendJson.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace {

std::string StringOf(const TPersistValue_Object& aNode, std::string_view aKey) {
  const TPersistValue_String* value = aNode.Get_String(aKey);
  return value != nullptr ? value->Value() : std::string();
}

// The version text as the version parser reads it; any other JSON value or an empty text
// leaves 0.0.0.0.
TFileVersion VersionOf(const TPersistValue_Object& aNode, std::string_view aKey) {
  TFileVersion version;
  if (const TPersistValue_String* value = aNode.Get_String(aKey); value != nullptr) version.Update(value->Value());
  return version;
}

// A whole number in the int32 range; anything else leaves 0.
std::int32_t Int32Of(const TPersistValue_Object& aNode, std::string_view aKey) {
  const TPersistValue_Number* value = aNode.Get_Number(aKey);
  if (value == nullptr) return 0;
  const double d = value->Value();
  // The checks must come before the cast, because converting a double outside the int32 range is
  // undefined behaviour. Both limits are exactly representable as double, so the comparison is
  // exact: 3.0 gives 3, while 2.5 and 2147483648 give 0.
  if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min() ||
      d > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(d);
}

}  // namespace

std::string TUpdateModule::GetDescription() const {
  std::string text = Name + " (";
  // The type is left out when empty: a module "core" with manifest "core.json" reads "core
  // (Manifest: core.json)", and with type "app" it reads "core (Type: app, Manifest: core.json)".
  if (!Typ.empty()) text += "Type: " + Typ + ", ";
  return text + "Manifest: " + ManifestFile + ")";
}

void TUpdateModuleList::Assign(const TUpdateModuleList& aSource) {
  // Assigning a list to itself must stop here, since Clear would destroy the modules about to be
  // copied.
  if (&aSource == this) return;
  Clear();
  for (const TUpdateModule* module : aSource) New()->Assign(*module);
}

void TUpdateChannel::Clear() {
  Name.clear();
  SubPath.clear();
  Typ.clear();
  Timestamp.clear();
  Version.Clear();
  EulaVersion = 0;
  fModuleList.Clear();
}

void TUpdateChannel::Assign(const TUpdateChannel& aSource) {
  if (&aSource == this) return;
  Name = aSource.Name;
  SubPath = aSource.SubPath;
  Typ = aSource.Typ;
  Timestamp = aSource.Timestamp;
  Version = aSource.Version;
  EulaVersion = aSource.EulaVersion;
  // The modules are copied by the list's own Assign, so the two channels share no module objects.
  fModuleList.Assign(aSource.fModuleList);
}

std::string TUpdateChannel::GetDescription() const {
  std::string text = Name + " (";
  if (!SubPath.empty()) text += "SubPath: " + SubPath + ", ";
  if (!Typ.empty()) text += "Type: " + Typ + ", ";
  if (!Timestamp.empty()) text += "Timestamp: " + Timestamp + ", ";
  // Version and EULA version are printed even when they are zero, unlike the optional texts above.
  text += "Version: " + Version.AsString() + ", ";
  return text + "EulaVersion: " + std::to_string(EulaVersion) + ")";
}

void TUpdateChannelList::Assign(const TUpdateChannelList& aSource) {
  if (&aSource == this) return;
  Clear();
  for (const TUpdateChannel* channel : aSource) New()->Assign(*channel);
}

// With duplicate names the first channel in list order wins. The result points at the list's own
// entry, not a copy, so changes through it change the manifest; nullptr means no match.
TUpdateChannel* TUpdateChannelList::GetByName(std::string_view aChannelName) const {
  for (TUpdateChannel* channel : *this)
    if (SameTextAscii(channel->Name, aChannelName)) return channel;
  return nullptr;
}

void TUpdateMetaManifest::Clear() {
  Name.clear();
  fChannelList.Clear();
}

void TUpdateMetaManifest::Assign(const TUpdateMetaManifest& aSource) {
  if (&aSource == this) return;
  Name = aSource.Name;
  fChannelList.Assign(aSource.fChannelList);
}

// False has two meanings: if parsing failed the manifest is unchanged, but if LoadFromNode found
// an array missing the manifest already holds what could be read. Exceptions are not caught here
// and reach the caller.
bool TUpdateMetaManifest::LoadFromFile(const std::filesystem::path& aFile) {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root;
  if (!TPersist_Json().PersistObject_LoadFromFile(aFile, &persist, root) || !root) return false;
  return LoadFromNode(*root);
}

bool TUpdateMetaManifest::LoadFromJsonString(std::string_view aJsonString) {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> root;
  if (!TPersist_Json().PersistObject_LoadFromJsonString(aJsonString, &persist, root) || !root) return false;
  return LoadFromNode(*root);
}

bool TUpdateMetaManifest::LoadFromNode(const TPersistValue_Object& aRoot) {
  // Old content goes first, so nothing of an earlier manifest mixes with the new one, even when
  // the result is false.
  Clear();
  Name = StringOf(aRoot, "name");
  const TPersistValue_Array* channels = aRoot.Get_Array("channels");
  // Only the name is set at this point. An array that is present but empty is accepted and gives
  // true with no channels.
  if (channels == nullptr) return false;
  bool complete = true;
  for (const TPersistValue_Object* node : channels->GetAll_Object()) {
    TUpdateChannel* channel = fChannelList.New();
    channel->Name = StringOf(*node, "name");
    channel->SubPath = StringOf(*node, "subpath");
    channel->Typ = StringOf(*node, "type");
    channel->Timestamp = StringOf(*node, "timestamp");
    channel->Version = VersionOf(*node, "version");
    channel->EulaVersion = Int32Of(*node, "eula-version");
    const TPersistValue_Array* modules = node->Get_Array("modules");
    if (modules == nullptr) {
      // The channel stays in the list with its fields but without modules, and the remaining
      // channels are still read; only the final result records the gap.
      complete = false;
      continue;
    }
    for (const TPersistValue_Object* moduleNode : modules->GetAll_Object()) {
      TUpdateModule* module = channel->Modules().New();
      module->Name = StringOf(*moduleNode, "name");
      module->Typ = StringOf(*moduleNode, "type");
      module->ManifestFile = StringOf(*moduleNode, "manifest");
    }
  }
  return complete;
}

namespace {

// Empty texts, zeros and empty module lists are written too. The arrays matter most: a channel
// saved without its "modules" array would make the next load report an incomplete manifest.
void BuildTree(const TUpdateMetaManifest& aManifest, TPersistValue_Object& aRoot) {
  aRoot.Add_String("name", aManifest.Name);
  TPersistValue_Array* channels = aRoot.Add_Array("channels");
  for (const TUpdateChannel* channel : aManifest.Channels()) {
    TPersistValue_Object* node = channels->Add_Object();
    node->Add_String("name", channel->Name);
    node->Add_String("subpath", channel->SubPath);
    node->Add_String("type", channel->Typ);
    node->Add_String("timestamp", channel->Timestamp);
    node->Add_String("version", channel->Version.AsString());
    // Every int32 value fits a double exactly, so the number passes the whole-number and range
    // checks in Int32Of when read back.
    node->Add_Number("eula-version", channel->EulaVersion);
    TPersistValue_Array* modules = node->Add_Array("modules");
    for (const TUpdateModule* module : channel->Modules()) {
      TPersistValue_Object* moduleNode = modules->Add_Object();
      moduleNode->Add_String("name", module->Name);
      moduleNode->Add_String("type", module->Typ);
      moduleNode->Add_String("manifest", module->ManifestFile);
    }
  }
}

}  // namespace

void TUpdateMetaManifest::SaveToFile(const std::filesystem::path& aFile) const {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  BuildTree(*this, *root);
  TPersist_Json::PersistObject_SaveToFile(root, aFile, {pscUncompressed, psoPrettyPrint});
}

std::string TUpdateMetaManifest::SaveToJsonString(bool aPretty) const {
  TPersist persist;
  TPersistValue_Object* root = persist.CreateRootObject();
  BuildTree(*this, *root);
  return TPersist_Json::PersistObject_SaveToJsonString(root, {pscUncompressed, aPretty ? psoPrettyPrint : psoCompact});
}

// The template is defined here rather than in a header, so only code in this source file can
// instantiate it with a new lambda. The action is called once per module and gets a mutable
// reference; it is not forwarded, because it is used repeatedly.
template <class F>
void TUpdateMetaManifest::ForEachModule(F&& aAction) {
  for (TUpdateChannel* channel : fChannelList)
    for (TUpdateModule* module : channel->Modules()) aAction(*module);
}

void TUpdateMetaManifest::DropPaths() {
  ForEachModule([](TUpdateModule& m) {
    // Both separators: a feed written on Windows may use backslashes.
    const auto cut = m.ManifestFile.find_last_of("/\\");
    // For "sub/core.json" the last separator is at index 3, so four characters go and "core.json"
    // remains. A name without a separator stays as it is, and one that ends in a separator becomes
    // empty. The removed folder is not kept anywhere, so the path methods below cannot bring it
    // back.
    if (cut != std::string::npos) m.ManifestFile.erase(0, cut + 1);
  });
}

void TUpdateMetaManifest::MakePathsAbsolute(std::string_view aBasePath) {
  // The base path is captured by reference, which is sound because the walk finishes before this
  // method returns.
  ForEachModule([&](TUpdateModule& m) { m.ManifestFile = TUpdateUtils::MakePathAbsolute(aBasePath, m.ManifestFile); });
}

void TUpdateMetaManifest::MakePathsRelative(std::string_view aBasePath) {
  ForEachModule([&](TUpdateModule& m) { m.ManifestFile = TUpdateUtils::MakePathRelative(aBasePath, m.ManifestFile); });
}

}  // namespace korvant
