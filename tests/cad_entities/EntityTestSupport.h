#pragma once
// A small document around entity lists for the tests: the tables (layers, line types, styles,
// dimension styles, blocks, spaces, header values), one entity list standing in for the tree, the
// snap style, a colour table, a material library and a view that maps world units to
// pixels by a fixed scale (y downwards). Also a test entity for kinds still to come.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/GLSceneBuffer.h"
#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/CADEntity.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADRegistrations.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADSpaces.h"
#include "cad/entities/tables/CADStyles.h"

namespace korvant::entitytest {

class TFixtureDocument : public ICADDocument {
 public:
  // Header values of a new drawing; layers 0 (colour 7), 5 (colour 3, line type 1) and 6
  // (hidden, colour 4); line types 0 "Continuous" and 1 "Dashed"; no current layer or line type.
  TFixtureDocument() {
    FGlobals.Initialize();
    LineTypeListDrops = 0;
    Layers.NewLayer("0");
    AddLayer("L5", 5, true, 3, 1);
    AddLayer("L6", 6, false, 4, 0);
    LTypes.Add(MakeLType(0, "Continuous"));
    LTypes.Add(MakeLType(1, "Dashed"));
  }

  static std::unique_ptr<TCAD_LType> MakeLType(std::int32_t aID, const std::string& aName) {
    auto ltype = std::make_unique<TCAD_LType>(aName, nullptr);
    ltype->ID = aID;
    return ltype;
  }
  TCAD_Layer* AddLayer(const std::string& aName, std::int32_t aID, bool aVisible, std::uint8_t aColIndex,
                       std::int32_t aLinetypeIndex) {
    TCAD_Layer* layer = Layers.NewLayer(aName);
    layer->ID = aID;
    layer->Visible = aVisible;
    layer->ColIndex = aColIndex;
    layer->LinetypeIndex = aLinetypeIndex;
    return layer;
  }

  TCAD_Globals& Globals() override { return FGlobals; }
  TCADFangSettings& Fang() override { return FFang; }
  TQJXCADColors& ColorLibrary() override { return FColors; }
  TGLMaterialLibrary* MaterialLibrary() override { return HasMaterials ? &FMaterials : nullptr; }
  int LayerCount() const override { return Layers.Count(); }
  const TCAD_Layer* GetLayer(int i) const override { return i >= 0 && i < LayerCount() ? Layers.GetLayer(i) : nullptr; }
  const TCAD_Layer* GetLayer_ByID(std::int32_t aID) const override { return Layers.GetLayer_ByID(aID); }
  int LTypeCount() const override { return LTypes.Count(); }
  TCAD_LType* GetLType(int i) const override { return i >= 0 && i < LTypeCount() ? LTypes.GetItem(i) : nullptr; }
  TCAD_LType* GetLType_ByID(std::int32_t aID) const override { return LTypes.GetLType_ByID(aID); }
  std::int16_t CurrentColIndex() const override { return FCurrentColIndex; }
  const TCAD_Layer* CurrentLayer() const override { return FCurrentLayer; }
  void SetCurrentLayer(const TCAD_Layer* aLayer) override { FCurrentLayer = aLayer; }
  TCAD_LType* CurrentLType() const override { return FCurrentLType; }
  void SetCurrentLType(TCAD_LType* aLType) override { FCurrentLType = aLType; }
  std::string CurrentEntityhandle() const override { return FCurrentEntityhandle; }
  void SetCurrentColIndex(std::int16_t aValue) override { FCurrentColIndex = aValue; }
  void SetCurrentEntityhandle(const std::string& aValue) override { FCurrentEntityhandle = aValue; }
  TTextFontManager* GetTextFontManager() override { return FontManager; }
  std::string IncHandseed() override { return FGlobals.IncHandseed(); }

  TCAD_StyleList* Styles() override { return &StyleTable; }
  TCAD_DimStyleList* DimStyles() override { return &DimStyleTable; }
  TCAD_BlockList* Blocks() override { return &BlockTable; }
  TCAD_PaperSpaceList* PaperSpaces() override { return &PaperSpaceTable; }
  TCAD_ModelSpaceList* ModelSpaces() override { return &ModelSpaceTable; }
  TCAD_LayoutList* Layouts() override { return &LayoutTable; }
  TCAD_Style* CurrentStyle() const override { return FCurrentStyle; }
  void SetCurrentStyle(TCAD_Style* aStyle) override { FCurrentStyle = aStyle; }
  TCAD_DimStyle* CurrentDimStyle() const override { return FCurrentDimStyle; }
  void SetCurrentDimStyle(TCAD_DimStyle* aStyle) override { FCurrentDimStyle = aStyle; }

  // The tree stands in as one entity list.
  bool IsLayerUsed(std::int32_t aLayerID) const override {
    return AnyTreeEntity([aLayerID](const TCAD_Entity& e) { return e.LayerID() == aLayerID; });
  }
  bool IsLTypeUsed(std::int32_t aLTypeID) const override {
    return AnyTreeEntity([aLTypeID](const TCAD_Entity& e) { return e.LineTypeID() == aLTypeID; });
  }
  bool IsStyleUsed(const std::string& aName) const override {
    return AnyTreeEntity([&aName](const TCAD_Entity& e) { return e.UsesStyle(TCADStyleKind::skTextStyle, aName); });
  }
  bool IsDimStyleUsed(const std::string& aHandle) const override {
    return AnyTreeEntity([&aHandle](const TCAD_Entity& e) { return e.UsesStyle(TCADStyleKind::skDimStyle, aHandle); });
  }
  void ClearAllLineTypeLists() override {
    ++LineTypeListDrops;
    Tree.ClearAllLtypeELists();
    BlockTable.ClearAllLineTypeLists();
  }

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
  std::optional<Matrix> ViewCurrentOCS() override {
    if (!ViewPresent) return std::nullopt;
    return CurrentOCS;
  }
  TGLSceneBuffer* ViewSceneBuffer() override { return ViewPresent ? &Buffer : nullptr; }
  void AddLightSource(const TGLLightSource& aLight) override {
    if (ViewPresent && !LightRegistrations.contains(&aLight))
      LightRegistrations.emplace(&aLight, Buffer.RegisterLight(aLight));
  }
  void RemoveLightSource(const TGLLightSource& aLight) override { LightRegistrations.erase(&aLight); }

  // The tree list stands in for the model tree; a tree object draws the list given for it.
  TCAD_Entity* ModelEntityByHandle(const std::string& aHandle) const override { return Tree.GetEntityByHandle(aHandle); }
  void RenderModel(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates,
                   ICADListParent* aObject) override {
    ModelRenders.push_back(aObject);
    if (aObject == nullptr) {
      Tree.Render_Primitives(rci, TSelectDrawStyle::sdLayer, aParentDrawStates);
      return;
    }
    if (const auto it = ObjectLists.find(aObject); it != ObjectLists.end())
      it->second->Render_Primitives(rci, TSelectDrawStyle::sdLayer, aParentDrawStates);
  }

  coord_convert MapFn() const {
    return [this](const TPoint3D& P, const Matrix* M) { return CAD_to_Screen(P, M); };
  }

  std::int16_t FCurrentColIndex = 256;
  std::string FCurrentEntityhandle;
  // Not owned; nullptr: texts draw nothing.
  TTextFontManager* FontManager = nullptr;
  bool ViewPresent = true;
  bool HasMaterials = true;
  double Scale = 10.0;
  int LineTypeListDrops = 0;
  const TCADEntityRegistry* Registry = nullptr;
  TPickNameTable Picks;
  // What RenderModel was asked to draw, in order (nullptr: the whole tree), and the lists tree
  // objects stand for (not owned).
  std::vector<const ICADListParent*> ModelRenders;
  std::unordered_map<const ICADListParent*, TCAD_EntityList*> ObjectLists;
  // The view's orientation, camera and scene buffer with the entity lights registered there.
  Matrix CurrentOCS = IdentityMatrix;
  TGLCamera Camera;
  TGLSceneBuffer Buffer{Camera};
  std::unordered_map<const TGLLightSource*, TGLLightRegistration> LightRegistrations;
  TCADFangSettings FFang;
  TQJXCADColors FColors;
  TGLMaterialLibrary FMaterials;
  const TCAD_Layer* FCurrentLayer = nullptr;
  TCAD_LType* FCurrentLType = nullptr;
  TCAD_Style* FCurrentStyle = nullptr;
  TCAD_DimStyle* FCurrentDimStyle = nullptr;
  // The tables after the colour table: their entities give colours back to it when freed.
  TCAD_Globals FGlobals{this};
  TCAD_LayerList Layers{this};
  TCAD_LTypeList LTypes{this};
  TCAD_StyleList StyleTable{this};
  TCAD_DimStyleList DimStyleTable{this};
  TCAD_BlockList BlockTable{this};
  TCAD_PaperSpaceList PaperSpaceTable{this};
  TCAD_ModelSpaceList ModelSpaceTable{this};
  TCAD_LayoutList LayoutTable{this};
  // The entities of the floor/group/construction tree.
  TCAD_EntityList Tree{this, TEntityListType::eltStandard};

 private:
  template <class Test>
  bool AnyTreeEntity(Test aTest) const {
    for (int i = 0; i < Tree.Count(); ++i)
      if (aTest(*Tree.GetItem(i))) return true;
    return false;
  }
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
    // Kind 2 stands in only while the line class is not registered.
    if (r.FindKind(2) == nullptr)
      r.Register(2, "TLine_", TEntityCreation::ecNewItem,
                 [](TCAD_EntityList* l) { return std::make_unique<TTestSegment>(l, 2); });
    // Kind 26 stands in only while the light class is not registered.
    if (r.FindKind(26) == nullptr)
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
