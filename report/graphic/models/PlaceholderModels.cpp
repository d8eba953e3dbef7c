// Writes placeholder OBJ models for the products of a catalogue: a box of the shoe's height for
// each column shoe and a cylinder of the anchor's diameter for each anchor, named as the
// connection graphic looks them up (a shoe's IFC name as the OBJ of the same stem). Usage: korvant_placeholder_models <catalogue> <folder>.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>

#include "core/FormatSettings.h"
#include "core/UnitFormat.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"
#include "persist/PersistFile.h"
#include "report/graphic/ColumnGraphic.h"
#include "report/graphic/GraphicInputs.h"

namespace {

using namespace korvant;

// Numbers of the file format: "." always.
std::string Num(double v) { return FormatGeneral(v, TFormatSettings()); }

// A box x -w/2 … w/2, y y0 … y1, z 0 … h.
std::string Box(double w, double y0, double y1, double h) {
  std::string obj = "# placeholder column shoe\n";
  for (int i = 0; i < 8; ++i)
    obj += "v " + Num((i & 1 ? 0.5 : -0.5) * w) + " " + Num(i & 2 ? y1 : y0) + " " + Num(i & 4 ? h : 0) + "\n";
  obj += "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 2 4 8 6\nf 4 3 7 8\nf 3 1 5 7\n";
  return obj;
}

// A cylinder about z from z0 down to z1.
std::string Cylinder(double r, double z0, double z1) {
  constexpr int n = 16;
  std::string obj = "# placeholder anchor\n";
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    obj += "v " + Num(r * std::cos(a)) + " " + Num(r * std::sin(a)) + " " + Num(z0) + "\n";
    obj += "v " + Num(r * std::cos(a)) + " " + Num(r * std::sin(a)) + " " + Num(z1) + "\n";
  }
  for (int k = 0; k < n; ++k) {
    const int a = 2 * k + 1, b = 2 * ((k + 1) % n) + 1;
    obj += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(b + 1) + " " +
           std::to_string(b) + "\n";
  }
  return obj;
}

// Only plain OBJ names: the graphic reads a model the catalogue names in another format (the
// shoes' IFC files) from the OBJ of the same stem, and that is the name written.
bool Write(const std::filesystem::path& aFolder, const std::string& aName, const std::string& aText) {
  if (aName.empty() || aName.find('/') != std::string::npos) return false;
  std::string ext = std::filesystem::path(aName).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".obj" && ext != ".objf") return false;
  SaveBytesToFileAtomic(aFolder / aName, aText);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvant_placeholder_models <catalogue> <folder>\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[2];
    // The data module reads settings; keep them in a scratch tree, not the user's.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "korvant-placeholder-models";
    TPlatformFoldersScope scope(TPlatformFolders::BelowRoot(scratch));
    Tdm dm({"korvant_placeholder_models"}, argv[1]);
    TDataModuleInputs inputs(dm);
    std::set<std::string> seen;
    int written = 0;
    for (const TDbColumnShoe* shoe : inputs.CatalogueShoes()) {
      if (shoe == nullptr || !seen.insert(shoe->ModelFile()).second) continue;
      // Placed on its bolt and turned so that local -y points into the column: the body reaches
      // back past the rear bars.
      const double h = shoe->Height() > 0 ? shoe->Height() : 300;
      const double back = shoe->RearBarDistance() > 0 ? shoe->RearBarDistance() + 15 : 60;
      written += Write(folder, MeshFileOfModel(shoe->ModelFile()), Box(80, -back, 35, h)) ? 1 : 0;
    }
    for (const TCustomDuebel* anchor : inputs.CatalogueAnchors()) {
      const std::string name = TColumnGraphic::GetAnchorModelFileName(anchor);
      if (!seen.insert(name).second) continue;
      const auto* eu = dynamic_cast<const TCustomDuebelEU*>(anchor);
      const double d = eu != nullptr && eu->DurchmesserAsFloat() > 0 ? eu->DurchmesserAsFloat() : 20;
      // The bolt from 300 mm deep in the base up through the joint into the shoe's plate.
      written += Write(folder, name, Cylinder(d / 2, 80, -300)) ? 1 : 0;
    }
    std::filesystem::remove_all(scratch);
    std::printf("%d placeholder models\n", written);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvant_placeholder_models: %s\n", e.what());
    return 1;
  }
}
