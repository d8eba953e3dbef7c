#pragma once
// Per-anchor assessment rows: the admissible drilling-and-cleaning combinations with their
// partial factors, and the temperature ranges with the search for the governing range.

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/DBBaseLists.h"
#include "catalog/NamedArguments.h"
#include "core/FloatCompare.h"

namespace korvant {

// One admissible combination of drilling method and cleaning.
class TBohrverfahren_Reinigungstyp : public TDBObject {
 public:
  TBohrverfahrenType BohrverfahrenTyp = TBohrverfahrenType::bvtHammerbohren;
  TReinigungsType ReinigungsTyp = TReinigungsType::rtStandard;
  double Gamma_instN = 0;
  double Gamma_Mc = 0;
  double Gamma_Mp = 0;
  double Gamma_Msp = 0;
  // The same for a water-filled hole; 0 when the catalogue has none.
  double Gamma_instNWaterfilled = 0;
  double Gamma_McWaterfilled = 0;
  double Gamma_MpWaterfilled = 0;
  double Gamma_MspWaterfilled = 0;
};

// A temperature range of an anchor: the greatest short- and long-term temperature, °C.
class TCustomTemperaturbereich : public TDBObject {
 public:
  void Assign(const TDBObject& aSource) override;

  std::int32_t Duebel_ID = 0;
  double KurzzeitTemperatur = 0;
  double LangzeitTemperatur = 0;
};

class TTemperaturbereichEN1992_4Mechanical : public TCustomTemperaturbereich {
 public:
  void Assign(const TDBObject& aSource) override;

  // Pull-out resistance for standard and minimum member thickness, and its maximum.
  double NRkp_StandardDicke = 0;
  double NRkp_MindestDicke = 0;
  double NRkp_MaxN = 0;
};

class TTemperaturbereichEN1992_4Adhesive : public TCustomTemperaturbereich {
 public:
  void Assign(const TDBObject& aSource) override;

  // Bond strengths in a dry, a water-filled and a flooded hole.
  double TauRk_Trocken = 0;
  double TauRk_Wassergefuellt = 0;
  double TauRk_UnterWasser = 0;
  double Delta_N_0 = 0;
  double Delta_N_Unendlich = 0;
  double Delta_V_0 = 0;
  double Delta_V_Unendlich = 0;
  double psisus0 = 0;
};

// The temperature ranges of an anchor. The list refers to ranges owned elsewhere; only the
// copies that Assign makes belong to the list itself.
template <typename T>
class TCustomTemperaturbereichList : public TExtendedList<T> {
 public:
  // Replaces the content by copies of the source's ranges.
  void Assign(const TCustomTemperaturbereichList& aSource) {
    if (&aSource == this) return;
    std::vector<std::unique_ptr<T>> copies;
    for (const T* range : aSource) {
      auto copy = std::make_unique<T>();
      copy->Assign(*range);
      copies.push_back(std::move(copy));
    }
    this->Clear();
    FOwned = std::move(copies);
    for (const auto& copy : FOwned) this->Add(copy.get());
  }

  // The range with the smallest short-term temperature that is not below `aKurzzeit` (exact
  // comparison); the earlier one on a tie; nil when none qualifies.
  T* GetTemperaturbereich(double aKurzzeit) const {
    T* best = nullptr;
    for (T* range : *this)
      if (range->KurzzeitTemperatur >= aKurzzeit &&
          (best == nullptr || range->KurzzeitTemperatur < best->KurzzeitTemperatur))
        best = range;
    return best;
  }

  // Among the ranges that cover both temperatures (tolerant comparison), a later one replaces
  // the candidate when the candidate's short- or long-term limit is higher; nil when none
  // covers them.
  // Distinct argument types: both are temperatures, and a swap must not compile.
  T* GetTemperaturbereich(TKurzzeitTemperatur aKurzzeitTemperatur,
                          TLangzeitTemperatur aLangzeitTemperatur) const {
    const double kurzzeit = aKurzzeitTemperatur.Value;
    const double langzeit = aLangzeitTemperatur.Value;
    T* candidate = nullptr;
    for (T* range : *this) {
      if (CompareValue(kurzzeit, range->KurzzeitTemperatur) > 0 ||
          CompareValue(langzeit, range->LangzeitTemperatur) > 0)
        continue;
      if (candidate == nullptr ||
          CompareValue(candidate->KurzzeitTemperatur, range->KurzzeitTemperatur) > 0 ||
          CompareValue(candidate->LangzeitTemperatur, range->LangzeitTemperatur) > 0)
        candidate = range;
    }
    return candidate;
  }

 private:
  std::vector<std::unique_ptr<T>> FOwned;
};

using TTemperaturbereichEN1992_4MechanicalList =
    TCustomTemperaturbereichList<TTemperaturbereichEN1992_4Mechanical>;
using TTemperaturbereichEN1992_4AdhesiveList =
    TCustomTemperaturbereichList<TTemperaturbereichEN1992_4Adhesive>;

}  // namespace korvant
