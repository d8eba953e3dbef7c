#pragma once
// The camera of a document view: places itself above the drawing from its extents, owns the
// arcball for button rotation and a memory of earlier views for the previous-view command.
// Also the process-wide resources the view shares with it: the stop-drawing event, the registered
// message names and the two critical sections.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cad/Arcball.h"
#include "cad/CADLimits.h"
#include "cad/CubePoints.h"
#include "cad/GLSceneNodes.h"
#include "core/CADPoints.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

class TGLQJXBaseRootClass;

enum class TViewDirection : std::uint8_t { vdFront, vdBack, vdLeft, vdRight, vdTop, vdBottom };
enum class TCenterMode : std::uint8_t { cmMiddleExtents, cmPoint };
using TOnGetCenterPoint = std::function<TPoint3D()>;

// One remembered view, in single precision. The arcball's state is kept in the short-property bag
// of a universal object, as the arcball saves it.
class TViewMemoryItem {
 public:
  float PositionX = 0, PositionY = 0, PositionZ = 0, PositionW = 0;
  float UpX = 0, UpY = 0, UpZ = 0, UpW = 0;
  float DirectionX = 0, DirectionY = 0, DirectionZ = 0, DirectionW = 0;
  float Focallength = 0, DepthOfView = 0, Scenescale = 0;
  TGLCameraStyle CameraStyle = TGLCameraStyle::csPerspective;
  float RootGLaobjectUpX = 0, RootGLaobjectUpY = 0, RootGLaobjectUpZ = 0, RootGLaobjectUpW = 0;
  float RootGLaobjectDirX = 0, RootGLaobjectDirY = 0, RootGLaobjectDirZ = 0, RootGLaobjectDirW = 0;

  TUniversalObject& ArcballInfo() { return FAcrballInfo; }
  const TUniversalObject& ArcballInfo() const { return FAcrballInfo; }

 private:
  TUniversalObject FAcrballInfo;
};

// Earlier views, oldest first; never more than MaxItems.
class TViewMemory {
 public:
  static constexpr std::size_t MaxItems = 100;

  void Add(const TGLCamera& aCam, const TGLBaseSceneObject& aRootObject, const TArcball& aArcball);
  // The newest item, taken out of the memory; nullptr when the memory is empty.
  std::unique_ptr<TViewMemoryItem> Pop();
  int Count() const { return static_cast<int>(FList.size()); }
  const TViewMemoryItem& Items(int aIndex) const { return *FList.at(static_cast<std::size_t>(aIndex)); }
  void Clear();

 private:
  std::vector<std::unique_ptr<TViewMemoryItem>> FList;
};

class TCADCamera : public TGLCamera {
 public:
  TCADCamera();

  // Node and camera data, CameraZDistance, Centermode, OnGetCenterPoint, and the arcball's state
  // through its short properties; the view memory is not copied.
  void Assign(const TCADCamera& aSource);
  // Orthogonal, looking down -Z from (0, 0, 1000), depth of view 2000, focal length 1.
  void Initialize();
  void AddViewMemoryItem(const TGLBaseSceneObject& aRoot) { FViewMemory.Add(*this, aRoot, FArcball); }

  void ReSetCameraWithLimits(const TCAD_ViewDimensions& aLimits, bool aDepthOfViewOnly);
  void CenterCameraWithLimits(const TCAD_ViewDimensions& aLimits);
  void CenterCameraWithCubePoints(const TCubePoints& aCP);

  // The point the camera looks at: CameraZDistance along its direction, where the camera placed
  // itself above the drawing's top.
  TPoint3D Target() const;

  TArcball& Arcball() { return FArcball; }
  const TArcball& Arcball() const { return FArcball; }
  TViewMemory& Viewmemory() { return FViewMemory; }
  float CameraZDistance = 1000.0f;
  TCenterMode Centermode = TCenterMode::cmMiddleExtents;
  TOnGetCenterPoint OnGetCenterPoint;

 private:
  void CenterOn(double aXMin, double aXMax, double aYMin, double aYMax, double aZMin, double aZMax);

  TArcball FArcball;
  TViewMemory FViewMemory;
};

// A manual-reset event: stays signalled until Reset, wakes every waiter.
class TManualResetEvent {
 public:
  void Set();
  void Reset();
  bool IsSet() const { return FSignalled.load(); }
  // True when signalled within the time.
  bool WaitFor(std::chrono::milliseconds aTimeout);

 private:
  std::atomic<bool> FSignalled{false};
  std::mutex FMutex;
  std::condition_variable FCondition;
};

// The process-wide "DW Stop Drawing" event (not signalled at start).
TManualResetEvent& DWStopDrawingEvent();
inline constexpr const char* DWStopDrawingEventName = "DW Stop Drawing";
inline constexpr const char* DWStopDrawingMessageName = "Draftwerk Stop Drawing Window Message";
// The id of a message name, the same for the same name throughout the process; ids from 0xC000.
std::uint32_t RegisterWindowMessage(const std::string& aName);
// The registered id of the stop-drawing message.
std::uint32_t DWStopDrawingMessage();
// Guards every view's render-lock count; always taken first and only briefly.
std::recursive_mutex& ViewLockCountSection();
// The unit's second critical section.
std::recursive_mutex& CADCameraSection();

}  // namespace korvant
