/*
 * Saves the GLX or EGL context current on the calling thread, releases it, and binds it again in
 * the destructor. Functions are looked up only in libraries the process has already loaded, so
 * without a window library both ends do nothing. A saved context that isn't null tells the
 * destructor there is something to restore. Both ends must run on the same thread, since a context
 * is current per thread.
 */
#include "cad/offscreen/WindowContextPause.h"

#include <dlfcn.h>

namespace korvant {

namespace {

// A function of a window GL library that the process has loaded already; none when it has not
// (then no context of that library can be current either). The library is not loaded here.
template <class F>
F LoadedFunction(const char* const (&aLibraries)[2], const char* aName) {
  // A library that is loaded but lacks the function doesn't end the search; the next name is
  // tried.
  for (const char* library : aLibraries) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) continue;
    void* address = dlsym(handle, aName);
    dlclose(handle);  // only drops the count taken by RTLD_NOLOAD; the library stays
    if (address != nullptr) return reinterpret_cast<F>(address);
  }
  return nullptr;
}

constexpr const char* cGLXLibraries[2] = {"libGLX.so.0", "libGL.so.1"};
constexpr const char* cEGLLibraries[2] = {"libEGL.so.1", "libEGL.so"};

using TGLXGetPointer = void* (*)();
using TGLXGetDrawable = unsigned long (*)();
using TGLXMakeContextCurrent = int (*)(void*, unsigned long, unsigned long, void*);
using TEGLGetPointer = void* (*)();
using TEGLGetSurface = void* (*)(int);
using TEGLMakeCurrent = unsigned (*)(void*, void*, void*, void*);
constexpr int cEGLDraw = 0x3059;  // EGL_DRAW
constexpr int cEGLRead = 0x305A;  // EGL_READ

}  // namespace

TWindowContextPause::TWindowContextPause() {
  auto glxContext = LoadedFunction<TGLXGetPointer>(cGLXLibraries, "glXGetCurrentContext");
  auto glxDisplay = LoadedFunction<TGLXGetPointer>(cGLXLibraries, "glXGetCurrentDisplay");
  auto glxDraw = LoadedFunction<TGLXGetDrawable>(cGLXLibraries, "glXGetCurrentDrawable");
  auto glxRead = LoadedFunction<TGLXGetDrawable>(cGLXLibraries, "glXGetCurrentReadDrawable");
  auto glxMake = LoadedFunction<TGLXMakeContextCurrent>(cGLXLibraries, "glXMakeContextCurrent");
  // The functions for saving and restoring must all be there before anything is released. The
  // context is asked for last, once its pointer is known to be set.
  if (glxContext && glxDisplay && glxDraw && glxRead && glxMake && glxContext() != nullptr) {
    // Read before the release, after which these queries would answer none. Draw and Read share a
    // type, so swapping them would compile unnoticed.
    FGLX = {glxDisplay(), glxDraw(), glxRead(), glxContext()};
    glxMake(FGLX.Display, 0, 0, nullptr);
  }
  auto eglContext = LoadedFunction<TEGLGetPointer>(cEGLLibraries, "eglGetCurrentContext");
  auto eglDisplay = LoadedFunction<TEGLGetPointer>(cEGLLibraries, "eglGetCurrentDisplay");
  auto eglSurface = LoadedFunction<TEGLGetSurface>(cEGLLibraries, "eglGetCurrentSurface");
  auto eglMake = LoadedFunction<TEGLMakeCurrent>(cEGLLibraries, "eglMakeCurrent");
  if (eglContext && eglDisplay && eglSurface && eglMake && eglContext() != nullptr) {
    // The draw and read surfaces may differ, so both are kept.
    FEGL = {eglDisplay(), eglSurface(cEGLDraw), eglSurface(cEGLRead), eglContext()};
    eglMake(FEGL.Display, nullptr, nullptr, nullptr);
  }
}

TWindowContextPause::~TWindowContextPause() {
  if (FGLX.Context != nullptr) {
    if (auto make = LoadedFunction<TGLXMakeContextCurrent>(cGLXLibraries, "glXMakeContextCurrent"))
      make(FGLX.Display, FGLX.Draw, FGLX.Read, FGLX.Context);
  }
  if (FEGL.Context != nullptr) {
    if (auto make = LoadedFunction<TEGLMakeCurrent>(cEGLLibraries, "eglMakeCurrent"))
      make(FEGL.Display, FEGL.Draw, FEGL.Read, FEGL.Context);
  }
}

}  // namespace korvant
