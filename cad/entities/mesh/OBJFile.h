#pragma once
// Wavefront OBJ files (extensions obj and objf) read into one mesh of a free form, with the
// materials of their MTL libraries. Every file is outside data: references are checked before
// anything draws, and files the model names are opened only inside the model's folder.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/GLMaterials.h"
#include "cad/entities/mesh/MeshFileFormats.h"

namespace korvant {

class TFreeForm_;

// An error of the OBJ reader, with the number of the line it was raised at (every line counted,
// from 1).
class EGLOBJFileError : public std::runtime_error {
 public:
  EGLOBJFileError(const std::string& aMessage, int aLineNo) : std::runtime_error(aMessage), LineNo(aLineNo) {}
  int LineNo;
};

enum class TOBJFGMode : std::uint8_t { objfgmmPolygons, objfgmmTriangleStrip };

// A face group of an OBJ file: polygons (with their vertex counts) or one triangle strip. A
// missing texture or normal reference is -1.
class TOBJFGVertexNormalTexIndexList : public TCADFGVertexNormalTexIndexList {
 public:
  // A new group appended to aOwner, in strip mode.
  static TOBJFGVertexNormalTexIndexList& CreateOwned(TFaceGroups& aOwner);
  std::string ClassName() const override { return "TOBJFGVertexNormalTexIndexList"; }
  // Written as the triangles of its polygons (or its strip) in the general face-group class, so
  // that the stream reads back.
  std::string FilerClassName() const override { return "TCADFGVertexNormalTexIndexList"; }
  void WriteToFiler(TMeshWriter& aWriter) const override;

  TOBJFGMode OBJMode() const { return FMode; }
  // Only while no vertex was added.
  void SetOBJMode(TOBJFGMode aValue);
  std::string Name;
  bool ShowNormals = false;
  // The vertex count of each completed polygon (polygon mode).
  const std::vector<int>& PolygonVertices() const { return FPolygonVertices; }

  void Add(int aVertexIndex, int aNormalIndex, int aTexCoordIndex);
  void PolygonComplete();
  int TriangleCount() const override;
  void AddToTriangles(TAffineVectorList& aList, TAffineVectorList* aTexCoords, TAffineVectorList* aNormals) override;
  void BuildList(TRenderContextInfo& rci) override;
  bool TriangleEntries(int t, std::array<int, 3>& aEntries) const override;
  // The entries of the triangles: fans of the polygons, or the strip's triangles.
  std::vector<int> TriangleEntryList() const;

 private:
  TOBJFGMode FMode = TOBJFGMode::objfgmmTriangleStrip;
  std::vector<int> FPolygonVertices;
  int FCurrentVertexCount = 0;
};

class TGLOBJVectorFile : public TCADVectorFile {
 public:
  using TCADVectorFile::TCADVectorFile;
  static const TVectorFileClass& Class();
  const TVectorFileClass& FileClass() const override { return Class(); }
  // Reads the text from the stream's position into one new mesh of TargetList. Raises
  // EGLOBJFileError (with the line) for damage, and passes on a texture error of the MTL reading.
  void LoadFromStream(TUniMemoryStream& aStream) override;
};

// The lines of an MTL file prepared for lookups: trimmed, ASCII upper case, the first tab of a
// line a blank, without empty lines and comments.
class TGLMTLFile {
 public:
  void SetText(std::string_view aText);
  const std::vector<std::string>& Lines() const { return FLines; }
  // The value of a property in a material's block, or empty.
  std::string MaterialStringProperty(const std::string& aMaterialName, const std::string& aPropertyName) const;
  // Up to four numbers of the property (items split at commas and blanks); the default when the
  // property has no item.
  TVectorf MaterialVectorProperty(const std::string& aMaterialName, const std::string& aPropertyName,
                                  const TVectorf& aDefault) const;

 private:
  // The line of each material's block (the first "NEWMTL" line of its upper-case name).
  const std::string* BlockStart(const std::string& aMaterialName, std::size_t& aLine) const;

  std::vector<std::string> FLines;
  std::unordered_map<std::string, std::size_t> FBlocks;
};

// The materials of one OBJ load. A USEMTL line's material is read from the MTL file the model
// names (which must lie inside the model's folder) unless the free form's library already has
// it. Each MTL file is read and parsed once per load and each texture file decoded once; the
// materials read join the free form's library only by Commit, once the whole file has loaded, so
// that a refused file adds nothing.
class TOBJMaterialReader {
 public:
  TOBJMaterialReader(TFreeForm_* aOwner, std::string aModelFolder);
  TOBJMaterialReader(const TOBJMaterialReader&) = delete;
  TOBJMaterialReader& operator=(const TOBJMaterialReader&) = delete;
  ~TOBJMaterialReader();

  // The name the face groups use (empty without a library).
  std::string Obtain(const std::string& aLibraryFile, const std::string& aMaterialName);
  void Commit();

 private:
  struct TLibrary;
  const TLibrary* Library(const std::string& aLibraryFile);
  void Read(const TLibrary& aLibrary, TGLLibMaterial& aMaterial);
  std::shared_ptr<const TGLTextureImage> Texture(const std::string& aPath);

  TFreeForm_* FOwner;
  std::string FModelFolder;
  std::map<std::string, std::unique_ptr<TLibrary>> FLibraries;
  std::map<std::string, std::shared_ptr<const TGLTextureImage>> FTextures;
  std::map<std::string, std::string> FTextureErrors;
  std::vector<std::unique_ptr<TGLLibMaterial>> FRead;
  std::unordered_map<std::string, TGLLibMaterial*> FReadByName;
};

// The file a name in a model's file refers to, when it lies inside aFolder (no absolute path, no
// "..", its canonical path below the folder's); aIgnoreCase matches each part of the name against
// the folder's entries ignoring ASCII case. Empty when there is none.
std::string ConfinedModelFile(const std::string& aFolder, const std::string& aName, bool aIgnoreCase);

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view aText);

}  // namespace korvant
