// Guards the 3-D and 2-D point lists: access rules, extents, area and the binary form.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "CoreTestSupport.h"
#include "core/PointLists.h"

using namespace korvant;

namespace {

// Adds the points in the given order, which matters because the sign of the area depends on it.
TPoint2DList List2D(std::initializer_list<TPoint2D> points) {
  TPoint2DList l;
  for (const auto& p : points) l.Add(p);
  return l;
}

// Builds the expected stream by shifting, lowest byte first, so the test does not depend on the
// byte order of the machine. The count takes 4 bytes and each double 8.
std::vector<std::uint8_t> Bytes(std::int32_t count, const std::vector<double>& values) {
  std::vector<std::uint8_t> b;
  // The count is made unsigned before shifting, so that -1 becomes four bytes of 0xFF and a
  // damaged header can be produced too.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i)));
  for (double v : values)
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(std::bit_cast<std::uint64_t>(v) >> (8 * i)));
  return b;
}

}  // namespace

// Without a filter the extents of an empty list are 0. With a filter that matches no point they
// stay at the infinity from which a search for the maximum or minimum starts, so a caller must
// test for that before using the number.
TEST(Point3DList, EmptyListAnswersNeutralValues) {
  const TPoint3DList l;
  ExpectNear(l.GetCenter(), ZeroPoint3D, 0);
  ExpectNear(l.First(), ZeroPoint3D, 0);
  ExpectNear(l.Last(), ZeroPoint3D, 0);
  for (double v : {l.MinX(), l.MinY(), l.MinZ(), l.MaxX(), l.MaxY(), l.MaxZ(), l.MaxDistance()}) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(l.MaxX(0.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(l.MinY(0.0), std::numeric_limits<double>::infinity());
  const TPoint2DList l2;
  ExpectNear(l2.CenterOfGravity(), ZeroPoint2D, 0);
  EXPECT_EQ(l2.Area(), 0.0);
  EXPECT_FALSE(l2.IsPositiveArrangement());
}

TEST(Point3DList, IndexingInsertingAndSearching) {
  TPoint3DList l;
  l.Add(1, 1, 1);
  l.Add({2, 2, 2});
  l.Add(1, 1, 1);
  EXPECT_EQ(l.IndexOf({1, 1, 1}), 2);  // the last match wins
  // The search compares with the tolerance of the points, so a difference of 1e-13 still counts as
  // a match.
  EXPECT_EQ(l.IndexOf({1, 1, 1 + 1e-13}), 2);
  EXPECT_EQ(l.IndexOf({3, 3, 3}), -1);
  EXPECT_TRUE(l.Contains({2, 2, 2}));
  EXPECT_TRUE(l.Insert(3, {9, 9, 9}));  // at Count: appends
  EXPECT_FALSE(l.Insert(5, {8, 8, 8}));  // past Count: refused
  EXPECT_EQ(l.Count(), 4);
  ExpectNear(l.Last(), {9, 9, 9}, 0);
  ExpectNear(l.GetItem(4), ZeroPoint3D, 0);  // past the end: the zero point
  // Reading past the end is tolerated, but a negative index is not. Writing and deleting are
  // strict at Count already, as the next two checks show.
  EXPECT_THROW(l.GetItem(-1), std::out_of_range);
  EXPECT_THROW(l.SetItem(4, {}), std::out_of_range);
  EXPECT_THROW(l.Delete(4), std::out_of_range);
  // The arguments are a start and a count: 2 + 3 passes the four points, while 1 + 3 just fits.
  EXPECT_THROW(l.ToPointList(2, 3), std::out_of_range);
  EXPECT_EQ(l.ToPointList(1, 3).size(), 3u);
  l.SetCapacity(2);  // below Count: cut
  EXPECT_EQ(l.Count(), 2);
  EXPECT_GE(l.Capacity(), 2);
}

TEST(Point3DList, ExtentsAndWholeListOperations) {
  TPoint3DList l;
  for (const TPoint3D& p : {TPoint3D(0, 0, 0), TPoint3D(4, 0, 1), TPoint3D(4, 3, 2), TPoint3D(1, 3, -1)}) l.Add(p);
  // The argument fixes the other coordinate: MaxX and MinX look at points with the given y, and
  // MaxY at points with the given x.
  EXPECT_EQ(l.MaxX(0.0), 4.0);  // among y = 0
  EXPECT_EQ(l.MinX(3.0), 1.0);  // among y = 3
  EXPECT_EQ(l.MaxY(4.0), 3.0);
  EXPECT_EQ(l.MinZ(), -1.0);
  EXPECT_DOUBLE_EQ(l.MaxDistance(), std::sqrt(16.0 + 9.0 + 4.0));  // (0,0,0) to (4,3,2)
  // The centre is the mean of the points, x = (0 + 4 + 4 + 1) / 4 = 2.25, and not the middle of
  // the extents, which would be 2.
  ExpectNear(l.GetCenter(), {2.25, 1.5, 0.5});
  // Points are ordered by rising dot product with the vector. The products are 0, 0, -3 and -3, so
  // the two points with y = 3 come first.
  l.SortByVector({0, -1, 0});  // descending y, ties kept in order
  ExpectNear(l.First(), {4, 3, 2}, 0);
  ExpectNear(l.GetItem(1), {1, 3, -1}, 0);
  const Matrix m = TMatrixUtils::RotateMatrix(0.3L, {1, 2, 3}).MatrixMultiply(TMatrixUtils::TranslateMatrix({5, 6, 7}));
  TPoint3DList copy;
  // Assign must copy the points, because l serves as the reference for the round trip below.
  copy.Assign(l);
  copy.Transform(m);
  copy.Untransform(m);
  for (int i = 0; i < l.Count(); ++i) ExpectNear(copy.GetItem(i), l.GetItem(i));
  // The function returns the replacement for each point. The lowest z was -1, so after the change
  // of sign the highest is 1.
  copy.UpdateAll([](const TPoint3D& p) { return p.SetZ(-p.z); });
  EXPECT_EQ(copy.MaxZ(), 1.0);
  // The order matters, since scaling is about the origin: (4, 3, -2) moves to (5, 4, -1) and then
  // doubles to (10, 8, -2). Scaling first would give (9, 7, -3).
  copy.Move(1, 1, 1);
  copy.Scale(2);
  ExpectNear(copy.First(), {10, 8, -2});
}

TEST(PointLists, GrowFromCenterMovesAlongTheDiagonal) {
  TPoint3DList l;
  for (const TPoint3D& p : {TPoint3D(-1, -1, 0), TPoint3D(1, -1, 0), TPoint3D(1, 1, 0), TPoint3D(-1, 1, 0)}) l.Add(p);
  // The argument is a distance along the line from the centre through the point, neither a factor
  // nor a step per axis. A corner at distance sqrt(2) ends at sqrt(2) + 1.
  l.GrowFromCenter(1);
  const double d = 1 + std::sqrt(0.5);  // sqrt(1/2) along x and y is 1 along the diagonal
  ExpectNear(l.GetItem(0), {-d, -d, 0});
  ExpectNear(l.GetItem(2), {d, d, 0});
  // The fifth point lies on the centre and so has no direction to move in; dividing by its zero
  // distance must be avoided. It leaves the mean of the points at the origin.
  TPoint2DList l2 = List2D({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}});
  l2.GrowFromCenter(1);
  ExpectNear(l2.GetItem(1), {d, -d});
  ExpectNear(l2.GetItem(4), {0, 0}, 0);  // the centre itself stays
}

// The area is signed, positive for a counter-clockwise outline and negative for a clockwise one,
// while the centre does not depend on the direction.
TEST(Point2DList, AreaCentreAndOrientation) {
  struct Case { const char* name; TPoint2DList list; double area; TPoint2D centre; bool positive; };
  // The centre of gravity is that of the enclosed surface. Where the area is 0 there is nothing to
  // divide by, and the zero point is returned; for the collinear row the mean would have been (20,
  // 20). The triangle has 6 * 3 / 2 = 9.
  const Case cases[] = {
      {"unit square ccw", List2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, {0.5, 0.5}, true},
      {"unit square cw", List2D({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), -1, {0.5, 0.5}, false},
      {"collinear", List2D({{10, 10}, {20, 20}, {30, 30}}), 0, {0, 0}, false},  // not the mean
      {"triangle", List2D({{0, 0}, {6, 0}, {0, 3}}), 9, {2, 1}, true},          // centroid = vertex mean
      {"two points", List2D({{0, 0}, {5, 5}}), 0, {0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.list.Area(), c.area) << c.name;
    ExpectNear(c.list.CenterOfGravity(), c.centre);
    EXPECT_EQ(c.list.IsPositiveArrangement(), c.positive) << c.name;
  }
  // Works on a copy. Reversing makes the former last point the first and turns the area from 1 to
  // -1.
  TPoint2DList reversed = cases[0].list;
  reversed.Reverse();
  EXPECT_EQ(reversed.Area(), -1.0);
  ExpectNear(reversed.First(), {0, 1}, 0);
}

TEST(Point2DList, ConversionsAndAssign) {
  TPoint2DList l;
  // Dropping y moves z into the second place, so (4, 5, 6) is stored as (4, 6). Going back with
  // csIgnoreX puts the pair into y and z and fills x with 0.
  l.FromPointList({{1, 2, 3}, {4, 5, 6}}, csIgnoreY);
  ExpectNear(l.GetItem(1), {4, 6}, 0);
  ExpectNear(l.ToPointList(csIgnoreX)[0], {0, 1, 3}, 0);
  EXPECT_EQ(l.ToPointList2D(1, 1).size(), 1u);
  EXPECT_THROW(l.ToPointList2D(1, 2), std::out_of_range);
  TPoint2DList other = List2D({{9, 9}});
  // The old point must go: the count becomes 2 and not 3. A null pointer empties the list and is
  // no error.
  other.Assign(l);
  EXPECT_EQ(other.Count(), 2);
  other.Assign(nullptr);
  EXPECT_EQ(other.Count(), 0);
  other.AddRange(l);
  other.AddRange(TPointList2D{{7, 7}});
  EXPECT_EQ(other.List().Count(), 3);
}

TEST(Point3DList, SaveWritesTheDocumentedBytes) {
  TPoint3DList l;
  l.Add(1, 2, 3);
  l.Add(-0.5, 0, 4);
  std::vector<std::uint8_t> stream(7, 0xAA);  // old content is replaced
  // The factor multiplies each coordinate as it is written, so -0.5 becomes -500.
  l.SaveToStream(stream, 1000);
  EXPECT_EQ(stream, Bytes(2, {1000, 2000, 3000, -500, 0, 4000}));
  EXPECT_EQ(stream.size(), 52u);  // 4 + 24 * 2
  TPoint3DList back;
  EXPECT_TRUE(back.LoadFromSream(stream));
  ASSERT_EQ(back.Count(), 2);
  ExpectNear(back.GetItem(1), {-500, 0, 4000}, 0);  // no factor on load
}

// Loading succeeds just when the stream holds as many whole points as its count claims. On a short
// stream the whole points already read stay in the list, so a false result does not mean an empty
// list.
TEST(Point3DList, LoadRejectsDamagedStreams) {
  struct Case { const char* name; std::vector<std::uint8_t> bytes; bool ok; int count; };
  // Seven doubles are 56 bytes: two points of 24 bytes each and 8 bytes of a third, which is
  // dropped.
  std::vector<std::uint8_t> cut = Bytes(3, {1, 2, 3, 4, 5, 6, 7});  // 2 whole points and a part
  const Case cases[] = {
      {"empty", {}, false, 0},
      {"short count", {1, 0}, false, 0},
      {"zero count", Bytes(0, {}), true, 0},
      {"negative count", Bytes(-1, {1, 2, 3}), false, 0},
      {"cut short", cut, false, 2},
      {"huge count, few bytes", Bytes(std::numeric_limits<std::int32_t>::max(), {1, 2, 3}), false, 1},
      {"trailing bytes ignored", Bytes(1, {1, 2, 3, 9}), true, 1},
  };
  for (const auto& c : cases) {
    TPoint3DList l;
    // The point put in beforehand shows that loading discards the old content even when it fails;
    // otherwise the rows with 0 points would count 1.
    l.Add(5, 5, 5);
    EXPECT_EQ(l.LoadFromSream(c.bytes), c.ok) << c.name;
    EXPECT_EQ(l.Count(), c.count) << c.name;
    EXPECT_LE(l.Capacity(), 8) << c.name;  // the claimed count did not drive the allocation
  }
}
