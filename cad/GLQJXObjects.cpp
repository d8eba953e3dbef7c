/*
 * Draws objects through display lists that are compiled on first use and again after a structure
 * change, and keeps the face colours and colour table those objects are painted with. Render
 * brackets DoRender with the matrix stack; DoRender either emits commands directly or replays the
 * list from GetListHandle, which clears the structure flag that StructureChanged sets. Colour
 * changes travel upwards, from a colour to the face owning it and on to that face's owner, while
 * the Initialize and DW setters stay silent. The table hands out slot numbers as colour indices,
 * and BeginUse and EndUse must be paired for use-counted colours to free their slots.
 */
#include "cad/GLQJXObjects.h"

#include <cmath>
#include <stdexcept>

#include "core/KorvantAssert.h"

namespace korvant {

// ---- display-list handle ----

GLuint TGLListHandle::AllocateHandle(IGLFacade& aGL) {
  // The old name goes first, through the facade that issued it, because both fields are
  // overwritten below and the name could no longer be released.
  DestroyHandle();
  FHandle = aGL.GenLists(1);
  // GenLists returns 0 on failure; the owner then stays null, so a handle without a list never
  // claims a context.
  FGL = FHandle != 0 ? &aGL : nullptr;
  return FHandle;
}

void TGLListHandle::DestroyHandle() {
  if (FHandle != 0 && FGL != nullptr) FGL->DeleteLists(FHandle, 1);
  FHandle = 0;
  FGL = nullptr;
}

// ---- scene object ----

TGLQJXSceneObject::TGLQJXSceneObject()
    : FObjectStyle{TGLObjectStyle::osDirectDraw},
      FChanges{TGLObjectChange::ocTransformation, TGLObjectChange::ocAbsoluteMatrix,
               TGLObjectChange::ocInvAbsoluteMatrix, TGLObjectChange::ocStructure} {}

// Nothing is read from the source: a list name has a single owner that deletes it, so sharing it
// would release it twice. The pending changes are replaced as a whole, leaving only the structure
// flag, which makes the next GetListHandle compile afresh.
void TGLQJXSceneObject::Assign(const TGLQJXSceneObject&) {
  DestroyHandle();
  FChanges = {TGLObjectChange::ocStructure};
}

void TGLQJXSceneObject::BuildList(TRenderContextInfo&, const TParentDrawStates&) {}

namespace {
// Ends the list being compiled also when BuildList throws, so GL never stays in compile mode.
class TListCompileScope {
 public:
  TListCompileScope(TRenderContextInfo& rci, GLuint aList) : FRci(rci), FWasInside(rci.GLStates.InsideList) {
    // COMPILE records the commands without executing them, so the finished list still has to be
    // called to draw anything.
    FRci.GL->NewList(aList, gl::COMPILE);
    FRci.GLStates.InsideList = true;
  }
  ~TListCompileScope() {
    FRci.GL->EndList();
    // Puts back the earlier value instead of false, so a caller that had already set the flag
    // finds it unchanged.
    FRci.GLStates.InsideList = FWasInside;
  }
  TListCompileScope(const TListCompileScope&) = delete;
  TListCompileScope& operator=(const TListCompileScope&) = delete;

 private:
  TRenderContextInfo& FRci;
  bool FWasInside;
};
}  // namespace

// Returns the existing list while the structure is unchanged. Otherwise it recompiles under the
// same name, allocating one only if there is none, so the name stays valid across structure
// changes.
GLuint TGLQJXSceneObject::GetListHandle(TRenderContextInfo& rci) {
  if (FListHandle.Handle() != 0 && !FChanges.Contains(TGLObjectChange::ocStructure)) return FListHandle.Handle();
  if (FListHandle.Handle() == 0) {
    FListHandle.AllocateHandle(*rci.GL);
    KORVANT_ASSERT(FListHandle.Handle() != 0, "Handle=0 for " + ClassName());
  }
  {
    // The inner block ends the list before the structure flag is cleared. If BuildList throws, the
    // flag stays set and the next call compiles again instead of replaying a partial list.
    TListCompileScope compile(rci, FListHandle.Handle());
    BuildList(rci, DefaultParentDrawStates);
  }
  FChanges.Exclude(TGLObjectChange::ocStructure);
  return FListHandle.Handle();
}

void TGLQJXSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool,
                                 const TParentDrawStates& aParentDrawStates) {
  if (!renderSelf) return;
  // An object without a list does not count as belonging to another context; its list is then
  // allocated in the current one.
  const bool otherContext = rci.drawState == TDrawState::dsPrinting ||
                            (FListHandle.Handle() != 0 && FListHandle.Owner() != rci.GL);
  if (FObjectStyle.Contains(TGLObjectStyle::osDirectDraw) || otherContext) {
    // Only this path passes on the parent's draw states; a replayed list shows what was compiled
    // with the defaults.
    BuildList(rci, aParentDrawStates);
  } else {
    rci.GL->CallList(GetListHandle(rci));
  }
}

void TGLQJXSceneObject::Render(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  rci.GL->PushMatrix();
  if (FObjectStyle.Contains(TGLObjectStyle::osIgnoreDepthBuffer)) {
    // The depth test is switched on afterwards even if it was off before: the callers draw with it on.
    rci.GLStates.Disable(gl::DEPTH_TEST);
    DoRender(rci, true, true, aParentDrawStates);
    rci.GLStates.Enable(gl::DEPTH_TEST);
  } else {
    DoRender(rci, true, true, aParentDrawStates);
  }
  rci.GL->PopMatrix();
}

// Reports only the first change after a compile. Further changes are swallowed until GetListHandle
// clears the flag, and since a new object starts with the flag set, it reports nothing before its
// first list is built.
void TGLQJXSceneObject::StructureChanged() {
  if (FChanges.Contains(TGLObjectChange::ocStructure)) return;
  FChanges.Include(TGLObjectChange::ocStructure);
  NotifyChange(this);
}

// ---- root node ----

void TGLQJXBaseRootClass::Assign(const TGLQJXBaseRootClass& aSource) {
  TGLBaseSceneObject::Assign(aSource);
  OnRender = aSource.OnRender;
  const auto& children = aSource.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (const auto* light = dynamic_cast<const TGLLightSource*>(it->get())) {
      auto copy = std::make_unique<TGLLightSource>();
      copy->AssignLight(*light);
      AddChild(std::move(copy));
    }
  }
}

void TGLQJXBaseRootClass::RemoveAllLightSources() {
  DeleteChildrenIf(
      [](const TGLBaseSceneObject& aChild) { return dynamic_cast<const TGLLightSource*>(&aChild) != nullptr; });
}

// The node's own BuildList runs outside the matrix bracket, so matrix changes made there also
// reach OnRender, while those made by OnRender are undone by the pop.
void TGLQJXBaseRootClass::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (renderSelf) BuildList(rci);
  rci.GL->PushMatrix();
  if (OnRender) OnRender(rci, renderSelf, renderChildren);
  rci.GL->PopMatrix();
}

// ---- updatable objects and colours ----

void TGLUpdateAbleObject::NotifyChange(const void*) {
  // Both receivers get this object as sender, not the one passed in, so an owner sees which direct
  // part changed. The owner is told before the handler runs.
  if (FOwner != nullptr) FOwner->NotifyChange(this);
  if (OnNotifyChange) OnNotifyChange(this);
}

TGLQJXColor::TGLQJXColor(IGLNotifyTarget* aOwner) : TGLUpdateAbleObject(aOwner) {}

TGLQJXColor::TGLQJXColor(IGLNotifyTarget* aOwner, const TVectorf& aColor,
                         std::function<void(const void*)> aChangeEvent)
    : TGLUpdateAbleObject(aOwner), FColor(aColor) {
  OnNotifyChange = std::move(aChangeEvent);
}

void TGLQJXColor::SetColor(const TVectorf& aColor) {
  FColor = aColor;
  NotifyChange(this);
}

void TGLQJXColor::SetByIndex(int aIndex, float aValue) {
  if (aIndex < 0 || aIndex > 3) throw std::out_of_range("colour component index out of range");
  // An equal value returns without notifying, unlike SetColor, which notifies on every call.
  if (FColor[static_cast<std::size_t>(aIndex)] == aValue) return;
  FColor[static_cast<std::size_t>(aIndex)] = aValue;
  NotifyChange(this);
}

namespace {
// System colours are resolved first, because the channel reads need plain RGB. A channel of 128
// becomes about 0.502 and ComponentToByte turns it back into 128, so byte colours survive the
// round trip that AddOrGetColor compares on.
TVectorf WinColorToVector(TColor aColor) {
  const TColor rgb = ColorToRGB(aColor);
  return {static_cast<float>(ColorRed(rgb)) / 255.0f, static_cast<float>(ColorGreen(rgb)) / 255.0f,
          static_cast<float>(ColorBlue(rgb)) / 255.0f, 1.0f};
}

int ComponentToByte(float aValue) {
  // Clamping happens on the float, before the cast, since converting an out-of-range float to int
  // is undefined. For example 0.5 gives 127.5 and rounds to 128, while 1.2 gives 306 and is cut to
  // 255.
  const float scaled = std::nearbyint(255.0f * aValue);
  return scaled < 0.0f ? 0 : (scaled > 255.0f ? 255 : static_cast<int>(scaled));
}
}  // namespace

TColor TGLQJXColor::AsWinColor() const {
  return ColorFromRGB(ComponentToByte(FColor[0]), ComponentToByte(FColor[1]), ComponentToByte(FColor[2]));
}

void TGLQJXColor::SetAsWinColor(TColor aColor) { SetColor(WinColorToVector(aColor)); }

void TGLQJXColor::SetDWColor(TColor aColor) { FColor = WinColorToVector(aColor); }

void TGLQJXColor::Assign(const TGLQJXColor& aSource) {
  FColor = aSource.FColor;
  NotifyChange(this);
}

void TGLQJXColor::NotifyChange(const void* aSender) {
  // A colour without owner notifies nobody, not even its handler.
  if (Owner() != nullptr) TGLUpdateAbleObject::NotifyChange(aSender);
}

// The four colours have this face as owner, so changing one through its own notifying setters also
// reports through the face. Specular and emission start as opaque black.
TGLQJXFaceProperties::TGLQJXFaceProperties(IGLNotifyTarget* aOwner)
    : TGLUpdateAbleObject(aOwner),
      FAmbient(this, {0.2f, 0.2f, 0.2f, 1.0f}, nullptr),
      FDiffuse(this, {0.8f, 0.8f, 0.8f, 1.0f}, nullptr),
      FSpecular(this),
      FEmission(this) {}

void TGLQJXFaceProperties::Apply(TRenderContextInfo& rci, TGLFace aFace) const {
  rci.GLStates.SetGLMaterialColors(aFace, FEmission.Color(), FAmbient.Color(), FDiffuse.Color(), FSpecular.Color(),
                                   static_cast<float>(FShininess));
}

// Null leaves the face untouched. The colours are copied with Initialize so that the whole copy
// reports one change, not one per colour; the owner and handlers stay those of the target.
void TGLQJXFaceProperties::Assign(const TGLQJXFaceProperties* aSource) {
  if (aSource == nullptr) return;
  FAmbient.Initialize(aSource->FAmbient.Color());
  FDiffuse.Initialize(aSource->FDiffuse.Color());
  FSpecular.Initialize(aSource->FSpecular.Color());
  FEmission.Initialize(aSource->FEmission.Color());
  FShininess = aSource->FShininess;
  FPolygonMode = aSource->FPolygonMode;
  NotifyChange(this);
}

// Uses Initialize because the colour's SetColor would already notify this face, and the change
// would then be reported twice. The other three colour setters follow the same pattern.
void TGLQJXFaceProperties::SetAmbient(const TGLQJXColor& aColor) {
  FAmbient.Initialize(aColor.Color());
  NotifyChange(this);
}
void TGLQJXFaceProperties::SetDiffuse(const TGLQJXColor& aColor) {
  FDiffuse.Initialize(aColor.Color());
  NotifyChange(this);
}
void TGLQJXFaceProperties::SetSpecular(const TGLQJXColor& aColor) {
  FSpecular.Initialize(aColor.Color());
  NotifyChange(this);
}
void TGLQJXFaceProperties::SetEmission(const TGLQJXColor& aColor) {
  FEmission.Initialize(aColor.Color());
  NotifyChange(this);
}
void TGLQJXFaceProperties::SetShininess(int aValue) {
  // Keeps the exponent within 0 to 128, the range OpenGL accepts for shininess.
  FShininess = aValue < 0 ? 0 : (aValue > 128 ? 128 : aValue);
  NotifyChange(this);
}
void TGLQJXFaceProperties::SetPolygonMode(TPolygonMode aMode) {
  FPolygonMode = aMode;
  NotifyChange(this);
}

// ---- the colour table ----

TQJXCADColor::TQJXCADColor(TQJXCADColors* aOwnerList, bool aRefCountDeletion)
    : FRefCountDeletion(aRefCountDeletion),
      FOwnerList(aOwnerList),
      FFrontProperties(std::make_unique<TGLQJXFaceProperties>(this)),
      FBackProperties(std::make_unique<TGLQJXFaceProperties>(this)) {}

TQJXCADColors::TQJXCADColors() : FStdColor(std::make_unique<TQJXCADColor>(this, false)) {
  FList.reserve(AcadStandardColors.size());
  // The table is still empty here, so each standard colour lands in the slot equal to its colour
  // index. Passing false keeps EndUse from ever emptying these slots.
  for (TColor c : AcadStandardColors) AddColor(c, false);
}

TQJXCADColors::~TQJXCADColors() {
  FStdColor.reset();
  while (!FList.empty()) FList.pop_back();
}

int TQJXCADColors::AddColor(std::unique_ptr<TQJXCADColor> aColor) {
  // Empty slots are used before the size check, so a full table still takes a colour once one has
  // been freed. The set is ordered: with slots 260 and 300 empty, 260 is filled first.
  if (!FEmptySlots.empty()) {
    const int slot = *FEmptySlots.begin();
    FEmptySlots.erase(FEmptySlots.begin());
    FList[static_cast<std::size_t>(slot)] = std::move(aColor);
    return slot;
  }
  if (FList.size() >= static_cast<std::size_t>(MaxColorCount))
    throw std::length_error("The colour table is full: no more than 32768 colours can be added.");
  FList.push_back(std::move(aColor));
  return static_cast<int>(FList.size()) - 1;
}

int TQJXCADColors::AddColor(TColor aColor, bool aRefCountDeletion) {
  auto color = std::make_unique<TQJXCADColor>(this, aRefCountDeletion);
  color->FrontProperties().DWSetColor(aColor);
  color->BackProperties().DWSetColor(aColor);
  return AddColor(std::move(color));
}

// Compares the front face's emission only, as 8-bit RGB, and the lowest matching slot wins. A
// match keeps its own deletion setting, so aRefCountDeletion matters only for a newly added
// colour. The use count is not raised; that is left to BeginUse.
int TQJXCADColors::AddOrGetColor(TColor aColor, bool aRefCountDeletion) {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i] && FList[i]->FrontProperties().Emission().AsWinColor() == aColor) return static_cast<int>(i);
  return AddColor(aColor, aRefCountDeletion);
}

TQJXCADColor* TQJXCADColors::Items(int aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) return nullptr;
  return FList[static_cast<std::size_t>(aIndex)].get();
}

TQJXCADColor& TQJXCADColors::BeginUse(int aColorIndex) {
  TQJXCADColor* color = Items(aColorIndex);
  if (color == nullptr) color = FStdColor.get();
  ++color->FRefCount;
  return *color;
}

// The count stops at zero, and colours not marked for deletion, the standard colour among them,
// end here. When the last use of a marked colour ends, the object is destroyed and the caller's
// reference is dead.
void TQJXCADColors::EndUse(TQJXCADColor& aColor) {
  if (aColor.FRefCount > 0) --aColor.FRefCount;
  if (aColor.FRefCount != 0 || !aColor.FRefCountDeletion) return;
  for (std::size_t i = 0; i < FList.size(); ++i) {
    if (FList[i].get() == &aColor) {
      // The slot is emptied but not erased, as erasing would shift the index of every later
      // colour.
      FList[i].reset();
      FEmptySlots.insert(static_cast<int>(i));
      return;
    }
  }
}

void TQJXCADColors::EndUse(int aColorIndex) {
  // Only -1 stands for the standard colour here; another index without a colour changes nothing.
  if (aColorIndex == -1) {
    EndUse(*FStdColor);
    return;
  }
  if (TQJXCADColor* color = Items(aColorIndex)) EndUse(*color);
}

TColor TQJXCADColors::BlendColors(TColor aColor1, TColor aColor2, std::uint8_t aIntensity) {
  const auto mix = [aIntensity](int c1, int c2) {
    // Intensity 0 yields the first colour and 255 the second. From 100 to 200 at 128 the sum is
    // 100 + 100 · 128 / 255, about 150.2, which rounds to 150; the signed difference lets a
    // channel fall as well as rise.
    return static_cast<int>(std::nearbyint(c1 + (c2 - c1) * static_cast<double>(aIntensity) / 255.0));
  };
  return ColorFromRGB(mix(ColorRed(aColor1), ColorRed(aColor2)), mix(ColorGreen(aColor1), ColorGreen(aColor2)),
                      mix(ColorBlue(aColor1), ColorBlue(aColor2)));
}

}  // namespace korvant
