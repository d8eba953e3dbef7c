#pragma once
// What the drawing entities and their lists read of the document around them, as abstract
// classes: the document (current drawing values, colour table, materials, layers, line types,
// header values, the snap controller's style and colours, the view's world-to-screen mapping)
// and the tree object that owns a list. The document and the object tree implement them; tests
// use a small fixture document.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/GLMaterials.h"
#include "cad/GLQJXObjects.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/entities/tables/CADLayers.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "core/CADPoints.h"
#include "core/ScreenPoints.h"

namespace korvant {

class TCAD_Entity;
class TCAD_EntityList;
class TCADEntityRegistry;
class TCAD_Style;
class TCAD_StyleList;
class TCAD_DimStyle;
class TCAD_DimStyleList;
class TCAD_BlockList;
class TCAD_PaperSpaceList;
class TCAD_ModelSpaceList;
class TCAD_LayoutList;
class TGLSceneBuffer;
class TGLLightSource;
class TTextFontManager;
class ICADListParent;

// The GL selection names of one picking pass: names count from 1 and map back to the entity that
// loaded them. Cleared before each pass.
class TPickNameTable {
 public:
  // The entity's name in this pass (the same name when it is drawn twice). Throws
  // std::overflow_error when a pass would need more names than 32 bits hold.
  GLuint NameFor(const TCAD_Entity* aEntity);
  // nullptr for a name this pass did not hand out.
  const TCAD_Entity* EntityOf(GLuint aName) const;
  void Clear();
  std::size_t Count() const { return FEntities.size(); }

 private:
  std::vector<const TCAD_Entity*> FEntities;  // name n at n - 1
  std::unordered_map<const TCAD_Entity*, GLuint> FNames;
};

// How the snap and selection controller shows selected and highlighted entities.
enum class TCADFang_Style : std::uint8_t {
  fsFangBold,
  fsRedAndGrey,
  fsBlinking,
  fsRed_and_Bold,
  fsBlendedAndBold,
  fsBlendedAndBold_OnlyBlendTextures
};

struct TCADFangSettings {
  TCADFang_Style FangStyle = TCADFang_Style::fsFangBold;
  std::int16_t SelectionColor = 1;
  std::int16_t HighlightColor = 2;
  std::int16_t NotSelectionColor = 8;
  std::uint8_t SelectionColorBlendIntensity = 128;
  // The controller's list of selected constructions is not empty.
  bool HasSelectedConstructions = false;
};

class ICADDocument {
 public:
  virtual ~ICADDocument() = default;

  virtual TCAD_Globals& Globals() = 0;
  virtual TCADFangSettings& Fang() = 0;
  virtual TQJXCADColors& ColorLibrary() = 0;
  // nullptr when the document has no material library.
  virtual TGLMaterialLibrary* MaterialLibrary() = 0;

  virtual int LayerCount() const = 0;
  // nullptr for an index outside the list.
  virtual const TCAD_Layer* GetLayer(int aIndex) const = 0;
  // The last layer with that ID, nullptr when none.
  virtual const TCAD_Layer* GetLayer_ByID(std::int32_t aID) const = 0;
  virtual int LTypeCount() const = 0;
  // nullptr for an index outside the list.
  virtual TCAD_LType* GetLType(int aIndex) const = 0;
  virtual TCAD_LType* GetLType_ByID(std::int32_t aID) const = 0;

  // The values the entity builders give new entities.
  virtual std::int16_t CurrentColIndex() const = 0;
  virtual const TCAD_Layer* CurrentLayer() const = 0;
  virtual void SetCurrentLayer(const TCAD_Layer* aLayer) = 0;
  virtual TCAD_LType* CurrentLType() const = 0;
  virtual void SetCurrentLType(TCAD_LType* aLType) = 0;
  virtual std::string CurrentEntityhandle() const = 0;
  virtual void SetCurrentColIndex(std::int16_t aValue) = 0;
  virtual void SetCurrentEntityhandle(const std::string& aValue) = 0;
  // The current handle seed, then the seed advances to the next hexadecimal number.
  virtual std::string IncHandseed() = 0;

  // The further tables; nullptr where a document has none.
  virtual TCAD_StyleList* Styles() = 0;
  virtual TCAD_DimStyleList* DimStyles() = 0;
  virtual TCAD_BlockList* Blocks() = 0;
  virtual TCAD_PaperSpaceList* PaperSpaces() = 0;
  virtual TCAD_ModelSpaceList* ModelSpaces() = 0;
  virtual TCAD_LayoutList* Layouts() = 0;
  virtual TCAD_Style* CurrentStyle() const = 0;
  virtual void SetCurrentStyle(TCAD_Style* aStyle) = 0;
  virtual TCAD_DimStyle* CurrentDimStyle() const = 0;
  virtual void SetCurrentDimStyle(TCAD_DimStyle* aStyle) = 0;
  // The glyph source of the texts (not owned by the caller); nullptr when the document has none.
  virtual TTextFontManager* GetTextFontManager() = 0;

  // What the floor/group/construction tree uses (the blocks answer for themselves): an entity on
  // that layer or line type, a text naming that style (exact), a dimension carrying that style
  // handle (exact).
  virtual bool IsLayerUsed(std::int32_t aLayerID) const = 0;
  virtual bool IsLTypeUsed(std::int32_t aLTypeID) const = 0;
  virtual bool IsStyleUsed(const std::string& aStyleName) const = 0;
  virtual bool IsDimStyleUsed(const std::string& aDimStyleHandle) const = 0;
  // Drops the cached line-type pattern lists of every entity of the tree and of every block, so
  // that they are built again with new scales.
  virtual void ClearAllLineTypeLists() = 0;

  // The view: whether there is one, its world-to-screen mapping and its size in pixels.
  virtual bool HasView() const = 0;
  virtual TPoint CAD_to_Screen(const TPoint3D& P, const Matrix* OCS) const = 0;
  virtual int ViewWidth() const = 0;
  virtual int ViewHeight() const = 0;
  // The view's current orientation (the root's matrix times the arcball's turn); nothing without
  // a view.
  virtual std::optional<Matrix> ViewCurrentOCS() { return std::nullopt; }
  // The scene buffer the view draws through; nullptr without a view.
  virtual TGLSceneBuffer* ViewSceneBuffer() { return nullptr; }
  // A light source owned by an entity lights the view between these two calls; the document only
  // registers it with the view's scene buffer (nothing without a view) and never frees it.
  virtual void AddLightSource(const TGLLightSource& /*aLight*/) {}
  virtual void RemoveLightSource(const TGLLightSource& /*aLight*/) {}

  // The entity with that handle (exact) in the model tree, at every level; nullptr when none or
  // where the document has no tree.
  virtual TCAD_Entity* ModelEntityByHandle(const std::string& /*aHandle*/) const { return nullptr; }
  // The model tree first, then the paper spaces.
  TCAD_Entity* EntityByHandle(const std::string& aHandle);
  // Draws into the frame being drawn, with the GL state as it stands: without an object the whole
  // model tree (every floor, the pass of aParentDrawStates); with a tree object its child objects
  // and then its own entities in the layer style. Nothing where the document has no tree.
  virtual void RenderModel(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*aParentDrawStates*/,
                           ICADListParent* /*aObject*/) {}

  // The entity classes this document's lists create by kind; the process-wide registry unless a
  // document brings its own.
  virtual const TCADEntityRegistry& EntityRegistry() const;
  // The picking names of the pass being drawn; nullptr when the document picks nothing.
  virtual TPickNameTable* PickNames() { return nullptr; }
  // A block of this document made its entity list (the document may hook its change events).
  virtual void BlockEntityListCreated(TCAD_EntityList& /*aList*/) {}
};

// The tree object (floor, group or construction) that owns an entity list.
class ICADListParent {
 public:
  virtual ~ICADListParent() = default;
  virtual bool Visible() const = 0;
  virtual std::int32_t TypID() const = 0;
  // The owning tree object, nullptr at the top.
  virtual ICADListParent* ParentObject() const = 0;
  // Marks the object's data changed.
  virtual void SetChanged() = 0;
};

// True for 1 to 16 hexadecimal digits (either case) and nothing else.
bool IsValidHandseed(std::string_view aSeed);
// The next handle after aSeed: hexadecimal, upper case, no leading zeros; the result is the value
// handed out, aSeed becomes the next one. Throws std::invalid_argument (naming the text) for a
// seed that is not 1 to 16 hexadecimal digits and std::overflow_error ("handle seed exhausted")
// after FFFFFFFFFFFFFFFF; aSeed then stays.
std::string IncrementHandseed(std::string& aSeed);

}  // namespace korvant
