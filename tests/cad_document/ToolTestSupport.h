#pragma once
// What the tool tests share: a scripted window-system host (manual timers, a cursor and mouse
// buttons the test sets, recorded cursor shapes, capture releases, beeps and main-window
// messages), a filled quad entity that picks by its screen box, and a document with a view of a
// given size on a recording context, parallel camera, with constructions the test fills.

#include <algorithm>
#include <memory>
#include <vector>

#include "cad/testing/RecordingGL.h"
#include "cad/document/CADDocument.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace korvant::testsupport {

class TScriptedHost : public ICADViewHost {
 public:
  std::unique_ptr<ICADTimer> CreateTimer(std::function<void()> aOnTimer) override {
    auto timer = std::make_unique<TCADManualTimer>(std::move(aOnTimer));
    Timer = timer.get();
    return timer;
  }
  TPoint CursorPos() const override { return Cursor_; }
  bool ButtonDown(TMouseButton aButton) const override {
    return std::find(Held.begin(), Held.end(), aButton) != Held.end();
  }
  TCADCursor Cursor() const override { return Shape; }
  void SetCursor(TCADCursor aCursor) override {
    Shape = aCursor;
    ++CursorSets;
  }
  void ReleaseCapture() override { ++CaptureReleases; }
  void Beep() override { ++Beeps; }
  void SendMainMessage(std::uint32_t aMessage) override { Messages.push_back(aMessage); }

  TCADManualTimer* Timer = nullptr;  // the last timer made
  TPoint Cursor_;
  std::vector<TMouseButton> Held;
  TCADCursor Shape = TCADCursor::crDefault;
  int CursorSets = 0;
  int CaptureReleases = 0;
  int Beeps = 0;
  std::vector<std::uint32_t> Messages;
};

// A filled quad in the plane z = 0 with the entity's own colour; hit where its screen box meets
// the pick rectangle; its corners snap as end points.
class TToolQuad : public entitytest::TTestSegment {
 public:
  TToolQuad(TCAD_EntityList* aList, const TPoint3D& aMin, const TPoint3D& aMax)
      : TTestSegment(aList, 2), FMin(aMin), FMax(aMax) {}
  void RebuildExtents() override {
    ResetExtents();
    WidenExtents(FMin);
    WidenExtents(FMax);
    RemoveOption(TEntityOption::eoExtentsDirty);
  }
  bool IsTouchRect3D(const TFangContextInfo& c, const TPoint& a, const TPoint& b) override {
    if (!c.map_fn) return false;
    const Matrix* ocs = c.OCS ? &*c.OCS : nullptr;
    const TPoint p = c.map_fn(FMin, ocs);
    const TPoint q = c.map_fn(FMax, ocs);
    return std::max(std::min(p.X, q.X), std::min(a.X, b.X)) <= std::min(std::max(p.X, q.X), std::max(a.X, b.X)) &&
           std::max(std::min(p.Y, q.Y), std::min(a.Y, b.Y)) <= std::min(std::max(p.Y, q.Y), std::max(a.Y, b.Y));
  }
  void ClosestVertex(const TPoint& P, const TFangContextInfo& c, TFangResult& r) override {
    if (!c.map_fn) return;
    const Matrix* ocs = c.OCS ? &*c.OCS : nullptr;
    for (const TPoint3D& corner : {FMin, TPoint3D{FMax.x, FMin.y, 0}, FMax, TPoint3D{FMin.x, FMax.y, 0}})
      if (Check_closest_vertex(c.map_fn(corner, ocs), P, r, 1, corner)) r.Entity = this;
  }
  void Move_(const TPoint3D& d) override {
    FMin = FMin + d;
    FMax = FMax + d;
    NotifyChange(this);
  }
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override {
    IGLFacade& gl = *rci.GL;
    gl.Normal3f(0, 0, 1);
    gl.Begin(gl::QUADS);
    gl.Vertex3d(FMin.x, FMin.y, 0);
    gl.Vertex3d(FMax.x, FMin.y, 0);
    gl.Vertex3d(FMax.x, FMax.y, 0);
    gl.Vertex3d(FMin.x, FMax.y, 0);
    gl.End();
  }

 private:
  TPoint3D FMin, FMax;
};

// A document with a parallel view of W × H pixels on a recording context and a scripted host;
// Frame() draws one frame, so that screen conversions work.
struct TToolDocument {
  explicit TToolDocument(int W = 200, int H = 100) {
    auto view = std::make_unique<TCAD_View>();
    view->Resize(W, H);
    doc.Initialize(std::move(view));
    // Laid out again without the scroll bars; the button strip stays: the viewer is W × H.
    View().Resize(W, H);
    View().Resize(2 * W - View().ViewerWidth(), 2 * H - View().ViewerHeight());
    auto scripted = std::make_unique<TScriptedHost>();
    host = scripted.get();
    doc.SetHost(std::move(scripted));
    View().OnInvalidate = [this] { ++invalidations; };
    View().ClientAreaCamera().CameraStyle = TGLCameraStyle::csOrthogonal;
    doc.New(true);
  }
  TCAD_View& View() { return *doc.CurrentView(); }
  TToolQuad* AddQuad(TUniversalCADObject& aConstruction, const TPoint3D& aMin, const TPoint3D& aMax) {
    TCAD_EntityList* list = aConstruction.PrepareEntityList();
    return static_cast<TToolQuad*>(list->AddEntity(std::make_unique<TToolQuad>(list, aMin, aMax)));
  }
  TUniversalCADObject* NewConstruction(const char* aName) {
    return doc.CurrentGroup()->ChildList()->NewConstruction(aName);
  }
  // Fits the drawing and draws a frame.
  void Frame() {
    View().Buffer().RenderingContext = &gl;
    doc.Zoom().Zoom_Alles();
    View().Render(rci);
  }
  TPoint Pixel(const TPoint3D& P) { return View().CAD_to_Screen(P, &View().CurrentOCS()); }

  RecordingGL gl;
  TRenderContextInfo rci{gl};
  int invalidations = 0;
  TScriptedHost* host = nullptr;
  TCAD_Document doc;
};

}  // namespace korvant::testsupport
