#pragma once
// Off-screen pictures without a display: an RGBA frame (depth 24, stencil 8) on Mesa's software
// renderer. libOSMesa is opened at run time with local symbols, so its gl* functions never stand
// in for those of the window's GL library; drawing and read-back go through the facade.
//
// Each thread keeps one off-screen context and one frame buffer for its pictures: making a
// context costs more than drawing most pictures (the renderer compiles its shaders per context).
// A target takes the thread's context, binds it to the buffer at the target's size, and hands it
// back with the GL state it found: every attribute is pushed when the target takes the context and
// popped when it goes, and the matrices start from identity. A second target alive at the same
// time on the same thread gets a context of its own for its lifetime. The context goes with its
// thread.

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
  // The frame as RGBA bytes, top row first, taken from the buffer the renderer writes the frame
  // into when it finishes: no second read of the frame, no zeroed copy.
  std::vector<std::uint8_t> ReadRowsTopFirst();

 private:
  struct TLibrary;
  struct TContext;
  int FWidth;
  int FHeight;
  static const TLibrary& Library();
  static std::unique_ptr<TContext>& ThreadContext();
  const TLibrary* FLib;
  TWindowContextPause FWindowContext;  // before the context below: bound again after it is released
  std::unique_ptr<TContext> FOwnContext;  // only while the thread's context is taken by another target
  TContext* FContext = nullptr;
};

}  // namespace korvant
