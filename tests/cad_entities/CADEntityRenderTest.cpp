// The common render path on the recording facade: the two passes, the per-entity steps, picking
// names, colour resolution for every style with tinting, materials and the thickness walls.
#include <gtest/gtest.h>

#include "EntityTestSupport.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADPoint.h"
#include "core/KorvantAssert.h"

namespace korvant {
namespace {

using entitytest::TestRegistry;
using entitytest::TFixtureDocument;
using entitytest::TTestSegment;

// Every test starts with its own document, standard list and recording facade. The members are
// built in declaration order: List takes the address of Doc and rci is built from GL, so Doc must
// stay ahead of List and GL ahead of rci.
class EntityRender : public ::testing::Test {
 protected:
  EntityRender() : List(&Doc, TEntityListType::eltStandard), rci(GL) { Doc.Registry = &TestRegistry(); }
  // Hands the new segment to List, which owns it from then on; the returned reference is only good
  // while the list holds the entity. Colour and layer go through the setters after insertion, so
  // they act on an entity that already has a list and document.
  TTestSegment& Add(std::int16_t aColIndex, std::int32_t aLayer = 0) {
    auto* e = static_cast<TTestSegment*>(List.AddEntity(std::make_unique<TTestSegment>(&List, 26)));
    e->SetColIndex(aColIndex);
    e->SetLayerID(aLayer);
    return *e;
  }
  // Blending comes from two settings together here, the transparency mode and a diffuse alpha of
  // 0.5. The material reaches an entity only by name, so a test calls this first and then
  // SetPrivateBrush("Glass").
  TGLLibMaterial& GlassMaterial() {
    TGLLibMaterial& glass = Doc.FMaterials.Add("Glass");
    glass.BlendingMode = TBlendingMode::bmTransparency;
    glass.FrontProperties.Diffuse().SetAlpha(0.5f);
    return glass;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TGLCall& c : GL.Calls()) names.push_back(c.Name);
    return names;
  }
  TFixtureDocument Doc;
  TCAD_EntityList List;
  RecordingGL GL;
  TRenderContextInfo rci;
};

// Builds counts up across both passes and is never reset. That is why opaque must still read 1
// after the transparent pass: a 2 would mean it was drawn twice. The hidden segment stays at 0
// through both.
TEST_F(EntityRender, SolidPassSkipsBlendedEntitiesAndTheTransparentPassDrawsOnlyThem) {
  TTestSegment& opaque = Add(3);
  TTestSegment& glass = Add(3);
  GlassMaterial();
  glass.SetPrivateBrush("Glass");
  TTestSegment& hidden = Add(3, 6);
  EXPECT_TRUE(glass.IsBlended());
  EXPECT_FALSE(opaque.IsBlended());
  List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmSolidOnly});
  EXPECT_EQ(opaque.Builds, 1);
  EXPECT_EQ(glass.Builds, 0);
  List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {false, TRenderMode::rmTransparentOnly});
  EXPECT_EQ(opaque.Builds, 1);
  EXPECT_EQ(glass.Builds, 1);
  EXPECT_EQ(hidden.Builds, 0);  // its layer is hidden
}

// Follows picking from the recorded call order to the table that turns a GL name back into an
// entity. The first four calls are compared exactly, while the later steps are compared only by
// relative position, so extra calls between them do no harm.
TEST_F(EntityRender, DoRenderRunsTheStepsInOrderAndPicksByATableOfNames) {
  TTestSegment& first = Add(3);
  TTestSegment& second = Add(3);
  first.SetLineWidth(2);
  // Picking stays switched on for the rest of the test, so the block list at the end is drawn in
  // the same state and only its list type can account for the absent names.
  rci.drawState = TDrawState::dsPicking;
  List.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {});
  const std::vector<std::string> names = Names();
  const std::vector<std::string> expectedStart = {"PushMatrix", "PolygonMode", "LoadName", "Materialfv"};
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4), expectedStart);
  // Gives the position of the first call with that name; a name that was never recorded gives
  // names.size(), which is larger than any real position.
  const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("PushAttrib"), at("LineWidth"));
  EXPECT_LT(at("LineWidth"), at("Begin"));
  EXPECT_LT(at("End"), at("PopAttrib"));
  EXPECT_EQ(GL.Count("LoadName"), 2u);
  // Names count from 1 in drawing order, and asking for one past the last drawn entity gives null
  // instead of a stale pointer.
  EXPECT_EQ(Doc.Picks.EntityOf(1), &first);
  EXPECT_EQ(Doc.Picks.EntityOf(2), &second);
  EXPECT_EQ(Doc.Picks.EntityOf(3), nullptr);
  // A scripted GL_SELECT hit on name 2 maps back to the second entity.
  std::vector<GLuint> buffer(16);
  // OpenGL wants the selection buffer set before GL_SELECT is entered, and it reports the number
  // of hits only on leaving that mode, hence the order of these calls.
  GL.SelectBuffer(16, buffer.data());
  // One hit record: name count 1, minimum depth 0, maximum depth 0, then the name 2. The name is
  // thus the fourth word, which is why buffer[3] is looked up below.
  GL.ScriptSelection({1, 0, 0, 2}, 1);
  GL.RenderMode(gl::SELECT);
  ASSERT_EQ(GL.RenderMode(gl::RENDER), 1);
  EXPECT_EQ(Doc.Picks.EntityOf(buffer[3]), &second);
  // Lists of other types load no names: picking reports the entity that draws them.
  GL.ClearCalls();
  TCAD_EntityList block(&Doc, TEntityListType::eltBlock);
  block.AddEntity(std::make_unique<TTestSegment>(&block, 26));
  block.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {});
  EXPECT_EQ(GL.Count("LoadName"), 0u);
}

// A true result from UnApplyMaterial asks for one more pass, so an override that never returns
// false would keep Render looping without a bound.
TEST_F(EntityRender, AMaterialAskingForEndlessPassesStopsWithAnAssertion) {
  class TEndless : public TTestSegment {
   public:
    using TTestSegment::TTestSegment;
    bool UnApplyMaterial(TRenderContextInfo&) override { return true; }
  };
  auto* e = static_cast<TEndless*>(List.AddEntity(std::make_unique<TEndless>(&List, 26)));
  EXPECT_THROW(e->Render(rci, {}), EAssertionFailed);
  // One build per pass, so the count equal to the limit shows that all permitted passes ran before
  // the assertion stopped the loop.
  EXPECT_EQ(e->Builds, TCAD_Entity::MaxMaterialPasses);
}

// One row of the colour table: the first four fields are the input state, the last two what
// ResolveColorIndex must return and leave in its lit argument. The negative markers belong to this
// test and are translated in the loop, since a blended index is not known beforehand.
struct TColorCell {
  TCADFang_Style Style;
  TSelectDrawStyle DrawStyle;
  bool Selection;       // the controller has selected constructions
  bool Textured;        // the entity's material has a texture
  int Expected;         // -1: a blend with the style colour; -3: the entity's own colour (-2)
  bool Lit;
};

// The palette numbers are all different (1 selected, 2 highlighted, 8 not selected, 3 from the
// layer), so the returned index tells which rule decided. Keep them distinct when adding rows, or
// a wrong branch could return the right number.
TEST_F(EntityRender, ResolveColorIndexEveryCell) {
  Doc.Fang().SelectionColor = 1;
  Doc.Fang().HighlightColor = 2;
  Doc.Fang().NotSelectionColor = 8;
  Doc.Fang().SelectionColorBlendIntensity = 128;
  TGLLibMaterial& textured = Doc.FMaterials.Add("Tex");
  textured.Texture.Enabled = true;
  using S = TCADFang_Style;
  using D = TSelectDrawStyle;
  // The entity is by layer (256) on layer 5 of colour 3.
  const TColorCell cells[] = {
      {S::fsFangBold, D::sdLayer, false, false, 3, true},
      {S::fsFangBold, D::sdSelected, false, false, 3, true},
      {S::fsFangBold, D::sdHighlighted, false, false, 3, true},
      {S::fsRedAndGrey, D::sdLayer, false, false, 3, true},
      {S::fsRedAndGrey, D::sdLayer, true, false, 8, false},
      {S::fsRedAndGrey, D::sdSelected, false, false, 1, false},
      {S::fsRedAndGrey, D::sdHighlighted, false, false, 2, false},
      {S::fsBlinking, D::sdLayer, false, false, -3, true},
      {S::fsBlinking, D::sdSelected, false, false, -3, true},
      {S::fsRed_and_Bold, D::sdLayer, false, false, 3, true},
      {S::fsRed_and_Bold, D::sdSelected, false, false, 1, true},
      {S::fsRed_and_Bold, D::sdHighlighted, false, false, 2, true},
      {S::fsBlendedAndBold, D::sdLayer, false, false, 3, true},
      {S::fsBlendedAndBold, D::sdSelected, false, false, -1, true},
      {S::fsBlendedAndBold_OnlyBlendTextures, D::sdSelected, false, false, 1, true},
      {S::fsBlendedAndBold_OnlyBlendTextures, D::sdHighlighted, false, true, -1, true},
      {S::fsBlendedAndBold_OnlyBlendTextures, D::sdLayer, false, true, 3, true},
  };
  TTestSegment& e = Add(256, 5);
  for (const TColorCell& c : cells) {
    Doc.Fang().FangStyle = c.Style;
    Doc.Fang().HasSelectedConstructions = c.Selection;
    List.SetDrawStyle(c.DrawStyle);
    // The material is set directly and on each row, also to null, because the same entity serves
    // all rows and would otherwise carry the texture of an earlier one.
    e.SetMaterialInfo({&Doc.FMaterials, c.Textured ? &textured : nullptr});
    // Starts as true so that a row expecting false proves that the call cleared it.
    bool lit = true;
    const int index = e.ResolveColorIndex(lit);
    const std::string cell = std::to_string(static_cast<int>(c.Style)) + "/" + std::to_string(static_cast<int>(c.DrawStyle));
    EXPECT_EQ(lit, c.Lit) << cell;
    if (c.Expected == -3) {
      EXPECT_EQ(index, -2) << cell;
    } else if (c.Expected == -1) {
      // Base: without a material the palette colour of 256, white, towards red at 128/255:
      // 255,127,127 (a new entry). With the textured material its black emission towards
      // yellow: 128,128,0, which the standard colours already hold. Added once and reused.
      const TColor expected = c.Textured ? ColorFromRGB(128, 128, 0) : ColorFromRGB(255, 127, 127);
      // Indices from 257 up lie beyond the standard colours, so a new blend lands there, while a
      // blend equal to a standard colour gets that colour's lower index.
      EXPECT_EQ(index >= 257, !c.Textured) << cell;
      EXPECT_EQ(Doc.ColorLibrary().Items(index)->FrontProperties().Emission().AsWinColor(), expected) << cell;
      // Resolving again must find the entry just used. Without that reuse the library would grow
      // with each redraw of a selected entity.
      const int count = Doc.ColorLibrary().Count();
      bool again = true;
      EXPECT_EQ(e.ResolveColorIndex(again), index);
      EXPECT_EQ(Doc.ColorLibrary().Count(), count);
    } else {
      EXPECT_EQ(index, c.Expected) << cell;
    }
  }
}

// Colour 0 depends on where the entity lives: in a standard list it gives -2, the entity's own
// colour, and in a block list the colour of the block. The style is put back to fsFangBold before
// the block case, since fsRedAndGrey changes the answer for colour 0.
TEST_F(EntityRender, ColourZeroByBlockAndMissingLayers) {
  TTestSegment& zero = Add(0);
  bool lit = true;
  EXPECT_EQ(zero.ResolveColorIndex(lit), -2);
  EXPECT_EQ(zero.EntityGLColor(), nullptr);
  Doc.Fang().FangStyle = TCADFang_Style::fsRedAndGrey;
  EXPECT_EQ(zero.ResolveColorIndex(lit), 7);  // normally drawn, no selection
  TCAD_EntityList block(&Doc, TEntityListType::eltBlock);
  block.SetBlockColInx(42);
  auto* inBlock = static_cast<TTestSegment*>(block.AddEntity(std::make_unique<TTestSegment>(&block, 26)));
  Doc.Fang().FangStyle = TCADFang_Style::fsFangBold;
  EXPECT_EQ(inBlock->ResolveColorIndex(lit), 42);
  TTestSegment& lost = Add(256, 99);  // no such layer
  // A by-layer colour whose layer cannot be found falls back to 7 instead of failing.
  EXPECT_EQ(lost.ResolveColorIndex(lit), 7);
}

TEST_F(EntityRender, ListTintBlendsTheResolvedColourOncePerDistinctColour) {
  List.SetBlendIntensity(50);
  List.SetBlendColor(ColorFromRGB(255, 0, 0));
  TTestSegment& a = Add(256, 5);  // layer colour 3, green
  TTestSegment& b = Add(256, 5);
  // Taken before the first resolution, so the final count shows that two entities with the same
  // tinted colour share a single new entry.
  const int before = Doc.ColorLibrary().Count();
  bool lit = true;
  const int index = a.ResolveColorIndex(lit);
  // green 0,255,0 towards red by 50/255: 50, 205, 0.
  EXPECT_EQ(Doc.ColorLibrary().Items(index)->FrontProperties().Emission().AsWinColor(), ColorFromRGB(50, 205, 0));
  EXPECT_EQ(b.ResolveColorIndex(lit), index);
  EXPECT_EQ(Doc.ColorLibrary().Count(), before + 1);
  // Removing the blend colour is enough to switch the tint off, although the intensity is still
  // 50: the plain layer colour 3 comes back.
  List.SetBlendColor(NoBlendColor);
  EXPECT_EQ(a.ResolveColorIndex(lit), 3);
}

// With lighting disabled the colour has to come from emission, as the ambient part must not add to
// it. The two flags may be set by different calls in any order.
TEST_F(EntityRender, UnlitEntitiesShowTheirColourThroughEmissionAlone) {
  TTestSegment& e = Add(1);
  e.EnableLightning(false);
  e.Render(rci, {});
  std::vector<TGLCall> materials;
  for (const TGLCall& c : GL.Calls())
    if (c.Name == "Materialfv") materials.push_back(c);
  ASSERT_FALSE(materials.empty());
  bool emissionRed = false, ambientBlack = false;
  for (const TGLCall& c : materials) {
    // The recorded arguments are face, parameter name, then the colour components, so Args[2] and
    // Args[3] are red and green.
    if (c.Args[1] == gl::EMISSION && c.Args[2] == 1.0 && c.Args[3] == 0.0) emissionRed = true;
    if (c.Args[1] == gl::AMBIENT && c.Args[2] == 0.0 && c.Args[3] == 0.0 && c.Args[4] == 0.0) ambientBlack = true;
  }
  EXPECT_TRUE(emissionRed);
  EXPECT_TRUE(ambientBlack);
}

// Keeps the recorded order and repetitions, so comparing the result with a literal list checks the
// number and sequence of calls as well as their values.
std::vector<std::vector<double>> CallsNamed(const RecordingGL& aGL, const std::string& aName) {
  std::vector<std::vector<double>> result;
  for (const TGLCall& c : aGL.Calls())
    if (c.Name == aName) result.push_back(c.Args);
  return result;
}

TEST_F(EntityRender, ThicknessFaces) {
  TTestSegment& e = Add(3);
  struct TCase {
    double Thickness;
    TPoint3D A, B;
    bool Drawn;
  };
  // Three ways to have no wall: no thickness, a segment of zero length, and a segment parallel to
  // the extrusion. In the last two the cross product that gives the normal is zero, so there is no
  // direction to face.
  const TCase none[] = {{0.0, {0, 0, 0}, {1, 0, 0}, false}, {2.0, {1, 1, 0}, {1, 1, 0}, false},
                        {2.0, {0, 0, 0}, {0, 0, 1}, false}};
  for (const TCase& c : none) {
    GL.ClearCalls();
    e.SetThickness(c.Thickness);
    e.RenderThicknessFaces(GL, c.A, c.B, true);
    EXPECT_EQ(GL.Count("Begin"), 0u) << c.Thickness;
  }
  // (0,0,0)-(1,0,0) raised by 2: normal (1,0,0) x (0,0,1) = (0,-1,0).
  GL.ClearCalls();
  e.SetThickness(2.0);
  // The last argument asks for the back face too. Its vertices swap the two ends in each row,
  // which reverses the winding to match the opposite normal.
  e.RenderThicknessFaces(GL, {0, 0, 0}, {1, 0, 0}, true);
  EXPECT_EQ(CallsNamed(GL, "Vertex3d"), (std::vector<std::vector<double>>{
                                            {0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {1, 0, 2},   // front
                                            {1, 0, 0}, {0, 0, 0}, {1, 0, 2}, {0, 0, 2}}));  // back
  EXPECT_EQ(CallsNamed(GL, "Normal3f"), (std::vector<std::vector<double>>{{0, -1, 0}, {0, 1, 0}}));
  // Below the segment: base and upper points swap, the normal of (0,0,-1) is negated back.
  GL.ClearCalls();
  e.SetThickness(-2.0);
  e.RenderThicknessFaces(GL, {0, 0, 0}, {1, 0, 0}, false);
  EXPECT_EQ(CallsNamed(GL, "Vertex3d"),
            (std::vector<std::vector<double>>{{0, 0, -2}, {1, 0, -2}, {0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(CallsNamed(GL, "Normal3f"), (std::vector<std::vector<double>>{{0, -1, 0}}));
  EXPECT_EQ(GL.Count("TexGenfv"), 0u);
  // With a material of its own the wall is textured along its axes: for the normal (0,-1,0) the
  // arbitrary-axis rule gives s along (0,0,1) x N = (1,0,0) and t along N x s = (0,0,1).
  Doc.FMaterials.Add("Brick");
  e.SetPrivateBrush("Brick");
  GL.ClearCalls();
  e.RenderThicknessFaces(GL, {0, 0, 0}, {1, 0, 0}, false);
  // Arguments are the coordinate, the parameter name and the four plane coefficients. The s plane
  // (1,0,0,0) makes s equal to x along the segment, and t equals z up the wall.
  EXPECT_EQ(CallsNamed(GL, "TexGenfv"), (std::vector<std::vector<double>>{{gl::S, gl::EYE_PLANE, 1, 0, 0, 0},
                                                                          {gl::T, gl::EYE_PLANE, 0, 0, 1, 0}}));
  // Both generators must be switched off again, or the next geometry drawn would inherit the
  // generated coordinates.
  EXPECT_EQ(CallsNamed(GL, "Disable"), (std::vector<std::vector<double>>{{gl::TEXTURE_GEN_S}, {gl::TEXTURE_GEN_T}}));
}

// Two stacks over a thickness of 2 give bands 1 high, so the vertex rows lie at z 0, 1 and 2, and
// the middle row is emitted once and shared by both bands. Texture s reaches 2, the segment's
// length, and t follows the height.
TEST_F(EntityRender, SegmentWallInBands) {
  TTestSegment& e = Add(3);
  e.SetThickness(2.0);
  e.SetStacks(2);
  e.RenderSegmentWall(GL, {0, 0, 0}, {2, 0, 0}, false, 0, 0);
  EXPECT_EQ(CallsNamed(GL, "Vertex3d"), (std::vector<std::vector<double>>{
                                            {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, {0, 0, 2}, {2, 0, 2}}));
  EXPECT_EQ(CallsNamed(GL, "TexCoord2f"), (std::vector<std::vector<double>>{
                                              {0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}));
  for (const auto& n : CallsNamed(GL, "Normal3f")) EXPECT_EQ(n, (std::vector<double>{0, -1, 0}));
}

// A line type whose pattern is two points along the entity.
class TDotsLType : public TCAD_LType {
 public:
  TDotsLType() : TCAD_LType("Dots", nullptr) { ID = 9; }
  bool HasPattern() const override { return true; }
  // Fills the list it is handed and returns nothing; Generated counts the calls, which lets the
  // test tell a reused pattern from a rebuilt one.
  void GetLTypePoints(TCAD_Entity&, TCAD_EntityList& aList) override {
    ++Generated;
    aList.SetListType(TEntityListType::eltLinetype);
    aList.AddPoint(1, 0, UnitZ3D, 0, 0, {0, 0, 0});
    aList.AddPoint(1, 0, UnitZ3D, 0, 0, {1, 0, 0});
  }
  int Generated = 0;
};

// The entity keeps the pattern list after the first draw, so a second draw must not ask the line
// type again. Changing the width discards that list at once, and the next draw builds a new one.
TEST_F(EntityRender, LineTypePatternIsBuiltOnceAndDroppedByALineWidthChange) {
  TTestSegment& e = Add(3);
  TDotsLType dots;
  e.RenderLineType(dots, rci, {});
  e.RenderLineType(dots, rci, {});
  EXPECT_EQ(dots.Generated, 1);
  ASSERT_NE(e.LTypeElist(), nullptr);
  EXPECT_EQ(e.LTypeElist()->Count(), 2);
  EXPECT_EQ(GL.Count("LoadName"), 0u);
  e.SetLineWidth(4);
  EXPECT_EQ(e.LTypeElist(), nullptr);
  e.RenderLineType(dots, rci, {});
  EXPECT_EQ(dots.Generated, 2);
}

}  // namespace
}  // namespace korvant
