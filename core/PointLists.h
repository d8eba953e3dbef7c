#pragma once
// Owned, growable lists of 3-D and 2-D points with whole-list operations, and the compact
// binary form of the 3-D list.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/CADPoints.h"
#include "core/ValueList.h"

namespace korvant {

class TPoint3DList {
 public:
  using TPoint3DFunc = std::function<TPoint3D(const TPoint3D&)>;

  TPoint3DList() = default;
  static TPoint3DList Create() { return {}; }

  int Count() const { return FList.Count(); }
  int GetCount() const { return Count(); }
  int Capacity() const { return FList.Capacity(); }
  void SetCapacity(int aCapacity) { FList.SetCapacity(aCapacity); }

  void Add(const TPoint3D& aItem) { FList.Add(aItem); }
  void Add(double aX, double aY, double aZ) { FList.Add({aX, aY, aZ}); }
  void AddList(const TPoint3DList& aList);
  void AddList(const TPointList& aList);
  void Assign(const TPoint3DList& aSource);
  void Clear() { FList.Clear(); }
  void Delete(int aIndex) { FList.Delete(aIndex); }
  // False (and no change) when aIndex > Count.
  bool Insert(int aIndex, const TPoint3D& aItem);
  // The zero point at or past the end; a negative index raises std::out_of_range.
  TPoint3D GetItem(int aIndex) const;
  void SetItem(int aIndex, const TPoint3D& aItem) { FList.SetItems(aIndex, aItem); }
  TPoint3D First() const { return GetItem(0); }
  TPoint3D Last() const { return Count() == 0 ? ZeroPoint3D : GetItem(Count() - 1); }
  TValueList<TPoint3D>::const_iterator begin() const { return FList.begin(); }
  TValueList<TPoint3D>::const_iterator end() const { return FList.end(); }

  // The index of the last equal point; -1 when none.
  int IndexOf(const TPoint3D& aValue) const;
  bool Contains(const TPoint3D& aValue) const;

  TPoint3D GetCenter() const;
  double MinX() const;
  double MinY() const;
  double MinZ() const;
  double MaxX() const;
  double MaxY() const;
  double MaxZ() const;
  // Among the points on the given line only; -/+ infinity when none qualifies.
  double MaxX(double aFixedY) const;
  double MinX(double aFixedY) const;
  double MaxY(double aFixedX) const;
  double MinY(double aFixedX) const;
  double MaxDistance() const;

  void Move(const TPoint3D& aVector);
  void Move(double aX, double aY, double aZ) { Move(TPoint3D(aX, aY, aZ)); }
  void Scale(double aValue);
  void SetX(double aValue);
  void SetY(double aValue);
  void SetZ(double aValue);
  void GrowFromCenter(double aDelta);
  void Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg);
  void Transform(const Matrix& aMatrix);
  void Untransform(const Matrix& aMatrix);
  void FromWcsToOcs(const TPoint3D& aOcsAxis);
  void FromOcsToWcs(const TPoint3D& aOcsAxis);
  void UpdateAll(const TPoint3DFunc& aFunc);
  void SortByVector(const TPoint3D& aVector);

  TPointList ToPointList() const { return FList.ToArray(); }
  TPointList ToPointList(int aStartIndex, int aCount) const;
  TPointList2D ToPointList2D(TConversionStategy2D3D aConversionStrategy) const;
  TPointList4D ToPointList4D(double aW) const;

  // Byte layout, little-endian: int32 count n, then n times x, y, z as IEEE 754 doubles
  // (4 + 24*n bytes). The buffer is resized to exactly that length.
  void SaveToStream(std::vector<std::uint8_t>& aStream, double aFaktor) const;
  // Replaces the content by the points of that layout. A count that the buffer cannot hold is
  // not trusted for allocation; the whole points present are kept and false is returned. A
  // count of 0 gives an empty list and true, a negative count an empty list and false.
  bool LoadFromSream(std::span<const std::uint8_t> aStream);

 private:
  TValueList<TPoint3D> FList;
};

class TPoint2DList {
 public:
  TPoint2DList() = default;
  static TPoint2DList Create() { return {}; }

  int Count() const { return FList.Count(); }
  TValueList<TPoint2D>& List() { return FList; }
  const TValueList<TPoint2D>& List() const { return FList; }

  void Add(const TPoint2D& aItem) { FList.Add(aItem); }
  void Add(double aX, double aY) { FList.Add({aX, aY}); }
  void AddRange(const TPoint2DList& aList) { FList.AddRange(aList.FList); }
  void AddRange(const TPointList2D& aList) { FList.AddRange(aList); }
  // No source leaves the list empty.
  void Assign(const TPoint2DList* aSource);
  void Assign(const TPoint2DList& aSource) { Assign(&aSource); }
  void FromPointList(const TPointList& aList, TConversionStategy2D3D aConversionStrategy);
  void Clear() { FList.Clear(); }
  void Delete(int aIndex) { FList.Delete(aIndex); }
  TPoint2D GetItem(int aIndex) const;
  void SetItem(int aIndex, const TPoint2D& aItem) { FList.SetItems(aIndex, aItem); }
  TPoint2D First() const { return GetItem(0); }
  TPoint2D Last() const { return Count() == 0 ? ZeroPoint2D : GetItem(Count() - 1); }
  TValueList<TPoint2D>::const_iterator begin() const { return FList.begin(); }
  TValueList<TPoint2D>::const_iterator end() const { return FList.end(); }

  void Move(const TPoint2D& aVector);
  void Scale(double aValue);
  void GrowFromCenter(double aDelta);
  void Reverse() { FList.Reverse(); }

  TPoint2D GetCenter() const;
  double MinX() const;
  double MinY() const;
  double MaxX() const;
  double MaxY() const;
  // Signed shoelace area, positive counter-clockwise; 0 below three points.
  double Area() const;
  // The zero point when the doubled area is within the default tolerance of 0.
  TPoint2D CenterOfGravity() const;
  bool IsPositiveArrangement() const;

  TPointList2D ToPointList2D() const { return FList.ToArray(); }
  TPointList2D ToPointList2D(int aStartIndex, int aCount) const;
  TPointList ToPointList(TConversionStategy2D3D aConversionStrategy) const;

 private:
  TValueList<TPoint2D> FList;
};

}  // namespace korvant
