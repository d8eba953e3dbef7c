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

// One off-screen context with the facade of its functions and the frame it renders into.
struct TOffscreenTarget::TContext {
  const TLibrary& Lib;
  void* Handle = nullptr;
  std::unique_ptr<IGLFacade> GL;
  std::vector<std::uint8_t> Buffer;
  bool Taken = false;

  explicit TContext(const TLibrary& aLib) : Lib(aLib) {
    Handle = Lib.CreateContextExt(OSMesaRGBA, DepthBits, StencilBits, 0, nullptr);
    if (Handle == nullptr) throw std::runtime_error("The off-screen GL context could not be created.");
  }
  ~TContext() {
    GL.reset();
    // Unbind first: a context destroyed while current keeps its frame buffer referenced.
    Lib.MakeCurrent(nullptr, nullptr, 0, 0, 0);
    Lib.DestroyContext(Handle);
  }
  TContext(const TContext&) = delete;
  TContext& operator=(const TContext&) = delete;

  void Bind(int aWidth, int aHeight) {
    if (Lib.MakeCurrent(Handle, Buffer.data(), gl::UNSIGNED_BYTE, aWidth, aHeight) == 0)
      throw std::runtime_error("The off-screen GL context could not be made current.");
    if (!GL) {
      const TLibrary* lib = &Lib;
      GL = std::make_unique<ContextGL>([lib](const char* aName) { return lib->GetProcAddress(aName); });
    }
  }
};

std::unique_ptr<TOffscreenTarget::TContext>& TOffscreenTarget::ThreadContext() {
  thread_local std::unique_ptr<TContext> context;
  return context;
}

TOffscreenTarget::TOffscreenTarget(int aWidth, int aHeight)
    : FWidth(aWidth), FHeight(aHeight), FLib(&Library()) {
  if (aWidth <= 0 || aHeight <= 0 || aWidth > 16384 || aHeight > 16384)
    throw std::invalid_argument("An off-screen picture needs a size between 1 and 16384 pixels.");
  std::unique_ptr<TContext>& shared = ThreadContext();
  if (shared && shared->Taken) {
    FOwnContext = std::make_unique<TContext>(*FLib);
    FContext = FOwnContext.get();
  } else {
    if (!shared) shared = std::make_unique<TContext>(*FLib);
    FContext = shared.get();
  }
  // The buffer keeps its capacity between pictures; only a larger picture takes a larger one.
  FContext->Buffer.resize(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4);
  try {
    FContext->Bind(aWidth, aHeight);
  } catch (...) {
    FLib->MakeCurrent(nullptr, nullptr, 0, 0, 0);
    throw;
  }
  FContext->Taken = true;
  IGLFacade& g = *FContext->GL;
  g.PushAttrib(gl::ALL_ATTRIB_BITS);
  for (const GLenum mode : {gl::TEXTURE, gl::PROJECTION, gl::MODELVIEW}) {
    g.MatrixMode(mode);
    g.LoadIdentity();
  }
}

TOffscreenTarget::~TOffscreenTarget() {
  if (FOwnContext) {
    FOwnContext.reset();
    return;
  }
  // The thread's context goes back as it was taken, and unbound: the window's context is bound
  // again after it.
  try {
    FContext->Bind(FWidth, FHeight);
    FContext->GL->PopAttrib();
    FContext->GL->Finish();
  } catch (...) {
    // A context that cannot be bound again is dropped with its state.
    ThreadContext().reset();
    return;
  }
  FLib->MakeCurrent(nullptr, nullptr, 0, 0, 0);
  FContext->Taken = false;
}

void TOffscreenTarget::MakeCurrent() { FContext->Bind(FWidth, FHeight); }

IGLFacade& TOffscreenTarget::GL() { return *FContext->GL; }

std::vector<std::uint8_t> TOffscreenTarget::ReadPixels() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * 4);
  FContext->GL->Finish();
  FContext->GL->ReadPixels(0, 0, FWidth, FHeight, gl::RGBA, gl::UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::vector<std::uint8_t> TOffscreenTarget::ReadRowsTopFirst() {
  FContext->GL->Finish();
  const std::size_t row = static_cast<std::size_t>(FWidth) * 4;
  const std::uint8_t* frame = FContext->Buffer.data();
  std::vector<std::uint8_t> pixels;
  pixels.reserve(row * static_cast<std::size_t>(FHeight));
  for (std::size_t y = static_cast<std::size_t>(FHeight); y-- > 0;)
    pixels.insert(pixels.end(), frame + row * y, frame + row * (y + 1));
  return pixels;
}

}  // namespace korvant
