#pragma once
// The light entity: an OpenGL light in the drawing. It owns its light source, mirrors its
// properties onto it and registers it with the view through the document, so the light shines on
// the view while the entity lives. It draws nothing, has no extents and is never picked.

#include <cstdint>
#include <memory>
#include <string>

#include "cad/GLSceneNodes.h"
#include "cad/entities/CADEntity.h"
#include "core/ValueTypes.h"

namespace korvant {

class TCADEntityRegistry;

class TLight_ : public TCAD_Entity {
 public:
  // Direction is accepted and not used; the spot's direction is ASpotDirection.
  TLight_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Direction, const TPoint3D& P1_, bool AShining,
          float ALinearAttenuation, float AQuadraticAttenuation, float ASpotCutOff, float ASpotExponent,
          float AConstAttenuation, TColor ASpecular, TColor ADiffuse, TColor AAmbient, TLightStyle ALightStyle,
          const TPoint3D& ASpotDirection, std::int16_t ColIndex_, std::int32_t LayerID_, std::int32_t LinetypeID_,
          TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const std::string& Entityhandle_);
  // Leaves the view's lights, then frees the source.
  ~TLight_() override;

  std::string ClassName() const override { return "TLight_"; }

  bool Shining() const { return FShining; }
  void SetShining(bool aValue) { Store(FShining, aValue); }
  float LinearAttenuation() const { return FLinearAttenuation; }
  void SetLinearAttenuation(float aValue) { Store(FLinearAttenuation, aValue); }
  float QuadraticAttenuation() const { return FQuadraticAttenuation; }
  void SetQuadraticAttenuation(float aValue) { Store(FQuadraticAttenuation, aValue); }
  float SpotCutOff() const { return FSpotCutOff; }
  void SetSpotCutOff(float aValue) { Store(FSpotCutOff, aValue); }
  float SpotExponent() const { return FSpotExponent; }
  void SetSpotExponent(float aValue) { Store(FSpotExponent, aValue); }
  float ConstAttenuation() const { return FConstAttenuation; }
  void SetConstAttenuation(float aValue) { Store(FConstAttenuation, aValue); }
  TColor Specular() const { return FSpecular; }
  void SetSpecular(TColor aValue) { Store(FSpecular, aValue); }
  TColor Diffuse() const { return FDiffuse; }
  void SetDiffuse(TColor aValue) { Store(FDiffuse, aValue); }
  TColor Ambient() const { return FAmbient; }
  void SetAmbient(TColor aValue) { Store(FAmbient, aValue); }
  TLightStyle LightStyle() const { return FLightStyle; }
  void SetLightStyle(TLightStyle aValue) { Store(FLightStyle, aValue); }
  const TPoint3D& SpotDirection() const { return FSpotDirection; }
  void SetSpotDirection(const TPoint3D& aValue);
  const TPoint3D& P1() const { return FP1; }
  void SetP1(const TPoint3D& aValue);
  // The light source the view is lit with (owned by the entity).
  const TGLLightSource& LightSource() const { return *FLightSource; }

  // Copies the entity's state onto its light source.
  void NotifyChangeL(const void* aSender);

  void BuildList(TRenderContextInfo&, const TParentDrawStates&) override {}
  // Leaves the extents dirty: zooming to the drawing ignores lights.
  void RebuildExtents() override {}
  void Assign(const TGLQJXSceneObject& aSource) override;
  void ClosestVertex(const TPoint&, const TFangContextInfo&, TFangResult&) override {}
  bool IsInsideRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return false; }
  bool Is_Point_Inside_Object3D(const TPoint&, const TFangContextInfo&) override { return false; }
  bool IsTouchRect3D(const TFangContextInfo&, const TPoint&, const TPoint&) override { return false; }
  int SortOrder() const override { return 13; }

 private:
  template <class T>
  void Store(T& aField, T aValue) {
    if (aField == aValue) return;
    aField = aValue;
    NotifyChangeL(this);
    NotifyEntityDataChange(this);
  }

  std::unique_ptr<TGLLightSource> FLightSource;
  bool FShining;
  float FLinearAttenuation;
  float FQuadraticAttenuation;
  float FSpotCutOff;
  float FSpotExponent;
  float FConstAttenuation;
  TColor FSpecular;
  TColor FDiffuse;
  TColor FAmbient;
  TLightStyle FLightStyle;
  TPoint3D FSpotDirection;
  TPoint3D FP1;
  // The document the source was registered with.
  ICADDocument* FRegisteredWith = nullptr;
};

// A light with the document's current colour, layer, line type and handle; visibility 0 = visible.
TLight_* AddLight(TCAD_EntityList& aList, std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                  const TPoint3D& P1_, bool AShining, float ALinearAttenuation, float AQuadraticAttenuation,
                  float ASpotCutOff, float ASpotExponent, float AConstAttenuation, TColor ASpecular, TColor ADiffuse,
                  TColor AAmbient, TLightStyle ALightStyle, const TPoint3D& ASpotDirection);

// Registers the light (kind 26, load only).
void RegisterLightEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
