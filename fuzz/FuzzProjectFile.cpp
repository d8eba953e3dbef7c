// The project loader on arbitrary file content. A refused file must leave the open project
// exactly as it was.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "design/model/AnchorParameterProject.h"
#include "persist/PersistObjectFile.h"

namespace {

std::string Json(const korvant::TColumnParameterProject& aProject) {
  return korvant::Object_SaveToJsonString(aProject, korvant::cProjectInstanceOptions,
                                          {korvant::pscUncompressed, korvant::psoCompact});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file =
      (std::filesystem::temp_directory_path() / ("korvant-fuzz-project-" + std::to_string(::getpid()) + ".kvl"))
          .string();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  korvant::TColumnParameterProject project;
  const std::string before = Json(project);
  bool loaded = false;
  try {
    loaded = project.LoadFromFile(file);
  } catch (const std::exception&) {
  }
  if (!loaded && Json(project) != before) std::abort();
  std::filesystem::remove(file);
  return 0;
}
