/*
 * Turns catalogue values into solids by calling the Add methods of TModelMesh. A shoe is put
 * together from a plate with a hole, three boxes and two round bars. An anchor is a single body of
 * revolution, whose profile is gathered from the top down, the order AddLathe needs.
 */
#include "report/graphic/models/ProductModels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace korvant::models {

namespace {

using TProfile = std::vector<std::pair<double, double>>;

// The thread's V between z0 (top) and z1 as (radius, z) points: outer and core radius every half
// pitch, the outer one at both ends. ISO 724: d3 = d - 1.22687 P.
void AddThread(TProfile& aProfile, double d, double d3, double z0, double z1) {
  // Without a usable core diameter the pitch is 0 and the thread becomes a plain cylinder. d = 20
  // and d3 = 16.933 give 2.5.
  const double pitch = d3 > 0 && d3 < d ? (d - d3) / 1.22687 : 0;
  aProfile.emplace_back(d / 2, z0);
  // Odd steps lie on the core radius. The quarter pitch keeps the last step clear of the end
  // point: from 10 to 0 with pitch 2.5 the steps end at 1.25.
  if (pitch > 0)
    for (int i = 1; z0 - i * pitch / 2 > z1 + pitch / 4; ++i) aProfile.emplace_back(i % 2 ? d3 / 2 : d / 2, z0 - i * pitch / 2);
  aProfile.emplace_back(d / 2, z1);
}

}  // namespace

TModelMesh ShoeModel(const TShoeModelValues& v) {
  TModelMesh mesh;
  const double w = v.Width / 2, t = v.Thickness, side = v.Thickness / 2;
  // Negative, as the rear bars lie towards -y: distance 50 and bar diameter 12 give -44.
  const double back = -(v.RearBarDistance - v.RearBarDiameter / 2);
  mesh.AddPlateWithHole(-w, w, back, w, 0, t, (v.ThreadSize + 2) / 2);
  mesh.AddBox(-w, -w + side, back, w, t, v.Height);
  mesh.AddBox(w - side, w, back, w, t, v.Height);
  mesh.AddBox(-w + side, w - side, back, back + side, t, v.Height);
  const double r = v.FrontBarDiameter / 2, y = (back + w) / 2;
  // The bar's axis lies one radius outside the plate, so the bar touches its side.
  for (const double x : {-w - r, w + r}) mesh.AddLathe(x, y, {{r, v.FrontBarTop}, {r, t}});
  return mesh;
}

TModelMesh AnchorModel(const TAnchorModelValues& v) {
  TModelMesh mesh;
  const double d = v.Diameter;
  const double embedded = v.End == TAnchorEnd::Head ? std::max(v.HeadDepth, v.Embedment) : v.Embedment;
  // A length shorter than the embedded part leaves nothing standing out, not a negative height.
  const double top = std::max(v.Length - embedded, 0.0);
  TProfile profile;
  switch (v.End) {
    case TAnchorEnd::Head:
      AddThread(profile, d, v.CoreDiameter, top, 0);
      profile.emplace_back(d / 2, -v.Embedment);
      if (v.HeadDiameter > d && v.HeadDepth > v.Embedment) {
        // Same depth, larger radius: the two rings form the head's flat shoulder.
        profile.emplace_back(v.HeadDiameter / 2, -v.Embedment);
        profile.emplace_back(v.HeadDiameter / 2, -v.HeadDepth);
      }
      break;
    case TAnchorEnd::BarsBelow:
      AddThread(profile, d, v.CoreDiameter, top, 0);
      profile.emplace_back(d / 2, -d);
      break;
    case TAnchorEnd::Thread:
      AddThread(profile, d, v.CoreDiameter, top, -v.Embedment);
      break;
  }
  mesh.AddLathe(0, 0, profile);
  return mesh;
}

}  // namespace korvant::models
