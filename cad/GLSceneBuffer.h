#pragma once
// The frame around the drawing: viewport, background, the camera's projection and view matrices,
// and the conversions between world and screen the view's tools use.
//
// Projection rules (exact, so a fit computed from the drawing limits fills the viewport):
// - orthogonal: the longer viewport side spans 100 · NearPlaneBias / (FocalLength · SceneScale)
//   world units, the shorter one in proportion; near plane NearPlaneBias, far plane DepthOfView
//   in front of the camera;
// - perspective: the same span at the distance NearPlaneBias, growing linearly with the distance
//   (a frustum of half-angle atan(50 / (FocalLength · SceneScale)) across the longer side), so
//   doubling the scene scale doubles every offset from the centre; near and far as above;
// - custom: the camera's OnCustomPerspective gives the matrix.
// Screen coordinates are pixels with y up from the bottom row; depth 0 is the near plane, 1 the far.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cad/GLRenderPoint.h"
#include "cad/GLSceneNodes.h"
#include "cad/RenderContext.h"
#include "core/CADPoints.h"
#include "core/WinColors.h"

namespace korvant {

// The light sources registered with a scene buffer; shared with the registrations, so that each
// can tell whether its buffer still exists.
struct TGLLightRegistry {
  std::vector<const TGLLightSource*> Lights;
};

// One registered light source; unregisters when it goes, also after the buffer went (then there
// is nothing left to do). Move-only.
class TGLLightRegistration {
 public:
  TGLLightRegistration() = default;
  TGLLightRegistration(std::weak_ptr<TGLLightRegistry> aRegistry, const TGLLightSource* aLight)
      : FRegistry(std::move(aRegistry)), FLight(aLight) {}
  TGLLightRegistration(TGLLightRegistration&& aOther) noexcept { *this = std::move(aOther); }
  TGLLightRegistration& operator=(TGLLightRegistration&& aOther) noexcept;
  TGLLightRegistration(const TGLLightRegistration&) = delete;
  TGLLightRegistration& operator=(const TGLLightRegistration&) = delete;
  ~TGLLightRegistration() { Unregister(); }

  void Unregister();
  bool Registered() const;

 private:
  std::weak_ptr<TGLLightRegistry> FRegistry;
  const TGLLightSource* FLight = nullptr;
};

class TGLSceneBuffer {
 public:
  explicit TGLSceneBuffer(TGLCamera& aCamera) : FCamera(&aCamera) {}

  void SetViewport(int aWidth, int aHeight);
  const TGLCamera& Camera() const { return *FCamera; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TColor BackgroundColor = clWhite;
  // The context the buffer draws into; nullptr until the view has one, and then nothing can be
  // drawn or read back (the view skips what needs it).
  IGLFacade* RenderingContext = nullptr;
  // The node whose light-source children light the frame (the view's root); none: no lights are
  // set up and lighting stays as the drawing code leaves it.
  const TGLBaseSceneObject* LightsRoot = nullptr;
  // Light sources owned elsewhere (an entity's light) that light the frame after the root's
  // children, eight lights in all. The buffer owns none of them: the owner keeps the registration
  // and the light together, and either may go first.
  [[nodiscard]] TGLLightRegistration RegisterLight(const TGLLightSource& aLight);
  void UnregisterLight(const TGLLightSource& aLight);
  // Forgets every registration (their holders then find nothing to undo).
  void DropRegisteredLights() { FLights->Lights.clear(); }
  const std::vector<const TGLLightSource*>& RegisteredLights() const { return FLights->Lights; }

  // Runs at every frame after the viewport is set and before the buffers are cleared (objects
  // that pre-render into the frame buffer register here). A copy of the buffer has none.
  TGLRenderPoint BeforeFrame;
  // The drawing's orientation: the matrix a drawing point goes through before the camera sees it
  // (the view's current OCS). None: the identity.
  std::function<Matrix()> CurrentOCS;
  // A drawing point in world coordinates (through CurrentOCS).
  TPoint3D DrawingToWorld(const TPoint3D& aPoint) const;

  // Changes between BeginUpdate and EndUpdate draw nothing until the outermost EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }
  std::function<void()> OnChange;  // the owner redraws
  void NotifyChange();

  // The projection of the camera as it stands, without drawing.
  TGLMatrixf BaseProjectionMatrix() const;
  TGLMatrixf BaseViewMatrix() const;
  // Takes the matrices a frame would take from the camera as it stands, without drawing: the
  // conversions below then answer for the camera, as after a frame. Drawing leaves the frame
  // with these matrices (its view-matrix pushes are popped), so nothing else of a frame bears on them.
  void TakeCameraProjection();
  // The matrices of the last frame (or TakeCameraProjection); zero before the first.
  const TGLMatrixf& ProjectionMatrix() const { return FProjectionMatrix; }
  const TGLMatrixf& ViewMatrix() const { return FViewMatrix; }
  // Makes aMatrix the view matrix of the frame's conversions until the matching PopViewMatrix
  // (drawing that changes the model-view for a while, such as projected shadows).
  void PushViewMatrix(const TGLMatrixf& aMatrix);
  // The view matrix before the last push; nothing when none is pushed.
  void PopViewMatrix();

  // One frame: viewport, background, matrices, a fresh state cache with the depth test on, the
  // lights of LightsRoot, then aDraw; the matrices are kept for the conversions below.
  void Render(TRenderContextInfo& rci, const std::function<void(TRenderContextInfo&)>& aDraw);

  TAffineDblVector WorldToScreen(const TAffineDblVector& aWorld) const;
  TAffineDblVector ScreenToWorld(const TAffineDblVector& aScreen) const;
  // Where the ray through the pixel meets the plane; nothing when parallel to it.
  std::optional<TAffineDblVector> ScreenVectorIntersectWithPlane(double x, double y, const TAffineDblVector& aPlanePoint,
                                                                 const TAffineDblVector& aPlaneNormal) const;
  std::optional<TAffineDblVector> ScreenVectorIntersectWithPlaneXY(double x, double y, double z) const;
  // World length of one pixel at the given depth in front of the camera (orthogonal: everywhere).
  double PixelToDistance(double aDistance) const;
  // The distance from the camera to what the depth buffer of aGL holds at the pixel (y up from the
  // bottom row); nothing before the first frame, outside the viewport or where the pixel has no
  // world point.
  std::optional<double> PixelDepthDistance(IGLFacade& aGL, int x, int y) const;

 private:
  TGLCamera* FCamera;
  int FWidth = 1;
  int FHeight = 1;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
  TGLMatrixf FProjectionMatrix{};
  TGLMatrixf FViewMatrix{};
  TGLMatrixd FProjectionMatrixD{};
  TGLMatrixd FViewMatrixD{};
  std::vector<TGLMatrixf> FViewMatrixStack;
  std::shared_ptr<TGLLightRegistry> FLights = std::make_shared<TGLLightRegistry>();
};

}  // namespace korvant
