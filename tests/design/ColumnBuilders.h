#pragma once
// Test builders of a column position: rectangular and circular columns with their holes (the
// column-shoe bolts), bars, base member and loads; a column shoe with its steel resistance and
// an anchor with its steel values. Lengths in mm, forces in kN, stresses in N/mm².

#include <sqlite3.h>

#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "catalog/ColumnDbProvider.h"
#include "catalog/DuebelDBConnector.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "tests/design/PositionBuilders.h"

namespace korvant::designtest {

// A column of aWidth (x) by aLength (y) mm, counter-clockwise, C30/37 with C30/37 mortar, no
// holes, no bars; the base member C25/30, 800 mm thick, without stirrups.
inline std::unique_ptr<TAnchorParameterPosition> RectangularColumn(double aWidth, double aLength) {
  auto position = DefaultPosition();
  TAnchorParameterFixture& column = position->FFixture;
  column.FShape = TAnchorPlateShape::apsViereck;
  column.FOutline.clear();
  for (const auto& [x, y] : {std::pair{-aWidth / 2, -aLength / 2}, {aWidth / 2, -aLength / 2}, {aWidth / 2, aLength / 2},
                             {-aWidth / 2, aLength / 2}})
    column.FOutline.New(x, y);
  column.FHoles.clear();
  column.FReinforcement.FBars.clear();
  column.FConcrete.FStrength = TMemberStrengthClassType::C30_37;
  column.FMortar.FStrength = TMemberStrengthClassType::C30_37;
  position->FBase.FConcrete.FStrength = TMemberStrengthClassType::C25_30;
  position->FBase.FThickness = Millimetres(800);
  position->FDesignStandard = TDesignStandardType::EN1992_Pure;
  return position;
}

// A circular column of aDiameter, 32 points counter-clockwise, otherwise as the rectangle.
inline std::unique_ptr<TAnchorParameterPosition> CircularColumn(double aDiameter) {
  auto position = RectangularColumn(aDiameter, aDiameter);
  TAnchorParameterFixture& column = position->FFixture;
  column.FShape = TAnchorPlateShape::apsKreis;
  column.FOutline.clear();
  for (const TPoint2D& p : TPointUtils::GetCirclePoints(TPoint2D(), aDiameter / 2, 32))
    if (column.FOutline.empty() || p != column.FOutline.front()->AsPoint2D()) column.FOutline.New(p);
  return position;
}

inline void SetHoles(TAnchorParameterPosition& aPosition, const std::vector<TPoint2D>& aHoles) {
  aPosition.FFixture.FHoles.clear();
  for (const TPoint2D& p : aHoles) aPosition.FFixture.FHoles.New(p.x, p.y, 0.0, false);
}

// Holes at (+-aX, +-aY), counter-clockwise from the upper right.
inline void SetCornerHoles(TAnchorParameterPosition& aPosition, double aX, double aY) {
  SetHoles(aPosition, {{aX, aY}, {-aX, aY}, {-aX, -aY}, {aX, -aY}});
}

// Bars of aDiameter (the corner diameter every bar takes).
inline void SetBars(TAnchorParameterPosition& aPosition, double aDiameter, const std::vector<TPoint2D>& aBars) {
  TFixtureReinforcement& r = aPosition.FFixture.FReinforcement;
  r.FCornerDiameter = Millimetres(aDiameter);
  r.FBars.clear();
  for (const TPoint2D& p : aBars) r.FBars.New(p);
}

// Base stirrups: diameter, type, count, bond, top and bottom cover.
inline void SetBaseStirrups(TAnchorParameterPosition& aPosition, double aDiameter, TStirrupType aType, int aCount,
                            TBondConditionType aBond, double aCoverTop = 40, double aCoverBottom = 40) {
  TBaseReinforcement& r = aPosition.FBase.FReinforcement;
  r.FStirrupDiameter = Millimetres(aDiameter);
  r.FStirrupType = aType;
  r.FStirrupCount = aCount;
  r.FStirrupBond = aBond;
  r.FCoverTop = Millimetres(aCoverTop);
  r.FCoverBottom = Millimetres(aCoverBottom);
}

// Appends one final design load.
inline void AddFinalLoad(TAnchorParameterPosition& aPosition, const TLoadValues& l) {
  aPosition.FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, l.Vx, l.Vy, l.N, l.Mx, l.My,
                                   l.Mz, 1.0);
}

// The three sets of minimum bolt spacings of a shoe, geometric and approved, mm.
struct TShoeSpacings {
  double Geo1 = 0, Eta1 = 0, Geo2 = 0, Eta2 = 0, Geo3 = 0, Eta3 = 0;
};

// A column shoe read from a one-row query, as the catalogue would read it: steel resistance in
// kN, thread size, minimum edge distance, minimum spacings, front bar diameter and base-plate
// thickness in mm; every other value 0 unless aOverrides names it (a column of the query, e.g.
// "Height"); aModelFile is the shoe's model file name (plain text without quotes).
inline std::unique_ptr<TDbColumnShoe> ColumnShoe(double aResistanceSteel, double aThreadSize = 24,
                                                 double aMinEdgeDistance = 0, const TShoeSpacings& aSpacings = {},
                                                 double aFrontBarDiameter = 0, double aThickness = 0,
                                                 const std::vector<std::pair<std::string, double>>& aOverrides = {},
                                                 const std::string& aModelFile = {}) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
  std::string sql = "SELECT 1 AS id, 'Test shoe' AS Name, '' AS RefNo, '' AS RefNoInsertCorner, '' AS RefNoInsertSide,"
                    " '' AS RefNoBush, '" + aModelFile + "' AS ModelFile";
  const std::pair<const char*, double> values[] = {
      {"ThreadSize", aThreadSize}, {"StirrupPos1_2", 0}, {"OverlapLength", 0},
      {"ResistanceSteel", aResistanceSteel}, {"MinEdgeDistance", aMinEdgeDistance},
      {"MinSpacing1ETA", aSpacings.Eta1}, {"MinSpacing1Geo", aSpacings.Geo1}, {"MinSpacing2ETA", aSpacings.Eta2},
      {"MinSpacing2Geo", aSpacings.Geo2}, {"MinSpacing3ETA", aSpacings.Eta3}, {"MinSpacing3Geo", aSpacings.Geo3}, {"MinJointHeight", 0}, {"StdJointHeight", 0}, {"Thickness", aThickness}, {"Height", 0},
      {"FrontBarDiameter", aFrontBarDiameter}, {"FrontBarTop", 0}, {"FrontBarEdgeDistance", 0}, {"FrontBarCornerDistance", 0},
      {"FrontBarRadialDistance", 0}, {"RearBarDiameter", 0}, {"RearBarBottom", 0}, {"RearBarDistance", 0}};
  std::vector<TDBParam> params;
  for (const auto& [name, value] : values) {
    sql += std::string(", ? AS ") + name;
    double v = value;
    for (const auto& [oname, ovalue] : aOverrides)
      if (oname == name) v = ovalue;
    params.emplace_back(v);
  }
  TDBQuery query(db, sql);
  query.BindParams(params);
  query.Open();
  auto shoe = std::make_unique<TDbColumnShoe>();
  shoe->Load(query);
  return shoe;
}

// An anchor with its stress area (mm²), N_Rk,s (kN) and gamma_Ms,N; diameter and h_ef in mm.
inline std::unique_ptr<TDuebel_EN1992_4Mechanical> Anchor(double aStressArea, double aNrks, double aGammaMsN,
                                                          double aDiameter = 24, double aHef = 300) {
  auto anchor = std::make_unique<TDuebel_EN1992_4Mechanical>();
  anchor->Spannungsquerschnitt = aStressArea;
  anchor->Nrks = aNrks;
  anchor->GammaMsN = aGammaMsN;
  anchor->Durchmesser = "M" + std::to_string(static_cast<int>(aDiameter));
  anchor->dnom = aDiameter;
  anchor->hef = aHef;
  return anchor;
}

}  // namespace korvant::designtest
