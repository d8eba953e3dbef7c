// The dash-pattern generator of the line types: lays a pattern along the outline of a line, ray,
// construction line, circle, arc, ellipse, light-weight circle or disc, polyline or light-weight
// polyline and delivers dashes, dots and text elements as entities of a pattern list.
#include <cmath>
#include <stdexcept>

#include "cad/CADUtilities.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADArc.h"
#include "cad/entities/drafting/CADCircle.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADPolyline.h"
#include "cad/entities/drafting/CADRay.h"
#include "cad/entities/drafting/CADText.h"
#include "cad/entities/tables/CADLineTypes.h"
#include "cad/entities/tables/CADStyles.h"

namespace korvant {

namespace {

// Pieces of one outline beyond which a pattern stops: a pattern of tiny dashes whose length is
// overstated would otherwise run almost for ever.
constexpr long PatternPieceCap = 100000;

// Puts the document's current values back, also when the walk fails.
class TCurrentValuesScope {
 public:
  // The values are read in the initialisers, so the scope has to exist before the first setter
  // call on the document.
  explicit TCurrentValuesScope(ICADDocument& aDocument)
      : FDocument(aDocument),
        FColIndex(aDocument.CurrentColIndex()),
        FHandle(aDocument.CurrentEntityhandle()),
        FLType(aDocument.CurrentLType()),
        FLayer(aDocument.CurrentLayer()) {}
  ~TCurrentValuesScope() {
    FDocument.SetCurrentColIndex(FColIndex);
    FDocument.SetCurrentEntityhandle(FHandle);
    FDocument.SetCurrentLType(FLType);
    FDocument.SetCurrentLayer(FLayer);
  }
  TCurrentValuesScope(const TCurrentValuesScope&) = delete;
  TCurrentValuesScope& operator=(const TCurrentValuesScope&) = delete;

 private:
  ICADDocument& FDocument;
  std::int16_t FColIndex;
  // A copy of its own, because the document's handle is overwritten with an empty one during the
  // walk.
  std::string FHandle;
  TCAD_LType* FLType;
  const TCAD_Layer* FLayer;
};

// Walks one entity's outline and adds its pieces to the list. The scale, dash count and visibility
// are read once in the constructor; the line type, entity, list and document are held by reference
// and must outlive the walker.
class TPatternWalker {
 public:
  TPatternWalker(TCAD_LType& aLType, TCAD_Entity& aEntity, TCAD_EntityList& aList, ICADDocument& aDocument)
      : FLType(aLType), FEntity(aEntity), FList(aList), FDocument(aDocument) {
    const TLinestyle& style = aLType.Linestyle;
    FDashes = &style.dashlength();
    // Both scales multiply: an entity scale of 2 and a global scale of 0.5 make a dash of 3
    // exactly 3 units long.
    FScale = aEntity.LineTypeScale() * aDocument.Globals().LTScale();
    FPatternLength = style.PatternLength;
    FCount = style.Flag73;
    // The Add functions take visibility the other way round: 0 is visible, 1 is hidden.
    FVisibility = aEntity.Visibility() ? 0 : 1;
    // A pattern that cannot progress is drawn solid.
    bool anyLength = false;
    for (int i = 0; i < FDashes->Count(); ++i) anyLength = anyLength || std::fabs(FDashes->Get(i)) > 0.0;
    // A count above the stored dashes also means solid, so Dash is not asked for an index past the
    // end. Dashes that are all zero would never advance along the outline and would only stop at
    // the piece cap.
    FSolid = FDashes->Count() == 0 || FCount == 0 || FCount > FDashes->Count() || (FPatternLength > 0 && !anyLength);
  }

  // When set, Line adds both ends of each dash here and Piece adds each dot. The target belongs to
  // the caller and must stay alive while the pointer is set.
  std::vector<TPoint3D>* EdgePoints = nullptr;

  // Lays the pattern along one edge, starting at the first dash. With L = 10, dashes 3 and -1 and
  // scale 1, run goes 3, 4, 7, 8, 11; the last dash overshoots and is cut at B, giving dashes 0-3,
  // 4-7 and 8-10.
  void Straight(const TPoint3D& A, const TPoint3D& B) {
    if (SamePoint3D(A, B, 1e-10)) return;
    const double L = (B - A).VectorLength();
    if (SolidSegment(L)) {
      Line(A, B);
      return;
    }
    const TPoint3D D = (B - A).Normalize();
    int index = 0;
    double run = 0.0;
    TPoint3D current = A;
    long pieces = 0;
    do {
      const double v = Dash(index);
      const TPoint3D start = current;
      current = start + D * (std::fabs(v) * FScale);
      run += (current - start).VectorLength();
      if (run > L) current = B;
      // Text needs more room behind the gap than the gap itself is long: with a gap of 2 that ends
      // 1 before B, it is left out.
      Piece(v, index, start, current, L - run > std::fabs(v) * FScale);
      index = Next(index);
    } while (!(run > L) && L != 0.0 && ++pieces < PatternPieceCap);
  }

  // One outline of points; aWallsChecked: the text rule of the polyline walks.
  void Points(const TPointList& P, bool aPolylineRule) {
    // Index and carry live outside the edge loop, so the pattern runs on around corners instead of
    // starting afresh on each edge.
    int index = 0;
    double carry = 0.0;
    long pieces = 0;
    for (std::size_t i = 0; i + 1 < P.size() && pieces < PatternPieceCap; ++i) {
      const TPoint3D A = P[i], B = P[i + 1];
      const double L = (B - A).VectorLength();
      // An edge without length has no direction to normalise; skipping it leaves index and carry
      // as they were for the next edge.
      if (L == 0.0) continue;
      if (SolidSegment(L)) {
        Line(A, B);
        continue;
      }
      const TPoint3D D = (B - A).Normalize();
      TPoint3D current = A;
      double run = 0.0;
      do {
        const double v = Dash(index);
        const TPoint3D start = current;
        // A piece cut at a corner goes on with its rest. On edges of length 5 with dashes 3 and
        // -1, the second dash starts at 4, is cut at 5 and leaves a carry of 2, which becomes the
        // first step on the next edge.
        const double step = carry > 0.0 ? carry : std::fabs(v) * FScale;
        current = start + D * step;
        run += (current - start).VectorLength();
        carry = run > L ? run - L : 0.0;
        if (carry > 0.0) current = B;
        const bool textRoom = !aPolylineRule || L - run > std::fabs(v) * FScale;
        // A gap that is cut at the corner gets no text yet; its text can only come on the edge
        // where the gap ends, so it is not set twice.
        Piece(v, index, start, current, textRoom && std::fabs(carry) <= 1e-8);
        // The index stays on the same dash while a rest is still to be laid.
        if (carry == 0.0) index = Next(index);
      } while (run <= L && ++pieces < PatternPieceCap);
    }
  }

 private:
  // An edge longer than 500 scaled pattern lengths is drawn solid: at pattern length 1.5 and scale
  // 1 that starts above 750. The negated comparison also catches a scale that is not a number.
  bool SolidSegment(double L) const { return FSolid || L * 0.002 > FPatternLength * FScale || !(FScale > 0.0); }
  double Dash(int aIndex) const { return FDashes->Get(aIndex); }
  int Next(int aIndex) const { return aIndex + 1 < FCount ? aIndex + 1 : 0; }

  void Line(const TPoint3D& A, const TPoint3D& B) {
    TLine_* line = AddLine(FList, 1.0, FVisibility, UnitZ3D, 0.0, A, B);
    line->SetLineWidth(FEntity.LineWidth());
    if (EdgePoints != nullptr) EdgePoints->insert(EdgePoints->end(), {A, B});
  }

  // The sign of the dash value decides: positive draws a dash, a value of practically zero a dot
  // at the start point, and a negative one is a gap that may hold a text element.
  void Piece(double v, int aIndex, const TPoint3D& start, const TPoint3D& current, bool aTextAllowed) {
    if (v > 0.0) {
      Line(start, current);
    } else if (std::fabs(v) <= 1e-8) {
      TPoint_* dot = FList.AddPoint(1.0, FVisibility, UnitZ3D, 0.0, 0.0, start);
      if (FEntity.EntityKind() == EntityKindLine) dot->SetLineWidth(FEntity.LineWidth());
      if (EdgePoints != nullptr) EdgePoints->push_back(start);
    } else if (aTextAllowed) {
      const TComplexLineTypeList& elements = FLType.Linestyle.complexelement();
      // A gap without an element stays empty.
      if (aIndex >= elements.Count()) return;
      const TComplexLineType& element = *elements.GetItem(aIndex);
      // Only elements with bit 2 of Flag74 set are drawn as text; other elements leave the gap
      // empty.
      if ((element.Flag74 & 2) != 0) TextElement(element, start, current);
    }
  }

  void TextElement(const TComplexLineType& E, const TPoint3D& start, const TPoint3D& current) {
    const double lts = FEntity.LineTypeScale();
    // With bit 1 set, Flag50 is the whole rotation; otherwise it is added to the direction of the
    // piece, so the text turns with the outline.
    const double rotation = (E.Flag74 & 1) != 0 ? E.Flag50 : VectorAngleXY(current - start) + E.Flag50;
    // Without a style list or a matching style the height stays at the entity's scale. A style
    // height of 2.5 with Flag46 0.2 and scale 2 gives 1.0; a style height of 0 counts as 1.
    double height = lts;
    if (TCAD_StyleList* styles = FDocument.Styles())
      if (const TCAD_Style* style = styles->GetStyle_ByHandle(E.Flag340))
        height = style->Height > 0.0 ? style->Height * E.Flag46 * lts : E.Flag46 * lts;
    // The offset is turned by the text rotation before it is added to the end of the gap, so it
    // keeps its place relative to the text.
    const TPoint3D offset = RotatePointXY(ZeroPoint3D, {E.Flag44 * lts, E.Flag45 * lts, 0.0}, rotation);
    const TPoint3D at = current + offset;
    AddText(FList, FEntity.LineWidth(), 1.0, FVisibility, UnitZ3D, 0.0, rotation, at, at, E.Flag9, "", height, 1.0,
            0.0, 0, 0, 0);
  }

  TCAD_LType& FLType;
  TCAD_Entity& FEntity;
  TCAD_EntityList& FList;
  ICADDocument& FDocument;
  const TDoubleList* FDashes;
  double FScale;
  double FPatternLength;
  int FCount;
  std::uint8_t FVisibility;
  bool FSolid;
};

TPointList PatternTransformedOutline(const TPointList& aPoints, const Matrix& aMatrix) {
  TPointList result;
  result.reserve(aPoints.size());
  for (const TPoint3D& p : aPoints) result.push_back(TransformPointAffine(p, aMatrix));
  return result;
}

TPointList PatternMovedOutline(TPointList aPoints, const TPoint3D& aBy) {
  for (TPoint3D& p : aPoints) p = p + aBy;
  return aPoints;
}

void PatternWalkEntity(TPatternWalker& W, TCAD_Entity& E, TCAD_EntityList& aList) {
  // The outline is transformed before it is walked, so dash lengths are measured in world units
  // and not stretched by the entity's matrix.
  const auto walk = [&W, &E](const TPointList& aLocal, bool aPolyline) {
    W.Points(PatternTransformedOutline(aLocal, E.OCS_WCS()), aPolyline);
  };
  switch (E.EntityKind()) {
    case 2:
      if (auto* line = dynamic_cast<TLine_*>(&E)) W.Straight(line->P1(), line->P2());
      break;
    case 18:
      if (auto* ray = dynamic_cast<TRay_*>(&E)) W.Straight(ray->P1(), ray->CalculatedP2());
      break;
    case 37:
      if (auto* xline = dynamic_cast<TXLine_*>(&E)) W.Straight(xline->CalculatedP1(), xline->CalculatedP2());
      break;
    case 3:
    case 4:
    case 8: {
      auto* circle = dynamic_cast<TCircle_*>(&E);
      if (circle == nullptr || circle->VirtualPoints().empty()) return;
      walk(circle->VirtualPoints(), false);
      if (E.EntityKind() != 3) break;
      // For a ring, Angle holds the radius of the inner circle.
      const TPointList inner = TPointUtils::GetCirclePoints(circle->Angle(), circle->Segments());
      const bool ring = (E.DWFlag() & DWFlagRing) != 0;
      if (ring) walk(inner, false);
      // A raised outline is walked only where the top radius differs from the base radius.
      if (E.Thickness() != 0.0 && circle->TopRadius() != circle->Radius()) {
        const TPoint3D up{0.0, 0.0, E.Thickness()};
        walk(PatternMovedOutline(TPointUtils::GetCirclePoints(circle->TopRadius(), circle->Segments()), up), false);
        if (ring) walk(PatternMovedOutline(inner, up), false);
      }
      break;
    }
    case 38:
    case 39: {
      const std::vector<TPointList> outlines = E.LineTypeOutlines();
      if (outlines.empty() || outlines.front().empty()) return;
      for (const TPointList& outline : outlines) walk(outline, false);
      break;
    }
    case 21:
      if (auto* polyline = dynamic_cast<TPolyline_*>(&E)) {
        TPointList points = polyline->PolyPoints();
        // Repeating the first point makes the walk cover the closing edge as well.
        if ((polyline->Flag70() & 1) != 0 && !points.empty()) points.push_back(points.front());
        walk(points, true);
      }
      break;
    case 12:
      if (auto* lw = dynamic_cast<TLWPolyline_*>(&E)) {
        if (lw->VirtualPoints().size() < 2) return;
        std::vector<TPoint3D> edges;
        // Collects the dash ends and dots of the base outline in world coordinates, as feet for
        // the uprights below. The pointer is cleared before the raised outline is walked, so that
        // one adds no feet.
        W.EdgePoints = &edges;
        walk(lw->VirtualPoints(), true);
        W.EdgePoints = nullptr;
        const TPoint3D rise = E.Extrusion() * E.Thickness();
        if (E.Thickness() != 0.0) walk(PatternMovedOutline(lw->VirtualPoints(), rise), true);
        const std::uint8_t visibility = E.Visibility() ? 0 : 1;
        for (const TPoint3D& p : edges) {
          TLine_* edge = AddLine(aList, 1.0, visibility, UnitZ3D, 0.0, p, p + rise);
          edge->SetLineWidth(E.LineWidth());
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

void TCAD_LType::GetLTypePoints(TCAD_Entity& aEntity, TCAD_EntityList& aList) {
  aList.SetListType(TEntityListType::eltLinetype);
  ICADDocument* document = aEntity.Document();
  // Without a document there are no styles, layers or scales to work with; the list keeps its
  // content and only its type is set.
  if (document == nullptr) return;
  // Must come before the setters below: they change the document's current values, which new
  // pieces take over, and the scope undoes this on every way out.
  TCurrentValuesScope restore(*document);
  try {
    document->SetCurrentColIndex(aEntity.ColIndex());
    document->SetCurrentEntityhandle("");
    document->SetCurrentLType(document->GetLType(0));
    // A layer the document does not know puts the pieces on the first layer.
    const TCAD_Layer* layer = document->GetLayer_ByID(aEntity.LayerID());
    document->SetCurrentLayer(layer != nullptr ? layer : document->GetLayer(0));
    aList.Clear();
    TPatternWalker walker(*this, aEntity, aList, *document);
    PatternWalkEntity(walker, aEntity, aList);
  } catch (const std::exception&) {
    // Painting never fails on a pattern: the entity is then drawn without one.
    aList.Clear();
  }
}

}  // namespace korvant
