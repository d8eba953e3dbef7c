/*
 * Draws a plane and, on it, the image of other objects projected from one light. DoRender leads:
 * it turns away a nested call and a camera behind the plane, saves the enable flags, sets the
 * scissor and clears the stencil. Then DrawPlane marks the plane's pixels and DrawShadows sends
 * the model through ShadowMatrix; the order matters, since the shadow pass tests the marks the
 * plane pass leaves. Matrices, enable flags and the material switch are put back by scope objects,
 * the last one created first.
 */
#include "cad/entities/solids/CADShadowPlane.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/CADUtilities.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/solids/CADLight.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// C = A·B for GL matrices (column by column).
TGLMatrixf ShadowGLMultiply(const TGLMatrixf& A, const TGLMatrixf& B) {
  // Element (r, c) lies at c * 4 + r. The product gets its own array, so A and B stay readable
  // throughout.
  TGLMatrixf C{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += A[k * 4 + r] * B[c * 4 + k];
      C[c * 4 + r] = sum;
    }
  return C;
}

// Runs the undo of one drawing step when the scope ends, also on an exception.
template <class Undo>
class TShadowScope {
 public:
  explicit TShadowScope(Undo aUndo) : FUndo(std::move(aUndo)) {}
  // A destructor is noexcept by default, so an undo that throws would end the program.
  ~TShadowScope() { FUndo(); }
  TShadowScope(const TShadowScope&) = delete;
  TShadowScope& operator=(const TShadowScope&) = delete;

 private:
  Undo FUndo;
};

}  // namespace

TShadowPlane_::TShadowPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                             double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                             const std::string& Entityhandle)
    : TPlane_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle) {}

void TShadowPlane_::SetShadowingObject(ICADListParent* aValue) {
  if (aValue == FShadowingObject) return;
  FShadowingObject = aValue;
  NotifyChange(this);
}

void TShadowPlane_::SetShadowedLight(TLight_* aValue) {
  if (aValue == FShadowedLight) return;
  FShadowedLight = aValue;
  NotifyChange(this);
}

void TShadowPlane_::SetShadowOptions(TShadowPlaneOptions aValue) {
  if (aValue == FShadowOptions) return;
  FShadowOptions = aValue;
  NotifyChange(this);
}

// Sends a point X to dot(P, L)·X − dot(P, X)·L, where the line from the light through X meets the
// plane. A point on the plane has dot(P, X) = 0 and keeps its place. Example: plane z = 0 with
// normal (0, 0, 1), light (0, 0, 10), point (1, 0, 5): dot(P, L) = 10 and dot(P, X) = 5 give (10,
// 0, 0, 5), which divided by w is (2, 0, 0).
TGLMatrixf TShadowPlane_::ShadowMatrix(const TPoint3D& aPlanePoint, const TPoint3D& aNormal, const TPoint3D& aLight,
                                       bool aParallel) {
  const float scale = aParallel ? 1e10f : 1.0f;
  const std::array<float, 4> P{static_cast<float>(aNormal.x), static_cast<float>(aNormal.y),
                               static_cast<float>(aNormal.z), static_cast<float>(-aNormal.Dot(aPlanePoint))};
  const std::array<float, 4> L{static_cast<float>(aLight.x) * scale, static_cast<float>(aLight.y) * scale,
                               static_cast<float>(aLight.z) * scale, scale};
  const float dot = P[0] * L[0] + P[1] * L[1] + P[2] * L[2] + P[3] * L[3];
  TGLMatrixf m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m[c * 4 + r] = (r == c ? dot : 0.0f) - L[r] * P[c];
  return m;
}

void TShadowPlane_::Scissor(TRenderContextInfo& rci) {
  const TGLSceneBuffer& buffer = *rci.buffer;
  const TVectorf& camera = buffer.Camera().Position;
  // The plane's bounding radius is 0: any camera away from the origin clips.
  if (std::sqrt(camera[0] * camera[0] + camera[1] * camera[1] + camera[2] * camera[2]) <= 0.0f) return;
  const TRect r = ScreenRect(rci);  // y down from the top
  const int w = buffer.Width(), h = buffer.Height();
  // One pixel of margin is added on each side before clamping to the buffer. With h = 600, r.Top =
  // 101 and r.Bottom = 199 give top 100 and bottom 200, so the scissor starts at row 400 and is
  // 100 high.
  const int left = std::clamp(r.Left - 1, 0, w);
  const int right = std::clamp(r.Right + 1, 0, w);
  const int top = std::clamp(r.Top - 1, 0, h);
  const int bottom = std::clamp(r.Bottom + 1, 0, h);
  // GL counts the scissor's rows from the bottom.
  rci.GL->Scissor(left, h - bottom, std::max(right - left, 0), std::max(bottom - top, 0));
  rci.GL->Enable(gl::SCISSOR_TEST);
}

void TShadowPlane_::DrawPlane(TRenderContextInfo& rci) {
  IGLFacade& gl = *rci.GL;
  gl.PolygonMode(gl::FRONT_AND_BACK, GetPolygonMode());
  if (rci.drawState == TDrawState::dsPicking) {
    ICADDocument* document = Document();
    if (TPickNameTable* names = document != nullptr ? document->PickNames() : nullptr) gl.LoadName(names->NameFor(this));
  }
  if (FShadowOptions.Contains(TShadowPlaneOption::spoTransparent)) {
    // Only stencil and scissor are marked: no colour, no depth.
    gl.ColorMask(false, false, false, false);
    gl.DepthMask(false);
    BuildList(rci, DefaultParentDrawStates);
    // Both masks must be opened again here, because they do not belong to the ENABLE_BIT group
    // that DoRender saves.
    gl.ColorMask(true, true, true, true);
    gl.DepthMask(true);
    return;
  }
  ApplyMaterial(rci);
  int passes = 0;
  do {
    KORVANT_ASSERT(++passes <= MaxMaterialPasses, "a material of the shadow plane asks for more than 16 render passes");
    BuildList(rci, DefaultParentDrawStates);
  } while (UnApplyMaterial(rci));
}

void TShadowPlane_::DrawShadows(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  TGLSceneBuffer& buffer = *rci.buffer;
  ICADDocument* document = Document();
  const TPoint3D n = FExtrusion.Normalize();
  const TPoint3D p = TransformPointAffine(ZeroPoint3D, OCS_WCS());
  const TGLMatrixf S =
      ShadowMatrix(p, n, FShadowedLight->P1(), FShadowedLight->LightStyle() == TLightStyle::lsParallel);
  const std::optional<Matrix> view = document != nullptr ? document->ViewCurrentOCS() : std::nullopt;
  const TGLMatrixf O = view ? MatrixToGLMatrix(*view) : IdentityGLMatrixf;

  // Casters in drawing coordinates are flattened in drawing coordinates, then oriented and viewed:
  // V·O·S. The frame's conversions see the same through the view matrix V·O·S·O⁻¹.
  gl.PushMatrix();
  const TShadowScope popMatrix([&gl] { gl.PopMatrix(); });
  gl.LoadIdentity();
  gl.LoadMatrixf(buffer.ViewMatrix().data());
  gl.MultMatrixf(O.data());
  gl.MultMatrixf(S.data());
  // O⁻¹ cancels the orientation a world point already carries: O·d gives V·O·S·O⁻¹·O·d = V·O·S·d,
  // the place where the drawing point d is painted.
  buffer.PushViewMatrix(
      ShadowGLMultiply(ShadowGLMultiply(ShadowGLMultiply(buffer.ViewMatrix(), O), S), InvertGLMatrix(O)));
  const TShadowScope popView([&buffer] { buffer.PopViewMatrix(); });

  // Flattening can reverse a face's winding, so culling would drop parts of the shadow.
  gl.Disable(gl::CULL_FACE);
  gl.Enable(gl::NORMALIZE);
  // The flattened casters share the plane's depth; the negative offset pulls them toward the
  // viewer so that they win the depth test against it.
  gl.PolygonOffset(-1.0f, -1.0f);
  gl.Enable(gl::POLYGON_OFFSET_FILL);
  const bool ignoredMaterials = rci.ignoreMaterials;
  rci.ignoreMaterials = true;
  const TShadowScope restoreMaterials([&rci, ignoredMaterials] { rci.ignoreMaterials = ignoredMaterials; });
  gl.Disable(gl::TEXTURE_2D);
  gl.Disable(gl::LIGHTING);
  gl.Disable(gl::FOG);
  gl.Color4f(FShadowColor[0], FShadowColor[1], FShadowColor[2], FShadowColor[3]);
  if (FShadowOptions.Contains(TShadowPlaneOption::spoUseStencil)) {
    // Each plane pixel takes the shadow once: its stencil mark goes with the first fragment.
    gl.Enable(gl::BLEND);
    // Without the mark, overlapping casters would blend twice: colour 0.8 with alpha 0.3 over
    // white gives 0.94, a second layer 0.898.
    gl.BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
    gl.StencilFunc(gl::EQUAL, 1, 1);
    // A fragment that fails the depth test keeps the mark, so a later one can still use it.
    gl.StencilOp(gl::KEEP, gl::KEEP, gl::ZERO);
  } else {
    // With no mark to limit the layers, the colour is painted opaque: overlapping faces leave one
    // even tone and alpha does not blend.
    gl.Disable(gl::BLEND);
  }
  if (OnBeginRenderingShadows) OnBeginRenderingShadows(this);
  if (document != nullptr) document->RenderModel(rci, aParentDrawStates, FShadowingObject);
  if (OnEndRenderingShadows) OnEndRenderingShadows(this);
}

void TShadowPlane_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool /*renderChildren*/,
                             const TParentDrawStates& aParentDrawStates) {
  // The plane met again among its own casters draws nothing.
  if (FRendering) return;
  FRendering = true;
  const TShadowScope rendering([this] { FRendering = false; });
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  const TShadowScope popMatrix([&gl] { gl.PopMatrix(); });
  // Without a frame there is no camera to test the side against.
  if (!renderSelf || rci.buffer == nullptr) return;
  const TGLSceneBuffer& buffer = *rci.buffer;
  const TPoint3D planePoint = TransformPointAffine(ZeroPoint3D, OCS_WCS());
  const TPoint3D worldPoint = buffer.DrawingToWorld(planePoint);
  // The normal is the difference of two converted points, so the conversion's translation cancels
  // out. Its length does not matter, as only the sign of the product below is used.
  const TPoint3D worldNormal = buffer.DrawingToWorld(planePoint + FExtrusion) - worldPoint;
  const TVectorf& c = buffer.Camera().Position;
  // A camera in the plane or behind it sees nothing: for a plane z = 0 facing +z, a camera at z =
  // 5 goes on and one at z = -5 stops here.
  if ((TPoint3D(c[0], c[1], c[2]) - worldPoint).Dot(worldNormal) <= 0.0) return;

  gl.PushAttrib(gl::ENABLE_BIT);
  {
    const TShadowScope popAttrib([&rci] {
      rci.GL->PopAttrib();
      // The enable states went back behind the state cache's back: it learns them anew.
      rci.GLStates.ResetAll();
    });
    // The scissor comes first because glClear obeys it: when it is on, the stencil is cleared only
    // inside the plane's rectangle.
    if (FShadowOptions.Contains(TShadowPlaneOption::spoScissor)) Scissor(rci);
    if (FShadowOptions.Contains(TShadowPlaneOption::spoUseStencil)) {
      // glClear also obeys the stencil mask, so all bits are opened before clearing.
      gl.StencilMask(~GLuint{0});
      gl.ClearStencil(0);
      gl.Clear(gl::STENCIL_BUFFER_BIT);
      gl.Enable(gl::STENCIL_TEST);
      gl.StencilFunc(gl::ALWAYS, 1, 1);
      gl.StencilOp(gl::REPLACE, gl::REPLACE, gl::REPLACE);
    }
    // Drawn before the depth choice below, so spoIgnoreZ acts on the shadows and not on the plane.
    DrawPlane(rci);
    if (FShadowOptions.Contains(TShadowPlaneOption::spoIgnoreZ))
      gl.Disable(gl::DEPTH_TEST);
    else
      gl.Enable(gl::DEPTH_TEST);
    if (FShadowedLight != nullptr) DrawShadows(rci, aParentDrawStates);
  }
}

void TShadowPlane_::Assign(const TGLQJXSceneObject& aSource) {
  TPlane_::Assign(aSource);
  const auto* source = dynamic_cast<const TShadowPlane_*>(&aSource);
  if (source == nullptr) return;
  // The copy refers to the same object and light as the source and owns neither. FRendering is
  // left out, since it belongs to a draw in progress.
  FShadowingObject = source->FShadowingObject;
  FShadowedLight = source->FShadowedLight;
  FShadowColor = source->FShadowColor;
  FShadowOptions = source->FShadowOptions;
  OnBeginRenderingShadows = source->OnBeginRenderingShadows;
  OnEndRenderingShadows = source->OnEndRenderingShadows;
}

void RegisterShadowPlaneEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindShadowPlane, "TShadowPlane_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<TShadowPlane_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0, 0, 0, aList);
  });
}

}  // namespace korvant
