#include "cad/TexCoordMapper.h"

namespace korvant {

namespace {

// The units a mapping reaches on this context: unit 0 alone without multitexturing.
std::uint32_t ServedUnits(IGLFacade& aGL, std::uint32_t aMapping) {
  if (aMapping == TTexCoordMapper::MainUnit || aMapping == 0) return aMapping;
  return aGL.IsExtensionSupported(gl::ARB_multitexture) ? aMapping : (aMapping & TTexCoordMapper::MainUnit);
}

// Runs aCall once per served unit with that unit's client side active; unit 0 alone goes to
// the active client unit as it is, as a context without multitexturing has only that one.
template <class F>
void ForEachClientUnit(IGLFacade& aGL, std::uint32_t aMapping, F&& aCall) {
  const std::uint32_t units = ServedUnits(aGL, aMapping);
  if (units == 0) return;
  if (units == TTexCoordMapper::MainUnit) {
    aCall();
    return;
  }
  for (int i = 0; i < TTexCoordMapper::MaxUnits; ++i) {
    if ((units & (1u << i)) == 0) continue;
    aGL.ClientActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(i));
    aCall();
  }
  aGL.ClientActiveTexture(gl::TEXTURE0);
}

}  // namespace

void TTexCoordMapper::TexCoord2f(IGLFacade& aGL, GLfloat s, GLfloat t) const {
  const std::uint32_t units = ServedUnits(aGL, FMapping);
  if (units == MainUnit) {
    aGL.TexCoord2f(s, t);
    return;
  }
  const GLfloat v[4]{s, t, 0.0f, 1.0f};
  for (int i = 0; i < MaxUnits; ++i)
    if ((units & (1u << i)) != 0) aGL.MultiTexCoord4fv(gl::TEXTURE0 + static_cast<GLenum>(i), v);
}

void TTexCoordMapper::TexCoordPointer(IGLFacade& aGL, GLint size, GLenum type, GLsizei stride,
                                      const void* pointer) const {
  ForEachClientUnit(aGL, FMapping, [&] { aGL.TexCoordPointer(size, type, stride, pointer); });
}

void TTexCoordMapper::EnableClientState(IGLFacade& aGL) const {
  ForEachClientUnit(aGL, FMapping, [&] { aGL.EnableClientState(gl::TEXTURE_COORD_ARRAY); });
}

void TTexCoordMapper::DisableClientState(IGLFacade& aGL, std::uint32_t aMapping) {
  ForEachClientUnit(aGL, aMapping, [&] { aGL.DisableClientState(gl::TEXTURE_COORD_ARRAY); });
}

}  // namespace korvant
