/*
 * Turns closed boundary paths into point lists and fills the area either with tessellated polygons
 * or with generated pattern lines and dots. Edges are sampled into one point list per path, and
 * the pattern families are then cut against those lists into a private entity list. NotifyChange
 * runs these steps in that order, so the setters pass through it, while paths added with NewPath
 * take effect at the next notification. Drawing, extents and picking read the derived lists and
 * leave them as they are. Geometry stays in the hatch's own coordinates; the OCS matrix is applied
 * when drawing, measuring or picking.
 */
#include "cad/entities/drafting/CADHatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADEntityUtils.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADNodes.h"
#include "cad/entities/drafting/CADSpline.h"
#include "cad/entities/drafting/DraftingSupport.h"
#include "cad/entities/solids/CADIntersections.h"

namespace korvant {

namespace {

// PathPoints and BuildList choose a static_cast by these kind numbers, so each must stay equal to
// the EntityKind its class is created with; a mismatch would read an object as the wrong type.
constexpr std::uint8_t HatchKindLine = 2;
constexpr std::uint8_t HatchKindArc = 4;
constexpr std::uint8_t HatchKindEllipse = 8;
constexpr std::uint8_t HatchKindLWPolyline = 12;
constexpr std::uint8_t HatchKindPoint = 1;
// DWFlag of an arc or ellipse edge that keeps its angles.
constexpr std::int32_t HatchEdgeKeepsAngles = 128;

// The points are taken by value because a backward edge reverses them in place before they are
// appended.
void AppendEdge(TPointList& aTarget, TPointList aPoints, bool aForward) {
  if (!aForward) std::reverse(aPoints.begin(), aPoints.end());
  aTarget.insert(aTarget.end(), aPoints.begin(), aPoints.end());
}

// The angles an arc or ellipse edge runs over: its own, or mirrored (clockwise edge).
void EdgeAngles(const TArc_& aArc, double& s, double& e) {
  // A mirrored edge from 30 to 90 degrees becomes 270 to 330. PathPoints then appends its points
  // backwards, so the path runs from 330 down to 270, which is the clockwise sweep from -30 to
  // -90. Mirroring and reversal depend on the same flag bit and must change together.
  const bool keep = (aArc.DWFlag() & HatchEdgeKeepsAngles) != 0;
  s = keep ? aArc.Angle() : 2.0 * std::numbers::pi - aArc.EndAngle();
  e = keep ? aArc.EndAngle() : 2.0 * std::numbers::pi - aArc.Angle();
}

// Samples the edges in list order and joins them without removing repeated points: four lines
// forming a square give eight points, each corner twice. The edges must therefore already follow
// one another around the path. Kinds without a case add nothing.
TPointList PathPoints(const TCAD_EntityList& aPath) {
  TPointList points;
  for (int i = 0; i < aPath.Count(); ++i) {
    TCAD_Entity* entity = aPath.GetItem(i);
    switch (entity->EntityKind()) {
      case HatchKindLine: {
        const auto& line = static_cast<const TLine_&>(*entity);
        points.push_back(line.P1());
        points.push_back(line.P2());
        break;
      }
      case HatchKindArc: {
        const auto& arc = static_cast<const TArc_&>(*entity);
        double s = 0.0, e = 0.0;
        EdgeAngles(arc, s, e);
        AppendEdge(points, TPointUtils::GetArcPoints(arc.P1(), arc.Radius(), s, e, 32, false),
                   (arc.DWFlag() & HatchEdgeKeepsAngles) != 0);
        break;
      }
      case HatchKindEllipse: {
        const auto& ellipse = static_cast<const TEllipse_&>(*entity);
        double s = 0.0, e = 0.0;
        EdgeAngles(ellipse, s, e);
        // An infinite start angle would never drop below the end in the loop that follows, so such
        // an edge is left out of the path.
        if (!std::isfinite(s) || !std::isfinite(e)) break;
        while (s > e) s -= 2.0 * std::numbers::pi;
        // Equal angles mean a whole turn. Without this step a full ellipse would shrink to a
        // single point.
        if (s == e) e += 2.0 * std::numbers::pi;
        AppendEdge(points, GetEllipsePointsAt(ellipse.P1(), ellipse.P2(), ellipse.Radius(), s, e),
                   (ellipse.DWFlag() & HatchEdgeKeepsAngles) != 0);
        break;
      }
      case HatchKindLWPolyline: {
        const auto& polyline = static_cast<const TLWPolyline_&>(*entity);
        // The height of a polyline is held once in Flag38, so it replaces the Z of each point.
        for (const TPoint3D& p : polyline.VirtualPoints()) points.push_back(p.SetZ(polyline.Flag38()));
        break;
      }
      case EntityKindSpline: {
        // The cast is not const here, unlike the other cases, because SplinePoints is called on a
        // mutable spline.
        const TPointList& curve = static_cast<TSpline_&>(*entity).SplinePoints();
        points.insert(points.end(), curve.begin(), curve.end());
        break;
      }
      default:
        break;
    }
  }
  return points;
}

}  // namespace

// A SolidFill_ value other than 1 leaves the hatch unfilled. The list for the generated pattern
// belongs to the hatch, is never null after construction, and gets a null document when there is
// no parent list.
THatch_::THatch_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex_,
                 std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
                 const std::string& NameStr_, double Angle_, const TPoint3D& P1_, std::uint8_t SolidFill_,
                 std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, 0.0, Angle_, P1_, ColIndex_, LayerID_, LinetypeID_, ParentEntityList_,
              EntityKind_, Entityhandle),
      FName(NameStr_),
      FSolidFill(SolidFill_ == 1),
      FHatchentities(std::make_unique<TCAD_EntityList>(
          ParentEntityList_ != nullptr ? ParentEntityList_->Document() : nullptr, TEntityListType::eltHatchlist)) {}

// Defined here because the header forward-declares TCAD_EntityList, and destroying the owned lists
// needs the complete type.
THatch_::~THatch_() = default;

// The field is written before the notification because NotifyChange regenerates from the fields.
// An equal value returns early and saves that work; a NaN never compares equal, so storing one
// always notifies.
template <class T>
void THatch_::Store(T& aField, const T& aValue) {
  if (aField == aValue) return;
  aField = aValue;
  NotifyChange(this);
}

// Each changed value regenerates points and pattern, even one the generator does not read, such as
// the name. Setting many values on a hatch with a dense pattern repeats that work each time.
void THatch_::SetName(const std::string& aValue) { Store(FName, aValue); }
void THatch_::SetSolidFill(bool aValue) { Store(FSolidFill, aValue); }
void THatch_::SetFlag41(double aValue) { Store(FFlag41, aValue); }
void THatch_::SetFlag47(double aValue) { Store(FFlag47, aValue); }
void THatch_::SetFlag52(double aValue) { Store(FFlag52, aValue); }
void THatch_::SetFlag71(bool aValue) { Store(FFlag71, aValue); }
void THatch_::SetFlag75(std::uint8_t aValue) { Store(FFlag75, aValue); }
void THatch_::SetFlag76(std::uint8_t aValue) { Store(FFlag76, aValue); }
void THatch_::SetFlag77(std::uint8_t aValue) { Store(FFlag77, aValue); }
void THatch_::SetFlag78(std::uint8_t aValue) { Store(FFlag78, aValue); }

// Replacing the array destroys the previous lists, so references obtained earlier from NewPath
// become invalid.
void THatch_::SetPathListArray(TCAD_EntityListArray&& aValue) {
  FPathlistarray = std::move(aValue);
  NotifyChange(this);
}

// The returned reference survives later calls, since the array holds pointers and growing it does
// not move the lists themselves. Until NotifyChange runs, the new path has no entry in
// FPointListarray, which is why readers that walk both arrays check both sizes.
TCAD_EntityList& THatch_::NewPath(std::int32_t aListFlag) {
  auto path = std::make_unique<TCAD_EntityList>(Document(), TEntityListType::eltHatchlist);
  path->SetListFlag(aListFlag);
  FPathlistarray.push_back(std::move(path));
  return *FPathlistarray.back();
}

void THatch_::SetPatternLineData(THatchPatternDataArray&& aValue) {
  FPatternLineData = std::move(aValue);
  NotifyChange(this);
}

// Seed points are stored and copied but do not influence the generated pattern or the fill.
void THatch_::SetSeedPoints(TPointList&& aValue) {
  FSeedPoints = std::move(aValue);
  NotifyChange(this);
}

void THatch_::SetSourceBoundaries(std::vector<std::string>&& aValue) {
  FSourceBoundaries = std::move(aValue);
  NotifyChange(this);
}

// Entry i of the point lists always describes path i. An empty path still keeps its slot, so later
// code can match contours and list flags by index.
void THatch_::BuildPointLists() {
  FPointListarray.resize(FPathlistarray.size());
  for (std::size_t i = 0; i < FPathlistarray.size(); ++i)
    if (FPathlistarray[i]->Count() > 0) FPointListarray[i] = PathPoints(*FPathlistarray[i]);
}

// A path at an odd index whose first point lies inside the previous path is added backwards, the
// others forwards. For three paths the ring is path 0, path 1, path 2, then the first point of
// path 1 and the first point of path 0. The connecting edges are thus walked out and back. A style
// above 2 takes no paths and gives an empty list, from which no pattern lines arise.
TPointList THatch_::CombinedBoundary() const {
  const std::size_t paths = FPointListarray.size();
  std::size_t n = 0;
  switch (FFlag75) {
    case 0: n = paths; break;
    case 1: n = std::min<std::size_t>(paths, 2); break;
    case 2: n = std::min<std::size_t>(paths, 1); break;
    default: n = 0; break;
  }
  TPointList combined;
  for (std::size_t i = 0; i < n; ++i) {
    const TPointList& path = FPointListarray[i];
    const bool forward = i == 0 || i % 2 == 0 || path.empty() || !PointInPolygon2D(path.front(), FPointListarray[i - 1]);
    if (forward) combined.insert(combined.end(), path.begin(), path.end());
    else combined.insert(combined.end(), path.rbegin(), path.rend());
  }
  // The way back over the first points joins the paths into one ring.
  for (std::size_t i = n; i-- > 1;)
    if (!FPointListarray[i - 1].empty()) combined.push_back(FPointListarray[i - 1].front());
  return combined;
}

void THatch_::AddPatternLine(const TPoint3D& A, const TPoint3D& B) {
  std::int16_t colour = 0;
  std::int32_t layer = 0, ltype = 0;
  std::string handle;
  FHatchentities->GetCurrentIndexValues(colour, layer, ltype, handle);
  // Every generated entity carries colour index 0; the document's current colour stays as it is.
  FHatchentities->AddEntity(std::make_unique<TLine_>(1, 1.0, true, UnitZ3D, 0.0, A, B, 0, layer, ltype,
                                                     FHatchentities.get(), HatchKindLine, handle));
}

void THatch_::AddPatternPoint(const TPoint3D& A) {
  std::int16_t colour = 0;
  std::int32_t layer = 0, ltype = 0;
  std::string handle;
  FHatchentities->GetCurrentIndexValues(colour, layer, ltype, handle);
  FHatchentities->AddEntity(std::make_unique<TPoint_>(1, 1.0, true, UnitZ3D, 0.0, 0.0, A, 0, layer, ltype,
                                                      FHatchentities.get(), HatchKindPoint, handle));
}

// Draws the part of the dash sequence that falls between r and q. The sequence is anchored at Q,
// not at r, so dashes keep their phase across separate spans of one line. r must come before q
// along the line direction, and aItems must be at least 1 and no larger than the dash array.
void THatch_::AddDashes(const TPoint3D& r, const TPoint3D& q, const TPoint3D& Q, const THatchpatterndata& aData,
                        double L, int aItems) {
  const double ca = std::cos(aData.PatternLineAngle);
  const double sa = std::sin(aData.PatternLineAngle);
  const TPoint3D v(L * ca, L * sa, 0.0);
  // Kept in doubles: a far span gives a large count, never an integer overflow.
  const double n = std::fabs(v.x) > 1e-12 ? std::floor((r.x - Q.x) / v.x) : std::floor((r.y - Q.y) / v.y);
  if (!std::isfinite(n)) return;
  // S is the last start of a whole period at or before r. With angle 0, L = 3, Q.x = 0 and r.x =
  // 7, n is 2 and S.x is 6, so the walk starts one unit before r.
  TPoint3D S = Q + v * n;
  const double cStart = r.Distance(S);
  const double cEnd = q.Distance(S);
  const TPoint3D direction(ca, sa, 0.0);
  double t = 0.0;
  int item = 0;
  // Dots do not advance t, so the step limit also bounds the work for sequences with many of them.
  // A span that needs more items ends early at the limit.
  for (int steps = 0; t < cEnd && steps < HatchMaxDashItems; ++steps) {
    const double value = aData.DashLength[static_cast<std::size_t>(item)];
    const double length = std::fabs(value);
    TPoint3D E0 = S;
    S = S + direction * length;
    // An item that begins before r and ends after it is clipped to start at r. Continuing the
    // example with dash 2, gap 1 and q.x = 10: the first dash covers 6 to 8 and is drawn from 7 to
    // 8.
    if (t < cStart && cStart < t + length) E0 = r;
    t += length;
    if (t > cStart) {
      // The item runs past q and is cut there. In the example the second dash covers 9 to 11 and
      // is drawn from 9 to 10; t is then 5, past cEnd = 4, and the loop ends.
      if (t > cEnd) {
        if (value > 0.0) AddPatternLine(E0, q);
      } else if (value == 0.0) {
        AddPatternPoint(S);
      } else if (value > 0.0) {
        AddPatternLine(E0, S);
      }
    }
    item = (item + 1) % aItems;
  }
}

// Sorts the crossings in the direction of the line, which AddDashes relies on, and then judges
// each gap between neighbours by its midpoint. Testing midpoints instead of pairing crossings as
// in and out keeps a doubled crossing at a shared corner from swapping inside and outside for the
// rest of the line.
void THatch_::AddSpans(std::vector<TPoint3D>& aCrossings, const TPointList& aTest, const THatchpatterndata& aData,
                       const TPoint3D& Q, double L, int aItems) {
  if (aCrossings.empty()) return;
  const double lx = L * std::cos(aData.PatternLineAngle);
  const double ly = L * std::sin(aData.PatternLineAngle);
  // Along the line: by x where it runs in x, else by y.
  if (lx > 1e-8) std::stable_sort(aCrossings.begin(), aCrossings.end(), [](auto& a, auto& b) { return a.x < b.x; });
  else if (lx < -1e-8) std::stable_sort(aCrossings.begin(), aCrossings.end(), [](auto& a, auto& b) { return a.x > b.x; });
  else if (ly > 0.0) std::stable_sort(aCrossings.begin(), aCrossings.end(), [](auto& a, auto& b) { return a.y < b.y; });
  else if (ly < 0.0) std::stable_sort(aCrossings.begin(), aCrossings.end(), [](auto& a, auto& b) { return a.y > b.y; });
  // A lone crossing, such as a line touching a corner, encloses no span and is kept as a line of
  // zero length.
  if (aCrossings.size() == 1) {
    AddPatternLine(aCrossings[0], aCrossings[0]);
    return;
  }
  for (std::size_t i = 0; i + 1 < aCrossings.size(); ++i) {
    const TPoint3D& r = aCrossings[i];
    const TPoint3D& q = aCrossings[i + 1];
    if (!PointInPolygon2D(r.Middle(q), aTest)) continue;
    if (aItems == 0) AddPatternLine(r, q);
    else AddDashes(r, q, Q, aData, L, aItems);
  }
}

// Finds which numbered lines of the family can meet the boundary, then cuts each one against the
// paths. Line k passes through the base point plus k times the offset.
void THatch_::GenerateFamily(const THatchpatterndata& aData, const TPointList& aCombined) {
  const double a = aData.PatternLineAngle;
  const double sa = std::sin(a);
  const double ca = std::cos(a);
  const TPoint2D& B = aData.PatternLineBasePoint;
  const TPoint2D& O = aData.PatternLineOffset;
  // Signed distance between neighbouring lines, measured across them. It may be negative; dividing
  // by it below keeps the line numbers increasing in the direction of the offset.
  const double d = sa * O.x - ca * O.y;
  // An offset along the lines lays out nothing.
  if (!(std::fabs(d) > 1e-12)) return;
  // The stored count may be negative or exceed the lengths actually present, so it is clamped: a
  // count of 4 with two lengths uses two, and a negative count means continuous lines.
  const int items = std::min<int>(std::max<int>(aData.NumberOfDashLengthItems, 0),
                                  static_cast<int>(aData.DashLength.size()));
  // For continuous lines the length merely separates the two points that define the line, so any
  // positive value would do. For dashed lines it is the length of one period, gaps included.
  double L = 10.0;
  if (items >= 1) {
    L = 0.0;
    for (int i = 0; i < items; ++i) L += std::fabs(aData.DashLength[static_cast<std::size_t>(i)]);
    // Dashes of no length at all cannot be laid out along a line.
    if (!(L > 1e-12)) return;
  }
  const double c0 = sa * B.x - ca * B.y;
  double smallest = 2147483647.0;
  double largest = -2147483647.0;
  for (const TPoint3D& P : aCombined) {
    const double s = (sa * P.x - ca * P.y - c0) / d;
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
  }
  const double first = std::ceil(smallest);
  const double last = std::floor(largest);
  // An empty boundary leaves the starting limits crossed over and ends here, as does a boundary
  // lying wholly between two neighbouring lines.
  if (!std::isfinite(first) || !std::isfinite(last) || last < first) return;
  // The count is compared while still a double, so a tiny line distance cannot overflow an integer
  // or fill memory. The whole family is skipped rather than cut short.
  if (last - first + 1.0 > HatchMaxFamilyLines) {
    DraftingMessageHook()("hatch pattern family skipped: " + std::to_string(last - first + 1.0) + " lines");
    return;
  }
  for (double k = first; k <= last; k += 1.0) {
    const TPoint3D Q(B.x + k * O.x, B.y + k * O.y, 0.0);
    const TPoint3D Q2 = Q + TPoint3D(ca, sa, 0.0) * L;
    std::vector<TPoint3D> crossings;
    for (std::size_t j = 0; j < FPointListarray.size(); ++j) {
      const TPointList& path = FPointListarray[j];
      if (path.empty()) continue;
      // A path that starts outside its predecessor begins a separate area. The crossings gathered
      // so far are turned into spans first, tested against the previous path, so they are not
      // mixed with those of the new area.
      if (j >= 1 && !FPointListarray[j - 1].empty() && !PointInPolygon2D(path.front(), FPointListarray[j - 1])) {
        AddSpans(crossings, FPointListarray[j - 1], aData, Q, L, items);
        crossings.clear();
      }
      TPointList found;
      Intersect_Line_Polygon(Q, Q2, path, false, found);
      crossings.insert(crossings.end(), found.begin(), found.end());
    }
    AddSpans(crossings, aCombined, aData, Q, L, items);
  }
}

// Clearing first keeps repeated notifications from piling up entities. The pattern is generated
// for solid hatches too; BuildList decides which of the two is shown.
void THatch_::GeneratePattern() {
  FHatchentities->Clear();
  const TPointList combined = CombinedBoundary();
  for (const THatchpatterndata& data : FPatternLineData) GenerateFamily(data, combined);
}

// The order matters: the pattern is cut from the point lists, and the inherited notification comes
// last so that it finds the derived data up to date. The edges receive the hatch's thickness
// because BuildList lets them draw themselves.
void THatch_::NotifyChange(const void* aSender) {
  BuildPointLists();
  if (!FPointListarray.empty()) GeneratePattern();
  const double t = Thickness();
  for (const auto& path : FPathlistarray)
    for (int i = 0; i < path->Count(); ++i) {
      TCAD_Entity* edge = path->GetItem(i);
      edge->SetThickness(t);
      if (std::fabs(t) > 1e-12) edge->SetDWFlag(DWFlagWalls);
    }
  TPoint_::NotifyChange(aSender);
}

// Passes the paths chosen by the style to the tessellator as contours. Style 0 takes all paths,
// style 1 those flagged external or outermost, style 2 the external ones. A path with flag 16 is
// thus filled under style 1 but not under style 2.
void THatch_::FillContours(IGLFacade& gl) const {
  TGLUTessRequest request;
  std::size_t total = 0;
  for (std::size_t i = 0; i < FPathlistarray.size() && i < FPointListarray.size(); ++i) {
    const std::int32_t flag = FPathlistarray[i]->ListFlag();
    bool taken = false;
    switch (FFlag75) {
      case 0: taken = true; break;
      case 1: taken = (flag & (HatchPathExternal | HatchPathOutermost)) != 0; break;
      case 2: taken = (flag & HatchPathExternal) != 0; break;
      default: break;
    }
    TGLUContour contour;
    if (taken)
      for (const TPoint3D& p : FPointListarray[i]) contour.push_back({p.x, p.y, p.z});
    total += contour.size();
    // A path that is not taken still adds an empty contour, so contour i keeps matching path i.
    request.Contours.push_back(std::move(contour));
  }
  if (total == 0) return;
  const bool textured = !PrivateBrush().empty();
  // The area is tessellated once for each facing, with the normal passed to both the tessellator
  // and GL, so the fill has a face towards either side.
  for (const double nz : {1.0, -1.0}) {
    request.Normal = {0.0, 0.0, nz};
    std::vector<TGLUTessPrimitive> primitives;
    try {
      primitives = gl.TessPolygon(request);
    } catch (const std::exception& e) {
      DraftingMessageHook()(std::string("hatch fill pass skipped: ") + e.what());
      // A failed pass is reported and skipped while the other still runs. Tessellation finishes
      // before the first Begin, so the failure cannot leave a primitive open.
      continue;
    }
    gl.Normal3f(0.0f, 0.0f, static_cast<float>(nz));
    for (const TGLUTessPrimitive& primitive : primitives) {
      gl.Begin(primitive.Mode);
      for (const TGLUTessVertex& v : primitive.Vertices) {
        // Texture coordinates are the point's own x and y, so the texture scales with drawing
        // units and not with the size of the hatch.
        if (textured) gl.TexCoord2f(static_cast<float>(v.P[0]), static_cast<float>(v.P[1]));
        gl.Vertex3d(v.P[0], v.P[1], v.P[2]);
      }
      gl.End();
    }
  }
}

// Everything is drawn under the OCS matrix, which matches the coordinates of edges, contours and
// pattern. Both matrix pushes must be matched by a pop, or later entities would inherit the
// hatch's transform.
void THatch_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PushMatrix();
  gl.MultMatrixf(MatrixToGLMatrix(OCS_WCS()).data());
  for (const auto& path : FPathlistarray)
    for (int i = 0; i < path->Count(); ++i) path->GetItem(i)->BuildList(rci, aParentDrawStates);
  if (FSolidFill) {
    FillContours(gl);
    // The second fill is the upper cap, the same contours raised by the thickness along the local
    // Z axis.
    if (Thickness() != 0.0) {
      gl.PushMatrix();
      gl.Translatef(0.0f, 0.0f, static_cast<GLfloat>(Thickness()));
      FillContours(gl);
      gl.PopMatrix();
    }
  } else {
    // Pattern entities are sent to GL directly instead of through their own BuildList, so their
    // layer and colour index play no part here.
    for (int i = 0; i < FHatchentities->Count(); ++i) {
      const TCAD_Entity* e = FHatchentities->GetItem(i);
      if (e->EntityKind() == HatchKindPoint) {
        const TPoint3D& p = static_cast<const TPoint_*>(e)->P1();
        gl.PointSize(1.0f);
        gl.Begin(gl::POINTS);
        gl.Vertex3d(p.x, p.y, 0.0);
        gl.End();
      } else if (e->EntityKind() == HatchKindLine) {
        const auto* line = static_cast<const TLine_*>(e);
        gl.Begin(gl::LINE_STRIP);
        gl.Vertex3d(line->P1().x, line->P1().y, line->P1().z);
        gl.Vertex3d(line->P2().x, line->P2().y, line->P2().z);
        gl.End();
      }
    }
  }
  gl.PopMatrix();
}

// The upper cap is included by moving each world point along the extrusion: with thickness 2 and
// extrusion (0, 0, 1), a point at z = 0 also widens the extents to z = 2.
void THatch_::RebuildExtents() {
  ResetExtents();
  const Matrix& m = OCS_WCS();
  bool any = false;
  for (const TPointList& list : FPointListarray)
    for (const TPoint3D& p : list) {
      const TPoint3D world = TransformPointAffine(p, m);
      WidenExtents(world);
      if (Thickness() != 0.0) WidenExtents(world + FExtrusion * Thickness());
      any = true;
    }
  // Without points the dirty mark stays, since no extents could be determined.
  if (any) RemoveOption(TEntityOption::eoExtentsDirty);
}

// The inherited part is copied for any source; the rest needs another hatch. Paths are copied into
// new lists because each hatch owns its own, and they are collected locally first, so an exception
// while copying leaves the present paths untouched.
void THatch_::Assign(const TGLQJXSceneObject& aSource) {
  TPoint_::Assign(aSource);
  const auto* source = dynamic_cast<const THatch_*>(&aSource);
  if (source == nullptr || source == this) return;
  TCAD_EntityListArray paths;
  for (const auto& path : source->FPathlistarray) {
    ICADDocument* document = source->ParentEntityList() != nullptr ? source->ParentEntityList()->Document() : nullptr;
    auto copy = std::make_unique<TCAD_EntityList>(document, path->ListType());
    copy->assign(path.get());
    copy->SetListFlag(path->ListFlag());
    paths.push_back(std::move(copy));
  }
  FPathlistarray = std::move(paths);
  FName = source->FName;
  FPointListarray = source->FPointListarray;
  FFlag41 = source->FFlag41;
  FFlag47 = source->FFlag47;
  FFlag52 = source->FFlag52;
  FSolidFill = source->FSolidFill;
  FFlag71 = source->FFlag71;
  FFlag75 = source->FFlag75;
  FFlag76 = source->FFlag76;
  FFlag77 = source->FFlag77;
  FFlag78 = source->FFlag78;
  FSeedPoints = source->FSeedPoints;
  FPatternLineData = source->FPatternLineData;
  FSourceBoundaries = source->FSourceBoundaries;
}

// The hatch offers no snap vertex of its own. It reports itself as a candidate when its outline
// touches the snap square, unless it is the entity being excluded.
void THatch_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  const drafting::TSnapSquare square = drafting::SnapSquare(P_, FCI);
  if (IsTouchRect3D(FCI, square.P1, square.P2) && FCI.ExcludeEntity != this) Fangresult.EntityList.push_back(this);
}

bool THatch_::IsIntersection(const TPoint& /*P*/, int /*inx*/, const TFangContextInfo& /*FCI*/,
                             TFangResult& /*Fangresult*/) {
  return false;
}

// A hatch without paths touches nothing, whereas IsInsideRect3D answers true for it. Touching
// concerns the outline and walls, so a rectangle lying entirely within the filled area does not
// count.
bool THatch_::IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (FPathlistarray.empty()) return false;
  const bool thick = Thickness() != 0.0;
  const Matrix S = CombinedMatrix(FangContext);
  for (std::size_t j = 0; j < FPathlistarray.size(); ++j) {
    for (int i = 0; i < FPathlistarray[j]->Count(); ++i)
      if (FPathlistarray[j]->GetItem(i)->IsTouchRect3D(FangContext, RectP1, RectP2)) return true;
    // A path added since the last notification has no point list yet, and without a mapping
    // function nothing can be projected; its edges have been tested above in either case.
    if (!thick || j >= FPointListarray.size() || !FangContext.map_fn) continue;
    // The raised outline and the vertical edges of the walls.
    TPointList raised = FPointListarray[j];
    TPointListHelper::MoveByXYZ(raised, 0.0, 0.0, Thickness());
    const std::vector<TPoint> base = drafting::ScreenPoints(FPointListarray[j], FangContext, S);
    const std::vector<TPoint> top = drafting::ScreenPoints(raised, FangContext, S);
    for (std::size_t k = 0; k < base.size(); ++k) {
      // The last point has no successor, so it contributes its vertical edge but no further
      // segment of the raised outline.
      if (k + 1 < top.size() && TCADEntityUtils::IsTouchRect_Line(top[k], top[k + 1], RectP1, RectP2)) return true;
      if (TCADEntityUtils::IsTouchRect_Line(base[k], top[k], RectP1, RectP2)) return true;
    }
  }
  return false;
}

// The edges cover the base outline; with thickness the raised outline must fit as well. If it
// cannot be projected, the answer is false, not a guess from the base alone.
bool THatch_::IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) {
  if (FPathlistarray.empty()) return true;
  for (const auto& path : FPathlistarray)
    for (int i = 0; i < path->Count(); ++i)
      if (!path->GetItem(i)->IsInsideRect3D(FangContext, RectP1, RectP2)) return false;
  if (Thickness() == 0.0) return true;
  if (!FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  for (const TPointList& list : FPointListarray) {
    TPointList raised = list;
    TPointListHelper::MoveByXYZ(raised, 0.0, 0.0, Thickness());
    if (!drafting::AllInRect(drafting::ScreenPoints(raised, FangContext, S), RectP1, RectP2)) return false;
  }
  return true;
}

// Each path is tested separately and the hatch style is not consulted, so a point within an inner
// path counts as a hit even where the style leaves that area unfilled.
bool THatch_::Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) {
  if (!FangContext.map_fn) return false;
  const Matrix S = CombinedMatrix(FangContext);
  const bool thick = Thickness() != 0.0;
  for (const TPointList& list : FPointListarray) {
    if (list.empty()) continue;
    if (drafting::InsideOrOnEdge(drafting::ScreenPoints(list, FangContext, S), aPoint)) return true;
    const bool closed = !SamePoint3D(list.front(), list.back(), 1e-12);
    if (thick && drafting::PointInPathBody(list, Thickness(), true, closed, aPoint, FangContext, S)) return true;
  }
  return false;
}

void THatch_::Move_(const TPoint3D& Relativ_dPoint) {
  // P1 is kept in the coordinate system of the extrusion while the move is given in world
  // coordinates, so the sum is formed in world coordinates and converted back.
  SetP1((P1().FromOcsToWcs(FExtrusion) + Relativ_dPoint).FromWcsToOcs(FExtrusion));
  for (THatchpatterndata& data : FPatternLineData) {
    data.PatternLineBasePoint.x += Relativ_dPoint.x;
    data.PatternLineBasePoint.y += Relativ_dPoint.y;
  }
  NotifyChange(nullptr);
}

// The list takes ownership, so the returned pointer must not be deleted by the caller. The kind 20
// has to agree with the number used in RegisterHatchEntities.
THatch_* AddHatch(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, const std::string& Namestr, double Angle_, const TPoint3D& P1_,
                  std::uint8_t Solidfill_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  return static_cast<THatch_*>(aList.AddEntity(std::make_unique<THatch_>(LW, LineTypeScale_, Visibility_ == 0,
                                                                         Extrusion_, colIndex, layerID, linetypeID,
                                                                         &aList, Namestr, Angle_, P1_, Solidfill_,
                                                                         20, handle)));
}

// The factory yields a visible, unfilled hatch without paths or pattern families, so it shows
// nothing until these are supplied.
void RegisterHatchEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(20, "THatch_", TEntityCreation::ecNewItem, [](TCAD_EntityList* aList) {
    return std::make_unique<THatch_>(1, 1.0, true, UnitZ3D, 0, 0, 0, aList, "", 0.0, ZeroPoint3D, 0, 20, "");
  });
}

}  // namespace korvant
