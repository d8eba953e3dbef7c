/*
 * Mirrors a light entity's fields onto the light source it owns. The constructor creates the
 * source, registers it with the document and then fills it; from then on every setter changes its
 * field first and calls NotifyChangeL, which copies the whole state across. The destructor takes
 * the source out of the same document before the memory goes. AddLight and the registry entry both
 * create entities of kind 26, one from given values and one from fixed defaults.
 */
#include "cad/entities/solids/CADLight.h"

#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/solids/SolidsSupport.h"
#include "core/WinColors.h"

namespace korvant {

namespace {

// ColorToRGB comes first because a TColor may name a system colour, whose low bytes are not
// channels. Each channel is scaled from 0 … 255 to 0 … 1, so 128 becomes about 0.502, and alpha is
// fixed at 1.
TVectorf LightColor(TColor aColor) {
  const TColor rgb = ColorToRGB(aColor);
  return {static_cast<float>(ColorRed(rgb)) / 255.0f, static_cast<float>(ColorGreen(rgb)) / 255.0f,
          static_cast<float>(ColorBlue(rgb)) / 255.0f, 1.0f};
}

}  // namespace

TLight_::TLight_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& /*Direction*/, const TPoint3D& P1_,
                 bool AShining, float ALinearAttenuation, float AQuadraticAttenuation, float ASpotCutOff,
                 float ASpotExponent, float AConstAttenuation, TColor ASpecular, TColor ADiffuse, TColor AAmbient,
                 TLightStyle ALightStyle, const TPoint3D& ASpotDirection, std::int16_t ColIndex_,
                 std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
                 std::uint8_t EntityKind_, const std::string& Entityhandle_)
    : TCAD_Entity(LW, LTS, Visi, UnitZ3D, ColIndex_, LayerID_, LinetypeID_, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle_),
      FLightSource(std::make_unique<TGLLightSource>()),
      FShining(AShining),
      FLinearAttenuation(ALinearAttenuation),
      FQuadraticAttenuation(AQuadraticAttenuation),
      FSpotCutOff(ASpotCutOff),
      FSpotExponent(ASpotExponent),
      FConstAttenuation(AConstAttenuation),
      FSpecular(ASpecular),
      FDiffuse(ADiffuse),
      FAmbient(AAmbient),
      FLightStyle(ALightStyle),
      FSpotDirection(ASpotDirection),
      FP1(P1_) {
  // Remembered so that the destructor leaves the very document joined here without asking
  // Document() again. Without a document the source is still created and filled, but registered
  // nowhere.
  FRegisteredWith = Document();
  if (FRegisteredWith != nullptr) FRegisteredWith->AddLightSource(*FLightSource);
  NotifyChangeL(this);
}

TLight_::~TLight_() {
  // Runs before the members are destroyed, so the source still exists while it is being removed.
  // The stored pointer owns nothing: the document has to outlive its lights.
  if (FRegisteredWith != nullptr) FRegisteredWith->RemoveLightSource(*FLightSource);
}

void TLight_::SetSpotDirection(const TPoint3D& aValue) {
  if (solids::SameCorner(aValue, FSpotDirection)) return;
  FSpotDirection = aValue;
  // The source is brought up to date before the data change is announced, so whoever reacts to the
  // notice finds the new direction in it.
  NotifyChangeL(this);
  NotifyEntityDataChange(this);
}

void TLight_::SetP1(const TPoint3D& aValue) {
  if (solids::SameCorner(aValue, FP1)) return;
  FP1 = aValue;
  NotifyChange(this);
  NotifyChangeL(this);
  NotifyEntityDataChange(this);
}

// Copies everything on each call instead of tracking which field changed, so calling it again does
// no harm. The sender is ignored.
void TLight_::NotifyChangeL(const void*) {
  TGLLightSource& light = *FLightSource;
  light.Shining = FShining;
  light.Visible = Visibility();
  // The fourth component 1 marks a position in OpenGL's homogeneous coordinates; 0 would mean a
  // direction, a light infinitely far away.
  const TVectorf position{static_cast<float>(FP1.x), static_cast<float>(FP1.y), static_cast<float>(FP1.z), 1.0f};
  if (light.Position != position) light.Position = position;
  light.LinearAttenuation = FLinearAttenuation;
  light.QuadraticAttenuation = FQuadraticAttenuation;
  light.SpotCutOff = FSpotCutOff;
  light.SpotExponent = FSpotExponent;
  light.ConstAttenuation = FConstAttenuation;
  light.Specular = LightColor(FSpecular);
  light.Diffuse = LightColor(FDiffuse);
  light.Ambient = LightColor(FAmbient);
  light.LightStyle = FLightStyle;
  light.SpotDirection = {static_cast<float>(FSpotDirection.x), static_cast<float>(FSpotDirection.y),
                         static_cast<float>(FSpotDirection.z)};
}

// The source object and the document registration are not copied: each light keeps its own. The
// fields are written directly, so the light source is refreshed once at the end and not once per
// field. From an object of another class just the base state is taken.
void TLight_::Assign(const TGLQJXSceneObject& aSource) {
  TCAD_Entity::Assign(aSource);
  if (const auto* source = dynamic_cast<const TLight_*>(&aSource)) {
    FShining = source->FShining;
    FLinearAttenuation = source->FLinearAttenuation;
    FQuadraticAttenuation = source->FQuadraticAttenuation;
    FSpotCutOff = source->FSpotCutOff;
    FSpotExponent = source->FSpotExponent;
    FConstAttenuation = source->FConstAttenuation;
    FSpecular = source->FSpecular;
    FDiffuse = source->FDiffuse;
    FAmbient = source->FAmbient;
    FLightStyle = source->FLightStyle;
    FSpotDirection = source->FSpotDirection;
    FP1 = source->FP1;
    NotifyChangeL(this);
  }
}

TLight_* AddLight(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                  const TPoint3D& P1_, bool AShining, float ALinearAttenuation, float AQuadraticAttenuation,
                  float ASpotCutOff, float ASpotExponent, float AConstAttenuation, TColor ASpecular, TColor ADiffuse,
                  TColor AAmbient, TLightStyle ALightStyle, const TPoint3D& ASpotDirection) {
  const solids::TBuilderValues v(aList);
  // The list receives ownership, and the returned pointer is for access only. The kind 26 has to
  // agree with the one in RegisterLightEntities.
  return static_cast<TLight_*>(aList.AddEntity(std::make_unique<TLight_>(
      LW, LineTypeScale, Visibility_ == 0, UnitZ3D, P1_, AShining, ALinearAttenuation, AQuadraticAttenuation,
      ASpotCutOff, ASpotExponent, AConstAttenuation, ASpecular, ADiffuse, AAmbient, ALightStyle, ASpotDirection,
      v.ColIndex, v.LayerID, v.LinetypeID, &aList, 26, v.Handle)));
}

void RegisterLightEntities(TCADEntityRegistry& aRegistry) {
  // Defaults for a light about to be loaded: white diffuse, at the origin, pointing down the Z
  // axis. Constant attenuation 1 with linear and quadratic 0 gives the OpenGL factor 1 / (1 + 0 +
  // 0) = 1, no fading with distance, and a cut-off of 180 is OpenGL's value for no spot cone.
  aRegistry.Register(26, "TLight_", TEntityCreation::ecLoadOnly, [](TCAD_EntityList* aList) {
    return std::make_unique<TLight_>(1, 1.0, true, UnitZ3D, ZeroPoint3D, true, 0.0f, 0.0f, 180.0f, 0.0f, 1.0f, clBlack,
                                     clWhite, clBlack, TLightStyle::lsOmni, TPoint3D{0.0, 0.0, -1.0}, 0, 0, 0, aList,
                                     26, "");
  });
}

}  // namespace korvant
