#pragma once
// The lens flare: a point entity that draws a camera lens flare in screen space where its point
// lies on the screen (glow, ring, streaks, rays and secondary flares along the line through the
// screen centre, blended additively), hidden behind the camera, off the screen or behind other
// geometry. The shapes drawn from random numbers come from a private generator seeded with Seed
// at every draw, so a flare looks the same in every frame.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/GLQJXObjects.h"
#include "cad/GLRenderPoint.h"
#include "cad/entities/CADPoint.h"
#include "core/EnumSet.h"

namespace korvant {

class TCAD_EntityList;
class TCADEntityRegistry;

inline constexpr std::uint8_t EntityKindLensFlare = 33;

enum class TFlareElement : std::uint8_t { feGlow, feRing, feStreaks, feRays, feSecondaries };
using TFlareElements = TSet<TFlareElement>;
inline constexpr TFlareElements AllFlareElements{TFlareElement::feGlow, TFlareElement::feRing, TFlareElement::feStreaks,
                                                 TFlareElement::feRays, TFlareElement::feSecondaries};

// Two colours of one part of the flare, owned by the gradient; a change of either reaches the
// gradient's owner.
class TGLFlareGradient : public TGLUpdateAbleObject {
 public:
  explicit TGLFlareGradient(IGLNotifyTarget* aOwner);
  TGLFlareGradient(IGLNotifyTarget* aOwner, const TVectorf& aFromColor, const TVectorf& aToColor);
  TGLFlareGradient(const TGLFlareGradient&) = delete;
  TGLFlareGradient& operator=(const TGLFlareGradient&) = delete;

  const TGLQJXColor& FromColor() const { return FFromColor; }
  const TGLQJXColor& ToColor() const { return FToColor; }
  TGLQJXColor& FromColor() { return FFromColor; }
  TGLQJXColor& ToColor() { return FToColor; }
  // Copies the colour into the owned one.
  void SetFromColor(const TGLQJXColor& aColor) { FFromColor.Assign(aColor); }
  void SetToColor(const TGLQJXColor& aColor) { FToColor.Assign(aColor); }
  // Copies both colours.
  void Assign(const TGLFlareGradient& aSource);

 private:
  TGLQJXColor FFromColor;
  TGLQJXColor FToColor;
};

// A GL name (texture or occlusion query) with the facade it was made in; that facade must outlive
// the name, as for every GL object of the entities.
struct TFlareGLName {
  GLuint Name = 0;
  IGLFacade* GL = nullptr;
  bool Of(const IGLFacade& aGL) const { return Name != 0 && GL == &aGL; }
};

class TLensFlare_ : public TPoint_ {
 public:
  TLensFlare_(bool Visibility_, const TPoint3D& Position_, std::int16_t ColIndex_, std::int32_t LayerID_,
              std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
              std::uint8_t EntityKind_ = EntityKindLensFlare, const std::string& Entityhandle_ = "");
  ~TLensFlare_() override;
  TLensFlare_(const TLensFlare_&) = delete;
  TLensFlare_& operator=(const TLensFlare_&) = delete;

  std::string ClassName() const override { return "TLensFlare_"; }

  int Size() const { return FSize; }
  void SetSize(int aValue);
  int Seed() const { return FSeed; }
  void SetSeed(int aValue);
  float Squeeze() const { return FSqueeze; }
  void SetSqueeze(float aValue);
  int NumStreaks() const { return FNumStreaks; }
  void SetNumStreaks(int aValue);
  float StreakWidth() const { return FStreakWidth; }
  void SetStreakWidth(float aValue);
  float StreakAngle() const { return FStreakAngle; }
  void SetStreakAngle(float aValue);
  int NumSecs() const { return FNumSecs; }
  void SetNumSecs(int aValue);
  int Resolution() const { return FResolution; }
  // Rebuilds the angle tables; at least 2 angles (a circle needs a start and an end).
  void SetResolution(int aValue);
  bool AutoZTest() const { return FAutoZTest; }
  void SetAutoZTest(bool aValue);
  TFlareElements Elements() const { return FElements; }
  void SetElements(TFlareElements aValue);
  bool Dynamic() const { return FDynamic; }
  void SetDynamic(bool aValue) { FDynamic = aValue; }
  // Whether the stored form needs the value (it differs from its default).
  bool StoredSqueeze() const { return FSqueeze != 1.0f; }
  bool StoredStreakWidth() const { return FStreakWidth != 2.0f; }

  const TGLFlareGradient& GlowGradient() const { return FGlowGradient; }
  void SetGlowGradient(const TGLFlareGradient& aValue);
  TGLFlareGradient& RingGradient() { return FRingGradient; }
  TGLFlareGradient& StreaksGradient() { return FStreaksGradient; }
  TGLFlareGradient& RaysGradient() { return FRaysGradient; }
  TGLFlareGradient& SecondariesGradient() { return FSecondariesGradient; }

  float FlareInstantaneousSize() const { return FCurrSize; }
  bool FlareIsNotOccluded() const { return FFlareIsNotOccluded; }
  // The pre-rendered rays texture; 0 until pre-rendered.
  GLuint RaysTexture() const { return FTexRays.Name; }

  // The render point whose callback pre-renders the rays texture (not owned; it tells the flare
  // when it goes). nullptr: the rays are drawn as lines.
  TGLRenderPoint* PreRenderPoint() const { return FPreRenderPoint; }
  void SetPreRenderPoint(TGLRenderPoint* aValue);
  // Draws the rays once into the frame buffer of rci's scene buffer and copies them into the
  // rays texture; nothing when the texture exists or there is no scene buffer.
  void PreRender(TRenderContextInfo& rci);

  void BuildList(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) override;

 private:
  // A private uniform generator on [0, 1), re-seeded at every draw.
  struct TFlareRandom {
    std::uint32_t State;
    explicit TFlareRandom(int aSeed) : State(static_cast<std::uint32_t>(aSeed)) {}
    float Next();
  };
  struct TScreenPlace {
    bool InFront = false;
    bool OnScreen = false;
    int X = 0, Y = 0;  // pixels, y down from the top row
  };
  TScreenPlace Place(const TGLSceneBuffer& aBuffer) const;
  // With Dynamic and query support: its last result, then a new query over the centre.
  void OcclusionTest(TRenderContextInfo& rci, float cx, float cy);
  void SetupFlareState(TRenderContextInfo& rci) const;
  void RenderRays(IGLFacade& gl, TFlareRandom& aRandom, float aSize) const;
  void DrawFlare(TRenderContextInfo& rci, float s, float cx, float cy);
  void ReleaseGLNames();

  int FSize = 50;
  float FDeltaTime = 0.0f;
  float FCurrSize = 0.0f;
  int FSeed = 1465;
  float FSqueeze = 1.0f;
  int FNumStreaks = 4;
  float FStreakWidth = 2.0f;
  float FStreakAngle = 0.0f;
  int FNumSecs = 8;
  int FResolution = 0;
  bool FAutoZTest = true;
  TFlareElements FElements = AllFlareElements;
  std::vector<float> FSin20Res, FCos20Res, FSinRes, FCosRes;
  TFlareGLName FTexRays;
  bool FFlareIsNotOccluded = true;
  TFlareGLName FOcclusionQuery;
  TGLFlareGradient FGlowGradient;
  TGLFlareGradient FRingGradient;
  TGLFlareGradient FStreaksGradient;
  TGLFlareGradient FRaysGradient;
  TGLFlareGradient FSecondariesGradient;
  bool FDynamic = false;
  TGLRenderPoint* FPreRenderPoint = nullptr;
};

// Adds a lens flare at P1_ to the list with the list's current colour, layer and line type; a
// visibility byte of 0 means visible.
TLensFlare_* AddLensflare(TCAD_EntityList& aList, std::uint8_t Visibility_, const TPoint3D& P1_);

void RegisterLensFlareEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
