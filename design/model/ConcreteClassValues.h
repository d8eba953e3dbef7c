#pragma once
// Values of a concrete strength class that follow from its cylinder strength f_ck (N/mm²) by
// EN 1992-1-1 Table 3.1: the parabola-rectangle law and the tensile strengths. Up to C50/60 the
// law is the familiar 2.0 / 3.5 per mille with n = 2; above, the strains and the exponent fall.

namespace korvant {

class TConcreteClassValues {
 public:
  TConcreteClassValues() = delete;

  // Strain at which the parabola reaches f_cd, a positive magnitude (not per mille).
  static double epsilonc2(double afck);
  // Ultimate compressive strain, a positive magnitude.
  static double epsiloncu2(double afck);
  // Exponent of the parabola.
  static double n(double afck);
  // Mean tensile strength, N/mm².
  static double fctm(double afck);
  // Design tensile strength for bond, N/mm²: 0.7 f_ctm / gamma_c, with f_ctk,0.05 held at the
  // C60/75 value for the higher classes (the bond strength of EN 1992-1-1 8.4.2(2)).
  static double fctdBond(double afck, double aGammaC);
};

}  // namespace korvant
