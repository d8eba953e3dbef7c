// The project loader on arbitrary file content. A refused file must leave the open project
// exactly as it was; a file that opens must save, and the saved file must reopen to the same
// project (every text it holds, known keys only).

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

std::string TempFile(const char* aName) {
  return (std::filesystem::temp_directory_path() /
          ("korvant-fuzz-project-" + std::to_string(::getpid()) + "-" + aName + ".kvl"))
      .string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = TempFile("in");
  static const std::string resaved = TempFile("out");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // An open project with values of its own, which a loaded file must never keep.
  korvant::TColumnParameterProject project;
  project.Init();
  project.FRemarks = "open before";
  const std::string before = Json(project);
  bool loaded = false;
  try {
    std::string error, warning;
    loaded = project.LoadFromFile(file, &error, &warning);
  } catch (const std::exception&) {
  }
  std::filesystem::remove(file);
  if (!loaded) {
    if (Json(project) != before) std::abort();
    return 0;
  }
  project.SaveToFile(resaved);
  korvant::TColumnParameterProject reopened;
  std::string error;
  if (!reopened.LoadFromFile(resaved, &error) || Json(reopened) != Json(project)) std::abort();
  std::filesystem::remove(resaved);
  return 0;
}
