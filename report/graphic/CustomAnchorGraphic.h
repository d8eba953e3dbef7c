#pragma once
// The graphic of an anchored connection: a fixture standing on a base member with a joint
// between them. It draws reinforcement bars and bar chains, the dashed coordinate lines, the base
// member with its real and cut edges and the standard dimensions; a click on a dimension opens
// the edit box, on a load arrow flips the load's sign, on a base edge switches it between a real
// edge and a cut, and every change goes out as its change tag.

#include <memory>

#include "report/graphic/GraphicInputs.h"
#include "report/graphic/KorvantGraphic.h"

namespace korvant {

class TCustomAnchorGraphic : public TKorvantGraphic {
 public:
  TCustomAnchorGraphic(std::unique_ptr<IViewHost> aHost, IGraphicInputSource& aInputs);
  ~TCustomAnchorGraphic() override;

  void NotifyChange(std::int32_t aTag) override;
  // The editors of fixture/base/joint parameters and of loads (recording until the editor
  // framework supplies them).
  IGraphicEditor& Editor() { return *FEditor; }
  IGraphicEditor& EditorLoad() { return *FEditorLoad; }
  void SetEditors(std::unique_ptr<IGraphicEditor> aEditor, std::unique_ptr<IGraphicEditor> aEditorLoad);

  // ---- values of the current position (mm) ----
  virtual std::string GetConcreteMaterial() const { return "Concrete"; }
  virtual double GetBaseTop() const;
  virtual double GetFixtureBottom() const { return 0.0; }
  virtual double GetFixtureTop() const;
  // The base outline at z, each x and y clamped to -1250 … 1250.
  TPointList GetBaseOutline(double aZ) const;

 protected:
  void ConstructionClicked(TUniversalCADObject* aConstruction) override;
  void GetConstructionHint(TUniversalCADObject* aConstruction, std::string& aText) override;

  // A straight bar (a capped cylinder); nullptr for equal points or a diameter not above 0.
  TCircle_* NewBar(const TPoint3D& P1, const TPoint3D& P2, double aDiameter, int aColor);
  // A bar bent about the axis around the centre (world coordinates) from the start to the end
  // angle (degrees, in the axis's own coordinates); nullptr for equal angles, a diameter not above
  // 0 or a zero axis.
  TRoundArrow_* NewBarBend(const TPoint3D& aAxis, const TPoint3D& aCentre, double aMandrelDiameter,
                           double aStartAngle, double aEndAngle, double aDiameter, int aColor);
  // A bar bent around the points (outside them for counter-clockwise points about +Z).
  void NewBarChain(const TPoint3D& aAxis, const TPointList& aPoints, double aMandrelDiameter, double aDiameter,
                   bool aClosed, int aColor);
  // A load arrow (construction "Direction") and its signed value (construction "Value"), both with
  // the load's change tag: a force 72 … 216 mm from the origin along the direction, pointing away
  // for a positive and towards the origin for a negative value (also -0); a moment a curved arrow
  // about the direction. The offset moves arrow and text sideways.
  void NewForceArrow(std::int32_t aSortOrder, const TForceRecord& aForce, const TPoint3D& aDirection,
                     const TPoint3D& aOrigin, double aOffset, int aColor);
  void NewMomentArrow(std::int32_t aSortOrder, const TMomentRecord& aMoment, const TPoint3D& aDirection,
                      const TPoint3D& aOrigin, double aOffset, int aColor);
  // The largest x and y of the base outline at z = 0 (zero without an outline).
  TPoint3D GetBaseOutlineMax() const;
  void NewAxisLines(double aZ);
  void BuildBase();
  void BuildBaseDimensions();

  TGraphicInputs FIn;
  IGraphicInputSource& FInputs;

 private:
  std::unique_ptr<IGraphicEditor> FEditor;
  std::unique_ptr<IGraphicEditor> FEditorLoad;
};

}  // namespace korvant
