#pragma once
// Off-screen pictures without a display: an RGBA frame (depth 24, stencil 8) on Mesa's software
// renderer. libOSMesa is opened at run time with local symbols, so its gl* functions never stand
// in for those of the window's GL library; drawing and read-back go through the facade.

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/GLFacade.h"
#include "cad/offscreen/WindowContextPause.h"

namespace korvant {

class TOffscreenTarget {
 public:
  // Throws std::runtime_error when libOSMesa cannot be loaded or the context cannot be made.
  TOffscreenTarget(int aWidth, int aHeight);
  ~TOffscreenTarget();
  TOffscreenTarget(const TOffscreenTarget&) = delete;
  TOffscreenTarget& operator=(const TOffscreenTarget&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Makes this target's context current on the calling thread; drawing needs it.
  void MakeCurrent();
  IGLFacade& GL();
  // The frame as RGBA bytes, bottom row first, read back through the facade.
  std::vector<std::uint8_t> ReadPixels();

 private:
  struct TLibrary;
  int FWidth;
  int FHeight;
  static const TLibrary& Library();
  const TLibrary* FLib;
  TWindowContextPause FWindowContext;  // before the context below: bound again after it is gone
  std::vector<std::uint8_t> FBuffer;  // the context renders into it
  void* FContext = nullptr;
  std::unique_ptr<IGLFacade> FGL;
};

}  // namespace korvant
