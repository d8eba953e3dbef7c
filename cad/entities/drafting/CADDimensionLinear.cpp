/*
 * Draws a dimension that measures only along X or only along Y, whichever the position of
 * Flinedefpt selects. BuildDimension drives the work: it makes the text first because its measured
 * width decides whether text and arrows fit, then turns that fit into an offset along and an
 * offset across the line, then into a text point, and only then adds lines and arrowheads. The
 * layout methods share one BreakAtText flag, which they may set but do not clear, so the call
 * order fit, along, across matters. Cases without rules of their own fall back to
 * TDimensionAligned_. Until something is built, RebuildExtents estimates the extents from the
 * definition points and a provisional text frame.
 */
#include "cad/entities/drafting/CADDimensionLinear.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/tables/CADDimStyles.h"

namespace korvant {

namespace {

constexpr std::string_view LinearLineBreak = "\\X";

// Compares within 1e-10 per coordinate, so directions that went through a sine, cosine or cross
// product still match the unit vectors.
bool LinearSamePoint(const TPoint3D& a, const TPoint3D& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 && std::fabs(a.z - b.z) <= 1e-10;
}

// Turns v counterclockwise about Z and keeps z. (1, 0, 0) turned by 90 gives (0, 1, 0), without
// the tiny remainder that cos(pi / 2) leaves in floating point.
TPoint3D LinearTurn(const TPoint3D& v, double aDegrees) {
  const double r = aDegrees * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  // Exact quarter turns stay exact.
  if (aDegrees == 90.0) return {-v.y, v.x, v.z};
  if (aDegrees == -90.0) return {v.y, -v.x, v.z};
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

TDimensionLinear_::TDimensionLinear_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                     std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                     const std::string& Entityhandle)
    : TDimensionAligned_(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_,
                         Entityhandle) {}

// Horizontal means the dimension line lies above both points or below both, by more than 1e-8.
// With Fp2 (0, 0) and Fp3 (10, 4), a line at y = 6 is horizontal and one at y = 2 is vertical,
// since y = 2 falls between the points.
bool TDimensionLinear_::Horizontal() const {
  const double y = Flinedefpt.y;
  return (y < Fp2.y - 1e-8 && y < Fp3.y - 1e-8) || (y > Fp2.y + 1e-8 && y > Fp3.y + 1e-8);
}

// Coincident points have no usable extent either way and take X. The result is one of two
// constants, which is why other methods can test x == 1.0 exactly.
TPoint3D TDimensionLinear_::GetDimensionDirection() const {
  return Horizontal() || LinearSamePoint(Fp2, Fp3) ? UnitX3D : UnitY3D;
}

// The direction points to +X or +Y whatever the order of the points, so a dimension whose Fp2 has
// the greater coordinate runs against it. Offsets and arrow sides have to be swapped in that case.
bool TDimensionLinear_::Reversed() const {
  return GetDimensionDirection().x == 1.0 ? Fp2.x > Fp3.x : Fp2.y > Fp3.y;
}

// Projects the distance on the chosen axis: Fp2 (0, 0) and Fp3 (10, 4) give 10 when horizontal and
// 4 when vertical.
double TDimensionLinear_::GetActualMeasurement() const {
  if (GetDimensionDirection().x == 1.0) return (Fp2 - TPoint3D{Fp3.x, Fp2.y, 0.0}).VectorLength();
  return (Fp2 - TPoint3D{Fp2.x, Fp3.y, 0.0}).VectorLength();
}

// DIMLFAC changes the text alone. With a factor of 25.4 a length of 10 reads 254, while fit and
// offsets still work with 10.
double TDimensionLinear_::DisplayedMeasurement() const {
  const TCAD_DimStyle* style = GetDimStyle();
  return GetActualMeasurement() * (style != nullptr ? style->DIMLFAC() : 1.0);
}

// Flinedefpt stands for the end belonging to Fp3, so the other end is found by shifting it by Fp2
// - Fp3 along the measured axis only. With Fp2.x = 0, Fp3.x = 10 and the line point at x = 10, the
// first end is at x = 0 and keeps the line's y.
TPoint3D TDimensionLinear_::FirstEnd() const {
  TPoint3D e = Flinedefpt;
  if (GetDimensionDirection().x == 1.0) e.x = Flinedefpt.x - Fp3.x + Fp2.x;
  else e.y = Flinedefpt.y - Fp3.y + Fp2.y;
  return e;
}

// An explicit text angle, in radians, wins over the style. DIMJUST 3 and 4 put the text along an
// extension line, so it follows that direction.
TPoint3D TDimensionLinear_::GetTextDirection(const TCAD_DimStyle& Style) const {
  if (FTextAngle != 0.0) return {std::cos(FTextAngle), std::sin(FTextAngle), 0.0};
  return Style.DIMJUST() == 3 || Style.DIMJUST() == 4 ? GetExtensionDirection() : GetDimensionDirection();
}

// w is the text's size along the dimension line and L the room for the arrows. BreakAtText is only
// ever raised here, so the caller's value survives otherwise.
TDimFit TDimensionLinear_::GetFit(const TCAD_DimStyle& Style, bool& BreakAtText, double w, double L) const {
  const double M = GetActualMeasurement();
  // The absolute value is needed because a negative DIMGAP is legal: it asks for a frame around
  // the text.
  const double g2 = 2.0 * std::fabs(Style.DIMGAP()) * Style.DIMSCALE();
  const auto misfit = [M](double x) { return M < x; };
  const bool above = Style.DIMTAD() == 1 || Style.DIMTAD() == 2;
  TDimFit f;
  // DIMTIX 1 holds the text inside whatever the room, so only the arrows can move out. Text above
  // the line needs a single L; otherwise two are reserved and the line is broken at the text.
  if (Style.DIMTIX() == 1) {
    if (!above) BreakAtText = true;
    f.ArrowsOutside = misfit((above ? L : 2.0 * L) + g2);
    return f;
  }
  // The text leaves first, and arrows that do not fit take it with them. With w = 8, L = 5 and g2
  // = 1, a measurement of 7 moves only the text out, and 5 moves both.
  if (above && Style.DIMATFIT() == 2) {
    if (misfit(w + g2)) f.TextOutside = true;
    if (misfit(L + g2)) f.ArrowsOutside = f.TextOutside = true;
    return f;
  }
  // Text and arrows are judged separately, each against its own size, except that equal sizes move
  // out together.
  if (above && Style.DIMATFIT() == 3) {
    if (w == L) {
      if (misfit(w + g2)) f.ArrowsOutside = f.TextOutside = true;
    } else {
      f.TextOutside = misfit(w + g2);
      f.ArrowsOutside = misfit(L + g2);
    }
    return f;
  }
  // The remaining rows are the aligned dimension's, the text-above rows serving DIMTAD 1 and 2.
  if (above) {
    TDimFit shared;
    const double lo = std::min(w, L), hi = std::max(w, L);
    switch (Style.DIMATFIT()) {
      // Neither is preferred: both go out as soon as the larger one does not fit.
      case 0:
        if (misfit(hi + g2)) shared.ArrowsOutside = shared.TextOutside = true;
        break;
      // The arrows leave first. With w = 8, L = 5 and g2 = 1, a measurement of 7 is below 9 and
      // moves only the arrows; 5 is also below 6 and moves the text too.
      case 1:
        if (misfit(hi + g2)) shared.ArrowsOutside = true;
        if (misfit(lo + g2)) shared.ArrowsOutside = shared.TextOutside = true;
        break;
      default:
        break;
    }
    return shared;
  }
  return TDimensionAligned_::GetFit(Style, BreakAtText, w, L);
}

// Returns the distance that GetTextPoint subtracts along the direction from its base end. That
// base depends on TextOutside, so both methods must get the same Fit: a vertical dimension with
// text inside counts from its lower end, hence the negative entries, and otherwise the count
// starts at the end with the greater coordinate.
double TDimensionLinear_::GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& BreakAtText, const TDimFit& Fit,
                                             double w, const TDimArrowInfo& Arrows) const {
  const double s = Style.DIMSCALE();
  const double GAP = Style.DIMGAP(), ASZ = Style.DIMASZ(), TXT = Style.DIMTXT();
  const double M = GetActualMeasurement();
  const double hw = w / 2.0;
  // k is the clearance kept from an extension line inside, and q the distance from a line to the
  // text's middle. With GAP 1, TXT 2.5 and scale 1, q is 2.25; GAP -1 gives 3.25, as the gap then
  // counts twice.
  const double k = (std::fabs(GAP) + ASZ) * s;
  const double q = GAP > 0 ? (GAP + TXT / 2.0) * s : (2.0 * std::fabs(GAP) + TXT / 2.0) * s;
  const bool f1 = Arrows.FirstIsTick, f2 = Arrows.SecondIsTick;
  // The clearance outside an extension line. With GAP 1, ASZ 3 and scale 1 it is 4 with the arrows
  // inside, 7 with arrows outside, and 1 when both ends carry ticks.
  const double x = !Fit.ArrowsOutside ? std::fabs((GAP + ASZ) * s)
                   : (f1 && f2)       ? std::fabs(GAP * s)
                                      : std::fabs((GAP + 2.0 * ASZ) * s);
  const bool H = GetDimensionDirection().x == 1.0, V = !H, R = Reversed();
  const double D = H ? (Fp3 - TPoint3D{Fp2.x, Fp3.y, 0.0}).VectorLength()
                     : (Fp3 - TPoint3D{Fp3.x, Fp2.y, 0.0}).VectorLength();
  const TPoint3D& P = Flinedefpt;
  const bool rightOfBoth = P.x > Fp2.x && P.x > Fp3.x, leftOfBoth = P.x < Fp2.x && P.x < Fp3.x;
  const bool aboveBoth = P.y > Fp2.y && P.y > Fp3.y, belowBoth = P.y < Fp2.y && P.y < Fp3.y;
  // Half the distance between the points on one axis, used as the offset of a moved text: the y
  // distance if the line lies left or right of both points, else the x distance.
  const double C0 = rightOfBoth || leftOfBoth ? std::fabs(Fp2.y - Fp3.y) / 2.0 : std::fabs(Fp2.x - Fp3.x) / 2.0;
  const bool fits = M >= 2.0 * std::fabs(GAP) * s + w + Arrows.ArrowLength;
  const bool moved = Style.DIMTMOVE() != 0;
  const int just = Style.DIMJUST();
  const int tad = Style.DIMTAD();
  // DIMJUST and DIMTAD index the tables below, so values outside them must leave here.
  if (just < 0 || just > 4 || tad < 0 || tad > 2) return 0.0;
  if ((just == 3 || just == 4) && FTextAngle != 0.0) {
    BreakAtText = true;
    return 0.0;
  }
  // With a tick at just one end the free space is not centred on the line. For an unreversed
  // horizontal dimension with a tick at the first end, the text shifts half an arrow towards that
  // end.
  double tick = 0.0;
  if (f1 && !f2) tick = ASZ * s / 2.0;
  if (f2 && !f1) tick = -ASZ * s / 2.0;

  // Text above the line (DIMTAD 1): one row per DIMJUST, {inside, outside}.
  const auto c4 = [&]() {
    const double c = M - 0.6 * q;
    if (V && Fp3.y > Fp2.y && leftOfBoth) return M - 0.2 * c;
    if (H && Fp3.x > Fp2.x && Fp3.y < Fp2.y && aboveBoth) return M - 0.8 * c;
    return c;
  };
  // Rows are DIMJUST 0 to 4. Unreversed and horizontal with M = 100, w = 20 and k = 4, row 1
  // inside gives 100 - 14 = 86, which is 14 from the first end, and row 2 gives 14 from the
  // second. Outside, with x = 4 and no DIMTMOVE, row 2 gives -14, past the second end, and row 1
  // gives 114, past the first.
  const double above[5][2] = {
      {(H ? D / 2.0 : -D / 2.0) + tick, moved ? C0 : -(hw + x)},
      {H ? (R ? hw + k : M - (hw + k)) : (R ? hw + k - M : -(hw + k)), moved ? C0 : M + hw + x},
      {H ? (R ? M - (hw + k) : hw + k) : (R ? -(hw + k) : hw + k - M), moved ? C0 : -(hw + x)},
      {H ? (R ? q : M + q) : (R ? q - M : q), R ? M - 0.6 * q : M + q},
      {H ? (R ? M + q : q) : (R ? q : q - M), R ? M + q : c4()},
  };
  // Text beside the line (DIMTAD 2); the GAP terms added or subtracted stay unscaled.
  const double wide = (2.0 * std::fabs(GAP) + ASZ) * s;
  // When the text and arrows do not fit but the text stays inside, rows 1 and 2 use substitute
  // positions instead of hugging an extension line.
  const double beside[5][2] = {
      {above[0][0], -(hw + x)},
      {!fits ? (R ? M / 2.0 : w - M - GAP) : above[1][0], M + hw + x},
      {!fits ? (R ? M / 2.0 : M / 2.0 - w - 5.0 * GAP)
             : (H ? (R ? M - (k + hw) : hw + k) : (R ? -(hw + wide) : hw + wide - M)),
       -(hw + x)},
      {H ? (!belowBoth ? (R ? q : M + q) : (R ? -q : M - q)) : (rightOfBoth ? (R ? -q - M : -q) : (R ? q - M : q)),
       V ? (!leftOfBoth ? (Fp2.y > Fp3.y ? M - 2.0 * q - GAP : M - q) : (Fp2.y > Fp3.y ? q : M + q))
         : (!belowBoth ? (Fp2.x > Fp3.x ? q : M + q) : (Fp2.x > Fp3.x ? -q : M - q))},
      {H ? (aboveBoth ? (R ? M + q : q) : (R ? M - q : -q)) : (rightOfBoth ? (R ? -q : -q - M) : (R ? q : q - M)),
       V ? (rightOfBoth ? (Fp2.y > Fp3.y ? M - q : -q) : (Fp2.y < Fp3.y ? q : M + q))
         : (aboveBoth ? (Fp2.x > Fp3.x ? GAP + 2.0 * q : q) : (Fp2.x > Fp3.x ? q - GAP : -q - 0.5 * GAP))},
  };
  // Text centred on the line (DIMTAD 0).
  const double q0 = GAP > 0 ? (TXT / 2.0 - 2.0 * GAP) * s : (2.0 * std::fabs(GAP) + TXT / 2.0) * s;
  const double centred[5][2] = {
      {above[0][0], moved ? C0 : -(hw + x)},
      {!fits ? M / 2.0 : above[1][0],
       moved               ? C0
       : !Fit.ArrowsOutside ? M + hw + std::fabs(GAP + ASZ) * s
       : (f1 && f2)         ? M + hw + std::fabs(GAP) * s
                            : hw - std::fabs(8.0 * GAP + 2.0 * ASZ) * s},
      {!fits ? M / 2.0 : above[2][0], moved ? C0 : -(hw + x)},
      {H ? (R ? q0 + GAP : M + q0 + GAP) : (R ? q0 - M + GAP : -q0 - GAP), R ? q - M + 1.5 * GAP : M},
      {H ? (R ? M - q + 2.0 * GAP : -q + 2.0 * GAP) : (R ? -q + 2.0 * GAP : -q - M + 2.0 * GAP),
       R ? M - q + 2.0 * GAP : -q + 2.0 * GAP},
  };
  // All three tables are computed each time and one entry is picked, so every expression above
  // must stay valid for any style.
  const double(*table)[2] = tad == 1 ? above : tad == 2 ? beside : centred;
  return table[just][Fit.TextOutside ? 1 : 0];
}

// The result is negated for a vertical dimension at each return. BreakAtText is raised when the
// text ends up on the line itself.
double TDimensionLinear_::GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& BreakAtText,
                                              const TDimFit& Fit) const {
  const double s = Style.DIMSCALE();
  const double GAP = Style.DIMGAP(), TXT = Style.DIMTXT();
  const double q = GAP > 0 ? (GAP + TXT / 2.0) * s : (2.0 * std::fabs(GAP) + TXT / 2.0) * s;
  const bool V = GetDimensionDirection().x != 1.0;
  const int just = Style.DIMJUST(), tad = Style.DIMTAD();
  const bool moved = Style.DIMTMOVE() != 0;
  const TPoint3D& P = Flinedefpt;
  double result = 0.0;
  // The text stands beside an extension line here, so the offset has to clear the text height.
  // With GAP 1, TXT 2.5 and scale 1 it is 3.5, or 6.5 for a horizontal dimension with DIMTAD 0.
  if (just == 3 || just == 4) {
    if (FTextAngle != 0.0) {
      BreakAtText = true;
    } else if (!V) {
      result = tad == 0 ? (4.0 * std::fabs(GAP) + TXT) * s : (TXT + std::fabs(GAP)) * s;
    } else {
      result = -(TXT + std::fabs(GAP)) * s;
    }
    return V ? -result : result;
  }
  // A text moved away with DIMTMOVE is excluded because it no longer sits against the line. DIMTAD
  // 1 gives a positive offset and DIMTAD 2 a negative one.
  if ((tad == 1 || tad == 2) && !(moved && Fit.TextOutside)) {
    const double b = tad == 2 && GAP > 0 ? GAP * s : q;
    const bool belowBoth = P.y < Fp2.y && P.y < Fp3.y;
    result = tad == 1 ? b : (belowBoth ? -b : -b - GAP);
  } else if (moved && Fit.TextOutside) {
    const double L = GetArrowInfo(Style).ArrowLength;
    const double exo = Style.DIMEXO() * s;
    // These tests run in order and a later match overwrites an earlier one, so a line above or
    // below both points decides over its position in x.
    if (TXT == 0.0 && Style.DIMTIH() == 1 && P.x > Fp2.x + 1e-8 && P.x > Fp3.x + 1e-8) result = 4.0 * exo;
    if (P.x < Fp2.x + 1e-8 && P.x < Fp3.x - 1e-8) result = Style.DIMTIH() == 1 ? -4.0 * exo : 0.0;
    if (P.y > Fp2.y + 1e-8 && P.y > Fp3.y + 1e-8) result = L;
    if (P.y < Fp2.y - 1e-8 && P.y < Fp3.y - 1e-8) result = -L;
    if (tad == 1 && Style.DIMTIH() == 1 && std::fabs(Style.DIMTVP()) < 0.7) BreakAtText = true;
  } else if (!moved) {
    result = Style.DIMTVP() * TXT * s;
    if (std::fabs(Style.DIMTVP()) < 0.7) BreakAtText = true;
  }
  // A turned text is centred on the line and interrupts it, whatever was chosen above.
  if (FTextAngle != 0.0) {
    BreakAtText = true;
    result = 0.0;
  }
  return V ? -result : result;
}

TPoint3D TDimensionLinear_::GetTextPoint(const TDimTextPlacement& Placement, const TDimFit& Fit) const {
  const TCAD_DimStyle* style = GetDimStyle();
  const int just = style != nullptr ? style->DIMJUST() : 0;
  const TPoint3D d = GetDimensionDirection();
  const TPoint3D n = GetExtensionDirection();
  double c = Placement.Across;
  // The extension direction may point to either side of the dimension line. Flipping the sign here
  // makes a positive offset mean up for a horizontal dimension in both cases. DIMJUST 3 and 4
  // measure along the extension line itself and keep their sign.
  if (LinearSamePoint(n.Cross(d), UnitZ3D) && just != 3 && just != 4) c = -c;
  const bool H = d.x == 1.0;
  // The base end has to match the one GetTextOffsetAlong counted from. For a horizontal dimension
  // it is the right-hand end: the first end when Fp2.x > Fp3.x, else the second.
  const bool fromFirst = Fit.TextOutside ? Reversed() : ((!H && Fp3.y > Fp2.y) || (H && Fp2.x > Fp3.x));
  const TPoint3D base = fromFirst ? FirstEnd() : SecondEnd();
  return base - d * Placement.Along + n * c;
}

TPoint3D TDimensionLinear_::TextCentreOnLine(const TCAD_DimStyle& Style, const TDimTextPlacement& Placement,
                                             const TDimFit& Fit) const {
  const TPoint3D d = GetDimensionDirection();
  if (Reversed() && Fit.TextOutside) return FirstEnd() - d * Placement.Along;
  const TPoint3D& P = Flinedefpt;
  const bool aboveBoth = P.y > Fp2.y && P.y > Fp3.y, belowBoth = P.y < Fp2.y && P.y < Fp3.y;
  const bool textAbove = Style.DIMTAD() == 1 || Style.DIMTAD() == 2;
  // Here Flinedefpt is the left-hand end, so the text lies forward of it. For a centred text with
  // M = 100 and Along = 50, adding reaches the middle, while subtracting would land 50 outside the
  // line.
  if (Fp2.x > Fp3.x && (aboveBoth || (belowBoth && textAbove))) return P + d * Placement.Along;
  return P - d * Placement.Along;
}

void TDimensionLinear_::OrderFrameCrossings(const TCAD_DimStyle& Style, const TDimFit& Fit, bool TopBottom,
                                            const TPoint3D& First, const TPoint3D& Second, TPoint3D& K1,
                                            TPoint3D& K2) const {
  // Only a text beyond the first extension line needs its own order. Ftextmidpt is read below, so
  // it must already hold the text point of the current build.
  if (Style.DIMJUST() != 1 || !Fit.TextOutside) {
    TDimensionAligned_::OrderFrameCrossings(Style, Fit, TopBottom, First, Second, K1, K2);
    return;
  }
  // A text beyond the first extension line: the top (left) crossing, or the bottom one for a
  // text below the line that was not moved without a leader.
  const bool bottom = TopBottom && Style.DIMTMOVE() != 2 &&
                      (Ftextmidpt.y < Flinedefpt.y || Ftextmidpt.y < FirstEnd().y);
  K1 = bottom ? Second : First;
  K2 = bottom ? First : Second;
}

bool TDimensionLinear_::KeepsLineBetweenExtensionLines(const TCAD_DimStyle& Style) const {
  return Style.DIMTMOVE() != 0;
}

void TDimensionLinear_::AddPiecesAlongExtension(TCAD_EntityList& aList, const TCAD_DimStyle& Style,
                                                const TDimTextPlacement& Placement, double w,
                                                const TDimArrowInfo& Arrows, const TDimFit& Fit) {
  const TPoint3D out = GetDimensionDirection() * (Style.DIMASZ() * Style.DIMSCALE());
  const TPoint3D n = GetExtensionDirection();
  const TPoint3D E1 = FirstEnd(), E2 = SecondEnd();
  const bool f1 = Arrows.FirstIsTick, f2 = Arrows.SecondIsTick, R = Reversed();
  const int tad = Style.DIMTAD();
  const auto line = [&](const TPoint3D& A, const TPoint3D& B) { AddDimLine(aList, A, B, Style.DIMCLRD()); };
  // An arrow covers the end of the line, so the line stops one arrow length short there; a tick
  // needs the line to reach the end.
  if (f1 && f2) {
    line(E1, E2);
  } else if (f1) {
    line(E1, E2 - out);
  } else if (f2) {
    line(E1 + out, E2);
  } else {
    // Reversed, the first end has the greater coordinate and inward is -out. With an arrow of 3,
    // ends 0 and 100 give a line from 3 to 97, and ends 100 and 0 give one from 97 to 3.
    R ? line(E1 - out, E2 + out) : line(E1 + out, E2 - out);
    // For an unreversed dimension this carries the line two arrow lengths past each end, from -6
    // to 106 in the same example. BuildDimension has already inverted ArrowsOutside for a reversed
    // one, where the same formula points inward.
    if (Fit.ArrowsOutside && tad >= 0 && tad <= 2) line(E1 - out * 2.0, E2 + out * 2.0);
  }
  // The extension line beside the text runs on along it; DIMEXE is taken unscaled here.
  const double exe = Style.DIMEXE();
  // How far the extension line has to run to pass the text: half its width plus its offset from
  // the dimension line.
  const double u = w / 2.0 + Placement.Across;
  const TPoint3D D = Style.DIMJUST() == 3 ? E1 : E2;
  if (Style.DIMJUST() == 4 && R && tad != 1 && tad != 2)
    AddDimLine(aList, D - n * exe, D - n * u, Style.DIMCLRE());
  else
    AddDimLine(aList, D + n * exe, tad == 0 ? D : D + n * u, Style.DIMCLRE());
}

void TDimensionLinear_::RebuildExtents() {
  TCAD_Block* block = Block();
  // Built entities give the true extents; the estimate below serves only an empty or absent block.
  if (block != nullptr && block->EntityList().Count() > 0) {
    TDimension_::RebuildExtents();
    return;
  }
  // A copy, because FTextFramePoints is refilled and cleared below. Without a style no frame can
  // be estimated and the definition points alone count.
  std::vector<TPoint3D> frame = FTextFramePoints;
  const TCAD_DimStyle* style = GetDimStyle();
  if (frame.empty() && style != nullptr) {
    // Room for a text not built yet: a frame of width 1 around the text point, grown by a text
    // height on every side.
    BuildTextFrame(*style, 1.0);
    const double grow = style->DIMTXT() * style->DIMSCALE();
    const TPoint3D at = Ftextmidpt.FromWcsToOcs(FExtrusion);
    for (const TPoint3D& c : FTextFramePoints) {
      frame.push_back(at + c + TPoint3D{grow, grow, 0.0});
      frame.push_back(at + c - TPoint3D{grow, grow, 0.0});
    }
    // The provisional frame must not stay behind as if a build had produced it.
    FTextFramePoints.clear();
  }
  ExtentsFromDefinition(frame);
}

// Splits at the first line break only: "10\X[20]" becomes "10" and "[20]", and a further break
// stays in the second part. The texts start at Ftextmidpt and BuildDimension moves them once the
// layout is known.
std::vector<TMText_*> TDimensionLinear_::MakeTexts(TCAD_EntityList& aList, const TCAD_DimStyle& Style,
                                                   const TPoint3D& aDir, const std::string& aText, bool aSplit) {
  std::vector<std::string> parts{aText};
  const std::size_t at = aText.find(LinearLineBreak);
  if (aSplit && at != std::string::npos)
    parts = {aText.substr(0, at), aText.substr(at + LinearLineBreak.size())};
  std::vector<TMText_*> texts;
  for (const std::string& part : parts)
    texts.push_back(AddMText(aList, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, Ftextmidpt, aDir, part, "",
                             Style.DIMTXT() * Style.DIMSCALE(), 0.0, 0.0, 0.0, 1.0, 0.0, 5, 0, 1));
  // The texts must be brought up to date before the caller measures their first lines.
  for (TMText_* t : texts) t->NotifyChange(t);
  return texts;
}

void TDimensionLinear_::BuildDimension() {
  RunBuild([this](TCAD_EntityList& list) {
    const TCAD_DimStyle* style = BeginBuild(list);
    if (style == nullptr) return;
    const TCAD_DimStyle& st = *style;
    bool breakAtText = false;
    const double s = st.DIMSCALE();
    const double M = GetActualMeasurement();
    const std::string S = GetMeasurementText(st, DisplayedMeasurement());
    double w = 0.0;
    TPoint3D dir = GetTextDirection(st);
    const TDimArrowInfo arrows = GetArrowInfo(st);
    const double L = arrows.ArrowLength;
    const bool H = Horizontal();
    const int just = st.DIMJUST();
    const bool j34 = just == 3 || just == 4;
    const TPoint3D& P = Flinedefpt;
    const bool beyondInX = (P.x > Fp2.x && P.x > Fp3.x) || (P.x < Fp2.x && P.x < Fp3.x);
    // The space besides the text that the turning tests below demand. The gap is not multiplied by
    // DIMSCALE here.
    const double room = 2.0 * std::fabs(st.DIMGAP()) + L;
    std::vector<TMText_*> texts;
    // Turning a text means making it again. The list is emptied first so the earlier texts are not
    // drawn too, and texts is replaced in the same step because its pointers refer to the removed
    // ones.
    const auto remake = [&](const TPoint3D& aDir, bool aSplit) {
      list.Clear();
      dir = aDir;
      texts = MakeTexts(list, st, dir, S, aSplit);
    };
    const int tad = st.DIMTAD();
    if (tad == 0) {
      dir = j34 && H ? UnitY3D : UnitX3D;
      texts = MakeTexts(list, st, dir, S, true);
      // w is the text's size along the dimension line, so a text standing across that line counts
      // by its height.
      const bool byHeight = (H && j34) || (!H && !j34);
      w = byHeight ? FirstLineHeight(*texts.back()) : FirstLineWidth(*texts.back());
      // A level text on a vertical dimension that is too short for its height is turned to run
      // along the line, and w becomes its width.
      if (!H && !j34 && M < room + w &&
          ((st.DIMTMOVE() == 0 && st.DIMTIH() == 1) || (st.DIMTMOVE() == 2 && st.DIMTIH() == 0))) {
        remake(LinearTurn(dir, 90.0), true);
        w = FirstLineWidth(*texts.back());
      }
      if (st.DIMTIH() == 0 && st.DIMTOH() == 0 && M > room + w && beyondInX && just < 3) {
        remake(LinearTurn(dir, 90.0), false);
        w = FirstLineWidth(*texts.back());
      }
    } else if (tad >= 1 && tad <= 3) {
      if (S.find(LinearLineBreak) != std::string::npos) {
        texts = MakeTexts(list, st, dir, S, true);
        w = FirstLineWidth(*texts.back());
      } else {
        // An extension direction pointing left or down is flipped, so the text reads to the right
        // or upwards.
        dir = {std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z)};
        texts = MakeTexts(list, st, dir, S, false);
        w = FirstLineWidth(*texts.back());
        if (st.DIMTIH() == 1 && st.DIMTOH() == 1 && M > room + w && beyondInX && just < 3) {
          remake(LinearTurn(dir, -90.0), false);
          w = FirstLineHeight(*texts.back());
        }
        // Runs only while the text still points up. The turn above changes dir, so at most one of
        // the two turns takes place.
        if (tad != 2 && st.DIMTMOVE() == 2 && st.DIMTIH() == 1 && just < 3 && LinearSamePoint(dir, UnitY3D)) {
          remake(LinearTurn(dir, -90.0), false);
          w = FirstLineHeight(*texts.back());
        }
      }
    }
    // With a line break this is the part after it, the same one w was measured on. It stays null
    // when DIMTAD is outside 0 to 3, as no text is made then.
    TMText_* main = texts.empty() ? nullptr : texts.back();
    if (main != nullptr) main->NotifyChange(main);
    BuildTextFrame(st, w);
    // A slanted text takes up more or less of the line than its width, so the size is read from
    // the frame, less the gap on both sides. The frame therefore has to be built first.
    if (FTextAngle != 0.0) w = GetTextExtentAlong() - 2.0 * std::fabs(st.DIMGAP() * s);
    double fitWidth = w;
    // For DIMJUST 3 and 4 the fit is judged by the text's other dimension: its width if w is the
    // height, else its height.
    if (just > 2 && main != nullptr) {
      const double h = FirstLineHeight(*main);
      fitWidth = w == h ? FirstLineWidth(*main) : h;
    }
    TDimFit fit = GetFit(st, breakAtText, fitWidth, L);
    TDimTextPlacement placement;
    placement.Along = GetTextOffsetAlong(st, breakAtText, fit, w, arrows);
    placement.Across = GetTextOffsetAcross(st, breakAtText, fit);
    TPoint3D t = GetTextPoint(placement, fit);
    const TPoint3D n = GetExtensionDirection();
    // Bit 128 marks a text placed by hand: the stored point is kept and only the offset across is
    // added, with the same sign flip as in GetTextPoint. Otherwise the computed point replaces
    // Ftextmidpt.
    if ((FDimensionType & 128) != 0) {
      double c = placement.Across;
      if (LinearSamePoint(n.Cross(GetDimensionDirection()), UnitZ3D) && !j34) c = -c;
      t = Ftextmidpt.FromWcsToOcs(FExtrusion) + n * c;
    } else {
      Ftextmidpt = t.FromOcsToWcs(FExtrusion);
    }
    FTextPoint = t;
    // Up to here the corners are relative to the text point, so they are moved exactly once, after
    // t is final and before the frame is used for drawing.
    for (TPoint3D& corner : FTextFramePoints) corner = corner + t;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The part after a line break stands one line below.
      texts[i]->SetP1(i == 0 ? t : t.NewPointPolar(5.0 / 3.0 * st.DIMTXT() * s, VectorAngleXY(dir) + 270.0));
      texts[i]->ForceRebuildExtents();
      Dress(texts[i], st.DIMCLRT());
    }
    // Without a text there is nothing to leave a gap for, even if the layout asked for one.
    if (main == nullptr) breakAtText = false;
    // In a reversed dimension the outward side of each end is swapped, so the flag is inverted for
    // drawing. This has to follow the text placement, which needs the real value.
    if (Reversed()) fit.ArrowsOutside = !fit.ArrowsOutside;
    AddDefinitionPoints(list, st);
    AddExtensionLines(list, st);
    AddArrowheads(list, st, fit.ArrowsOutside);
    AddDimensionLines(list, st, placement, w, breakAtText, arrows, fit);
    AddTextFrame(list, st);
  });
}

}  // namespace korvant
