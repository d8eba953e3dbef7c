#pragma once
// A place in the frame where registered callbacks run: the scene buffer runs its BeforeFrame point
// after setting the viewport and before clearing, so an object can draw something of its own into
// the frame buffer (and copy it into a texture) before the frame proper starts.

#include <functional>
#include <vector>

namespace korvant {

struct TRenderContextInfo;

using TDirectRenderEvent = std::function<void(TRenderContextInfo& rci)>;

class TGLRenderPoint {
 public:
  TGLRenderPoint() = default;
  // Registrations belong to one point: a copy of a point (a scene buffer copied for a picture)
  // starts empty, and assigning one keeps the registrations of the target.
  TGLRenderPoint(const TGLRenderPoint&) {}
  TGLRenderPoint& operator=(const TGLRenderPoint&) { return *this; }
  // Tells every registered owner that the point goes (its freed callback).
  ~TGLRenderPoint();

  // aOwner identifies the registration for UnRegisterCallBack; aFreed runs when the point goes
  // before the owner unregistered.
  void RegisterCallBack(const void* aOwner, TDirectRenderEvent aRender, std::function<void()> aFreed);
  void UnRegisterCallBack(const void* aOwner);
  // Runs the render callbacks in the order of registration; a callback may unregister.
  void CallRenderEvent(TRenderContextInfo& rci);
  bool Empty() const { return FEntries.empty(); }

 private:
  struct TEntry {
    const void* Owner = nullptr;
    TDirectRenderEvent Render;
    std::function<void()> Freed;
  };
  std::vector<TEntry> FEntries;
};

}  // namespace korvant
