#pragma once
// Distinct argument types for calls whose arguments are all plain numbers of the same unit and
// differ only in meaning. A swapped pair (c_cr,N for h_ef, the long-term temperature for the
// short-term one) would otherwise compile and give a wrong characteristic value silently; with
// these types it does not compile. Each type is built explicitly from its number.

namespace korvant {

template <class TTag>
struct TNamedDouble {
  constexpr explicit TNamedDouble(double aValue) : Value(aValue) {}
  double Value;
};

// Characteristic edge distance c_cr,N (mm).
using TCcrN = TNamedDouble<struct TCcrNTag>;
// Characteristic edge distance c_cr,sp (mm).
using TCcrSp = TNamedDouble<struct TCcrSpTag>;
// Effective embedment depth h_ef (mm).
using THef = TNamedDouble<struct THefTag>;
// Short-term and long-term temperature of the base material (°C).
using TKurzzeitTemperatur = TNamedDouble<struct TKurzzeitTemperaturTag>;
using TLangzeitTemperatur = TNamedDouble<struct TLangzeitTemperaturTag>;

}  // namespace korvant
