#include "cad/offscreen/OffscreenTarget.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "cad/offscreen/ContextGL.h"

namespace korvant {

namespace {
constexpr GLenum OSMesaRGBA = gl::RGBA;
constexpr int DepthBits = 24;
constexpr int StencilBits = 8;
}  // namespace

// The OSMesa entry points. The library is loaded once per process and stays: Mesa keeps state of
// its own between contexts, and unloading it would make that state unreachable (and reloading it
// for every picture is slow).
struct TOffscreenTarget::TLibrary {
  void* Handle = nullptr;
  void* (*CreateContextExt)(GLenum, GLint, GLint, GLint, void*) = nullptr;
  unsigned char (*MakeCurrent)(void*, void*, GLenum, GLsizei, GLsizei) = nullptr;
  void (*DestroyContext)(void*) = nullptr;
  void* (*GetProcAddress)(const char*) = nullptr;

  TLibrary() {
    for (const char* name : {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"}) {
      Handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (Handle != nullptr) break;
    }
    if (Handle == nullptr) throw std::runtime_error("Off-screen drawing needs libOSMesa, which could not be loaded.");
    Load("OSMesaCreateContextExt", CreateContextExt);
    Load("OSMesaMakeCurrent", MakeCurrent);
    Load("OSMesaDestroyContext", DestroyContext);
    Load("OSMesaGetProcAddress", GetProcAddress);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

  template <class F>
  void Load(const char* aName, F& aTarget) {
    void* address = dlsym(Handle, aName);
    if (address == nullptr) {
      dlclose(Handle);
      Handle = nullptr;
      throw std::runtime_error(std::string("libOSMesa has no function ") + aName + ".");
    }
    aTarget = reinterpret_cast<F>(address);
  }
};

const TOffscreenTarget::TLibrary& TOffscreenTarget::Library() {
  // A failed load throws and is tried again by the next target.
  static const TLibrary library;
  return library;
}

TOffscreenTarget::TOffscreenTarget(int aWidth, int aHeight)
    : FWidth(aWidth), FHeight(aHeight), FLib(&Library()) {
  if (aWidth <= 0 || aHeight <= 0 || aWidth > 16384 || aHeight > 16384)
    throw std::invalid_argument("An off-screen picture needs a size between 1 and 16384 pixels.");
  FBuffer.resize(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4);
  FContext = FLib->CreateContextExt(OSMesaRGBA, DepthBits, StencilBits, 0, nullptr);
  if (FContext == nullptr) throw std::runtime_error("The off-screen GL context could not be created.");
  try {
    MakeCurrent();
    const TLibrary* lib = FLib;
    FGL = std::make_unique<ContextGL>([lib](const char* aName) { return lib->GetProcAddress(aName); });
  } catch (...) {
    FLib->MakeCurrent(nullptr, nullptr, 0, 0, 0);
    FLib->DestroyContext(FContext);
    throw;
  }
}

TOffscreenTarget::~TOffscreenTarget() {
  FGL.reset();
  // Unbind first: a context destroyed while current keeps its frame buffer referenced.
  FLib->MakeCurrent(nullptr, nullptr, 0, 0, 0);
  FLib->DestroyContext(FContext);
}

void TOffscreenTarget::MakeCurrent() {
  if (FLib->MakeCurrent(FContext, FBuffer.data(), gl::UNSIGNED_BYTE, FWidth, FHeight) == 0)
    throw std::runtime_error("The off-screen GL context could not be made current.");
}

IGLFacade& TOffscreenTarget::GL() { return *FGL; }

std::vector<std::uint8_t> TOffscreenTarget::ReadPixels() {
  std::vector<std::uint8_t> pixels(FBuffer.size());
  FGL->Finish();
  FGL->ReadPixels(0, 0, FWidth, FHeight, gl::RGBA, gl::UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace korvant
