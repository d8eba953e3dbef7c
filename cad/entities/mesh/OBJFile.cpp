/*
 * Reads OBJ models, with the MTL libraries and textures they name, into a mesh of face groups, and
 * draws and saves groups that keep their polygons. TGLOBJVectorFile::LoadFromStream creates the
 * mesh and lets TOBJReader go through the text line by line; usemtl lines ask TOBJMaterialReader
 * for materials, which opens a library or texture when first needed. References to later entries
 * are accepted while reading and checked at the end, before missing normals are computed. New
 * materials wait until Commit, which runs only after the text was read without error.
 */
#include "cad/entities/mesh/OBJFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "cad/entities/CADEntity.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshTextures.h"
#include "core/FormatText.h"
#include "core/KorvantAssert.h"
#include "core/TextUtils.h"

namespace korvant {

namespace fs = std::filesystem;

// Each Latin-1 byte is the code point itself, so bytes from 0x80 on become two bytes: 0xE9 gives
// 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(std::string_view aText) {
  std::string out;
  out.reserve(aText.size());
  for (const char c : aText) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

namespace {

bool IsObjBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The word before the first blank; the rest after it without leading blanks and control characters.
std::string_view CutToken(std::string_view& aText) {
  // From "v  1 2" the word is "v" and the rest "1 2". Blanks at the end of the line go away with
  // the last word, so callers can loop until the rest is empty.
  const std::size_t blank = aText.find(' ');
  if (blank == std::string_view::npos) {
    const std::string_view word = aText;
    aText = {};
    return word;
  }
  const std::string_view word = aText.substr(0, blank);
  std::size_t rest = blank + 1;
  while (rest < aText.size() && IsObjBlank(aText[rest])) ++rest;
  aText.remove_prefix(rest);
  return word;
}

// A finite number of the whole word ("." as separator, exponent, a leading "+" allowed). "nan"
// and "inf" are no coordinates: one such vertex, drawn or not, would make the model's extents
// meaningless.
bool ParseObjFloat(std::string_view aWord, float& aValue) {
  if (!aWord.empty() && aWord.front() == '+') aWord.remove_prefix(1);
  if (aWord.empty()) return false;
  const auto result = std::from_chars(aWord.data(), aWord.data() + aWord.size(), aValue);
  return result.ec == std::errc() && result.ptr == aWord.data() + aWord.size() && std::isfinite(aValue);
}

// The whole word as an integer, 0 when it is empty or no integer.
int ParseObjInteger(std::string_view aWord) {
  // "12" gives 12, while "12a" and a number too large for an int give 0, which Resolve takes for
  // an absent reference.
  if (!aWord.empty() && aWord.front() == '+') aWord.remove_prefix(1);
  int value = 0;
  const auto result = std::from_chars(aWord.data(), aWord.data() + aWord.size(), value);
  return result.ec == std::errc() && result.ptr == aWord.data() + aWord.size() ? value : 0;
}

// A reference beyond the list read so far; legal when the list grows that far by the end.
struct TForwardReference {
  // Kept for the message, because the check runs when the reader is already past the last line.
  int Line;
  // Zero-based, one less than the number in the file.
  int Index;
  int Kind;  // 0 vertex, 1 texture coordinate, 2 normal
};

const char* ReferenceKindName(int aKind) {
  return aKind == 0 ? "vertices" : aKind == 1 ? "texture coordinates" : "normals";
}

// The state of one OBJ load.
class TOBJReader {
 public:
  TOBJReader(TMeshObject& aMesh, TOBJMaterialReader& aMaterials)
      : FMesh(aMesh), FMaterials(aMaterials) {}

  // Accepts \n, \r and \r\n as line ends and counts \r\n once, so that FLineNo fits the file. A
  // line end at the very end of the text starts no further line.
  void Read(std::string_view aText) {
    std::size_t pos = 0;
    while (pos <= aText.size()) {
      std::size_t end = pos;
      while (end < aText.size() && aText[end] != '\n' && aText[end] != '\r') ++end;
      ++FLineNo;
      ProcessLine(aText.substr(pos, end - pos));
      if (end >= aText.size()) break;
      pos = end + 1;
      if (aText[end] == '\r' && pos < aText.size() && aText[pos] == '\n') ++pos;
      if (pos == aText.size()) break;
    }
    // The order matters. AddMissingNormals uses the vertex indices without testing them, so they
    // have to be checked before. It also lengthens the normal list, and a reference beyond the
    // file's normals could then pass the check.
    CheckForwardReferences();
    FMesh.FaceGroups().SortByMaterial();
    AddMissingNormals();
  }

 private:
  [[noreturn]] void Error(const std::string& aMessage) const { throw EGLOBJFileError(aMessage, FLineNo); }

  void ProcessLine(std::string_view aLine) {
    // Tabs are blanks; most lines have none and are read in place.
    if (aLine.find('\t') != std::string_view::npos) {
      // FLine owns the changed text that aLine views from here on, so it must stay untouched until
      // the line is done.
      FLine.assign(aLine);
      std::replace(FLine.begin(), FLine.end(), '\t', ' ');
      aLine = FLine;
    }
    if (aLine.empty() || aLine[0] == '#' || aLine[0] == '$') return;
    std::string_view rest(aLine);
    const std::string_view keyword = CutToken(rest);
    auto is = [&](std::string_view aKeyword) { return SameTextAscii(keyword, aKeyword); };
    if (is("V")) {
      std::array<float, 4> v{};
      // Numbers that are missing stay 0: "v 1 2" gives (1, 2, 0). A fourth number must be readable
      // but is not stored, and whatever follows it is not looked at.
      ReadNumbers(rest, v.data(), 4);
      FMesh.Vertices.Add({v[0], v[1], v[2]});
    } else if (is("VT")) {
      std::array<float, 3> v{};
      // A third coordinate is parsed, so a malformed one raises an error, but 0 is stored in its
      // place.
      ReadNumbers(rest, v.data(), 3);
      FMesh.TexCoords.Add({v[0], v[1], 0.0f});
    } else if (is("VN")) {
      std::array<float, 3> v{};
      ReadNumbers(rest, v.data(), 3);
      FMesh.Normals.Add({v[0], v[1], v[2]});
    } else if (is("F")) {
      ReadFace(rest);
    } else if (is("G")) {
      // Only the first word counts: "g wheel left" selects the group "wheel".
      FGroupName = Latin1ToUtf8(CutToken(rest));
      SelectFaceGroup(FGroupName, FMaterialName);
    } else if (is("VP") || is("O") || is("S")) {
    } else if (is("MTLLIB")) {
      // The library is only remembered here; Obtain opens it when a usemtl line needs it.
      FMaterialLibrary = Latin1ToUtf8(CutToken(rest));
    } else if (is("USEMTL")) {
      const std::string material = Latin1ToUtf8(CutToken(rest));
      // The name comes back empty when there is no material library to fill, and the groups are
      // then not told apart by material.
      FMaterialName = FMaterials.Obtain(FMaterialLibrary, material);
      // The group of the last g line with this material: its name is made from the two once,
      // however often the material changes (a name built on the current group's name would grow
      // by a suffix with every switch).
      SelectFaceGroup(FGroupName, FMaterialName);
    } else if (is("T")) {
      auto& group = TOBJFGVertexNormalTexIndexList::CreateOwned(FMesh.FaceGroups());
      group.SetOBJMode(TOBJFGMode::objfgmmTriangleStrip);
      FCurrent = &group;
      ReadReferences(rest);
    } else if (is("Q")) {
      if (FCurrent == nullptr) Error("q-line without preceding t-line.");
      ReadReferences(rest);
    } else {
      // The empty branch above keeps vp, o and s lines from ending here as unsupported.
      Error("Unsupported Command '" + Latin1ToUtf8(UpperCaseAscii(keyword)) + "'");
    }
  }

  void ReadNumbers(std::string_view aRest, float* aValues, int aMax) {
    for (int i = 0; i < aMax && !aRest.empty(); ++i) {
      const std::string_view word = CutToken(aRest);
      if (!ParseObjFloat(word, aValues[i]))
        Error(Format("'%s' is not a valid floating-point constant.", {Latin1ToUtf8(word)}));
    }
  }

  // -1 for an absent (0) reference; count + n for a negative n; n - 1 for a positive n. A negative
  // reference one before the first entry is absent too (-1 of an empty list).
  int Resolve(std::string_view aPart, int aCount, int aKind) {
    // With 10 entries read, "4" gives 3 and "-1" gives 9, while "12" gives 11 and is noted for the
    // check at the end. With 3 entries, "-4" gives -1: absent for a normal or texture coordinate,
    // an error for a vertex; "-5" is an error for all three kinds.
    const int n = ParseObjInteger(aPart);
    if (n == 0) return -1;
    if (n < 0) {
      const long long index = static_cast<long long>(aCount) + n;
      if (index < -1 || (index == -1 && aKind == 0))
        Error(Format("The reference %d lies before the first of the %d %s read so far.",
                     {n, aCount, ReferenceKindName(aKind)}));
      return static_cast<int>(index);
    }
    if (n > aCount) FForward.push_back({FLineNo, n - 1, aKind});
    return n - 1;
  }

  void ReadReferences(std::string_view aRest) {
    auto& group = *FCurrent;
    while (!aRest.empty()) {
      const std::string_view word = CutToken(aRest);
      std::string_view parts = word;
      // "5/2/7" is vertex 5, texture coordinate 2, normal 7. In "5//7" the middle part is empty
      // and in "5" both others are, and Resolve turns an empty part into -1.
      const std::size_t s1 = parts.find('/');
      const std::string_view vPart = parts.substr(0, s1);
      std::string_view tPart, nPart;
      if (s1 != std::string_view::npos) {
        parts.remove_prefix(s1 + 1);
        const std::size_t s2 = parts.find('/');
        tPart = parts.substr(0, s2);
        if (s2 != std::string_view::npos) nPart = parts.substr(s2 + 1);
      }
      const int v = Resolve(vPart, FMesh.Vertices.Count(), 0);
      // Other indices may be absent, but a corner without a position cannot be drawn or given a
      // normal.
      if (v < 0) Error("The face vertex '" + Latin1ToUtf8(word) + "' has no vertex index.");
      const int t = Resolve(tPart, FMesh.TexCoords.Count(), 1);
      const int n = Resolve(nPart, FMesh.Normals.Count(), 2);
      group.Add(v, n, t);
    }
  }

  void ReadFace(std::string_view aRest) {
    // A bare "f" is skipped before PolygonComplete could record a polygon of 0 corners.
    if (aRest.empty()) return;
    // A face after a strip starts a polygon group.
    if (FCurrent == nullptr || FCurrent->OBJMode() != TOBJFGMode::objfgmmPolygons) SelectFaceGroup("", FMaterialName);
    ReadReferences(aRest);
    // Closes the polygon, so that the corners of the next f line are counted from 0 again.
    FCurrent->PolygonComplete();
  }

  TOBJFGVertexNormalTexIndexList* LookUp(const std::string& aName) const {
    const auto it = FNames.find(UpperCaseAscii(aName));
    return it == FNames.end() ? nullptr : it->second;
  }

  // Makes FCurrent a polygon group with this name and material. The name is taken by value because
  // it may get the material appended, while FGroupName has to stay as the g line gave it. After "g
  // a" with no material, "usemtl m" finds "a" with another material and goes on as "a-m".
  void SelectFaceGroup(std::string aGroupName, const std::string& aMaterialName) {
    TOBJFGVertexNormalTexIndexList* candidate = LookUp(aGroupName);
    if (candidate != nullptr) {
      if (candidate->MaterialName != aMaterialName) {
        aGroupName += "-" + aMaterialName;
        // If the combined name also belongs to a group with another material, there is no
        // candidate and a new group is created under that name.
        if (TOBJFGVertexNormalTexIndexList* second = LookUp(aGroupName))
          candidate = second->MaterialName == aMaterialName ? second : nullptr;
      }
    } else {
      candidate = FCurrent;
    }
    // A group is taken up again only while it has no polygons; once it has some, the same name and
    // material start a new group. The name is compared exactly here, although LookUp ignores case.
    if (candidate != nullptr && candidate->OBJMode() == TOBJFGMode::objfgmmPolygons && candidate->Name == aGroupName &&
        candidate->PolygonVertices().empty() && candidate->MaterialName == aMaterialName) {
      FCurrent = candidate;
      return;
    }
    auto& group = TOBJFGVertexNormalTexIndexList::CreateOwned(FMesh.FaceGroups());
    group.Name = aGroupName;
    group.SetOBJMode(TOBJFGMode::objfgmmPolygons);
    group.MaterialName = aMaterialName;
    // Later groups of an equal name (ignoring case) are found first, as a sorted list finds the
    // last inserted of equal names.
    FNames[UpperCaseAscii(aGroupName)] = &group;
    FCurrent = &group;
  }

  void CheckForwardReferences() {
    // The order must follow TForwardReference::Kind, which indexes this array.
    const int counts[3] = {FMesh.Vertices.Count(), FMesh.TexCoords.Count(), FMesh.Normals.Count()};
    for (const TForwardReference& r : FForward) {
      // A valid index is below the final count: with 8 vertices, reference 8 (index 7) passes and
      // 9 fails. The message adds 1 to show the number as the file has it.
      if (r.Index >= counts[r.Kind])
        throw EGLOBJFileError(Format("The reference %d lies beyond the %d %s of the file.",
                                     {r.Index + 1, counts[r.Kind], ReferenceKindName(r.Kind)}),
                              r.Line);
    }
  }

  // Gives each polygon corner without a normal one computed from its two neighbours and itself.
  // Strips are left alone, and their -1 makes SendMeshVertex send no normal.
  void AddMissingNormals() {
    for (int g = 0; g < FMesh.FaceGroups().Count(); ++g) {
      auto* group = dynamic_cast<TOBJFGVertexNormalTexIndexList*>(&FMesh.FaceGroups()[g]);
      if (group == nullptr || group->OBJMode() != TOBJFGMode::objfgmmPolygons) continue;
      int start = 0;
      for (const int k : group->PolygonVertices()) {
        for (int i = 0; i < k; ++i) {
          const auto entry = static_cast<std::size_t>(start + i);
          if (group->NormalIndices[entry] >= 0) continue;
          // Neighbours wrap around within the polygon: with k = 4, corner 0 has corner 3 before it
          // and corner 1 after it. Adding k keeps the remainder from becoming negative.
          const auto prev = static_cast<std::size_t>(start + (i + k - 1) % k);
          const auto next = static_cast<std::size_t>(start + (i + 1) % k);
          const auto& v = FMesh.Vertices;
          const TAffineVector& p = v[static_cast<std::size_t>(group->VertexIndices[prev])];
          const TAffineVector& c = v[static_cast<std::size_t>(group->VertexIndices[entry])];
          const TAffineVector& n = v[static_cast<std::size_t>(group->VertexIndices[next])];
          // The normal is appended for this corner alone and is not shared with other polygons at
          // the same vertex.
          FMesh.Normals.Add(CalcPlaneNormal(p, c, n));
          group->NormalIndices[entry] = FMesh.Normals.Count() - 1;
        }
        start += k;
      }
    }
  }

  TMeshObject& FMesh;
  TOBJMaterialReader& FMaterials;
  int FLineNo = 0;
  std::string FLine;
  // Not owned: the group belongs to the mesh's face groups. It may be a polygon group or the strip
  // of a t line.
  TOBJFGVertexNormalTexIndexList* FCurrent = nullptr;
  std::string FGroupName;  // of the last g line
  std::string FMaterialName;
  std::string FMaterialLibrary;
  // Keys are names in upper case, the groups belong to the mesh. Groups of t lines are not entered
  // here.
  std::map<std::string, TOBJFGVertexNormalTexIndexList*> FNames;
  // Filled by Resolve and worked off once the whole text is read.
  std::vector<TForwardReference> FForward;
};

}  // namespace

// ---- the file class ----

const TVectorFileClass& TGLOBJVectorFile::Class() {
  static const TVectorFileClass cls{"TGLOBJVectorFile", &TCADVectorFile::Class(),
                                    {TDataFileCapability::dfcRead, TDataFileCapability::dfcWrite},
                                    [](TCAD_Entity* o) { return std::make_unique<TGLOBJVectorFile>(o); }};
  static std::once_flag once;
  std::call_once(once, [] {
    // A stream never holds OBJ groups (they are written as general groups); one that names them
    // is refused rather than read without its polygons.
    RegisterPersistentClass("TOBJFGVertexNormalTexIndexList", []() -> std::unique_ptr<TPersistentObject> {
      throw EMeshFilerError("A mesh stream names TOBJFGVertexNormalTexIndexList, whose polygons it cannot hold.");
    });
  });
  return cls;
}

void TGLOBJVectorFile::LoadFromStream(TUniMemoryStream& aStream) {
  const auto& bytes = aStream.Bytes();
  // The text is a view into the stream's own bytes, so the stream must stay unchanged until Read
  // has returned.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + aStream.Position(), aStream.BytesLeft());
  aStream.SetPosition(aStream.Size());
  TMeshObject& mesh = TMeshObject::CreateOwned(TargetList());
  mesh.Mode = TMeshObjectMode::momFaceGroups;
  const fs::path resource(ResourceName);
  // If the owner is no TFreeForm_ the pointer is null, and the reader then gives every material an
  // empty name. A model name without a folder stands for the current one.
  TOBJMaterialReader materials(dynamic_cast<TFreeForm_*>(Owner()),
                               resource.has_parent_path() ? resource.parent_path().string() : std::string("."));
  TOBJReader reader(mesh, materials);
  reader.Read(text);
  // Read throws on a faulty text before this point is reached, so a failed load adds nothing to
  // the material library.
  materials.Commit();
}

// ---- OBJ face group ----

TOBJFGVertexNormalTexIndexList& TOBJFGVertexNormalTexIndexList::CreateOwned(TFaceGroups& aOwner) {
  // The raw pointer is taken before the move, as the unique_ptr is empty afterwards. aOwner owns
  // the group, and the reference is valid only as long as the group stays there.
  auto group = std::make_unique<TOBJFGVertexNormalTexIndexList>();
  auto* result = group.get();
  aOwner.Add(std::move(group));
  return *result;
}

// The mode decides how the entries form triangles, so it may change only while there are none.
// Setting the present mode again is allowed at any time.
void TOBJFGVertexNormalTexIndexList::SetOBJMode(TOBJFGMode aValue) {
  if (aValue == FMode) return;
  KORVANT_ASSERT(VertexIndices.empty(), "Decide on the mode before adding vertices.");
  FMode = aValue;
  FPolygonVertices.clear();
}

// Besides storing the entry, counts it for the polygon being read, until PolygonComplete takes the
// count over.
void TOBJFGVertexNormalTexIndexList::Add(int aVertexIndex, int aNormalIndex, int aTexCoordIndex) {
  TCADFGVertexNormalTexIndexList::Add(aVertexIndex, aNormalIndex, aTexCoordIndex);
  ++FCurrentVertexCount;
}

void TOBJFGVertexNormalTexIndexList::PolygonComplete() {
  KORVANT_ASSERT(FMode == TOBJFGMode::objfgmmPolygons,
                 "PolygonComplete may only be called for Facegroups with Mode=objfgmmPolygons.");
  // Only corner counts are stored. Polygon starts follow by adding them up: counts 4 and 3 put the
  // second polygon at entry 4.
  FPolygonVertices.push_back(FCurrentVertexCount);
  FCurrentVertexCount = 0;
}

// A strip of n entries has n - 2 triangles and a polygon of k corners also k - 2; below three
// corners it is 0. Polygons of 5 and 4 corners give 3 + 2 = 5.
int TOBJFGVertexNormalTexIndexList::TriangleCount() const {
  if (FMode == TOBJFGMode::objfgmmTriangleStrip) return std::max(VertexIndices.Count() - 2, 0);
  int sum = 0;
  for (const int k : FPolygonVertices) sum += std::max(k - 2, 0);
  return sum;
}

// Returns positions in the index lists, not vertex indices, so the same positions serve for
// vertices, normals and texture coordinates alike.
std::vector<int> TOBJFGVertexNormalTexIndexList::TriangleEntryList() const {
  std::vector<int> entries;
  if (FMode == TOBJFGMode::objfgmmTriangleStrip) {
    for (int i = 0; i + 2 < VertexIndices.Count(); ++i) {
      if (i % 2 == 0) {
        entries.insert(entries.end(), {i, i + 1, i + 2});
      } else {
        // Every second strip triangle runs the other way round, so its entries are reversed to
        // keep one facing: entries 0 to 3 give {0, 1, 2} and {3, 2, 1}.
        entries.insert(entries.end(), {i + 2, i + 1, i});
      }
    }
    return entries;
  }
  int start = 0;
  for (const int k : FPolygonVertices) {
    // Each polygon becomes a fan around its first corner: four corners from start 0 give {0, 1, 2}
    // and {0, 2, 3}. This fits convex polygons, which GL's own POLYGON primitive requires as well.
    for (int i = 2; i < k; ++i) entries.insert(entries.end(), {start, start + i - 1, start + i});
    start += k;
  }
  return entries;
}

bool TOBJFGVertexNormalTexIndexList::TriangleEntries(int t, std::array<int, 3>& aEntries) const {
  if (t < 0 || t >= TriangleCount()) return false;
  if (FMode == TOBJFGMode::objfgmmTriangleStrip) {
    aEntries = {t, t + 1, t + 2};
    return true;
  }
  int start = 0;
  // Takes off the triangles of the polygons passed until t falls inside one. With 5 and 4 corners
  // and t = 3, the first polygon takes 3 off, leaving t = 0 at start 5, and the result is {5, 6,
  // 7}.
  for (const int k : FPolygonVertices) {
    const int n = std::max(k - 2, 0);
    if (t < n) {
      aEntries = {start, start + t + 1, start + t + 2};
      return true;
    }
    t -= n;
    start += k;
  }
  return false;
}

void TOBJFGVertexNormalTexIndexList::AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords,
                                                    TAffineVectorList* aNormals) {
  const TMeshObject* mesh = OwnerMesh();
  if (mesh == nullptr) return;
  const std::vector<int> entries = TriangleEntryList();
  auto gather = [&](const TAffineVectorList& aSource, const TMeshIndexList& aIndices, TAffineVectorList& aOut) {
    for (const int e : entries) {
      const std::int32_t i = aIndices[static_cast<std::size_t>(e)];
      // An absent or invalid index adds a null vector and is not skipped, so the lists keep three
      // entries per triangle and stay in step with each other.
      aOut.Add(i >= 0 && i < aSource.Count() ? aSource[static_cast<std::size_t>(i)] : NullAffineVector);
    }
  };
  gather(mesh->Vertices, VertexIndices, aList);
  if (aTexCoords != nullptr) gather(mesh->TexCoords, TexCoordIndices, *aTexCoords);
  if (aNormals != nullptr) gather(mesh->Normals, NormalIndices, *aNormals);
  IndicesChanged();
}

// Writes the sections of TCADFGVertexNormalTexIndexList, so that its ReadFromFiler can read them.
// Polygons are resolved into triangles first, a quad becoming six entries, while a strip is
// written as it is.
void TOBJFGVertexNormalTexIndexList::WriteToFiler(TMeshWriter& aWriter) const {
  TCADFaceGroup::WriteToFiler(aWriter);
  TMeshIndexList vertices, normals, texCoords;
  const bool strip = FMode == TOBJFGMode::objfgmmTriangleStrip;
  if (strip) {
    vertices = VertexIndices, normals = NormalIndices, texCoords = TexCoordIndices;
  } else {
    for (const int e : TriangleEntryList()) {
      const auto i = static_cast<std::size_t>(e);
      vertices.Add(VertexIndices[i]), normals.Add(NormalIndices[i]), texCoords.Add(TexCoordIndices[i]);
    }
  }
  aWriter.WriteInteger(0);
  aWriter.WriteIntegerList(vertices);
  aWriter.WriteInteger(static_cast<std::int32_t>(strip ? TFaceGroupMeshMode::fgmmTriangleStrip : TFaceGroupMeshMode::fgmmTriangles));
  // This is the version of the section with the normal and texture indices; the 0 above belongs to
  // the vertex indices.
  aWriter.WriteInteger(0);
  aWriter.WriteIntegerList(normals);
  aWriter.WriteIntegerList(texCoords);
}

// Sends the corners in immediate mode, one GL polygon per stored corner count, and so declares no
// arrays of the mesh. Without texture indices each corner passes -1, and no coordinate is sent.
void TOBJFGVertexNormalTexIndexList::BuildList(TRenderContextInfo& rci) {
  const TMeshObject* mesh = OwnerMesh();
  if (mesh == nullptr) return;
  KORVANT_ASSERT(NormalIndices.Count() >= VertexIndices.Count() &&
                     (TexCoordIndices.empty() || TexCoordIndices.Count() >= VertexIndices.Count()),
                 "Number of Vertices does not match number of Normals or Texture coordinates.");
  IGLFacade& gl = *rci.GL;
  auto entry = [&](std::size_t i, bool aTexture) {
    SendMeshVertex(rci, *mesh, VertexIndices[i], NormalIndices[i], aTexture ? TexCoordIndices[i] : -1);
  };
  const bool textured = !TexCoordIndices.empty();
  if (FMode == TOBJFGMode::objfgmmTriangleStrip) {
    gl.Begin(gl::TRIANGLE_STRIP);
    for (std::size_t i = 0; i < VertexIndices.size(); ++i) entry(i, textured);
    gl.End();
    return;
  }
  std::size_t start = 0;
  for (const int k : FPolygonVertices) {
    gl.Begin(gl::POLYGON);
    for (std::size_t i = start; i < start + static_cast<std::size_t>(k); ++i) entry(i, textured);
    gl.End();
    start += static_cast<std::size_t>(k);
  }
  // The normals are shown for polygon groups only, as the strip branch has returned by now.
  if (!ShowNormals) return;
  gl.Begin(gl::LINES);
  for (std::size_t i = 0; i < VertexIndices.size(); ++i) {
    const std::int32_t n = NormalIndices[i];
    const std::int32_t p = VertexIndices[i];
    if (n < 0 || n >= mesh->Normals.Count() || p < 0 || p >= mesh->Vertices.Count()) continue;
    const auto& v = mesh->Vertices[static_cast<std::size_t>(p)];
    // The line runs from the vertex along its normal, scaled by 0.1: a unit normal shows as 0.1
    // model units.
    const auto tip = VectorAdd(v, VectorScale(mesh->Normals[static_cast<std::size_t>(n)], 0.1f));
    gl.Vertex3f(v[0], v[1], v[2]);
    gl.Vertex3f(tip[0], tip[1], tip[2]);
  }
  gl.End();
}

// ---- files the model names ----

std::string ConfinedModelFile(const std::string& aFolder, const std::string& aName, bool aIgnoreCase) {
  // Every refusal returns an empty string. Two dots are refused anywhere in the name, so
  // "a..b.png" is not accepted either.
  if (aName.empty() || aName.find("..") != std::string::npos) return {};
  const fs::path name(aName);
  if (name.is_absolute() || name.has_root_name() || name.has_root_directory()) return {};
  std::error_code error;
  // The canonical path has its links resolved, so it can be compared with the canonical path of
  // the file found.
  const fs::path folder = fs::canonical(aFolder.empty() ? fs::path(".") : fs::path(aFolder), error);
  if (error) return {};
  fs::path candidate = folder;
  for (const fs::path& part : name) {
    if (part.empty() || part == ".") continue;
    fs::path next = candidate / part;
    // The directory is searched only if the name does not exist as written. The first entry that
    // matches without regard to case wins, and directory order is unspecified when several do.
    if (aIgnoreCase && !fs::exists(next, error)) {
      next.clear();
      for (fs::directory_iterator it(candidate, error), end; !error && it != end; it.increment(error)) {
        if (SameTextAscii(it->path().filename().string(), part.string())) {
          next = it->path();
          break;
        }
      }
      if (next.empty()) return {};
    }
    candidate = next;
  }
  // A link below the folder may lead out of it, so the comparison is made with the resolved path.
  // Only an existing regular file is accepted.
  const fs::path real = fs::canonical(candidate, error);
  if (error || !fs::is_regular_file(real, error)) return {};
  const std::string folderText = folder.string();
  const std::string realText = real.string();
  // The character after the prefix must be a separator: for the folder "/m/a", the file
  // "/m/ab/x.png" begins with the same text but lies elsewhere. A folder text that ends in "/"
  // already contains the separator.
  if (realText.size() <= folderText.size() || realText.compare(0, folderText.size(), folderText) != 0 ||
      (folderText.back() != '/' && realText[folderText.size()] != '/'))
    return {};
  return realText;
}

// ---- MTL ----

void TGLMTLFile::SetText(std::string_view aText) {
  // Lines are kept trimmed and in upper case, without empty ones and comments, so the lookups need
  // no case folding. Property values therefore come back in upper case too, file names included.
  FLines.clear();
  FBlocks.clear();
  std::size_t pos = 0;
  while (pos <= aText.size()) {
    std::size_t end = pos;
    while (end < aText.size() && aText[end] != '\n' && aText[end] != '\r') ++end;
    std::string line = Trim(aText.substr(pos, end - pos));
    // Only the first tab is turned into a space, which is enough to set the keyword apart; later
    // ones still separate numbers in MaterialVectorProperty.
    if (const std::size_t tab = line.find('\t'); tab != std::string::npos) line[tab] = ' ';
    if (!line.empty() && line[0] != '#' && line[0] != '$') {
      FLines.push_back(UpperCaseAscii(line));
      // The index is that of the newmtl line in FLines. emplace keeps the first block if a name
      // occurs twice.
      if (FLines.back().compare(0, 7, "NEWMTL ") == 0) FBlocks.emplace(FLines.back().substr(7), FLines.size() - 1);
    }
    if (end >= aText.size()) break;
    pos = end + 1;
  }
}

const std::string* TGLMTLFile::BlockStart(const std::string& aMaterialName, std::size_t& aLine) const {
  const auto it = FBlocks.find(UpperCaseAscii(aMaterialName));
  if (it == FBlocks.end()) return nullptr;
  aLine = it->second;
  return &FLines[aLine];
}

// Searches from the line after the material's newmtl up to the next one and returns the first
// match. An unknown material and an absent property both give an empty string.
std::string TGLMTLFile::MaterialStringProperty(const std::string& aMaterialName, const std::string& aPropertyName) const {
  std::size_t line = 0;
  if (BlockStart(aMaterialName, line) == nullptr) return {};
  // The space at the end makes the whole keyword count, so "D " does not match a line that begins
  // with "DISP".
  const std::string key = UpperCaseAscii(aPropertyName) + " ";
  for (auto it = FLines.begin() + static_cast<std::ptrdiff_t>(line) + 1; it != FLines.end(); ++it) {
    if (it->compare(0, 7, "NEWMTL ") == 0) return {};
    if (it->compare(0, key.size(), key) == 0) return it->substr(key.size());
  }
  return {};
}

// Splits the value at blanks and commas, with quotes holding an item together, and takes up to
// four numbers. The default is used only if there are no items at all: "0.5 0.5 0.5" gives a
// fourth component of 0, not the default's.
TVectorf TGLMTLFile::MaterialVectorProperty(const std::string& aMaterialName, const std::string& aPropertyName,
                                            const TVectorf& aDefault) const {
  const std::string text = MaterialStringProperty(aMaterialName, aPropertyName);
  std::vector<std::string> items;
  std::string item;
  bool quoted = false, inItem = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inItem = true;
    } else if (!quoted && (c == ',' || IsObjBlank(c))) {
      if (inItem || c == ',') items.push_back(item);
      item.clear();
      inItem = false;
    } else {
      item += c;
      inItem = true;
    }
  }
  if (inItem) items.push_back(item);
  if (items.empty()) return aDefault;
  TVectorf result{0.0f, 0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < 4 && i < items.size(); ++i) {
    float value = 0.0f;
    // An item that is no number counts as 0; the default does not replace it.
    result[i] = ParseObjFloat(items[i], value) ? value : 0.0f;
  }
  return result;
}

namespace {

float MtlNumber(const std::string& aText, float aDefault) {
  float value = 0.0f;
  return ParseObjFloat(aText, value) ? value : aDefault;
}

// Differs from ParseObjInteger in giving aDefault instead of 0. The whole text must be an integer,
// so "2.0" gives the default as well.
int MtlInteger(const std::string& aText, int aDefault) {
  std::string_view word(aText);
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  int value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  return result.ec == std::errc() && result.ptr == word.data() + word.size() && !word.empty() ? value : aDefault;
}

}  // namespace

struct TOBJMaterialReader::TLibrary {
  // The resolved path of the library; Read looks for textures from its folder on.
  std::string Path;
  TGLMTLFile File;
};

TOBJMaterialReader::TOBJMaterialReader(TFreeForm_* aOwner, std::string aModelFolder)
    : FOwner(aOwner), FModelFolder(std::move(aModelFolder)) {}

// Defined here because FLibraries owns TLibrary objects, and destroying them needs the complete
// type above.
TOBJMaterialReader::~TOBJMaterialReader() = default;

// Returns the name the face group should carry. A material already in the owner's library, or
// already read in this load, is used as it is, so the first one of a name wins. Otherwise a new
// one is made, and it keeps its defaults if the library cannot be read.
std::string TOBJMaterialReader::Obtain(const std::string& aLibraryFile, const std::string& aMaterialName) {
  if (FOwner == nullptr || FOwner->MaterialInfo().MaterialLibrary == nullptr) return {};
  if (FOwner->MaterialInfo().MaterialLibrary->LibMaterialByName(aMaterialName) != nullptr ||
      FReadByName.contains(aMaterialName))
    return aMaterialName;
  FRead.push_back(std::make_unique<TGLLibMaterial>(aMaterialName));
  TGLLibMaterial& material = *FRead.back();
  FReadByName.emplace(aMaterialName, &material);
  if (const TLibrary* library = Library(aLibraryFile)) Read(*library, material);
  return aMaterialName;
}

// Hands the new materials over to the owner's library. Both lists are emptied afterwards, so a
// second call adds nothing.
void TOBJMaterialReader::Commit() {
  if (FOwner == nullptr || FOwner->MaterialInfo().MaterialLibrary == nullptr) return;
  TGLMaterialLibrary& library = *FOwner->MaterialInfo().MaterialLibrary;
  for (auto& material : FRead) library.Add(std::move(material));
  FRead.clear();
  FReadByName.clear();
}

// Null for a library outside the model's folder or one that cannot be read: its materials keep
// their defaults.
const TOBJMaterialReader::TLibrary* TOBJMaterialReader::Library(const std::string& aLibraryFile) {
  const auto known = FLibraries.find(aLibraryFile);
  if (known != FLibraries.end()) return known->second.get();
  // The entry is created before reading and stays null if that fails, so an unreadable library is
  // not tried again for each material. An empty name, as before any mtllib line, ends there too.
  std::unique_ptr<TLibrary>& library = FLibraries[aLibraryFile];
  const std::string mtlPath = ConfinedModelFile(FModelFolder, aLibraryFile, false);
  if (mtlPath.empty()) return nullptr;
  TUniMemoryStream stream;
  try {
    stream = ReadWholeFile(mtlPath);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
  library = std::make_unique<TLibrary>();
  library->Path = mtlPath;
  // Latin-1 like the OBJ text, so that names compare in one encoding.
  library->File.SetText(Latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Size())));
  return library.get();
}

// A file that does not decode is not tried again for the next material naming it.
std::shared_ptr<const TGLTextureImage> TOBJMaterialReader::Texture(const std::string& aPath) {
  if (const auto failed = FTextureErrors.find(aPath); failed != FTextureErrors.end()) throw ETextureError(failed->second);
  // Materials that name the same file share one image. After a failure the entry stays null, but
  // the test above then answers first with the stored message.
  std::shared_ptr<const TGLTextureImage>& image = FTextures[aPath];
  if (image != nullptr) return image;
  try {
    image = LoadTextureImage(aPath);
  } catch (const ETextureError& e) {
    FTextureErrors.emplace(aPath, e.what());
    throw;
  }
  return image;
}

void TOBJMaterialReader::Read(const TLibrary& aLibrary, TGLLibMaterial& aMaterial) {
  const TGLMTLFile& mtl = aLibrary.File;
  const std::string& name = aMaterial.Name;
  auto& front = aMaterial.FrontProperties;
  front.Ambient().SetColor(mtl.MaterialVectorProperty(name, "Ka", {0.2f, 0.2f, 0.2f, 1.0f}));
  front.Diffuse().SetColor(mtl.MaterialVectorProperty(name, "Kd", {0.8f, 0.8f, 0.8f, 1.0f}));
  const float alpha = MtlNumber(mtl.MaterialStringProperty(name, "d"), 1.0f);
  // This has to follow SetColor: a Kd with three numbers has 0 as its fourth component, and d, or
  // 1 if it is absent, gives the real alpha.
  front.Diffuse().SetAlpha(alpha);
  if (alpha < 1.0f) aMaterial.BlendingMode = TBlendingMode::bmTransparency;
  // A missing or unreadable illum counts as 1, which keeps the lighting but does not read Ks; only
  // 2 does.
  switch (MtlInteger(mtl.MaterialStringProperty(name, "illum"), 1)) {
    case 0:
      aMaterial.NoLighting = true;
      break;
    case 1:
      break;
    case 2:
      front.Specular().SetColor(mtl.MaterialVectorProperty(name, "Ks", {0.0f, 0.0f, 0.0f, 0.0f}));
      break;
    // Any other illum draws the material unlit in a fixed grey, whatever its Kd says.
    default:
      aMaterial.NoLighting = true;
      front.Diffuse().SetColor({0.8f, 0.8f, 0.8f, 1.0f});
      break;
  }
  front.SetShininess(static_cast<std::uint8_t>(MtlInteger(mtl.MaterialStringProperty(name, "Ns"), 1)));
  const std::string textureName = mtl.MaterialStringProperty(name, "map_Kd");
  if (textureName.empty()) return;
  try {
    const std::string mtlFolder = fs::path(aLibrary.Path).parent_path().string();
    // Case has to be ignored here, because TGLMTLFile returns the texture name in upper case.
    const std::string texturePath = ConfinedModelFile(mtlFolder, textureName, true);
    // The library lies inside the model's folder, so the texture found inside its folder does too.
    if (texturePath.empty())
      throw ETextureError("The texture \"" + textureName + "\" was not found beside the material library.");
    aMaterial.Texture.Image = Texture(texturePath);
    aMaterial.Texture.Enabled = true;
  } catch (const ETextureError&) {
    // Unless the owner tolerates missing textures, the error ends the whole load. Otherwise the
    // material stays without a texture. FOwner is not null here, as Obtain has returned before in
    // that case.
    if (!FOwner->IgnoreMissingTextures) throw;
  }
}

}  // namespace korvant
