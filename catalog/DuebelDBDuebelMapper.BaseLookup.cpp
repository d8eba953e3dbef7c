/*
 * Converts the base mapper's strength records into the pairs the anchor mappers use, and builds
 * TAllDuebelDBMapper on top of a TDBMapper.
 */
#include "catalog/DuebelDBDuebelMapper.BaseLookup.h"

namespace korvant {

std::vector<TDuebelStrengthPsi> TDBMapperDuebelLookup::GetBaseMaterialStrengthByDuebelID(std::int32_t aDuebelID) const {
  std::vector<TDuebelStrengthPsi> result;
  // A null list yields an empty vector, so callers test for empty.
  if (const IBaseMaterialStrengthInfoList infos = FBaseMapper.GetBaseMaterialStrengthByDuebelID(aDuebelID))
    for (const TBaseMaterialStrengthInfo& info : *infos) result.push_back({info.FBaseMaterialStrength, info.FPsiValue});
  return result;
}

// The new lookup is handed over by unique_ptr but only refers to aBaseMapper.
TAllDuebelDBMapper::TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette, const TDBMapper& aBaseMapper,
                                       std::span<const TDuebelDBMapperClass> aDuebelMapperClasses)
    : TAllDuebelDBMapper(aDB, aProduktpalette, std::make_unique<TDBMapperDuebelLookup>(aBaseMapper),
                         aDuebelMapperClasses) {}

}  // namespace korvant
