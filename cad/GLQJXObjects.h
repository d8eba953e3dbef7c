#pragma once
// The CAD's own drawables: a scene object that compiles its drawing into a display list on demand
// and replays it, the material colours of one face, and the document's colour table (257 standard
// colours by colour index plus colours added by value, with use counting).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cad/CADTypes.h"
#include "cad/GLSceneNodes.h"
#include "cad/RenderContext.h"
#include "core/EnumSet.h"
#include "core/WinColors.h"

namespace korvant {

// Handed from parent to child while rendering; display lists are compiled with the defaults.
struct TParentDrawStates {
  bool ParentChoosed = false;
  TRenderMode ParentRenderMode = TRenderMode::rmAll;
};
inline constexpr TParentDrawStates DefaultParentDrawStates{};

enum class TGLObjectStyle : std::uint8_t { osDirectDraw, osIgnoreDepthBuffer, osNoVisibilityCulling };
using TGLObjectStyles = TSet<TGLObjectStyle>;
enum class TGLObjectChange : std::uint8_t { ocTransformation, ocAbsoluteMatrix, ocInvAbsoluteMatrix, ocStructure };
using TGLObjectChanges = TSet<TGLObjectChange>;

// Whatever an updatable object reports its changes to.
class IGLNotifyTarget {
 public:
  virtual ~IGLNotifyTarget() = default;
  virtual void NotifyChange(const void* aSender) = 0;
};

// A display-list name in the context it was allocated from. The facade must outlive the handle:
// the name is released through it.
class TGLListHandle {
 public:
  TGLListHandle() = default;
  TGLListHandle(const TGLListHandle&) = delete;
  TGLListHandle& operator=(const TGLListHandle&) = delete;
  ~TGLListHandle() { DestroyHandle(); }

  GLuint Handle() const { return FHandle; }
  // The facade of the context the list lives in; nullptr without a list.
  const IGLFacade* Owner() const { return FGL; }
  // Allocates one list name; 0 when the context has none left.
  GLuint AllocateHandle(IGLFacade& aGL);
  void DestroyHandle();

 private:
  IGLFacade* FGL = nullptr;
  GLuint FHandle = 0;
};

class TGLQJXSceneObject : public IGLNotifyTarget {
 public:
  TGLQJXSceneObject();
  ~TGLQJXSceneObject() override = default;
  TGLQJXSceneObject(const TGLQJXSceneObject&) = delete;
  TGLQJXSceneObject& operator=(const TGLQJXSceneObject&) = delete;

  // The class name in messages; every drawable names itself.
  virtual std::string ClassName() const { return "TGLQJXSceneObject"; }

  // Drops the own display list and marks the structure changed; descendants copy their data.
  virtual void Assign(const TGLQJXSceneObject& aSource);

  virtual GLuint GetListHandle(TRenderContextInfo& rci);
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate() { --FUpdateCount; }
  // Emits the object's GL commands; empty here.
  virtual void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates);
  // Draws directly, without the display list, also when printing (an off-screen picture's context
  // lives for one picture, and a list kept from it would outlive it) and when the list lives in
  // another context (its name means nothing, or something else, in this one).
  virtual void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                        const TParentDrawStates& aParentDrawStates);
  void Render(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates);
  void NotifyChange(const void* /*aSender*/) override {}

  virtual void StructureChanged();
  virtual void DestroyHandle() { FListHandle.DestroyHandle(); }

  TGLObjectStyles ObjectStyle() const { return FObjectStyle; }
  void SetObjectStyle(TGLObjectStyles aStyle) { FObjectStyle = aStyle; }
  TGLObjectChanges Changes() const { return FChanges; }
  int UpdateCount() const { return FUpdateCount; }

 private:
  TGLObjectStyles FObjectStyle;
  TGLListHandle FListHandle;
  TGLObjectChanges FChanges;
  int FUpdateCount = 0;
};

// A scene-graph node of the CAD with nothing of its own.
class TGLQJXBaseClass : public TGLBaseSceneObject {};

// The view's root node: its drawing is handed to OnRender, through which the view draws the
// document. Children are never rendered by the node itself.
using TGLOnBaseRootRender = std::function<void(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)>;

class TGLQJXBaseRootClass : public TGLQJXBaseClass {
 public:
  TGLOnBaseRootRender OnRender;

  // Node data and OnRender, then a copy of each of the source's light sources, from its last
  // child to its first.
  void Assign(const TGLQJXBaseRootClass& aSource);
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
  virtual void BuildList(TRenderContextInfo& /*rci*/) {}
  void ResetMatrix() { ResetRotations(); }
  // The view's lights hang below the root; a view frees them all when it goes.
  void AddLightSource(std::unique_ptr<TGLLightSource> aLight) { AddChild(std::move(aLight)); }
  void RemoveAllLightSources();
};

// Reports a change to its owner, then to its OnNotifyChange handler.
class TGLUpdateAbleObject : public IGLNotifyTarget {
 public:
  explicit TGLUpdateAbleObject(IGLNotifyTarget* aOwner) : FOwner(aOwner) {}
  IGLNotifyTarget* Owner() const { return FOwner; }
  std::function<void(const void*)> OnNotifyChange;
  void NotifyChange(const void* aSender) override;

 private:
  IGLNotifyTarget* FOwner;
};

class TGLQJXColor : public TGLUpdateAbleObject {
 public:
  // Opaque black.
  explicit TGLQJXColor(IGLNotifyTarget* aOwner = nullptr);
  TGLQJXColor(IGLNotifyTarget* aOwner, const TVectorf& aColor, std::function<void(const void*)> aChangeEvent);

  // Sets the colour without notifying.
  void Initialize(const TVectorf& aColor) { FColor = aColor; }
  const float* AsAddress() const { return FColor.data(); }

  const TVectorf& Color() const { return FColor; }
  void SetColor(const TVectorf& aColor);
  float Red() const { return FColor[0]; }
  float Green() const { return FColor[1]; }
  float Blue() const { return FColor[2]; }
  float Alpha() const { return FColor[3]; }
  // Notifies only when the component changes.
  void SetByIndex(int aIndex, float aValue);
  void SetRed(float v) { SetByIndex(0, v); }
  void SetGreen(float v) { SetByIndex(1, v); }
  void SetBlue(float v) { SetByIndex(2, v); }
  void SetAlpha(float v) { SetByIndex(3, v); }

  // r/255, g/255, b/255, alpha 1 (system colours resolved); reads round(255 × component), ties even.
  TColor AsWinColor() const;
  void SetAsWinColor(TColor aColor);
  TColor DWColor() const { return AsWinColor(); }
  // As SetAsWinColor, without notifying.
  void SetDWColor(TColor aColor);
  const TVectorf& DefaultColor() const { return FColor; }

  void Assign(const TGLQJXColor& aSource);
  void NotifyChange(const void* aSender) override;

 private:
  TVectorf FColor{0.0f, 0.0f, 0.0f, 1.0f};
};

enum class TPolygonMode : std::uint8_t { pmFill, pmLines, pmPoints };

class TGLQJXFaceProperties : public TGLUpdateAbleObject {
 public:
  explicit TGLQJXFaceProperties(IGLNotifyTarget* aOwner = nullptr);

  // Sends emission, ambient, diffuse, specular and shininess through the state cache; the polygon
  // mode is not applied here.
  void Apply(TRenderContextInfo& rci, TGLFace aFace) const;
  void Assign(const TGLQJXFaceProperties* aSource);

  const TGLQJXColor& Ambient() const { return FAmbient; }
  const TGLQJXColor& Diffuse() const { return FDiffuse; }
  const TGLQJXColor& Specular() const { return FSpecular; }
  const TGLQJXColor& Emission() const { return FEmission; }
  TGLQJXColor& Ambient() { return FAmbient; }
  TGLQJXColor& Diffuse() { return FDiffuse; }
  TGLQJXColor& Specular() { return FSpecular; }
  TGLQJXColor& Emission() { return FEmission; }
  void SetAmbient(const TGLQJXColor& aColor);
  void SetDiffuse(const TGLQJXColor& aColor);
  void SetSpecular(const TGLQJXColor& aColor);
  void SetEmission(const TGLQJXColor& aColor);
  int Shininess() const { return FShininess; }
  void SetShininess(int aValue);
  TPolygonMode PolygonMode() const { return FPolygonMode; }
  void SetPolygonMode(TPolygonMode aMode);
  // The emission colour from a Windows colour, without notifying.
  void DWSetColor(TColor aColor) { FEmission.SetDWColor(aColor); }

 private:
  TGLQJXColor FAmbient;
  TGLQJXColor FDiffuse;
  TGLQJXColor FSpecular;
  TGLQJXColor FEmission;
  TPolygonMode FPolygonMode = TPolygonMode::pmFill;
  int FShininess = 0;
};

class TQJXCADColors;

class TQJXCADColor : public TGLQJXSceneObject {
 public:
  TQJXCADColor(TQJXCADColors* aOwnerList, bool aRefCountDeletion);
  std::string ClassName() const override { return "TQJXCADColor"; }

  bool RefCountDeletion() const { return FRefCountDeletion; }
  int RefCount() const { return FRefCount; }
  TQJXCADColors* OwnerList() const { return FOwnerList; }
  const TGLQJXFaceProperties& FrontProperties() const { return *FFrontProperties; }
  const TGLQJXFaceProperties& BackProperties() const { return *FBackProperties; }
  TGLQJXFaceProperties& FrontProperties() { return *FFrontProperties; }
  TGLQJXFaceProperties& BackProperties() { return *FBackProperties; }
  // Copies the values into the owned properties.
  void SetFrontProperties(const TGLQJXFaceProperties& aValue) { FFrontProperties->Assign(&aValue); }
  void SetBackProperties(const TGLQJXFaceProperties& aValue) { FBackProperties->Assign(&aValue); }

 private:
  friend class TQJXCADColors;
  bool FRefCountDeletion;
  int FRefCount = 0;
  TQJXCADColors* FOwnerList;
  std::unique_ptr<TGLQJXFaceProperties> FFrontProperties;
  std::unique_ptr<TGLQJXFaceProperties> FBackProperties;
};

// The 257 standard colours by colour index 0 … 256, as Windows colours.
extern const std::array<TColor, 257> AcadStandardColors;

// The document's colour table. A colour's index is its slot. Indices are stable: freeing a
// use-counted colour empties its slot (entities keep their colour index and must not be shown in
// another colour), and the next added colour fills the lowest empty slot.
class TQJXCADColors {
 public:
  // The indices of a 16-bit colour index: the table refuses to grow past them.
  static constexpr int MaxColorCount = 32768;

  TQJXCADColors();
  ~TQJXCADColors();
  TQJXCADColors(const TQJXCADColors&) = delete;
  TQJXCADColors& operator=(const TQJXCADColors&) = delete;

  int AddColor(std::unique_ptr<TQJXCADColor> aColor);
  int AddColor(TColor aColor, bool aRefCountDeletion);
  int AddOrGetColor(TColor aColor, bool aRefCountDeletion);
  // The colour at the index, or the standard colour for -1, any index outside the table and an
  // empty slot; its use count rises by one.
  TQJXCADColor& BeginUse(int aColorIndex);
  void EndUse(TQJXCADColor& aColor);
  void EndUse(int aColorIndex);
  // Slots, empty ones included.
  int Count() const { return static_cast<int>(FList.size()); }
  // nullptr for an empty slot or an index outside the table.
  TQJXCADColor* Items(int aIndex) const;
  TQJXCADColor& StdColor() const { return *FStdColor; }

  // Channel by channel c1 + (c2 - c1) · aIntensity / 255, rounded ties-to-even.
  static TColor BlendColors(TColor aColor1, TColor aColor2, std::uint8_t aIntensity);

 private:
  std::vector<std::unique_ptr<TQJXCADColor>> FList;
  std::set<int> FEmptySlots;
  std::unique_ptr<TQJXCADColor> FStdColor;
};

}  // namespace korvant
