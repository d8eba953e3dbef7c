// Anchor forces of a free layout: units, geometry, tension from the plate, shear paths and the
// conversion of the results back into the units of the parameters.
#include "design/anchor/CalcFreieDuebel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/CustomUnitsRecords.h"
#include "core/FloatCompare.h"

namespace korvant {

namespace {

// Positions are rounded to 6 decimals (half away from zero), so that coordinates converted from
// another unit compare equal where they were entered equal.
double RoundFreieDuebelCoordinate(double aValue) {
  const double scaled = aValue * 1e6;
  // The negated comparison also catches NaN and infinity, which come back unchanged like the
  // values too large to have decimals.
  if (!(std::fabs(scaled) < 4503599627370496.0)) return aValue;  // 2^52: no fraction left
  return std::round(scaled) / 1e6;
}

bool IsStandOffMounting(TDuebelBiegungType aType) {
  return aType == TDuebelBiegungType::dbtAbstandOhneKlemmung || aType == TDuebelBiegungType::dbtAbstandMitKlemmung ||
         aType == TDuebelBiegungType::dbtAbstandOhneBiegung;
}

// The 1-based numbers in aNumbers do not include the 0-based anchor aIndex.
bool NotInNumbers(const std::vector<int>& aNumbers, int aIndex) {
  return std::find(aNumbers.begin(), aNumbers.end(), aIndex + 1) == aNumbers.end();
}

}  // namespace

// ---- initialisation ----

void TFreieDuebelCalc::InitPosition(const TCalcParameterForces& CalcParameterForces, double aDuebelKerndurchmesser) {
  // The order matters: old failures are cleared before the steps below can record new ones, the
  // scale factors come before the geometry that uses them, and InitAP reads the load point that
  // InitGeometrie stores.
  FPlausibilities.ClearAll();
  FSchraubAnkerZuVieleDuebel = false;
  FZugkraftFehler = TZugkraftFehler::Keiner;
  FCalcAsSchraubAnker = CalcParameterForces.FAbweichungQuerkraftUnguenstigsteDuebel;
  InitEinheiten(CalcParameterForces);
  InitGeometrie(CalcParameterForces);
  InitAP(CalcParameterForces, aDuebelKerndurchmesser);
}

void TFreieDuebelCalc::InitEinheiten(const TCalcParameterForces& aParameter) {
  TLengthUnit length;
  TForceUnit force;
  TMomentUnit moment;
  switch (aParameter.FUnitSystem) {
    case TUnitSystem::usMetric:
      length = TLengthUnit::lu_mm;
      force = TForceUnit::fu_kN;
      moment = TMomentUnit::mu_kNm;
      break;
    case TUnitSystem::usImperial:
      length = TLengthUnit::lu_in;
      force = TForceUnit::fu_lbf;
      moment = TMomentUnit::mu_lbf_in;
      break;
    // Another unit system keeps the factors already stored; the three units have no value here, so
    // the conversions below must not run.
    default: return;
  }
  // Geometry and shear are computed in mm, the plate solver FAP in cm, forces in kN and moments in
  // kNm. One inch of input gives 2.54 for FScaleToCM and 25.4 for FScaleToMM.
  FScaleToCM = TLengthRecord::ConvertValue(1.0, length, TLengthUnit::lu_cm);
  FScaleToMM = TLengthRecord::ConvertValue(1.0, length, TLengthUnit::lu_mm);
  FScaleToKN = TForceRecord::ConvertValue(1.0, force, TForceUnit::fu_kN);
  FScaleToKNM = TMomentRecord::ConvertValue(1.0, moment, TMomentUnit::mu_kNm);
}

void TFreieDuebelCalc::InitGeometrie(const TCalcParameterForces& aParameter) {
  const TCalcParameterGeometry& geometry = aParameter.FGeometry;
  const TCalcParameterPoint2D& load = geometry.FAnchorPlate.FLastangriffspunkt;
  FLastangriffspunkt = {RoundFreieDuebelCoordinate(load.Fx * FScaleToMM),
                        RoundFreieDuebelCoordinate(load.Fy * FScaleToMM)};
  // The profile angle is given in degrees. Its cosine and sine are kept for Drehen, which turns
  // the loads of each combination.
  const double angle = aParameter.FProfile.FAngle * std::numbers::pi / 180.0;
  FWinkelCos = std::cos(angle);
  FWinkelSin = std::sin(angle);

  // The group must be complete before InitAlle and before InitEdge further down, as both work on
  // its anchors.
  FDuebelGruppe.Clear();
  for (const auto& p : geometry.FAnchorGroup.FPoints)
    FDuebelGruppe.NewPoint(RoundFreieDuebelCoordinate(p->Fx * FScaleToMM), RoundFreieDuebelCoordinate(p->Fy * FScaleToMM),
                           p->FIsSlottedHole, p->FHoleAngle);
  FDefaultKombi.FDuebelList = &FDuebelGruppe;
  // The flag comes from the anchor group itself, not from FRingspalt below, which also requires a
  // design method other than Default.
  FDefaultKombi.InitAlle(!geometry.FAnchorGroup.FRingspalt);

  FRingspalt = aParameter.FBemessungsmethode != TBemessungsmethodeType::Default && geometry.FAnchorGroup.FRingspalt;
  FRandnahExtra = FRingspalt && aParameter.FBemessungsmethode == TBemessungsmethodeType::Buhler;

  // Rebuilt on every call: a reused object must not check each edge twice.
  FRaender.clear();
  const TCalcParameterMember& member = geometry.FMember;
  for (int i = 0; i < member.FEdges.Count(); ++i) {
    const TCalcEdge& edge = *member.FEdges[static_cast<std::size_t>(i)];
    // Infinite edges are left out, but i still counts them, so an edge keeps its position in the
    // member's edge list when its index is written into a force list.
    if (edge.FIsInfinite) continue;
    const auto& p1 = *member.FPoints.at(static_cast<std::size_t>(edge.FP1));
    const auto& p2 = *member.FPoints.at(static_cast<std::size_t>(edge.FP2));
    auto rand = std::make_unique<TFreieDuebelEdge>(i);
    // The edge's own anchor arrangements are needed just for the regular distribution with annular
    // gap; the search over anchor subsets builds its arrangements in TrySubset.
    rand->InitEdge(p1.AsPoint2D() * FScaleToMM, p2.AsPoint2D() * FScaleToMM, FRingspalt && !FCalcAsSchraubAnker,
                   FDuebelGruppe);
    FRaender.push_back(std::move(rand));
  }
}

void TFreieDuebelCalc::InitAP(const TCalcParameterForces& aParameter, double aKerndurchmesser) {
  const TCalcParameterGeometry& geometry = aParameter.FGeometry;
  // If no points are added, the outline stays empty, and CalcZugkraefte uses that to tell a
  // missing stiffness without plate from one with plate.
  FAP.ClearPoints();
  // Stand-off mounting: the plate does not bear on the concrete, the anchors alone carry.
  if (!IsStandOffMounting(geometry.FAnchorGroup.FDuebelBiegung) && !geometry.FAnchorPlate.FPoints.empty()) {
    for (const auto& p : geometry.FAnchorPlate.FPoints) FAP.AddPoint(p->Fx * FScaleToCM, p->Fy * FScaleToCM);
    const auto& first = *geometry.FAnchorPlate.FPoints.front();
    // The first corner is added again at the end to close the outline.
    FAP.AddPoint(first.Fx * FScaleToCM, first.Fy * FScaleToCM);
  }
  FAP.ClearDuebel();
  // A zero core diameter is recorded under two codes, its own and the tension failure, and the
  // setup still runs to its end.
  if (IsZero(aKerndurchmesser)) {
    FPlausibilities.Include(TDuebelPlausibilityType::ptAnchorKerndurchmesser);
    ZugkraftNichtMoeglich(TZugkraftFehler::Kerndurchmesser);
  }
  // The anchors go in with the same order as in FDuebelGruppe, because the forces are later read
  // back by index.
  for (const auto& p : geometry.FAnchorGroup.FPoints)
    FAP.AddDuebel(p->Fx * FScaleToCM, p->Fy * FScaleToCM, aKerndurchmesser * FScaleToCM);
  // Without both moduli there is no modular ratio: no tension force can be given.
  const double ratio = aParameter.FEs / aParameter.FEcm;
  // A zero FEcm makes the ratio infinite or NaN and a zero FEs makes it zero; each of these fails
  // the test.
  if (std::isfinite(ratio) && ratio > 0) FAP.SetEsdurchEb(ratio);
  else ZugkraftNichtMoeglich(TZugkraftFehler::Steifigkeitsverhaeltnis);
  // The load point is already in mm, so a division by 10 gives cm whatever the unit system.
  FAP.SetExzentizitaet_cm({FLastangriffspunkt[0] / 10.0, FLastangriffspunkt[1] / 10.0});
  FAP.SetDuebelCanDruck(aParameter.FDuebelCanDruck);
  const TDblRect rect = geometry.FMember.GetMemberRect(geometry.FMember.FBevelWidth);
  FAP.SetAuflageflaeche(
      {rect.Left * FScaleToCM, rect.Top * FScaleToCM, rect.Right * FScaleToCM, rect.Bottom * FScaleToCM});
  // Lever arm of the shear in metres, so that kN times arm gives kNm. In metric input an FHeight
  // of 20 and an FEccentricityUp of 40 give 10 + 40 = 50 mm, stored as 0.05.
  FHebelQuerkraft =
      (geometry.FAnchorPlate.FHeight / 2.0 + geometry.FAnchorPlate.FEccentricityUp) * FScaleToMM / 1000.0;
}

void TFreieDuebelCalc::ZugkraftNichtMoeglich(TZugkraftFehler aFehler) {
  FPlausibilities.Include(TDuebelPlausibilityType::ptCalcSchnittkraftZug);
  // The first cause is kept until the next InitPosition. A missing core diameter found during
  // setup is therefore not replaced by a solver failure in a later combination.
  if (FZugkraftFehler == TZugkraftFehler::Keiner) FZugkraftFehler = aFehler;
}

std::array<double, 2> TFreieDuebelCalc::Drehen(double a, double b) const {
  // Rotation by the profile angle: at 90 degrees the pair (1, 0) becomes (0, 1). It is linear, so
  // callers may turn the values first and scale them afterwards.
  return {FWinkelCos * a - FWinkelSin * b, FWinkelSin * a + FWinkelCos * b};
}

void TFreieDuebelCalc::ReadShear(const TLastKombination& aKombi, double& Vy, double& Vz, double& Mx) const {
  const auto v = Drehen(aKombi.CalcLoad(TLastfallItemType::litVy), aKombi.CalcLoad(TLastfallItemType::litVz));
  Vy = v[0] * FScaleToKN;
  Vz = v[1] * FScaleToKN;
  // The torsion is not turned, since its axis is the one the rotation goes around.
  Mx = aKombi.CalcLoad(TLastfallItemType::litMx) * FScaleToKNM;
}

// ---- one combination ----

void TFreieDuebelCalc::CalcSchnittkraefte(TLastKombination& aLastKombination) {
  // Results of an earlier calculation are dropped, so computing the same combination again does
  // not add to them.
  aLastKombination.FLastfallResultList.FItems.clear();
  TSchnittkraefte working;
  working.FSKType.FSKNachweisType = TSKNachweisType::skDefault;
  working.FSKType.FEdgeIndex = -1;
  std::vector<int> slottedY, slottedZ;
  for (int i = 0; i < FDuebelGruppe.Count(); ++i) {
    const auto& anchor = *FDuebelGruppe[static_cast<std::size_t>(i)];
    TSchnittkraft* r = working.Add();
    r->Fx = anchor.Fx;
    r->Fy = anchor.Fy;
    // Anchor numbers are 1-based here and in the two slotted lists, whereas the lists of an
    // arrangement are 0-based; NotInNumbers bridges the two.
    r->FDuebelIndex = i + 1;
    if (anchor.IsSlottedHoleDirY()) slottedY.push_back(i + 1);
    if (anchor.IsSlottedHoleDirZ()) slottedZ.push_back(i + 1);
  }
  // Both tension steps run before the shear, because every result list starts from working and
  // takes the tension forces over from it. They share the solver FAP, so the first must read all
  // its values before the second loads the sustained actions.
  CalcZugkraefte(aLastKombination, working);
  CalcZugkraefteSus(aLastKombination, working);
  if (FCalcAsSchraubAnker) {
    CalcQuerkraefteUnguenstigste(aLastKombination, working, slottedY, slottedZ);
    // Without shear, or when no subset can carry it, the combination still gets one result that
    // holds the tension forces.
    if (aLastKombination.FLastfallResultList.Count() == 0) AddLastfallResult(aLastKombination, working);
  } else {
    TLastfallResult* result = AddLastfallResult(aLastKombination, working);
    // The list at index 0 is the whole group; CalcQuerkraefte fills it in place and appends the
    // edge lists behind it.
    CalcQuerkraefte(aLastKombination, result->FSchnittkraftList[0]);
  }
  // Conversion comes last and once per list, as each list holds its own values; a second pass
  // would divide them again.
  for (const auto& result : aLastKombination.FLastfallResultList.FItems)
    for (const auto& list : result->FSchnittkraftList.FItems) RueckrechnenEinheiten(*list);
}

void TFreieDuebelCalc::CalcZugkraefte(const TLastKombination& aKombi, TSchnittkraefte& aList) {
  const double N = aKombi.CalcLoad(TLastfallItemType::litN) * FScaleToKN;
  const auto m = Drehen(aKombi.CalcLoad(TLastfallItemType::litMy), aKombi.CalcLoad(TLastfallItemType::litMz));
  double My = m[0] * FScaleToKNM, Mz = m[1] * FScaleToKNM;
  if (!IsZero(FHebelQuerkraft)) {
    // The shear acts above the concrete: its lever arm adds bending.
    const auto v = Drehen(aKombi.CalcLoad(TLastfallItemType::litVy), aKombi.CalcLoad(TLastfallItemType::litVz));
    // With an arm of 0.05 m, a Vz of 10 kN lowers My by 0.5 kNm, while a Vy of 10 kN raises Mz by
    // 0.5 kNm. The shear is turned by the profile angle like the moments it is added to.
    My -= FHebelQuerkraft * v[1] * FScaleToKN;
    Mz += FHebelQuerkraft * v[0] * FScaleToKN;
  }
  FAP.SetN(N);
  FAP.SetMy(My);
  FAP.SetMz(Mz);
  // A result other than zero means no equilibrium was found. The cause is recorded and the list
  // gets no tension values, but the caller goes on with the sustained tension and the shear.
  if (FAP.iterate(TZustand::Zustand2) != 0) {
    switch (FAP.Fehler()) {
      case TAPFehler::KeinQuerschnitt: ZugkraftNichtMoeglich(TZugkraftFehler::KeinQuerschnitt); break;
      case TAPFehler::KeineSteifigkeit:
        ZugkraftNichtMoeglich(FAP.AllPoints().IsEmpty() ? TZugkraftFehler::KeineSteifigkeitOhnePlatte
                                                        : TZugkraftFehler::KeineSteifigkeit);
        break;
      default: ZugkraftNichtMoeglich(TZugkraftFehler::KeineKonvergenz); break;
    }
    return;
  }
  for (int i = 0; i < aList.Count(); ++i) aList[i].FN = FAP.Duebelkraft(i, false);
  TPoint2D p;
  aList.FHasSchwerpunktDruck = FAP.HasSchwerpunktDruck(p);
  // Solver coordinates are in cm; the factor 10 brings them to mm, the unit RueckrechnenEinheiten
  // expects.
  aList.FSchwerpunktDruck = p * 10.0;
  aList.FHasSchwerpunktZug = FAP.HasSchwerpunktSog(p);
  aList.FSchwerpunktZug = p * 10.0;
  TPolygon in;
  FAP.PlattenInPoints(in);
  aList.FInPointsDruck.clear();
  // Opposite infinite start values let p1 move to the smallest and p2 to the largest zero-stress
  // point. If there is none, both stay infinite.
  TPoint2D p1{kInfinity, kInfinity}, p2{-kInfinity, -kInfinity};
  // Orders points by x and, where x compares equal, by y.
  auto less = [](const TPoint2D& a, const TPoint2D& b) {
    const int c = CompareValue(a.x, b.x);
    return c < 0 || (c == 0 && CompareValue(a.y, b.y) < 0);
  };
  for (const auto& q : in) {
    aList.FInPointsDruck.push_back(q * 10.0);
    // Corners of the pressed area with zero stress lie on the neutral line, and its ends are the
    // smallest and largest of them. Zero stress at (2, 5) and (2, -3) gives p1 = (2, -3) and p2 =
    // (2, 5).
    if (!IsZero(FAP.PlattenSpannung(q.x, q.y))) continue;
    if (less(q, p1)) p1 = q;
    if (less(p2, q)) p2 = q;
  }
  aList.FNulllinienPunkt1 = std::isfinite(p1.x) ? p1 * 10.0 : p1;
  aList.FNulllinienPunkt2 = std::isfinite(p2.x) ? p2 * 10.0 : p2;
  aList.FSigmaB = FAP.GetMaxSigmaB();
  aList.SetBetonkraft(-FAP.GetresD());
}

void TFreieDuebelCalc::CalcZugkraefteSus(const TLastKombination& aKombi, TSchnittkraefte& aList) {
  const double N = aKombi.CalcLoad(TLastfallItemType::litN_sus) * FScaleToKN;
  const auto m = Drehen(aKombi.CalcLoad(TLastfallItemType::litMy_sus), aKombi.CalcLoad(TLastfallItemType::litMz_sus));
  const double My = m[0] * FScaleToKNM, Mz = m[1] * FScaleToKNM;
  // Without sustained actions the forces are zero and no solver run is needed, so such a
  // combination cannot raise the sustained failure.
  if (IsZero(N) && IsZero(My) && IsZero(Mz)) {
    for (int i = 0; i < aList.Count(); ++i) aList[i].FN_sus = 0;
    return;
  }
  FAP.SetN(N);
  FAP.SetMy(My);
  FAP.SetMz(Mz);
  if (FAP.iterate(TZustand::Zustand2) != 0) {
    // This failure has its own code and leaves FZugkraftFehler alone, which explains the main
    // tension calculation.
    FPlausibilities.Include(TDuebelPlausibilityType::ptCalcSchnittkraftZug_Sus);
    return;
  }
  for (int i = 0; i < aList.Count(); ++i) aList[i].FN_sus = FAP.Duebelkraft(i, false);
}

// ---- shear ----

TLastfallResult* TFreieDuebelCalc::AddLastfallResult(TLastKombination& aKombi, const TSchnittkraefte& aList) {
  TLastfallResult* result = aKombi.FLastfallResultList.NewItem();
  result->FSchnittkraftList.Add()->Assign(aList);
  return result;
}

void TFreieDuebelCalc::AddWennRelevant(TLastKombination& aKombi, const TSchnittkraefte& L) {
  // A set in which no anchor pushes towards the edge or along it concerns no edge failure.
  bool relevant = false;
  // Shear along the edge counts in either direction, shear across it just when positive. A set
  // whose anchors all have FVparRand 0 and FVsenkRand -3 is dropped.
  for (const auto& r : L.FItems) relevant = relevant || !IsZero(r->FVparRand) || r->FVsenkRand > 0;
  if (!relevant) return;
  // The set goes to the first result, so AddLastfallResult must have run for this combination
  // before.
  aKombi.FLastfallResultList[0].FSchnittkraftList.Add()->Assign(L);
}

void TFreieDuebelCalc::SetLanglochFlags(TSchnittkraefte& aList, const TFreieDuebelEdge& E,
                                        const TCalcParameterDuebelPoint2DList& aAnchors) {
  // A normal without x component belongs to an edge along x. For an edge oblique to both axes no
  // slot direction fits, and the flags stay as they are.
  const bool alongX = IsZero(E.FNormale.x), alongY = IsZero(E.FNormale.y);
  if (!alongX && !alongY) return;
  for (int i = 0; i < aList.Count(); ++i) {
    const auto& anchor = *aAnchors.at(static_cast<std::size_t>(i));
    TSchnittkraft& r = aList[i];
    // Directions Y and Z of a slot are the plan axes x and y. With the normal (0, 1) a slot in Z
    // is therefore perpendicular to the edge and a slot in Y parallel to it.
    r.FIsSlottedHoleVertical = alongX ? anchor.IsSlottedHoleDirZ() : anchor.IsSlottedHoleDirY();
    r.FIsSlottedHoleParallel = alongX ? anchor.IsSlottedHoleDirY() : anchor.IsSlottedHoleDirZ();
  }
}

void TFreieDuebelCalc::CalcQuerkraefte(TLastKombination& aKombi, TSchnittkraefte& L) {
  double Vy = 0, Vz = 0, Mx = 0;
  ReadShear(aKombi, Vy, Vz, Mx);
  const TPoint2D P = Lastangriffspunkt();
  // A failed distribution is recorded but does not stop the method, so the torsion and the edges
  // are still worked through.
  if (!FDefaultKombi.VerteileQuerkraft(P, L, Vy, Vz))
    FPlausibilities.Include(TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
  if (!FDefaultKombi.VerteileTorsion(L, Mx)) FPlausibilities.Include(TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
  for (const auto& E : FRaender) {
    for (const auto& A : E->FDuebelAnordnungen) {
      TSchnittkraefte L2;
      L2.Assign(L);
      L2.FSKType.FSKNachweisType = TSKNachweisType::skEdge;
      L2.FSKType.FEdgeIndex = E->FIndex;
      // The edge pair takes the shear alone; the torsion parts stay those of the whole group.
      if (FRingspalt) A->VerteileQuerkraft(P, L2, Vy, Vz);
      SetLanglochFlags(L2, *E, FDuebelGruppe);
      // The edge components are derived from the anchor forces in L2, so this has to follow the
      // redistribution of the shear above.
      E->CalcRandkraefte(L2, A->FVRandIntList);
      if (FRandnahExtra) {
        // The share of the torsion that the stiffness across this edge carries; none without
        // polar moment (the torsion could not be distributed then anyway).
        const double share = IsZero(E->FNormale.y) ? FDefaultKombi.FIPy : FDefaultKombi.FIPz;
        // With Mx = 8, a share of 3 and FIP = 4, the part for this edge is 8 * 3 / 4 = 6.
        const double Mt = IsZero(FDefaultKombi.FIP) ? 0.0 : Mx * share / FDefaultKombi.FIP;
        // Works on a copy of L2 and adds its own sets, so L2 still enters the list unchanged
        // afterwards.
        CalcRandnahExtra(aKombi, L2, *E, Mt);
      }
      AddWennRelevant(aKombi, L2);
    }
  }
}

void TFreieDuebelCalc::CalcRandnahExtra(TLastKombination& aKombi, const TSchnittkraefte& L2, const TFreieDuebelEdge& E,
                                        double Mt) {
  TSchnittkraefte L3;
  L3.Assign(L2);
  L3.FSKType.FForRandnahOnly = true;
  const TPoint2D& n = E.FNormale;
  std::vector<int> voll;
  for (int i = 0; i < L3.Count(); ++i) {
    TSchnittkraft& r = L3[i];
    // The torsion part leaves the component towards the edge; the couple below replaces it.
    r.FVsenkRand -= n.x * r.FVyiMx + n.y * r.FVziMx;
    // The first two fully capable anchors are enough to form a couple; further ones are ignored.
    if (r.FVollTragfaehig && voll.size() < 2) voll.push_back(i);
  }
  // Without torsion for this edge or without a fully capable anchor there is no couple to form,
  // and no extra set is added.
  if (IsZero(Mt) || voll.empty()) return;
  if (voll.size() == 1) {
    const int k = voll[0];
    // With a single fully capable anchor k, the partner must lie on the side along the edge that
    // the sign of the torsion gives, or level with k. For Mt > 0 and k at 100, partners at 250 and
    // 100 are tried and one at 50 is skipped.
    const int sign = Mt > 0 ? 1 : -1;
    for (int j = 0; j < L3.Count(); ++j) {
      if (j == k) continue;
      const int c = CompareValue(L3[j].FAbstandP1, L3[k].FAbstandP1, 0.001);
      if (c != sign && c != 0) continue;
      // Each partner gets a fresh copy, so the couples are alternatives in separate sets and do
      // not add up.
      TSchnittkraefte L4;
      L4.Assign(L3);
      VerteileTorsionZweiDuebel(L4[k], L4[j], Mt);
      AddWennRelevant(aKombi, L4);
    }
  } else {
    VerteileTorsionZweiDuebel(L3[voll[0]], L3[voll[1]], Mt);
    AddWennRelevant(aKombi, L3);
  }
}

void TFreieDuebelCalc::CalcQuerkraefteUnguenstigste(TLastKombination& aKombi, const TSchnittkraefte& aWorking,
                                                    const std::vector<int>& aSlottedY,
                                                    const std::vector<int>& aSlottedZ) {
  double Vy = 0, Vz = 0, Mx = 0;
  ReadShear(aKombi, Vy, Vz, Mx);
  // No shear and no torsion is not a failure: the method leaves without a result, and the caller
  // adds the list with the tension forces.
  if (IsZero(Vy) && IsZero(Vz) && IsZero(Mx)) return;
  const int n = FDuebelGruppe.Count();
  // The number of subsets doubles with each anchor, up to 1023 for 10 anchors when none of them
  // can carry the load, so larger groups are refused and reported.
  if (n > cMaxSchraubAnkerEnumeration) {
    FSchraubAnkerZuVieleDuebel = true;
    FPlausibilities.Include(TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
    return;
  }
  for (int k = 1; k <= n; ++k) {
    // Single anchors and pairs are all tried; larger subsets follow just while nothing has worked.
    // With 4 anchors that means 4 singles and 6 pairs, and triples if all ten failed.
    if (k > 2 && aKombi.FLastfallResultList.Count() > 0) break;
    // Subsets of k anchors in lexicographic order of their indices.
    std::vector<int> subset(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) subset[static_cast<std::size_t>(i)] = i;
    while (true) {
      TrySubset(aKombi, aWorking, subset, aSlottedY, aSlottedZ, Vy, Vz, Mx);
      // Finds the last position that can still rise; position i can reach n - k + i at most. For n
      // = 4 and k = 2, {0, 3} has its second place at the limit 3, so the first rises and the next
      // subset is {1, 2}.
      int i = k - 1;
      while (i >= 0 && subset[static_cast<std::size_t>(i)] == n - k + i) --i;
      // Every position is at its limit, as in {2, 3} for n = 4 and k = 2: this size is done.
      if (i < 0) break;
      ++subset[static_cast<std::size_t>(i)];
      // The places behind the raised one restart at the smallest ascending values, which keeps
      // subsets free of repeats.
      for (int j = i + 1; j < k; ++j) subset[static_cast<std::size_t>(j)] = subset[static_cast<std::size_t>(j - 1)] + 1;
    }
  }
  // The return value of TrySubset is not used; an empty result list shows that no subset could
  // carry the load.
  if (aKombi.FLastfallResultList.Count() == 0) FPlausibilities.Include(TDuebelPlausibilityType::ptCalcSchnittkraftQuer);
}

bool TFreieDuebelCalc::TrySubset(TLastKombination& aKombi, const TSchnittkraefte& aWorking,
                                 const std::vector<int>& aSubset, const std::vector<int>& aSlottedY,
                                 const std::vector<int>& aSlottedZ, double Vy, double Vz, double Mx) {
  TFreieDuebelAnordnung arrangement;
  arrangement.FDuebelList = &FDuebelGruppe;
  for (int i : aSubset) {
    // An anchor whose slot runs in a direction takes no shear in it but may still take the other
    // component, so one subset can give two different lists.
    if (NotInNumbers(aSlottedY, i)) arrangement.FVyIntList.push_back(i);
    if (NotInNumbers(aSlottedZ, i)) arrangement.FVzIntList.push_back(i);
  }
  // Must follow the filling of both lists and come before the forces are distributed over them.
  arrangement.UpdateWerte();
  TSchnittkraefte L;
  L.Assign(aWorking);
  const TPoint2D P = Lastangriffspunkt();
  // If either distribution fails, the subset is discarded before anything is added to the
  // combination.
  if (!arrangement.VerteileQuerkraft(P, L, Vy, Vz) || !arrangement.VerteileTorsion(L, Mx)) return false;
  TLastfallResult* result = aKombi.FLastfallResultList.NewItem();
  // The new item is already counted, so the index of the first result is 1.
  result->FKombinationsindex = aKombi.FLastfallResultList.Count();
  result->FSchnittkraftList.Add()->Assign(L);
  for (const auto& E : FRaender) {
    // Each edge gets a list here, even one without shear towards it; the relevance test of the
    // regular distribution is not applied.
    TSchnittkraefte* edge = result->FSchnittkraftList.Add();
    edge->Assign(L);
    edge->FSKType.FSKNachweisType = TSKNachweisType::skEdge;
    edge->FSKType.FEdgeIndex = E->FIndex;
    // A normal without x component points along the plan y axis, so the anchors that carry Vz are
    // the ones handed over; other edges get those that carry Vy.
    E->CalcRandkraefte(*edge, IsZero(E->FNormale.x) ? &arrangement.FVzIntList : &arrangement.FVyIntList);
  }
  return true;
}

// ---- units back ----

void TFreieDuebelCalc::RueckrechnenEinheiten(TSchnittkraefte& aList) const {
  // The same factors that scaled the input now divide the results: 25.4 mm becomes 1 in again,
  // while metric lengths and forces keep their values.
  const double mm = FScaleToMM, kn = FScaleToKN;
  aList.FSchwerpunktDruck = aList.FSchwerpunktDruck / mm;
  aList.FSchwerpunktZug = aList.FSchwerpunktZug / mm;
  aList.FNulllinienPunkt1 = aList.FNulllinienPunkt1 / mm;
  aList.FNulllinienPunkt2 = aList.FNulllinienPunkt2 / mm;
  for (auto& p : aList.FInPointsDruck) p = p / mm;
  for (auto& r : aList.FItems) {
    r->Fx /= mm;
    r->Fy /= mm;
    r->FAbstandRand /= mm;
    r->FAbstandP1 /= mm;
    // Forces are converted in place through their addresses. A force field added to the anchor
    // record has to be entered here too, or it would stay in kN.
    for (double* force : {&r->FVziMx, &r->FVyiMx, &r->FVziVz, &r->FVyiVy, &r->FVziEx, &r->FVyiEx, &r->FN, &r->FN_sus,
                          &r->FVsenkRand, &r->FVparRand})
      *force /= kn;
  }
}

}  // namespace korvant
