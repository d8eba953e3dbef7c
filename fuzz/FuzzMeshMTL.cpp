// The MTL material library parser and the texture decoder on arbitrary bytes: every property of
// every material the text names, and the bytes as a PNG or JPEG texture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/entities/mesh/MeshTextures.h"
#include "cad/entities/mesh/OBJFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TGLMTLFile mtl;
  mtl.SetText(bytes);
  for (const std::string& line : mtl.Lines()) {
    if (line.compare(0, 7, "NEWMTL ") != 0) continue;
    const std::string name = line.substr(7);
    for (const char* key : {"Ka", "Kd", "Ks"}) (void)mtl.MaterialVectorProperty(name, key, {0, 0, 0, 1});
    for (const char* key : {"d", "illum", "Ns", "map_Kd"}) (void)mtl.MaterialStringProperty(name, key);
  }
  try {
    (void)DecodeTextureImage(bytes, "fuzz");
  } catch (const ETextureError&) {
  }
  return 0;
}
