/*
 * Builds the parts that anchored connections share (base member, bars, load symbols, axis lines,
 * dimensions) and handles clicks on them. The drawing methods read the position held in FIn and
 * work in millimetres, while a click asks the input source for its current position. A
 * construction's SortOrder carries the tag that links both halves: the build methods write it, and
 * ConstructionClicked and GetConstructionHint read it to choose an editor, a load component, a
 * base edge or a hint. Changes go out through AddParameterChange, and NotifyChange rebuilds the
 * scene.
 */
#include "report/graphic/CustomAnchorGraphic.h"

#include <algorithm>
#include <cmath>

#include "cad/entities/tables/CADLineTypes.h"
#include "core/FloatCompare.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"

namespace korvant {

TCustomAnchorGraphic::TCustomAnchorGraphic(std::unique_ptr<IViewHost> aHost, IGraphicInputSource& aInputs)
    : TKorvantGraphic(std::move(aHost)), FInputs(aInputs) {
  // Recording editors are in place from the start, because ConstructionClicked relies on both
  // editors being present.
  SetEditors(std::make_unique<TRecordingGraphicEditor>(), std::make_unique<TRecordingGraphicEditor>());
  FIn = FInputs.Current();
}

TCustomAnchorGraphic::~TCustomAnchorGraphic() {
  FEditorLoad.reset();
  FEditor.reset();
}

void TCustomAnchorGraphic::SetEditors(std::unique_ptr<IGraphicEditor> aEditor,
                                      std::unique_ptr<IGraphicEditor> aEditorLoad) {
  // Takes ownership; neither editor may be null, as its exit callback is set right here.
  FEditor = std::move(aEditor);
  FEditorLoad = std::move(aEditorLoad);
  FEditor->OnGrafikEditExit = [this] { HideEdit(); };
  FEditorLoad->OnGrafikEditExit = [this] { HideEdit(); };
}

void TCustomAnchorGraphic::NotifyChange(std::int32_t aTag) {
  if (aTag != 1021) Rebuild();
}

// ------------------------------------------------------------------ heights and outline

double TCustomAnchorGraphic::GetBaseTop() const {
  if (FIn.Position == nullptr) return 0.0;
  const TAnchorParameterFixture& fixture = FIn.Position->FFixture;
  // Heights count down from z = 0: a mounting distance of 30 and a base column of 200 put the top
  // at -230.
  double z = 0.0;
  if (fixture.FMountingType != TDuebelBiegungType::dbtNone) z -= InMm(fixture.FMountingDistance);
  const TBaseColumn& column = FIn.Position->FBase.FColumn;
  if (column.FUse) z -= InMm(column.FHeight);
  return z;
}

double TCustomAnchorGraphic::GetFixtureTop() const {
  return FIn.Position == nullptr ? 0.0 : InMm(FIn.Position->FFixture.FPlateThickness);
}

TPointList TCustomAnchorGraphic::GetBaseOutline(double aZ) const {
  TPointList points;
  if (FIn.Position == nullptr) return points;
  const auto clamp = [](double v) { return v <= -1250.0 ? -1250.0 : (v >= 1250.0 ? 1250.0 : v); };
  // Points are clamped, not dropped, so an index here still names the same point in FOutline,
  // which BuildBase relies on. A corner at x = 3000 is drawn at 1250.
  for (const auto& p : FIn.Position->FBase.FOutline) points.push_back(TPoint3D{clamp(p->Fx), clamp(p->Fy), aZ});
  return points;
}

// ------------------------------------------------------------------ bars

TCircle_* TCustomAnchorGraphic::NewBar(const TPoint3D& P1, const TPoint3D& P2, double aDiameter, int aColor) {
  // Equal points have no direction to normalise; the negated comparison also turns away a NaN
  // diameter.
  if (P1 == P2 || !(aDiameter > 0)) return nullptr;
  const TPoint3D axis = P1.VectorTo(P2).Normalize();
  const double length = P1.Distance(P2);
  TCircle_* bar = NewCircle(axis, aColor, P1.FromWcsToOcs(axis), aDiameter / 2, length, 16);
  bar->SetDWFlag(DWFlagFilled);
  if (aColor == 0) bar->SetPrivateBrush("Rebar");
  return bar;
}

// The centre line has the radius (mandrel + bar) / 2: a mandrel of 40 and a bar of 10 give 25, the
// same offset NewBarChain gives its legs, so that legs and bends meet.
TRoundArrow_* TCustomAnchorGraphic::NewBarBend(const TPoint3D& aAxis, const TPoint3D& aCentre,
                                              double aMandrelDiameter, double aStartAngle, double aEndAngle,
                                              double aDiameter, int aColor) {
  if (SameValue(aStartAngle, aEndAngle) || !(aDiameter > 0) || aAxis == TPoint3D{0, 0, 0}) return nullptr;
  // The bar's centre line runs around the mandrel; its tube is the tip-less shaft.
  TRoundArrow_* bend = NewRoundArrow(aAxis, aColor, aCentre.FromWcsToOcs(aAxis), aStartAngle, aEndAngle,
                                     (aMandrelDiameter + aDiameter) / 2, std::sqrt(aDiameter / 2), 0, 0, 32);
  if (aColor == 0) bend->SetPrivateBrush("Rebar");
  return bend;
}

// The points are the centres of the mandrels. A leg is shifted sideways by r from the line between
// two points, and the bend around the second point carries the bar over to the next leg's side.
// For counter-clockwise points about +Z a leg along +x shifts towards -y, which is outside.
void TCustomAnchorGraphic::NewBarChain(const TPoint3D& aAxis, const TPointList& aPoints, double aMandrelDiameter,
                                       double aDiameter, bool aClosed, int aColor) {
  const int n = static_cast<int>(aPoints.size());
  // An open chain of 4 points has 3 legs (0 to 2), a closed one has 4; an open chain needs at
  // least two points.
  const int last = aClosed ? n - 1 : n - 2;
  if (last < 0) return;
  const double r = aMandrelDiameter / 2 + aDiameter / 2;
  // The side a leg lies on: its direction turned by -90° about the axis.
  const auto side = [&aAxis](const TPoint3D& aFrom, const TPoint3D& aTo) {
    return aFrom.VectorTo(aTo).Normalize().Rotate(TPoint3D{0, 0, 0}, aAxis, -90.0);
  };
  // That side's angle about the axis, in the axis's own coordinates (-180 … 180].
  const auto angle = [&aAxis](const TPoint3D& aSide) {
    const TPoint3D o = aSide.FromWcsToOcs(aAxis);
    return TPoint2D{o.x, o.y}.AngleInDegree();
  };
  for (int i = 0; i <= last; ++i) {
    const TPoint3D& A = aPoints[static_cast<std::size_t>(i)];
    const TPoint3D& B = aPoints[static_cast<std::size_t>((i + 1) % n)];
    if (A == B) continue;
    const TPoint3D p = side(A, B);
    NewBar(A + p * r, B + p * r, aDiameter, aColor);
    if (i == last && !aClosed) continue;
    // The bend around B from this leg's side to the next leg's; a U-turn where the next point
    // coincides with B.
    const TPoint3D& C = aPoints[static_cast<std::size_t>((i + 2) % n)];
    // At the first corner of a counter-clockwise square a1 is -90 and the next side's angle is 0,
    // so 0 + 90 + 720 = 810 leaves a sweep of 90. A right turn gives 270. Adding 720 keeps the
    // value positive for fmod.
    const double a1 = angle(p);
    // The bend turns counter-clockwise about the axis from a1; legs in line (a sweep of a hair
    // off 0 or 360 after rounding) need none.
    double sweep = B == C ? 180.0 : std::fmod(angle(side(B, C)) - a1 + 720.0, 360.0);
    if (sweep < 1e-6 || sweep > 360.0 - 1e-6) sweep = 0.0;
    NewBarBend(aAxis, B, aMandrelDiameter, a1, a1 + sweep, aDiameter, aColor);
  }
}

TPoint3D TCustomAnchorGraphic::GetBaseOutlineMax() const {
  const TPointList outline = GetBaseOutline(0.0);
  double maxX = 0;
  double maxY = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // The first point sets the start value, so an outline lying wholly at negative x keeps its
    // real, negative maximum.
    maxX = i == 0 ? outline[i].x : std::max(maxX, outline[i].x);
    maxY = i == 0 ? outline[i].y : std::max(maxY, outline[i].y);
  }
  return TPoint3D{maxX, maxY, 0};
}

void TCustomAnchorGraphic::NewAxisLines(double aZ) {
  const TPoint3D max = GetBaseOutlineMax();
  const double maxX = max.x;
  const double maxY = max.y;
  TCAD_LType* dashed = Document().GetLType(1);
  const TPoint3D origin{0, 0, 0};
  for (const auto& [colour, end] : {std::pair{1, TPoint3D{maxX + 360, 0, 0}}, std::pair{3, TPoint3D{0, maxY + 360, 0}},
                                    std::pair{5, TPoint3D{0, 0, aZ}}}) {
    TLine_* line = NewLine(colour, origin, end, 1);
    if (dashed != nullptr) line->SetLineTypeID(dashed->ID);
  }
}

// ------------------------------------------------------------------ loads

namespace {
// The load symbols (mm).
constexpr double ForceShaftRadius = 4.32;
constexpr double ForceTipRadius = 21.6;
constexpr double LoadArrowLength = 72.0;
constexpr int LoadArrowSegments = 32;
constexpr double LoadTextHeight = 48.0;

bool IsPlusZ(const TPoint3D& aDirection) { return aDirection == TPoint3D{0, 0, 1}; }
}  // namespace

void TCustomAnchorGraphic::NewForceArrow(std::int32_t aSortOrder, const TForceRecord& aForce,
                                         const TPoint3D& aDirection, const TPoint3D& aOrigin, double aOffset,
                                         int aColor) {
  AddConstruction("Main", "Direction", true, aSortOrder);
  // A negative value is drawn along the reversed direction. Its own z and x axes then run the
  // other way, so -216 there is 216 mm out along aDirection, and the offset changes sign to stay
  // on the same side.
  const TPoint3D back = aDirection * -1.0;
  if (std::signbit(aForce.GetValueInGlobalUnit())) {
    // From 216 mm out towards the origin, ending 72 mm before it.
    const TPoint3D start = aOrigin.FromWcsToOcs(back) + TPoint3D{-aOffset / 2, 0, -216};
    NewArrow(back, aColor, start, ForceShaftRadius, ForceTipRadius, LoadArrowLength, LoadArrowLength,
             LoadArrowSegments, "");
  } else {
    // Shaft and tip of 72 mm each, started at 72, end at 216; an offset of 40 moves the arrow 20
    // sideways.
    const TPoint3D start = aOrigin.FromWcsToOcs(aDirection) + TPoint3D{aOffset / 2, 0, 72};
    NewArrow(aDirection, aColor, start, ForceShaftRadius, ForceTipRadius, LoadArrowLength, LoadArrowLength,
             LoadArrowSegments, "");
  }
  AddConstruction("Main", "Value", true, aSortOrder);
  TPoint3D at = aOrigin.FromWcsToOcs(aDirection) + TPoint3D{0, 0, 144};
  // An offset of 40 moves the text by 70 against the arrow's 20, so it stands beside its arrow.
  // Without an offset it stands 90 mm to the side, for +Z on the opposite side.
  if (aOffset != 0)
    at.x += 1.75 * aOffset;
  else
    at.x += IsPlusZ(aDirection) ? -90.0 : 90.0;
  NewText(aDirection, aColor, at, aForce.AsString(false, true, false), LoadTextHeight, 5, 0.0);
}

void TCustomAnchorGraphic::NewMomentArrow(std::int32_t aSortOrder, const TMomentRecord& aMoment,
                                          const TPoint3D& aDirection, const TPoint3D& aOrigin, double aOffset,
                                          int aColor) {
  AddConstruction("Main", "Direction", true, aSortOrder);
  const double d = 324 - aOffset / 2;
  const double shaft = std::sqrt(ForceShaftRadius);
  const TPoint3D back = aDirection * -1.0;
  if (std::signbit(aMoment.GetValueInGlobalUnit())) {
    // Both signs share the centre and the 270 degree sweep; the reversed axis makes the arrow turn
    // the other way.
    NewRoundArrow(back, aColor, aOrigin.FromWcsToOcs(back) + TPoint3D{0, 0, -d}, -60, 210, 72, shaft,
                  ForceTipRadius / shaft, LoadArrowLength, LoadArrowSegments);
  } else {
    NewRoundArrow(aDirection, aColor, aOrigin.FromWcsToOcs(aDirection) + TPoint3D{0, 0, d}, -60, 210, 72, shaft,
                  ForceTipRadius / shaft, LoadArrowLength, LoadArrowSegments);
  }
  AddConstruction("Main", "Value", true, aSortOrder);
  TPoint3D at = aOrigin.FromWcsToOcs(aDirection) + TPoint3D{0, 0, d};
  at.x += IsPlusZ(aDirection) ? -2 * aOffset : 2 * aOffset;
  NewText(aDirection, aColor, at, aMoment.AsString(false, true, false), LoadTextHeight, 5, 0.0);
}

// ------------------------------------------------------------------ base member

void TCustomAnchorGraphic::BuildBase() {
  if (FIn.Position == nullptr) return;
  const TAnchorParameterBase& base = FIn.Position->FBase;
  const double T = InMm(base.FThickness);
  const double ztop = GetBaseTop();
  const TPointList points = GetBaseOutline(ztop - T);
  const int n = static_cast<int>(points.size());
  if (n == 0) return;
  TPointList whole;
  TBulgeList wholeBulges;
  // The walls are laid edge by edge, beginning with edge 2: four points give the order 2, 3, 0, 1.
  // Each edge becomes a construction of its own, so that a click can name it.
  for (int pass = 0, counter = 2; pass < n; ++pass, ++counter) {
    const int e = counter % n;
    const TPoint3D& a = points[static_cast<std::size_t>(e)];
    const TPoint3D& b = points[static_cast<std::size_t>((e + 1) % n)];
    const double L = a.Distance(b);
    // One segment per started 100/3 mm; a zero-length edge keeps one point at its start.
    const int m = static_cast<int>(std::ceil(L / (100.0 / 3.0)));
    // A cut edge gets arcs instead of straight segments: a bulge of 1/3 raises the middle by a
    // sixth of the chord, about 5 mm for 31.25. An edge of 250 mm has 7.5, so 8, such segments.
    const double bulge = base.FOutline[static_cast<std::size_t>(e)]->FIsEdge ? 0.0 : 1.0 / 3.0;
    TPointList edge;
    TBulgeList bulges;
    if (m == 0) {
      edge.push_back(a);
      bulges.push_back(bulge);
    }
    for (int k = 0; m > 0 && k <= m; ++k) {
      edge.push_back(a + (b - a) * (static_cast<double>(k) / m));
      bulges.push_back(bulge);
    }
    // The first m points join the whole outline (the next edge adds the shared corner).
    for (int k = 0; k < m; ++k) {
      whole.push_back(edge[static_cast<std::size_t>(k)]);
      wholeBulges.push_back(bulge);
    }
    AddConstruction("Main", "Edge", true, 4012 + e);
    NewExtrudedOutline(edge, GetConcreteMaterial(), T, &bulges, DWFlagWalls, false);
  }
  // The caps belong to the member as a whole, so the construction of the last edge is left first.
  SetMainConstruction();
  if (whole.empty()) return;
  NewExtrudedOutline(whole, GetConcreteMaterial(), 0.0, &wholeBulges, DWFlagBottomCap, true);
  TPointList top = whole;
  // The points lie at the underside, so adding T brings them to GetBaseTop.
  for (TPoint3D& p : top) p.z += T;
  NewExtrudedOutline(top, GetConcreteMaterial(), 0.0, &wholeBulges, DWFlagTopCap, true);
}

void TCustomAnchorGraphic::BuildBaseDimensions() {
  if (FIn.Position == nullptr) return;
  const TAnchorParameterPosition& pos = *FIn.Position;
  const TPointList base = GetBaseOutline(0.0);
  const TPointList fixture = pos.FFixture.FOutline.AsPointList(0.0);
  // The first base point seeds the extremes below, and the plate's corners need an outline too.
  if (base.empty() || fixture.empty()) return;
  double bmaxX = base[0].x;
  double bminY = base[0].y;
  for (const TPoint3D& p : base) {
    bmaxX = std::max(bmaxX, p.x);
    bminY = std::min(bminY, p.y);
  }
  const double x0 = pos.FFixture.FOutline.MinX();
  const double x1 = pos.FFixture.FOutline.MaxX();
  const double y0 = pos.FFixture.FOutline.MinY();
  const double y1 = pos.FFixture.FOutline.MaxY();
  const double T = InMm(pos.FBase.FThickness);
  const double ztop = GetBaseTop();
  const double zb = GetFixtureBottom();
  const double zt = zb + GetFixtureTop();
  const double md = InMm(pos.FFixture.FMountingDistance);
  // Diagonal of length 1 that points away from the corner at the largest x and smallest y, where
  // the thickness and mounting distance dimensions stand.
  const TPoint3D dg{std::sqrt(0.5), -std::sqrt(0.5), 0};
  AddConstruction("Main", "BaseThickness", true, 4003);
  NewDimension({bmaxX, bminY, ztop - T}, {bmaxX, bminY, ztop}, "", dg);
  AddConstruction("Main", "PlateWidth", true, 2001);
  NewDimension({x0, y0, 0}, {x1, y0, 0}, "", {0, -1, 0});
  AddConstruction("Main", "PlateLength", true, 2002);
  NewDimension({x0, y1, 0}, {x0, y0, 0}, "", {-1, 0, 0});
  AddConstruction("Main", "PlateThickness", true, 2003);
  NewDimension({x1, y0, zb}, {x1, y0, zt}, DimensionLengthText(InMm(pos.FFixture.FPlateThickness)), dg);
  AddConstruction("Main", "MountingDistance", true, 2005);
  NewDimension({x1, y0, zb - md}, {x1, y0, zb}, "", dg);
  SetMainConstruction();
}

// ------------------------------------------------------------------ editing

void TCustomAnchorGraphic::ConstructionClicked(TUniversalCADObject* aConstruction) {
  if (aConstruction == nullptr) return;
  const std::int32_t t = aConstruction->SortOrder;
  TAnchorParameterPosition* pos = FInputs.Current().Position;
  if (aConstruction->Name() == "Direction") {
    // A load arrow: its load changes sign; a load that does not exist changes and reports nothing.
    if (pos == nullptr) return;
    TAnchorParameterLoad& loads = pos->FLoad;
    TLoad* load = nullptr;
    int slot = -1;
    // Six tags in a row stand for the x, y, z forces and the x, y, z moments: 3011 becomes slot 2
    // of the next load, so its z force is reversed.
    if (t >= 3003 && t <= 3008) {
      load = loads.CurrentLoadFinal();
      slot = t - 3003;
    } else if (t >= 3009 && t <= 3014) {
      // The second load set is the one after the current index; at the end of the list there is
      // none, and the click has no effect.
      const int next = loads.FCurrentLoadFinalIndex + 1;
      if (loads.CurrentLoadFinal() != nullptr && next >= 0 && next < static_cast<int>(loads.FValuesFinal.size()))
        load = loads.FValuesFinal[static_cast<std::size_t>(next)].get();
      slot = t - 3009;
    } else if (t >= 3017 && t <= 3021) {
      load = loads.CurrentLoadMounting();
      slot = t - 3017;
    } else {
      FInputs.AddParameterChange(t);
      return;
    }
    if (load == nullptr) return;
    switch (slot) {
      case 0: load->FForceX = -load->FForceX; break;
      case 1: load->FForceY = -load->FForceY; break;
      case 2: load->FForceZ = -load->FForceZ; break;
      case 3: load->FMomentX = -load->FMomentX; break;
      case 4: load->FMomentY = -load->FMomentY; break;
      default: load->FMomentZ = -load->FMomentZ; break;
    }
    // The tag goes out after the load has changed, so a rebuild set off by it sees the new sign.
    FInputs.AddParameterChange(t);
    return;
  }
  const auto in = [t](int a, int b) { return t >= a && t <= b; };
  if (in(2001, 2003) || t == 2005 || in(2010, 2031) || in(4003, 4011) || t == 4203) {
    ShowEdit(*FEditor, t);
  } else if (in(3003, 3014) || in(3017, 3021) || t == 3104) {
    ShowEdit(*FEditorLoad, t);
  } else if (in(4012, 4015)) {
    if (pos == nullptr) return;
    const auto e = static_cast<std::size_t>(t - 4012);
    if (e >= pos->FBase.FOutline.size()) return;
    // BuildBase reads FIsEdge of point e for the edge from e to its successor: tag 4014 toggles
    // point 2 and thus the edge from 2 to 3.
    TEdgePoint2d& corner = *pos->FBase.FOutline[e];
    corner.FIsEdge = !corner.FIsEdge;
    FInputs.AddParameterChange(t);
  }
}

void TCustomAnchorGraphic::GetConstructionHint(TUniversalCADObject* aConstruction, std::string& aText) {
  // Cleared first, so a tag without a key gives an empty hint.
  aText.clear();
  if (aConstruction == nullptr) return;
  const std::int32_t t = aConstruction->SortOrder;
  const char* key = nullptr;
  if (t == 2001)
    key = "TResCommon.Width";
  else if (t == 2002)
    key = "TResCommon.Length";
  else if (t == 4003)
    key = "TResCommon.Thickness";
  else if (t >= 4004 && t <= 4011)
    key = "TResCommon.Distance";
  else if (t == 4012)
    key = "TResCommon.Left";
  else if (t == 4013)
    key = "TResCommon.Front";
  else if (t == 4014)
    key = "TResCommon.Right";
  else if (t == 4015)
    key = "TResCommon.Back";
  if (key != nullptr) aText = GetResText(key);
}

}  // namespace korvant
