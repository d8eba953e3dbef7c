/*
 * Checks the life of a scene object's display list and the GL state around its drawing. TTestQuad
 * stands in for a real object: its BuildList counts builds, keeps the states it was given and can
 * throw after Begin. Render either calls BuildList directly or compiles it into a list that is
 * replayed until the structure changes, and the tests tell these paths apart by the recorded
 * calls. The later tests use the same recorder for the material cache, select mode, the root
 * object and the arcball.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cad/Arcball.h"
#include "cad/GLQJXObjects.h"
#include "cad/testing/RecordingGL.h"
#include "core/KorvantAssert.h"

using namespace korvant;

namespace {

// A drawable that draws one quad and can be told to fail half way.
class TTestQuad : public TGLQJXSceneObject {
 public:
  // The assertion about a failed list allocation quotes this name.
  std::string ClassName() const override { return "TTestQuad"; }
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& states) override {
    // Counted before the possible throw, so a failed build counts as well.
    ++Builds;
    LastStates = states;
    rci.GL->Begin(gl::QUADS);
    // Thrown after Begin, which leaves the drawing really unfinished.
    if (Fail) throw std::runtime_error("broken entity");
    // Bit 0 of i gives x and bit 1 gives y: (0, 0), (1, 0), (0, 1), (1, 1).
    for (int i = 0; i < 4; ++i) rci.GL->Vertex3f(float(i & 1), float(i >> 1), 0.0f);
    rci.GL->End();
  }
  void NotifyChange(const void*) override { ++Notifications; }
  int Builds = 0;
  int Notifications = 0;
  bool Fail = false;
  TParentDrawStates LastStates;
};

// Names only, for tests that care about the order of calls and not their arguments.
std::vector<std::string> CallNames(const RecordingGL& gl) {
  std::vector<std::string> names;
  for (const auto& c : gl.Calls()) names.push_back(c.Name);
  return names;
}

struct SceneObjectFixture : ::testing::Test {
  RecordingGL gl;  // declared first: display lists are released through it
  TRenderContextInfo rci{gl};
  TTestQuad quad;
  // An empty style set drops osDirectDraw, which new objects start with, so Render goes through a
  // list.
  void UseDisplayList() { quad.SetObjectStyle({}); }
};

}  // namespace

TEST_F(SceneObjectFixture, ListIsCompiledOnceAndAgainAfterAStructureChange) {
  UseDisplayList();
  quad.Render(rci, DefaultParentDrawStates);
  quad.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(quad.Builds, 1);
  EXPECT_EQ(gl.Count("GenLists"), 1u);
  // Two renders, two CallLists: compiling does not draw, so even the first render has to call its
  // list.
  EXPECT_EQ(gl.Count("CallList"), 2u);
  // A successful compile clears the structure flag, and only then can the next change notify
  // again.
  EXPECT_FALSE(quad.Changes().Contains(TGLObjectChange::ocStructure));

  quad.StructureChanged();
  EXPECT_EQ(quad.Notifications, 1);
  quad.StructureChanged();  // already marked: no second notification
  EXPECT_EQ(quad.Notifications, 1);
  quad.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(quad.Builds, 2);
  EXPECT_EQ(gl.Count("GenLists"), 1u) << "the list name is reused";
  // Name 1 is the first one handed out. COMPILE records without executing.
  EXPECT_EQ(gl.Calls()[2], (TGLCall{"NewList", {1, gl::COMPILE}}));
}

TEST_F(SceneObjectFixture, DirectDrawBuildsOnEveryRenderWithTheParentStates) {
  // New objects draw directly and start with every change flag, so a structure change is silent.
  EXPECT_TRUE(quad.ObjectStyle().Contains(TGLObjectStyle::osDirectDraw));
  quad.StructureChanged();
  EXPECT_EQ(quad.Notifications, 0);
  // Differs from the default states, so their arrival in BuildList can be seen.
  const TParentDrawStates chosen{true, TRenderMode::rmSolidOnly};
  quad.Render(rci, chosen);
  quad.Render(rci, chosen);
  EXPECT_EQ(quad.Builds, 2);
  EXPECT_TRUE(quad.LastStates.ParentChoosed);
  EXPECT_EQ(gl.Count("NewList"), 0u);
  EXPECT_EQ(CallNames(gl).front(), "PushMatrix");
  EXPECT_EQ(CallNames(gl).back(), "PopMatrix");
}

TEST_F(SceneObjectFixture, IgnoreDepthBufferBracketsTheDrawingAndLeavesTheTestOn) {
  quad.SetObjectStyle({TGLObjectStyle::osDirectDraw, TGLObjectStyle::osIgnoreDepthBuffer});
  rci.GLStates.Disable(gl::DEPTH_TEST);  // off before: the cache sends no second Disable
  // Forgets the Disable that the line above may have sent, leaving only the calls of Render.
  gl.ClearCalls();
  quad.Render(rci, DefaultParentDrawStates);
  // No Disable appears between PushMatrix and Begin, yet Enable still follows End: the test is
  // left on although it was off before.
  const std::vector<std::string> expected{"PushMatrix", "Begin", "Vertex3f", "Vertex3f", "Vertex3f",
                                          "Vertex3f",   "End",   "Enable",   "PopMatrix"};
  EXPECT_EQ(CallNames(gl), expected);
  EXPECT_EQ(rci.GLStates.CachedState(gl::DEPTH_TEST), 1);

  // After the reset the cache knows no value, so the Disable must really be sent, directly after
  // PushMatrix.
  rci.GLStates.ResetAll();
  gl.ClearCalls();
  quad.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(gl.Calls()[1], (TGLCall{"Disable", {gl::DEPTH_TEST}}));
}

TEST_F(SceneObjectFixture, ThrowingBuildListStillEndsTheListAndCompilesAgainNextTime) {
  UseDisplayList();
  quad.Fail = true;
  EXPECT_THROW(quad.Render(rci, DefaultParentDrawStates), std::runtime_error);
  EXPECT_EQ(gl.Count("NewList"), 1u);
  // GL rejects a NewList while another is open, so the list must be closed even when the build
  // throws.
  EXPECT_EQ(gl.Count("EndList"), 1u);
  // The flag stays set after a failure; clearing it would make the next render replay a broken
  // list.
  EXPECT_TRUE(quad.Changes().Contains(TGLObjectChange::ocStructure));
  quad.Fail = false;
  quad.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(gl.Count("NewList"), 2u);
  // Only the successful render calls the list.
  EXPECT_EQ(gl.Count("CallList"), 1u);
}

TEST_F(SceneObjectFixture, NoListNameFailsTheAssertionWithTheClassName) {
  UseDisplayList();
  gl.SetListAllocationFails(true);
  // Caught by hand because the message is checked, not just the type.
  try {
    quad.GetListHandle(rci);
    FAIL() << "expected the assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "Handle=0 for TTestQuad");
  }
}

TEST_F(SceneObjectFixture, AssignAndDestroyHandleReleaseTheList) {
  UseDisplayList();
  quad.GetListHandle(rci);
  TTestQuad other;
  // The list holds the old content, so Assign deletes it (first name 1, range 1) and leaves only
  // the structure flag set.
  quad.Assign(other);
  EXPECT_EQ(gl.Calls().back(), (TGLCall{"DeleteLists", {1, 1}}));
  EXPECT_TRUE(quad.Changes() == TGLObjectChanges{TGLObjectChange::ocStructure});
  // The recorder does not hand out name 1 again, so a 2 proves that a new list was made.
  EXPECT_EQ(quad.GetListHandle(rci), 2u);
}

TEST(GLStates, MaterialRequestsThatChangeNothingSendNothing) {
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  TGLQJXFaceProperties face;
  face.Apply(rci, TGLFace::fFrontAndBack);
  EXPECT_EQ(gl.Count("Materialfv"), 4u);
  EXPECT_EQ(gl.Calls()[1], (TGLCall{"Materialfv", {gl::FRONT_AND_BACK, gl::AMBIENT, 0.2f, 0.2f, 0.2f, 1}}));
  // The front face already has these values from the call for both faces, so the cache has to
  // track each face separately.
  face.Apply(rci, TGLFace::fFront);
  EXPECT_EQ(gl.Count("Materialfv"), 4u);
  face.DWSetColor(clRed);
  face.Apply(rci, TGLFace::fFront);
  // Index 5 follows the five calls of the first Apply: the repeated one in between added nothing.
  EXPECT_EQ(gl.Calls()[5], (TGLCall{"Materialfv", {gl::FRONT, gl::EMISSION, 1, 0, 0, 1}}));
  // With the cache emptied, unchanged values must be sent again.
  rci.GLStates.ResetAll();
  face.Apply(rci, TGLFace::fFront);
  EXPECT_EQ(gl.Count("Materialf"), 3u);
}

TEST(RecordingGL, SelectModeAnswersTheScriptedHits) {
  RecordingGL gl;
  std::array<GLuint, 8> buffer{};
  // One hit record in GL's layout: number of names, nearest depth, farthest depth, then the name
  // 7. The second argument is the hit count.
  gl.ScriptSelection({1, 100, 200, 7}, 1);
  // GL wants the buffer before select mode is entered.
  gl.SelectBuffer(8, buffer.data());
  EXPECT_EQ(gl.RenderMode(gl::SELECT), 0);
  // The hit count comes from the call that leaves select mode.
  EXPECT_EQ(gl.RenderMode(gl::RENDER), 1);
  EXPECT_EQ(buffer[3], 7u);
  EXPECT_EQ(gl.RenderMode(gl::RENDER), 0) << "leaving render mode reports no hits";
  // Two entries cannot hold the record of four, which GL reports as -1.
  std::array<GLuint, 2> small{};
  gl.SelectBuffer(2, small.data());
  gl.RenderMode(gl::SELECT);
  EXPECT_EQ(gl.RenderMode(gl::RENDER), -1) << "overflow";
}

TEST(GLQJXBaseRoot, RendersThroughItsEventAndCopiesLightsLastToFirst) {
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  TGLQJXBaseRootClass source;
  int renders = 0;
  source.OnRender = [&](TRenderContextInfo& r, bool, bool) {
    ++renders;
    // Finish serves as a marker that shows where the event ran between push and pop.
    r.GL->Finish();
  };
  for (float cutoff : {10.0f, 20.0f}) {
    auto light = std::make_unique<TGLLightSource>();
    light->SpotCutOff = cutoff;
    source.AddChild(std::move(light));
  }
  // Not a light, so Assign must leave it out: the copy ends up with two children, not three.
  source.AddChild(std::make_unique<TGLBaseSceneObject>());
  source.Turn(90);

  TGLQJXBaseRootClass copy;
  copy.Assign(source);
  ASSERT_EQ(copy.Children().size(), 2u);
  // The reference cast throws if the child is no light, which fails the test too.
  EXPECT_EQ(dynamic_cast<const TGLLightSource&>(*copy.Children()[0]).SpotCutOff, 20.0f);
  EXPECT_EQ(dynamic_cast<const TGLLightSource&>(*copy.Children()[1]).SpotCutOff, 10.0f);
  EXPECT_NEAR(copy.Direction[0], source.Direction[0], 0);

  copy.DoRender(rci, true, true);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(CallNames(gl), (std::vector<std::string>{"PushMatrix", "Finish", "PopMatrix"}));
}

TEST(ArcballRender, DrawsTheBallOnlyWhileDraggingAndRestoresTheState) {
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  TArcball ball;
  ball.SetXRadius(100);
  ball.SetYRadius(100);
  ball.Render(rci);
  EXPECT_TRUE(gl.Calls().empty());

  // The position before BeginDrag becomes the start of the drag, the one after it the current
  // point.
  ball.MouseMove(100, 100);
  ball.BeginDrag();
  ball.MouseMove(150, 100);
  ball.Render(rci);
  // Vertices per Begin/End pair, in order.
  std::vector<std::pair<double, int>> primitives;
  // Goes up with each push and down with each pop, so 0 at the end means that the matrix stacks
  // are balanced.
  int pushes = 0;
  for (const auto& c : gl.Calls()) {
    if (c.Name == "Begin") primitives.push_back({c.Args[0], 0});
    if (c.Name == "Vertex3f") ++primitives.back().second;
    if (c.Name == "PushMatrix") ++pushes;
    if (c.Name == "PopMatrix") --pushes;
  }
  // The outline is a closed loop of 64 vertices, followed by two points, and the arc's 17 vertices
  // make 16 segments.
  const std::vector<std::pair<double, int>> expected{{gl::LINE_LOOP, 64}, {gl::POINTS, 2}, {gl::LINE_STRIP, 17}};
  EXPECT_EQ(primitives, expected);
  EXPECT_EQ(pushes, 0);
  const auto& calls = gl.Calls();
  // Returns the first call of that name. It dereferences the search result unchecked, so ask only
  // for names that were recorded.
  const auto find = [&](const std::string& name) {
    return *std::find_if(calls.begin(), calls.end(), [&](const TGLCall& c) { return c.Name == name; });
  };
  EXPECT_EQ(find("Color4f").Args, (std::vector<double>{0.5, 0.5, 1, 0}));
  EXPECT_EQ(find("LineWidth").Args[0], 3);
  EXPECT_EQ(find("PointSize").Args[0], 10);
  EXPECT_EQ(find("Disable").Args[0], gl::LIGHTING);
  EXPECT_EQ(find("Enable").Args[0], gl::LIGHTING);
  EXPECT_EQ(rci.GLStates.CachedState(gl::LIGHTING), 1);
  // The last calls give back the projection, then the modelview matrix.
  const std::vector<std::string> tail{"MatrixMode", "PopMatrix", "MatrixMode", "PopMatrix"};
  const auto names = CallNames(gl);
  EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()), tail);
  // The second to last call is the final MatrixMode: modelview is current again when its matrix is
  // popped.
  EXPECT_EQ(calls[calls.size() - 2].Args[0], gl::MODELVIEW);
}

TEST_F(SceneObjectFixture, PrintingAndOtherContextsDrawWithoutTheList) {
  UseDisplayList();
  quad.Render(rci, DefaultParentDrawStates);  // compiles its list in this context
  RecordingGL other;
  TRenderContextInfo otherRci{other};
  quad.Render(otherRci, DefaultParentDrawStates);
  EXPECT_EQ(other.Count("CallList"), 0u) << "a list name of another context means nothing here";
  EXPECT_EQ(other.Count("GenLists"), 0u);
  EXPECT_EQ(other.Count("Begin"), 1u);

  gl.ClearCalls();
  rci.drawState = TDrawState::dsPrinting;
  quad.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(gl.Count("CallList"), 0u);
  EXPECT_EQ(gl.Count("Begin"), 1u);
  rci.drawState = TDrawState::dsRendering;
  quad.Render(rci, DefaultParentDrawStates);
  EXPECT_EQ(gl.Count("CallList"), 1u) << "back on screen the kept list is replayed";
  // One compile, one direct draw in the other context and one while printing; the replay adds
  // none.
  EXPECT_EQ(quad.Builds, 3);
}
