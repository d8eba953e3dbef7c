// Point lists.
#include "core/PointLists.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

#include "core/FloatCompare.h"
#include "core/PointExtremes.h"

namespace korvant {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Subtracting instead of adding start and count avoids int overflow. With size 5 and start 3 the
// count may be at most 2; start 5 with count 0 is valid and means an empty range.
void CheckRange(int aStartIndex, int aCount, int aSize) {
  if (aStartIndex < 0 || aCount < 0 || aStartIndex > aSize || aCount > aSize - aStartIndex)
    throw std::out_of_range("Argument out of range");
}

// Extreme of `get` over the points whose `other` coordinate is the same as `fixed`;
// the neutral infinity when none qualifies.
template <typename List, typename Get, typename Other>
double ExtremeAt(const List& list, Get get, Other other, double fixed, bool wantMax) {
  // Starting at the far infinity lets the first qualifying value replace it. A NaN coordinate
  // fails both comparisons and is passed over.
  double best = wantMax ? -Infinity : Infinity;
  for (const auto& p : list) {
    if (!SameValue(other(p), fixed)) continue;
    const double v = get(p);
    if (wantMax ? v > best : v < best) best = v;
  }
  return best;
}

// Writes the lowest byte first whatever the byte order of the machine: 258 becomes 2, 1, 0, 0. The
// shifts work on the unsigned value, so negative numbers keep their bit pattern.
void PutInt32(std::uint8_t* at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Stores the bit pattern itself, so GetDouble gives back the identical value, including -0.0.
void PutDouble(std::uint8_t* at, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* at) {
  std::uint32_t u = 0;
  // Each byte is widened to unsigned first; as a promoted int, a high byte shifted by 24 could run
  // into the sign bit.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

double GetDouble(const std::uint8_t* at) {
  std::uint64_t u = 0;
  // The shifts go up to 56, so each byte must be 64 bits wide before it is shifted.
  for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return std::bit_cast<double>(u);
}

constexpr std::size_t CountBytes = 4;
// Three doubles of 8 bytes each. SaveToStream and LoadFromSream both step by this size, so they
// must change together.
constexpr std::size_t PointBytes = 24;

// Generic accessors, so the same three serve the 2-D and the 3-D lists in ExtremeOf and ExtremeAt.
const auto X = [](const auto& p) { return p.x; };
const auto Y = [](const auto& p) { return p.y; };
const auto Z = [](const auto& p) { return p.z; };

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPoint3DList

void TPoint3DList::AddList(const TPoint3DList& aList) {
  // Adding a list to itself reads from a copy, so the range being read is not the one that grows.
  if (&aList == this) {
    const TPointList copy = aList.ToPointList();
    FList.AddRange(copy);
    return;
  }
  FList.AddRange(aList.FList);
}

void TPoint3DList::AddList(const TPointList& aList) {
  FList.SetCapacity(FList.Capacity() + static_cast<int>(aList.size()));
  FList.AddRange(aList);
}

void TPoint3DList::Assign(const TPoint3DList& aSource) {
  // Without this test, Clear would empty the source before it is read.
  if (&aSource == this) return;
  FList.Clear();
  FList.AddRange(aSource.FList);
}

bool TPoint3DList::Insert(int aIndex, const TPoint3D& aItem) {
  // An index equal to Count passes and puts the item at the end.
  if (aIndex > Count()) return false;
  FList.Insert(aIndex, aItem);
  return true;
}

TPoint3D TPoint3DList::GetItem(int aIndex) const {
  if (aIndex < 0) throw std::out_of_range("Argument out of range");
  if (aIndex >= Count()) return ZeroPoint3D;
  return FList[aIndex];
}

int TPoint3DList::IndexOf(const TPoint3D& aValue) const {
  int found = -1;
  // Runs to the end instead of stopping at a match, so with equal points at 1 and 4 the result is
  // 4.
  for (int i = 0; i < Count(); ++i)
    if (FList[i].Equals(aValue, 0.0f)) found = i;
  return found;
}

bool TPoint3DList::Contains(const TPoint3D& aValue) const {
  for (const auto& p : FList)
    if (p.Equals(aValue, 0.0f)) return true;
  return false;
}

// The plain mean of the points, so a cluster of points pulls it to its side. The early return
// avoids dividing by a count of 0.
TPoint3D TPoint3DList::GetCenter() const {
  if (Count() == 0) return ZeroPoint3D;
  TPoint3D sum;
  for (const auto& p : FList) sum = sum + p;
  return sum * (1.0 / Count());
}

// Without points these six give 0, whereas the overloads with a fixed coordinate give an infinity.
double TPoint3DList::MinX() const { return ExtremeOf(FList, X, false); }
double TPoint3DList::MinY() const { return ExtremeOf(FList, Y, false); }
double TPoint3DList::MinZ() const { return ExtremeOf(FList, Z, false); }
double TPoint3DList::MaxX() const { return ExtremeOf(FList, X, true); }
double TPoint3DList::MaxY() const { return ExtremeOf(FList, Y, true); }
double TPoint3DList::MaxZ() const { return ExtremeOf(FList, Z, true); }
// The first accessor is the coordinate measured, the second the one compared with the fixed value;
// swapping them still compiles.
double TPoint3DList::MaxX(double aFixedY) const { return ExtremeAt(FList, X, Y, aFixedY, true); }
double TPoint3DList::MinX(double aFixedY) const { return ExtremeAt(FList, X, Y, aFixedY, false); }
double TPoint3DList::MaxY(double aFixedX) const { return ExtremeAt(FList, Y, X, aFixedX, true); }
double TPoint3DList::MinY(double aFixedX) const { return ExtremeAt(FList, Y, X, aFixedX, false); }

// Compares each pair once, so the cost grows with the square of the count: 100 points need 4950
// distances. Fewer than two points give 0.
double TPoint3DList::MaxDistance() const {
  double best = 0.0;
  const auto& v = FList.ToVector();
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = i + 1; j < v.size(); ++j) best = std::max(best, v[i].Distance(v[j]));
  return best;
}

void TPoint3DList::Move(const TPoint3D& aVector) {
  for (auto& p : FList) p = p + aVector;
}

// Scales about the origin, so a list lying away from it also shifts its position.
void TPoint3DList::Scale(double aValue) {
  for (auto& p : FList) p = p * aValue;
}

void TPoint3DList::SetX(double aValue) {
  for (auto& p : FList) p.x = aValue;
}
void TPoint3DList::SetY(double aValue) {
  for (auto& p : FList) p.y = aValue;
}
void TPoint3DList::SetZ(double aValue) {
  for (auto& p : FList) p.z = aValue;
}

// Moves each point by the same length along its ray from the centre, unlike Scale. With the centre
// at the origin and a delta of 5, (3, 4, 0) goes to (6, 8, 0); a negative delta pulls inwards. The
// centre is taken once, before the points start to move.
void TPoint3DList::GrowFromCenter(double aDelta) {
  const TPoint3D c = GetCenter();
  for (auto& p : FList) p = p + (p - c).Normalize() * aDelta;
}

void TPoint3DList::Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg) {
  for (auto& p : FList) p = p.Rotate(aCenter, aAxis, aAngleInDeg);
}

void TPoint3DList::Transform(const Matrix& aMatrix) {
  for (auto& p : FList) p = p.Transform(aMatrix);
}

void TPoint3DList::Untransform(const Matrix& aMatrix) {
  // One inversion for the whole list; the same as UnTransform point by point.
  Matrix inverse = aMatrix;
  // CADInvert changes the matrix it is called on, so it works on a copy and the caller's matrix
  // stays as it was.
  inverse.CADInvert(TinyEpsilon);
  Transform(inverse);
}

void TPoint3DList::FromWcsToOcs(const TPoint3D& aOcsAxis) {
  for (auto& p : FList) p = p.FromWcsToOcs(aOcsAxis);
}

void TPoint3DList::FromOcsToWcs(const TPoint3D& aOcsAxis) {
  for (auto& p : FList) p = p.FromOcsToWcs(aOcsAxis);
}

// An empty aFunc throws std::bad_function_call at the first point, so with an empty list it goes
// unnoticed.
void TPoint3DList::UpdateAll(const TPoint3DFunc& aFunc) {
  for (auto& p : FList) p = aFunc(p);
}

// The sort key is the dot product with aVector, which orders the points along that direction: (0,
// 0, 1) orders them by z.
void TPoint3DList::SortByVector(const TPoint3D& aVector) {
  FList.Sort([&aVector](const TPoint3D& a, const TPoint3D& b) {
    return CompareValue(a.Dot(aVector), b.Dot(aVector));
  });
}

TPointList TPoint3DList::ToPointList(int aStartIndex, int aCount) const {
  // Must come before the iterator arithmetic, which is undefined outside the vector. Start 1 with
  // count 2 copies the points 1 and 2.
  CheckRange(aStartIndex, aCount, Count());
  const auto& v = FList.ToVector();
  return TPointList(v.begin() + aStartIndex, v.begin() + aStartIndex + aCount);
}

TPointList2D TPoint3DList::ToPointList2D(TConversionStategy2D3D aConversionStrategy) const {
  TPointList2D r;
  r.reserve(static_cast<std::size_t>(Count()));
  for (const auto& p : FList) r.push_back(TPoint2D::FromPoint3D(p, aConversionStrategy));
  return r;
}

TPointList4D TPoint3DList::ToPointList4D(double aW) const {
  TPointList4D r;
  r.reserve(static_cast<std::size_t>(Count()));
  for (const auto& p : FList) r.push_back(p.ToPoint4d(aW));
  return r;
}

// The factor is applied to the written values only; the list keeps its own. LoadFromSream does not
// undo it, so a reader has to scale back.
void TPoint3DList::SaveToStream(std::vector<std::uint8_t>& aStream, double aFaktor) const {
  // Replaces earlier content and sets the full size first, so the raw pointer below stays valid.
  // Two points take 52 bytes, the second starting at offset 28.
  aStream.assign(CountBytes + PointBytes * static_cast<std::size_t>(Count()), 0);
  PutInt32(aStream.data(), Count());
  std::uint8_t* at = aStream.data() + CountBytes;
  for (const auto& p : FList) {
    PutDouble(at, p.x * aFaktor);
    PutDouble(at + 8, p.y * aFaktor);
    PutDouble(at + 16, p.z * aFaktor);
    at += PointBytes;
  }
}

bool TPoint3DList::LoadFromSream(std::span<const std::uint8_t> aStream) {
  // Cleared before any check, so a failed load never leaves old points behind.
  FList.Clear();
  if (aStream.size() < CountBytes) return false;
  const std::int32_t count = GetInt32(aStream.data());
  // Must precede the cast to size_t, which would turn a negative count into a huge one.
  if (count < 0) return false;
  // The stored count is only a claim: never reserve more than the bytes can hold.
  const std::size_t available = (aStream.size() - CountBytes) / PointBytes;
  const std::size_t wanted = static_cast<std::size_t>(count);
  // With a count of 3 in 60 bytes, (60 - 4) / 24 gives 2 whole points; both are loaded and the
  // result is false. Bytes after the counted points are ignored.
  const std::size_t n = std::min(wanted, available);
  FList.SetCapacity(static_cast<int>(n));
  const std::uint8_t* at = aStream.data() + CountBytes;
  for (std::size_t i = 0; i < n; ++i, at += PointBytes)
    FList.Add({GetDouble(at), GetDouble(at + 8), GetDouble(at + 16)});
  return n == wanted;
}

// ---------------------------------------------------------------------------------------------
// TPoint2DList

void TPoint2DList::Assign(const TPoint2DList* aSource) {
  // Compared before Clear, so assigning a list to itself keeps its points.
  if (aSource == this) return;
  FList.Clear();
  if (aSource != nullptr) FList.AddRange(aSource->FList);
}

void TPoint2DList::FromPointList(const TPointList& aList, TConversionStategy2D3D aConversionStrategy) {
  FList.Clear();
  for (const auto& p : aList) FList.Add(TPoint2D::FromPoint3D(p, aConversionStrategy));
}

TPoint2D TPoint2DList::GetItem(int aIndex) const {
  if (aIndex < 0) throw std::out_of_range("Argument out of range");
  if (aIndex >= Count()) return ZeroPoint2D;
  return FList[aIndex];
}

void TPoint2DList::Move(const TPoint2D& aVector) {
  for (auto& p : FList) p = p + aVector;
}

void TPoint2DList::Scale(double aValue) {
  for (auto& p : FList) p = p * aValue;
}

void TPoint2DList::GrowFromCenter(double aDelta) {
  // Fixed before the loop, so points already moved do not shift the centre for the rest.
  const TPoint2D c = GetCenter();
  for (auto& p : FList) p = p + (p - c).Normalize() * aDelta;
}

TPoint2D TPoint2DList::GetCenter() const {
  if (Count() == 0) return ZeroPoint2D;
  TPoint2D sum;
  for (const auto& p : FList) sum = sum + p;
  return sum * (1.0 / Count());
}

double TPoint2DList::MinX() const { return ExtremeOf(FList, X, false); }
double TPoint2DList::MinY() const { return ExtremeOf(FList, Y, false); }
double TPoint2DList::MaxX() const { return ExtremeOf(FList, X, true); }
double TPoint2DList::MaxY() const { return ExtremeOf(FList, Y, true); }

double TPoint2DList::Area() const {
  const auto& v = FList.ToVector();
  if (v.size() < 3) return 0.0;
  double sum = 0.0;
  // Starting with the last point as predecessor adds the closing edge. For (0, 0), (2, 0), (2, 1)
  // the terms are 0, 0 and 2, so the area is 1; in reverse order it is -1.
  const TPoint2D* prev = &v.back();
  for (const auto& p : v) {
    sum += prev->x * p.y - p.x * prev->y;
    prev = &p;
  }
  return sum / 2.0;
}

// Weights each edge by its cross product. As s is twice the signed area, the usual divisor of six
// areas is 3 * s, and the sign cancels, so either direction gives the same point. For (0, 0), (2,
// 0), (2, 1): cx = 8, cy = 2, s = 2, giving (4/3, 1/3).
TPoint2D TPoint2DList::CenterOfGravity() const {
  const auto& v = FList.ToVector();
  if (v.empty()) return ZeroPoint2D;
  double s = 0.0, cx = 0.0, cy = 0.0;
  const TPoint2D* prev = &v.back();
  for (const auto& p : v) {
    const double c = prev->x * p.y - p.x * prev->y;
    s += c;
    cx += c * (p.x + prev->x);
    cy += c * (p.y + prev->y);
    prev = &p;
  }
  // Guards the division: one point, two points or points on one line enclose no area.
  if (IsZero(s)) return ZeroPoint2D;
  return {cx / (3.0 * s), cy / (3.0 * s)};
}

// False for clockwise order and also for fewer than three points, where Area is 0.
bool TPoint2DList::IsPositiveArrangement() const { return CompareValue(Area(), 0.0) == 1; }

TPointList2D TPoint2DList::ToPointList2D(int aStartIndex, int aCount) const {
  CheckRange(aStartIndex, aCount, Count());
  const auto& v = FList.ToVector();
  return TPointList2D(v.begin() + aStartIndex, v.begin() + aStartIndex + aCount);
}

TPointList TPoint2DList::ToPointList(TConversionStategy2D3D aConversionStrategy) const {
  TPointList r;
  r.reserve(static_cast<std::size_t>(Count()));
  for (const auto& p : FList) r.push_back(p.ToPoint3D(aConversionStrategy));
  return r;
}

}  // namespace korvant
