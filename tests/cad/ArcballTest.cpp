// The arcball: mouse positions on the ball, the rotation of a drag and its accumulation, the
// short-property image of its state and the geometry it draws during a drag.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/Arcball.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/UniversalObject.h"

namespace korvant {
namespace {

const TArcMatrix Identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
const TArcMatrix HalfTurnAboutY{{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};

void ExpectMatrixNear(const TArcMatrix& actual, const TArcMatrix& expected, float tol = 1e-6f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[r][c], expected[r][c], tol) << "row " << r << " column " << c;
}

void ExpectQuat(const TArcQuat& q, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(q.x, x);
  EXPECT_FLOAT_EQ(q.y, y);
  EXPECT_FLOAT_EQ(q.z, z);
  EXPECT_FLOAT_EQ(q.w, w);
}

// A ball of radius 100 in a 200 x 200 view.
TArcball Ball() {
  TArcball ball;
  ball.SetXRadius(100);
  ball.SetYRadius(100);
  return ball;
}

void Drag(TArcball& ball, int x0, int y0, int x1, int y1, bool finish = true) {
  ball.MouseMove(x0, y0);
  ball.BeginDrag();
  ball.MouseMove(x1, y1);
  if (finish) ball.EndDrag();
}

TEST(Arcball, InitIsNoRotation) {
  TArcball ball;
  ball.Init(1);
  ball.Update();
  EXPECT_EQ(ball.Matrix(), Identity);
  ExpectQuat(ball.qNow(), 0, 0, 0, 1);
}

TEST(Arcball, MousePositionsOnTheBall) {
  struct Case {
    int x, y;
    TArcQuat ball, sphere;
  };
  const Case cases[] = {
      {100, 100, {0, 0, 0}, {0, 0, 1}},          // the centre lies on the top of the sphere
      {200, 100, {1, 0, 0}, {1, 0, 0}},          // the rim
      {350, 100, {2.5f, 0, 0}, {1, 0, 0}},       // outside: the nearest rim point
      {100, 50, {0, 0.5f, 0}, {0, 0.5f, 0.8660254f}},  // screen y runs down, ball y up
  };
  for (const Case& c : cases) {
    TArcball ball = Ball();
    ball.MouseMove(c.x, c.y);
    ball.Update();
    EXPECT_FLOAT_EQ(ball.vNow().x, c.ball.x);
    EXPECT_FLOAT_EQ(ball.vNow().y, c.ball.y);
    EXPECT_FLOAT_EQ(ball.vTo().x, c.sphere.x);
    EXPECT_FLOAT_EQ(ball.vTo().y, c.sphere.y);
    EXPECT_FLOAT_EQ(ball.vTo().z, c.sphere.z);
  }
}

TEST(Arcball, DragFromTheCentreToTheRimIsAHalfTurn) {
  TArcball ball = Ball();
  Drag(ball, 100, 100, 200, 100, false);
  EXPECT_TRUE(ball.Dragging());
  ExpectQuat(ball.qDrag(), 0, 1, 0, 0);
  ExpectMatrixNear(ball.Matrix(), HalfTurnAboutY, 0);
  Point3D p{10.4f, 3.6f, 2.0f};
  ball.PointRotateArcball(p);
  EXPECT_EQ(p.x, -10.0f);
  EXPECT_EQ(p.y, 4.0f);
  EXPECT_EQ(p.z, -2.0f);
  ball.EndDrag();
  EXPECT_FALSE(ball.Dragging());
  EXPECT_EQ(ball.MatrixDown(), ball.Matrix());
  // A second half turn about Y accumulates to no rotation.
  Drag(ball, 100, 100, 200, 100);
  ExpectMatrixNear(ball.Matrix(), Identity);
}

TEST(Arcball, OnlyAChangedRadiusResetsTheRotation) {
  TArcball ball = Ball();
  Drag(ball, 100, 100, 200, 100);
  ball.SetXRadius(100);
  ball.SetYRadius(100);
  ExpectMatrixNear(ball.MatrixDown(), HalfTurnAboutY, 0);
  ball.SetYRadius(120);
  EXPECT_EQ(ball.MatrixDown(), Identity);
  EXPECT_EQ(ball.Matrix(), Identity);
}

TEST(Arcball, MouseMoveWithoutARadiusKeepsTheState) {
  TArcball ball;
  ball.Init(1);
  ball.BeginDrag();
  ball.MouseMove(10, 10);
  ExpectQuat(ball.vNow(), 0, 0, 0, 1);
  EXPECT_EQ(ball.Matrix(), Identity);
  TUniversalObject props;
  ball.SaveToUniObject(&props);
  for (int id = ArcballFirstPropertyID; id <= ArcballLastPropertyID; ++id) {
    float value = -1;
    ASSERT_NE(props.GetShortPropertySingle(id, value), nullptr) << id;
    EXPECT_TRUE(std::isfinite(value)) << id;
  }
}

TEST(Arcball, SaveAndLoadReproduceTheState) {
  TArcball ball = Ball();
  Drag(ball, 100, 100, 150, 100);     // 60 degrees about Y, kept in mDown
  Drag(ball, 100, 100, 100, 40, false);  // a drag under way
  TUniversalObject props;
  ball.SaveToUniObject(&props);
  ball.SaveToUniObject(nullptr);  // nothing to save into: nothing happens
  ASSERT_NE(props.ShortProps(), nullptr);
  ASSERT_EQ(props.ShortProps()->Count(), 40);
  const auto single = [&props](int id) {
    float value = 0;
    EXPECT_NE(props.GetShortPropertySingle(id, value), nullptr) << id;
    return value;
  };
  // mDown column by column: row r, column c under 1024 + 4c + r.
  const TArcMatrix& down = ball.MatrixDown();
  EXPECT_EQ(single(1024 + 4 * 2 + 0), down[0][2]);
  EXPECT_EQ(single(1024 + 4 * 0 + 2), down[2][0]);
  EXPECT_NE(down[0][2], down[2][0]);
  EXPECT_EQ(single(1004), ball.vNow().x);

  TArcball loaded;
  loaded.LoadFromUniobject(&props);
  EXPECT_FALSE(loaded.Dragging());
  EXPECT_EQ(loaded.MatrixDown(), ball.MatrixDown());  // bit for bit
  EXPECT_EQ(loaded.Matrix(), ball.Matrix());
}

TEST(Arcball, LoadRecomputesTheCurrentRotation) {
  // Drag (0,0) -> (1,0) on the ball: qDrag = (0,1,0,0); qDown a half turn about Z. qNow =
  // qDrag x qDown = (1,0,0,0), whose conjugate is a half turn about X. mDown carries 5 in row 0,
  // column 3 (ID 1024 + 12), which the product keeps.
  TUniversalObject props;
  for (int id : {1003, 1004, 1007, 1014}) props.SetShortPropertySingle(id, 1.0f);
  props.SetShortPropertySingle(1036, 5.0f);
  for (int i = 0; i < 4; ++i) props.SetShortPropertySingle(1024 + 5 * i, 1.0f);  // the diagonal
  TArcball ball;
  ball.LoadFromUniobject(&props);
  ExpectQuat(ball.qDrag(), 0, 1, 0, 0);
  ExpectQuat(ball.qNow(), 1, 0, 0, 0);
  ExpectMatrixNear(ball.Matrix(), {{{1, 0, 0, 5}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}}, 0);
  // Arc end points of qDown = (0,0,1,0): no x or y, so from = (0,1,0);
  // to = (w fx - z fy, w fy + z fx, x fy - y fx) = (-1, 0, 0).
  ExpectQuat(ball.vrFrom(), 0, 1, 0, 0);
  ExpectQuat(ball.vrTo(), -1, 0, 0, 0);
}

TEST(Arcball, LoadFromNothingOnlyRecomputes) {
  TArcball ball = Ball();
  Drag(ball, 100, 100, 150, 100);
  const TArcMatrix down = ball.MatrixDown();
  ball.LoadFromUniobject(nullptr);
  EXPECT_FALSE(ball.Dragging());
  EXPECT_EQ(ball.MatrixDown(), down);
  ExpectMatrixNear(ball.Matrix(), down);
  ExpectQuat(ball.qDrag(), 0, 0, 0, 1);  // vDown equals vNow after the drag
}

TEST(Arcball, DrawnGeometryDuringADrag) {
  TArcball ball = Ball();
  EXPECT_FALSE(ball.RenderGeometry().has_value());
  Drag(ball, 100, 100, 200, 100, false);
  const auto drawing = ball.RenderGeometry();
  ASSERT_TRUE(drawing.has_value());
  EXPECT_NEAR(drawing->Circle[16].x, 0.0f, 1e-6f);
  EXPECT_NEAR(drawing->Circle[16].y, 1.0f, 1e-6f);
  EXPECT_EQ(drawing->From.z, 1.0f);
  EXPECT_EQ(drawing->To.x, 1.0f);
  // From the top (0,0,1) to the rim (1,0,0): 16 equal steps of 90/16 degrees in the XZ plane.
  for (int i = 0; i <= 16; ++i) {
    const double a = i * std::numbers::pi / 32;
    EXPECT_NEAR(drawing->Arc[i].x, std::sin(a), 1e-5) << i;
    EXPECT_NEAR(drawing->Arc[i].y, 0.0, 1e-6) << i;
    EXPECT_NEAR(drawing->Arc[i].z, std::cos(a), 1e-5) << i;
  }
  ball.EndDrag();
  EXPECT_FALSE(ball.RenderGeometry().has_value());
}

}  // namespace
}  // namespace korvant
