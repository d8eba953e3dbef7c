#pragma once
// The mechanical anchor designed to EN 1992-4 with its displacements, splitting data, reduced
// minimums, formula texts and temperature ranges, and the seismic, fatigue and fire data
// records it refers to. The records and ranges belong to the mappers that read them.

#include <cstdint>
#include <string>

#include "catalog/CustomDuebelEN1992_4.h"
#include "catalog/DuebelBaseClasses.h"

namespace korvant {

// Seismic data of the mechanical anchor; the texts are formulas in the embedment depth.
class TSeismicEN1992_4Mechanical : public TSeismicBetonEC {
 public:
  void Assign(const TDBObject& aSource) override;

  // Seismic pull-out resistance; the _72_120 texts serve the higher temperature range.
  std::string NRkp0Seis_C1;
  std::string NRkp0Seis_C1_72_120;
  std::string NRkp0Seis_C2;
  std::string NRkp0Seis_C2_72_120;
  bool IsPsiCAbweichung_C1 = false;
  bool IsPsiCAbweichung_C2 = false;
  // Seismic displacements for damage limitation and the ultimate limit state.
  std::string DeltaNSeis_C2;
  std::string DeltaNSeis_C2_ULS;
  std::string DeltaVSeis_C2;
  std::string DeltaVSeis_C2_ULS;
  double GammaMsNSeis_C1 = 0;
  double GammaMsVSeis_C1 = 0;
  double GammaMcpSeis_C1 = 0;
  double K8_Seis_C1 = 0;
  bool HasDivergentDelta = false;
  // Values that replace the formula texts above when the Has... flags say so.
  double DivergentDeltaNSeis = 0;
  double DivergentDeltaNSeis_ULS = 0;
  double DivergentDeltaVSeis = 0;
  double DivergentDeltaVSeis_ULS = 0;
  double DivergentVrks0Seis_C2 = 0;
  bool HasDivergentVrks = false;
  std::string VRks0Seis_C1;
  std::string VRks0Seis_C2;
};

// Fatigue data of the mechanical anchor.
class TDynamicEN1992_4Mechanical : public TDBObject {
 public:
  void Assign(const TDBObject& aSource) override;

  double df = 0;
  double tfix_min = 0;
  double cmin = 0;
  double smin = 0;
  double DeltaNRks0Inf = 0;
  double GammaMsNfat = 0;
  double Factor_DeltaNRkc0 = 0;
  double Factor_DeltaNRksp0 = 0;
  double Factor_DeltaNRkcb0 = 0;
  double GammaMcNfat = 0;
  double PsiFN = 0;
  double DeltaVRks0Inf = 0;
  double GammaMsVFat = 0;
  double Factor_DeltaVRkcp0 = 0;
  double Factor_DeltaVRkc0 = 0;
  double GammaMcVfat = 0;
  double PsiFV = 0;
  double alphas = 0;
  double Alphac = 0;
};

// Fire data: characteristic resistances for 30, 60, 90 and 120 minutes.
class TBrandbeanspruchungEC : public TDBObject {
 public:
  void Assign(const TDBObject& aSource) override;

  double Nrksfi30 = 0;
  double Nrksfi120 = 0;
  double Nrksfi90 = 0;
  double Nrksfi60 = 0;
  double Nrkpfi120 = 0;
  double Nrkpfi90 = 0;
  double Nrkpfi30 = 0;
  double Nrkpfi60 = 0;
  double scrnfi = 0;
  double ccrnfi = 0;
  double Nrkcfi30 = 0;
  double Nrkcfi60 = 0;
  double Nrkcfi120 = 0;
  double Nrkcfi90 = 0;
  double Vrksfi120 = 0;
  double Vrksfi90 = 0;
  double Vrksfi30 = 0;
  double Vrksfi60 = 0;
  double Mrks0fi120 = 0;
  double Mrks0fi90 = 0;
  double Mrks0fi30 = 0;
  double Mrks0fi60 = 0;
  std::int32_t cminfi = 0;
  double sminfi = 0;
};

class TDuebel_EN1992_4Mechanical : public TCustomDuebelEN1992_4 {
 public:
  // Copies the anchor's data; records and temperature ranges are shared with the source.
  void Assign(const TDBObject& aSource) override;
  TVerfahrenSelect GetVerfahren() const override { return TVerfahrenSelect::veEN1992_4Mechanisch; }
  std::string GetVerfahrenAsString() const override { return "EN 1992-4"; }
  // False without seismic data.
  bool GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType aErdbebentyp) const override;
  TBohrverfahrenTypeSet GetSeismicBohrverfahren() const override;
  const TCustomTemperaturbereich* GetTemperaturbereich(double aKurzzeit) const override;
  // The anchor's own formula for ψc when it has one, else the table of the concrete classes.
  // A formula that does not give a finite number is an error of the catalogue data.
  double GetPsiBetonfck(double afck) const override;

  TSeismicEN1992_4Mechanical* Seismic = nullptr;
  TBrandbeanspruchungEC* Brandbeanspruchung = nullptr;
  TDynamicEN1992_4Mechanical* Fatique = nullptr;
  // The catalogue's strengths of the anchor. Getfuk/Getfyk keep the strength-class values.
  double fyk = 0;
  double fuk = 0;
  TTemperaturbereichEN1992_4MechanicalList& Temperaturbereiche() { return FTemperaturbereiche; }
  const TTemperaturbereichEN1992_4MechanicalList& Temperaturbereiche() const {
    return FTemperaturbereiche;
  }
  double N_Verschiebung = 0;
  double Delta_N_0 = 0;
  double Delta_N_unendlich = 0;
  double Gamma2_N = 0;
  double V_Verschiebung = 0;
  double Delta_V_0 = 0;
  double Delta_V_unendlich = 0;
  double Gamma2_V = 0;
  // Formula texts.
  std::string scrn;
  std::string ccrn;
  std::string mind;
  double GammaMc_Wassergefuellt = 0;
  double GammaMsp_Wassergefuellt = 0;
  double GammaMp_Wassergefuellt = 0;
  std::string lf;
  bool IsAbweichungSpaltenW_FAZ = false;
  double NRksp0_Fall1 = 0;
  double NRksp0_Fall2 = 0;
  double NRksp0_Mindest = 0;
  std::string ScrSp_Fall2;
  std::string CcrSp_Fall2;
  double ScrSp_Mindest_Fall1 = 0;
  double CcrSp_Mindest_Fall1 = 0;
  double ScrSp_Mindest_Fall2 = 0;
  double CcrSp_Mindest_Fall2 = 0;
  double mindred = 0;
  double cminred = 0;
  double sminRandred = 0;
  double sminred = 0;
  double cminRandred = 0;
  std::string Bohrlochtiefe;
  bool HasVariableVerankerungstiefe = false;
  std::string Asp;
  std::string hsp;
  double E_s = 200000;
  // Formula for ψc in fck; empty when the table of the concrete classes applies.
  std::string Psi_c;
  bool ErhoehtesDfZulaessig = false;
  bool IsAbweichungSpaltenW_VIZ = false;

 private:
  TTemperaturbereichEN1992_4MechanicalList FTemperaturbereiche;
};

}  // namespace korvant
