/*
 * Draws single-line and multi-line text with glyphs from the document's font manager. A
 * single-line text holds one font entry, which DoRender fetches before BuildList uses it to
 * measure, align and draw the string. A multi-line text parses its string into lines and runs;
 * each NotifyChange repeats the parsing, DoRender then measures the block if needed, and BuildList
 * places each run from those measures. Entries are tied to a graphics context and to the object
 * that took them, so they have to be given back to the manager.
 */
#include "cad/entities/drafting/CADText.h"

#include <algorithm>
#include <cmath>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/DraftingSupport.h"

namespace korvant {

namespace {

constexpr double TextPi = 3.14159265358979323846;

bool TextPointsDiffer(const TPoint3D& A, const TPoint3D& B) { return !SamePoint3D(A, B, 1e-10); }

// Strictly inside the normalised rectangle of two corners.
bool TextStrictlyInside(const TPoint& p, const TPoint& A, const TPoint& B) {
  return p.X > std::min(A.X, B.X) && p.X < std::max(A.X, B.X) && p.Y > std::min(A.Y, B.Y) &&
         p.Y < std::max(A.Y, B.Y);
}

}  // namespace

// ---- single-line text ----

TText_::TText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
               const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
               const std::string& TextStyleName_, double TextHeight_, double XScale_, double ObliqueAngle_,
               std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_, std::int16_t ColIndex,
               std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
               std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle),
      FTextStr(TextString_),
      FTextStyleName(TextStyleName_),
      FAlign_pt(AlignmentPoint_.VectorLength() < 1e-10 ? P1_ : AlignmentPoint_),
      FTextHeight(TextHeight_),
      FXScale(XScale_),
      FObliqueAngle(ObliqueAngle_),
      FFlag71(Flag71_),
      FHor_Align(HorAlign_),
      FFlag73(Flag73_) {}

// The manager knows this object as a holder of the entry, so the entry goes back before the object
// disappears.
TText_::~TText_() { ReleaseFontEntry(); }

TTextFontManager* TText_::FontManager() const {
  ICADDocument* document = Document();
  // A text without a document has no manager; callers here have to expect null.
  return document != nullptr ? document->GetTextFontManager() : nullptr;
}

void TText_::SetTextStr(const std::string& aValue) {
  // Equal values return early, which for multi-line text also saves a new parse of the string,
  // since its NotifyChange decodes again.
  if (aValue == FTextStr) return;
  FTextStr = aValue;
  NotifyChange(this);
}

void TText_::SetTextStyleName(const std::string& aValue) {
  if (aValue == FTextStyleName) return;
  FTextStyleName = aValue;
  NotifyChange(this);
}

void TText_::SetAlign_pt(const TPoint3D& aValue) {
  if (!TextPointsDiffer(aValue, FAlign_pt)) return;
  FAlign_pt = aValue;
  NotifyChange(this);
}

void TText_::SetTextHeight(double aValue) {
  if (aValue == FTextHeight) return;
  FTextHeight = aValue;
  NotifyChange(this);
}

void TText_::SetXScale(double aValue) {
  if (aValue == FXScale) return;
  FXScale = aValue;
  NotifyChange(this);
}

void TText_::SetObliqueAngle(double aValue) {
  if (aValue == FObliqueAngle) return;
  FObliqueAngle = aValue;
  NotifyChange(this);
}

void TText_::SetFlag71(std::uint8_t aValue) {
  if (aValue == FFlag71) return;
  FFlag71 = aValue;
  NotifyChange(this);
}

void TText_::SetHor_Align(std::uint8_t aValue) {
  if (aValue == FHor_Align) return;
  FHor_Align = aValue;
  NotifyChange(this);
}

void TText_::SetFlag73(std::uint8_t aValue) {
  if (aValue == FFlag73) return;
  FFlag73 = aValue;
  NotifyChange(this);
}

void TText_::PrepareFontEntry(IGLFacade* aContext) {
  TTextFontManager* manager = FontManager();
  if (manager == nullptr || FTextStr.empty()) return;
  // An entry is good for one context only. In the same context it is kept and just completed with
  // glyphs for new characters; in another one it is released and a new one fetched. An empty text
  // or a missing manager leaves everything as it is.
  if (FTextFontEntry != nullptr && FTextFontEntry->Context == aContext) {
    // The text may have changed since the entry was taken.
    manager->EnsureGlyphs(const_cast<TFontEntry&>(*FTextFontEntry), TextCodePoints(FTextStr));
    return;
  }
  ReleaseFontEntry();
  FTextFontEntry = manager->GetFontBase(FFontName, FTextStr, this, 0.0, FTextExtrusion, {}, aContext);
}

void TText_::ReleaseFontEntry() {
  if (FTextFontEntry == nullptr) return;
  if (TTextFontManager* manager = FontManager()) manager->Release(FTextFontEntry, this);
  // The pointer is cleared even when no manager can be reached, so nothing uses the entry
  // afterwards.
  FTextFontEntry = nullptr;
}

void TText_::FontEntryGone(const TFontEntry* aEntry) {
  // The entry is already going away, so it is only forgotten and not released. A notice about some
  // other entry is ignored.
  if (aEntry == FTextFontEntry) FTextFontEntry = nullptr;
}

void TText_::DestroyHandle() {
  ReleaseFontEntry();
  TPoint_::DestroyHandle();
}

void TText_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                      const TParentDrawStates& aParentDrawStates) {
  const std::uint8_t kind = EntityKind();
  // The entry must be there before the base class renders, because BuildList draws nothing without
  // one.
  if ((kind == 5 || kind == 6 || kind == 7 || kind == 17) && !FTextStr.empty())
    PrepareFontEntry(TGLTextItem::ListContext(rci));
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
}

// The matrix calls take effect on the glyphs in reverse order: the alignment shift comes first, in
// glyph units, then the scaling to the text height, then the rotation.
void TText_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  TTextFontManager* manager = FontManager();
  if (FTextFontEntry == nullptr || manager == nullptr) return;
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  TGLTextHorzAdjust horz = TGLTextHorzAdjust::haLeft;
  TGLTextVertAdjust vert = TGLTextVertAdjust::vaTop;
  // Values 0 to 5 are cast straight to the enumeration, so its order must not change; larger ones
  // stay left-aligned.
  if (FHor_Align <= 5) horz = static_cast<TGLTextHorzAdjust>(FHor_Align);
  static constexpr TGLTextVertAdjust ByFlag73[] = {TGLTextVertAdjust::vaBaseLine, TGLTextVertAdjust::vaBottom,
                                                   TGLTextVertAdjust::vaCenter, TGLTextVertAdjust::vaTop};
  // 0 to 3 mean baseline, bottom, centre and top; larger values keep the top.
  if (FFlag73 <= 3) vert = ByFlag73[FFlag73];
  const std::u32string codes = TextCodePoints(FTextStr);
  if (!codes.empty()) {
    gl.PushMatrix();
    if (FXScale != 0.0) gl.Scalef(static_cast<float>(FXScale), 1.0f, 1.0f);
    if (FAngle != 0.0) gl.Rotatef(static_cast<float>(FAngle), 0.0f, 0.0f, 1.0f);
    // Left-aligned baseline text without a height needs neither scaling nor shifting, so measuring
    // is skipped.
    if (horz != TGLTextHorzAdjust::haLeft || vert != TGLTextVertAdjust::vaBaseLine || FTextHeight != 0.0) {
      double w = 0.0, a = 0.0, b = 0.0;
      for (const char32_t code : codes) {
        const TGlyphData* g = FTextFontEntry->Find(code);
        if (g == nullptr) continue;
        const TGlyphMetricsFloat& m = g->GlyphMetricsFloat;
        // w adds up the advances, a is the highest top over the baseline and b the lowest bottom,
        // never above 0. A glyph with its top at 0.7 and a box 0.9 high has its bottom at -0.2.
        w += m.gmfCellIncX;
        a = std::max(a, m.gmfptGlyphOriginY);
        b = std::min(b, m.gmfptGlyphOriginY - m.gmfBlackBoxY);
      }
      // Without any ascent (only blanks) the text is drawn unscaled.
      if (FTextHeight != 0.0 && a > 0.0) {
        // The tallest glyph of this string gets exactly the text height: height 2.5 with an ascent
        // of 0.5 gives a scale of 5.
        const auto s = static_cast<float>(FTextHeight / a);
        gl.Scalef(s, s, 1.0f);
      }
      if (horz == TGLTextHorzAdjust::haCenter) gl.Translatef(static_cast<float>(-w / 2.0), 0.0f, 0.0f);
      if (horz == TGLTextHorzAdjust::haRight) gl.Translatef(static_cast<float>(-w), 0.0f, 0.0f);
      if (vert == TGLTextVertAdjust::vaTop) gl.Translatef(0.0f, static_cast<float>(-a), 0.0f);
      // Puts the middle of the ink on the insertion point: with a = 0.7 and b = -0.2 the shift is
      // 0.1 - 0.35 = -0.25, so the text spans -0.45 to 0.45.
      if (vert == TGLTextVertAdjust::vaCenter) gl.Translatef(0.0f, static_cast<float>(std::fabs(b) / 2 - a / 2), 0.0f);
      if (vert == TGLTextVertAdjust::vaBottom) gl.Translatef(0.0f, static_cast<float>(std::fabs(b)), 0.0f);
    }
    BeginGlyphs(gl);
    // A character without glyph data draws nothing and does not advance.
    for (const char32_t code : codes)
      if (const TGlyphData* g = FTextFontEntry->Find(code)) manager->CallGlyph(gl, *FTextFontEntry, *g);
    EndGlyphs(gl);
    gl.PopMatrix();
  }
  gl.PopMatrix();
}

// Only the insertion point counts here; the size of the text does not enter.
void TText_::RebuildExtents() { WidenExtents(Fp1); }

void TText_::Assign(const TGLQJXSceneObject& aSource) {
  TPoint_::Assign(aSource);
  // A source that is not a text passes on only what the base class copies. The font entry is not
  // copied, since each text takes its own from the manager.
  const auto* source = dynamic_cast<const TText_*>(&aSource);
  if (source == nullptr) return;
  FTextHeight = source->FTextHeight;
  FTextStr = source->FTextStr;
  FTextStyleName = source->FTextStyleName;
  FAlign_pt = source->FAlign_pt;
  FHor_Align = source->FHor_Align;
  FFlag71 = source->FFlag71;
  FFlag73 = source->FFlag73;
  FXScale = source->FXScale;
  FObliqueAngle = source->FObliqueAngle;
}

void TText_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (!IsTouchRect3D(FCI, square.P1, square.P2)) return;
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  if (!drafting::SnapModeOn(*this, 64)) return;
  drafting::TSnapOffer offer(*this, CombinedMatrix(FCI), P_, FCI, Fangresult);
  // Offers are relative to the insertion point: with Fp1 at (10,5,0) and the alignment point at
  // (12,5,0) they are (0,0,0) and (2,0,0).
  offer.Offer(Fp1 - Fp1, 64);
  offer.Offer(FAlign_pt - Fp1, 64);
}

bool TText_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  // The four corners come from the rebuilt extents of multi-line text; with fewer there is no
  // outline to test.
  if (FExtentPoints.size() < 4 || !FangContext.map_fn) return false;
  Matrix m = FangContext.OCS ? *FangContext.OCS : IdentityMatrix;
  // Only the single-line kind uses the combined matrix. The stored corners of multi-line text are
  // already in world coordinates, so the context's matrix is enough.
  if (EntityKind() == EntityKindText) m = CombinedMatrix(FangContext);
  std::vector<TPoint> s;
  for (std::size_t i = 0; i < 4; ++i) s.push_back(FangContext.map_fn(FExtentPoints[i], &m));
  for (std::size_t i = 0; i < 4; ++i)
    if (TCADEntityUtils::IsTouchRect_Line(s[i], s[(i + 1) % 4], RectP1, RectP2)) return true;
  return false;
}

bool TText_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (!FangContext.map_fn) return false;
  // The limits start reversed, so that the first real point replaces both.
  TPoint3D mx{-2147483647.0, -2147483647.0, -2147483647.0}, mn{2147483647.0, 2147483647.0, 2147483647.0};
  if (!Max_Min_Extents(mx, mn)) return false;
  const Matrix m = FangContext.OCS ? *FangContext.OCS : IdentityMatrix;
  for (const TPoint3D& corner : GetExtentsCorners(mn, mx))
    if (!TextStrictlyInside(FangContext.map_fn(corner, &m), RectP1, RectP2)) return false;
  return true;
}

void TText_::Move_(const TPoint3D& Relativ_dPoint) {
  SetP1(Fp1 + Relativ_dPoint);
  // The alignment point has to follow the insertion point, or their distance and so the alignment
  // would change.
  SetAlign_pt(FAlign_pt + Relativ_dPoint);
  NotifyChange(this);
}

bool TText_::UsesStyle(TCADStyleKind aKind, const std::string& aKey) const {
  // The name has to match exactly, including upper and lower case; other style kinds never match.
  return aKind == TCADStyleKind::skTextStyle && aKey == FTextStyleName;
}

// ---- multi-line text ----

TMText_::TMText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
                 const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const std::string& TextString_,
                 const std::string& TextStyleName_, double TextHeight_, double XScale_, double Flag42_,
                 double Flag43_, double Flag44_, double ObliqueAngle_, std::uint8_t Flag71_, std::uint8_t HorAlign_,
                 std::uint8_t Flag73_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TText_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, AlignmentPoint_, TextString_, TextStyleName_,
             TextHeight_, XScale_, ObliqueAngle_, Flag71_, HorAlign_, Flag73_, ColIndex, LayerID, LinetypeID,
             ParentEntityList_, EntityKind_, Entityhandle),
      FFlag_42(Flag42_),
      FFlag_43(Flag43_),
      FFlag_44(Flag44_),
      FLineSpace(std::make_unique<TGLTextLineSpace>()) {
  // For multi-line text the alignment point is a direction whose angle replaces Angle1_; (0,1,0)
  // stands for 90 degrees. If none was given, the TText_ constructor has put P1_ there, so the
  // points agree and Angle1_ stays.
  if (TextPointsDiffer(FAlign_pt, Fp1)) FAngle = VectorAngleXY(FAlign_pt);
  // Decoding here creates FDecodedText, which DoRender, BuildList and RebuildExtents use without a
  // null check.
  Decode();
}

TMText_::~TMText_() {
  // The runs give their entries back while the document's font manager is known to live.
  FDecodedText.reset();
}

void TMText_::Setflag_42(double aValue) {
  if (aValue == FFlag_42) return;
  FFlag_42 = aValue;
  // This parses the text again, so the lines are fresh when the data change is announced next.
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TMText_::Setflag_43(double aValue) {
  if (aValue == FFlag_43) return;
  FFlag_43 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TMText_::Setflag_44(double aValue) {
  if (aValue == FFlag_44) return;
  FFlag_44 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TMText_::SetTextStr(const std::string& aValue) {
  if (aValue == FTextStr) return;
  FTextStr = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TMText_::Decode() {
  TTextFontManager* manager = FontManager();
  // Clearing and parsing change the lines themselves; the flag keeps OnChange from reporting that
  // as an edit from outside.
  FDecoding = true;
  // The lines are bound to one font manager, so a different manager needs a new container.
  if (FDecodedText == nullptr || FDecodedText->FontManager() != manager) {
    FDecodedText = std::make_unique<TGLTextLines>(manager);
    // The callback may hold this, because the container that calls it belongs to this object.
    FDecodedText->OnChange = [this](const void*) {
      if (FDecoding) return;
      FTextAttribsDirty = true;
      NotifyEntityDataChange(this);
    };
  }
  FDecodedText->Clear();
  TGLTextACTextParser parser(manager);
  parser.Parse(std::string_view(FTextStr), FTextHeight, FDecodedText.get());
  FDecoding = false;
  // Measuring is left to the next DoRender; here the old measures are only marked as outdated.
  FTextAttribsDirty = true;
}

// The setters inherited from TText_ reach the parser through this override. Changes made directly
// to the decoded lines are lost, as they are rebuilt from FTextStr.
void TMText_::NotifyChange(const void* aSender) {
  TText_::NotifyChange(aSender);
  Decode();
}

void TMText_::Alignment(TGLTextAdjust& aAdjust) const {
  if (FFlag71 < 1 || FFlag71 > 9) return;
  // The nine values form a grid read row by row from the top left: 6 gives row 1 and column 2, the
  // right end of the middle row. Values outside 1 to 9 leave aAdjust as passed in.
  const int row = (FFlag71 - 1) / 3, column = (FFlag71 - 1) % 3;
  static constexpr TGLTextVertAdjust Rows[] = {TGLTextVertAdjust::vaTop, TGLTextVertAdjust::vaCenter,
                                               TGLTextVertAdjust::vaBottom};
  static constexpr TGLTextHorzAdjust Columns[] = {TGLTextHorzAdjust::haLeft, TGLTextHorzAdjust::haCenter,
                                                  TGLTextHorzAdjust::haRight};
  aAdjust.SetVert(Rows[row]);
  aAdjust.SetHorz(Columns[column]);
}

namespace {

// Calls aVisit with the metrics and the height of every character of the line that has glyph
// data, the runs prepared for measuring first.
template <class Visit>
void ForEachLineGlyph(const TGLTextItemList& aLine, Visit aVisit) {
  for (int r = 0; r < aLine.Count(); ++r) {
    TGLTextItem& run = *aLine.GetItem(r);
    // Must come before the entry is read, since a run may not have one yet; a run that still has
    // none is skipped and adds no size.
    run.PrepareMetrics();
    if (run.TextFontEntry() == nullptr) continue;
    const double h = run.TextDescription().TextHeight();
    for (const char32_t code : run.Codes())
      if (const TGlyphData* g = run.TextFontEntry()->Find(code)) aVisit(g->GlyphMetricsFloat, h);
  }
}

}  // namespace

double TMText_::GetLineAscent(const TGLTextItemList& aLine) const {
  double result = 0.0;
  ForEachLineGlyph(aLine, [&result](const TGlyphMetricsFloat& m, double h) {
    // Glyph metrics are for a text height of 1, so each is scaled by the height of its run: a top
    // at 0.7 in a run 10 high counts 7. A line without glyphs gives 0.
    result = std::max(result, m.gmfptGlyphOriginY * h);
  });
  return result;
}

double TMText_::GetLineWidth(const TGLTextItemList& aLine) const {
  double result = 0.0;
  ForEachLineGlyph(aLine, [&result](const TGlyphMetricsFloat& m, double h) { result += m.gmfCellIncX * h; });
  return result;
}

double TMText_::GetLineDescent(const TGLTextItemList& aLine) const {
  double result = 0.0;
  ForEachLineGlyph(aLine, [&result](const TGlyphMetricsFloat& m, double h) {
    // The result is 0 or negative: a top at 0.7 and a box 0.9 high in a run of height 10 give -2.
    result = std::min(result, (m.gmfptGlyphOriginY - m.gmfBlackBoxY) * h);
  });
  return result;
}

double TMText_::GetLineDepth(const TGLTextItemList& aLine) const {
  double result = 0.0;
  for (int r = 0; r < aLine.Count(); ++r) result = std::max(result, static_cast<double>(aLine.GetItem(r)->Extrusion()));
  return result;
}

void TMText_::UpdateTextAttributes() {
  const int n = FDecodedText->Count();
  if (n < 1) return;
  TGLTextBlackBox box;
  for (int l = 0; l < n; ++l) {
    box.Width = std::max(box.Width, GetLineWidth(*FDecodedText->GetItem(l)));
    box.Depth = std::max(box.Depth, GetLineDepth(*FDecodedText->GetItem(l)));
  }
  const double A1 = GetLineAscent(*FDecodedText->GetItem(0));
  const double Dn = GetLineDescent(*FDecodedText->GetItem(n - 1));
  // Ascent of the first line, then 5/3 of it for each further line, then the descent of the last
  // one. Three lines with A1 = 6 and Dn = -2 give 6 + 20 + 2 = 28.
  box.Height = A1 + (n - 1) * 5.0 / 3.0 * A1 - Dn;
  FTextAttributes.BlackBox = box;
}

void TMText_::ForceRebuildExtents() {
  // RebuildExtents only widens, so the old box has to go first. The flag is cleared here as well,
  // because RebuildExtents returns early when there are no lines.
  ResetExtents();
  RebuildExtents();
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TMText_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                       const TParentDrawStates& aParentDrawStates) {
  // BuildList places the lines by the stored block size, so outdated measures have to be renewed
  // before the base class renders.
  if (FDecodedText->Count() > 0 && FTextAttribsDirty) {
    UpdateTextAttributes();
    FTextAttribsDirty = false;
  }
  // Runs keep entries they hold for this context: giving them back every frame would compile
  // their glyph lists again.
  FDecodedText->PrepareAll(TGLTextItem::ListContext(rci));
  TText_::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
}

void TMText_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  TGLTextAdjust adjust;
  Alignment(adjust);
  FLineSpace->SetSpaceStyle(TGLTextLineSpaceStyle::lssAsDefinied);
  // Any value other than 1 or 2 keeps the spacing type that was set before.
  if (FFlag73 == 1) FLineSpace->SetSpaceType(TGLTextLineSpaceType::lstMinimum);
  if (FFlag73 == 2) FLineSpace->SetSpaceType(TGLTextLineSpaceType::lstExact);
  FLineSpace->SetSpaceValue(FFlag_44);
  const int n = FDecodedText->Count();
  if (n > 0) {
    const TGLTextBlackBox& box = FTextAttributes.BlackBox;
    gl.Rotatef(static_cast<float>(FAngle), 0.0f, 0.0f, 1.0f);
    // These shifts bring the chosen point of the block to the insertion point, with the top edge
    // as y = 0 before them. A block 40 wide and 28 high, centred both ways, moves by (-20, 14).
    if (adjust.Horz() == TGLTextHorzAdjust::haCenter) gl.Translatef(static_cast<float>(-box.Width / 2), 0.0f, 0.0f);
    if (adjust.Horz() == TGLTextHorzAdjust::haRight) gl.Translatef(static_cast<float>(-box.Width), 0.0f, 0.0f);
    if (adjust.Vert() == TGLTextVertAdjust::vaBottom) gl.Translatef(0.0f, static_cast<float>(std::fabs(box.Height)), 0.0f);
    if (adjust.Vert() == TGLTextVertAdjust::vaCenter) gl.Translatef(0.0f, static_cast<float>(box.Height / 2), 0.0f);
    const double A1 = GetLineAscent(*FDecodedText->GetItem(0));
    // Goes from the top edge down to the baseline of the first line, where glyphs are drawn from.
    gl.Translatef(0.0f, static_cast<float>(-A1), 0.0f);
    gl.PushMatrix();
    for (int l = 0; l < n; ++l) {
      const TGLTextItemList& line = *FDecodedText->GetItem(l);
      gl.PushMatrix();
      // The space this line leaves in the block goes wholly to the left of right-aligned text and
      // half of it for centred text: width 40 and a line of 30 give 10 or 5.
      double d = box.Width - GetLineWidth(line);
      if (adjust.Horz() == TGLTextHorzAdjust::haCenter)
        d /= 2.0;
      else if (adjust.Horz() != TGLTextHorzAdjust::haRight)
        d = 0.0;
      if (d > 0.0) gl.Translatef(static_cast<float>(d), 0.0f, 0.0f);
      // The run advances below pile up on this matrix; popping it brings the next line back to the
      // left edge.
      gl.PushMatrix();
      for (int r = 0; r < line.Count(); ++r) {
        TGLTextItem& run = *line.GetItem(r);
        const double h = run.TextDescription().TextHeight();
        gl.PushMatrix();
        // Runs are drawn at height 1 and scaled one by one, so heights can differ within a line.
        // The scale is popped before the advance, which is why the advance is multiplied by h
        // itself.
        gl.Scalef(static_cast<float>(h), static_cast<float>(h), 1.0f);
        run.BuildList(rci);
        gl.PopMatrix();
        double advance = 0.0;
        // Characters without glyph data are skipped just as in GetLineWidth, so the drawn line is
        // as wide as the measured one.
        if (const TFontEntry* entry = run.TextFontEntry())
          for (const char32_t code : run.Codes())
            if (const TGlyphData* g = entry->Find(code)) advance += g->GlyphMetricsFloat.gmfCellIncX;
        gl.Translatef(static_cast<float>(advance * h), 0.0f, 0.0f);
      }
      gl.PopMatrix();
      gl.PopMatrix();
      // Applied outside the matrices of the line, so the steps add up from line to line. With A1 =
      // 6 and a factor of 1 each line sits 10 lower; the first line's ascent sets the step for all
      // lines.
      gl.Translatef(0.0f, static_cast<float>(-(A1 * 5.0 / 3.0 * FFlag_44)), 0.0f);
    }
    gl.PopMatrix();
  }
  gl.PopMatrix();
}

void TMText_::RebuildExtents() {
  // Without lines both the extents and the dirty flag stay as they are.
  if (FDecodedText->Count() < 1) return;
  TGLTextAdjust adjust;
  Alignment(adjust);
  TAffineVector mx{-2147483647.0f, -2147483647.0f, -2147483647.0f};
  TAffineVector mn{2147483647.0f, 2147483647.0f, 2147483647.0f};
  // The extents are measured from the string itself, so they do not depend on an earlier
  // rendering. FAngle is in degrees and is passed in radians with the sign reversed.
  GetGLTextExtents(mx, mn, &adjust, FontManager(), FTextStr, FFlag_44, 0, 0, 1.0, -FAngle * TextPi / 180.0,
                   FTextHeight);
  const TPoint3D hi{mx[0] + Fp1.x, mx[1] + Fp1.y, mx[2] + Fp1.z};
  const TPoint3D lo{mn[0] + Fp1.x, mn[1] + Fp1.y, mn[2] + Fp1.z};
  // The corners run around the box from the upper left through the lower left, lower right and
  // upper right. IsTouchRect3D joins neighbours into edges, so this order has to stay.
  FExtentPoints = {TPoint3D(lo.x, hi.y, hi.z).FromOcsToWcs(FExtrusion), TPoint3D(lo.x, lo.y, hi.z).FromOcsToWcs(FExtrusion),
                   TPoint3D(hi.x, lo.y, hi.z).FromOcsToWcs(FExtrusion), TPoint3D(hi.x, hi.y, hi.z).FromOcsToWcs(FExtrusion)};
  for (const TPoint3D& p : FExtentPoints) WidenExtents(p);
  RemoveOption(TEntityOption::eoExtentsDirty);
}

void TMText_::Assign(const TGLQJXSceneObject& aSource) {
  if (const auto* source = dynamic_cast<const TMText_*>(&aSource)) {
    FFlag_42 = source->FFlag_42;
    FFlag_43 = source->FFlag_43;
    FFlag_44 = source->FFlag_44;
  }
  TText_::Assign(aSource);
  // The base class writes the fields directly, so the copied string still has to be parsed; this
  // must follow the copying.
  NotifyChange(this);
}

bool TMText_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  // Without this check an empty corner list would pass the loop and count as inside.
  if (FExtentPoints.empty() || !FangContext.map_fn) return false;
  const Matrix m = FangContext.OCS ? *FangContext.OCS : IdentityMatrix;
  for (const TPoint3D& p : FExtentPoints)
    if (!TextStrictlyInside(FangContext.map_fn(p, &m), RectP1, RectP2)) return false;
  return true;
}

void TMText_::Move_(const TPoint3D& Relativ_dPoint) {
  // Fp1 is in the object's own system but the displacement is in world coordinates, so the sum is
  // formed in world coordinates and converted back. With an extrusion of (0,0,-1) the x axis is
  // reversed, and a plain addition would move the text the wrong way. The alignment point stays,
  // as it is a direction here.
  const TPoint3D world = Fp1.FromOcsToWcs(FExtrusion) + Relativ_dPoint;
  SetP1(world.FromWcsToOcs(FExtrusion));
  NotifyChange(this);
}

// ---- builders ----

TText_* AddText(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TextStyleName_,
                double TextHeight_, double XScale_, double ObliqueAngle_, std::uint8_t Flag71_,
                std::uint8_t HorAlign_, std::uint8_t Flag73_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // The entity belongs to the list from here on, and the caller gets a pointer for further access
  // only.
  return static_cast<TText_*>(aList.AddEntity(std::make_unique<TText_>(
      LineWidth_, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_, P1_, AlignmentPoint_, Text_,
      TextStyleName_, TextHeight_, XScale_, ObliqueAngle_, Flag71_, HorAlign_, Flag73_, colIndex, layerID,
      linetypeID, &aList, EntityKindText, handle)));
}

TMText_* AddMText(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                  const TPoint3D& AlignmentPoint_, const std::string& Text_, const std::string& TextStyleName_,
                  double TextHeight_, double XScale_, double Flag42_, double Flag43_, double Flag44_,
                  double ObliqueAngle_, std::uint8_t Flag71_, std::uint8_t HorAlign_, std::uint8_t Flag73_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Flag44_ becomes the factor of the line step in BuildList, so 0 would draw all lines on top of
  // each other.
  return static_cast<TMText_*>(aList.AddEntity(std::make_unique<TMText_>(
      LineWidth_, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_, P1_, AlignmentPoint_, Text_,
      TextStyleName_, TextHeight_, XScale_, Flag42_, Flag43_, Flag44_, ObliqueAngle_, Flag71_, HorAlign_, Flag73_,
      colIndex, layerID, linetypeID, &aList, EntityKindMText, handle)));
}

void RegisterTextEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindText, "TText_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    // Height and x scale of 0 are allowed: BuildList then leaves out the scaling concerned.
    return std::make_unique<TText_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, ZeroPoint3D, "", "", 0.0, 0.0, 0.0,
                                    0, 0, 0, 0, 0, 0, aList, EntityKindText, "");
  });
  aRegistry.Register(EntityKindMText, "TMText_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    // Unlike the other values, the line step factor starts at 1 and the attachment at 1, the upper
    // left, so new text has a normal line distance.
    return std::make_unique<TMText_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, ZeroPoint3D, "", "", 0.0, 0.0,
                                     0.0, 0.0, 1.0, 0.0, 1, 0, 0, 0, 0, 0, aList, EntityKindMText, "");
  });
}

}  // namespace korvant
