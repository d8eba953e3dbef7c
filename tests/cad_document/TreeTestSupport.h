#pragma once
// A tree host for the tests: the entity fixture document as the entities' document, IDs from -100
// downwards, the current objects and the snap controller's construction lists.

#include "cad/testing/RecordingGL.h"
#include "cad/document/CADTree.h"
#include "tests/cad_entities/EntityTestSupport.h"

namespace korvant::testsupport {

class TTreeHost : public ICADTreeDocument {
 public:
  TTreeHost() { Doc.Registry = &entitytest::TestRegistry(); }

  ICADDocument* EntityDocument() override { return &Doc; }
  std::int32_t FindNextFreeID() override { return NextFreeTreeID(NextID, Floors); }
  void SetCurrentFloor(TUniversalCADObject* o) override { CurrentFloor = o; }
  void SetCurrentGroup(TUniversalCADObject* o) override { CurrentGroup = o; }
  void SetCurrentConstruction(TUniversalCADObject* o) override { CurrentConstruction = o; }
  const TIntegerList* SelectedConstr() const override { return &Selected; }
  const TIntegerList* HighlightedConstr() const override { return &Highlighted; }

  // A test segment from the origin to P2 in the object's entity list.
  static entitytest::TTestSegment* AddSegment(TUniversalCADObject& aObject, const TPoint3D& aP2) {
    TCAD_EntityList* list = aObject.PrepareEntityList();
    auto seg = std::make_unique<entitytest::TTestSegment>(list, 2);
    seg->P2 = aP2;
    return static_cast<entitytest::TTestSegment*>(list->AddEntity(std::move(seg)));
  }

  entitytest::TFixtureDocument Doc;
  std::int32_t NextID = -100;
  TIntegerList Selected;
  TIntegerList Highlighted;
  TUniversalCADObject* CurrentFloor = nullptr;
  TUniversalCADObject* CurrentGroup = nullptr;
  TUniversalCADObject* CurrentConstruction = nullptr;
  // Last: its entities give their colours back to the document's table.
  TUniversalCADList Floors{nullptr, this};
};

}  // namespace korvant::testsupport
