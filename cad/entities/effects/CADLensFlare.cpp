/*
 * Draws a lens flare as a flat, pixel-sized overlay around the spot where the entity's point falls
 * on the screen. For each draw, BuildList projects the point, decides by a depth read or an
 * occlusion query whether it is hidden, adjusts the current size and hands over to DrawFlare under
 * a pixel projection. PreRender, called through a registered render point, may capture the rays in
 * a texture beforehand; without one for the current context they are drawn as lines. The texture
 * and the query are kept together with the GL facade that made them, since their names mean
 * nothing in another context.
 */
#include "cad/entities/effects/CADLensFlare.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "cad/GLSceneBuffer.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"

namespace korvant {

namespace {

// n angles from 0° to 360° (plus a hair, so the last one closes the circle on the first).
void FillFlareAngleTable(int n, std::vector<float>& aSin, std::vector<float>& aCos) {
  aSin.assign(static_cast<std::size_t>(n), 0.0f);
  aCos.assign(static_cast<std::size_t>(n), 0.0f);
  // The divisor is n - 1 so that both ends are included: n = 5 gives steps of 90°, at 0, 90, 180,
  // 270 and 360. The lower bound of 1 avoids a division by zero for a single angle.
  const double step = (360.0 + 1e-5) / double(std::max(n - 1, 1)) * (3.14159265358979323846 / 180.0);
  for (int i = 0; i < n; ++i) {
    aSin[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(step * i));
    aCos[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(step * i));
  }
}

void FlareColor(IGLFacade& gl, const TGLQJXColor& c) { gl.Color4f(c.Red(), c.Green(), c.Blue(), c.Alpha()); }

// Pixels around the viewport's centre to clip coordinates.
TGLMatrixf FlarePixelProjection(int aWidth, int aHeight) {
  // Width 800 maps x = 400 to 1, the right edge. Depth passes unchanged, so a vertex at z = 1 lies
  // on the far plane; OcclusionTest uses that.
  TGLMatrixf m{};
  m[0] = 2.0f / float(aWidth);
  m[5] = 2.0f / float(aHeight);
  m[10] = 1.0f;
  m[15] = 1.0f;
  return m;
}

bool AllZeroFlareMatrix(const TGLMatrixf& m) {
  return std::all_of(m.begin(), m.end(), [](float v) { return v == 0.0f; });
}

}  // namespace

// ---- TGLFlareGradient ----

TGLFlareGradient::TGLFlareGradient(IGLNotifyTarget* aOwner)
    : TGLUpdateAbleObject(aOwner), FFromColor(this), FToColor(this) {}

TGLFlareGradient::TGLFlareGradient(IGLNotifyTarget* aOwner, const TVectorf& aFromColor, const TVectorf& aToColor)
    : TGLFlareGradient(aOwner) {
  FFromColor.Initialize(aFromColor);
  FToColor.Initialize(aToColor);
}

void TGLFlareGradient::Assign(const TGLFlareGradient& aSource) {
  // Just the two colours are copied; each gradient keeps its own owner.
  if (&aSource == this) return;
  FFromColor.Assign(aSource.FFromColor);
  FToColor.Assign(aSource.FToColor);
}

// ---- TLensFlare_ ----

float TLensFlare_::TFlareRandom::Next() {
  State = State * 1664525u + 1013904223u;
  // With a 32-bit State the shift leaves 24 bits, which a float holds exactly, so the result is at
  // least 0 and stays below 1.
  return static_cast<float>(State >> 8) * (1.0f / 16777216.0f);
}

TLensFlare_::TLensFlare_(bool Visibility_, const TPoint3D& Position_, std::int16_t ColIndex_, std::int32_t LayerID_,
                         std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                         const std::string& Entityhandle_)
    : TPoint_(1, 1.0, Visibility_, UnitZ3D, 0.0, 0.0, Position_, ColIndex_, LayerID_, LinetypeID_, ParentEntityList_,
              EntityKind_, Entityhandle_),
      FGlowGradient(this, {1.0f, 1.0f, 0.8f, 0.3f}, {1.0f, 0.2f, 0.0f, 0.0f}),
      FRingGradient(this, {0.5f, 0.2f, 0.0f, 0.1f}, {0.5f, 0.4f, 0.0f, 0.1f}),
      FStreaksGradient(this, {1.0f, 1.0f, 1.0f, 0.2f}, {0.2f, 0.0f, 1.0f, 0.0f}),
      FRaysGradient(this, {1.0f, 0.8f, 0.5f, 0.05f}, {0.5f, 0.2f, 0.0f, 0.0f}),
      FSecondariesGradient(this, {0.0f, 0.2f, 1.0f, 0.0f}, {0.0f, 0.8f, 0.2f, 0.15f}) {
  // The picture depends on the camera, the depth buffer and the elapsed time at each draw, so it
  // must not be replayed from a recorded list. Its size in pixels is also unrelated to the extents
  // of a point, which makes culling by them unsuitable.
  TGLObjectStyles style = ObjectStyle();
  style.Include(TGLObjectStyle::osDirectDraw);
  style.Include(TGLObjectStyle::osNoVisibilityCulling);
  SetObjectStyle(style);
  // The setter also fills the sine and cosine tables that the drawing loops run over.
  SetResolution(64);
}

TLensFlare_::~TLensFlare_() {
  // Unregistering comes first, so the render point is not left with a callback into a destroyed
  // object.
  SetPreRenderPoint(nullptr);
  ReleaseGLNames();
}

void TLensFlare_::ReleaseGLNames() {
  // A name is deleted through the facade that created it. Both records are cleared afterwards, so
  // a second call does nothing.
  if (FTexRays.Name != 0 && FTexRays.GL != nullptr) FTexRays.GL->DeleteTextures(1, &FTexRays.Name);
  if (FOcclusionQuery.Name != 0 && FOcclusionQuery.GL != nullptr)
    FOcclusionQuery.GL->DeleteQueries(1, &FOcclusionQuery.Name);
  FTexRays = {};
  FOcclusionQuery = {};
}

void TLensFlare_::SetSize(int aValue) {
  FSize = aValue;
  StructureChanged();
}
void TLensFlare_::SetSeed(int aValue) {
  FSeed = aValue;
  StructureChanged();
}
void TLensFlare_::SetSqueeze(float aValue) {
  FSqueeze = aValue;
  StructureChanged();
}
void TLensFlare_::SetNumStreaks(int aValue) {
  FNumStreaks = aValue;
  StructureChanged();
}
void TLensFlare_::SetStreakWidth(float aValue) {
  FStreakWidth = aValue;
  StructureChanged();
}
void TLensFlare_::SetStreakAngle(float aValue) {
  FStreakAngle = aValue;
  StructureChanged();
}
void TLensFlare_::SetNumSecs(int aValue) {
  FNumSecs = aValue;
  StructureChanged();
}
void TLensFlare_::SetResolution(int aValue) {
  // At least two angles are needed for the tables to have a start and an end. A resolution of 64
  // gives 64 points for circles and 1280 for rays, one ray per entry.
  aValue = std::max(aValue, 2);
  if (aValue == FResolution) return;
  FResolution = aValue;
  FillFlareAngleTable(FResolution * 20, FSin20Res, FCos20Res);
  FillFlareAngleTable(FResolution, FSinRes, FCosRes);
  StructureChanged();
}
void TLensFlare_::SetAutoZTest(bool aValue) {
  if (aValue == FAutoZTest) return;
  FAutoZTest = aValue;
  StructureChanged();
}
void TLensFlare_::SetElements(TFlareElements aValue) {
  if (aValue == FElements) return;
  FElements = aValue;
  StructureChanged();
}
void TLensFlare_::SetGlowGradient(const TGLFlareGradient& aValue) {
  FGlowGradient.Assign(aValue);
  StructureChanged();
}

void TLensFlare_::SetPreRenderPoint(TGLRenderPoint* aValue) {
  if (aValue == FPreRenderPoint) return;
  // The old point is released before the new one is stored. The second callback just drops the
  // pointer, so once it has run neither this setter nor the destructor touches that point again.
  if (FPreRenderPoint != nullptr) FPreRenderPoint->UnRegisterCallBack(this);
  FPreRenderPoint = aValue;
  if (FPreRenderPoint != nullptr)
    FPreRenderPoint->RegisterCallBack(
        this, [this](TRenderContextInfo& rci) { PreRender(rci); }, [this] { FPreRenderPoint = nullptr; });
}

TLensFlare_::TScreenPlace TLensFlare_::Place(const TGLSceneBuffer& aBuffer) const {
  TScreenPlace place;
  const TPoint3D world = aBuffer.DrawingToWorld(Fp1);
  const TGLCamera& cam = aBuffer.Camera();
  const float vx = float(world.x) - cam.Position[0], vy = float(world.y) - cam.Position[1],
              vz = float(world.z) - cam.Position[2];
  // The dot product of the view direction and the vector from camera to point is positive just for
  // points ahead; a point exactly at the camera gives 0 and does not count as in front.
  place.InFront = cam.Direction[0] * vx + cam.Direction[1] * vy + cam.Direction[2] * vz > 0.0f;
  // Before the first frame there is no projection: every point maps to one pixel, which is
  // counted as off the screen.
  if (!place.InFront || (AllZeroFlareMatrix(aBuffer.ProjectionMatrix()) && AllZeroFlareMatrix(aBuffer.ViewMatrix())))
    return place;
  TAffineDblVector s{};
  try {
    s = aBuffer.WorldToScreen({double(float(world.x)), double(float(world.y)), double(float(world.z))});
  } catch (const std::domain_error&) {
    // A failed projection leaves the point off the screen while InFront stays true, so the two
    // flags must be tested separately.
    return place;
  }
  if (!std::isfinite(s[0]) || !std::isfinite(s[1])) return place;
  const double x = std::round(s[0]);
  // The vertical axis is turned over: at height 600 a projected 450 becomes 150. The range is
  // checked on the doubles before the casts, because converting a value too large for int is
  // undefined.
  const double y = double(aBuffer.Height()) - std::round(s[1]);
  place.OnScreen = x >= 0.0 && x < double(aBuffer.Width()) && y >= 0.0 && y < double(aBuffer.Height());
  if (place.OnScreen) {
    place.X = int(x);
    place.Y = int(y);
  }
  return place;
}

void TLensFlare_::SetupFlareState(TRenderContextInfo& rci) const {
  IGLFacade& gl = *rci.GL;
  // The push saves the enable flags but not the depth mask, so each caller must end with
  // DepthMask(true) and PopAttrib. The blend function adds the flare's light to what is already
  // there instead of covering it.
  gl.PushAttrib(gl::ENABLE_BIT);
  gl.Disable(gl::LIGHTING);
  gl.Disable(gl::DEPTH_TEST);
  gl.Disable(gl::FOG);
  gl.Disable(gl::COLOR_MATERIAL);
  gl.Disable(gl::CULL_FACE);
  gl.DepthMask(false);
  gl.Enable(gl::BLEND);
  gl.BlendFunc(gl::SRC_ALPHA, gl::ONE);
}

void TLensFlare_::RenderRays(IGLFacade& gl, TFlareRandom& aRandom, float aSize) const {
  gl.LineWidth(1.0f);
  gl.Begin(gl::LINES);
  for (std::size_t i = 0; i < FSin20Res.size(); ++i) {
    // Each ray uses one random number for its length. Odd rays may reach 1.5 times as far as even
    // ones: with size 100, up to 100 and up to 150.
    const float u = aRandom.Next();
    const float length = (i % 2 == 0) ? aSize * u : aSize * 1.5f * u;
    FlareColor(gl, FRaysGradient.FromColor());
    gl.Vertex3f(0.0f, 0.0f, 0.0f);
    FlareColor(gl, FRaysGradient.ToColor());
    gl.Vertex3f(length * FCos20Res[i], FSqueeze * length * FSin20Res[i], 0.0f);
  }
  gl.End();
}

void TLensFlare_::OcclusionTest(TRenderContextInfo& rci, float cx, float cy) {
  IGLFacade& gl = *rci.GL;
  // Without an earlier result the flare counts as visible. The masks are off because the test
  // shape must leave no trace in the colour or depth buffer.
  FFlareIsNotOccluded = true;
  gl.ColorMask(false, false, false, false);
  gl.DepthMask(false);
  if (FOcclusionQuery.Of(gl)) {
    GLuint samples = 0;
    // The previous result has to be read here, before BeginQuery below starts the same query anew
    // and discards it.
    gl.GetQueryObjectuiv(FOcclusionQuery.Name, gl::QUERY_RESULT, &samples);
    FFlareIsNotOccluded = samples != 0;
  } else {
    // None yet, or one of another context (which cannot be freed from here): a new one.
    FOcclusionQuery = {};
    GLuint name = 0;
    gl.GenQueries(1, &name);
    if (name != 0) FOcclusionQuery = {name, &gl};
  }
  if (FOcclusionQuery.Name != 0) gl.BeginQuery(gl::SAMPLES_PASSED, FOcclusionQuery.Name);
  gl.DepthFunc(gl::LEQUAL);
  gl.Begin(gl::QUADS);
  // A diamond reaching 2 pixels each way around the flare's centre. It lies on the far plane, so
  // under LEQUAL and the usual depth range its samples pass just where nothing nearer has been
  // drawn.
  gl.Vertex3f(cx + 2.0f, cy, 1.0f);
  gl.Vertex3f(cx, cy + 2.0f, 1.0f);
  gl.Vertex3f(cx - 2.0f, cy, 1.0f);
  gl.Vertex3f(cx, cy - 2.0f, 1.0f);
  gl.End();
  gl.DepthFunc(gl::LESS);
  if (FOcclusionQuery.Name != 0) gl.EndQuery(gl::SAMPLES_PASSED);
  gl.ColorMask(true, true, true, true);
  gl.DepthMask(true);
}

void TLensFlare_::BuildList(TRenderContextInfo& rci, const TParentDrawStates&) {
  if (rci.drawState == TDrawState::dsPicking || rci.buffer == nullptr) return;
  const TGLSceneBuffer& buffer = *rci.buffer;
  IGLFacade& gl = *rci.GL;
  const int width = buffer.Width(), height = buffer.Height();
  const TScreenPlace place = Place(buffer);
  // Pixels with y up, the centre of the viewport at 0.
  const float cx = float(place.X) - float(width) / 2.0f;
  // Undoes the vertical flip made by Place. In an 800 by 600 view, a place of (600, 150) gives cx
  // = 200 and cy = 150.
  const float cy = float(height - place.Y) - float(height) / 2.0f;

  // A point behind the camera gets no occlusion test. With queries (Dynamic) the result arrives
  // a frame late; the depth read answers for this frame.
  const bool useQuery = FAutoZTest && place.InFront && FDynamic && gl.IsExtensionSupported(gl::ARB_occlusion_query);
  if (FAutoZTest && place.OnScreen && !useQuery) {
    const std::optional<double> d = buffer.PixelDepthDistance(gl, place.X, height - place.Y);
    // A pixel without a distance (no projection, nothing to unproject) counts as hidden.
    if (!d || *d == 0.0) {
      FFlareIsNotOccluded = false;
    } else {
      const TPoint3D world = buffer.DrawingToWorld(Fp1);
      const TGLCamera& cam = buffer.Camera();
      const double dx = world.x - cam.Position[0], dy = world.y - cam.Position[1], dz = world.z - cam.Position[2];
      // A surface hides the point when it is nearer to the camera by 1 unit or more. With the
      // point at 100, a surface at 99.5 leaves the flare visible and one at 95 hides it.
      FFlareIsNotOccluded = std::sqrt(dx * dx + dy * dy + dz * dz) - *d < 1.0;
    }
  }

  const bool shown = place.OnScreen && FFlareIsNotOccluded;
  if (FDynamic) {
    // The flare grows or fades by ten times its size per unit of time instead of popping. With
    // FSize 50 and a delta of 0.02 the step is 10, so it takes five draws; the limits keep it
    // between 0 and FSize.
    const float step = FDeltaTime * 10.0f * float(FSize);
    FCurrSize = shown ? std::min(FCurrSize + step, float(FSize)) : std::max(FCurrSize - step, 0.0f);
  } else {
    FCurrSize = shown ? float(FSize) : 0.0f;
  }

  // This push expects the modelview stack to be current on entry. The projection stack then stays
  // current until the pops below, which run in the reverse order.
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(gl::PROJECTION);
  gl.PushMatrix();
  const TGLMatrixf projection = FlarePixelProjection(width, height);
  gl.LoadMatrixf(projection.data());

  if (useQuery) OcclusionTest(rci, cx, cy);
  if (FCurrSize > 0.0f) DrawFlare(rci, FCurrSize, cx, cy);

  gl.PopMatrix();
  gl.MatrixMode(gl::MODELVIEW);
  gl.PopMatrix();
}

void TLensFlare_::DrawFlare(TRenderContextInfo& rci, float s, float cx, float cy) {
  IGLFacade& gl = *rci.GL;
  // Restarting from FSeed at each draw repeats the same sequence, so the random parts do not
  // flicker from frame to frame.
  TFlareRandom random(FSeed);
  SetupFlareState(rci);
  const bool central = FElements.Contains(TFlareElement::feGlow) || FElements.Contains(TFlareElement::feRing) ||
                       FElements.Contains(TFlareElement::feStreaks) || FElements.Contains(TFlareElement::feRays);
  if (central) {
    // The projection matrix is current here, so this shifts the pixel projection itself and the
    // central parts can be drawn around (0, 0).
    gl.Translatef(cx, cy, 0.0f);
    if (FElements.Contains(TFlareElement::feGlow)) {
      gl.Begin(gl::TRIANGLE_FAN);
      FlareColor(gl, FGlowGradient.FromColor());
      gl.Vertex3f(0.0f, 0.0f, 0.0f);
      FlareColor(gl, FGlowGradient.ToColor());
      for (std::size_t i = 0; i < FSinRes.size(); ++i) gl.Vertex3f(s * FCosRes[i], FSqueeze * s * FSinRes[i], 0.0f);
      gl.End();
    }
    if (FElements.Contains(TFlareElement::feStreaks)) {
      gl.Enable(gl::LINE_SMOOTH);
      gl.LineWidth(FStreakWidth);
      gl.Begin(gl::LINES);
      const float r = 1.5f * s;
      for (int k = 0; k < FNumStreaks; ++k) {
        // Streaks are spread evenly over the circle from FStreakAngle: 4 streaks at 45° point to
        // 45, 135, 225 and 315°. With none the loop body, and so its division, is not reached.
        const double a = double(FStreakAngle) * 3.14159265358979323846 / 180.0 +
                         double(k) * 2.0 * 3.14159265358979323846 / double(FNumStreaks);
        FlareColor(gl, FStreaksGradient.FromColor());
        gl.Vertex3f(0.0f, 0.0f, 0.0f);
        FlareColor(gl, FStreaksGradient.ToColor());
        gl.Vertex3f(r * float(std::cos(a)), FSqueeze * r * float(std::sin(a)), 0.0f);
      }
      gl.End();
      gl.Disable(gl::LINE_SMOOTH);
    }
    if (FElements.Contains(TFlareElement::feRays)) {
      // The texture was captured with rays of size t / 2 around its middle, so stretching it over
      // a square of half width s brings them to size s. REPLACE shows the captured colours
      // unchanged; MODULATE is set again afterwards.
      if (FTexRays.Of(gl)) {
        gl.Enable(gl::TEXTURE_2D);
        gl.BindTexture(gl::TEXTURE_2D, FTexRays.Name);
        gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, GLint(gl::REPLACE));
        gl.Begin(gl::QUADS);
        gl.TexCoord2f(0.0f, 0.0f);
        gl.Vertex3f(-s, -s, 0.0f);
        gl.TexCoord2f(1.0f, 0.0f);
        gl.Vertex3f(s, -s, 0.0f);
        gl.TexCoord2f(1.0f, 1.0f);
        gl.Vertex3f(s, s, 0.0f);
        gl.TexCoord2f(0.0f, 1.0f);
        gl.Vertex3f(-s, s, 0.0f);
        gl.End();
        gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, GLint(gl::MODULATE));
        gl.BindTexture(gl::TEXTURE_2D, 0);
        gl.Disable(gl::TEXTURE_2D);
      } else {
        RenderRays(gl, random, s);
      }
    }
    if (FElements.Contains(TFlareElement::feRing)) {
      // The ring's middle line is at 0.6 s, and the colour fades from there to the glow's outer
      // colour on both sides. For s = 150, w is 10 and the radii are 84, 90 and 96 before the
      // squeeze.
      const float w = s / 15.0f;
      float c0 = 0.6f, s0 = 0.0f;
      gl.Begin(gl::QUADS);
      for (std::size_t i = 0; i < FSinRes.size(); ++i) {
        const float c1 = 0.6f * FCosRes[i], s1 = 0.6f * FSqueeze * FSinRes[i];
        FlareColor(gl, FGlowGradient.ToColor());
        gl.Vertex3f(c0 * (s - w), s0 * (s - w), 0.0f);
        FlareColor(gl, FRingGradient.FromColor());
        gl.Vertex3f(c0 * s, s0 * s, 0.0f);
        gl.Vertex3f(c1 * s, s1 * s, 0.0f);
        FlareColor(gl, FGlowGradient.ToColor());
        gl.Vertex3f(c1 * (s - w), s1 * (s - w), 0.0f);

        FlareColor(gl, FRingGradient.FromColor());
        gl.Vertex3f(c0 * s, s0 * s, 0.0f);
        FlareColor(gl, FGlowGradient.ToColor());
        gl.Vertex3f(c0 * (s + w), s0 * (s + w), 0.0f);
        gl.Vertex3f(c1 * (s + w), s1 * (s + w), 0.0f);
        FlareColor(gl, FRingGradient.FromColor());
        gl.Vertex3f(c1 * s, s1 * s, 0.0f);
        // Each segment starts where the last one ended. The first table angle is 0, the same as
        // the starting values, so the first segment has no width.
        c0 = c1;
        s0 = s1;
      }
      gl.End();
    }
    // Back to the bare projection: the secondaries place themselves.
    const TGLMatrixf projection = FlarePixelProjection(rci.buffer->Width(), rci.buffer->Height());
    gl.LoadMatrixf(projection.data());
  }
  if (FElements.Contains(TFlareElement::feSecondaries)) {
    for (int i = 1; i <= FNumSecs; ++i) {
      // The factor a lies between -1 and 1 and puts each secondary on the line through the flare
      // and the middle of the view. With cx = 200, a = -0.5 gives -100, across the middle, and a =
      // 0.5 gives 80, on the flare's side.
      const float a = 2.0f * random.Next() - 1.0f;
      const float px = a < 0.0f ? cx * a : cx * 0.8f * a;
      const float py = a < 0.0f ? cy * a : cy * 0.8f * a;
      const TGLFlareGradient& gradient = (i % 3 == 0) ? FGlowGradient : FSecondariesGradient;
      // The radius runs from 0.025 s to just under 0.275 s.
      const float r = (random.Next() + 0.1f) * s * 0.25f;
      gl.Begin(gl::TRIANGLE_FAN);
      FlareColor(gl, gradient.FromColor());
      gl.Vertex3f(px, py, 0.0f);
      FlareColor(gl, gradient.ToColor());
      for (std::size_t j = 0; j < FSinRes.size(); ++j) gl.Vertex3f(px + r * FCosRes[j], py + r * FSinRes[j], 0.0f);
      gl.End();
    }
  }
  gl.DepthMask(true);
  gl.PopAttrib();
}

void TLensFlare_::PreRender(TRenderContextInfo& rci) {
  if (rci.buffer == nullptr) return;
  IGLFacade& gl = *rci.GL;
  // A texture already made for this context is kept, so the capture is not repeated on each call.
  if (FTexRays.Of(gl)) return;
  const int width = rci.buffer->Width(), height = rci.buffer->Height();
  GLint maxSize = 0;
  gl.GetIntegerv(gl::MAX_TEXTURE_SIZE, &maxSize);
  // Finds a power of two of at least 1.5 times FSize, then limits it to what the context allows.
  // FSize 40 stays at 64, while FSize 50 goes from 64 to 128 because 64 is below 75.
  int t = 1;
  while (t < FSize && t < (1 << 24)) t *= 2;
  if (double(t) < 1.5 * double(FSize)) t *= 2;
  t = std::min(t, int(maxSize));
  // The rays are drawn into the frame buffer first: a texture larger than the viewport cannot be
  // filled, and the rays stay lines.
  if (t <= 0 || t + 4 > width || t + 4 > height) return;

  gl.MatrixMode(gl::PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.Ortho(0.0, double(width), 0.0, double(height), -1.0, 1.0);
  gl.MatrixMode(gl::MODELVIEW);
  gl.PushMatrix();
  gl.LoadIdentity();
  SetupFlareState(rci);
  const float edge = float(t + 4);
  // Blending is off for this quad so that it replaces the old pixels with transparent black; under
  // the additive blend it would change nothing.
  gl.Disable(gl::BLEND);
  gl.Begin(gl::QUADS);
  gl.Color4f(0.0f, 0.0f, 0.0f, 0.0f);
  gl.Vertex3f(0.0f, 0.0f, 0.0f);
  gl.Vertex3f(edge, 0.0f, 0.0f);
  gl.Vertex3f(edge, edge, 0.0f);
  gl.Vertex3f(0.0f, edge, 0.0f);
  gl.End();
  gl.Enable(gl::BLEND);
  // The centre is half the texture plus a 2-pixel margin, matching the copy below, which starts at
  // (2, 2).
  gl.Translatef(float(t) / 2.0f + 2.0f, float(t) / 2.0f + 2.0f, 0.0f);
  TFlareRandom random(FSeed);
  RenderRays(gl, random, float(t) / 2.0f);

  GLuint name = 0;
  gl.GenTextures(1, &name);
  // If no name was given, FTexRays stays as it was and DrawFlare goes on drawing lines.
  if (name != 0) {
    const bool edgeClamp =
        gl.IsExtensionSupported(gl::EXT_texture_edge_clamp) || gl.IsExtensionSupported(gl::SGIS_texture_edge_clamp);
    // Clamping to the edge keeps linear filtering from mixing the border colour into the outermost
    // texels.
    const GLint wrap = GLint(edgeClamp ? gl::CLAMP_TO_EDGE : gl::CLAMP);
    gl.BindTexture(gl::TEXTURE_2D, name);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, GLint(gl::LINEAR));
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, GLint(gl::LINEAR));
    gl.CopyTexImage2D(gl::TEXTURE_2D, 0, gl::RGBA, 2, 2, t, t);
    gl.BindTexture(gl::TEXTURE_2D, 0);
    FTexRays = {name, &gl};
  }
  gl.DepthMask(true);
  gl.PopAttrib();
  gl.MatrixMode(gl::PROJECTION);
  gl.PopMatrix();
  gl.MatrixMode(gl::MODELVIEW);
  gl.PopMatrix();
}

TLensFlare_* AddLensflare(TCAD_EntityList& aList, std::uint8_t Visibility_, const TPoint3D& P1_) {
  std::int16_t colIndex = 0;
  std::int32_t layerID = 0, linetypeID = 0;
  std::string handle;
  aList.GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
  // Visibility is a byte where 0 means visible, hence the comparison. The list takes over
  // ownership, and the returned pointer is for access only.
  auto flare = std::make_unique<TLensFlare_>(Visibility_ == 0, P1_, colIndex, layerID, linetypeID, &aList,
                                             EntityKindLensFlare, handle);
  return static_cast<TLensFlare_*>(aList.AddEntity(std::move(flare)));
}

void RegisterLensFlareEntities(TCADEntityRegistry& aRegistry) {
  aRegistry.Register(EntityKindLensFlare, "TLensFlare_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    // The new flare sits at the origin with colour, layer and line type index 0; whoever creates
    // one through the registry has to set the real values.
    return std::make_unique<TLensFlare_>(true, ZeroPoint3D, 0, 0, 0, aList);
  });
}

}  // namespace korvant
