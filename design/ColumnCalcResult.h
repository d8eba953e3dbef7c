#pragma once
// The result of the column calculation as far as the data module reads it: whether the last
// run failed, and per item the reinforcement lap lengths and whether the item is to be printed.
// A stand-in until the column calculation delivers its result model with this interface.

#include <memory>
#include <vector>

namespace korvant {

// The reinforcement result of one item: lap lengths in the base member and the column, mm.
struct TColumnReinforcementResult {
  double Base_OverlapLength = 0;
  double l0Column = 0;
};

class TColumnCalcResultItem {
 public:
  const TColumnReinforcementResult& GetReinforcementResult() const { return FReinforcementResult; }
  TColumnReinforcementResult& GetReinforcementResult() { return FReinforcementResult; }
  bool IsReportRequired() const { return FReportRequired; }
  void SetReportRequired(bool aValue) { FReportRequired = aValue; }

 private:
  TColumnReinforcementResult FReinforcementResult;
  bool FReportRequired = false;
};

class TColumnCalcResult {
 public:
  bool HasError() const { return FHasError; }
  void SetHasError(bool aValue) { FHasError = aValue; }
  // The first item is the current column result.
  const std::vector<std::unique_ptr<TColumnCalcResultItem>>& Items() const { return FItems; }
  TColumnCalcResultItem* Add() { return FItems.emplace_back(std::make_unique<TColumnCalcResultItem>()).get(); }
  void Clear() {
    FItems.clear();
    FHasError = false;
  }

 private:
  bool FHasError = false;
  std::vector<std::unique_ptr<TColumnCalcResultItem>> FItems;
};

}  // namespace korvant
