#pragma once
// The anchor mapper of the mechanical anchors designed to EN 1992-4: the EN 1992-4 columns of
// DuebelEN1992_4Mechanical, ψc per concrete class, and the seismic, fire, fatigue and
// temperature-range records of its property mappers. TDuebelEN1992_4MechanicalMapper is the
// mapper class the design program registers.

#include <string>

#include "catalog/DuebelDBDuebelMapper.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"

namespace korvant {

template <typename T>
class TDuebelEN1992_4MechanicalMapperOf : public TCustomDuebelEUMapper<T> {
 public:
  static constexpr const char* DuebelTableName = "DuebelEN1992_4Mechanical";

  std::string GetDuebelTableName() const override { return DuebelTableName; }
  std::string GetForeignKeyConditions() const override;
  std::string GetForeignKeyTables() const override;
  // Registers new fire, seismic and temperature-range mappers, and a fatigue mapper when the
  // catalogue has its table; earlier ones are replaced and freed with their records.
  void RegisterOptionMappers(TDuebelOptionMappers& aDuebelOptionMappers) override;

 protected:
  void ReadDuebel(T& aDuebel, const TDBQuery& aQuery) override;
  void ReadDuebelRelations(T& aDuebel, const TDBQuery& aQuery) override;
};

class TDuebelEN1992_4MechanicalMapper : public TDuebelEN1992_4MechanicalMapperOf<TDuebel_EN1992_4Mechanical> {};

}  // namespace korvant
