/*
 * Loads a mesh model into an entity, places it with a matrix, draws it and tests it against
 * selection rectangles. A load looks up the format by extension, reads into a temporary mesh list
 * and swaps that in only after success, then marks the drawing and the extents as outdated.
 * Drawing and extents both take the mesh vertices as local coordinates and apply the same
 * placement matrix, so a change of placement has to outdate both. Material and lightmap libraries
 * travel through the shared render context and are put back after use, also when an exception
 * passes.
 */
#include "cad/entities/mesh/FreeForm.h"

#include <cmath>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/mesh/MeshFileFormats.h"
#include "core/KorvantAssert.h"

namespace korvant {

TFreeForm_::TFreeForm_(bool Visi, const TPoint3D& Extr, const TPoint3D& p, double aAngle, std::int16_t ColIndex,
                       std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                       std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPoint_(1, 1.0, Visi, Extr, 0.0, aAngle, p, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
              Entityhandle),
      FMeshObjects(std::make_unique<TMeshObjectList>(this)) {}

void TFreeForm_::SetNormalsOrientation(TMeshNormalsOrientation aValue) {
  // The winding is part of what BuildList emits, so a real change has to outdate the drawing;
  // setting the same value again costs nothing.
  if (aValue == FNormalsOrientation) return;
  FNormalsOrientation = aValue;
  StructureChanged();
}

void TFreeForm_::LoadFromFile(const std::string& aFileName) {
  FLastLoadedFilename.clear();
  if (aFileName.empty()) return;
  TUniMemoryStream stream = ReadWholeFile(aFileName);
  LoadFromStream(aFileName, stream);
}

void TFreeForm_::LoadFromStream(const std::string& aFileName, TUniMemoryStream& aStream) {
  FLastLoadedFilename.clear();
  if (aFileName.empty()) return;
  // Throws for an unknown extension, before the meshes or the update count are touched.
  const TVectorFileClass& cls = MeshFormatRegistry().FindFromFileName(aFileName);
  // A fresh list: a damaged file must not leave half a model in place of the old one.
  TMeshObjectList fresh(this);
  std::unique_ptr<TCADVectorFile> file = cls.Create(this);
  file->ResourceName = aFileName;
  file->SetNormalsOrientation(FNormalsOrientation);
  // TargetList prefers MeshList to the owner's own meshes, so without this line the reader would
  // fill the live model directly.
  file->MeshList = &fresh;
  BeginUpdate();
  try {
    file->LoadFromStream(aStream);
  } catch (...) {
    // BeginUpdate needs its EndUpdate on the failing path too, or the entity would stay in its
    // update state.
    EndUpdate();
    throw;
  }
  EndUpdate();
  // Reached only when the reader has not thrown; up to here the entity still holds its former
  // meshes.
  FMeshObjects->SwapItems(fresh);
  FLastLoadedFilename = aFileName;
  PrepareMesh();
}

void TFreeForm_::PrepareMesh() {
  AddOption(TEntityOption::eoExtentsDirty);
  StructureChanged();
}

bool TFreeForm_::DrawsLayerMaterials() const {
  // An entity outside a list counts as drawn in layer style, so it keeps its own materials.
  return ParentEntityList() == nullptr || ParentEntityList()->DrawStyle() == TSelectDrawStyle::sdLayer;
}

void TFreeForm_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                          const TParentDrawStates& aParentDrawStates) {
  // Skipped while a display list is being compiled; BuildList then still prepares the material
  // cache itself, but PrepareBuildList is not called from here.
  if (renderSelf && !rci.GLStates.InsideList) {
    TGLMaterialLibrary* const saved = rci.materialLibrary;
    // A null library, used in the other draw styles, keeps the entity's materials out of the
    // preparation. The context is shared with the caller, hence the restore on both paths below.
    rci.materialLibrary = DrawsLayerMaterials() ? MaterialInfo().MaterialLibrary : nullptr;
    try {
      FMeshObjects->PrepareMaterialLibraryCache(rci.materialLibrary);
      FMeshObjects->PrepareBuildList(rci);
    } catch (...) {
      rci.materialLibrary = saved;
      throw;
    }
    rci.materialLibrary = saved;
  }
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
}

// Emits the meshes under the placement matrix. Matrix, winding and both libraries are changed for
// the duration of the call, so a new state change here needs undoing in the catch block as well as
// at the end.
void TFreeForm_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  const TGLMatrixd m = MatrixToGLDblMatrix(OCS_WCS());
  gl.MultMatrixd(m.data());
  switch (FNormalsOrientation) {
    case TMeshNormalsOrientation::mnoDefault:
      break;
    case TMeshNormalsOrientation::mnoInvert:
      // Clockwise faces become the front ones, which swaps front and back without touching the
      // mesh data. Both exits set counter-clockwise, the GL default, rather than a remembered
      // value, so this relies on that winding at entry.
      gl.FrontFace(gl::CW);
      break;
  }
  TGLMaterialLibrary* const savedMaterials = rci.materialLibrary;
  TGLMaterialLibrary* const savedLightmaps = rci.lightmapLibrary;
  const bool layer = DrawsLayerMaterials();
  rci.materialLibrary = layer ? MaterialInfo().MaterialLibrary : nullptr;
  rci.lightmapLibrary = layer ? LightmapLibrary : nullptr;
  try {
    FMeshObjects->PrepareMaterialLibraryCache(rci.materialLibrary);
    FMeshObjects->BuildList(rci);
  } catch (...) {
    rci.materialLibrary = savedMaterials;
    rci.lightmapLibrary = savedLightmaps;
    if (FNormalsOrientation == TMeshNormalsOrientation::mnoInvert) gl.FrontFace(gl::CCW);
    gl.PopMatrix();
    throw;
  }
  rci.materialLibrary = savedMaterials;
  rci.lightmapLibrary = savedLightmaps;
  // The winding goes back, or every entity drawn after this one would be inverted too.
  if (FNormalsOrientation == TMeshNormalsOrientation::mnoInvert) gl.FrontFace(gl::CCW);
  gl.PopMatrix();
}

void TFreeForm_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  for (int i = 0; i < FMeshObjects->Count(); ++i) {
    const TMeshObject& mesh = FMeshObjects->GetMeshObject(i);
    // A mesh without vertices has no box to contribute. If this holds for all meshes, the extents
    // stay as ResetExtents left them.
    if (mesh.Vertices.empty()) continue;
    TAffineVector lo, hi;
    mesh.GetExtents(lo, hi);
    // All eight corners: once turned, the two extreme corners alone do not bound the box.
    for (const TPoint3D& corner : GetExtentsCorners({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}))
      WidenExtents(TransformPointAffine(corner, m));
  }
  // Cleared last, once the box covers all meshes; PrepareMesh and Rotate set the flag again.
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// Builds the placement from Fp1 alone, with the fixed Z direction as its base, so the result does
// not depend on the matrix held before.
void TFreeForm_::ResetOCS_WCS() {
  init_OCS_WCS_matrix(UnitZ3D);
  SetOCS_WCS(TMatrixUtils::TranslateMatrix(Fp1).MatrixMultiply(CurrentOCS_WCS()));
}

void TFreeForm_::Rotate(const TPoint3D& aAxis, double aAngle) {
  const Matrix current = OCS_WCS();
  // The factors apply from left to right: the current placement, P1 to the origin, the turn, and
  // back. With P1 at (10,0,0), a vertex placed at (11,0,0) and Roll(180), the steps give (1,0,0),
  // (-1,0,0) and (9,0,0). As the turn follows the current placement, the axes are those of the
  // world and successive turns add up.
  const Matrix turned = current.MatrixMultiply(TMatrixUtils::TranslateMatrix(Fp1 * -1.0))
                            .MatrixMultiply(TMatrixUtils::RotateMatrix(aAngle * 3.14159265358979323846 / 180.0, aAxis))
                            .MatrixMultiply(TMatrixUtils::TranslateMatrix(Fp1));
  SetOCS_WCS(turned);
  // Only the drawing and the extents follow; the placement itself is not rebuilt.
  AddOption(TEntityOption::eoExtentsDirty);
  StructureChanged();
}

void TFreeForm_::Pitch(double aAngle) { Rotate(UnitX3D, aAngle); }
void TFreeForm_::Turn(double aAngle) { Rotate(UnitY3D, aAngle); }
void TFreeForm_::Roll(double aAngle) { Rotate(UnitZ3D, aAngle); }

// True only if all eight projected corners of the extents box lie in the rectangle. The box can be
// larger than the mesh, so a turned model may be refused although its own points would fit. The
// rectangle's corners may come in any order: (100,80) and (20,30) give 20, 30, 100, 80.
bool TFreeForm_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  if (EntityOptions().Contains(TEntityOption::eoExtentsDirty)) {
    // The two results are not used; the corners below come from FMinExtent and FMaxExtent, which
    // must be current by then.
    TPoint3D eMax, eMin;
    Max_Min_Extents(eMax, eMin);
  }
  // The extents are world coordinates already: only the view's matrix maps them.
  const Matrix M = FangContext.OCS ? *FangContext.OCS : IdentityMatrix;
  // Screen rectangle, y downwards: top is the smaller y.
  const TDblRect rect{static_cast<double>(std::min(RectP1.X, RectP2.X)), static_cast<double>(std::min(RectP1.Y, RectP2.Y)),
                      static_cast<double>(std::max(RectP1.X, RectP2.X)), static_cast<double>(std::max(RectP1.Y, RectP2.Y))};
  for (const TPoint3D& corner : GetExtentsCorners(FMinExtent, FMaxExtent)) {
    const TPoint p = FangContext.map_fn(corner, &M);
    if (!TCADEntityUtils::IsPointInRect({static_cast<double>(p.X), static_cast<double>(p.Y)}, rect)) return false;
  }
  return true;
}

bool TFreeForm_::IsTouchRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) { return false; }

void TFreeForm_::Move_(const TPoint3D& Relativ_dPoint) {
  TPoint_::Move_(Relativ_dPoint);
  // After the base move, because the placement is rebuilt from Fp1.
  ResetOCS_WCS();
}

void RegisterFreeFormEntities(TCADEntityRegistry& aRegistry) {
  // The factory makes a visible, empty free form at the origin, with colour, layer and line type
  // 0.
  aRegistry.Register(EntityKindFreeForm, "TFreeForm_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    return std::make_unique<TFreeForm_>(true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, aList);
  });
}

}  // namespace korvant
