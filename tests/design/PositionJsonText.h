/*
 * Builds one compact JSON string purely by concatenation: small helpers each render one kind of
 * value or object, and the last function nests their results between literal fragments that carry
 * the remaining keys and brackets. Numbers travel as text, so they appear in the result exactly as
 * typed, with no floating-point formatting in between. Nothing here parses or checks the text, so
 * commas, quotes and braces must balance across neighbouring fragments.
 */
#pragma once
// The stored form of a default position as hand-written JSON text: keys in stored order,
// "@Type" names, values as {"FValue","FUnit"} and enumerations by member name.

#include <string>

namespace korvant::designtest {

// The value goes in unquoted and must itself be a valid JSON number: "35" gives
// {"FValue":35,"FUnit":"lu_mm"}. The leading std::string makes each + a string concatenation,
// since two character pointers cannot be added.
inline std::string Mm(const char* v) { return std::string(R"({"FValue":)") + v + R"(,"FUnit":"lu_mm"})"; }
inline std::string Point(const char* x, const char* y) {
  return std::string(R"({"Fx":)") + x + R"(,"Fy":)" + y + R"(,"@Type":"Anchor.Classes.TPoint2d"})";
}
// The centre distance is fixed at 650, so this fits only a square outline with its corners at
// ±650; another size needs that number changed too.
inline std::string Corner(const char* x, const char* y) {
  return std::string(R"({"FIsEdge":true,"FEdgeDistCenter":650,"Fx":)") + x + R"(,"Fy":)" + y +
         R"(,"@Type":"Anchor.Classes.TEdgePoint2d"})";
}
// In the layout below the angle, in degrees counter-clockwise from +x, points from the hole to the
// origin: 45 at (-200, -200), 135 at (200, -200).
inline std::string Hole(const char* angle, const char* x, const char* y) {
  return std::string(R"({"FAngle":)") + angle + R"(,"FIsSlotted":false,"Fx":)" + x + R"(,"Fy":)" + y +
         R"(,"@Type":"Anchor.Classes.THolePoint2d"})";
}
// Gives a list with a single all-zero load. The argument sets only the loading type and is passed
// without quotes, because the literals on either side supply them; the value type stays "design"
// even for "fire".
inline std::string DesignLoads(const char* loadingType) {
  return std::string(R"({"@Items":[{"FName":"","FLoadingType":")") + loadingType +
         R"(","FValueType":"design","FForceX":{"FValue":0,"FUnit":"fu_kN"},"FForceY":{"FValue":0,"FUnit":"fu_kN"},)"
         R"("FForceZ":{"FValue":0,"FUnit":"fu_kN"},"FMomentX":{"FValue":0,"FUnit":"mu_kNm"},)"
         R"("FMomentY":{"FValue":0,"FUnit":"mu_kNm"},"FMomentZ":{"FValue":0,"FUnit":"mu_kNm"},"FSafety":1,)"
         R"("@Type":"Anchor.Classes.TLoad"}],"FValuesType":"design"})";
}

// Array order is part of the text: the outlines and holes all run counter-clockwise but start at
// different corners. With both hole edge distances 0, the holes coincide with the fixture corners
// at ±200, so these values change together.
inline std::string DefaultPositionText() {
  return R"({"FBase":{"FOutline":{"@Items":[)" + Corner("-650", "650") + "," + Corner("-650", "-650") + "," +
         Corner("650", "-650") + "," + Corner("650", "650") + R"(]},"FThickness":)" + Mm("650") +
         R"(,"FConcrete":{"FStrength":"C25_30"},"FConcreteState":"btGerissen","FAggregateSize":)" + Mm("32") +
         R"(,"FReinforcement":{"FCoverSide":)" + Mm("35") + R"(,"FCoverTop":)" + Mm("35") + R"(,"FCoverBottom":)" +
         Mm("35") + R"(,"FArea":"fbtNone","FAreaDiameter":)" + Mm("10") + R"(,"FEdge":"rbtNone","FEdgeDiameter":)" +
         Mm("8") + R"(,"FBarBond":"poor","FStirrupDiameter":)" + Mm("6") + R"(,"FStirrupSpacing":)" + Mm("100") +
         R"(,"FStirrupCount":0,"FStirrupBond":"good","FStirrupType":"opened"},)" +
         R"("FColumn":{"FUse":false,"FOutline":{"@Items":[)" + Point("300", "-300") + "," + Point("300", "300") + "," +
         Point("-300", "300") + "," + Point("-300", "-300") + R"(]},"FHeight":)" + Mm("1000") + "}}," +
         R"("FFixture":{"FMaterial":"Concrete","FShape":"apsViereck","FOutline":{"@Items":[)" + Point("200", "-200") +
         "," + Point("200", "200") + "," + Point("-200", "200") + "," + Point("-200", "-200") +
         R"(]},"FPlateThickness":)" + Mm("5000") + R"(,"FMountingType":"dbtUnterfuetterung","FMountingDistance":)" +
         Mm("50") + R"(,"FMortar":{"FStrength":"C30_37"},"FRestraintFactor":2,"FLayout":"agl_4","FHoleCountX":2,)" +
         R"("FHoleCountY":2,"FHoleEdgeDistanceX":)" + Mm("0") + R"(,"FHoleEdgeDistanceY":)" + Mm("0") +
         R"(,"FHoles":{"@Items":[)" + Hole("45", "-200", "-200") + "," + Hole("135", "200", "-200") + "," +
         Hole("225", "200", "200") + "," + Hole("315", "-200", "200") +
         R"(]},"FConcrete":{"FStrength":"C30_37"},"FReinforcement":{"FCover":)" + Mm("30") +
         R"(,"FStirrupDiameter":)" + Mm("10") + R"(,"FStirrupSpacing":)" + Mm("112") +
         R"(,"FStirrupBond":"good","FCornerDiameter":)" + Mm("28") + R"(,"FBars":{"@Items":[]}}},)" +
         R"("FLoad":{"FValuesFinal":)" + DesignLoads("static_quasiStatic") + R"(,"FValuesMounting":)" +
         DesignLoads("static_quasiStatic") + R"(,"FCenter":{"Fx":0,"Fy":0},)" +
         R"("FWind":{"FConsider":true,"FZone":"WZ2","FCategory":"Inland","FReductionFactor":0.5,)" +
         R"("FHeightAboveGround":{"FValue":0,"FUnit":"lu_m"}},"FFire":{"FValues":)" + DesignLoads("fire") +
         R"(,"FResistanceClass":"R90"},"FCurrentLoadFinalIndex":0,"FCurrentLoadMountingIndex":0},)" +
         R"("FProduct":{"FFamilyId":1,"FMaterial":"matBSt","FStrengthClass":"fkt500","FSize":24,"FColumnShoeId":3},)"
         R"("FName":"","FCount":1,"FDesignStandard":"EN1992_DEU"})";
}

}  // namespace korvant::designtest
