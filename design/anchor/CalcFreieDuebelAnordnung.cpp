// Shear arrangements, edge views of the anchors and the edge components of the shear.
#include "design/anchor/CalcFreieDuebelAnordnung.h"

#include <algorithm>
#include <cmath>

#include "core/FloatCompare.h"
#include "core/MergeSort.h"

namespace korvant {

namespace {

// A polar moment or a distance difference below this (mm², mm) counts as none.
constexpr double cAnordnungEps = 1e-4;

}  // namespace

// ---- TFreieDuebelAnordnung ----

bool TFreieDuebelAnordnung::Contains(const std::vector<int>& aList, int aIndex) {
  return std::find(aList.begin(), aList.end(), aIndex) != aList.end();
}

TPoint2D TFreieDuebelAnordnung::Position(int aIndex) const {
  return (*FDuebelList).at(static_cast<std::size_t>(aIndex))->AsPoint2D();
}

// The centre takes its y from the anchors carrying Vy and its x from those carrying Vz, because Vy
// acts along the x of the points and so has its lever arm in y. Four anchors at (±50, ±100) that
// carry both give FIPy = 40000, FIPz = 10000 and FIP = 50000 mm². The two lists must be final
// before this runs, as both distributions read only the values stored here.
void TFreieDuebelAnordnung::UpdateWerte() {
  FAnzahlVy = static_cast<int>(FVyIntList.size());
  FAnzahlVz = static_cast<int>(FVzIntList.size());
  FTorsionsSchwerpunkt = ZeroPoint2D;
  for (int i : FVyIntList) FTorsionsSchwerpunkt.y += Position(i).y;
  for (int i : FVzIntList) FTorsionsSchwerpunkt.x += Position(i).x;
  if (FAnzahlVy > 0) FTorsionsSchwerpunkt.y /= FAnzahlVy;
  if (FAnzahlVz > 0) FTorsionsSchwerpunkt.x /= FAnzahlVz;
  FIPy = FIPz = 0;
  for (int i : FVyIntList) FIPy += std::pow(FTorsionsSchwerpunkt.y - Position(i).y, 2);
  for (int i : FVzIntList) FIPz += std::pow(FTorsionsSchwerpunkt.x - Position(i).x, 2);
  FIP = FIPy + FIPz;
}

// With aAlle false, a slotted anchor drops out of the list for the direction of its slot but stays
// in the other one. Without an anchor list both index lists end up empty.
void TFreieDuebelAnordnung::InitAlle(bool aAlle) {
  FVyIntList.clear();
  FVzIntList.clear();
  const int count = FDuebelList ? FDuebelList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    const auto& anchor = *(*FDuebelList)[static_cast<std::size_t>(i)];
    if (aAlle || !anchor.IsSlottedHoleDirY()) FVyIntList.push_back(i);
    if (aAlle || !anchor.IsSlottedHoleDirZ()) FVzIntList.push_back(i);
  }
  UpdateWerte();
}

// Towards the edge only the one or two given anchors carry Vy, while Vz still goes to every anchor
// without a slot in Z. A negative aIndex2 means there is no second anchor. FDuebelList must be set
// beforehand.
void TFreieDuebelAnordnung::InitRandVy(int aIndex, int aIndex2) {
  FVyIntList = {aIndex};
  if (aIndex2 >= 0) FVyIntList.push_back(aIndex2);
  FVzIntList.clear();
  for (int i = 0; i < FDuebelList->Count(); ++i)
    if (!(*FDuebelList)[static_cast<std::size_t>(i)]->IsSlottedHoleDirZ()) FVzIntList.push_back(i);
  UpdateWerte();
  // Points into this same object, so the pointer does not follow a memberwise copy.
  FVRandIntList = &FVyIntList;
}

void TFreieDuebelAnordnung::InitRandVz(int aIndex, int aIndex2) {
  FVzIntList = {aIndex};
  if (aIndex2 >= 0) FVzIntList.push_back(aIndex2);
  FVyIntList.clear();
  for (int i = 0; i < FDuebelList->Count(); ++i)
    if (!(*FDuebelList)[static_cast<std::size_t>(i)]->IsSlottedHoleDirY()) FVyIntList.push_back(i);
  UpdateWerte();
  FVRandIntList = &FVzIntList;
}

bool TFreieDuebelAnordnung::VerteileQuerkraft(const TPoint2D& P, TSchnittkraefte& aList, double Vy,
                                              double Vz) const {
  const TPoint2D& S = FTorsionsSchwerpunkt;
  // Moment of the shear acting at P about the torsion centre, in kN·mm. With anchors at y = 0 and
  // y = 100 on x = 0, Vy = 10 and P at the origin, e is 500 and FIP 5000, so the factor is 0.1.
  // The direct share of 5 kN each then becomes 10 and 0 kN.
  double e = Vy * (S.y - P.y) - Vz * (S.x - P.x);
  const bool eccentric = !IsZero(e);
  if (eccentric) e = IsZero(FIP) ? kInfinity : e / FIP;
  const double vy = FAnzahlVy > 0 ? Vy / FAnzahlVy : 0.0;
  const double vz = FAnzahlVz > 0 ? Vz / FAnzahlVz : 0.0;
  // Checked before any row is written, so on false aList keeps its previous forces. A single
  // anchor passes only if the load has no moment about it.
  if ((IsZero(FIP, cAnordnungEps) && eccentric) || (FAnzahlVy <= 0 && !IsZero(Vy)) ||
      (FAnzahlVz <= 0 && !IsZero(Vz)))
    return false;
  // Row i of aList belongs to anchor i; rows outside both lists are set to zero so that nothing
  // remains from an earlier arrangement.
  for (int i = 0; i < aList.Count(); ++i) {
    TSchnittkraft& r = aList[i];
    const bool inY = Contains(FVyIntList, i), inZ = Contains(FVzIntList, i);
    const TPoint2D q = (inY || inZ) ? Position(i) : ZeroPoint2D;
    r.FVyiVy = inY ? vy : 0.0;
    r.FVyiEx = inY && eccentric ? -e * (q.y - S.y) : 0.0;
    r.FVziVz = inZ ? vz : 0.0;
    r.FVziEx = inZ && eccentric ? e * (q.x - S.x) : 0.0;
  }
  return true;
}

// Writes only the torsion parts and leaves the shear parts of the rows alone, so both
// distributions can fill the same list in either order. On false nothing is written.
bool TFreieDuebelAnordnung::VerteileTorsion(TSchnittkraefte& aList, double Mx) const {
  double p = Mx;
  const bool loaded = !IsZero(p);
  // kNm over mm² gives kN/mm per mm of lever arm once the moment is in kN·mm.
  if (loaded) p = IsZero(FIP) ? kInfinity : Mx / FIP * 1000.0;
  if (IsZero(FIP, cAnordnungEps) && loaded) return false;
  const TPoint2D& S = FTorsionsSchwerpunkt;
  for (int i = 0; i < aList.Count(); ++i) {
    TSchnittkraft& r = aList[i];
    const bool inY = Contains(FVyIntList, i), inZ = Contains(FVzIntList, i);
    const TPoint2D q = (inY || inZ) ? Position(i) : ZeroPoint2D;
    r.FVyiMx = inY && loaded ? -p * (q.y - S.y) : 0.0;
    r.FVziMx = inZ && loaded ? p * (q.x - S.x) : 0.0;
  }
  return true;
}

// ---- edges ----

int TPositionComparer::Compare(const TGeometryPointDuebel2DToEdge& Left,
                               const TGeometryPointDuebel2DToEdge& Right) const {
  return CompareValue(Left.FPosition, Right.FPosition);
}

bool TFreieDuebelEdge::IsAdmitted(const TCalcParameterAnchorPoint2D& aAnchor, const TPoint2D& aNormale) {
  // A slotted anchor takes shear towards the edge only when its slot runs along the edge.
  if (!aAnchor.IsSlottedHole()) return true;
  if (aAnchor.IsSlottedHoleDirY() && IsZero(aNormale.x)) return true;
  return aAnchor.IsSlottedHoleDirZ() && IsZero(aNormale.y);
}

// Pairwise elimination: anchors equally near within the tolerance survive together, so distances
// 50, 50 and 120 leave the first two. Anchors already ruled out are skipped and cannot displace
// others.
void TFreieDuebelEdge::KeepNearestFrontAnchors() {
  for (std::size_t i = 0; i < FAllAncohors.size(); ++i) {
    for (std::size_t j = i + 1; j < FAllAncohors.size(); ++j) {
      auto& a = *FAllAncohors[i];
      auto& b = *FAllAncohors[j];
      if (!a.FIsFrontAnchor || !b.FIsFrontAnchor) continue;
      const int c = CompareValue(a.FDistanceToEdge, b.FDistanceToEdge, cAnordnungEps);
      if (c < 0) b.FIsFrontAnchor = false;
      else if (c > 0) a.FIsFrontAnchor = false;
    }
  }
}

void TFreieDuebelEdge::AddArrangement(const TCalcParameterDuebelPoint2DList& aAnchors, int aIndex, int aIndex2) {
  auto arrangement = std::make_unique<TFreieDuebelAnordnung>();
  // Set before the InitRand calls, which dereference it. The arrangement does not own the list, so
  // the anchors must outlive the edge.
  arrangement->FDuebelList = &aAnchors;
  // At an edge parallel to neither axis no anchor list fits: the distributions then fail.
  if (IsZero(FNormale.x)) arrangement->InitRandVz(aIndex, aIndex2);
  else if (IsZero(FNormale.y)) arrangement->InitRandVy(aIndex, aIndex2);
  FDuebelAnordnungen.push_back(std::move(arrangement));
}

// Appends without clearing, so it is meant for a fresh edge object. From (0, 0) to (100, 0) the
// normal is (0, -1), and an anchor at (30, 40) gets distance 40 and position 30. Anchors count as
// inside when they lie left of the direction P1 to P2; the normal points to the other side.
void TFreieDuebelEdge::InitEdge(const TPoint2D& P1, const TPoint2D& P2, bool aArrangements,
                                const TCalcParameterDuebelPoint2DList& aAnchors) {
  const TPoint2D u = (P2 - P1).NormalizeOrOrigin();
  FNormale = {u.y, -u.x};
  for (int i = 0; i < aAnchors.Count(); ++i) {
    const auto& anchor = *aAnchors[static_cast<std::size_t>(i)];
    const TPoint2D r = anchor.AsPoint2D() - P1;
    auto point = std::make_unique<TGeometryPointDuebel2DToEdge>();
    point->FDistanceToEdge = u.x * r.y - u.y * r.x;
    point->FPosition = u.x * r.x + u.y * r.y;
    point->FIndexInList = i;
    point->FIsFrontAnchor = point->FDistanceToEdge >= 0 && IsAdmitted(anchor, FNormale);
    // Anchors that are not front anchors are stored too, because CalcRandkraefte looks up the
    // geometry by anchor index.
    FAllAncohors.push_back(std::move(point));
  }
  KeepNearestFrontAnchors();
  if (!aArrangements) {
    FDuebelAnordnungen.push_back(std::make_unique<TFreieDuebelAnordnung>());
    return;
  }
  std::vector<const TGeometryPointDuebel2DToEdge*> front;
  for (auto it = FAllAncohors.rbegin(); it != FAllAncohors.rend(); ++it)
    if ((*it)->FIsFrontAnchor) front.push_back(it->get());
  const TPositionComparer comparer;
  StableMergeSort(front, [&comparer](const TGeometryPointDuebel2DToEdge* a, const TGeometryPointDuebel2DToEdge* b) {
    return comparer.Compare(*a, *b);
  });
  // Neighbouring front anchors form the pairs, starting from the P2 end: positions 30, 130 and 230
  // give (230, 130) and then (130, 30). Filling the list backwards before the stable sort makes
  // the lower index come first here among equal positions.
  for (std::size_t k = front.size(); k-- > 1;) AddArrangement(aAnchors, front[k]->FIndexInList, front[k - 1]->FIndexInList);
  if (front.size() == 1) AddArrangement(aAnchors, front[0]->FIndexInList, -1);
}

// Needs the finished shear distribution in aList, and must run before VerteileTorsionZweiDuebel,
// which reads the distances and corrects the components set here. Without aFullList every anchor
// counts as fully effective.
void TFreieDuebelEdge::CalcRandkraefte(TSchnittkraefte& aList, const std::vector<int>* aFullList) const {
  const TPoint2D& n = FNormale;
  for (int i = 0; i < aList.Count(); ++i) {
    TSchnittkraft& r = aList[i];
    const double vy = r.Vy(), vz = r.Vz();
    r.FVsenkRand = n.x * vy + n.y * vz;
    // Component in the direction P1 to P2. For the normal (0, -1), Vy = 3 and Vz = -4 give 4
    // towards the edge and 3 along it.
    r.FVparRand = n.x * vz - n.y * vy;
    r.FVollTragfaehig = !aFullList || std::find(aFullList->begin(), aFullList->end(), i) != aFullList->end();
    const auto& geometry = *FAllAncohors.at(static_cast<std::size_t>(i));
    r.FAbstandRand = geometry.FDistanceToEdge;
    r.FAbstandP1 = geometry.FPosition;
  }
}

// Adds the moment Mt in kNm as a force couple to the edge components, leaving out each component
// that a slot releases. Anchors at positions 0 and 100 with equal edge distance give g = 5000 and
// m = 5, so Mt = 1 changes the forces towards the edge by +10 and -10 kN.
void VerteileTorsionZweiDuebel(TSchnittkraft& a, TSchnittkraft& b, double Mt) {
  TSchnittkraft* both[2] = {&a, &b};
  // Mean of the coordinates that count; a single one stands alone, none gives 0.
  auto centre = [&](bool aAlongEdge) {
    double sum = 0;
    int count = 0;
    for (const TSchnittkraft* r : both) {
      if (aAlongEdge ? r->FIsSlottedHoleVertical : r->FIsSlottedHoleParallel) continue;
      sum += aAlongEdge ? r->FAbstandP1 : r->FAbstandRand;
      ++count;
    }
    return count >= 2 ? sum / count : sum;
  };
  const double f = centre(true);
  const double h = centre(false);
  double g = 0;
  for (const TSchnittkraft* r : both) {
    if (!r->FIsSlottedHoleVertical) g += std::pow(r->FAbstandP1 - f, 2);
    if (!r->FIsSlottedHoleParallel) g += std::pow(r->FAbstandRand - h, 2);
  }
  // Without any lever arm, for instance when just one anchor takes part in each direction, both
  // rows stay as they are.
  if (IsZero(g)) return;
  const double m = g / 1000.0;
  // Both corrections carry a minus sign because the force towards the edge is positive outwards
  // while the edge distance grows inwards.
  for (TSchnittkraft* r : both) {
    if (!r->FIsSlottedHoleParallel) r->FVparRand -= Mt * (r->FAbstandRand - h) / m;
    if (!r->FIsSlottedHoleVertical) r->FVsenkRand -= Mt * (r->FAbstandP1 - f) / m;
  }
}

}  // namespace korvant
