// The free-form entity: loading and replacing its meshes, keeping them on failure, placement,
// turns and moves, extents, hit tests, drawing on the recording facade, registration.
#include <gtest/gtest.h>

#include <cmath>

#include "MeshTestSupport.h"

namespace korvant {
namespace {

using meshtest::TFreeFormFixture;

// One face over three vertices, so a successful load leaves exactly one mesh with one triangle,
// the baseline for the counts below.
const char* TriangleObj() { return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"; }

TEST(FreeForm, LoadingReplacesTheMeshesAndFailuresKeepThem) {
  TFreeFormFixture f;
  const std::string file = f.Write("a.obj", TriangleObj());
  f.Form->LoadFromFile(file);
  // Loading the same file twice must still give a count of 1; a load that appended would give 2.
  f.Form->LoadFromFile(file);
  EXPECT_EQ(f.Form->MeshObjects().Count(), 1);
  EXPECT_EQ(f.Form->LastLoadedFilename(), file);
  // The address is kept because equal content would not be enough: an empty name must leave this
  // very mesh object in place and clear only the remembered file name.
  const TMeshObject* mesh = &f.Mesh();

  f.Form->LoadFromFile("");
  EXPECT_EQ(f.Form->LastLoadedFilename(), "");
  EXPECT_EQ(&f.Mesh(), mesh);

  // One byte above the limit. The file must exist before the cases run, since the huge.obj case
  // only names its path and does not write it.
  std::filesystem::resize_file(f.Write("huge.obj", ""), MaxMeshFileSize + 1);  // sparse: costs no disk
  struct TCase {
    std::string File;
    std::string Message;
  };
  // In bad.obj the first face is valid and only the second refers to a fourth vertex out of three,
  // so the loader meets usable data before it fails. missing.obj is never written.
  const std::vector<TCase> cases = {
      {f.Write("bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\n"), "The reference 4 lies beyond"},
      {f.Write("bad.glsm", "\x01\x00"), "Damaged mesh stream"},
      {f.Write("model.stl", "solid"), "Unknown file extension (stl)"},
      {f.Path("missing.obj"), "Cannot open file"},
      {f.Path("huge.obj"), "larger than 512 MiB"},
  };
  for (const TCase& c : cases) {
    // A good load before each case gives the form a file name again; without it the empty name
    // checked below could be left over from the previous case.
    f.Form->LoadFromFile(file);
    try {
      f.Form->LoadFromFile(c.File);
      // Reached only when nothing was thrown. It records the failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << c.File;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.Form->MeshObjects().Count(), 1) << c.File;
    EXPECT_EQ(f.Mesh().TriangleCount(), 1) << c.File;
    EXPECT_EQ(f.Form->LastLoadedFilename(), "") << c.File;
  }
}

TEST(FreeForm, MovesAreTranslationsAndDropTheTurns) {
  TFreeFormFixture f;
  f.LoadObj(TriangleObj());
  f.Form->SetP1({1, 2, 3});
  f.Form->Move_({10, 0, 0});
  EXPECT_EQ(f.Form->P1(), (TPoint3D{11, 2, 3}));
  // The translation sits in the fourth row: x is 1 + 10 = 11, while y and z keep 2 and 3.
  Matrix expected = IdentityMatrix;
  expected.val[3][0] = 11, expected.val[3][1] = 2, expected.val[3][2] = 3;
  auto same = [](const Matrix& a, const Matrix& b) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        if (std::fabs(a.val[r][c] - b.val[r][c]) > 1e-12) return false;
    return true;
  };
  EXPECT_TRUE(same(f.Form->OCS_WCS(), expected));
  f.Form->Pitch(90);
  EXPECT_FALSE(same(f.Form->OCS_WCS(), expected));
  // A small move after the turn: z becomes 3 + 0.5 = 3.5, and the match with a pure translation
  // shows that the 90° pitch is gone.
  f.Form->Move_({0, 0, 0.5});
  expected.val[3][2] = 3.5;
  EXPECT_TRUE(same(f.Form->OCS_WCS(), expected));
}

TEST(FreeForm, ExtentsTakeAllEightCornersOfATurnedBox) {
  TFreeFormFixture f;
  f.LoadObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  // Maximum and minimum start inverted, so whichever corner comes first replaces both.
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(f.Form->Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax, (TPoint3D{1, 1, 0}));
  // Turned by 45° about z through P1 = origin: (1,0) and (0,1) go to x = ±√½, which the two
  // extreme corners (0,0) and (1,1) (now at x = 0) do not show.
  f.Form->Roll(45);
  // Seeded again: if the first result were merely widened, its maximum x of 1 would outlast the
  // expected 0.7071.
  eMax = {CadMinInt, CadMinInt, CadMinInt}, eMin = {CadMaxInt, CadMaxInt, CadMaxInt};
  ASSERT_TRUE(f.Form->Max_Min_Extents(eMax, eMin));
  EXPECT_NEAR(eMax.x, std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(eMin.x, -std::sqrt(0.5), 1e-6);
  // The corner (1,1) is √2 from the origin and turns onto the y axis, giving the largest y.
  EXPECT_NEAR(eMax.y, std::sqrt(2.0), 1e-6);
}

TEST(FreeForm, SelectedOnlyWhenWhollyInsideTheRectangle) {
  TFreeFormFixture f;
  f.LoadObj("v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nf 1 2 3 4\n");
  f.Form->SetP1({1, 1, 0});  // the box (1,1)-(3,3): screen x 110 … 130, y 70 … 90
  TFangContextInfo context;
  context.map_fn = f.Doc.MapFn();
  // The rectangle spans x 105 to 135 and y 65 to 95, which leaves 5 pixels around the box on each
  // side.
  EXPECT_TRUE(f.Form->IsInsideRect3D(context, {105, 95}, {135, 65}));
  EXPECT_FALSE(f.Form->IsInsideRect3D(context, {120, 95}, {135, 65}));  // half outside
  // The touch test follows the same rule as the inside test here: overlapping the box from x = 120
  // to 130 is not enough.
  EXPECT_FALSE(f.Form->IsTouchRect3D(context, {120, 95}, {135, 65}));
  // The hull of the projected box: a point on its edge counts as inside.
  EXPECT_TRUE(f.Form->Is_Point_Inside_Object3D({110, 80}, context));
  EXPECT_FALSE(f.Form->Is_Point_Inside_Object3D({109, 80}, context));
}

TEST(FreeForm, DrawsUnderItsPlacementWithItsLibrariesOnlyOnItsLayer) {
  TFreeFormFixture f;
  // Written before the load, so that the material library is already on disk when the OBJ file is
  // read.
  f.Write("cube.mtl", "newmtl red\nKd 1 0 0\nd 0.5\n");
  f.LoadObj(meshtest::CubeObj());
  f.Form->SetP1({5, 0, 0});
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  f.Form->BuildList(rci, DefaultParentDrawStates);
  ASSERT_EQ(gl.Count("MultMatrixd"), 1u);
  for (const TGLCall& c : gl.Calls()) {
    if (c.Name == "MultMatrixd") {
      // Element 12 of the 16 matrix values is the x translation, here the 5 set by SetP1.
      EXPECT_EQ(c.Args[12], 5.0);
    }
  }
  EXPECT_EQ(gl.Count("BlendFunc"), 1u);  // the transparent library material
  EXPECT_EQ(gl.Count("Begin"), 6u);
  EXPECT_EQ(rci.materialLibrary, nullptr);  // put back after drawing

  gl.ClearCalls();
  // In the selected style the library material is left out, so its half opacity no longer switches
  // blending on.
  f.List.SetDrawStyle(TSelectDrawStyle::sdSelected);
  f.Form->SetNormalsOrientation(TMeshNormalsOrientation::mnoInvert);
  f.Form->BuildList(rci, DefaultParentDrawStates);
  EXPECT_EQ(gl.Count("BlendFunc"), 0u);
  // Inverted while the meshes draw, put back afterwards.
  std::vector<double> windings;
  for (const TGLCall& c : gl.Calls())
    if (c.Name == "FrontFace") windings.push_back(c.Args[0]);
  // The order counts: CW for the inverted meshes, then CCW, so that later drawing does not inherit
  // the flipped winding.
  EXPECT_EQ(windings, (std::vector<double>{gl::CW, gl::CCW}));
}

TEST(FreeForm, RegisteredForTheLoaderButNotForNewItem) {
  const TEntityClassEntry* entry = CADEntityRegistry().FindKind(EntityKindFreeForm);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ClassName, "TFreeForm_");
  EXPECT_EQ(entry->Creation, TEntityCreation::ecLoadOnly);
  TFreeFormFixture f;
  // A load-only kind yields a null pointer here, so callers of NewItem have to check the result.
  EXPECT_EQ(f.List.NewItem(EntityKindFreeForm), nullptr);
}

}  // namespace
}  // namespace korvant
