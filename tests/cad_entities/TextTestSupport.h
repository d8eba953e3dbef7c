#pragma once
// A font manager with fixed metrics for the text layouts: every printing character is the box
// [0, 0.6] x [0, 0.7] em with an advance of 0.6 em, except "g", "p" and "y" ([0, 0.6] x
// [-0.2, 0.5]) and the blank (no outline, advance 0.3 em). The measuring metrics are the same at
// 50 pixels per em. It counts the entries it hands out. Also a replay of recorded GL calls that
// yields the drawn vertices in world coordinates.

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/GLVectorMath.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/text/TextFontManager.h"
#include "core/CADPoints.h"

namespace korvant::entitytest {

class TFixedFontManager : public TTextFontManager {
 public:
  static TGlyphOutline Shape(char32_t aCode) {
    TGlyphOutline g;
    if (aCode == U' ') {
      g.Metrics.gmfCellIncX = 0.3;
      return g;
    }
    const bool descends = aCode == U'g' || aCode == U'p' || aCode == U'y';
    const double top = descends ? 0.5 : 0.7, bottom = descends ? -0.2 : 0.0;
    g.Metrics = {0.6, top - bottom, 0.0, top, 0.6, 0.0};
    g.Contours = {{{0.0, bottom}, {0.6, bottom}, {0.6, top}, {0.0, top}}};
    return g;
  }
  bool MeasureGlyph(const std::string&, TGLTextStyles, char32_t aCode, TGlyphPixelMetrics& m) override {
    const TGlyphMetricsFloat f = Shape(aCode).Metrics;
    m = {int(std::lround(f.gmfBlackBoxX * 50)), int(std::lround(f.gmfBlackBoxY * 50)), 0,
         int(std::lround(f.gmfptGlyphOriginY * 50)), int(std::lround(f.gmfCellIncX * 50)), 0};
    return true;
  }
  int Loads = 0;

 protected:
  bool LoadGlyph(const std::string&, TGLTextStyles, double, char32_t aCode, TGlyphOutline& aGlyph) override {
    ++Loads;
    aGlyph = Shape(aCode);
    return true;
  }
};

// The vertices of Begin/End blocks after the recorded matrix operations (the modelview stack).
inline TGLMatrixd IdentityGLMatrixd() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

inline std::vector<TPoint3D> DrawnVertices(const RecordingGL& aGL) {
  std::vector<TGLMatrixd> stack{IdentityGLMatrixd()};
  const auto mult = [&stack](const TGLMatrixd& m) {
    // Column-major, as GL: current = current * m.
    TGLMatrixd r{};
    const TGLMatrixd& c = stack.back();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) {
        double s = 0.0;
        for (int k = 0; k < 4; ++k) s += c[k * 4 + row] * m[col * 4 + k];
        r[col * 4 + row] = s;
      }
    stack.back() = r;
  };
  std::vector<TPoint3D> result;
  for (const TGLCall& call : aGL.Calls()) {
    const std::vector<double>& a = call.Args;
    if (call.Name == "PushMatrix") {
      stack.push_back(stack.back());
    } else if (call.Name == "PopMatrix") {
      stack.pop_back();
    } else if (call.Name == "MultMatrixf" || call.Name == "MultMatrixd") {
      TGLMatrixd m{};
      for (int i = 0; i < 16; ++i) m[i] = a[i];
      mult(m);
    } else if (call.Name == "Translatef") {
      TGLMatrixd m = IdentityGLMatrixd();
      m[12] = a[0], m[13] = a[1], m[14] = a[2];
      mult(m);
    } else if (call.Name == "Scalef") {
      TGLMatrixd m = IdentityGLMatrixd();
      m[0] = a[0], m[5] = a[1], m[10] = a[2];
      mult(m);
    } else if (call.Name == "Rotatef") {
      // About z only (texts turn in their plane).
      const double r = a[0] * 3.14159265358979323846 / 180.0;
      TGLMatrixd m = IdentityGLMatrixd();
      m[0] = std::cos(r), m[1] = std::sin(r), m[4] = -std::sin(r), m[5] = std::cos(r);
      mult(m);
    } else if (call.Name == "Vertex3d" || call.Name == "Vertex3f") {
      const TGLMatrixd& c = stack.back();
      result.push_back({c[0] * a[0] + c[4] * a[1] + c[8] * a[2] + c[12], c[1] * a[0] + c[5] * a[1] + c[9] * a[2] + c[13],
                        c[2] * a[0] + c[6] * a[1] + c[10] * a[2] + c[14]});
    }
  }
  return result;
}

struct TBox2D {
  double MinX = 1e300, MinY = 1e300, MaxX = -1e300, MaxY = -1e300;
};
inline TBox2D BoxOf(const std::vector<TPoint3D>& aPoints) {
  TBox2D b;
  for (const TPoint3D& p : aPoints) {
    b.MinX = std::min(b.MinX, p.x), b.MinY = std::min(b.MinY, p.y);
    b.MaxX = std::max(b.MaxX, p.x), b.MaxY = std::max(b.MaxY, p.y);
  }
  return b;
}

}  // namespace korvant::entitytest
