#pragma once
// The rigid anchor plate under a normal force and bending about both axes: plate and anchors
// form one transformed section (concrete with its own area, each anchor with its steel area times
// Es/Eb). The stresses form a plane over the plate; the concrete takes compression only, so the
// cracked section is reduced to the compressed part plus the anchors and the plane is solved
// again until the anchor forces settle.
// Units are the caller's with one fixed relation: a moment is 100 times force × length (lengths
// in cm, forces in kN, moments in kNm give stresses in kN/cm² and anchor forces in kN).

#include <vector>

#include "core/CADPoints.h"
#include "core/Polygon2D.h"

namespace korvant {

struct TDuebelrec {
  TPoint2D Position;
  double Kraft = 0;        // tension positive
  double Durchmesser = 0;  // gives the steel area
  double Flaeche = 0;      // transformed area (steel area × Es/Eb)
};
using TDuebelreclist = std::vector<TDuebelrec>;

// Zustand1: the whole effective outline acts (uncracked); Zustand2: the compression zone only.
enum class TZustand { Zustand1, Zustand2 };

// Why the last iterate found no solution.
enum class TAPFehler {
  Keiner,            // solved
  KeinQuerschnitt,   // neither a bearing area nor an anchor
  KeineSteifigkeit,  // a moment about an axis the section has no stiffness about
  KeineKonvergenz    // the compression zone did not settle within the passes
};

class TAP {
 public:
  TAP();

  void AddPoint(double x, double y);
  void ClearPoints();
  void AddDuebel(double Posx, double Posy, double Durchmesser);
  void ClearDuebel();
  int DuebelCount() const { return static_cast<int>(FDuebelreclist.size()); }

  double N() const { return FN; }
  double My() const { return FMy; }
  double Mz() const { return FMz; }
  void SetN(double aValue);
  void SetMy(double aValue);
  void SetMz(double aValue);
  double EsdurchEb() const { return FEsEb; }
  void SetEsdurchEb(double aValue) { FEsEb = aValue; }
  int Kreissegmente() const { return FKreisSegmente; }
  // Clamped to 3 … 128.
  void SetKreissegmente(int aValue);
  const TPoint2D& Exzentizitaet_cm() const { return FExzentizitaet; }
  void SetExzentizitaet_cm(const TPoint2D& aValue);
  const TGerade& Nulllinie() const { return FNulllinie; }
  const TDblRect& Auflageflaeche() const { return FAuflageflaeche; }
  void SetAuflageflaeche(const TDblRect& aValue) { FAuflageflaeche = aValue; }
  bool DuebelCanDruck() const { return FDuebelCanDruck; }
  void SetDuebelCanDruck(bool aValue) { FDuebelCanDruck = aValue; }

  // 0 = solved, -1 = no solution; the anchor forces are written from the last plane either way.
  int iterate(TZustand Zustand);
  // The reason of the last iterate's −1; Keiner after a solution.
  TAPFehler Fehler() const { return FFehler; }
  // 0 for an anchor in compression when IgnorePressure.
  double Duebelkraft(int i, bool IgnorePressure) const;
  double PlattenSpannung(double x, double y) const { return FNulllinie.Value(x, y); }
  // The plate outline (without holes) cut to the compressed part and clipped to the bearing area.
  void PlattenInPoints(TPolygon& aTarget) const;
  // The largest compression (most negative stress) over the compressed outline; 0 when none.
  double GetMaxSigmaB() const;
  // Σ anchor forces − N: the force the concrete takes.
  double GetresD() const;
  bool HasSchwerpunktDruck(TPoint2D& SDruck);
  bool HasSchwerpunktDruck(TPoint2D& SDruck, double& aKraft);
  bool HasSchwerpunktSog(TPoint2D& SSog);
  bool HasSchwerpunktSog(TPoint2D& SSog, double& aKraft);
  TPoint3D DruckSchwerpunkt();
  // Distance between the compression and the tension resultant; 0 when either is missing.
  double InnererHebel();
  // The ends of the neutral line on the plate (smallest and largest vertex of zero stress).
  bool NulllinienPunkte(TPoint2D& aP1, TPoint2D& aP2) const;

  const TDuebelreclist& Duebelreclist() const { return FDuebelreclist; }
  const TPolygon& AllPoints() const { return FAllPoints; }
  const TPolygon& InPoints() const { return FInPoints; }

 private:
  void ResetSolution();
  void CalcDuebelFlaechen();
  void CalcDuebelQuerschnitt(bool aAlle);
  void CalcAllPoints();
  // The plate outline counter-clockwise, so the holes subtract and the centroid is defined.
  TPolygon OrientedPlate() const;
  // Sets FFehler when the section cannot carry the loads.
  bool CalcNulllinie(const TPolygon& P);
  void CalcDuebelKraefte();
  double MaxKraftAenderung(std::vector<double>& aPrev) const;
  bool Resultante(bool aDruck, TPoint2D& aPoint, double& aKraft);

  double FN = 0;
  double FMy = 0;
  double FMz = 0;
  double FEsEb = 7.0;
  int FKreisSegmente = 32;
  TPoint2D FExzentizitaet;
  TGerade FNulllinie;
  TAPFehler FFehler = TAPFehler::Keiner;
  TPolygon FPlattenPoints;
  TPolygon FAllPoints;
  TPolygon FInPoints;
  TDuebelreclist FDuebelreclist;
  TDblRect FAuflageflaeche;
  bool FDuebelCanDruck = true;
  TPoint2D FDuebelS;
  double FDuebelFlaeche = 0;
  double FDuebelIx = 0;
  double FDuebelIy = 0;
  double FDuebelIxy = 0;
};

}  // namespace korvant
