#pragma once
// Where the main texture coordinates of a drawing go: to texture unit 0 alone, or to several
// units at once, so that a material laying a second texture over its first (on unit 1) takes the
// same coordinates on both. Texture coordinates, their array pointer and the array's switch are
// sent through it; a mesh that declared its arrays declares the coordinates again when the
// mapping changed since. Units beyond 0 are served only where the context offers multitexturing.

#include <cstdint>

#include "cad/GLFacade.h"

namespace korvant {

class TTexCoordMapper {
 public:
  // Bit i stands for unit TEXTURE0 + i; the fixed-function pipe of every GL 1.x context has 8.
  static constexpr std::uint32_t MainUnit = 1u;
  static constexpr std::uint32_t DualUnits = 3u;
  static constexpr int MaxUnits = 8;

  std::uint32_t BitWiseMapping() const { return FMapping; }
  void MapToMain() { FMapping = MainUnit; }
  void MapToDual() { FMapping = DualUnits; }
  // Units beyond MaxUnits are dropped; 0 sends the coordinates nowhere.
  void MapToArbitrary(std::uint32_t aUnits) { FMapping = aUnits & ((1u << MaxUnits) - 1u); }

  void TexCoord2f(IGLFacade& aGL, GLfloat s, GLfloat t) const;
  void TexCoordPointer(IGLFacade& aGL, GLint size, GLenum type, GLsizei stride, const void* pointer) const;
  void EnableClientState(IGLFacade& aGL) const;
  void DisableClientState(IGLFacade& aGL) const { DisableClientState(aGL, FMapping); }
  // Switches the coordinate array off on the units of an earlier mapping.
  static void DisableClientState(IGLFacade& aGL, std::uint32_t aMapping);

 private:
  std::uint32_t FMapping = MainUnit;
};

}  // namespace korvant
