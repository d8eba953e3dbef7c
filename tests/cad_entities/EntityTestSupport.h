#pragma once
// A small document around entity lists for the tests: layers, line types, header values, the snap
// style, a colour table, a material library, a handle seed and a view that maps world units to
// pixels by a fixed scale (y downwards). Also a test entity for kinds still to come.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADEntity.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADRegistrations.h"

namespace korvant::entitytest {

class TFixtureDocument : public ICADDocument {
 public:
  TFixtureDocument() {
    Layers.push_back({0, true, 7, 0});
    Layers.push_back({5, true, 3, 1});
    Layers.push_back({6, false, 4, 0});
    LTypes.push_back(std::make_unique<TCAD_LType>(0, "Continuous"));
    LTypes.push_back(std::make_unique<TCAD_LType>(1, "Dashed"));
  }

  TCAD_Globals& Globals() override { return FGlobals; }
  TCADFangSettings& Fang() override { return FFang; }
  TQJXCADColors& ColorLibrary() override { return FColors; }
  TGLMaterialLibrary* MaterialLibrary() override { return HasMaterials ? &FMaterials : nullptr; }
  int LayerCount() const override { return static_cast<int>(Layers.size()); }
  const TCAD_Layer* GetLayer(int i) const override {
    return i >= 0 && i < LayerCount() ? &Layers[static_cast<std::size_t>(i)] : nullptr;
  }
  const TCAD_Layer* GetLayer_ByID(std::int32_t aID) const override {
    for (auto it = Layers.rbegin(); it != Layers.rend(); ++it)
      if (it->ID == aID) return &*it;
    return nullptr;
  }
  int LTypeCount() const override { return static_cast<int>(LTypes.size()); }
  TCAD_LType* GetLType(int i) const override {
    return i >= 0 && i < LTypeCount() ? LTypes[static_cast<std::size_t>(i)].get() : nullptr;
  }
  TCAD_LType* GetLType_ByID(std::int32_t aID) const override {
    for (const auto& l : LTypes)
      if (l->ID == aID) return l.get();
    return nullptr;
  }
  std::int16_t CurrentColIndex() const override { return FCurrentColIndex; }
  const TCAD_Layer* CurrentLayer() const override { return FCurrentLayer; }
  void SetCurrentLayer(const TCAD_Layer* aLayer) override { FCurrentLayer = aLayer; }
  TCAD_LType* CurrentLType() const override { return FCurrentLType; }
  void SetCurrentLType(TCAD_LType* aLType) override { FCurrentLType = aLType; }
  std::string CurrentEntityhandle() const override { return ""; }
  std::string IncHandseed() override { return IncrementHandseed(Handseed); }
  bool HasView() const override { return ViewPresent; }
  // x·Scale + 100, 100 - y·Scale after the matrix.
  TPoint CAD_to_Screen(const TPoint3D& P, const Matrix* OCS) const override {
    const TPoint3D w = OCS != nullptr ? TransformPointAffine(P, *OCS) : P;
    return {static_cast<std::int32_t>(std::lround(w.x * Scale + 100.0)),
            static_cast<std::int32_t>(std::lround(100.0 - w.y * Scale))};
  }
  int ViewWidth() const override { return 400; }
  int ViewHeight() const override { return 200; }
  const TCADEntityRegistry& EntityRegistry() const override {
    return Registry != nullptr ? *Registry : ICADDocument::EntityRegistry();
  }
  TPickNameTable* PickNames() override { return &Picks; }

  coord_convert MapFn() const {
    return [this](const TPoint3D& P, const Matrix* M) { return CAD_to_Screen(P, M); };
  }

  std::vector<TCAD_Layer> Layers;
  std::vector<std::unique_ptr<TCAD_LType>> LTypes;
  std::string Handseed = "01";
  std::int16_t FCurrentColIndex = 256;
  bool ViewPresent = true;
  bool HasMaterials = true;
  double Scale = 10.0;
  const TCADEntityRegistry* Registry = nullptr;
  TPickNameTable Picks;
  TCAD_Globals FGlobals;
  TCADFangSettings FFang;
  TQJXCADColors FColors;
  TGLMaterialLibrary FMaterials;
  const TCAD_Layer* FCurrentLayer = nullptr;
  TCAD_LType* FCurrentLType = nullptr;
};

// An entity of a kind still to come: a segment from the origin to P2 in OCS, with counters of
// what the list asked of it.
class TTestSegment : public TCAD_Entity {
 public:
  TTestSegment(TCAD_EntityList* aList, std::uint8_t aKind)
      : TCAD_Entity(1, 1.0, true, UnitZ3D, 0, 0, 0, 0.0, aList, aKind, "") {}
  std::string ClassName() const override { return "TTestSegment"; }
  void RebuildExtents() override {
    ResetExtents();
    WidenExtents(TransformPointAffine(ZeroPoint3D, OCS_WCS()));
    WidenExtents(TransformPointAffine(P2, OCS_WCS()));
    RemoveOption(TEntityOption::eoExtentsDirty);
  }
  int SortOrder() const override { return 5; }
  void ClosestVertex(const TPoint&, const TFangContextInfo&, TFangResult&) override {}
  bool IsInsideRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return false; }
  bool IsTouchRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return false; }
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates&) override {
    ++Builds;
    rci.GL->Begin(gl::LINES);
    rci.GL->Vertex3d(0, 0, 0);
    rci.GL->Vertex3d(P2.x, P2.y, P2.z);
    rci.GL->End();
  }
  // Lets a test reach the protected helpers.
  using TCAD_Entity::NormalizeAngle;
  TPoint3D P2{1.0, 0.0, 0.0};
  int Builds = 0;
};

// A registry with the core's classes and test segments for kinds 2 (NewItem) and 26 (load only).
inline const TCADEntityRegistry& TestRegistry() {
  static const TCADEntityRegistry registry = [] {
    TCADEntityRegistry r;
    RegisterCADEntityClasses(r);
    r.Register(2, "TLine_", TEntityCreation::ecNewItem,
               [](TCAD_EntityList* l) { return std::make_unique<TTestSegment>(l, 2); });
    r.Register(26, "TLight_", TEntityCreation::ecLoadOnly,
               [](TCAD_EntityList* l) { return std::make_unique<TTestSegment>(l, 26); });
    r.SelfCheck();
    return r;
  }();
  return registry;
}

// Counts the events of a list.
struct TEventCounter {
  int Changes = 0;
  int DataChanges = 0;
  std::vector<const void*> Senders;
  void Attach(TCAD_EntityList& aList) {
    aList.OnChange = [this](const void* s) {
      ++Changes;
      Senders.push_back(s);
    };
    aList.OnDataChange = [this](const void*) { ++DataChanges; };
  }
};

}  // namespace korvant::entitytest
