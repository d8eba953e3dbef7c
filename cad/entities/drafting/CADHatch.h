#pragma once
// The hatch: an area bounded by closed boundary paths (lines, arcs, ellipses, light-weight
// polylines, splines in entity lists of their own), filled with a solid colour or with families
// of parallel, optionally dashed lines generated into an entity list. Placed at P1 like every
// positioned entity: boundaries and pattern are in the hatch's own coordinates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities/CADPoint.h"

namespace korvant {

class TCADEntityRegistry;
class TCAD_EntityList;

// A family whose lines would be more than this many is not laid out.
inline constexpr double HatchMaxFamilyLines = 100000.0;
// Pattern items stepped through on one span at most.
inline constexpr int HatchMaxDashItems = 1000;
// ListFlag bits of a boundary path.
inline constexpr std::int32_t HatchPathExternal = 1;
inline constexpr std::int32_t HatchPathOutermost = 16;

class THatch_ : public TPoint_ {
 public:
  // One family of parallel lines.
  struct THatchpatterndata {
    double PatternLineAngle = 0.0;     // radians
    TPoint2D PatternLineBasePoint;     // a point of line 0
    TPoint2D PatternLineOffset;        // from line k to line k + 1
    std::int16_t NumberOfDashLengthItems = 0;  // 0: continuous
    std::vector<double> DashLength;    // > 0 dash, < 0 gap, 0 dot
  };
  using THatchPatternDataArray = std::vector<THatchpatterndata>;
  using TCAD_EntityListArray = std::vector<std::unique_ptr<TCAD_EntityList>>;

  THatch_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex_, std::int32_t LayerID_,
          std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_, const std::string& NameStr_, double Angle_,
          const TPoint3D& P1_, std::uint8_t SolidFill_, std::uint8_t EntityKind_, const std::string& Entityhandle);
  ~THatch_() override;

  std::string ClassName() const override { return "THatch_"; }

  // The boundary paths (owned). A new list for a path: NewPath.
  const TCAD_EntityListArray& PathListArray() const { return FPathlistarray; }
  void SetPathListArray(TCAD_EntityListArray&& aValue);
  // An empty boundary path list (for the hatch's document), appended; no notification.
  TCAD_EntityList& NewPath(std::int32_t aListFlag = HatchPathExternal);
  const THatchPatternDataArray& PatternLineData() const { return FPatternLineData; }
  void SetPatternLineData(THatchPatternDataArray&& aValue);
  const TPointList& SeedPoints() const { return FSeedPoints; }
  void SetSeedPoints(TPointList&& aValue);
  const std::vector<std::string>& SourceBoundaries() const { return FSourceBoundaries; }
  void SetSourceBoundaries(std::vector<std::string>&& aValue);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& aValue);
  bool SolidFill() const { return FSolidFill; }
  void SetSolidFill(bool aValue);
  double Flag41() const { return FFlag41; }
  void SetFlag41(double aValue);
  double Flag47() const { return FFlag47; }
  void SetFlag47(double aValue);
  double Flag52() const { return FFlag52; }
  void SetFlag52(double aValue);
  bool Flag71() const { return FFlag71; }
  void SetFlag71(bool aValue);
  // Hatch style: 0 odd parity, 1 outer, 2 ignore.
  std::uint8_t Flag75() const { return FFlag75; }
  void SetFlag75(std::uint8_t aValue);
  std::uint8_t Flag76() const { return FFlag76; }
  void SetFlag76(std::uint8_t aValue);
  std::uint8_t Flag77() const { return FFlag77; }
  void SetFlag77(std::uint8_t aValue);
  std::uint8_t Flag78() const { return FFlag78; }
  void SetFlag78(std::uint8_t aValue);

  // Derived: one point list per path, and the generated pattern entities.
  const std::vector<TPointList>& PointListArray() const { return FPointListarray; }
  const TCAD_EntityList& HatchEntities() const { return *FHatchentities; }
  // The paths joined by the hatch style into one list for an even-odd test.
  TPointList CombinedBoundary() const;

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;
  void NotifyChange(const void* aSender) override;
  void RebuildExtents() override;
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  bool IsInsideRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  bool Is_Point_Inside_Object3D(const TPoint& aPoint, const TFangContextInfo& FangContext) override;
  bool IsTouchRect3D(const TFangContextInfo& FangContext, const TPoint& RectP1, const TPoint& RectP2) override;
  void Move_(const TPoint3D& Relativ_dPoint) override;
  bool IsIntersection(const TPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
  int SortOrder() const override { return 80; }

 private:
  template <class T>
  void Store(T& aField, const T& aValue);
  void BuildPointLists();
  void GeneratePattern();
  void GenerateFamily(const THatchpatterndata& aData, const TPointList& aCombined);
  // Spans of the crossings of one line inside a test polygon, drawn or dashed.
  void AddSpans(std::vector<TPoint3D>& aCrossings, const TPointList& aTest, const THatchpatterndata& aData,
                const TPoint3D& Q, double L, int aItems);
  void AddDashes(const TPoint3D& r, const TPoint3D& q, const TPoint3D& Q, const THatchpatterndata& aData, double L,
                 int aItems);
  void AddPatternLine(const TPoint3D& A, const TPoint3D& B);
  void AddPatternPoint(const TPoint3D& A);
  void FillContours(IGLFacade& gl) const;

  TCAD_EntityListArray FPathlistarray;
  std::string FName;
  std::vector<TPointList> FPointListarray;
  double FFlag41 = 0.0;
  double FFlag47 = 0.0;
  double FFlag52 = 0.0;
  bool FSolidFill = false;
  bool FFlag71 = false;
  std::uint8_t FFlag75 = 0;
  std::uint8_t FFlag76 = 0;
  std::uint8_t FFlag77 = 0;
  std::uint8_t FFlag78 = 0;
  TPointList FSeedPoints;
  THatchPatternDataArray FPatternLineData;
  std::vector<std::string> FSourceBoundaries;
  std::unique_ptr<TCAD_EntityList> FHatchentities;
};

// Adds a hatch with the document's current colour, layer, line type and handle; Solidfill_ 1
// fills it. A visibility byte of 0 means visible.
THatch_* AddHatch(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, const std::string& Namestr, double Angle_, const TPoint3D& P1_,
                  std::uint8_t Solidfill_);

// Registers the hatch (kind 20).
void RegisterHatchEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
