/*
 * Copies temperature ranges along the class hierarchy. Each Assign first lets its base class copy
 * the common part, then adds its own fields if the source is of its class.
 */
#include "catalog/DuebelBaseClasses.h"

namespace korvant {

void TCustomTemperaturbereich::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TCustomTemperaturbereich*>(&aSource);
  if (src == nullptr) return;
  Duebel_ID = src->Duebel_ID;
  KurzzeitTemperatur = src->KurzzeitTemperatur;
  LangzeitTemperatur = src->LangzeitTemperatur;
}

void TTemperaturbereichEN1992_4Mechanical::Assign(const TDBObject& aSource) {
  TCustomTemperaturbereich::Assign(aSource);
  // A source of another kind is no error: an adhesive range assigned to a mechanical one hands
  // over the anchor key and both temperatures, and the NRkp values stay as they were.
  const auto* src = dynamic_cast<const TTemperaturbereichEN1992_4Mechanical*>(&aSource);
  if (src == nullptr) return;
  NRkp_StandardDicke = src->NRkp_StandardDicke;
  NRkp_MindestDicke = src->NRkp_MindestDicke;
  NRkp_MaxN = src->NRkp_MaxN;
}

void TTemperaturbereichEN1992_4Adhesive::Assign(const TDBObject& aSource) {
  TCustomTemperaturbereich::Assign(aSource);
  const auto* src = dynamic_cast<const TTemperaturbereichEN1992_4Adhesive*>(&aSource);
  // A field added to the class must be added below as well, or the copies made by
  // TCustomTemperaturbereichList::Assign keep its default.
  if (src == nullptr) return;
  TauRk_Trocken = src->TauRk_Trocken;
  TauRk_Wassergefuellt = src->TauRk_Wassergefuellt;
  TauRk_UnterWasser = src->TauRk_UnterWasser;
  Delta_N_0 = src->Delta_N_0;
  Delta_N_Unendlich = src->Delta_N_Unendlich;
  Delta_V_0 = src->Delta_V_0;
  Delta_V_Unendlich = src->Delta_V_Unendlich;
  psisus0 = src->psisus0;
}

}  // namespace korvant
