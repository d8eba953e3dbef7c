/*
 * Finds the reader class for a mesh file by its extension and provides the base and GLSM readers.
 * Each class is described by one static record with its name, parent, capabilities and factory;
 * the registry stores pointers to these records. A caller looks up a record, creates a file object
 * from it and lets that object read a stream into its target mesh list. The same registry supplies
 * the filter strings for file dialogs, and a helper reads a whole file into memory.
 */
#include "cad/entities/mesh/MeshFileFormats.h"

#include <filesystem>
#include <fstream>

#include "cad/entities/CADEntity.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/OBJFile.h"
#include "core/FormatText.h"
#include "core/KorvantAssert.h"
#include "core/TextUtils.h"

namespace korvant {

// Compares addresses along the parent chain, so a class must have a single record. A class counts
// as inheriting from itself.
bool TVectorFileClass::InheritsFrom(const TVectorFileClass& aClass) const {
  for (const TVectorFileClass* c = this; c != nullptr; c = c->Parent)
    if (c == &aClass) return true;
  return false;
}

// ---- base ----

TCADVectorFile::TCADVectorFile(TCAD_Entity* aOwner) : FOwner(aOwner) {
  KORVANT_ASSERT(aOwner != nullptr, "a mesh file needs a CAD entity as owner");
}

const TVectorFileClass& TCADVectorFile::Class() {
  // The null parent ends the walk in InheritsFrom. Being static, the record stays valid for the
  // pointers kept in the registry.
  static const TVectorFileClass cls{"TCADVectorFile", nullptr, {TDataFileCapability::dfcRead},
                                    [](TCAD_Entity* o) { return std::make_unique<TCADVectorFile>(o); }};
  return cls;
}

// An explicit MeshList comes first, then the meshes of an owning free form. Any other owner is a
// programming error, hence the logic_error.
TMeshObjectList& TCADVectorFile::TargetList() const {
  if (MeshList != nullptr) return *MeshList;
  if (auto* freeForm = dynamic_cast<TFreeForm_*>(FOwner)) return freeForm->MeshObjects();
  throw std::logic_error(std::string(FileClass().Name) + ": the owner holds no meshes");
}

void TCADVectorFile::LoadFromStream(TUniMemoryStream&) {
  throw std::runtime_error(std::string(FileClass().Name) + ": no import available");
}

void TCADVectorFile::SaveToStream(TUniMemoryStream&) {
  throw std::runtime_error(std::string(FileClass().Name) + ": no export available");
}

// ---- GLSM ----

const TVectorFileClass& TCADGLSMVectorFile::Class() {
  // Asking for the parent's record here also makes sure that it is built before this one.
  static const TVectorFileClass cls{"TCADGLSMVectorFile", &TCADVectorFile::Class(),
                                    {TDataFileCapability::dfcRead, TDataFileCapability::dfcWrite},
                                    [](TCAD_Entity* o) { return std::make_unique<TCADGLSMVectorFile>(o); }};
  return cls;
}

void TCADGLSMVectorFile::LoadFromStream(TUniMemoryStream& aStream) {
  TMeshReader reader(aStream);
  try {
    // A failure can leave part of the meshes in the target list; a caller that must keep its old
    // model sets MeshList to a separate list. Only stream read errors are translated, others pass
    // unchanged.
    TargetList().ReadFromFiler(reader);
  } catch (const EStreamReadError& e) {
    throw EMeshFilerError(std::string("Damaged mesh stream: ") + e.what());
  }
}

void TCADGLSMVectorFile::SaveToStream(TUniMemoryStream& aStream) {
  TMeshWriter writer(aStream);
  TargetList().WriteToFiler(writer);
}

// ---- registry ----

void TVectorFileFormatsList::Add(const std::string& aExtension, const std::string& aDescription, int aDescResID,
                                 const TVectorFileClass& aClass) {
  // Lower case here and in FindExt makes the lookup ignore case. Duplicates are accepted, and only
  // the address of the class record is kept, so it must outlive the list.
  FFormats.push_back({&aClass, LowerCaseAscii(aExtension), aDescription, aDescResID});
}

const TVectorFileClass* TVectorFileFormatsList::FindExt(const std::string& aExtension) const {
  const std::string ext = LowerCaseAscii(aExtension);
  // Searched from the back, so the latest registration of an extension wins and removing it brings
  // the earlier one back.
  for (auto it = FFormats.rbegin(); it != FFormats.rend(); ++it)
    if (it->Extension == ext) return it->VectorFileClass;
  return nullptr;
}

const TVectorFileClass& TVectorFileFormatsList::FindFromFileName(const std::string& aFileName) const {
  // The directory is cut off first, so that a dot in it is not taken for an extension:
  // "parts.v2/Gear.OBJ" gives "Gear.OBJ", then "OBJ".
  const std::size_t slash = aFileName.find_last_of('/');
  const std::string name = slash == std::string::npos ? aFileName : aFileName.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (const TVectorFileClass* cls = FindExt(ext)) return *cls;
  throw EInvalidVectorFile(
      Format("Unknown file extension (%s), maybe you forgot to add the support unit to your uses? (%s?)",
             {ext, "CADFile" + UpperCaseAscii(ext)}));
}

void TVectorFileFormatsList::Remove(const TVectorFileClass& aClass) {
  // Derived classes go too: passing a base record drops each format whose parent chain reaches it.
  std::erase_if(FFormats, [&](const TVectorFileFormat& f) { return f.VectorFileClass->InheritsFrom(aClass); });
}

namespace {
bool FormatWanted(const TVectorFileFormat& aFormat, bool aOpen, bool aSave) {
  return (aOpen && aFormat.VectorFileClass->Capabilities.Contains(TDataFileCapability::dfcRead)) ||
         (aSave && aFormat.VectorFileClass->Capabilities.Contains(TDataFileCapability::dfcWrite));
}
}  // namespace

void TVectorFileFormatsList::BuildFilterStrings(const TVectorFileClass& aClass, std::string& aDescriptions,
                                                std::string& aFilters, bool aOpen, bool aSave) const {
  aDescriptions.clear();
  aFilters.clear();
  int count = 0;
  for (const TVectorFileFormat& f : FFormats) {
    // Formats outside the class family, without an extension or without a wanted capability take
    // no part, nor do they count for the separators.
    if (!f.VectorFileClass->InheritsFrom(aClass) || f.Extension.empty() || !FormatWanted(f, aOpen, aSave)) continue;
    if (count > 0) {
      aDescriptions += "|";
      aFilters += ";";
    }
    // The index in %2:s takes the extension a second time. The glsm entry becomes "GLScene Mesh
    // (*.glsm)|*.glsm", and a following entry is joined to it by a bar.
    aDescriptions = Format("%s%s (*.%s)|*.%2:s", {aDescriptions, f.Description, f.Extension});
    aFilters += "*." + f.Extension;
    ++count;
  }
  // With several formats to open, an entry covering all of them is put in front, its pattern being
  // the joined list, such as "*.glsm;*.obj". Saving gets none, since a file is written in one
  // format.
  if (count > 1 && !aSave) aDescriptions = Format("%s (%s)|%1:s|%s", {std::string(), aFilters, aDescriptions});
}

std::string TVectorFileFormatsList::FindExtByIndex(int aIndex, bool aOpen, bool aSave) const {
  // Indexes start at 1 and count only the wanted formats in order of registration, so 1 gives
  // "glsm" when opening with the built-in list. Zero, negative or too large values give an empty
  // string.
  if (aIndex <= 0) return {};
  int count = 0;
  for (const TVectorFileFormat& f : FFormats) {
    if (!FormatWanted(f, aOpen, aSave)) continue;
    if (++count == aIndex) return f.Extension;
  }
  return {};
}

TVectorFileFormatsList& MeshFormatRegistry() {
  // Built at the first call, so the mesh classes are registered once and before a format can be
  // looked up. Callers share this one list, and later additions go behind the built-in formats.
  static TVectorFileFormatsList registry = [] {
    TVectorFileFormatsList list;
    RegisterMeshClasses();
    list.Add("glsm", "GLScene Mesh", 0, TCADGLSMVectorFile::Class());
    list.Add("obj", "WaveFront model file", 0, TGLOBJVectorFile::Class());
    list.Add("objf", "Stripe model file", 0, TGLOBJVectorFile::Class());
    return list;
  }();
  return registry;
}

void AddMeshFileFormat(const std::string& aExtension, const std::string& aDescription, const TVectorFileClass& aClass) {
  MeshFormatRegistry().Add(aExtension, aDescription, 0, aClass);
}

TUniMemoryStream ReadWholeFile(const std::string& aFileName, std::uint64_t aLimit) {
  std::error_code error;
  const auto size = std::filesystem::file_size(aFileName, error);
  if (error) throw std::runtime_error("Cannot open file \"" + aFileName + "\": " + error.message());
  // Checked before the buffer is allocated; a file of exactly the limit still passes. The shift
  // turns bytes into MiB: 67108864 >> 20 is 64.
  if (size > aLimit)
    throw std::runtime_error(Format("The file \"%s\" is larger than %d MiB.", {aFileName, static_cast<long long>(aLimit >> 20)}));
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + aFileName + "\".");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // A file that shrank after its size was taken is reported here instead of being passed on with a
  // tail of zero bytes. An empty file passes and gives an empty stream.
  if (in.gcount() != static_cast<std::streamsize>(size)) throw std::runtime_error("Cannot read file \"" + aFileName + "\".");
  return TUniMemoryStream(bytes);
}

}  // namespace korvant
