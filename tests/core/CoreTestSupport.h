// Test support for the core tests: point comparison within a tolerance and a counter of
// change callbacks.
#pragma once

#include <gtest/gtest.h>

#include "core/CADPoints.h"
#include "core/CustomUnits.h"

namespace korvant {

inline void ExpectNear(const TPoint3D& actual, const TPoint3D& expected, double tol = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

inline void ExpectNear(const TPoint2D& actual, const TPoint2D& expected, double tol = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// Counts the calls of the change callback it hands out.
struct Counter {
  int calls = 0;
  TChangeProc Proc() {
    return [this] { ++calls; };
  }
};

}  // namespace korvant
