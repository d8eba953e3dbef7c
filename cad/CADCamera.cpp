/*
 * Places a view's camera from the drawing's extents, remembers earlier views, and provides the
 * process-wide event, message ids and mutexes used to coordinate drawing. The placement methods
 * put the eye CameraZDistance above the drawing's top and set a depth of view that reaches 100
 * units below its bottom. Arcball state travels through a universal object's properties, both into
 * a remembered view and from one camera to another.
 */
#include "cad/CADCamera.h"

#include <map>

namespace korvant {

void TViewMemory::Add(const TGLCamera& aCam, const TGLBaseSceneObject& aRootObject, const TArcball& aArcball) {
  auto item = std::make_unique<TViewMemoryItem>();
  aArcball.SaveToUniObject(&item->ArcballInfo());
  item->PositionX = aCam.Position[0];
  item->PositionY = aCam.Position[1];
  item->PositionZ = aCam.Position[2];
  item->PositionW = aCam.Position[3];
  item->UpX = aCam.Up[0];
  item->UpY = aCam.Up[1];
  item->UpZ = aCam.Up[2];
  item->UpW = aCam.Up[3];
  item->DirectionX = aCam.Direction[0];
  item->DirectionY = aCam.Direction[1];
  item->DirectionZ = aCam.Direction[2];
  item->DirectionW = aCam.Direction[3];
  item->Focallength = aCam.FocalLength;
  item->DepthOfView = aCam.DepthOfView;
  item->Scenescale = aCam.SceneScale;
  item->CameraStyle = aCam.CameraStyle;
  item->RootGLaobjectUpX = aRootObject.Up[0];
  item->RootGLaobjectUpY = aRootObject.Up[1];
  item->RootGLaobjectUpZ = aRootObject.Up[2];
  item->RootGLaobjectUpW = aRootObject.Up[3];
  item->RootGLaobjectDirX = aRootObject.Direction[0];
  item->RootGLaobjectDirY = aRootObject.Direction[1];
  item->RootGLaobjectDirZ = aRootObject.Direction[2];
  item->RootGLaobjectDirW = aRootObject.Direction[3];
  FList.push_back(std::move(item));
  // The oldest view goes first: adding a 101st item drops the one at the front.
  if (FList.size() > MaxItems) FList.erase(FList.begin());
}

std::unique_ptr<TViewMemoryItem> TViewMemory::Pop() {
  if (FList.empty()) return nullptr;
  auto item = std::move(FList.back());
  FList.pop_back();
  return item;
}

void TViewMemory::Clear() {
  while (!FList.empty()) FList.pop_back();
}

// Init replaces the arcball's all-zero matrices with the identity; multiplying a view matrix by
// the zero ones would collapse it.
TCADCamera::TCADCamera() { FArcball.Init(1.0f); }

void TCADCamera::Assign(const TCADCamera& aSource) {
  AssignCamera(aSource);
  CameraZDistance = aSource.CameraZDistance;
  Centermode = aSource.Centermode;
  OnGetCenterPoint = aSource.OnGetCenterPoint;
  TUniversalObject state;
  // The property bag carries neither radii nor a running drag, so this camera keeps its own
  // viewport radii and ends up not dragging.
  aSource.FArcball.SaveToUniObject(&state);
  FArcball.LoadFromUniobject(&state);
}

void TCADCamera::Initialize() {
  DepthOfView = 2000.0f;
  FocalLength = 1.0f;
  CameraStyle = TGLCameraStyle::csOrthogonal;
  Position = {0.0f, 0.0f, 1000.0f, 1.0f};
  Direction = {0.0f, 0.0f, -1.0f, 0.0f};
  Up = {0.0f, 1.0f, 0.0f, 0.0f};
}

// Both branches assume a view down -Z and put the far limit 100 below zMin. For Z 0 to 50 and
// CameraZDistance 1000, g is 150, the eye goes to 1050 and the depth is 1150, reaching -100. With
// aDepthOfViewOnly and the eye at 500, the depth is 500 - 50 + 150 = 600, again reaching -100.
void TCADCamera::ReSetCameraWithLimits(const TCAD_ViewDimensions& aLimits, bool aDepthOfViewOnly) {
  const long double zMin = aLimits.Z().Min();
  const long double zMax = aLimits.Z().Max();
  const long double g = (zMax - zMin) + 100;
  if (aDepthOfViewOnly) {
    DepthOfView = static_cast<float>(Position[2] - zMax + g);
  } else {
    DepthOfView = static_cast<float>(g + CameraZDistance);
    Position[2] = static_cast<float>(zMax + CameraZDistance);
  }
}

TPoint3D TCADCamera::Target() const {
  const TPoint3D eye{Position[0], Position[1], Position[2]};
  const TPoint3D direction = TPoint3D{Direction[0], Direction[1], Direction[2]}.NormalizeOrOrigin();
  return eye + direction * double(CameraZDistance);
}

void TCADCamera::CenterOn(double aXMin, double aXMax, double aYMin, double aYMax, double aZMin, double aZMax) {
  double x = aXMin + (aXMax - aXMin) / 2;
  double y = aYMin + (aYMax - aYMin) / 2;
  DepthOfView = static_cast<float>((aZMax - aZMin) + 100 + CameraZDistance);
  // The callback replaces x and y only; height and depth still come from the extents. Without a
  // callback, cmPoint falls back to the middle.
  if (Centermode == TCenterMode::cmPoint && OnGetCenterPoint) {
    const TPoint3D centre = OnGetCenterPoint();
    x = centre.x;
    y = centre.y;
  }
  Position[0] = static_cast<float>(x);
  Position[1] = static_cast<float>(y);
  Position[2] = static_cast<float>(aZMax + CameraZDistance);
}

void TCADCamera::CenterCameraWithLimits(const TCAD_ViewDimensions& aLimits) {
  CenterOn(static_cast<double>(aLimits.X().Min()), static_cast<double>(aLimits.X().Max()),
           static_cast<double>(aLimits.Y().Min()), static_cast<double>(aLimits.Y().Max()),
           static_cast<double>(aLimits.Z().Min()), static_cast<double>(aLimits.Z().Max()));
}

void TCADCamera::CenterCameraWithCubePoints(const TCubePoints& aCP) {
  CenterOn(aCP.MinX(), aCP.MaxX(), aCP.MinY(), aCP.MaxY(), aCP.MinZ(), aCP.MaxZ());
}

void TManualResetEvent::Set() {
  {
    // Changing the flag under the mutex keeps a waiter from missing the notification between
    // testing the flag and going to sleep.
    std::lock_guard<std::mutex> lock(FMutex);
    FSignalled = true;
  }
  FCondition.notify_all();
}

void TManualResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(FMutex);
  FSignalled = false;
}

bool TManualResetEvent::WaitFor(std::chrono::milliseconds aTimeout) {
  std::unique_lock<std::mutex> lock(FMutex);
  // The predicate absorbs spurious wakeups and is tested again at the timeout. A waiter that wakes
  // only after a Reset finds the flag down and keeps waiting.
  return FCondition.wait_for(lock, aTimeout, [this] { return FSignalled.load(); });
}

TManualResetEvent& DWStopDrawingEvent() {
  static TManualResetEvent event;
  return event;
}

std::uint32_t RegisterWindowMessage(const std::string& aName) {
  static std::mutex mutex;
  // The stop-drawing message is there from the start, so its id never depends on call order.
  static std::map<std::string, std::uint32_t> ids{{DWStopDrawingMessageName, 0xC000u}};
  std::lock_guard<std::mutex> lock(mutex);
  // The size is read before the insertion, so the first new name gets 0xC001 and the next 0xC002.
  // For a known name the computed id is discarded. Entries must never be erased, or a later name
  // could receive an id already in use.
  const auto [it, added] = ids.try_emplace(aName, 0xC000u + static_cast<std::uint32_t>(ids.size()));
  return it->second;
}

std::uint32_t DWStopDrawingMessage() {
  static const std::uint32_t id = RegisterWindowMessage(DWStopDrawingMessageName);
  return id;
}

// Recursive, so a thread that already holds it can lock it again; each lock needs its own unlock.
std::recursive_mutex& ViewLockCountSection() {
  static std::recursive_mutex section;
  return section;
}

std::recursive_mutex& CADCameraSection() {
  static std::recursive_mutex section;
  return section;
}

}  // namespace korvant
