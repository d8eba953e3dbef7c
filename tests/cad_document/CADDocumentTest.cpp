#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/testing/RecordingGL.h"
#include "cad/document/CADDocument.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/tables/CADSpaces.h"
#include "tests/cad_entities/EntityTestSupport.h"
#include "tests/cad_entities/TextTestSupport.h"

using namespace korvant;
using entitytest::TTestSegment;

namespace {

// A segment that draws in the blended pass when asked, and answers the window tests as set.
class TDocProbe : public TTestSegment {
 public:
  TDocProbe(TCAD_EntityList* aList, bool aBlended) : TTestSegment(aList, 2), FBlended(aBlended) {}
  bool IsBlended() const override { return FBlended; }
  bool IsTouchRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return Touches; }
  bool IsInsideRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return Inside; }
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aStates) override {
    Passes.push_back(aStates.ParentRenderMode);
    TTestSegment::BuildList(rci, aStates);
  }
  bool Touches = false;
  bool Inside = false;
  std::vector<TRenderMode> Passes;

 private:
  bool FBlended;
};

TDocProbe* AddProbe(TUniversalCADObject& aObject, const TPoint3D& aP2, bool aBlended = false) {
  TCAD_EntityList* list = aObject.PrepareEntityList();
  auto probe = std::make_unique<TDocProbe>(list, aBlended);
  probe->P2 = aP2;
  return static_cast<TDocProbe*>(list->AddEntity(std::move(probe)));
}

void ExpectLimits(const TCAD_ViewDimensions& l, double aMin, double aMax) {
  for (const TCAD_ViewDimension* d : {&l.X(), &l.Y(), &l.Z()}) {
    EXPECT_DOUBLE_EQ(static_cast<double>(d->Min()), aMin);
    EXPECT_DOUBLE_EQ(static_cast<double>(d->Max()), aMax);
  }
}

// A document with a view on a recording context that has drawn one frame.
struct TViewedDocument {
  TViewedDocument() {
    auto view = std::make_unique<TCAD_View>();
    view->Resize(400, 200);
    doc.Initialize(std::move(view));
    doc.CurrentView()->OnInvalidate = [this] { ++invalidations; };
    doc.New(true);
  }
  void Frame() {
    doc.CurrentView()->Buffer().RenderingContext = &gl;
    doc.CurrentView()->Render(rci);
  }
  RecordingGL gl;
  TRenderContextInfo rci{gl};
  int invalidations = 0;
  TCAD_Document doc;
};

TEST(CADDocument, NewWithStandardContent) {
  TCAD_Document doc;
  doc.New(true);
  TUniversalCADList& floors = doc.Floors();
  ASSERT_EQ(floors.Count(), 1);
  EXPECT_EQ(doc.CurrentFloor(), floors.Get(0));
  EXPECT_EQ(doc.CurrentFloor()->ID(), -100);
  EXPECT_EQ(doc.CurrentGroup()->ID(), -101);
  EXPECT_EQ(doc.CurrentConstruction()->ID(), -102);
  EXPECT_EQ(doc.CurrentConstruction()->Name(), "Standard");
  EXPECT_EQ(doc.CurrentColIndex(), 256);
  ExpectLimits(doc.DrawingLimits(), -200, 200);
  EXPECT_EQ(doc.CurrentSpace(), doc.ModelSpaces()->Get(0));
  EXPECT_EQ(doc.GetCurrentLayerIndex(), 0);
  EXPECT_EQ(doc.GetCurrentLTypeIndex(), 0);
  EXPECT_EQ(doc.FindNextFreeID(), -103);

  // Handles: 01 the global dimension style, 2 … 6 the built-in line types, 7 the style table's
  // "Standard"; the next one handed out is 8.
  EXPECT_EQ(doc.IncHandseed(), "8");
}

TEST(CADDocument, NewWithoutStandardContentLeavesNoCurrents) {
  TCAD_Document doc;
  doc.New(true);
  doc.New(false);
  EXPECT_EQ(doc.Floors().Count(), 0);
  EXPECT_EQ(doc.CurrentFloor(), nullptr);
  EXPECT_EQ(doc.CurrentGroup(), nullptr);
  EXPECT_EQ(doc.CurrentConstruction(), nullptr);
  EXPECT_EQ(doc.CurrentLayer(), nullptr);
  EXPECT_EQ(doc.CurrentLType(), nullptr);
  EXPECT_EQ(doc.GetCurrentLayerIndex(), -1);
  EXPECT_EQ(doc.GetCurrentLTypeIndex(), -1);
  ASSERT_NE(doc.ModelSpaces()->Get(0), nullptr);
  EXPECT_EQ(doc.CurrentSpace(), doc.ModelSpaces()->Get(0));
}

TEST(CADDocument, FindNextFreeIDSkipsTreeAndTableIDs) {
  TCAD_Document doc;
  doc.New(false);
  doc.Floors().NewItem(-100, TypFloor, "a");
  doc.Floors().NewItem(-101, TypFloor, "b");
  EXPECT_EQ(doc.FindNextFreeID(), -102);
  EXPECT_EQ(doc.InitialID(), -103);

  // -2 (layers), -3 (line types), -4 (blocks) pass in one go; -1 is the document's own ID.
  for (std::int32_t start : {-1, -2, -3, -4}) {
    doc.SetInitialID(start);
    EXPECT_EQ(doc.FindNextFreeID(), -5) << start;
  }
}

TEST(CADDocument, MouseDispatchOrder) {
  TViewedDocument v;
  TCAD_Document& doc = v.doc;
  std::vector<std::string> calls;
  bool chooseTakes = true;
  doc.OnMouseDown = [&](void*, TMouseButton, int, int, int) { calls.push_back("hook"); };
  doc.Choose().OnMouseDownSeam = [&](void*, TMouseButton, int, int, int, bool& h) {
    calls.push_back("choose");
    h = chooseTakes;
  };
  doc.FangTool().OnMouseDownSeam = [&](void*, TMouseButton, int, int, int, bool&) { calls.push_back("fang"); };
  doc.Zoom().OnMouseDownSeam = [&](void*, TMouseButton, int, int, int, bool&) { calls.push_back("zoom"); };
  doc.DoCADViewMouseDown(nullptr, TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"hook", "choose"}));
  calls.clear();
  chooseTakes = false;
  doc.DoCADViewMouseDown(nullptr, TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"hook", "choose", "fang", "zoom"}));

  // Moves do nothing without an initialised view, not even the user hook; with one the tools
  // and then the hook see them.
  int moves = 0;
  TCAD_Document bare;
  bare.OnMouseMoving = [&](void*, int, int, int) { ++moves; };
  bare.DoCADViewMouseMove(nullptr, 0, 1, 1);
  EXPECT_EQ(moves, 0);
  doc.OnMouseMoving = [&](void*, int, int, int) { ++moves; };
  doc.Zoom().OnMouseMoveSeam = [&](void*, int, int, int, bool&) { ++moves; };
  doc.DoCADViewMouseMove(nullptr, 0, 1, 1);
  EXPECT_EQ(moves, 2);

  // Ups reach all three tools, then the user hook.
  calls.clear();
  doc.Zoom().OnMouseUpSeam = [&](void*, TMouseButton, int, int, int, bool& h) {
    calls.push_back("zoom");
    h = true;
  };
  doc.Choose().OnMouseUpSeam = [&](void*, TMouseButton, int, int, int, bool&) { calls.push_back("choose"); };
  doc.FangTool().OnMouseUpSeam = [&](void*, TMouseButton, int, int, int, bool&) { calls.push_back("fang"); };
  doc.OnMouseUp = [&](void*, TMouseButton, int, int, int) { calls.push_back("hook"); };
  doc.DoCADViewMouseUp(nullptr, TMouseButton::mbLeft, 0, 1, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"zoom", "choose", "fang", "hook"}));
}

TEST(CADDocument, MaterialLibraryIsCopiedNilIgnored) {
  TCAD_Document doc;
  doc.SetMaterialLibrary(nullptr);
  EXPECT_EQ(doc.MaterialLibrary()->Count(), 0);
  TGLMaterialLibrary outside;
  outside.Add("Steel").NoLighting = true;
  doc.SetMaterialLibrary(&outside);
  ASSERT_NE(doc.MaterialLibrary()->LibMaterialByName("Steel"), nullptr);
  EXPECT_NE(doc.MaterialLibrary()->LibMaterialByName("Steel"), outside.LibMaterialByName("Steel"));
  EXPECT_TRUE(doc.MaterialLibrary()->LibMaterialByName("Steel")->NoLighting);
}

TEST(CADDocument, EntityChangesInsideOneUpdateBracketInvalidateOnce) {
  TViewedDocument v;
  v.Frame();
  TDocProbe* probe = AddProbe(*v.doc.CurrentConstruction(), {1, 0, 0});
  v.invalidations = 0;
  v.doc.CurrentView()->BeginUpdate();
  for (int i = 0; i < 10; ++i) probe->SetColIndex(static_cast<std::int16_t>(i + 1));
  v.doc.CurrentView()->EndUpdate();
  EXPECT_EQ(v.invalidations, 1);
}

TEST(CADDocument, RenderDrawsOpaqueThenBlended) {
  TViewedDocument v;
  TDocProbe* opaque = AddProbe(*v.doc.CurrentConstruction(), {1, 0, 0}, false);
  TDocProbe* blended = AddProbe(*v.doc.CurrentConstruction(), {0, 1, 0}, true);
  TRenderContextInfo rci{v.gl};
  v.doc.Render(rci, true, true);
  EXPECT_EQ(opaque->Passes, std::vector<TRenderMode>{TRenderMode::rmSolidOnly});
  EXPECT_EQ(blended->Passes, std::vector<TRenderMode>{TRenderMode::rmTransparentOnly});
}

TEST(CADDocument, EntitiesByHandleAndTheModelDrawnIntoAFrame) {
  TViewedDocument v;
  TUniversalCADObject& group = *v.doc.CurrentGroup();
  TUniversalCADObject& first = *v.doc.CurrentConstruction();
  TUniversalCADObject& second = *group.ChildList()->NewItem(v.doc.FindNextFreeID(), TypConstruction, "second");
  TDocProbe* a = AddProbe(first, {1, 0, 0});
  TDocProbe* b = AddProbe(second, {0, 1, 0});
  TDocProbe* glass = AddProbe(second, {0, 0, 1}, true);
  // The tree at every level first, then the paper spaces; nothing for an unknown handle.
  TCAD_EntityList& sheet = v.doc.PaperSpaces()->NewPaperSpace("Layout1")->EntityList();
  TCAD_Entity* onSheet = sheet.AddEntity(std::make_unique<TTestSegment>(&sheet, 2));
  EXPECT_EQ(v.doc.ModelEntityByHandle(b->Entityhandle()), b);
  EXPECT_EQ(v.doc.ModelEntityByHandle(onSheet->Entityhandle()), nullptr);
  EXPECT_EQ(v.doc.EntityByHandle(onSheet->Entityhandle()), onSheet);
  EXPECT_EQ(v.doc.EntityByHandle(a->Entityhandle()), a);
  EXPECT_EQ(v.doc.EntityByHandle("FFFFFF"), nullptr);

  // The whole model in the pass asked for; a tree object its children and own entities; an object
  // of no tree nothing.
  TRenderContextInfo rci{v.gl};
  v.doc.RenderModel(rci, {false, TRenderMode::rmSolidOnly}, nullptr);
  EXPECT_EQ(a->Passes.size(), 1u);
  EXPECT_EQ(b->Passes.size(), 1u);
  EXPECT_TRUE(glass->Passes.empty());
  v.doc.RenderModel(rci, {false, TRenderMode::rmAll}, &group);
  EXPECT_EQ(a->Passes.size(), 2u);
  EXPECT_EQ(glass->Passes.size(), 1u);
  v.doc.RenderModel(rci, {false, TRenderMode::rmAll}, &first);
  EXPECT_EQ(a->Passes.size(), 3u);
  EXPECT_EQ(b->Passes.size(), 2u);
  struct TForeign : ICADListParent {
    bool Visible() const override { return true; }
    std::int32_t TypID() const override { return TypConstruction; }
    ICADListParent* ParentObject() const override { return nullptr; }
    void SetChanged() override {}
  } foreign;
  v.doc.RenderModel(rci, {false, TRenderMode::rmAll}, &foreign);
  EXPECT_EQ(a->Passes.size(), 3u);
}

TEST(CADDocument, DrawingLimits) {
  TCAD_Document doc;
  doc.New(true);
  TCAD_ViewDimensions l;
  doc.UpdateTLimit(false, l);
  ExpectLimits(l, -200, 200);

  TUniversalCADObject* hidden = doc.CurrentGroup()->ChildList()->NewConstruction("Hidden");
  AddProbe(*hidden, {5, 5, 5});
  hidden->SetVisible(false);
  doc.UpdateTLimit(false, l);
  ExpectLimits(l, -200, 200);

  AddProbe(*doc.Floors().SearchObjectByID(-102, false), {3, 4, 0});
  TCAD_ViewDimensions* shared = nullptr;
  doc.UpdateTLimit(false, shared);
  EXPECT_EQ(shared, &doc.DrawingLimits());
  TCAD_ViewDimensions own;
  TCAD_ViewDimensions* copy = &own;
  doc.UpdateTLimit(false, copy);
  EXPECT_EQ(copy, &own);
  EXPECT_DOUBLE_EQ(static_cast<double>(own.X().Max()), 3.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(own.Y().Max()), 4.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(own.X().Min()), 0.0);
}

TEST(CADDocument, ReleaseWithEntitiesEverywhereAndLateColours) {
  auto v = std::make_unique<TViewedDocument>();
  TCAD_Document& doc = v->doc;
  for (int i = 0; i < 5; ++i) AddProbe(*doc.CurrentConstruction(), {1.0 + i, 0, 0});
  TUniversalCADObject* group = doc.CurrentFloor()->ChildList()->NewGroup("More");
  AddProbe(*group->ChildList()->Get(0), {0, 2, 0});
  for (int i = 0; i < 300; ++i)
    doc.ColorLibrary().AddOrGetColor(static_cast<TColor>(0x010101 * (i % 200) + i), true);
  doc.Choose().ChooseSelection().Add(doc.CurrentConstruction()->Entities()->GetItem(0));
  v.reset();  // ASan reports any entity that outlives its colour table
}

// A picking pass names every entity of the tree; the nearest hit record names the entity picked.
TEST(CADDocument, PickingPassNamesTheEntitiesOfBothConstructions) {
  TViewedDocument v;
  TDocProbe* first = AddProbe(*v.doc.CurrentConstruction(), {1, 0, 0});
  TUniversalCADObject* other = v.doc.CurrentGroup()->ChildList()->NewConstruction("Other");
  TDocProbe* second = AddProbe(*other, {0, 1, 0});
  TRenderContextInfo rci{v.gl};
  rci.drawState = TDrawState::dsPicking;
  v.gl.ClearCalls();
  v.doc.Render(rci, true, true);
  std::vector<GLuint> names;
  for (const TGLCall& c : v.gl.Calls())
    if (c.Name == "LoadName") names.push_back(static_cast<GLuint>(c.Args[0]));
  EXPECT_EQ(v.gl.Calls().front().Name, "InitNames");
  EXPECT_EQ(v.gl.Calls().back().Name, "PopName");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(v.doc.PickNames()->EntityOf(names[0]), first);
  EXPECT_EQ(v.doc.PickNames()->EntityOf(names[1]), second);

  // Records: name count, depth min, depth max, names. The second construction lies nearer.
  const std::vector<GLuint> hits{1, 900, 900, names[0], 1, 100, 120, names[1]};
  EXPECT_EQ(v.doc.PickedEntity(hits.data(), hits.size(), 2), second);
  EXPECT_EQ(v.doc.PickedEntity(hits.data(), hits.size(), 1), first);
  // A record running past the buffer's end, and a name of no entity, pick nothing.
  EXPECT_EQ(v.doc.PickedEntity(hits.data(), 3, 1), nullptr);
  const std::vector<GLuint> stray{1, 5, 5, 77};
  EXPECT_EQ(v.doc.PickedEntity(stray.data(), stray.size(), 1), nullptr);
}

// Changes of a block's entities repaint the view like those of the tree.
TEST(CADDocument, BlockEntityChangesRepaint) {
  TViewedDocument v;
  v.Frame();
  TCAD_Block* block = v.doc.Blockliste().NewItem();
  ASSERT_NE(block, nullptr);
  TCAD_EntityList& list = block->EntityList();
  auto* probe = static_cast<TDocProbe*>(list.AddEntity(std::make_unique<TDocProbe>(&list, false)));
  v.invalidations = 0;
  probe->NotifyChange(probe);
  EXPECT_EQ(v.invalidations, 1);
}

// An entity that, when it goes, records how many uses the colour table still counts (its own
// included).
class TUseCountProbe : public TTestSegment {
 public:
  TUseCountProbe(TCAD_EntityList* aList, int* aUsesLeft) : TTestSegment(aList, 2), FUsesLeft(aUsesLeft) {}
  ~TUseCountProbe() override {
    TQJXCADColors& colours = Document()->ColorLibrary();
    int uses = colours.StdColor().RefCount();
    for (int i = 0; i < colours.Count(); ++i)
      if (const TQJXCADColor* c = colours.Items(i)) uses += c->RefCount();
    *FUsesLeft = uses;
  }

 private:
  int* FUsesLeft;
};

// A line type whose pattern is two points along the entity.
class TTwoPointLType : public TCAD_LType {
 public:
  TTwoPointLType() : TCAD_LType("Two points", nullptr) { ID = 40; }
  bool HasPattern() const override { return true; }
  void GetLTypePoints(TCAD_Entity&, TCAD_EntityList& aList) override {
    aList.SetListType(TEntityListType::eltLinetype);
    aList.AddPoint(1, 0, UnitZ3D, 0, 0, {0, 0, 0});
    aList.AddPoint(1, 0, UnitZ3D, 0, 0, {1, 0, 0});
  }
};

// Entities in the tree (with line-type pattern lists), in a block and in a paper space, and colours
// added after they took theirs: every holder goes before the colour table, the paper space last,
// and by then only the paper space's own entity still counts a use.
TEST(CADDocument, ReleaseWithPaperSpacesLineTypeListsAndUseCounts) {
  auto v = std::make_unique<TViewedDocument>();
  TCAD_Document& doc = v->doc;
  TCAD_EntityList& tree = *doc.CurrentConstruction()->Entities();
  TLine_* line = AddLine(tree, 1.0, 0, UnitZ3D, 0.0, {0, 0, 0}, {100, 0, 0});
  TTwoPointLType pattern;
  TRenderContextInfo rci{v->gl};
  line->RenderLineType(pattern, rci, {});
  ASSERT_NE(line->LTypeElist(), nullptr);
  EXPECT_EQ(line->LTypeElist()->Count(), 2);

  TCAD_Block* block = doc.Blockliste().NewItem();
  AddLine(block->EntityList(), 1.0, 0, UnitZ3D, 0.0, {0, 0, 0}, {0, 10, 0});
  TCAD_EntityList& paper = doc.PaperSpaces()->NewPaperSpace("Sheet")->EntityList();
  int usesLeft = -1;
  paper.AddEntity(std::make_unique<TUseCountProbe>(&paper, &usesLeft))->SetColIndex(3);
  for (int i = 0; i < 300; ++i) doc.ColorLibrary().AddOrGetColor(static_cast<TColor>(0x020202 * (i % 100) + i), true);
  v.reset();
  EXPECT_EQ(usesLeft, 1);
}

}  // namespace

// The view's context going away frees the texts' glyph lists of that context, and only those.
TEST(CADDocument, AGoingContextTakesItsTextListsWithIt) {
  TViewedDocument v;
  auto fonts = std::make_shared<entitytest::TFixedFontManager>();
  v.doc.SetTextFontManager(fonts);
  struct TClient final : ITextFontClient {
    void FontEntryGone(const TFontEntry*) override { ++Gone; }
    int Gone = 0;
  } client;
  RecordingGL other;
  fonts->GetFontBase("Arial", "Ab", &client, 0.0, 0.0, {}, &v.gl);
  fonts->GetFontBase("Arial", "Ab", &client, 0.0, 0.0, {}, &other);
  ASSERT_EQ(fonts->EntryCount(), 2);
  v.gl.ClearCalls();
  ASSERT_TRUE(v.doc.CurrentView()->OnContextGoing);
  v.doc.CurrentView()->OnContextGoing(v.gl);
  EXPECT_EQ(fonts->EntryCount(), 1);
  EXPECT_EQ(client.Gone, 1);
  EXPECT_FALSE(v.gl.Calls().empty());  // the lists were deleted in the going context
  fonts->DropContext(&other);
  EXPECT_EQ(fonts->EntryCount(), 0);
}
