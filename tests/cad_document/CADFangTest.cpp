// The snap and pick tool on a recorded view: snapping after the cursor rests, click, window and
// ID picks with their lists, the priority rule, the saved options, the snap markers and the
// host's messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "cad/entities/CADRegistrations.h"
#include "tests/cad_document/ToolTestSupport.h"

using namespace korvant;
using testsupport::TToolDocument;

namespace {

// Returns a copy, and comparing it with a vector also checks the order of the picks, which several
// tests depend on.
std::vector<std::int32_t> Ids(const TIntegerList& aList) { return aList.Items(); }

// Two constructions side by side: A with a quad (0, 0)–(40, 40), B with (60, 0)–(100, 40).
struct TTwoConstructions : TToolDocument {
  // The quads leave a gap between X 40 and 60, where a click hits nothing. The frame is drawn once
  // both quads are in. The handler captures this, so a copied or moved fixture would still count
  // into the old one.
  TTwoConstructions() {
    A = doc.CurrentConstruction();
    B = NewConstruction("B");
    AddQuad(*A, {0, 0, 0}, {40, 40, 0});
    AddQuad(*B, {60, 0, 0}, {100, 40, 0});
    Frame();
    fang().OnConstructionsSelected = [this](void*) { ++selectedEvents; };
  }
  TCAD_Fang& fang() { return doc.FangTool(); }
  // Goes through the document's dispatch rather than straight to the tool, so the choose tool is
  // asked first and the zoom tool sees the click only when the snap tool leaves it. It sends a
  // press without a release.
  void Click(const TPoint& p, int aShift = 0) { doc.DoCADViewMouseDown(nullptr, TMouseButton::mbLeft, aShift, p.X, p.Y); }
  TUniversalCADObject* A;
  TUniversalCADObject* B;
  int selectedEvents = 0;
};

TEST(CADFang, SnapsOnlyAfterTheCursorRests) {
  TTwoConstructions s;
  TCAD_Fang& fang = s.fang();
  std::vector<std::pair<TPoint3D, TOnFangState>> reported;
  fang.OnFangPoint = [&](const TPoint3D& p, TOnFangState st) { reported.emplace_back(p, st); };
  fang.DrawStart();
  ASSERT_NE(s.host->Timer, nullptr);
  // Starts made so far are taken as the baseline, so that the checks below count just those caused
  // by moves.
  const int afterStart = s.host->Timer->Starts();
  const TPoint corner = s.Pixel({40, 40, 0});

  // No snap mode: moves never arm the delay.
  s.doc.Globals().OSMode = 0;
  s.doc.DoCADViewMouseMove(nullptr, 0, corner.X + 3, corner.Y + 2);
  EXPECT_EQ(s.host->Timer->Starts(), afterStart);

  // End points: every move re-arms the 200 ms delay; the search runs when it elapses.
  s.doc.Globals().OSMode = 1;
  // Ends any delay still running from DrawStart, so that the timer state checked below comes from
  // the two moves.
  fang.FangTimer().Stop();
  s.doc.DoCADViewMouseMove(nullptr, 0, corner.X + 4, corner.Y + 2);
  s.doc.DoCADViewMouseMove(nullptr, 0, corner.X + 3, corner.Y + 2);
  // Two moves give two starts, one each, and still no snapped point: the search waits for the
  // timer.
  EXPECT_EQ(s.host->Timer->Starts(), afterStart + 2);
  EXPECT_EQ(s.host->Timer->Interval(), 200);
  EXPECT_FALSE(fang.PunktGefangen());
  // No real time passes here; Fire() plays the elapsed delay and thereby runs the search.
  ASSERT_TRUE(s.host->Timer->Fire());
  ASSERT_TRUE(fang.PunktGefangen());
  // The result is the quad's corner itself, although the cursor rests 3 pixels right of it and 2
  // below.
  EXPECT_EQ(fang.FangPunkt(), (TPoint3D{40, 40, 0}));
  EXPECT_EQ(fang.FangTag(), 1);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back().second, TOnFangState::ofsMove);

  // The next frame draws the square around the snapped point's pixel.
  s.gl.ClearCalls();
  s.View().Render(s.rci);
  const auto& calls = s.gl.Calls();
  const auto loop = std::find(calls.begin(), calls.end(), TGLCall{"Begin", {double(gl::LINE_LOOP)}});
  ASSERT_NE(loop, calls.end());
  const double W = s.View().ViewerWidth(), H = s.View().ViewerHeight();
  ASSERT_EQ((loop + 1)->Name, "Vertex3f");
  // The square's first vertex lies 5 pixels left of and 5 above the snapped pixel, in device
  // coordinates from -1 to 1 with Y turned upwards. For a 200 x 100 viewer and pixel (50, 50) this
  // gives x = 90 / 200 - 1 = -0.55 and y = 110 / 100 - 1 = 0.1.
  EXPECT_NEAR((loop + 1)->Args[0], (2.0 * corner.X - 10) / W - 1, 1e-6);
  EXPECT_NEAR((loop + 1)->Args[1], (2 * H - 2.0 * corner.Y + 10) / H - 1, 1e-6);

  // A click takes the snapped point.
  s.Click({corner.X + 3, corner.Y + 2});
  // The click is again 3 and 2 pixels off, yet the exact corner is reported, now with the state
  // for a selection instead of a move.
  EXPECT_EQ(reported.back().first, (TPoint3D{40, 40, 0}));
  EXPECT_EQ(reported.back().second, TOnFangState::ofsselect);
  EXPECT_EQ(fang.LastPoint, (TPoint3D{40, 40, 0}));
  // Stopping must also end the delay, or a late timer could start a search with no operation
  // running.
  fang.DrawStop();
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsNothing);
  EXPECT_FALSE(fang.FangTimer().Active());
}

TEST(CADFang, ClickPicksToggleWithCtrlAndAnEmptyClickClears) {
  TTwoConstructions s;
  TCAD_Fang& fang = s.fang();
  fang.SetSearchType(TCADSearch_Type::ftObject);
  int zoomDowns = 0;
  // The zoom tool comes last in the order for presses, so this counter tells whether the snap tool
  // kept the click for itself.
  s.doc.Zoom().OnMouseDownSeam = [&](void*, TMouseButton, int, int, int, bool&) { ++zoomDowns; };
  const TPoint a = s.Pixel({20, 20, 0});
  const TPoint b = s.Pixel({80, 20, 0});

  s.Click(a);
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{s.A->ID()}));
  EXPECT_EQ(zoomDowns, 0);  // a pick keeps the click
  // With Ctrl a new hit goes in front of the older picks, hence B before A; a Ctrl click on
  // something already picked takes it out again.
  s.Click(b, ssCtrl);
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{s.B->ID(), s.A->ID()}));
  s.Click(a, ssCtrl);
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{s.B->ID()}));
  EXPECT_TRUE(s.doc.Fang().HasSelectedConstructions);

  // Earlier picks have raised events too, so the empty click is measured against the count up to
  // here.
  const int events = s.selectedEvents;
  s.invalidations = 0;
  s.Click(s.Pixel({50, 20, 0}));
  EXPECT_EQ(fang.SelectedConstr.Count(), 0);
  EXPECT_EQ(s.selectedEvents, events + 1);
  EXPECT_GT(s.invalidations, 0);
  EXPECT_EQ(zoomDowns, 1);  // nothing picked: the zoom tool sees the click
  EXPECT_FALSE(s.doc.Fang().HasSelectedConstructions);

  // The hover test leaves the picks alone.
  TIntegerList under;
  // The hits go into the caller's list, so SelectedConstr stays empty even with A under the
  // cursor.
  EXPECT_TRUE(fang.IsConstructionAtPoint(a.X, a.Y, &under));
  EXPECT_EQ(Ids(under), (std::vector<std::int32_t>{s.A->ID()}));
  EXPECT_EQ(fang.SelectedConstr.Count(), 0);
}

TEST(CADFang, PickByID) {
  TTwoConstructions s;
  TCAD_Fang& fang = s.fang();
  // ID 0 stands for the whole drawing and gives the constructions in tree order.
  EXPECT_TRUE(fang.SearchForConstr_FromID(0, true, false, false));
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{s.A->ID(), s.B->ID()}));

  TUniversalCADObject* floor2 = s.doc.Floors().NewFloor("Upper");
  TUniversalCADObject* group = floor2->ChildList()->NewGroup("G");  // made with its "Standard"
  group->ChildList()->NewConstruction("G2");
  // NewGroup has already made one construction, so index 0 is that one and not G2.
  TUniversalCADObject* first = group->ChildList()->Get(0);
  // Picking a group lists the group's own ID, not those of its constructions. The current objects
  // follow in both directions: up to its floor and down to its first construction.
  EXPECT_TRUE(fang.SearchForConstr_FromID(group->ID(), true, false, false));
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{group->ID()}));
  EXPECT_EQ(s.doc.CurrentGroup(), group);
  EXPECT_EQ(s.doc.CurrentFloor(), floor2);
  EXPECT_EQ(s.doc.CurrentConstruction(), first);

  EXPECT_TRUE(fang.SearchForConstr_FromID(s.B->ID(), true, false, false));
  EXPECT_EQ(s.doc.CurrentConstruction(), s.B);
  // B lies on the first floor, so picking it also switches the current floor back from the upper
  // one.
  EXPECT_EQ(s.doc.CurrentFloor(), s.doc.Floors().Get(0));

  EXPECT_FALSE(fang.SearchForConstr_FromID(-999, true, false, false));
  // Whatever fails inside beeps and answers false.
  fang.OnConstructionsSelected = [](void*) { throw std::runtime_error("host failed"); };
  // The handler's exception must not leave the call. The count of 1 also shows that the unknown ID
  // above was answered without a beep.
  EXPECT_FALSE(fang.SearchForConstr_FromID(s.A->ID(), true, true, false));
  EXPECT_EQ(s.host->Beeps, 1);
}

TEST(CADFang, PriorityListPicksByParentAndStartsAMove) {
  TTwoConstructions s;
  TCAD_Fang& fang = s.fang();
  // P lies over A, in a second group that has priority.
  TUniversalCADObject* group2 = s.doc.CurrentFloor()->ChildList()->NewGroup("Shoes");
  TUniversalCADObject* P = group2->PrepareChildList()->NewConstruction("P");
  s.AddQuad(*P, {10, 10, 0}, {30, 30, 0});
  // The entry is the ID of the group, not of P: a hit has priority through its parent.
  fang.SelectionPrioryList.NewItem(group2->ID());
  fang.SetSearchType(TCADSearch_Type::ftObject);
  // With this set, the pick itself starts a move, and the release further down ends it. It is
  // switched off again before the next search.
  s.doc.VisibleMoving = true;
  void* movedBy = nullptr;
  s.doc.OnMovingStarted = [&](void* sender) { movedBy = sender; };

  const TPoint overlap = s.Pixel({20, 20, 0});
  s.Click(overlap);
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{P->ID()}));
  EXPECT_EQ(s.doc.MoveStatus(), TMove_Status::msMoving);
  EXPECT_EQ(movedBy, &fang);
  s.doc.DoCADViewMouseUp(nullptr, TMouseButton::mbLeft, 0, overlap.X, overlap.Y);
  EXPECT_EQ(s.doc.MoveStatus(), TMove_Status::msNone);

  // With Ctrl: B (picked before, not hit) is appended after the hits A and P; P wins, A below it
  // (another parent) goes, B after it stays.
  s.doc.VisibleMoving = false;
  fang.SelectedConstr.Clear();
  fang.SelectedConstr.NewItem(s.B->ID());
  TIntegerList* result = fang.SearchForConstr_FromCAD(false, overlap);
  // The answer points to the tool's own list, not to a copy, so the next pick changes what the
  // caller holds.
  ASSERT_EQ(result, &fang.SelectedConstr);
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{P->ID(), s.B->ID()}));

  // A priority naming no hit's parent answers nothing.
  fang.SelectionPrioryList.Clear();
  fang.SelectionPrioryList.NewItem(-999);
  // The hits A and P belong to other groups than -999, so there is no list to return; callers have
  // to check for null.
  EXPECT_EQ(fang.SearchForConstr_FromCAD(true, overlap), nullptr);
}

TEST(CADFang, WindowPickAndItsBand) {
  TTwoConstructions s;
  TCAD_Fang& fang = s.fang();
  fang.FangFenster_Start();
  // The window runs from -5 to 45 in both directions: it encloses A's quad, 0 to 40, and ends
  // short of B, which begins at X 60.
  const TPoint p1 = s.Pixel({-5, -5, 0});
  const TPoint p2 = s.Pixel({45, 45, 0});
  s.Click(p1);
  // The first click just fixes one corner; nothing is picked until the second.
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsWindow_TO);
  // The move supplies the loose corner, without which the frame would have no band to draw.
  s.doc.DoCADViewMouseMove(nullptr, 0, p2.X, p2.Y);
  s.gl.ClearCalls();
  s.View().Render(s.rci);
  const auto& calls = s.gl.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), TGLCall{"Begin", {double(gl::LINE_LOOP)}}), calls.end());
  s.Click(p2);
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{s.A->ID()}));
  // The two clicks together raise one event. Afterwards the tool is at rest, so each window needs
  // its own start.
  EXPECT_EQ(s.selectedEvents, 1);
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsNothing);

  // With Ctrl the window adds.
  fang.FangFenster_Start();
  s.Click(s.Pixel({55, -5, 0}), ssCtrl);
  s.Click(s.Pixel({105, 45, 0}), ssCtrl);
  // Here the new pick comes after the old one, whereas a Ctrl click puts it in front.
  EXPECT_EQ(Ids(fang.SelectedConstr), (std::vector<std::int32_t>{s.A->ID(), s.B->ID()}));
}

TEST(CADFang, SearchTypeAndSavedOptions) {
  TTwoConstructions s;
  TCAD_Fang& fang = s.fang();
  fang.SelectedConstr.NewItem(s.A->ID());
  // A change of type drops the picks, while setting the type already in force, as done next, keeps
  // them.
  fang.SetSearchType(TCADSearch_Type::ftEntities);
  EXPECT_EQ(fang.SelectedConstr.Count(), 0);
  fang.SelectedConstr.NewItem(s.A->ID());
  fang.SetSearchType(TCADSearch_Type::ftEntities);
  EXPECT_EQ(fang.SelectedConstr.Count(), 1);

  // An empty stack leaves all four as they are.
  s.doc.ShowAttribs = true;
  s.doc.Zoom().ZoomDetailAvailable = true;
  s.doc.Zoom().Brennweite = 50;
  s.doc.RestoreFangOptions();
  EXPECT_TRUE(s.doc.ShowAttribs);
  EXPECT_TRUE(s.doc.Zoom().ZoomDetailAvailable);
  EXPECT_EQ(s.doc.Zoom().Brennweite, 50);
  EXPECT_EQ(fang.SearchType(), TCADSearch_Type::ftEntities);

  // All four options are changed after saving, so each check below can pass only through a
  // restored value. Restoring also takes the entry off the stack, which ends up empty.
  s.doc.SaveFangOptions();
  s.doc.ShowAttribs = false;
  s.doc.Zoom().ZoomDetailAvailable = false;
  s.doc.Zoom().Brennweite = 7;
  fang.SetSearchType(TCADSearch_Type::ftNone);
  s.doc.RestoreFangOptions();
  EXPECT_TRUE(s.doc.ShowAttribs);
  EXPECT_TRUE(s.doc.Zoom().ZoomDetailAvailable);
  EXPECT_EQ(s.doc.Zoom().Brennweite, 50);
  EXPECT_EQ(fang.SearchType(), TCADSearch_Type::ftEntities);
  EXPECT_EQ(s.doc.FangStack().Count(), 0);
}

// The markers around pixel (50, 50) of a 200 × 100 viewer: an offset (dx, dy) goes to
// x = (100 + 2 dx) / 200 - 1 = -0.5 + dx / 100 and y = (200 - 100 + 2 dy) / 100 - 1 = dy / 50.
TEST(CADFang, MarkersInDeviceCoordinates) {
  struct Case {
    std::int32_t Tag;
    // One entry for each Begin: the primitive and its vertices in drawing order.
    std::vector<std::pair<GLenum, std::vector<std::pair<double, double>>>> Strokes;
  };
  // For example, v(5, -5) is (-0.45, -0.1); a positive dy points up.
  const auto v = [](double dx, double dy) { return std::pair{-0.5 + dx / 100, dy / 50}; };
  // Both are about 3.54, which puts the octagon's slanted corners on the same radius of 5 as the
  // others.
  const double c = 5 * std::cos(std::numbers::pi / 4), n = 5 * std::sin(std::numbers::pi / 4);
  const std::vector<std::pair<double, double>> octagon{v(5, 0), v(c, n),   v(0, 5),  v(-c, n),
                                                       v(-5, 0), v(-c, -n), v(0, -5), v(c, -n)};
  const std::vector<std::pair<double, double>> square{v(-5, 5), v(5, 5), v(5, -5), v(-5, -5)};
  // The tags up to 128 are single bits with a marker each. 96 = 64 + 32 and 0 are not, and fall
  // back to the square of tag 1. Vertices are compared by index, so a marker drawn from another
  // starting corner fails.
  const std::vector<Case> cases{
      {1, {{gl::LINE_LOOP, square}}},
      {2, {{gl::LINE_LOOP, {v(0, 5), v(-5, -5), v(5, -5)}}}},
      {4, {{gl::LINE_LOOP, octagon}}},
      {8, {{gl::LINE_LOOP, octagon}, {gl::LINE_STRIP, {v(-5, 5), v(5, -5)}}, {gl::LINE_STRIP, {v(-5, -5), v(5, 5)}}}},
      {16, {{gl::LINE_LOOP, {v(-5, 0), v(0, 5), v(5, 0), v(0, -5)}}}},
      {32, {{gl::LINE_STRIP, {v(-5, 5), v(5, -5)}}, {gl::LINE_STRIP, {v(5, 5), v(-5, -5)}}}},
      {64, {{gl::LINE_LOOP, {v(-2, -2), v(-2, -7), v(5, -7), v(5, 2), v(2, 2), v(2, 5), v(-5, 5), v(-5, -2)}}}},
      {128, {{gl::LINE_STRIP, {v(-5, 5), v(-5, -5), v(5, -5)}}, {gl::LINE_STRIP, {v(-5, 0), v(0, 0), v(0, -5)}}}},
      {96, {{gl::LINE_LOOP, square}}},  // two bits: the square
      {0, {{gl::LINE_LOOP, square}}},
  };
  for (const Case& k : cases) {
    RecordingGL gl;
    TRenderContextInfo rci{gl};
    TCAD_Fang::RenderFangMarker(rci, k.Tag, 50, 50, 200, 100);
    std::vector<std::pair<GLenum, std::vector<std::pair<double, double>>>> got;
    for (const TGLCall& call : gl.Calls()) {
      if (call.Name == "Begin") got.push_back({static_cast<GLenum>(call.Args[0]), {}});
      // Relies on a Begin having come first: back() on an empty list would be undefined.
      if (call.Name == "Vertex3f") got.back().second.emplace_back(call.Args[0], call.Args[1]);
    }
    // The sizes are asserted, not just expected, because the loops below index the expected
    // strokes by the recorded ones.
    ASSERT_EQ(got.size(), k.Strokes.size()) << "tag " << k.Tag;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, k.Strokes[i].first) << "tag " << k.Tag;
      ASSERT_EQ(got[i].second.size(), k.Strokes[i].second.size()) << "tag " << k.Tag;
      for (std::size_t j = 0; j < got[i].second.size(); ++j) {
        EXPECT_NEAR(got[i].second[j].first, k.Strokes[i].second[j].first, 1e-6) << "tag " << k.Tag;
        EXPECT_NEAR(got[i].second[j].second, k.Strokes[i].second[j].second, 1e-6) << "tag " << k.Tag;
      }
    }
    EXPECT_EQ(gl.Count("LineWidth"), 2u);  // the overlay's width, then 1
    // The matrix pushed for the marker has to be popped as the last step, so that later drawing is
    // not affected.
    EXPECT_EQ(gl.Calls().back(), (TGLCall{"PopMatrix", {}}));
  }
}

TEST(CADFang, CancelTellsTheMainWindowOnce) {
  TTwoConstructions s;
  // No snap operation was started, and the message goes out all the same.
  s.fang().FangCancel();
  ASSERT_EQ(s.host->Messages.size(), 1u);
  EXPECT_EQ(s.host->Messages[0], CADWindowMessages().DW_ABORTFANG);
  EXPECT_FALSE(s.fang().PunktGefangen());
}

// Any integers at all, presses and releases in any order: no tool raises, none leaves its rest.
TEST(CADTools, SyntheticEventsOfAnyIntegersChangeNoRest) {
  TTwoConstructions s;
  s.fang().SetSearchType(TCADSearch_Type::ftObject);
  // Pan is bound to the middle button, which the loop leaves out, so the zoom tool has no reason
  // to leave its rest.
  s.doc.Zoom().MouseInteraction().EnablePan(TMouseButton::mbMiddle);
  const int far = 2147483647;
  // The points mix the largest and the smallest 32-bit value; the smallest is written as -far - 1
  // because its positive counterpart does not fit an int. Coordinate differences taken in int
  // would overflow here.
  const TPoint points[] = {{far, far}, {-far, -far}, {-far - 1, far}, {0, -far - 1}, {far, 0}};
  for (const TPoint& p : points) {
    for (TMouseButton b : {TMouseButton::mbLeft, TMouseButton::mbRight}) {
      // This release has no press before it, and the move that follows claims a held left button
      // that was not pressed.
      EXPECT_NO_THROW(s.doc.DoCADViewMouseUp(nullptr, b, 0, p.X, p.Y));
      EXPECT_NO_THROW(s.doc.DoCADViewMouseMove(nullptr, ssLeft, p.X, p.Y));
      EXPECT_NO_THROW(s.doc.DoCADViewMouseDown(nullptr, b, 0, p.X, p.Y));
      EXPECT_NO_THROW(s.doc.DoCADViewMouseUp(nullptr, b, 0, p.X, p.Y));
    }
  }
  EXPECT_EQ(s.fang().Fangstatus(), TCADFang_Status::fsNothing);
  EXPECT_EQ(s.doc.Zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(s.doc.Choose().ChooseStatus(), TCADChoose_Status::csNothing);
  EXPECT_EQ(s.doc.MoveStatus(), TMove_Status::msNone);
  EXPECT_EQ(s.fang().SelectedConstr.Count(), 0);
}

// A candidate that records its intersection calls and names itself once asked AnswerAt times.
class TIntersectProbe : public entitytest::TTestSegment {
 public:
  TIntersectProbe(TCAD_EntityList* aList, std::vector<int>* aCalls, int aTag)
      : TTestSegment(aList, 2), FCalls(aCalls), FTag(aTag) {}
  // The record combines both numbers: tag 2 asked with inx 1 gives 2 * 100 + 1 = 201. Tag 2 is the
  // one that names itself, on its first call; the others record and answer false.
  bool IsIntersection(const TPoint&, int inx, const TFangContextInfo&, TFangResult& r) override {
    FCalls->push_back(FTag * 100 + inx);
    if (FTag == 2) r.Entity = this;
    return FTag == 2;
  }

 private:
  // Borrowed from the test and shared by its probes. The vector is declared after the document
  // there and goes first, so a probe's destructor must not touch it.
  std::vector<int>* FCalls;
  int FTag;
};

// Candidates of block lists leave the list; the others are asked in order until one names an
// entity.
TEST(CADFang, IntersectionsSkipBlockCandidatesAndStopAtTheFirstHit) {
  TTwoConstructions s;
  std::vector<int> calls;
  TCAD_EntityList& tree = *s.A->Entities();
  TCAD_EntityList& block = s.doc.Blockliste().NewItem()->EntityList();
  TFangResult r;
  // The lists own the probes; the result holds plain pointers to them, in the order 1, 9, 2, 3.
  r.EntityList = {tree.AddEntity(std::make_unique<TIntersectProbe>(&tree, &calls, 1)),
                  block.AddEntity(std::make_unique<TIntersectProbe>(&block, &calls, 9)),
                  tree.AddEntity(std::make_unique<TIntersectProbe>(&tree, &calls, 2)),
                  tree.AddEntity(std::make_unique<TIntersectProbe>(&tree, &calls, 3))};
  s.fang().SearchIntersections({0, 0}, TFangContextInfo{}, r);
  EXPECT_EQ(r.EntityList.size(), 3u);
  // Probe 9 is dropped unasked. Probe 1 is asked with inx 0 and probe 2 with inx 1, its place once
  // the block's candidate is gone; it names itself, so probe 3 stays in the list but is not asked.
  EXPECT_EQ(calls, (std::vector<int>{100, 201}));
}

}  // namespace
