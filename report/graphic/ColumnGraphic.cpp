/*
 * Turns the current column connection into a 3D scene: anchors, shoes, reinforcement, concrete
 * members, load arrows and dimensions. BuildScene takes the inputs into FIn once and then calls
 * the Build methods, which read FIn instead of asking the input source again, so they must run
 * after it and, apart from the light, only with a position present. FShowBase and FIsPrintOut
 * decide which parts are drawn; the top-view picture sets them, rebuilds, renders and puts them
 * back. Construction ids given while drawing are the numbers by which GetConstructionHint later
 * picks its text. Model blocks are loaded at construction under the file names that the anchors
 * and shoes are later inserted by.
 */
#include "report/graphic/ColumnGraphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalog/CustomDuebel.h"
#include "core/FloatCompare.h"
#include "core/UnitFormat.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {
constexpr double Cos45 = std::numbers::sqrt2 / 2;

// Replaces the first occurrence of aWhat (case-sensitive).
std::string ReplaceFirst(std::string aText, const std::string& aWhat, const std::string& aBy) {
  const auto at = aText.find(aWhat);
  if (at != std::string::npos) aText.replace(at, aWhat.size(), aBy);
  return aText;
}

// A missing anchor or an anchor without a family answers None, so callers can compare the result
// without a null check of their own.
TKrafteinleitungType LoadTransfer(const TCustomDuebel* aAnchor) {
  const TFamilie* family = aAnchor != nullptr ? aAnchor->Familie() : nullptr;
  return family != nullptr ? family->Krafteinleitung : TKrafteinleitungType::None;
}

// The extent of points in x and y (all zero for none).
struct TExtentXY {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
TExtentXY ExtentXY(const TPointList& aPoints) {
  TExtentXY e;
  for (std::size_t i = 0; i < aPoints.size(); ++i) {
    const TPoint3D& p = aPoints[i];
    // The first point sets all four limits; otherwise the zero defaults would pull the extent to
    // the origin for points that all lie on one side of it.
    e.x0 = i == 0 ? p.x : std::min(e.x0, p.x);
    e.x1 = i == 0 ? p.x : std::max(e.x1, p.x);
    e.y0 = i == 0 ? p.y : std::min(e.y0, p.y);
    e.y1 = i == 0 ? p.y : std::max(e.y1, p.y);
  }
  return e;
}

// Anchors that are not TCustomDuebelEU, and a null anchor, give 0, because the cast then yields
// null.
double AnchorDiameter(const TCustomDuebel* aAnchor) {
  const auto* eu = dynamic_cast<const TCustomDuebelEU*>(aAnchor);
  return eu != nullptr ? eu->DurchmesserAsFloat() : 0.0;
}
}  // namespace

TColumnGraphic::TColumnGraphic(std::unique_ptr<IViewHost> aHost, IGraphicInputSource& aInputs)
    : TCustomAnchorGraphic(std::move(aHost), aInputs) {
  View().ClientAreaCamera().CameraZDistance = static_cast<float>(GetScale() * 2500.0);
  PreloadModels();
}

// Tags 1021 and 6000 to 6009 leave the scene as it is; any other tag rebuilds it completely.
void TColumnGraphic::NotifyChange(std::int32_t aTag) {
  if (aTag == 1021 || (aTag >= 6000 && aTag <= 6009)) return;
  Rebuild();
}

// Builds the name from family and diameter: with diameter text 12, a family "A/B-C" becomes
// "A_12_B-C", then "A_12_B_C.obj", while "A-B" becomes "A_B_12.obj". PreloadModels and
// BuildAnchors both use this method, so a change here keeps the loaded and the inserted name
// equal. Null anchors, other anchor types and missing families give an empty name.
std::string TColumnGraphic::GetAnchorModelFileName(const TCustomDuebel* aAnchor) {
  const auto* eu = dynamic_cast<const TCustomDuebelEU*>(aAnchor);
  if (eu == nullptr || eu->Familie() == nullptr) return {};
  TFormatSettings point;
  // A fixed decimal point keeps the file name independent of the user's number format.
  point.DecimalSeparator = '.';
  point.ThousandSeparator = ',';
  const std::string diameter = FormatGeneral(eu->DurchmesserAsFloat(), point);
  const std::string& family = eu->Familie()->Name();
  std::string name = family.find('/') != std::string::npos ? ReplaceFirst(family, "/", "_" + diameter + "_")
                                                            : family + "_" + diameter;
  // Only the first hyphen is replaced; later ones stay in the file name.
  name = ReplaceFirst(name, "-", "_");
  return name + ".obj";
}

std::string TColumnGraphic::GetConcreteMaterial() const {
  return FShowBase && FIsPrintOut ? "ConcreteForPrintOut" : TCustomAnchorGraphic::GetConcreteMaterial();
}

// With a shoe the column is cut off at most 50 above the shoe's front bars. Column body, bars,
// stirrups, axis lines and the vertical load arrows all take their upper end from here.
double TColumnGraphic::GetFixtureTop() const {
  const double inherited = TCustomAnchorGraphic::GetFixtureTop();
  return FIn.Shoe == nullptr ? inherited : std::min(inherited, FIn.Shoe->FrontBarTop() + 50.0);
}

void TColumnGraphic::PreloadModels() {
  // The block list is emptied before loading, so a repeated call starts afresh and does not add to
  // the old blocks.
  Document().Blockliste().Clear();
  for (const TDbColumnShoe* shoe : FInputs.CatalogueShoes())
    if (shoe != nullptr) LoadModelBlock(shoe->ModelFile());
  for (const TCustomDuebel* anchor : FInputs.CatalogueAnchors()) LoadModelBlock(GetAnchorModelFileName(anchor));
}

void TColumnGraphic::BuildScene() {
  // Must come first: the Build methods below dereference FIn.Position without checking it, relying
  // on the test that follows.
  FIn = FInputs.Current();
  // Without a position there is nothing of the connection to draw: backdrop and axis cross only.
  if (FIn.Position != nullptr) {
    BuildAnchors();
    BuildShoes();
    // Print-outs leave out the hanger bars and the stirrups around bonded anchors; further down
    // they also leave out axis lines, loads and dimensions.
    if (!FIsPrintOut) {
      BuildHangerReinforcement();
      BuildBondedAnchorStirrups();
    }
    BuildRearBars();
    BuildColumnReinforcement();
    if (FShowBase) {
      BuildBase();
      BuildBaseColumn();
    }
    BuildColumn();
    if (!FIsPrintOut) {
      NewAxisLines(GetFixtureTop() + 216);
      BuildLoads();
      BuildWindHeight();
      BuildBaseDimensions();
      BuildBaseColumnDimension();
      BuildEdgeDistances();
      BuildHoleEdgeDistances();
    }
  }
  BuildLight();
}

// ------------------------------------------------------------------ anchors and reinforcement

void TColumnGraphic::BuildAnchors() {
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  const double md = InMm(fixture.FMountingDistance);
  const double L = FIn.Reinforcement ? InMm(FIn.Reinforcement->Base_OverlapLength) : 0.0;
  const TCustomDuebel* anchor = FIn.Anchor;
  // Bars beside the anchor need a positive overlap length, since L is their length below the
  // cover; without reinforcement results L is 0 and only the anchor model is drawn.
  const bool bonded = anchor != nullptr && LoadTransfer(anchor) == TKrafteinleitungType::Verbundanker && L > 0;
  const double cT = InMm(FIn.Position->FBase.FReinforcement.FCoverTop);
  const std::string model = GetAnchorModelFileName(anchor);
  for (const auto& hole : fixture.FHoles) {
    const double angle = hole->FAngle;
    const TPoint3D P = TPoint3D{hole->Fx, hole->Fy, -md}.NewPointPolar(1.0, angle);
    NewBlockInsert(model, P, angle + 90.0);
    if (!bonded) continue;
    // Q is the insertion point lowered by the top cover, where the bars of a group begin.
    const TPoint3D Q = P.IncZ(-cT);
    const double d = AnchorDiameter(anchor);
    const double b = GetAnchorBarDiameter(anchor);
    const int kind = GetAnchorFamilyKind(anchor);
    // Centre distance at which a bar of diameter b touches an anchor of diameter d: with d 20 and
    // b 16, r is 18. Kinds 6 and 7 widen it by 1.36, here to 24.48. BuildBondedAnchorStirrups
    // repeats the factor, so both must change together.
    double r = (d + b) / 2;
    if (kind == 6 || kind == 7) r *= 1.36;
    std::vector<double> directions;
    // Directions are relative to the hole's angle, so the group turns with the anchor. A single
    // bar lies on the anchor's axis and begins at P itself: raising Q by cT undoes the cover. With
    // cT 30 and L 500 it reaches 530 below P. Other numbers draw no bars.
    switch (GetAnchorFamilyNumber(anchor)) {
      case 1: NewBar(Q.IncZ(cT), Q.IncZ(-L), b, 152); break;
      case 2: directions = {90, 270}; break;
      case 3: directions = {60, 180, 300}; break;
      case 4: directions = {0, 90, 180, 270}; break;
      default: break;
    }
    for (double dir : directions) {
      const TPoint3D at = Q.NewPointPolar(r, angle + dir);
      NewBar(at, at.IncZ(-L), b, 152);
    }
  }
}

void TColumnGraphic::BuildShoes() {
  if (FIn.Shoe == nullptr) return;
  // Each shoe stands on its bolt, 1 mm towards the column, turned to face along the hole's angle.
  for (const auto& hole : FIn.Position->FFixture.FHoles)
    NewBlockInsert(FIn.Shoe->ModelFile(), TPoint3D{hole->Fx, hole->Fy, 0}.NewPointPolar(1.0, hole->FAngle),
                   hole->FAngle + 90.0);
}

// Draws the stirrups that enclose the bars BuildAnchors places beside bonded anchors: one group
// spread over the overlap length and one packed at its top.
void TColumnGraphic::BuildBondedAnchorStirrups() {
  const TCustomDuebel* anchor = FIn.Anchor;
  if (anchor == nullptr || LoadTransfer(anchor) != TKrafteinleitungType::Verbundanker) return;
  const TAnchorParameterPosition& pos = *FIn.Position;
  const int nsv = FIn.Reinforcement ? FIn.Reinforcement->Base_nsv : 0;
  const int nsw = FIn.Reinforcement ? FIn.Reinforcement->Base_nsw : 0;
  const double Lov = FIn.Reinforcement ? InMm(FIn.Reinforcement->Base_OverlapLength) : 0.0;
  const double ds = InMm(pos.FBase.FReinforcement.FStirrupDiameter);
  // Spacing of the spread stirrups; the test avoids a division by zero. With Lov 500, ds 10 and
  // nsw 4, s is 120 and the stirrups lie 120, 240, 360 and 480 below z0.
  const double s = nsw > 0 ? (Lov - 2 * ds) / nsw : 0.0;
  const double d = AnchorDiameter(anchor);
  const double b = GetAnchorBarDiameter(anchor);
  const int number = GetAnchorFamilyNumber(anchor);
  const int kind = GetAnchorFamilyKind(anchor);
  double D = b;
  if (number > 1) {
    // Diameter of the circle around the whole bar group, twice the centre distance r of
    // BuildAnchors plus one bar: with d 20 and b 16 it is 52, or about 65 for kinds 6 and 7. The
    // stirrup bends around this circle. Two bars need less room and take it times Cos45.
    D = (kind == 6 || kind == 7) ? (d + b) * 1.36 + b : 2 * b + d;
    if (number == 2) D *= Cos45;
  }
  // Half a stirrup below the level where the bars begin, so that the upper face of the first
  // stirrup lies exactly at the top cover.
  const double z0 = -InMm(pos.FFixture.FMountingDistance) - ds / 2 - InMm(pos.FBase.FReinforcement.FCoverTop);
  const auto& holes = pos.FFixture.FHoles;
  if (holes.empty()) return;
  TPointList outline;
  // A rectangular plate gets the bounding box of its holes, so holes between the corners do not
  // bend the stirrup. Other shapes follow the holes in their stored order.
  if (pos.FFixture.FShape == TAnchorPlateShape::apsViereck) {
    const double x0 = holes.MinX(), x1 = holes.MaxX(), y0 = holes.MinY(), y1 = holes.MaxY();
    outline = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
  } else {
    outline = holes.AsPointList(z0);
  }
  // Works on a copy, so each dz counts from z0 and not from the stirrup drawn before.
  const auto lowered = [&outline](double dz) {
    TPointList l = outline;
    for (TPoint3D& p : l) p.z -= dz;
    return l;
  };
  // Starts at 1 because the packed group below begins at z0 itself; the packed stirrups follow one
  // stirrup diameter apart, touching each other.
  for (int i = 1; i <= nsw; ++i) NewBarChain({0, 0, 1}, lowered(i * s), D, ds, true, 16);
  for (int i = 0; i < nsv; ++i) NewBarChain({0, 0, 1}, lowered(i * ds), D, ds, true, 16);
}

// Draws the reinforcement around headed anchors: vertical stirrups on four sides of each hole, and
// pairs of 6 mm bars lying in their top bends. Heights are worked out from the base's covers, and
// the longitudinal bars are drawn even when the stirrup count is zero.
void TColumnGraphic::BuildHangerReinforcement() {
  if (FIn.Anchor == nullptr || LoadTransfer(FIn.Anchor) != TKrafteinleitungType::Kopfbolzen) return;
  const TAnchorParameterPosition& pos = *FIn.Position;
  const TBaseReinforcement& reinf = pos.FBase.FReinforcement;
  const TPointList base = GetBaseOutline(0.0);
  if (base.empty() || pos.FFixture.FHoles.empty()) return;
  const double cs = InMm(reinf.FCoverSide);
  const TExtentXY b = ExtentXY(base);
  const double xmin = b.x0 + cs, xmax = b.x1 - cs, ymin = b.y0 + cs, ymax = b.y1 - cs;
  const double ds = InMm(reinf.FStirrupDiameter);
  const double T = InMm(pos.FBase.FThickness);
  const double md = InMm(pos.FFixture.FMountingDistance);
  double zb = GetBaseTop() - T + InMm(reinf.FCoverBottom);
  double zt = GetFixtureBottom() - md - InMm(reinf.FCoverTop);
  const double D = std::max(4 * ds, 6.0);
  // Clear gap between neighbouring stirrups, the largest of aggregate size plus 5, stirrup
  // diameter and 20. Aggregate 16 with ds 10 gives 21, so the stirrups of one side follow each
  // other every 31.
  const double a = std::max({InMm(pos.FBase.FAggregateSize) + 5, ds, 20.0});
  // Height of the top bend's centre: one stirrup thickness and half the bend diameter below the
  // cover line. The stirrup points below are such bend centres, not outer corners.
  const double W = zt - ds - D / 2;
  const TPointList H = pos.FFixture.FHoles.AsPointList(W);
  if (reinf.FStirrupCount > 0) {
    const bool closed = reinf.FStirrupType == TStirrupType::closed;
    // A closed stirrup also bends at the bottom, so its lower points rise to the bend centres
    // there; an open one keeps its legs running down to the cover.
    if (closed) zb += ds + D / 2;
    // Distance of the bend centres for a stirrup 96 wide outside: ds 10 and D 40 leave 36. It
    // stops at 0 for thick bars, where the subtraction would turn negative.
    const double w = std::max(0.0, 96 - 2 * ds - D);
    // Whole stirrups per side: a count of 8 gives two on each, and a count of 10 gives two as
    // well.
    const int perSide = reinf.FStirrupCount / 4;
    for (const TPoint3D& h : H) {
      for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < perSide; ++k) {
          // The first stirrup stands 75 from the hole's centre and the others follow outwards;
          // with the step of 31 the second is at 106.
          const double e = 75 + k * (ds + a);
          TPointList pts;
          TPoint3D axis;
          // Sides 0 and 1 lie left and right of the hole in planes across x, sides 2 and 3 in
          // planes across y.
          if (side < 2) {
            const double x = side == 0 ? h.x - e : h.x + e;
            pts = {{x, h.y + w / 2, zb}, {x, h.y + w / 2, W}, {x, h.y - w / 2, W}, {x, h.y - w / 2, zb}};
            axis = {1, 0, 0};
          } else {
            const double y = side == 2 ? h.y - e : h.y + e;
            // These stirrups sit 6 lower, one longitudinal bar, because the bars along y that they
            // hold pass under the bars along x.
            pts = {{h.x - w / 2, y, zb}, {h.x - w / 2, y, W - 6}, {h.x + w / 2, y, W - 6}, {h.x + w / 2, y, zb}};
            axis = {0, 1, 0};
          }
          NewBarChain(axis, pts, D, ds, closed, 16);
        }
      }
    }
    // With stirrups the longitudinal bars move down by the stirrup's thickness to lie inside it;
    // without them they start right at the cover.
    zt -= ds;
  }
  // Longitudinal bars in the top bends, a pair 2v apart per hole row and column.
  const double v = (Cos45 * (D - 6) + 96 - 2 * ds - D) / 2;
  // The 6 mm bar touches the inside of the bend at 45 degrees, so its centre is (D - 6) / 2 from
  // the bend centre along that diagonal. With D 40 this is about 12 sideways and 12 up, so z1 is
  // about 8 below zt, and with ds 10 v is 18 + 12 = 30.
  const double z1 = Cos45 * (D - 6) / 2 + zt - D / 2;
  const double z2 = z1 - 6;
  // Collects the distinct y or x values of the holes. Values equal within SameValue's tolerance
  // count as one row, so rounding differences do not double the bars.
  const auto rows = [](const TPointList& pts, bool byY) {
    std::vector<double> keys;
    for (const TPoint3D& p : pts) {
      const double k = byY ? p.y : p.x;
      if (std::none_of(keys.begin(), keys.end(), [k](double q) { return SameValue(q, k); })) keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  // A pair of bars per distinct hole row (along x, at z1) and column (along y, at z2), reaching
  // 150 beyond the outer holes but never past the base's side cover.
  const auto pairs = [&](bool alongX) {
    for (double key : rows(H, alongX)) {
      // The seeds are always replaced, because each key was taken from one of these holes.
      double lo = 1e300, hi = -1e300;
      for (const TPoint3D& p : H)
        if (SameValue(alongX ? p.y : p.x, key)) {
          lo = std::min(lo, alongX ? p.x : p.y);
          hi = std::max(hi, alongX ? p.x : p.y);
        }
      const double from = std::max(lo - 150, alongX ? xmin : ymin);
      const double to = std::min(hi + 150, alongX ? xmax : ymax);
      for (const double side : {-v, v}) {
        if (alongX)
          NewBar({from, key + side, z1}, {to, key + side, z1}, 6, 14);
        else
          NewBar({key + side, from, z2}, {key + side, to, z2}, 6, 14);
      }
    }
  };
  pairs(true);
  pairs(false);
}

// Draws closed links around the rear bars of the shoes. The bar positions lie beyond the holes
// along each hole's angle and are used up rectangle by rectangle.
void TColumnGraphic::BuildRearBars() {
  const TDbColumnShoe* shoe = FIn.Shoe;
  if (shoe == nullptr) return;
  const double z = shoe->RearBarBottom();
  TPointList work;
  for (const auto& hole : FIn.Position->FFixture.FHoles)
    work.push_back(TPoint3D{hole->Fx, hole->Fy, z}.NewPointPolar(shoe->RearBarDistance() + 1, hole->FAngle));
  const auto same = [](const TPoint3D& a, const TPoint3D& b) { return SameValue(a.x, b.x) && SameValue(a.y, b.y); };
  // Each pass takes the leftmost bar, the lowest one if several share that x, goes right along its
  // row, then up along the column reached there, and closes a rectangle. With four corners and two
  // bars midway, the first link takes the corners and the second joins the remaining two. A single
  // bar left over gets no link.
  while (work.size() > 1) {
    double x0 = work[0].x;
    for (const TPoint3D& p : work) x0 = std::min(x0, p.x);
    double y0 = 1e300;
    for (const TPoint3D& p : work)
      if (SameValue(p.x, x0)) y0 = std::min(y0, p.y);
    double x1 = -1e300;
    for (const TPoint3D& p : work)
      if (SameValue(p.y, y0)) x1 = std::max(x1, p.x);
    double y1 = -1e300;
    for (const TPoint3D& p : work)
      if (SameValue(p.x, x1)) y1 = std::max(y1, p.y);
    const TPointList corners = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    NewBarChain({0, 0, 1}, corners, shoe->RearBarDiameter(), 12, true, 14);
    bool removed = false;
    for (const TPoint3D& c : corners) {
      // Each corner removes at most one bar; a corner without a bar is still part of the link but
      // removes nothing.
      const auto it = std::find_if(work.begin(), work.end(), [&](const TPoint3D& p) { return same(p, c); });
      if (it != work.end()) {
        work.erase(it);
        removed = true;
      }
    }
    // Without a removal the list would stay the same and the loop would never end.
    if (!removed) break;
  }
}

void TColumnGraphic::BuildColumnReinforcement() {
  const TDbColumnShoe* shoe = FIn.Shoe;
  if (shoe == nullptr) return;
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  const double dc = InMm(fixture.FReinforcement.FCornerDiameter);
  const double ds = InMm(fixture.FReinforcement.FStirrupDiameter);
  const double zBars = 0.7 * (shoe->Height() - shoe->Thickness());
  const double top = GetFixtureTop();
  for (const auto& bar : fixture.FReinforcement.FBars)
    NewBar({bar->Fx, bar->Fy, zBars}, {bar->Fx, bar->Fy, top - 25}, dc, 33);
  // Without calculated reinforcement n is -1, which leads to one stirrup at the foot and nothing
  // above it.
  const int n = FIn.Reinforcement ? FIn.Reinforcement->Column_nsw - 1 : -1;
  const int k = n / 3;
  const double z0 = shoe->Height() + ds / 2;
  const double zEnd = top - 50 - 1.5 * ds;
  double s = 0.0;
  // Base spacing from n + 1 gaps, k of them full and the others 0.6 of it. Column_nsw 8 gives n 7
  // and k 2, so the height is divided by 6 * 0.6 + 2 = 5.6. For n from 0 up the divisor is
  // positive.
  if (n >= 0) s = (zEnd - z0) / ((n - k + 1) * 0.6 + k);
  const bool rectangular = fixture.FShape == TAnchorPlateShape::apsViereck;
  const bool circular = fixture.FShape == TAnchorPlateShape::apsKreis;
  // A circular stirrup's centre line lies a cover and half a stirrup inside the outline.
  const double circleMandrel = fixture.FOutline.DiffX() - 2 * (InMm(fixture.FReinforcement.FCover) + ds);
  double z = z0;
  // Draws at the current height and only then moves z up, so the step passed in is the gap above
  // that stirrup. Shapes other than rectangle and circle draw nothing.
  const auto stirrup = [&](int aColor, double aStep) {
    if (rectangular) {
      NewBarChain({0, 0, 1}, fixture.FReinforcement.FBars.AsPointList(z), dc, ds, true, aColor);
    } else if (circular) {
      NewBarBend({0, 0, 1}, {0, 0, z}, circleMandrel, 0, 360, ds, aColor);
    }
    z += aStep;
  };
  stirrup(14, 0.6 * s);
  if (n < 0) return;
  // Close spacing at the foot, wide in the middle, close again at the top. With n 7 these loops
  // draw 3, 2 and 3 stirrups above the first; the last one lands on zEnd, and its own step is no
  // longer used.
  for (int i = 0; i < k + 1; ++i) stirrup(33, 0.6 * s);
  for (int i = 0; i < k; ++i) stirrup(33, s);
  for (int i = 0; i < n - 2 * k; ++i) stirrup(33, 0.6 * s);
}

// ------------------------------------------------------------------ members

void TColumnGraphic::BuildBaseColumn() {
  const TBaseColumn& column = FIn.Position->FBase.FColumn;
  // An outline needs at least three points to enclose an area that can be extruded.
  if (!column.FUse || column.FOutline.size() <= 2) return;
  NewExtrudedOutline(column.FOutline.AsPointList(GetBaseTop()), "Concrete", InMm(column.FHeight), nullptr, 7, true);
}

void TColumnGraphic::BuildColumn() {
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  if (fixture.FOutline.size() <= 2) return;
  const TPointList outline = fixture.FOutline.AsPointList(0.0);
  NewExtrudedOutline(outline, "Concrete", GetFixtureTop(), nullptr, 7, true);
  // The grout layer uses the same outline but a negative height, so it grows down from the
  // column's foot through the mounting gap.
  if (fixture.FMountingType == TDuebelBiegungType::dbtUnterfuetterung)
    NewExtrudedOutline(outline, "Mortar", -InMm(fixture.FMountingDistance), nullptr, 7, true);
}

// ------------------------------------------------------------------ annotations

void TColumnGraphic::BuildLoads() {
  TAnchorParameterLoad& loads = FIn.Position->FLoad;
  const TPoint3D max = GetBaseOutlineMax();
  const TPoint3D originX{max.x, 0, 0};
  const TPoint3D originY{0, max.y, 0};
  const TPoint3D originZ{0, 0, GetFixtureTop()};
  // The final state in white, the mounting state in its own colour with the opposite offsets, so
  // that the two states' arrows stand side by side. No moment about z is drawn.
  const auto draw = [&](const TLoad& load, std::int32_t firstId, double offset, int colour) {
    NewForceArrow(firstId, load.FForceX, {1, 0, 0}, originX, offset, colour);
    NewForceArrow(firstId + 1, load.FForceY, {0, 1, 0}, originY, offset, colour);
    NewForceArrow(firstId + 2, load.FForceZ, {0, 0, 1}, originZ, -offset, colour);
    NewMomentArrow(firstId + 3, load.FMomentX, {1, 0, 0}, originX, offset, colour);
    NewMomentArrow(firstId + 4, load.FMomentY, {0, 1, 0}, originY, offset, colour);
  };
  // Ids 3003 to 3007 and 3017 to 3021 are the ranges GetConstructionHint tests; moving them here
  // would lose the load hints.
  if (const TLoad* finalLoad = loads.CurrentLoadFinal()) draw(*finalLoad, 3003, 72, 7);
  if (const TLoad* mounting = loads.CurrentLoadMounting()) draw(*mounting, 3017, -72, 152);
  SetMainConstruction();
}

void TColumnGraphic::BuildWindHeight() {
  const TAnchorParameterPosition& pos = *FIn.Position;
  if (!pos.FLoad.FWind.FConsider || pos.FDesignStandard != TDesignStandardType::EN1992_DEU) return;
  const TPointList base = GetBaseOutline(0.0);
  if (base.empty()) return;
  const TExtentXY e = ExtentXY(base);
  // The marker's tip, 50 inside the corner with the smallest x and the largest y.
  const TPoint3D P{e.x0 + 50, e.y1 - 50, GetFixtureBottom() - InMm(pos.FFixture.FMountingDistance)};
  AddConstruction("Main", "HeightAboveGround", true, 3104);
  // A cone standing on its tip: radius 0 at P, and 50 at the height 50 * sqrt(3), about 86.6,
  // which makes its section an equilateral triangle. The text stands 75 above it.
  TCircle_* cone = NewCircle({0, 0, 1}, 7, P, 0.0, 50 * std::sqrt(3.0), 32);
  cone->SetTopRadius(50.0);
  cone->SetDWFlag(DWFlagFilled);
  NewText({0, 0, 1}, 7, P.IncZ(50 * std::sqrt(3.0) + 75),
          pos.FLoad.FWind.FHeightAboveGround.ConvertedValueAsString(TLengthRecord_Large::GetGlobalUnit(), true, true),
          50, 5, 0.0);
  SetMainConstruction();
}

void TColumnGraphic::BuildBaseColumnDimension() {
  const TBaseColumn& column = FIn.Position->FBase.FColumn;
  if (!column.FUse || column.FOutline.empty()) return;
  const double x1 = column.FOutline.MaxX();
  const double y0 = column.FOutline.MinY();
  const double zb = GetBaseTop();
  AddConstruction("Main", "BaseColumnHeight", true, 4203);
  // The offset direction is the diagonal away from the corner at largest x and smallest y, scaled
  // to length 1.
  NewDimension({x1, y0, zb}, {x1, y0, zb + InMm(column.FHeight)}, "", {std::sqrt(0.5), -std::sqrt(0.5), 0});
  SetMainConstruction();
}

// Relies on the outline's order: P[0] to P[1] runs along y and P[1] to P[2] along x, and edge e of
// the base belongs to row e below. Fewer than four points cannot fill the table, so nothing is
// drawn.
void TColumnGraphic::BuildEdgeDistances() {
  const TAnchorParameterPosition& pos = *FIn.Position;
  const TPointList P = GetBaseOutline(GetBaseTop());
  if (P.size() < 4 || pos.FBase.FOutline.size() < 4) return;
  const auto isEdge = [&pos](int e) { return pos.FBase.FOutline[static_cast<std::size_t>(e)]->FIsEdge; };
  struct TRow {
    const char* name;
    int id;
    TPoint3D from, to, dir;
  };
  const TRow rows[4] = {
      {"EdgeDistCenterLeft", 4008, P[1], {0, P[1].y, P[1].z}, {0, -1, 0}},
      {"EdgeDistCenterFront", 4009, P[1], {P[1].x, 0, P[1].z}, {-1, 0, 0}},
      {"EdgeDistCenterRight", 4010, P[2], {0, P[2].y, P[2].z}, {0, -1, 0}},
      {"EdgeDistCenterBack", 4011, P[0], {P[0].x, 0, P[0].z}, {-1, 0, 0}},
  };
  for (int e = 0; e < 4; ++e) {
    // Sides not marked as a real edge have no distance to show.
    if (!isEdge(e)) continue;
    const TRow& r = rows[e];
    AddConstruction("Main", r.name, true, r.id);
    NewDimension(r.from, r.to, DimensionLengthText(pos.FBase.FOutline[static_cast<std::size_t>(e)]->FEdgeDistCenter), r.dir);
  }
  SetMainConstruction();
  const double T = InMm(pos.FBase.FThickness);
  const TExtentXY e = ExtentXY(P);
  // A width is finite only when both opposite sides are real edges; otherwise the base goes on and
  // the text is the infinity sign.
  const std::string widthX = isEdge(0) && isEdge(2) ? DimensionLengthText(e.x1 - e.x0) : "∞";
  const std::string widthY = isEdge(1) && isEdge(3) ? DimensionLengthText(e.y1 - e.y0) : "∞";
  NewDimension(P[1].IncZ(-T), P[2].IncZ(-T), widthX, {0, -1, 0});
  NewDimension(P[0].IncZ(-T), P[1].IncZ(-T), widthY, {-1, 0, 0});
}

void TColumnGraphic::BuildHoleEdgeDistances() {
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  if (fixture.FOutline.empty()) return;
  const double x1 = fixture.FOutline.MaxX();
  const double y1 = fixture.FOutline.MaxY();
  const double ex = InMm(fixture.FHoleEdgeDistanceX);
  const double ey = InMm(fixture.FHoleEdgeDistanceY);
  // A zero distance would give a dimension without length, so it is left out.
  if (!IsZero(ex)) {
    AddConstruction("Main", "HoleEdgeDistanceX", true, 2030);
    NewDimension({x1 - ex, y1, 0}, {x1, y1, 0}, "", {0, 1, 0});
  }
  if (!IsZero(ey)) {
    AddConstruction("Main", "HoleEdgeDistanceY", true, 2031);
    NewDimension({x1, y1 - ey, 0}, {x1, y1, 0}, "", {1, 0, 0});
  }
  SetMainConstruction();
}

// ------------------------------------------------------------------ pictures and hints

void TColumnGraphic::SetTopView() {
  View().Reset_Matrix();
  Document().Zoom().RotateNew_ResetAngles();
}

// Renders at the size aBitmap already has, so the caller must pass an image of the wanted size;
// its content is replaced.
void TColumnGraphic::DrawToBitmap_ViewGrafikFromTop(bool aVisibleConcrete, QImage& aBitmap) {
  FShowBase = aVisibleConcrete;
  FIsPrintOut = true;
  // Puts the flags back on any way out, including an exception while building or rendering. It
  // sets the normal screen values, not those found on entry.
  struct TRestore {
    TColumnGraphic& g;
    ~TRestore() {
      g.FShowBase = true;
      g.FIsPrintOut = false;
    }
  } restore{*this};
  // Must follow the flags, which BuildScene reads, and precede the rendering.
  Rebuild();
  SetTopView();
  aBitmap = PictureToImage(RenderPicture(aBitmap.width(), aBitmap.height(), 1.1, true));
  InitView();
}

void TColumnGraphic::GetConstructionHint(TUniversalCADObject* aConstruction, std::string& aText) {
  // Cleared first, so a null construction leaves an empty hint and not the previous text.
  aText.clear();
  if (aConstruction == nullptr) return;
  const std::int32_t t = aConstruction->SortOrder;
  const char* key = nullptr;
  if (t == 2003 || t == 4203)
    key = "TResCommon.Height";
  else if (t == 2005)
    key = "TResCommon.Thickness";
  else if (t == 2030 || t == 2031)
    key = "TResCommon.Distance";
  else if (t >= 3003 && t <= 3007)
    key = "TResColumn.LoadValuesFinalState";
  else if (t >= 3017 && t <= 3021)
    key = "TResColumn.LoadValuesMountingState";
  else if (t == 3104)
    key = "TResColumn.HeightAboveGround";
  // Ids not listed above are left to the base class.
  if (key != nullptr)
    aText = GetResText(key);
  else
    TCustomAnchorGraphic::GetConstructionHint(aConstruction, aText);
}

}  // namespace korvant
