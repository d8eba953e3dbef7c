#pragma once
// The free-form entity (kind 40): a mesh list loaded from a mesh file (GLSM or OBJ), drawn under
// its placement matrix, hit-tested by its extents box. Free forms are made by their constructor;
// the list's factory by kind does not make them.

#include <memory>
#include <string>

#include "cad/entities/CADPoint.h"
#include "cad/entities/mesh/MeshObjects.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

class TCADEntityRegistry;

inline constexpr std::uint8_t EntityKindFreeForm = 40;

class TFreeForm_ : public TPoint_ {
 public:
  TFreeForm_(bool Visi, const TPoint3D& Extr, const TPoint3D& p, double aAngle, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_ = EntityKindFreeForm, const std::string& Entityhandle = "");

  std::string ClassName() const override { return "TFreeForm_"; }

  TMeshObjectList& MeshObjects() { return *FMeshObjects; }
  const TMeshObjectList& MeshObjects() const { return *FMeshObjects; }
  // The light maps handed to the meshes' drawing (not owned).
  TGLMaterialLibrary* LightmapLibrary = nullptr;
  // Texture errors of material libraries are swallowed (the material stays without texture).
  bool IgnoreMissingTextures = false;
  const std::string& LastLoadedFilename() const { return FLastLoadedFilename; }
  TMeshNormalsOrientation NormalsOrientation() const { return FNormalsOrientation; }
  void SetNormalsOrientation(TMeshNormalsOrientation aValue);

  // Loads the file by its extension's format. The meshes are replaced only when the whole file
  // read; on any error they stay, LastLoadedFilename is empty and the error is passed on
  // (EInvalidVectorFile, EMeshFilerError, EGLOBJFileError, ETextureError, std::runtime_error for
  // a file that cannot be read). An empty name only empties LastLoadedFilename.
  virtual void LoadFromFile(const std::string& aFileName);
  virtual void LoadFromStream(const std::string& aFileName, TUniMemoryStream& aStream);
  // The display list is compiled again at the next drawing; the extents are rebuilt.
  virtual void PrepareMesh();

  // Turn the placement about the X, Y or Z axis through P1 (degrees). A later rebuild of the
  // placement (a move) drops the turns.
  void Pitch(double aAngle);
  void Turn(double aAngle);
  void Roll(double aAngle);

  // Prepares the meshes' materials (textures uploaded) before the list that draws them is compiled.
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void ResetOCS_WCS() override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;

 private:
  // Whether the meshes draw in their own materials (not in a selection or highlight style).
  bool DrawsLayerMaterials() const;
  void Rotate(const TPoint3D& aAxis, double aAngle);

  std::unique_ptr<TMeshObjectList> FMeshObjects;
  std::string FLastLoadedFilename;
  TMeshNormalsOrientation FNormalsOrientation = TMeshNormalsOrientation::mnoDefault;
};

// Registers the free form (kind 40, made by the XML loader and copies only).
void RegisterFreeFormEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
