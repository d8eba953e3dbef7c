/*
 * Provides the common part of dimension entities, whose graphics live in a block of their own. The
 * constructor adds a uniquely named block to the document, and the destructor takes it out again.
 * Setters only mark the dimension dirty; the next DoRender calls BuildDimension and then renders
 * the block under the entity's matrix. Extents and hit tests are answered by the entities in that
 * block, so they reflect the last build. Block() may return null, and each user of it has to allow
 * for that.
 */
#include "cad/entities/drafting/CADDimension.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cad/CADUtilities.h"
#include "cad/GLFacade.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"
#include "cad/entities/tables/CADLayers.h"
#include "core/TextUtils.h"
#include "core/UnitFormat.h"

namespace korvant {

namespace {

// Compares each axis with a tolerance of 1e-10, so setting a point to practically the same place
// causes no rebuild.
bool DimensionSamePoint(const TPoint3D& a, const TPoint3D& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 && std::fabs(a.z - b.z) <= 1e-10;
}

// Arrowhead blocks that draw no arrow (compared in upper case).
constexpr const char* DimensionTickBlocks[] = {"_NONE", "_ARCHTICK", "_OBLIQUE", "_INTEGRAL", "_DOTSMALL", "_SMALL"};

constexpr std::string_view DimensionPlaceholder = "<>";

}  // namespace

// Rounds halves away from zero: 0.125 with 2 decimals becomes 12.5, plus 0.5 is 13, and the result
// 0.13; -0.125 gives -0.13.
double DimensionRound(double aValue, int aDecimals) {
  const int decimals = std::clamp(aDecimals, 0, 15);
  const double scale = std::pow(10.0, decimals);
  const double scaled = aValue * scale;
  // When scaling overflows, or the value is not a number, the value comes back unrounded.
  if (!std::isfinite(scaled)) return aValue;
  return std::trunc(scaled + (aValue < 0 ? -0.5 : 0.5)) / scale;
}

std::string DimensionNumberText(double aValue, int aExponentDigits) {
  std::string text = FormatGeneral(aValue);
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return text;
  // The exponent carries at least the asked number of digits (at most 4).
  std::size_t digits = e + 1;
  // Zeros have to go in after the sign of the exponent: 1E-5 with three digits asked becomes
  // 1E-005. An exponent that is already long enough is not shortened.
  if (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) ++digits;
  const std::size_t width = static_cast<std::size_t>(std::clamp(aExponentDigits, 0, 4));
  const std::size_t have = text.size() - digits;
  if (have < width) text.insert(digits, width - have, '0');
  return text;
}

TDimension_::TDimension_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                         std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle) {
  // Without a document there is no block list; the dimension then exists without a block, and
  // drawing and hit tests pass over it.
  if (TCAD_BlockList* blocks = DocumentBlocks()) {
    const std::string name = blocks->GetUniqueName();
    if (TCAD_Block* block = blocks->NewItem()) {
      block->SetBlockName(name);
      // The block carries the dimension's key as handle, so look-ups by handle find it.
      FBlockhandle = name;
      block->SetHandle(name);
      FBlockRef = TCAD_BlockRef(name, name);
      FBlockRef.Resolve(*blocks);
    }
  }
  // Starts dirty so that the first DoRender fills the block.
  FDimOptions.Include(TDimensionOption::doDimensionDirty);
}

TDimension_::~TDimension_() {
  // The block list owns the block; it is taken out only while it is still listed.
  if (TCAD_BlockList* blocks = DocumentBlocks()) {
    if (TCAD_Block* block = FBlockRef.Resolve(*blocks)) blocks->Remove(block);
  }
}

TCAD_BlockList* TDimension_::DocumentBlocks() const {
  ICADDocument* document = Document();
  return document != nullptr ? document->Blocks() : nullptr;
}

// Resolves the reference against the block list on each call instead of keeping a pointer, so a
// block that has left the list is not used.
TCAD_Block* TDimension_::Block() {
  TCAD_BlockList* blocks = DocumentBlocks();
  return blocks != nullptr && !FBlockhandle.empty() ? FBlockRef.Resolve(*blocks) : nullptr;
}

// The rebuild itself waits for DoRender, so several setters in a row cost a single build.
void TDimension_::DefinitionChanged() {
  FDimOptions.Include(TDimensionOption::doDimensionDirty);
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TDimension_::SetLineDefPoint(const TPoint3D& aValue) {
  if (DimensionSamePoint(aValue, Flinedefpt)) return;
  Flinedefpt = aValue;
  DefinitionChanged();
}

void TDimension_::SetTextMidPoint(const TPoint3D& aValue) {
  if (DimensionSamePoint(aValue, Ftextmidpt)) return;
  Ftextmidpt = aValue;
  DefinitionChanged();
}

void TDimension_::SetTextAngle(double aValue) {
  if (aValue == FTextAngle) return;
  FTextAngle = aValue;
  DefinitionChanged();
}

void TDimension_::SetText(const std::string& aValue) {
  if (aValue == FText) return;
  FText = aValue;
  DefinitionChanged();
}

void TDimension_::SetStyleHandle(const std::string& aValue) {
  if (aValue == FStylehandle) return;
  FStylehandle = aValue;
  DefinitionChanged();
}

void TDimension_::SetDimensionType(std::int16_t aValue) {
  if (aValue == FDimensionType) return;
  FDimensionType = aValue;
  DefinitionChanged();
}

// An unknown style handle falls back to the style in the document's globals; the result is null
// only without a document.
TCAD_DimStyle* TDimension_::GetDimStyle() const {
  ICADDocument* document = Document();
  if (document == nullptr) return nullptr;
  if (TCAD_DimStyleList* styles = document->DimStyles())
    if (TCAD_DimStyle* style = styles->GetDimStyle_ByHandle(FStylehandle)) return style;
  return &document->Globals().Dimstyle();
}

// Builds the text in three steps: the rounded measurement with DIMPOST, the alternate measurement,
// and the user's own text around both. With 2.5, a DIMPOST of mm gives 2.5mm, while <>mm fills the
// placeholder and sets a blank on each side of the number.
std::string TDimension_::GetMeasurementText(const TCAD_DimStyle& Style, double Value) const {
  const int decimals = std::clamp<int>(Style.DIMDEC(), 0, 15);
  std::string text = DimensionNumberText(DimensionRound(Value, decimals), decimals);
  const std::string& post = Style.DIMPOST();
  if (!post.empty()) {
    const std::size_t at = post.find(DimensionPlaceholder);
    text = at == std::string::npos ? text + post
                                   : post.substr(0, at) + " " + text + " " + post.substr(at + DimensionPlaceholder.size());
  }
  const std::string& altPost = Style.DIMAPOST();
  // The alternate value is appended to the first one. With a factor of 2 and a DIMAPOST of [<>], a
  // value of 2.5 adds [5].
  if (Style.DIMALT() != 0 && !altPost.empty()) {
    const std::string alternate = DimensionNumberText(Value * Style.DIMALTF(), decimals);
    const std::size_t at = altPost.find(DimensionPlaceholder);
    text += at == std::string::npos
                ? alternate + altPost
                : altPost.substr(0, at) + alternate + altPost.substr(at + DimensionPlaceholder.size());
  }
  if (FText.empty()) return text;
  const std::size_t at = FText.find(DimensionPlaceholder);
  // Own text without the placeholder replaces the measurement completely; with it, the finished
  // measurement is put in its place.
  if (at == std::string::npos) return FText;
  return FText.substr(0, at) + text + FText.substr(at + DimensionPlaceholder.size());
}

// The handle 00 and a handle that finds no block both count as an arrow; only a block found under
// one of the listed names does not.
bool TDimension_::IsArrowBlock(const std::string& aBlockHandle) const {
  if (aBlockHandle == "00") return true;
  TCAD_BlockList* blocks = DocumentBlocks();
  const TCAD_Block* block = blocks != nullptr ? blocks->GetBlockByHandle(aBlockHandle) : nullptr;
  if (block == nullptr) return true;
  const std::string name = UpperCaseAscii(block->BlockName());
  return std::none_of(std::begin(DimensionTickBlocks), std::end(DimensionTickBlocks),
                      [&name](const char* tick) { return name == tick; });
}

double TDimension_::FirstLineHeight(const TMText_& AText) {
  const TGLTextLines& lines = AText.DecodedText();
  return lines.Count() > 0 ? AText.GetLineAscent(*lines.GetItem(0)) : 0.0;
}

// The first line's width with a quarter added as margin, so 8 becomes 10; no lines give 0.
double TDimension_::FirstLineWidth(const TMText_& AText) {
  const TGLTextLines& lines = AText.DecodedText();
  return lines.Count() > 0 ? AText.GetLineWidth(*lines.GetItem(0)) * 1.25 : 0.0;
}

void TDimension_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                           const TParentDrawStates& aParentDrawStates) {
  // Building comes before the base class renders and before the block is fetched, so that both
  // work with current geometry.
  if (FDimOptions.Contains(TDimensionOption::doDimensionDirty)) {
    BuildDimension();
    ClearDirty();
  }
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  if (TCAD_Block* block = Block()) {
    TCAD_EntityList& list = block->EntityList();
    // Colour 0 (by block) has no block above it here: it draws as 7, the entity keeps its value.
    std::int32_t colour = ColIndex() == 0 ? 7 : ColIndex();
    // Colour 256 means by layer and is resolved here, because the block's list needs a concrete
    // colour to hand to its by-block entities. An unknown layer gives 7.
    if (colour == 256) {
      const ICADDocument* document = Document();
      const TCAD_Layer* layer = document != nullptr ? document->GetLayer_ByID(LayerID()) : nullptr;
      colour = layer != nullptr ? layer->ColIndex : 7;
    }
    list.SetBlockColInx(colour);
    if (ParentEntityList() != nullptr) list.SetDrawStyle(ParentEntityList()->DrawStyle());
    // Works on a copy, so the selection of this dimension reaches its block without leaking into
    // the caller's states.
    TParentDrawStates states = aParentDrawStates;
    if (!states.ParentChoosed) states.ParentChoosed = Choosed();
    block->Render(rci, states);
  }
  gl.PopMatrix();
}

// The block's entities do not hear of a change to the dimension by themselves, so each one is told
// that its structure changed.
void TDimension_::NotifyChange(const void* aSender) {
  TCAD_Entity::NotifyChange(aSender);
  if (TCAD_Block* block = Block()) {
    TCAD_EntityList& list = block->EntityList();
    for (int i = 0; i < list.Count(); ++i) list.GetItem(i)->StructureChanged();
  }
}

void TDimension_::EnableLightning(bool Value) {
  TCAD_Entity::EnableLightning(Value);
  if (TCAD_Block* block = Block()) {
    TCAD_EntityList& list = block->EntityList();
    for (int i = 0; i < list.Count(); ++i) list.GetItem(i)->EnableLightning(Value);
  }
}

void TDimension_::RebuildExtents() {
  TCAD_Block* block = Block();
  // The limits start inverted, so that the first real extent replaces them.
  TPoint3D bMax{CadMinInt, CadMinInt, CadMinInt};
  TPoint3D bMin{CadMaxInt, CadMaxInt, CadMaxInt};
  if (block == nullptr || block->EntityList().Count() == 0 || !block->EntityList().max_min_extents(bMax, bMin)) {
    // With no block, an empty one or no usable extents the dirty mark stays, so the extents can be
    // computed later.
    AddOption(TEntityOption::eoExtentsDirty);
    return;
  }
  // All corners of the box are transformed, since after a rotation the two extreme corners alone
  // would not bound it.
  for (const TPoint3D& p : GetTransformedBoxCorners(bMax, bMin, OCS_WCS())) WidenExtents(p);
  RemoveOption(TEntityOption::eoExtentsDirty);
}

bool TDimension_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  TCAD_Block* block = Block();
  if (block == nullptr) return false;
  TFangContextInfo context = FangContext;
  // The block's entities lie in the dimension's coordinates, so the combined matrix goes into a
  // copy of the context and each entity adds its own on top.
  context.OCS = CombinedMatrix(FangContext);
  TCAD_EntityList& list = block->EntityList();
  for (int i = 0; i < list.Count(); ++i)
    if (list.GetItem(i)->IsTouchRect3D(context, RectP1, RectP2)) return true;
  return false;
}

bool TDimension_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  TCAD_Block* block = Block();
  if (block == nullptr) return false;
  TFangContextInfo context = FangContext;
  context.OCS = CombinedMatrix(FangContext);
  TCAD_EntityList& list = block->EntityList();
  for (int i = 0; i < list.Count(); ++i)
    if (list.GetItem(i)->Is_Point_Inside_Object3D(aPoint, context)) return true;
  return false;
}

// Only dimension styles are compared; the key must equal the stored handle exactly, including its
// case.
bool TDimension_::UsesStyle(TCADStyleKind aKind, const std::string& aKey) const {
  return aKind == TCADStyleKind::skDimStyle && aKey == FStylehandle;
}

}  // namespace korvant
