#pragma once
// A fixture for the drafting entities: the fixture document and its tree list, a recording facade,
// an orthographic snap context (x·10 + 100, 100 − y·10) and helpers to read recorded vertices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/drafting/CADHatch.h"
#include "cad/entities/drafting/CADLine.h"

namespace korvant::entitytest {

class DraftingFixture : public ::testing::Test {
 protected:
  DraftingFixture() : rci(GL) {}

  TFangContextInfo Context(std::uint8_t aWidth = 10) const {
    TFangContextInfo context;
    context.map_fn = Doc.MapFn();
    context.Fangrectwidth = aWidth;
    return context;
  }
  // The screen point of a world point under the fake mapping.
  TPoint Screen(const TPoint3D& P) const { return Doc.CAD_to_Screen(P, nullptr); }
  std::vector<std::vector<double>> Args(const std::string& aName) const {
    std::vector<std::vector<double>> result;
    for (const TGLCall& c : GL.Calls())
      if (c.Name == aName) result.push_back(c.Args);
    return result;
  }
  int CountOf(const std::string& aName) const { return static_cast<int>(Args(aName).size()); }
  // The vertices of every Begin/End block of the mode, in order.
  std::vector<std::vector<TPoint3D>> Strips(GLenum aMode) const {
    std::vector<std::vector<TPoint3D>> result;
    bool inside = false;
    for (const TGLCall& c : GL.Calls()) {
      if (c.Name == "Begin") {
        inside = static_cast<GLenum>(c.Args[0]) == aMode;
        if (inside) result.emplace_back();
      } else if (c.Name == "End") {
        inside = false;
      } else if (inside && (c.Name == "Vertex3d" || c.Name == "Vertex3f")) {
        result.back().push_back({c.Args[0], c.Args[1], c.Args[2]});
      }
    }
    return result;
  }
  void Draw(TCAD_Entity& e) {
    GL.ClearCalls();
    e.BuildList(rci, {});
  }

  TFixtureDocument Doc;
  RecordingGL GL;
  TRenderContextInfo rci;
};

// A square boundary path of four lines around (aLow, aLow) … (aHigh, aHigh).
inline void AddSquarePath(THatch_& aHatch, double aLow, double aHigh, std::int32_t aFlag = HatchPathExternal) {
  TCAD_EntityList& path = aHatch.NewPath(aFlag);
  const TPointList c = {{aLow, aLow, 0}, {aHigh, aLow, 0}, {aHigh, aHigh, 0}, {aLow, aHigh, 0}};
  for (std::size_t i = 0; i < 4; ++i) AddLine(path, 1.0, 0, UnitZ3D, 0.0, c[i], c[(i + 1) % 4]);
}

inline void ExpectPoint(const TPoint3D& aActual, const TPoint3D& aExpected, double aTol = 1e-9) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTol);
  EXPECT_NEAR(aActual.y, aExpected.y, aTol);
  EXPECT_NEAR(aActual.z, aExpected.z, aTol);
}

}  // namespace korvant::entitytest
