/*
 * Holds the forces of single anchors, groups them into sets and collects sets in a list. A set
 * derives its group values (sums, maxima, tension centroid, extents, near edges) from its anchors
 * on every call and caches none of them, so a changed anchor shows at once. Positive FN is tension
 * and negative FN compression throughout. A set either owns its anchors or only refers to those of
 * another set; FOwnsObjects decides which Add is allowed and what Clear does. Copying a set or a
 * list always produces owned anchors.
 */
#include "design/results/Schnittkraefte.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// Counts the sides nearer than aDistance; the distances are taken in the order top, left,
// right, bottom.
int CountNearSides(double aDistance, const double (&aDistances)[4], double& aCmax) {
  // Shared by the single anchor and the whole set. aCmax receives the largest of the near
  // distances, not of all four: with aDistance 100 and distances 50, 200, 80 and 300 the count is
  // 2 and aCmax is 80.
  int count = 0;
  // Reset here so that the output is defined, as 0, when no side is near.
  aCmax = 0;
  for (const double distance : aDistances) {
    // A side exactly at aDistance does not count as near.
    if (CompareValue(distance, aDistance) < 0) {
      ++count;
      aCmax = std::max(aCmax, distance);
    }
  }
  return count;
}

}  // namespace

// ---- TSchnittkraft ----

void TSchnittkraft::Assign(const TSchnittkraft& aSource) {
  // Sets are copied through this method, so a field added to the class is lost in every copied set
  // unless it is added here too.
  FVziMx = aSource.FVziMx;
  FVyiMx = aSource.FVyiMx;
  FVziVz = aSource.FVziVz;
  FVyiVy = aSource.FVyiVy;
  FVziEx = aSource.FVziEx;
  FVyiEx = aSource.FVyiEx;
  FN = aSource.FN;
  FN_sus = aSource.FN_sus;
  Fx = aSource.Fx;
  Fy = aSource.Fy;
  FVsenkRand = aSource.FVsenkRand;
  FVparRand = aSource.FVparRand;
  FAbstandRand = aSource.FAbstandRand;
  FAbstandP1 = aSource.FAbstandP1;
  FVollTragfaehig = aSource.FVollTragfaehig;
  FDuebelIndex = aSource.FDuebelIndex;
  FIsSlottedHoleVertical = aSource.FIsSlottedHoleVertical;
  FIsSlottedHoleParallel = aSource.FIsSlottedHoleParallel;
}

// Length of the shear vector: Vy = 3 and Vz = 4 give 5.
double TSchnittkraft::V() const { return std::sqrt(Vy() * Vy() + Vz() * Vz()); }
bool TSchnittkraft::HasShearHorizontal() const { return !IsZero(Vy()); }
bool TSchnittkraft::HasShearVertikal() const { return !IsZero(Vz()); }

// Direction of the shear force in degrees, counted from positive Vy towards positive Vz. Vy = 1
// and Vz = -1 give -45 from atan2 and, after adding 360, 315.
double TSchnittkraft::GetAlpha() const {
  const double vy = Vy();
  const double vz = Vz();
  // Without a horizontal part the angle is set directly to 90 or 270, so a tiny remainder in Vy
  // cannot tilt it. An anchor without any shear gets 0, which therefore does not prove that there
  // is a force.
  if (IsZero(vy)) {
    const int sign = CompareValue(vz, 0.0);
    return sign > 0 ? 90.0 : sign < 0 ? 270.0 : 0.0;
  }
  double alpha = std::atan2(vz, vy) * 180.0 / std::numbers::pi;
  if (CompareValue(alpha, 0.0) < 0) alpha += 360.0;
  return alpha;
}

int TSchnittkraft::GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete) const {
  double cmax = 0;
  return GetAnzahlRaender(aDistance, aConcrete, cmax);
}

int TSchnittkraft::GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete, double& aCmax) const {
  // Distances to the four edge lines, taken as absolute values, so an anchor lying outside the
  // rectangle is measured the same way as one inside.
  const double distances[4] = {std::fabs(Fy - aConcrete.Top), std::fabs(Fx - aConcrete.Left),
                               std::fabs(Fx - aConcrete.Right), std::fabs(Fy - aConcrete.Bottom)};
  return CountNearSides(aDistance, distances, aCmax);
}

// ---- TSchnittkraefte ----

TSchnittkraft& TSchnittkraefte::operator[](int aIndex) const {
  // The method is const but returns a modifiable anchor; const protects only the set, not its
  // anchors.
  KORVANT_ASSERT(aIndex >= 0 && aIndex < Count(), "Anchor force index out of range");
  return *FItems[static_cast<std::size_t>(aIndex)];
}

TSchnittkraft* TSchnittkraefte::Add() {
  KORVANT_ASSERT(FOwnsObjects, "A set that does not own its anchors cannot create one");
  // The returned pointer stays valid while the vector grows, since only the unique_ptrs move. It
  // ends with Clear or Assign, and the caller must not delete it.
  FItems.push_back(std::make_unique<TSchnittkraft>());
  return FItems.back().get();
}

void TSchnittkraefte::Add(std::unique_ptr<TSchnittkraft> aItem) {
  KORVANT_ASSERT(FOwnsObjects, "A set that does not own its anchors cannot take one over");
  FItems.push_back(std::move(aItem));
}

void TSchnittkraefte::Add(TSchnittkraft* aItem) {
  KORVANT_ASSERT(!FOwnsObjects, "An owning set takes anchors over through unique_ptr");
  // The unique_ptr serves here only as a holder for an anchor that belongs to someone else, who
  // must keep it alive as long as this set uses it. It must be released, never destroyed, when the
  // item is dropped.
  FItems.emplace_back(aItem);
}

void TSchnittkraefte::Clear() {
  // Lets go of borrowed anchors first; otherwise clear() would delete objects that their real
  // owner still uses.
  if (!FOwnsObjects)
    for (auto& item : FItems) static_cast<void>(item.release());
  // Empties the anchor list only: FSKType, the centroids, FSigmaB and FBetonKraft keep their
  // values.
  FItems.clear();
}

void TSchnittkraefte::Assign(const TSchnittkraefte& aSource) {
  // Without this check a self-assignment would clear the anchors before they could be copied.
  if (&aSource == this) return;
  // Has to run before FOwnsObjects is changed, because Clear decides by the old value whether the
  // present anchors are released or deleted.
  Clear();
  // Copies are new objects, so the set owns them from now on.
  FOwnsObjects = true;
  for (const auto& source : aSource.FItems) {
    auto item = std::make_unique<TSchnittkraft>();
    item->Assign(*source);
    FItems.push_back(std::move(item));
  }
  // These results are stored, not derived from the anchors, so they have to be copied separately.
  // Each centroid travels with its Has flag.
  FSKType.Assign(aSource.FSKType);
  FInPointsDruck = aSource.FInPointsDruck;
  FSchwerpunktDruck = aSource.FSchwerpunktDruck;
  FHasSchwerpunktDruck = aSource.FHasSchwerpunktDruck;
  FSchwerpunktZug = aSource.FSchwerpunktZug;
  FHasSchwerpunktZug = aSource.FHasSchwerpunktZug;
  FNulllinienPunkt1 = aSource.FNulllinienPunkt1;
  FNulllinienPunkt2 = aSource.FNulllinienPunkt2;
  FSigmaB = aSource.FSigmaB;
  FBetonKraft = aSource.FBetonKraft;
}

template <class F>
double TSchnittkraefte::Sum(F aValue) const {
  double sum = 0;
  for (const auto& item : FItems) sum += aValue(*item);
  return sum;
}

template <class F>
double TSchnittkraefte::MaxAtLeastZero(F aValue) const {
  // Starting at 0 means that an empty set, or one with only negative values, yields 0: FN of -5
  // and -2 give 0, not -2.
  double result = 0;
  for (const auto& item : FItems) result = std::max(result, aValue(*item));
  return result;
}

// Adds tension only, so compressed anchors do not reduce the group tension: FN of 10, -4 and 6
// give 16.
double TSchnittkraefte::Nsdg() const {
  return Sum([](const TSchnittkraft& s) { return s.FN > 0 ? s.FN : 0.0; });
}
double TSchnittkraefte::Nsdg_sus() const {
  return Sum([](const TSchnittkraft& s) { return s.FN_sus > 0 ? s.FN_sus : 0.0; });
}
double TSchnittkraefte::Nsdh() const {
  return MaxAtLeastZero([](const TSchnittkraft& s) { return s.FN; });
}
double TSchnittkraefte::Nsdh_sus() const {
  return MaxAtLeastZero([](const TSchnittkraft& s) { return s.FN_sus; });
}
// Adds the components first and takes the length afterwards, so opposite shears cancel. Two
// anchors with Vy = 3 and Vy = -3 give 0 here but 6 in VSdg_Abs.
double TSchnittkraefte::VSdg() const { return std::sqrt(GetSum_Vy() * GetSum_Vy() + GetSum_Vz() * GetSum_Vz()); }
double TSchnittkraefte::VSdg_Abs() const {
  return Sum([](const TSchnittkraft& s) { return s.V(); });
}
double TSchnittkraefte::VSdg_Senkrecht() const {
  return Sum([](const TSchnittkraft& s) { return s.FVsenkRand; });
}
double TSchnittkraefte::VSdg_Parallel() const {
  return Sum([](const TSchnittkraft& s) { return s.FVparRand; });
}
double TSchnittkraefte::Vsdh() const {
  return MaxAtLeastZero([](const TSchnittkraft& s) { return s.V(); });
}
double TSchnittkraefte::Fsdg() const { return std::sqrt(Nsdg() * Nsdg() + VSdg() * VSdg()); }
// Largest resultant of a single anchor. Squaring drops the sign of FN, so a compressed anchor with
// FN = -4 and V = 3 counts with 5.
double TSchnittkraefte::Fsdh() const {
  return MaxAtLeastZero([](const TSchnittkraft& s) { return std::sqrt(s.V() * s.V() + s.FN * s.FN); });
}
double TSchnittkraefte::GetSum_Vy() const {
  return Sum([](const TSchnittkraft& s) { return s.Vy(); });
}
double TSchnittkraefte::GetSum_Vz() const {
  return Sum([](const TSchnittkraft& s) { return s.Vz(); });
}
double TSchnittkraefte::GetSum_VyiMx() const {
  return Sum([](const TSchnittkraft& s) { return s.FVyiMx; });
}
double TSchnittkraefte::GetSum_VziMx() const {
  return Sum([](const TSchnittkraft& s) { return s.FVziMx; });
}
// Includes the FVyiEx share, so together with GetSum_VyiMx it covers all three stored y shares.
double TSchnittkraefte::GetSum_VyiVy() const {
  return Sum([](const TSchnittkraft& s) { return s.FVyiVy + s.FVyiEx; });
}
double TSchnittkraefte::GetSum_VziVz() const {
  return Sum([](const TSchnittkraft& s) { return s.FVziVz + s.FVziEx; });
}
double TSchnittkraefte::GetMaxShearLenght() const {
  // Compares the squares and takes one root at the end; as the root keeps the order, the anchor
  // found is the one that governs Vsdh.
  return std::sqrt(MaxAtLeastZero([](const TSchnittkraft& s) { return s.Vy() * s.Vy() + s.Vz() * s.Vz(); }));
}

int TSchnittkraefte::CountZugkraft() const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                        [](const auto& s) { return CompareValue(s->FN, 0.0) > 0; }));
}

int TSchnittkraefte::CountQuerkraft() const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& s) { return !IsZero(s->V()); }));
}

// The anchors add a negative amount or nothing, and FBetonKraft enters with the sign it is stored
// with. FN of -3 and 5 contribute -3.
double TSchnittkraefte::GesamtDruckKraft() const {
  return FBetonKraft + Sum([](const TSchnittkraft& s) { return s.FN < 0 ? s.FN : 0.0; });
}

TPoint2D TSchnittkraefte::GetZugschwerpunkt() const {
  double sum = 0, sumX = 0, sumY = 0;
  for (const auto& s : FItems) {
    // Only tension carries weight, which keeps the centroid between the tensioned anchors. FN of
    // 10 at x = 0 and 30 at x = 100 give 3000 / 40 = 75.
    if (s->FN <= 0) continue;
    sum += s->FN;
    sumX += s->FN * s->Fx;
    sumY += s->FN * s->Fy;
  }
  // Without tension there is no centroid; the origin keeps NaN out of every later use.
  if (sum <= 0) return {};
  return {sumX / sum, sumY / sum};
}

bool TSchnittkraefte::GetIsShearAlternating() const {
  // Tests one shear component for both signs across the anchors; zero counts as neither. Values 2,
  // 0 and -1 alternate, 2, 0 and 1 do not. Vy and Vz are tested separately, so a positive Vy
  // beside a negative Vz is not alternating.
  const auto alternates = [this](double (TSchnittkraft::*aValue)() const) {
    bool negative = false, positive = false;
    for (const auto& s : FItems) {
      const int sign = CompareValue(((*s).*aValue)(), 0.0);
      negative = negative || sign < 0;
      positive = positive || sign > 0;
    }
    return negative && positive;
  };
  return alternates(&TSchnittkraft::Vy) || alternates(&TSchnittkraft::Vz);
}

TConcreteRect TSchnittkraefte::GetExtents() const {
  // Starts turned inside out so that the first anchor sets all four sides. An empty set returns
  // these starting values, so check Count before using the rectangle.
  TConcreteRect result{kInfinity, -kInfinity, -kInfinity, kInfinity};
  for (const auto& s : FItems) {
    result.Left = std::min(result.Left, s->Fx);
    result.Right = std::max(result.Right, s->Fx);
    result.Top = std::max(result.Top, s->Fy);
    result.Bottom = std::min(result.Bottom, s->Fy);
  }
  return result;
}

int TSchnittkraefte::GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete) const {
  double cmax = 0;
  return GetAnzahlRaender(aDistance, aConcrete, cmax);
}

int TSchnittkraefte::GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete, double& aCmax) const {
  // Measures from the outline of the group, so an edge counts once however many anchors stand near
  // it, and at most four edges are counted.
  const TConcreteRect extents = GetExtents();
  const double distances[4] = {std::fabs(extents.Top - aConcrete.Top), std::fabs(extents.Left - aConcrete.Left),
                               std::fabs(extents.Right - aConcrete.Right),
                               std::fabs(extents.Bottom - aConcrete.Bottom)};
  return CountNearSides(aDistance, distances, aCmax);
}

std::string TSchnittkraefte::GetDuebelIndicesAsString() const {
  std::string result;
  for (const auto& s : FItems) result += (result.empty() ? "" : ", ") + std::to_string(s->FDuebelIndex);
  return result;
}

std::string TSchnittkraefte::GetDuebelVolltragendIndicesAsString() const {
  std::string result;
  // The separator depends on the text so far, not on the position, so skipped anchors leave no
  // stray comma: if only anchors 2 and 4 qualify, the result is "2, 4".
  for (const auto& s : FItems)
    if (s->FVollTragfaehig) result += (result.empty() ? "" : ", ") + std::to_string(s->FDuebelIndex);
  return result;
}

bool TSchnittkraefte::HasShearHorizontal() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& s) { return s->HasShearHorizontal(); });
}

bool TSchnittkraefte::HasShearVertikal() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& s) { return s->HasShearVertikal(); });
}

// ---- TSchnittkraftList ----

TSchnittkraefte* TSchnittkraftList::Add() {
  FItems.push_back(std::make_unique<TSchnittkraefte>());
  return FItems.back().get();
}

void TSchnittkraftList::Assign(const TSchnittkraftList& aSource) {
  if (&aSource == this) return;
  FItems.clear();
  // Every copied set owns its anchors, even where the source set only borrowed them. Pointers into
  // the source list do not refer to anything in the copy.
  for (const auto& source : aSource.FItems) Add()->Assign(*source);
}

// Returns the first default set in list order, still owned by the list, or nullptr if there is
// none, so callers must check.
TSchnittkraefte* TSchnittkraftList::GetDefaultSchnittkraft() const {
  for (const auto& set : FItems)
    if (set->FSKType.FSKNachweisType == TSKNachweisType::skDefault) return set.get();
  return nullptr;
}

TSchnittkraefte* TSchnittkraftList::GetBetonkantenSchnittkraefte() const {
  // Searches from the back, so the edge set added last wins: with default, edge, edge the third is
  // returned.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->FSKType.FSKNachweisType == TSKNachweisType::skEdge) return it->get();
  return nullptr;
}

// Compares addresses, not values. An anchor with equal forces in a copied list is not found, while
// one borrowed by several sets is found through any of them.
bool TSchnittkraftList::ContainsSchnittkraft(const TSchnittkraft* aSchnittkraft) const {
  for (const auto& set : FItems)
    for (const auto& s : set->FItems)
      if (s.get() == aSchnittkraft) return true;
  return false;
}

bool TSchnittkraftList::HasShearHorizontal() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& set) { return set->HasShearHorizontal(); });
}

bool TSchnittkraftList::HasShearVertikal() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& set) { return set->HasShearVertikal(); });
}

}  // namespace korvant
