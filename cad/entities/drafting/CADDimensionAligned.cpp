/*
 * Builds the drawing of an aligned dimension, whose line runs parallel to the segment P2-P3
 * through the line definition point. BuildDimension creates and measures the text, lets GetFit
 * decide what stays between the extension lines, derives the text point from two offsets, and then
 * adds points, extension lines, arrowheads, dimension lines and text frame to the block. The steps
 * share FTextFramePoints, FTextPoint and the break flag, so their order matters. Geometry is
 * worked out in object coordinates, and the block is drawn under the dimension's matrix. The rest
 * covers extents while the block is empty, snapping, and creating and registering the aligned and
 * linear classes.
 */
#include "cad/entities/drafting/CADDimensionAligned.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/drafting/CADDimensionLinear.h"
#include "cad/entities/drafting/CADInsert.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADIntersections.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"

namespace korvant {

namespace {

constexpr double AlignedDegToRad = std::numbers::pi / 180.0;
constexpr std::int32_t AlignedSnapBit = 64;

// Compares axis by axis with a fixed tolerance. The setters use it to skip needless rebuilds, and
// the direction methods use it to avoid normalizing a vector of zero length.
bool AlignedSamePoint(const TPoint3D& a, const TPoint3D& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 && std::fabs(a.z - b.z) <= 1e-10;
}

// Turns counterclockwise about the origin and leaves z alone, so a shape must be turned before it
// is moved to its place.
TPoint3D TurnZ(const TPoint3D& p, double aRad) {
  const double c = std::cos(aRad), s = std::sin(aRad);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Both bounds count as reversed. A direction of 135 degrees lies in this half, so text along it
// would read upside down until it is negated to 315.
bool InReversedHalf(double aDegrees) { return aDegrees >= 90.0 && aDegrees <= 270.0; }

// The quantities every layout rule uses, taken once per build.
struct TAlignedMetrics {
  // s is the scale; a, g2, g4 and q are already multiplied by it, while gap and asz are the raw
  // style values and gap keeps its sign. Multiplying a scaled one by s again would apply the scale
  // twice.
  double s, a, g2, g4, q, gap, asz;
};

TAlignedMetrics Metrics(const TCAD_DimStyle& st) {
  const double s = st.DIMSCALE();
  const double gap = st.DIMGAP();
  return {s,
          st.DIMASZ() * s,
          2.0 * std::fabs(gap) * s,
          4.0 * std::fabs(gap) * s,
          gap > 0 ? (st.DIMTXT() / 2.0 + gap) * s : (st.DIMTXT() / 2.0 + 2.0 * std::fabs(gap)) * s,
          gap,
          st.DIMASZ()};
}

}  // namespace

TDimensionAligned_::TDimensionAligned_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                       std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                       const std::string& Entityhandle)
    : TDimension_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_, Entityhandle) {}

// Reports the change without going through DefinitionChanged, unlike the setters of P2 and P3:
// none of the build steps below reads this point.
void TDimensionAligned_::SetCloneInsertionPoint(const TPoint3D& aValue) {
  if (AlignedSamePoint(aValue, Fcloneinspt)) return;
  Fcloneinspt = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

// A move within the tolerance is dropped entirely, so the old value stays and no rebuild is asked
// for. The new value must be stored before DefinitionChanged notifies others.
void TDimensionAligned_::SetP2(const TPoint3D& aValue) {
  if (AlignedSamePoint(aValue, Fp2)) return;
  Fp2 = aValue;
  DefinitionChanged();
}

void TDimensionAligned_::SetP3(const TPoint3D& aValue) {
  if (AlignedSamePoint(aValue, Fp3)) return;
  Fp3 = aValue;
  DefinitionChanged();
}

// The full 3D distance, z included: P2 (0,0,0) and P3 (30,40,0) give 50. The fit and offset rules
// compare against this length, while the text shows DisplayedMeasurement.
double TDimensionAligned_::GetActualMeasurement() const { return (Fp3 - Fp2).VectorLength(); }

// Unit vector from P2 to P3. Coinciding points have no direction, so the X axis stands in and the
// later steps still get a usable vector.
TPoint3D TDimensionAligned_::GetDimensionDirection() const {
  return AlignedSamePoint(Fp2, Fp3) ? UnitX3D : (Fp3 - Fp2).Normalize();
}

// Unit vector from P3 towards the dimension line, on whichever side that lies. When the line
// passes through P3 itself, the dimension direction turned by 90 degrees takes its place: (1,0)
// gives (0,1).
TPoint3D TDimensionAligned_::GetExtensionDirection() const {
  if (AlignedSamePoint(Flinedefpt, Fp3)) {
    const TPoint3D d = GetDimensionDirection();
    return {-d.y, d.x, d.z};
  }
  return (Flinedefpt - Fp3).Normalize();
}

// The dimension line's end over P2, found by shifting the line definition point by P2 - P3. With
// P2 (0,0), P3 (10,0) and the definition point at (10,5) it is (0,5), so the line is as long as
// the measured segment.
TPoint3D TDimensionAligned_::FirstEnd() const { return Flinedefpt - Fp3 + Fp2; }
TPoint3D TDimensionAligned_::SecondEnd() const { return Flinedefpt; }

// The dimension's own text angle wins and is taken as it is. Otherwise the text follows the
// extension lines for DIMJUST 3 and 4 and the dimension line for the rest, negated in the reversed
// half: a line running at 180 degrees gets text at 0.
TPoint3D TDimensionAligned_::GetTextDirection(const TCAD_DimStyle& Style) const {
  if (FTextAngle != 0.0) return {std::cos(FTextAngle), std::sin(FTextAngle), 0.0};
  const TPoint3D v = Style.DIMJUST() == 3 || Style.DIMJUST() == 4 ? GetExtensionDirection() : GetDimensionDirection();
  return InReversedHalf(VectorAngleXY(v)) ? v * -1.0 : v;
}

// The corners are laid around the origin in the order top left, bottom left, bottom right, top
// right, seen in the text's own direction; FrameBreakPoints picks the frame's sides by these
// indices. Width 10, height 2.5 and gap 0.625 give half sizes 5.625 and 1.875. BuildDimension
// moves the corners to the text point later.
void TDimensionAligned_::BuildTextFrame(const TCAD_DimStyle& Style, double TextWidth) {
  const double h = Style.DIMTXT() * Style.DIMSCALE();
  const double g = std::fabs(Style.DIMGAP() * Style.DIMSCALE());
  const double turn = VectorAngleXY(GetTextDirection(Style)) * AlignedDegToRad;
  const double x = TextWidth / 2.0 + g, y = h / 2.0 + g;
  FTextFramePoints = {TurnZ({-x, y, 0.0}, turn), TurnZ({-x, -y, 0.0}, turn), TurnZ({x, -y, 0.0}, turn),
                      TurnZ({x, y, 0.0}, turn)};
}

// ArrowLength is the room both ends need together between the extension lines. With an arrow size
// of 2.5, two arrows need 5, and with DIMSAH 1 one arrow and one tick need 2.5. A nonzero DIMTSZ
// overrides the arrow blocks: both ends become ticks, yet the room of two arrows is still
// reserved.
TDimArrowInfo TDimensionAligned_::GetArrowInfo(const TCAD_DimStyle& Style) const {
  TDimArrowInfo info;
  const double a = Style.DIMASZ() * Style.DIMSCALE();
  if (Style.DIMTSZ() != 0.0) return {2.0 * a, true, true};
  if (Style.DIMSAH() == 1) {
    info.FirstIsTick = !IsArrowBlock(Style.DIMBLK1());
    info.SecondIsTick = !IsArrowBlock(Style.DIMBLK2());
    info.ArrowLength = (info.FirstIsTick ? 0.0 : a) + (info.SecondIsTick ? 0.0 : a);
  } else if (IsArrowBlock(Style.DIMBLK())) {
    info.ArrowLength = 2.0 * a;
  } else {
    info.FirstIsTick = info.SecondIsTick = true;
  }
  return info;
}

// Decides from the text width w and the arrow room L what moves outside. The test is strict, so a
// length that matches exactly still fits. BreakAtText is only ever raised here, so the caller has
// to start it at false.
TDimFit TDimensionAligned_::GetFit(const TCAD_DimStyle& Style, bool& BreakAtText, double w, double L) const {
  const TAlignedMetrics k = Metrics(Style);
  const double M = GetActualMeasurement();
  const auto misfit = [M](double x) { return M < x; };
  TDimFit f;
  const auto both = [&f]() { f.ArrowsOutside = f.TextOutside = true; };
  const double lo = std::min(w, L), hi = std::max(w, L);
  // With DIMTIX 1 the text stays between the extension lines whatever its width; only the arrows
  // can move out.
  if (Style.DIMTIX() == 1) {
    if (Style.DIMTAD() == 1) {
      f.ArrowsOutside = misfit(w + k.g2);
    } else {
      BreakAtText = true;
      f.ArrowsOutside = misfit(w + L + k.g2);
    }
    return f;
  }
  // Text above the line shares its length with the arrows, so the larger of the two has to fit,
  // not their sum. With w = 12, L = 5 and g2 = 1.25 the limits are 13.25 and 6.25: at a
  // measurement of 10, mode 0 moves both out, mode 1 only the arrows, modes 2 and 3 only the text.
  if (Style.DIMTAD() == 1) {
    switch (Style.DIMATFIT()) {
      case 0:  // both out when the larger does not fit
        if (misfit(hi + k.g2)) both();
        break;
      case 1:  // arrows out first
        if (misfit(hi + k.g2)) f.ArrowsOutside = true;
        if (misfit(lo + k.g2)) both();
        break;
      case 2:  // text out first
        if (misfit(hi + k.g2)) f.TextOutside = true;
        if (misfit(lo + k.g2)) both();
        break;
      case 3:  // the larger goes out first
        if (w == L) {
          if (misfit(w + k.g2)) both();
        } else {
          if (misfit(hi + k.g2)) (L > w ? f.ArrowsOutside : f.TextOutside) = true;
          if (misfit(lo + k.g2)) both();
        }
        break;
      default:
        break;
    }
    return f;
  }
  // From here on the text interrupts the line, so text and arrows lie one after the other and need
  // the sum of their widths plus four gaps.
  BreakAtText = true;
  switch (Style.DIMATFIT()) {
    case 0:
      if (misfit(w + L + k.g4)) both();
      break;
    case 1:
      if (misfit(w + L + k.g4)) f.ArrowsOutside = true;
      if (misfit(w + k.g2)) both();
      break;
    case 2:
      if (misfit(w + L + k.g4)) f.TextOutside = true;
      if (misfit(L + k.g2)) both();
      break;
    case 3:
      if (w == L) {
        if (misfit(w + L + k.g4)) both();
      } else if (misfit(w + L + k.g4)) {
        // The smaller of the two goes out first, and comes back if the larger has to leave as well
        // and it fits alone. With w = 12, L = 5, g2 = 1.25 and g4 = 2.5: at 18 only the arrows are
        // outside, since 18 < 19.5; at 10 the text leaves (10 < 13.25) and the arrows return (10
        // >= 6.25); at 5 both are out.
        if (L < w) {
          f.ArrowsOutside = true;
          if (misfit(w + k.g2)) {
            f.TextOutside = true;
            if (!misfit(L + k.g2)) f.ArrowsOutside = false;
          }
        } else {
          f.TextOutside = true;
          if (misfit(L + k.g2)) {
            f.ArrowsOutside = true;
            if (!misfit(w + k.g2)) f.TextOutside = false;
          }
        }
      }
      break;
    default:
      break;
  }
  return f;
}

// The result is measured from SecondEnd back towards FirstEnd: 0 is the end over P3, the
// measurement M is the end over P2, a negative value lies beyond the first and a value above M
// beyond the second.
double TDimensionAligned_::GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& BreakAtText, const TDimFit& Fit,
                                              double w, const TDimArrowInfo& Arrows) const {
  const TAlignedMetrics k = Metrics(Style);
  const double M = GetActualMeasurement();
  const int just = Style.DIMJUST();
  if ((just == 3 || just == 4) && FTextAngle != 0.0) {
    BreakAtText = true;
    return 0.0;
  }
  // Clearance between an extension line and the near edge of text outside. With arrow size 2.5,
  // gap 0.625 and scale 1 it is 3.125 while the arrows are inside, 0.625 for two ticks outside,
  // and 5.625 for outside arrows, which need room for the head and a tail as long again.
  const double x = !Fit.ArrowsOutside ? std::fabs((k.gap + k.asz) * k.s)
                   : (Arrows.FirstIsTick && Arrows.SecondIsTick) ? std::fabs(k.gap * k.s)
                                                                 : std::fabs((2.0 * k.asz + k.gap) * k.s);
  // Text that should sit next to one extension line is centred instead when arrows, text and two
  // gaps do not fit between the lines.
  const bool crowded = M < w + Arrows.ArrowLength + k.g2;
  const double beside = w / 2.0 + (std::fabs(k.gap) + k.asz) * k.s;
  // One row per DIMJUST: {text between the extension lines, text outside}.
  double tick = 0.0;
  // With an arrow at one end only, the text is centred in the span that arrow leaves free, half an
  // arrow closer to the tick.
  if (Arrows.FirstIsTick && !Arrows.SecondIsTick) tick = k.a / 2.0;
  if (Arrows.SecondIsTick && !Arrows.FirstIsTick) tick = -k.a / 2.0;
  const double table[5][2] = {
      {M / 2.0 + tick, -(w / 2.0 + x)},             // 0 centred
      {crowded ? M / 2.0 : M - beside, M + (w / 2.0 + x)},  // 1 next to the first extension line
      {crowded ? M / 2.0 : beside, -(w / 2.0 + x)},          // 2 next to the second
      {M + k.q, M + k.q},                                    // 3 along the first extension line
      {k.q, k.q},                                            // 4 along the second
  };
  // The range check has to come before the table access, as DIMJUST serves as the row index. For 3
  // and 4 both columns are equal, because text along an extension line does not depend on the fit.
  if (just < 0 || just > 4) return 0.0;
  return table[just][Fit.TextOutside ? 1 : 0];
}

// Offset of the text centre from the dimension line. Text along an extension line and text with
// its own angle stay centred at the line's level, the latter breaking it.
double TDimensionAligned_::GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& BreakAtText,
                                               const TDimFit& /*Fit*/) const {
  const TAlignedMetrics k = Metrics(Style);
  if (Style.DIMJUST() == 3 || Style.DIMJUST() == 4) return 0.0;
  if (FTextAngle != 0.0) {
    BreakAtText = true;
    return 0.0;
  }
  if (Style.DIMTAD() == 1) return InReversedHalf(VectorAngleXY(GetDimensionDirection())) ? -k.q : k.q;
  // DIMTVP counts in text heights: 0.5 with height 2.5 and scale 1 gives 1.25, where the text's
  // edge just meets the line. From 0.7 on, at least 0.2 heights remain between edge and line, so
  // it need not be broken.
  if (std::fabs(Style.DIMTVP()) < 0.7) BreakAtText = true;
  return Style.DIMTVP() * Style.DIMTXT() * k.s;
}

// Goes back from SecondEnd by Along and sideways by Across. With the end at (10,5), direction
// (1,0), Along 5 and Across 1.875 the centre is (5,6.875). A downward extension direction is
// negated first, so a positive Across leads upwards also for a dimension line below its points.
TPoint3D TDimensionAligned_::GetTextPoint(const TDimTextPlacement& Placement, const TDimFit& /*Fit*/) const {
  const TPoint3D n = GetExtensionDirection();
  const TPoint3D m = n.y > 0 ? n : n * -1.0;
  return SecondEnd() - GetDimensionDirection() * Placement.Along + m * Placement.Across;
}

// Width of the frame projected on the dimension line, taken as the largest difference between two
// corners. Being differences, they give the same result before and after the frame is moved;
// without corners it is 0.
double TDimensionAligned_::GetTextExtentAlong() const {
  const TPoint3D d = GetDimensionDirection();
  double extent = 0.0;
  for (const TPoint3D& a : FTextFramePoints)
    for (const TPoint3D& b : FTextFramePoints) extent = std::max(extent, std::fabs((a - b).Dot(d)));
  return extent;
}

// Leaves Across out, since the ends of the text are needed on the dimension line itself even when
// the text sits above it.
TPoint3D TDimensionAligned_::TextCentreOnLine(const TCAD_DimStyle& /*Style*/, const TDimTextPlacement& Placement,
                                              const TDimFit& /*Fit*/) const {
  return SecondEnd() - GetDimensionDirection() * Placement.Along;
}

// Gives a block entity the dimension's layer and lighting state and the colour from the style.
// Each entity the build adds passes through here, so the block follows the dimension's own
// settings.
void TDimensionAligned_::Dress(TCAD_Entity* aEntity, std::int16_t aColour) const {
  if (aEntity == nullptr) return;
  aEntity->SetColIndex(aColour);
  aEntity->SetLayerID(LayerID());
  aEntity->EnableLightning(!EntityOptions().Contains(TEntityOption::eoNoLightning));
}

// Block entities get the plain Z extrusion, because the dimension's matrix already turns the whole
// block when it is drawn.
void TDimensionAligned_::AddDimLine(TCAD_EntityList& aList, const TPoint3D& A, const TPoint3D& B,
                                    std::int16_t aColour) const {
  Dress(AddLine(aList, 1.0, 0, UnitZ3D, 0.0, A, B), aColour);
}

// Clears before looking up the style, so a build that finds no style leaves an empty block and not
// the previous drawing.
const TCAD_DimStyle* TDimensionAligned_::BeginBuild(TCAD_EntityList& aList) {
  aList.Clear();
  FTextFramePoints.clear();
  return GetDimStyle();
}

// The text comes first because the fit depends on its width. The frame, the fit and the two
// offsets then lead to the text point, and the lines come last because they break at the frame's
// final position. RunBuild does nothing without a block and clears the dirty mark either way.
void TDimensionAligned_::BuildDimension() {
  RunBuild([this](TCAD_EntityList& list) {
    const TCAD_DimStyle* style = BeginBuild(list);
    if (style == nullptr) return;
    const TCAD_DimStyle& st = *style;
    bool breakAtText = false;
    const TPoint3D dir = GetTextDirection(st);
    // A vertical position outside 0 ... 3 names no place for the text: lines and arrows only.
    const bool withText = st.DIMTAD() >= 0 && st.DIMTAD() <= 3;
    TMText_* text = nullptr;
    double w = 0.0;
    if (withText) {
      text = AddMText(list, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, Ftextmidpt, dir,
                      GetMeasurementText(st, DisplayedMeasurement()), "", st.DIMTXT() * st.DIMSCALE(), 0.0, 0.0, 0.0,
                      1.0, 0.0, 5, 0, 1);
      Dress(text, st.DIMCLRT());
      text->NotifyChange(text);
      w = FirstLineWidth(*text);
    }
    BuildTextFrame(st, w);
    // Turned text takes up a different length of the line than its own width, so w is replaced for
    // all later steps. For text 10 by 2.5 with gap 0.625, turned by 90 degrees over a horizontal
    // line, the frame projects to 3.75, and less two gaps w becomes 2.5. The frame must already
    // exist here, built from the true width.
    if (FTextAngle != 0.0) w = GetTextExtentAlong() - 2.0 * std::fabs(st.DIMGAP()) * st.DIMSCALE();
    const TDimArrowInfo arrows = GetArrowInfo(st);
    const TDimFit fit = GetFit(st, breakAtText, w, arrows.ArrowLength);
    TDimTextPlacement placement;
    placement.Along = GetTextOffsetAlong(st, breakAtText, fit, w, arrows);
    placement.Across = GetTextOffsetAcross(st, breakAtText, fit);
    const TPoint3D t = GetTextPoint(placement, fit);
    // FTextPoint stays in object coordinates for the build, while Ftextmidpt takes the world
    // position. It is assigned directly, as SetTextMidPoint would report a definition change in
    // the middle of the build.
    FTextPoint = t;
    Ftextmidpt = t.FromOcsToWcs(FExtrusion);
    if (text != nullptr) {
      text->SetP1(t);
      text->ForceRebuildExtents();
    }
    // Moves the frame from the origin to the text. This has to precede AddDimensionLines and
    // AddTextFrame, which take the corners as final.
    for (TPoint3D& corner : FTextFramePoints) corner = corner + t;
    // GetFit and the offset methods may have asked for a break although there is no text; without
    // this the line would get a gap around nothing.
    if (!withText) breakAtText = false;
    AddDefinitionPoints(list, st);
    AddExtensionLines(list, st);
    AddArrowheads(list, st, fit.ArrowsOutside);
    AddDimensionLines(list, st, placement, w, breakAtText, arrows, fit);
    AddTextFrame(list, st);
  });
}

void TDimensionAligned_::AddDefinitionPoints(TCAD_EntityList& aList, const TCAD_DimStyle& Style) {
  Dress(aList.AddPoint(1.0, 0, UnitZ3D, 0.0, 0.0, Fp2), Style.DIMCLRE());
  Dress(aList.AddPoint(1.0, 0, UnitZ3D, 0.0, 0.0, Fp3), Style.DIMCLRE());
}

void TDimensionAligned_::AddExtensionLines(TCAD_EntityList& aList, const TCAD_DimStyle& Style) {
  // n points from the measured points to the dimension line, so both distances work on either
  // side. With P3 (10,0), the line's end at (10,5), DIMEXO 0.625, DIMEXE 1.25 and scale 1 the
  // extension line runs from (10,0.625) to (10,6.25).
  const TPoint3D n = GetExtensionDirection();
  const TPoint3D exo = n * (Style.DIMEXO() * Style.DIMSCALE());
  const TPoint3D exe = n * (Style.DIMEXE() * Style.DIMSCALE());
  // DIMSE1 governs the line through P3, DIMSE2 the one through P2.
  if (Style.DIMSE1() != 1) AddDimLine(aList, Fp3 + exo, SecondEnd() + exe, Style.DIMCLRE());
  if (Style.DIMSE2() != 1) AddDimLine(aList, Fp2 + exo, FirstEnd() + exe, Style.DIMCLRE());
}

// A nonzero DIMTSZ draws strokes and ignores the arrow blocks; otherwise the handle "00" gives a
// filled triangle and any other handle an insert scaled by the arrow size. Number 1 means the end
// over P2 here, whereas DIMSE1 governs the line through P3.
void TDimensionAligned_::AddArrowheads(TCAD_EntityList& aList, const TCAD_DimStyle& Style, bool ArrowsOutside) {
  const double a = Style.DIMASZ() * Style.DIMSCALE();
  const TPoint3D d = GetDimensionDirection();
  const TPoint3D n = GetExtensionDirection();
  const TPoint3D out = d * a;
  const double alpha = VectorAngleXY(d);
  const TPoint3D e1 = FirstEnd(), e2 = SecondEnd();
  const std::int16_t colour = Style.DIMCLRD();
  struct TEnd {
    TPoint3D E;
    bool Skip;
    const std::string* Handle;
    double Rotation;  // degrees
    TPoint3D Base;
  };
  const bool separate = Style.DIMSAH() == 1;
  // The tip stays on the extension line in both cases. An inside arrow points outwards with its
  // base one arrow length towards the middle; an outside arrow is turned by 180 degrees with its
  // base beyond the end.
  const TEnd ends[2] = {
      {e1, Style.DIMSD1() == 1, separate ? &Style.DIMBLK1() : &Style.DIMBLK(), ArrowsOutside ? alpha : alpha + 180.0,
       ArrowsOutside ? e1 - out : e1 + out},
      {e2, Style.DIMSD2() == 1, separate ? &Style.DIMBLK2() : &Style.DIMBLK(), ArrowsOutside ? alpha + 180.0 : alpha,
       ArrowsOutside ? e2 + out : e2 - out},
  };
  for (const TEnd& end : ends) {
    if (end.Skip) continue;
    if (Style.DIMTSZ() != 0.0) {
      // Half the stroke's extent along each direction: DIMTSZ 2 at scale 1 gives t = 1, and the
      // stroke runs diagonally from one unit before the end to one unit past it.
      const double t = Style.DIMTSZ() * Style.DIMSCALE() / 2.0;
      const TPoint3D k = n * t + d * t;
      AddDimLine(aList, end.E - k, end.E + k, colour);
    } else if (*end.Handle != "00") {
      TCAD_BlockList* blocks = Document() != nullptr ? Document()->Blocks() : nullptr;
      const std::string name = blocks != nullptr ? blocks->GetBlockNameByHandle(*end.Handle) : std::string();
      Dress(AddInsert(aList, 1, 1.0, 0, UnitZ3D, 0.0, end.E, {a, a, a}, end.Rotation * AlignedDegToRad, 0.0, 0.0, 0,
                      1, 1, name),
            colour);
    } else {
      // The tip is passed twice, which makes the four-cornered solid a triangle. Its base is a
      // third of its length wide: 1 for an arrow of 3.
      const TPoint3D side = n * (a / 6.0);
      Dress(AddSolid(aList, 1, 1.0, 0, end.E, end.E, end.Base + side, end.Base - side, UnitZ3D, 0.0), colour);
    }
  }
}

void TDimensionAligned_::AddDimensionLines(TCAD_EntityList& aList, const TCAD_DimStyle& Style,
                                           const TDimTextPlacement& Placement, double w, bool BreakAtText,
                                           const TDimArrowInfo& Arrows, const TDimFit& Fit) {
  const double s = Style.DIMSCALE();
  const double a = Style.DIMASZ() * s;
  const TPoint3D d = GetDimensionDirection();
  const TPoint3D out = d * a;
  const TPoint3D E1 = FirstEnd(), E2 = SecondEnd();
  // E1 and E2 are the ends on the extension lines; e1 and e2 are where a line between inside
  // arrows starts. It stops at an arrow's base but runs right up to a tick.
  const TPoint3D e1 = Arrows.FirstIsTick ? E1 : E1 + out;
  const TPoint3D e2 = Arrows.SecondIsTick ? E2 : E2 - out;
  const TPoint3D C = TextCentreOnLine(Style, Placement, Fit);
  const bool sd1 = Style.DIMSD1() == 1, sd2 = Style.DIMSD2() == 1;
  const int just = Style.DIMJUST();
  const std::int16_t colour = Style.DIMCLRD();
  const auto line = [&](const TPoint3D& A, const TPoint3D& B) { AddDimLine(aList, A, B, colour); };

  // The break points: frame crossings of the line, or the text's ends along it.
  TPoint3D K1 = C - d * (w / 2.0), K2 = C + d * (w / 2.0);
  // A line the frame does not cross twice is drawn unbroken.
  if (BreakAtText) BreakAtText = FrameBreakPoints(Style, Fit, E1, E2, K1, K2);
  // With one half suppressed the line starts at the text's end on that side, so it still runs
  // along the whole text. With both suppressed nothing is drawn.
  const auto betweenUnbroken = [&]() {
    if (!sd1 && !sd2) line(e1, e2);
    else if (sd1 && !sd2) line(K1, e2);
    else if (!sd1 && sd2) line(e1, K2);
  };
  const bool oneSuppressed = sd1 != sd2;

  if (just == 3 || just == 4) {
    AddPiecesAlongExtension(aList, Style, Placement, w, Arrows, Fit);
  } else if (!Fit.TextOutside && !Fit.ArrowsOutside) {
    if (!BreakAtText) {
      betweenUnbroken();
    } else {
      if (!sd1) line(e1, K1);
      if (!sd2) line(K2, e2);
    }
  } else if (!Fit.TextOutside) {
    // With the arrows outside, the span between the extension lines stays empty unless DIMTOFL
    // asks for a line or exactly one half is suppressed.
    if (Style.DIMTOFL() == 1 || oneSuppressed) {
      if (BreakAtText) {
        line(E1, K1);
        line(K2, E2);
      } else {
        line(E1, E2);
      }
    }
    // The tail continues the outside arrow for one more arrow length: with E1 at (0,5) and size
    // 2.5 the head covers 0 to -2.5 and the tail -2.5 to -5. A tick gets a stub of the same length
    // inwards.
    if (!sd1) Arrows.FirstIsTick ? line(E1, E1 + out) : line(E1 - out, E1 - out * 2.0);
    if (!sd2) Arrows.SecondIsTick ? line(E2 - out, E2) : line(E2 + out, E2 + out * 2.0);
  } else {
    const TPoint3D dle = d * (Style.DIMDLE() * s);
    TPoint3D F1 = E1, F2 = E2;
    if (Fit.ArrowsOutside) {
      F1 = E1 - (Arrows.FirstIsTick ? dle : out);
      F2 = E2 + (Arrows.SecondIsTick ? dle : out);
    }
    // The end on the text's side runs on under the text.
    const bool underText = ProlongsUnderText();
    if (underText) {
      // Carries the line one gap past the text's far edge. With w = 10, gap 0.625 and arrow size
      // 2.5, G is 13.75; beside inside arrows the text starts at 3.125 and ends at 13.125. The
      // side chosen must match the outside column of GetTextOffsetAlong.
      const double G = w + (2.0 * Style.DIMGAP() + Style.DIMASZ()) * s;
      if (just == 1) F1 = F1 - d * G;
      else F2 = F2 + d * G;
    }
    // K1 and K2 are set crosswise so that an unbroken leg closes at the opposite extension line:
    // with DIMJUST 0 the leg starting at E2 ends at E1 and does not run on to the text.
    if (KeepsLineBetweenExtensionLines(Style)) {
      F1 = E1, F2 = E2;
      K1 = E2, K2 = E1;
    }
    // K1 is the crossing nearer to E1, which is the text's near edge when it sits beyond either
    // end, so a broken line stops before the text. An unbroken one goes to the far edge and
    // underlines it.
    const TPoint3D textEnd = BreakAtText ? K1 : (just == 1 ? K1 : K2);
    if (!Fit.ArrowsOutside) {
      if (BreakAtText) {
        just == 1 ? line(E1, K1) : line(K1, E2);
      } else {
        line(F1, E1);
        line(E2, underText ? F2 : K2);
      }
      betweenUnbroken();
    } else {
      if (Style.DIMTOFL() == 1 || oneSuppressed) line(E1, E2);
      // The leg to the text starts at the base of the arrow on that side, or at the extension line
      // for a tick or a suppressed half. The arrow on the other side gets only a tail of one arrow
      // length.
      if (!(sd1 && sd2)) {
        if (just == 1) {
          line(!Arrows.FirstIsTick && !sd1 ? E1 - out : E1, textEnd);
          if (!sd2 && !Arrows.SecondIsTick) line(F2, F2 + out);
        } else {
          line(!Arrows.SecondIsTick && !sd2 ? E2 + out : E2, textEnd);
          if (!sd1 && !Arrows.FirstIsTick) line(F1, F1 - out);
        }
      }
    }
  }
  // Runs after every branch, so the overshoot appears at both ends whatever the fit, the
  // justification or the suppressed halves.
  if (Style.DIMDLE() != 0.0) {
    const TPoint3D e = (E2 - E1).Normalize() * (Style.DIMDLE() * s);
    line(E2, E2 + e);
    line(E1, E1 - e);
  }
}

// Finds where the line enters and leaves the text frame. K1 and K2 are written only on success; on
// false they keep the text's ends along the line, which the caller goes on using for an unbroken
// line.
bool TDimensionAligned_::FrameBreakPoints(const TCAD_DimStyle& Style, const TDimFit& Fit, const TPoint3D& E1,
                                          const TPoint3D& E2, TPoint3D& K1, TPoint3D& K2) const {
  if (FTextFramePoints.size() != 4) return false;
  const TPoint3D d = GetDimensionDirection();
  TPoint3D S1 = E1, S2 = E2;
  // Outside text is not reached by the line between the ends. For a measurement of 10 and a text
  // centre 8 beyond the end, X is 2 * (10 + 8) = 36, and the line is prolonged by that much on
  // both sides.
  if (Fit.TextOutside) {
    // The line prolonged far enough to reach a text outside the extension lines.
    const double X =
        2.0 * (GetActualMeasurement() + (FTextPoint - (Style.DIMJUST() == 1 ? E1 : E2)).VectorLength());
    S1 = E1 - d * X;
    S2 = E2 + d * X;
  }
  const bool bounded = !UnboundedFrameCrossings(Fit);
  const std::vector<TPoint3D>& f = FTextFramePoints;
  const auto cross = [&](int i, int j, TPoint3D& X) {
    return LineLineIntersection3D(S1, S2, f[i], f[j], X, bounded, 1e-10);
  };
  TPoint3D first, second;  // top and bottom, else left and right
  bool topBottom = true;
  // Both crossings must lie on opposite sides of the frame. A line parallel to the text misses top
  // and bottom and is found at left and right; one that cuts only a corner meets neither pair
  // twice and is left unbroken.
  if (!(cross(0, 3, first) && cross(2, 1, second))) {
    topBottom = false;
    if (!(cross(1, 0, first) && cross(3, 2, second))) return false;
  }
  OrderFrameCrossings(Style, Fit, topBottom, first, second, K1, K2);
  return true;
}

void TDimensionAligned_::OrderFrameCrossings(const TCAD_DimStyle& /*Style*/, const TDimFit& /*Fit*/,
                                             bool /*TopBottom*/, const TPoint3D& First, const TPoint3D& Second,
                                             TPoint3D& K1, TPoint3D& K2) const {
  // Sorts by distance from FirstEnd, so that K1 ends the piece coming from E1 and K2 starts the
  // one to E2. Swapped points would make the two pieces run through the text.
  const TPoint3D E1 = FirstEnd();
  const bool swap = (Second - E1).VectorLength() < (First - E1).VectorLength();
  K1 = swap ? Second : First;
  K2 = swap ? First : Second;
}

// For text along an extension line the dimension line needs no gap. Instead the extension line on
// the text's side is carried on to the text's far end; the text is centred at the dimension line's
// level, so that end is w / 2 away.
void TDimensionAligned_::AddPiecesAlongExtension(TCAD_EntityList& aList, const TCAD_DimStyle& Style,
                                                 const TDimTextPlacement& Placement, double w,
                                                 const TDimArrowInfo& Arrows, const TDimFit& /*Fit*/) {
  const TPoint3D out = GetDimensionDirection() * (Style.DIMASZ() * Style.DIMSCALE());
  const TPoint3D n = GetExtensionDirection();
  const TPoint3D E1 = FirstEnd(), E2 = SecondEnd();
  AddDimLine(aList, Arrows.FirstIsTick ? E1 : E1 + out, Arrows.SecondIsTick ? E2 : E2 - out, Style.DIMCLRD());
  const TPoint3D D = Style.DIMJUST() == 3 ? E1 : E2;
  AddDimLine(aList, D + n * Style.DIMEXE(), D + n * (w / 2.0 + Placement.Across), Style.DIMCLRE());
}

void TDimensionAligned_::AddTextFrame(TCAD_EntityList& aList, const TCAD_DimStyle& Style) {
  // The sign of DIMGAP is the switch: negative draws the frame, while the spacing elsewhere uses
  // the absolute value. The corner count guards against a frame that was not built.
  if (Style.DIMGAP() >= 0.0 || FTextFramePoints.size() != 4) return;
  Dress(AddLWPolyLine(aList, 1.0, 0, UnitZ3D, 0.0, FTextFramePoints, {}, 0.0, 0.0, 1), Style.DIMCLRE());
}

// The base answers from the block's entities. While there is no block or it is still empty, the
// definition points give a box, so the dimension has extents before its first build.
void TDimensionAligned_::RebuildExtents() {
  TCAD_Block* block = Block();
  if (block != nullptr && block->EntityList().Count() > 0) {
    TDimension_::RebuildExtents();
    return;
  }
  ExtentsFromDefinition({});
}

void TDimensionAligned_::ExtentsFromDefinition(const std::vector<TPoint3D>& aMore) {
  // The box starts inside out, so the first point sets both corners.
  TPoint3D bMax{CadMinInt, CadMinInt, CadMinInt};
  TPoint3D bMin{CadMaxInt, CadMaxInt, CadMaxInt};
  const auto widen = [&](const TPoint3D& p) {
    bMax = {std::max(bMax.x, p.x), std::max(bMax.y, p.y), std::max(bMax.z, p.z)};
    bMin = {std::min(bMin.x, p.x), std::min(bMin.y, p.y), std::min(bMin.z, p.z)};
  };
  // The box lies in object coordinates; the text point is kept in world coordinates.
  for (const TPoint3D& p : {Fp2, Fp3, Flinedefpt, Ftextmidpt.FromWcsToOcs(FExtrusion)}) widen(p);
  for (const TPoint3D& p : aMore) widen(p);
  // The box is widened in world coordinates by its transformed corners, as turning only its
  // minimum and maximum would not enclose a tilted box. Only then is the dirty mark removed.
  for (const TPoint3D& p : GetTransformedBoxCorners(bMax, bMin, OCS_WCS())) WidenExtents(p);
  RemoveOption(TEntityOption::eoExtentsDirty);
}

// Works in two stages: a hit in the square around the cursor puts the dimension on the pick list,
// and only then are its points tried for snapping, if the snap bit is set in OSMode. A
// Fangrectwidth of 10 gives a square reaching 5 to each side.
void TDimensionAligned_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const int r = FCI.Fangrectwidth / 2;
  if (!IsTouchRect3D(FCI, {P_.X - r, P_.Y + r}, {P_.X + r, P_.Y - r})) return;
  if (FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
  ICADDocument* document = Document();
  if (document == nullptr || (document->Globals().OSMode & AlignedSnapBit) == 0 || !FCI.map_fn) return;
  const Matrix own = OCS_WCS();
  const Matrix combined = CombinedMatrix(FCI);
  const bool inBlock = ParentEntityList() != nullptr && ParentEntityList()->ListType() == TEntityListType::eltBlock;
  // A dimension inside a block also needs the matrix of the surrounding context, applied after its
  // own, to report the snapped point in world coordinates.
  const Matrix world = inBlock && FCI.OCS ? own.MatrixMultiply(*FCI.OCS) : own;
  for (const TPoint3D& p : {Flinedefpt, Ftextmidpt, Fp2, Fp3})
    if (Check_closest_vertex(FCI.map_fn(p, &combined), P_, Fangresult, AlignedSnapBit,
                             TransformPointAffine(p, world)))
      Fangresult.Entity = this;
}

// A dimension of class TDim with the list's current values and the definition given, added to
// the list.
template <typename TDim>
TDim* AddDimensionOf(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_, std::uint8_t Visibility_,
                     const TPoint3D& Extrusion_, const TPoint3D& P2_, const TPoint3D& P3_,
                     const TPoint3D& LineDefPoint_, const TPoint3D& TextMidPoint_, const std::string& Text_,
                     const std::string& StyleHandle_) {
  // Colour, layer, linetype and handle come from the list's current values. Visibility_ is
  // inverted: 0 means visible. The definition is set before the list takes ownership, so the
  // entity arrives there complete; the returned pointer does not own it.
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  auto dim = std::make_unique<TDim>(LineWidth_, LineTypeScale_, Visibility_ == 0, Extrusion_, colIndex, layerID,
                                    linetypeID, &aList, EntityKindDimension, handle);
  dim->SetP2(P2_);
  dim->SetP3(P3_);
  dim->SetLineDefPoint(LineDefPoint_);
  dim->SetTextMidPoint(TextMidPoint_);
  dim->SetText(Text_);
  dim->SetStyleHandle(StyleHandle_);
  return static_cast<TDim*>(aList.AddEntity(std::move(dim)));
}

TDimensionAligned_* AddDimensionAligned(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_,
                                        std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P2_,
                                        const TPoint3D& P3_, const TPoint3D& LineDefPoint_,
                                        const TPoint3D& TextMidPoint_, const std::string& Text_,
                                        const std::string& StyleHandle_) {
  return AddDimensionOf<TDimensionAligned_>(aList, LineWidth_, LineTypeScale_, Visibility_, Extrusion_, P2_, P3_,
                                            LineDefPoint_, TextMidPoint_, Text_, StyleHandle_);
}

TDimensionLinear_* AddDimensionLinear(TCAD_EntityList& aList, std::uint8_t LineWidth_, double LineTypeScale_,
                                      std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P2_,
                                      const TPoint3D& P3_, const TPoint3D& LineDefPoint_,
                                      const TPoint3D& TextMidPoint_, const std::string& Text_,
                                      const std::string& StyleHandle_) {
  return AddDimensionOf<TDimensionLinear_>(aList, LineWidth_, LineTypeScale_, Visibility_, Extrusion_, P2_, P3_,
                                           LineDefPoint_, TextMidPoint_, Text_, StyleHandle_);
}

// Both classes share one entity kind, so the class name is what tells them apart. The creators
// supply neutral values and an empty handle, and the definition points are left for the loader to
// set.
void RegisterDimensionEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindDimension, "TDimensionAligned_", TEntityCreation::ecLoadOnly,
                     [](TCAD_EntityList* aList) {
                       return std::make_unique<TDimensionAligned_>(1, 1.0, true, UnitZ3D, 0, 0, 0, aList,
                                                                   EntityKindDimension, "");
                     });
  aRegistry.Register(EntityKindDimension, "TDimensionLinear_", TEntityCreation::ecLoadOnly,
                     [](TCAD_EntityList* aList) {
                       return std::make_unique<TDimensionLinear_>(1, 1.0, true, UnitZ3D, 0, 0, 0, aList,
                                                                  EntityKindDimension, "");
                     });
}

}  // namespace korvant
