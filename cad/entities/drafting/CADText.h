/*
 * Declares two text entities and the functions that add and register them. TMText_ derives from
 * TText_ and reuses its stored string, style name, height, scale and flags. On top of these it
 * keeps decoded lines, text attributes and a line spacing, so a change to the string concerns more
 * state there than in the single-line text. Both work with a font entry that the base class holds
 * by plain pointer as an ITextFontClient, which is why taking, releasing and losing that entry are
 * separate steps.
 */
#pragma once
// The text entities: TText_ (one line at an insertion point, justified by the DXF TEXT codes) and
// TMText_ (formatted multi-line text decoded by the 3-D text engine, placed by the DXF MTEXT
// attachment point). Glyphs come from the document's font manager; rotations are degrees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities/CADPoint.h"
#include "cad/entities/text/GLQJXText.h"

namespace korvant {

class TCADEntityRegistry;

// Both kind constants are inline, so every unit that includes this header shares one definition.
inline constexpr std::uint8_t EntityKindText = 5;
inline constexpr std::uint8_t EntityKindMText = 17;

class TText_ : public TPoint_, public ITextFontClient {
 public:
  // Many neighbouring parameters share a type: TextHeight_, XScale_ and ObliqueAngle_ are doubles,
  // while Flag71_, HorAlign_ and Flag73_ are bytes. Swapped arguments therefore compile without
  // complaint, so check the order at each call.
  TText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
         const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
         const std::string& TextStyleName_, double TextHeight_, double XScale_, double ObliqueAngle_,
         std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_, std::int16_t ColIndex,
         std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
         const std::string& Entityhandle);
  ~TText_() override;

  std::string ClassName() const override { return "TText_"; }

  const std::string& TextStr() const { return FTextStr; }
  // Virtual because TMText_ overrides it: that class holds decoded lines beside the raw string.
  virtual void SetTextStr(const std::string& aValue);
  const std::string& TextStyleName() const { return FTextStyleName; }
  void SetTextStyleName(const std::string& aValue);
  const TPoint3D& Align_pt() const { return FAlign_pt; }
  void SetAlign_pt(const TPoint3D& aValue);
  double TextHeight() const { return FTextHeight; }
  virtual void SetTextHeight(double aValue);
  double XScale() const { return FXScale; }
  void SetXScale(double aValue);
  double ObliqueAngle() const { return FObliqueAngle; }
  void SetObliqueAngle(double aValue);
  std::uint8_t Flag71() const { return FFlag71; }
  void SetFlag71(std::uint8_t aValue);
  std::uint8_t Hor_Align() const { return FHor_Align; }
  void SetHor_Align(std::uint8_t aValue);
  std::uint8_t Flag73() const { return FFlag73; }
  void SetFlag73(std::uint8_t aValue);
  // May be nullptr, which is the initial value, so test the result before using it.
  const TFontEntry* TextFontEntry() const { return FTextFontEntry; }
  // The four corners of the box (world), filled by the multi-line text only.
  const std::vector<TPoint3D>& ExtentPoints() const { return FExtentPoints; }
  // The document's font manager, nullptr without one.
  TTextFontManager* FontManager() const;

  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  // TMText_ returns 41, so the two text kinds have distinct, neighbouring ranks.
  int SortOrder() const override { return 40; }
  bool UsesStyle(TCADStyleKind aKind, const std::string& aKey) const override;
  void DestroyHandle() override;
  // Receives the entry concerned through the font client interface. FTextFontEntry does not keep
  // its entry alive, so the pointer must not be used once that entry has gone.
  void FontEntryGone(const TFontEntry* aEntry) override;

 protected:
  // Takes the entity's own font entry for the context unless it holds one there.
  void PrepareFontEntry(IGLFacade* aContext);
  // Counterpart of PrepareFontEntry. Both are protected, so TMText_ can use them on the one entry
  // pointer it inherits.
  void ReleaseFontEntry();

  std::string FTextStr;
  std::string FTextStyleName;
  TPoint3D FAlign_pt;
  // This field and those down to FFlag73 have no default initialiser, so any constructor added
  // here must set them before they are read.
  double FTextHeight;
  double FXScale;
  double FObliqueAngle;
  std::uint8_t FFlag71;
  std::uint8_t FHor_Align;
  std::uint8_t FFlag73;
  std::string FFontName = "Arial";
  double FTextExtrusion = 0.0;
  // Plain pointer to a const entry: this class can neither change the entry through it nor free it
  // by ending its own life. nullptr means that none is held.
  const TFontEntry* FTextFontEntry = nullptr;
  std::vector<TPoint3D> FExtentPoints;
};

class TMText_ : public TText_ {
 public:
  // Not the TText_ list with additions at the end: Flag42_, Flag43_ and Flag44_ stand between
  // XScale_ and ObliqueAngle_. That makes a run of six doubles from TextHeight_ on, in which a
  // wrong order goes unnoticed by the compiler.
  TMText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
          const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
          const std::string& TextStyleName_, double TextHeight_, double XScale_, double Flag42_, double Flag43_,
          double Flag44_, double ObliqueAngle_, std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_,
          std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
          std::uint8_t EntityKind_, const std::string& Entityhandle);
  ~TMText_() override;

  std::string ClassName() const override { return "TMText_"; }

  double flag_42() const { return FFlag_42; }
  void Setflag_42(double aValue);
  double flag_43() const { return FFlag_43; }
  void Setflag_43(double aValue);
  // Line-spacing factor.
  double flag_44() const { return FFlag_44; }
  void Setflag_44(double aValue);
  void SetTextStr(const std::string& aValue) override;

  // Dereferences FDecodedText, so that pointer must be set before the call. The reference is valid
  // only as long as the same object stays in place.
  const TGLTextLines& DecodedText() const { return *FDecodedText; }
  const TGLTextAttributes& TextAttributes() const { return FTextAttributes; }
  bool TextAttribsDirty() const { return FTextAttribsDirty; }

  // Line measurements by glyph metrics, scaled by the runs' heights.
  double GetLineAscent(const TGLTextItemList& aLine) const;
  double GetLineWidth(const TGLTextItemList& aLine) const;
  double GetLineDescent(const TGLTextItemList& aLine) const;
  double GetLineDepth(const TGLTextItemList& aLine) const;
  void UpdateTextAttributes();
  // Extents from scratch (empty box, RebuildExtents), clean afterwards.
  void ForceRebuildExtents();

  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                const TParentDrawStates& aParentDrawStates) override;
  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  // TText_ has no override of its own; the multi-line text adds one because it carries state
  // derived from its fields.
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  // Overridden here, whereas IsTouchRect3D and ClosestVertex are inherited from TText_. A change
  // to those two in the base class therefore reaches multi-line text as well.
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  int SortOrder() const override { return 41; }

 private:
  // Alignment from the attachment point.
  void Alignment(TGLTextAdjust& aAdjust) const;
  void Decode();

  double FFlag_42;
  double FFlag_43;
  double FFlag_44;
  // Owned by this entity. The unique_ptr members rule out an implicit copy constructor, so
  // contents are carried over with Assign.
  std::unique_ptr<TGLTextLines> FDecodedText;
  TGLTextAttributes FTextAttributes;
  std::unique_ptr<TGLTextLineSpace> FLineSpace;
  // Starts true, so the attributes of a new entity count as out of date until they are first
  // worked out.
  bool FTextAttribsDirty = true;
  bool FDecoding = false;
};

// Adds a single-line text with the document's current values; a visibility byte of 0 means
// visible.
TText_* AddText(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TextStyleName_,
                double TextHeight_, double XScale_, double ObliqueAngle_, std::uint8_t Flag71_,
                std::uint8_t HorAlign_, std::uint8_t Flag73_);
// Takes the three extra factors in the same place as the constructor, after XScale_. Colour,
// layer, linetype and handle are not parameters here, although the constructor asks for them.
TMText_* AddMText(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                  const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TextStyleName_,
                  double TextHeight_, double XScale_, double Flag42_, double Flag43_, double Flag44_,
                  double ObliqueAngle_, std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_);

// Registers the single-line (kind 5) and multi-line text (kind 17).
void RegisterTextEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
