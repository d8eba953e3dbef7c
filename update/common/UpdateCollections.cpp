/*
 * Holds an update script in memory as a tree of items and moves it to and from XML. Objects
 * publish a table of named properties whose getters and setters are bound to their own fields; the
 * mapper matches this table with the XML elements and recurses through objects and collections.
 * Loading checks the text first, then builds the tree and strips the parts an item does not need;
 * saving strips before it writes. Refused markup, unreadable values and too deep nesting end in
 * EUpdateScriptError.
 */
#include "update/common/UpdateCollections.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

#include "core/FormatText.h"
#include "core/MergeSort.h"
#include "core/TextUtils.h"
#include "persist/PersistFile.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace {

namespace fs = std::filesystem;

// Takes an optional minus and decimal digits, nothing else: "-5" gives -5, while "+5", " 5", "5x"
// and an empty text throw. So does 2147483648, which is one above the range of the type. aName
// only serves the error message.
std::int32_t ParseScriptInt32(const std::string& aText, std::string_view aName) {
  std::int32_t value = 0;
  const char* first = aText.data();
  const char* last = aText.data() + aText.size();
  const bool digitsOnly = !aText.empty() && (aText[0] == '-' ? aText.size() > 1 : true) &&
                          aText.find_first_not_of("0123456789", aText[0] == '-' ? 1 : 0) == std::string::npos;
  const auto [end, error] = std::from_chars(first, last, value);
  if (!digitsOnly || error != std::errc() || end != last)
    throw EUpdateScriptError(Format("\"%s\" is no valid integer for \"%s\"", {aText, std::string(aName)}));
  return value;
}

bool ParseScriptBoolean(const std::string& aText, std::string_view aName) {
  if (SameTextAscii(aText, "True")) return true;
  if (SameTextAscii(aText, "False")) return false;
  throw EUpdateScriptError(Format("\"%s\" is no valid Boolean for \"%s\"", {aText, std::string(aName)}));
}

// The getter and setter hold a reference to the field, not a copy. A property table must therefore
// not outlive the object that built it, nor be used after that object has moved.
TXmlProperty TextProperty(std::string aName, std::string& aField) {
  TXmlProperty p{std::move(aName), TXmlPropertyKind::pkText, {}, {}, {}, {}};
  p.Get = [&aField] { return aField; };
  p.Set = [&aField](const std::string& v) { aField = v; };
  return p;
}

// aName is copied into the property, not moved, because the setter's lambda captures it as well
// for its error message.
TXmlProperty IntegerProperty(std::string aName, std::int32_t& aField) {
  TXmlProperty p{aName, TXmlPropertyKind::pkInteger, {}, {}, {}, {}};
  p.Get = [&aField] { return std::to_string(aField); };
  p.Set = [&aField, aName](const std::string& v) { aField = ParseScriptInt32(v, aName); };
  return p;
}

TXmlProperty BooleanProperty(std::string aName, bool& aField) {
  TXmlProperty p{aName, TXmlPropertyKind::pkBoolean, {}, {}, {}, {}};
  p.Get = [&aField] { return std::string(aField ? "True" : "False"); };
  p.Set = [&aField, aName](const std::string& v) { aField = ParseScriptBoolean(v, aName); };
  return p;
}

// Stores the member's name rather than its number, so the script does not depend on the order of
// the enumeration. A name that EnumFromName does not know throws and leaves the field as it was.
template <class E>
TXmlProperty EnumerationProperty(std::string aName, E& aField) {
  TXmlProperty p{aName, TXmlPropertyKind::pkEnumeration, {}, {}, {}, {}};
  p.Get = [&aField] { return std::string(EnumToName(aField)); };
  p.Set = [&aField, aName](const std::string& v) {
    const std::optional<E> member = EnumFromName<E>(v);
    if (!member) throw EUpdateScriptError(Format("\"%s\" is no valid member for \"%s\"", {v, aName}));
    aField = *member;
  };
  return p;
}

// The object is fetched through a function at the time of use, since the owner may have swapped or
// freed the part by then. The result may be null, and the mapper checks for that. No Get or Set
// exists for this kind, nor for a collection.
TXmlProperty ObjectProperty(std::string aName, std::function<TXmlItem*()> aObject) {
  TXmlProperty p{std::move(aName), TXmlPropertyKind::pkObject, {}, {}, std::move(aObject), {}};
  return p;
}

TXmlProperty CollectionProperty(std::string aName, std::function<TStructCollection*()> aCollection) {
  TXmlProperty p{std::move(aName), TXmlPropertyKind::pkCollection, {}, {}, {}, std::move(aCollection)};
  return p;
}

// The result points into aProperties, so callers keep the table in a variable for as long as they
// use it. Null when no name matches.
const TXmlProperty* FindXmlProperty(const std::vector<TXmlProperty>& aProperties, std::string_view aName) {
  for (const TXmlProperty& p : aProperties)
    if (SameTextAscii(p.Name, aName)) return &p;
  return nullptr;
}

// The last name of a path, a trailing "/" ignored: "a/b/c/" gives "c".
std::string LastScriptPathName(std::string_view aPath) {
  while (!aPath.empty() && aPath.back() == '/') aPath.remove_suffix(1);
  // Without a slash the whole text is the name. A path of nothing but slashes has been stripped to
  // an empty text by now and gives an empty name.
  const std::size_t slash = aPath.rfind('/');
  return std::string(slash == std::string_view::npos ? aPath : aPath.substr(slash + 1));
}

template <class Predicate>
TStructItem* FindStructItem(const TStructCollection& aList, Predicate aPredicate) {
  for (TStructItem* item : aList)
    if (aPredicate(*item)) return item;
  return nullptr;
}

}  // namespace

// ---- parts

TFileVersion TFileInfo::Version() const {
  return TFileVersion::Create(MajorNumber, MinorNumber, ReleaseNumber, BuildNumber);
}

void TFileInfo::SetVersion(const TFileVersion& aVersion) {
  MajorNumber = aVersion.Major;
  MinorNumber = aVersion.Minor;
  ReleaseNumber = aVersion.Release;
  BuildNumber = aVersion.Build;
}

void TFileInfo::Assign(const TFileInfo& aSource) {
  TStructItem* parent = ParentItem;
  *this = aSource;
  // The assignment above also copied the source's ParentItem. The parent says which item owns this
  // object, so the old value goes back.
  ParentItem = parent;
}

// The name and CompareMode stay: only the numbers that describe the file's content and version are
// zeroed.
void TFileInfo::ClearInfoForDeleted() {
  Size = PSize = CRC = PCRC = Time = 0;
  MajorNumber = MinorNumber = ReleaseNumber = BuildNumber = 0;
}

std::vector<TXmlProperty> TFileInfo::Properties() {
  return {TextProperty("PName", PName),
          IntegerProperty("Size", Size),
          IntegerProperty("PSize", PSize),
          IntegerProperty("CRC", CRC),
          IntegerProperty("PCRC", PCRC),
          IntegerProperty("Time", Time),
          IntegerProperty("MajorNumber", MajorNumber),
          IntegerProperty("MinorNumber", MinorNumber),
          IntegerProperty("ReleaseNumber", ReleaseNumber),
          IntegerProperty("BuildNumber", BuildNumber),
          EnumerationProperty("CompareMode", CompareMode)};
}

// Copies field by field and leaves out ParentItem, which must keep naming this object's own item.
void TInstallInfo::Assign(const TInstallInfo& aSource) {
  SourceFile = aSource.SourceFile;
  SyncPath = aSource.SyncPath;
  TargetPath = aSource.TargetPath;
  ToBuild = aSource.ToBuild;
  Target = aSource.Target;
}

// ToBuild and Target are left out, so they pass through Assign but not through a saved script.
std::vector<TXmlProperty> TInstallInfo::Properties() {
  return {TextProperty("SourceFile", SourceFile), TextProperty("SyncPath", SyncPath),
          TextProperty("TargetPath", TargetPath)};
}

void TDirInfo::Assign(const TDirInfo& aSource) {
  Sync = aSource.Sync;
  // Copies the items in depth: the two folders share no item afterwards.
  fItems->Assign(*aSource.fItems);
}

std::vector<TXmlProperty> TDirInfo::Properties() {
  return {CollectionProperty("Items", [this] { return fItems.get(); }), BooleanProperty("Sync", Sync)};
}

// ---- items

TStructItem::TStructItem() {
  // A new item starts with all three parts, so the mapper finds an object to fill whichever
  // elements the script holds. CleanRedundantObjects later frees those that do not fit the item.
  SetFileInfo(std::make_unique<TFileInfo>());
  SetDir(std::make_unique<TDirInfo>());
  SetInst(std::make_unique<TInstallInfo>());
}

TStructItem::~TStructItem() = default;

// Takes ownership of the new part and hands the old one back with its ParentItem cleared; a caller
// that ignores the result thereby frees the old part. Null is allowed and leaves the item without
// this part. SetDir and SetInst work alike.
std::unique_ptr<TFileInfo> TStructItem::SetFileInfo(std::unique_ptr<TFileInfo> aValue) {
  if (fFileInfo) fFileInfo->ParentItem = nullptr;
  std::swap(fFileInfo, aValue);
  if (fFileInfo) fFileInfo->ParentItem = this;
  return aValue;
}

std::unique_ptr<TDirInfo> TStructItem::SetDir(std::unique_ptr<TDirInfo> aValue) {
  if (fDir) fDir->ParentItem = nullptr;
  std::swap(fDir, aValue);
  if (fDir) fDir->ParentItem = this;
  return aValue;
}

std::unique_ptr<TInstallInfo> TStructItem::SetInst(std::unique_ptr<TInstallInfo> aValue) {
  if (fInst) fInst->ParentItem = nullptr;
  std::swap(fInst, aValue);
  if (fInst) fInst->ParentItem = this;
  return aValue;
}

void TStructItem::FreeDirObject() { fDir.reset(); }

void TStructItem::FreeObjects() {
  FreeFileObject();
  FreeDirObject();
  FreeInstObject();
}

// Makes this item's parts match the source's: a part the source has is created here if missing and
// then copied, one it lacks is freed. ParentCollection is not copied, so the item stays in its own
// list.
void TStructItem::Assign(const TStructItem& aSource) {
  Name = aSource.Name;
  IsDirectory = aSource.IsDirectory;
  DeleteMe = aSource.DeleteMe;
  Synced = aSource.Synced;
  Url = aSource.Url;
  if (aSource.fFileInfo) {
    if (!fFileInfo) SetFileInfo(std::make_unique<TFileInfo>());
    fFileInfo->Assign(*aSource.fFileInfo);
  } else {
    FreeFileObject();
  }
  if (aSource.fDir) {
    if (!fDir) SetDir(std::make_unique<TDirInfo>());
    fDir->Assign(*aSource.fDir);
  } else {
    FreeDirObject();
  }
  if (aSource.fInst) {
    if (!fInst) SetInst(std::make_unique<TInstallInfo>());
    fInst->Assign(*aSource.fInst);
  } else {
    FreeInstObject();
  }
}

void TStructItem::Delete() {
  // An item with no ParentCollection has no list to leave, and the call does nothing.
  if (ParentCollection != nullptr) ParentCollection->Remove(this);
}

// Synced and Url are not listed here, so they are neither written to a script nor read from one.
std::vector<TXmlProperty> TStructItem::Properties() {
  return {TextProperty("Name", Name),
          BooleanProperty("IsDirectory", IsDirectory),
          BooleanProperty("DeleteMe", DeleteMe),
          ObjectProperty("FileInfo", [this] { return static_cast<TXmlItem*>(fFileInfo.get()); }),
          ObjectProperty("Dir", [this] { return static_cast<TXmlItem*>(fDir.get()); }),
          ObjectProperty("Inst", [this] { return static_cast<TXmlItem*>(fInst.get()); })};
}

void TMainStructItem::Assign(const TStructItem& aSource) {
  TStructItem::Assign(aSource);
  // A plain item has no SpecialDir to give; the present one is then kept.
  if (const auto* main = dynamic_cast<const TMainStructItem*>(&aSource)) SpecialDir = main->SpecialDir;
}

std::vector<TXmlProperty> TMainStructItem::Properties() {
  std::vector<TXmlProperty> properties = TStructItem::Properties();
  properties.push_back(TextProperty("SpecialDir", SpecialDir));
  return properties;
}

// Two main items are ordered by SpecialDir alone. Otherwise folders come before files, and equal
// kinds go by name: folder "z" stands before file "a". Null on either side counts as equal.
int TStructItemComparer::Compare(const TStructItem* aLeft, const TStructItem* aRight) {
  if (aLeft == nullptr || aRight == nullptr) return 0;
  const auto* leftMain = dynamic_cast<const TMainStructItem*>(aLeft);
  const auto* rightMain = dynamic_cast<const TMainStructItem*>(aRight);
  if (leftMain != nullptr && rightMain != nullptr) return CompareTextAscii(leftMain->SpecialDir, rightMain->SpecialDir);
  if (aLeft->IsDirectory != aRight->IsDirectory) return aLeft->IsDirectory ? -1 : 1;
  return CompareTextAscii(aLeft->Name, aRight->Name);
}

// ---- collections

std::unique_ptr<TStructItem> TStructCollection::NewItem() { return std::make_unique<TStructItem>(); }

// NewItem decides the item's type, so a derived list gets its own kind from here and from the
// callers Assign and LoadFromXml. The back link set here is what Delete and GeObjectsCount go by.
TStructItem* TStructCollection::Add() {
  TStructItem* item = TEncapsulatedObjectList<TStructItem>::Add(NewItem());
  item->ParentCollection = this;
  return item;
}

// Takes ownership but, unlike Add, does not set ParentCollection here. GeObjectsCount skips an
// item whose link is null.
TStructItem* TStructCollection::AddToList(std::unique_ptr<TStructItem> aItem) {
  return TEncapsulatedObjectList<TStructItem>::Add(std::move(aItem));
}

// The list is emptied first, so aSource must be another list and must not lie inside one of this
// list's own items.
void TStructCollection::Assign(const TStructCollection& aSource) {
  Clear();
  for (const TStructItem* source : aSource) Add()->Assign(*source);
}

// Looks at this level only, not into folders, and returns the first match in list order or null.
// GetDirByName and GetFileByName do the same for one kind of item.
TStructItem* TStructCollection::GetByName(std::string_view aName) const {
  return FindStructItem(*this, [&](const TStructItem& i) { return SameTextAscii(i.Name, aName); });
}

TStructItem* TStructCollection::GetDirByName(std::string_view aName) const {
  return FindStructItem(*this, [&](const TStructItem& i) { return i.IsDirectory && SameTextAscii(i.Name, aName); });
}

TStructItem* TStructCollection::GetFileByName(std::string_view aName) const {
  return FindStructItem(*this, [&](const TStructItem& i) { return !i.IsDirectory && SameTextAscii(i.Name, aName); });
}

// aExistingItem is left out of the comparison, so an item being renamed may keep its own name.
// With null, the name is checked against the full list. Folders and files count alike here, while
// the two methods below let a file and a folder share a name.
bool TStructCollection::IsNameAvailable(std::string_view aName, const TStructItem* aExistingItem) const {
  return !FindStructItem(*this, [&](const TStructItem& i) { return &i != aExistingItem && SameTextAscii(i.Name, aName); });
}

bool TStructCollection::IsDirNameAvailable(std::string_view aName, const TStructItem* aExistingItem) const {
  return !FindStructItem(*this, [&](const TStructItem& i) {
    return &i != aExistingItem && i.IsDirectory && SameTextAscii(i.Name, aName);
  });
}

bool TStructCollection::IsFileNameAvailable(std::string_view aName, const TStructItem* aExistingItem) const {
  return !FindStructItem(*this, [&](const TStructItem& i) {
    return &i != aExistingItem && !i.IsDirectory && SameTextAscii(i.Name, aName);
  });
}

bool TStructCollection::IsSpecialDirAvailable(std::string_view aSpecialDir, const TStructItem* aExistingItem) const {
  return !FindStructItem(*this, [&](const TStructItem& i) {
    // Items that are no main items have no SpecialDir and cannot take one.
    const auto* main = dynamic_cast<const TMainStructItem*>(&i);
    return &i != aExistingItem && main != nullptr && SameTextAscii(main->SpecialDir, aSpecialDir);
  });
}

void TStructCollection::Sort(bool aRecursive) {
  // The sort is stable: items that compare equal keep their order, so repeated sorting changes
  // nothing.
  StableMergeSort(RawList(), [](const TStructItem* a, const TStructItem* b) { return TStructItemComparer::Compare(a, b); });
  if (!aRecursive) return;
  for (TStructItem* item : *this)
    if (item->Dir() != nullptr) item->Dir()->Items().Sort(true);
}

// Frees the parts that do not fit an item's kind, then removes items with nothing left. A file
// loses its folder part, a folder its file part. LoadFromText needs this after building the tree
// because new items start with all parts; SaveToText runs it so that none of the excess is
// written.
void TStructCollection::CleanRedundantObjects() {
  // Runs from the last index down, because Remove shifts the items behind the removed one. With
  // three items it visits 2, 1, 0 and skips none.
  for (std::size_t i = Count(); i-- > 0;) {
    TStructItem* item = Items(i);
    if (!item->IsDirectory) {
      item->FreeDirObject();
    } else {
      item->FreeFileObject();
      if (item->Dir() != nullptr) {
        // The content is cleaned before it is tested for being empty, so a chain of empty folders
        // disappears in one pass: in "a/b/c", c goes first, which empties b and then a. A folder
        // with Sync set keeps its part even when empty.
        item->Dir()->Items().CleanRedundantObjects();
        if (item->Dir()->Items().IsEmpty() && !item->Dir()->Sync) item->FreeDirObject();
      }
    }
    if (item->Inst() != nullptr && item->Inst()->IsEmpty()) item->FreeInstObject();
    // An item marked DeleteMe stays even with no parts, since the mark itself is what the script
    // has to carry.
    if (!item->DeleteMe && item->FileInfo() == nullptr && item->Dir() == nullptr && item->Inst() == nullptr)
      Remove(item);
  }
}

void TStructCollection::DeleteInstInformation() {
  for (TStructItem* item : *this) {
    item->FreeInstObject();
    if (item->Dir() != nullptr) item->Dir()->Items().DeleteInstInformation();
  }
}

// Rewrites the three install paths at every depth against the same base; MakeInstPathsAbsolute is
// the counterpart.
void TStructCollection::MakeInstPathsRelative(std::string_view aBasePath) {
  for (TStructItem* item : *this) {
    if (TInstallInfo* inst = item->Inst()) {
      inst->SourceFile = TUpdateUtils::MakePathRelative(aBasePath, inst->SourceFile);
      inst->SyncPath = TUpdateUtils::MakePathRelative(aBasePath, inst->SyncPath);
      inst->TargetPath = TUpdateUtils::MakePathRelative(aBasePath, inst->TargetPath);
    }
    if (item->Dir() != nullptr) item->Dir()->Items().MakeInstPathsRelative(aBasePath);
  }
}

void TStructCollection::MakeInstPathsAbsolute(std::string_view aBasePath) {
  for (TStructItem* item : *this) {
    if (TInstallInfo* inst = item->Inst()) {
      inst->SourceFile = TUpdateUtils::MakePathAbsolute(aBasePath, inst->SourceFile);
      inst->SyncPath = TUpdateUtils::MakePathAbsolute(aBasePath, inst->SyncPath);
      inst->TargetPath = TUpdateUtils::MakePathAbsolute(aBasePath, inst->TargetPath);
    }
    if (item->Dir() != nullptr) item->Dir()->Items().MakeInstPathsAbsolute(aBasePath);
  }
}

// Moves the source paths under a new base but keeps their last names. With base "/src/",
// SourceFile "/old/x/a.bin" becomes "/src/a.bin" and SyncPath "/old/sub/" becomes "/src/sub/".
// Empty paths stay empty.
void TStructCollection::RebuildInstSourcePath(std::string_view aSourceBasePath) {
  const std::string base = IncludeTrailingDelimiter(aSourceBasePath);
  for (TStructItem* item : *this) {
    if (TInstallInfo* inst = item->Inst()) {
      if (!inst->SourceFile.empty()) inst->SourceFile = base + LastScriptPathName(inst->SourceFile);
      if (!inst->SyncPath.empty()) inst->SyncPath = base + LastScriptPathName(inst->SyncPath) + "/";
    }
    if (item->Dir() == nullptr) continue;
    const bool isMain = dynamic_cast<const TMainStructItem*>(item) != nullptr;
    // The content of a folder lies under its name. For a main item with a target path, that path's
    // last name is used instead: TargetPath "/out/bin/" sends its content to base + "bin". The
    // recursive call adds the delimiter again.
    const std::string sub = isMain && item->Inst() != nullptr && !item->Inst()->TargetPath.empty()
                                ? LastScriptPathName(item->Inst()->TargetPath)
                                : item->Name;
    item->Dir()->Items().RebuildInstSourcePath(base + sub);
  }
}

// Counts items with a file part at every depth. Folders have one too until CleanRedundantObjects
// frees it, so the number is that of the files only on a cleaned tree.
std::size_t TStructCollection::GeObjectsCount() const {
  std::size_t count = 0;
  for (const TStructItem* item : *this) {
    if (item->ParentCollection != nullptr && item->FileInfo() != nullptr) ++count;
    if (item->Dir() != nullptr) count += item->Dir()->Items().GeObjectsCount();
  }
  return count;
}

// Folders do not get the mark themselves; only the files inside them do, at every depth.
void TStructCollection::MarkAllFilesForDeletion() {
  for (TStructItem* item : *this) {
    if (!item->IsDirectory) item->DeleteMe = true;
    if (item->Dir() != nullptr) item->Dir()->Items().MarkAllFilesForDeletion();
  }
}

// Replaces the present content. The depth grows along the calls between this method and the
// mapper: one folder level passes through item, Dir and Items and so adds three. The limit keeps a
// deeply nested script from exhausting the stack.
void TStructCollection::LoadFromXml(const pugi::xml_node& aNode, int aDepth) {
  if (aDepth > cMaxScriptDepth) throw EUpdateScriptError("The update script is nested too deeply");
  Clear();
  const std::string itemTag = GetItemTagName();
  for (pugi::xml_node child = aNode.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // The item is added before its elements are read, so a bad value that throws leaves a partly
    // filled list behind.
    if (itemTag == child.name()) TXmlUtils::XmlChildrenToObject(Add(), child, aDepth + 1);
    // A collection has no properties of its own: every other element is ignored.
  }
}

void TStructCollection::SaveToXml(pugi::xml_node& aNode) const {
  for (TStructItem* item : *this) {
    pugi::xml_node child = aNode.append_child(item->GetTagName().c_str());
    TXmlUtils::ObjectToXml(item, child);
  }
}

// ---- the script

std::unique_ptr<TStructItem> TMainStructCollection::NewItem() { return std::make_unique<TMainStructItem>(); }

// The cast holds because Add takes its item from the NewItem above. The casts in Items and
// GetBySpecialDir rest on the same rule: whatever goes in through AddToList must be a
// TMainStructItem as well.
TMainStructItem* TMainStructCollection::AddMain() { return static_cast<TMainStructItem*>(Add()); }

TMainStructItem* TMainStructCollection::Items(std::size_t aIndex) const {
  return static_cast<TMainStructItem*>(TStructCollection::Items(aIndex));
}

TMainStructItem* TMainStructCollection::GetBySpecialDir(std::string_view aSpecialDir) const {
  return static_cast<TMainStructItem*>(FindStructItem(*this, [&](const TStructItem& i) {
    return SameTextAscii(static_cast<const TMainStructItem&>(i).SpecialDir, aSpecialDir);
  }));
}

// Changes the main items only and does not go into their folders. Base "/new/" turns "/old/bin/"
// into "/new/bin/". The last name survives, and it is the part of the target path that
// RebuildInstSourcePath uses.
void TMainStructCollection::RebuildInstTargetPath(std::string_view aTargetBasePath) {
  const std::string base = IncludeTrailingDelimiter(aTargetBasePath);
  for (TStructItem* item : *this)
    if (item->Inst() != nullptr && !item->Inst()->TargetPath.empty())
      item->Inst()->TargetPath = base + LastScriptPathName(item->Inst()->TargetPath) + "/";
}

namespace {

// The first entity reference that is none of XML's own: without a document type nothing may
// define one, and a reader that left it in the text would take it for a name.
std::string UndefinedScriptEntity(std::string_view aText) {
  for (std::size_t at = aText.find('&'); at != std::string_view::npos; at = aText.find('&', at + 1)) {
    const std::size_t end = aText.find(';', at);
    // Without a closing ";" the next 16 characters stand in for the name, enough to show the place
    // in the error message.
    const std::string_view name = aText.substr(at + 1, end == std::string_view::npos ? 16 : end - at - 1);
    if (end != std::string_view::npos &&
        (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos"))
      continue;
    // A character reference needs at least one digit and only digits of its base: "&#65;" and
    // "&#x41;" pass, "&#x;" and "&#6A;" are reported.
    if (end != std::string_view::npos && name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
            return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : std::isdigit(static_cast<unsigned char>(c)) != 0;
          }))
        continue;
    }
    return std::string(name.substr(0, 32));
  }
  return {};
}

}  // namespace

// The checks run before LoadFromXml clears the list, so a text refused by them leaves the present
// items alone. LoadFromFile and LoadFromStream clear the list before they come here.
bool TMainStructCollection::LoadFromText(const std::string& aText) {
  pugi::xml_document document;
  // The document type is read only to be refused: a script defines no entities of its own.
  const pugi::xml_parse_result parsed =
      document.load_buffer(aText.data(), aText.size(), pugi::parse_default | pugi::parse_doctype);
  if (!parsed)
    throw EUpdateScriptError(Format("The update script is not well-formed XML: %s at offset %d",
                                    {std::string(parsed.description()), static_cast<long long>(parsed.offset)}));
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_doctype) throw EUpdateScriptError("The update script has a DOCTYPE");
  if (const std::string entity = UndefinedScriptEntity(aText); !entity.empty())
    throw EUpdateScriptError(Format("The update script refers to an undefined entity: &%s", {entity}));
  const pugi::xml_node root = document.document_element();
  if (!root) return false;
  if (GetTagName() != root.name())
    throw EUpdateScriptError(Format("The update script's root element is <%s>, not <%s>",
                                    {std::string(root.name()), GetTagName()}));
  const std::string itemTag = GetItemTagName();
  // At least one item element is required directly under the root. A root of the right name
  // without one is refused rather than read as an empty script, which also holds for the text
  // saved from an empty list.
  bool known = false;
  for (pugi::xml_node child = root.first_child(); child && !known; child = child.next_sibling())
    known = child.type() == pugi::node_element && itemTag == child.name();
  if (!known) throw EUpdateScriptError(Format("The update script has no <%s> element", {itemTag}));
  LoadFromXml(root);
  CleanRedundantObjects();
  return true;
}

// A missing file is no error: the list is left empty and the result is false. Size and type are
// checked before the bytes are read into memory.
bool TMainStructCollection::LoadFromFile(const std::string& aFileName) {
  Clear();
  std::error_code ec;
  if (!fs::exists(aFileName, ec)) return false;
  if (!fs::is_regular_file(aFileName, ec))
    throw EUpdateScriptError(Format("The update script \"%s\" is no file", {aFileName}));
  if (fs::file_size(aFileName, ec) > cMaxScriptSize)
    throw EUpdateScriptError(Format("The update script \"%s\" is too large", {aFileName}));
  const std::optional<std::string> bytes = ReadFileBytes(aFileName);
  if (!bytes) return false;
  try {
    return LoadFromText(*bytes);
  } catch (const EUpdateScriptError& e) {
    // Thrown again with the file name added, as LoadFromText knows only the text.
    throw EUpdateScriptError(Format("%s (%s)", {std::string(e.what()), aFileName}));
  }
}

bool TMainStructCollection::LoadFromStream(std::istream* aStream) {
  Clear();
  if (aStream == nullptr) return false;
  std::string text;
  char buffer[65536];
  // The last block is usually short: read then fails, but gcount still tells how many bytes came
  // in. The size is checked after each block, so memory use stays within one block of the limit.
  while (aStream->read(buffer, sizeof buffer) || aStream->gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(aStream->gcount()));
    if (text.size() > cMaxScriptSize) throw EUpdateScriptError("The update script is too large");
  }
  return LoadFromText(text);
}

std::string TMainStructCollection::SaveToText() {
  // This changes the tree being saved, not a copy: parts freed here are gone for the caller too,
  // so the parts of an item must be fetched anew after saving.
  CleanRedundantObjects();
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(GetTagName().c_str());
  SaveToXml(root);
  std::ostringstream out;
  document.save(out);
  return out.str();
}

bool TMainStructCollection::SaveToFile(const std::string& aFileName) {
  SaveBytesToFileAtomic(aFileName, SaveToText());
  return true;
}

// ---- mapper

bool TXmlUtils::IsTextNode(const pugi::xml_node& aXmlNode) {
  const pugi::xml_node first = aXmlNode.first_child();
  return first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata);
}

// False, with aPropValue untouched, for an unknown name and for objects and collections, which
// have no text form.
bool TXmlUtils::GetPropAsString(TXmlItem* aObject, std::string_view aPropName, std::string& aPropValue) {
  if (aObject == nullptr || aPropName.empty()) return false;
  const std::vector<TXmlProperty> properties = aObject->Properties();
  const TXmlProperty* property = FindXmlProperty(properties, aPropName);
  if (property == nullptr || !property->Get) return false;
  aPropValue = property->Get();
  return true;
}

// An unknown name is ignored, as in a script; a known one that is an object or a collection
// throws, since no single text can set it.
void TXmlUtils::SetPropFromString(TXmlItem* aObject, std::string_view aPropName, const std::string& aPropValue) {
  if (aObject == nullptr) return;
  const std::vector<TXmlProperty> properties = aObject->Properties();
  const TXmlProperty* property = FindXmlProperty(properties, aPropName);
  if (property == nullptr) return;
  if (!property->Set)
    throw EUpdateScriptError("Update.Collections:TXmlUtils.SetPropFromString: Propertytyp nicht unterstützt");
  property->Set(aPropValue);
}

// Here aXmlNode itself is the property's element, whereas XmlChildrenToObject takes each child of
// aXmlNode as one.
void TXmlUtils::XmlToObject(TXmlItem* aObject, const pugi::xml_node& aXmlNode, int aDepth) {
  ApplyElement(aObject->Properties(), aXmlNode, aDepth);
}

void TXmlUtils::XmlChildrenToObject(TXmlItem* aObject, const pugi::xml_node& aXmlNode, int aDepth) {
  // The property table is built once per object, not once per element: large scripts load fast.
  const std::vector<TXmlProperty> properties = aObject->Properties();
  for (pugi::xml_node child = aXmlNode.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) ApplyElement(properties, child, aDepth);
}

void TXmlUtils::ApplyElement(const std::vector<TXmlProperty>& aProperties, const pugi::xml_node& aXmlNode, int aDepth) {
  if (aDepth > cMaxScriptDepth) throw EUpdateScriptError("The update script is nested too deeply");
  const TXmlProperty* property = FindXmlProperty(aProperties, aXmlNode.name());
  // An element with an unknown name is skipped with all that lies below it, so a script may carry
  // elements this program does not know.
  if (property == nullptr) return;
  switch (property->Kind) {
    case TXmlPropertyKind::pkCollection:
      if (TStructCollection* collection = property->Collection()) collection->LoadFromXml(aXmlNode, aDepth + 1);
      return;
    case TXmlPropertyKind::pkObject:
      if (TXmlItem* object = property->Object()) XmlChildrenToObject(object, aXmlNode, aDepth + 1);
      return;
    default:
      // Plain values reach their field through the setter, which parses the text and throws when
      // it does not fit the type.
      if (IsTextNode(aXmlNode)) property->Set(aXmlNode.first_child().value());
      return;
  }
}

void TXmlUtils::ObjectToXml(TXmlItem* aObject, pugi::xml_node& aXmlNode) {
  std::vector<TXmlProperty> properties = aObject->Properties();
  // Sorted by name, so that the output does not depend on the order in which Properties lists
  // them.
  StableMergeSort(properties, [](const TXmlProperty& a, const TXmlProperty& b) { return CompareTextAscii(a.Name, b.Name); });
  for (const TXmlProperty& property : properties) {
    // The element is written even when its part is null or its value empty. Reading it back is
    // harmless: an empty element changes no plain value, and CleanRedundantObjects drops the parts
    // again after loading.
    pugi::xml_node child = aXmlNode.append_child(property.Name.c_str());
    switch (property.Kind) {
      case TXmlPropertyKind::pkCollection:
        if (TStructCollection* collection = property.Collection()) collection->SaveToXml(child);
        break;
      case TXmlPropertyKind::pkObject:
        if (TXmlItem* object = property.Object()) ObjectToXml(object, child);
        break;
      default: {
        const std::string value = property.Get();
        if (!value.empty()) child.text().set(value.c_str());
        break;
      }
    }
  }
}

}  // namespace korvant
