#pragma once
// Rounding and number text of physical values: the options record that tells the formatter
// how to write a number, and the steps that every value class uses to turn a Double into text.

#include <stdexcept>
#include <string>

#include "core/FormatSettings.h"

namespace korvant {

// A rounding position outside -20..20.
class ERangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

struct TCustomUnitFormatSettings {
  bool WithUnit = false;       // append a blank and the unit suffix
  bool Shortest = false;       // shortest text instead of a fixed number of decimals
  bool AbsoluteValue = false;  // write |value|
  bool WithSeparator = false;  // group the integer digits with the thousands separator
  // A zero decimal separator means "the process's settings at the time of formatting", so a
  // default record formats with whatever settings are current then.
  TFormatSettings FFormatSettings{'\0', '\0'};

  // Takes a copy of the process's current settings.
  static TCustomUnitFormatSettings Create(bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                                          bool aWithSeparator);
  static TCustomUnitFormatSettings Create(bool aWithUnit, bool aShortest, bool aAbsoluteValue,
                                          bool aWithSeparator,
                                          const TFormatSettings& aFormatSettings);

  TFormatSettings GetFormatSettings() const;
};

// aValue rounded to a multiple of 10^aDigit, ties to even (-2 gives two decimals).
// ERangeError for a digit outside -20..20.
double RoundToDigit(double aValue, int aDigit);

// Sign(x) * min(|x| * 1e-12, 1e-12): added before display rounding so that a value on (or a
// hair below) a half rounds away from zero.
double RoundingBias(double x);

// The general format "%g": at most 15 significant digits without trailing zeros; scientific
// ("1.5E-6", "1E15") only below 0.00001 or from 15 integer digits on.
std::string FormatGeneral(double aValue, const TFormatSettings& aSettings = FormatSettings());

// The shortest text of x (already rounded to aDecimals places) with grouped integer digits.
std::string FormatShortestWithSeparator(double x, int aDecimals,
                                        const TFormatSettings& aSettings = FormatSettings());

// The formatter shared by all Double value classes: infinity as "∞", otherwise the value
// (made absolute when asked) rounded half away from zero to aDecimals places and written as
// the options say; the suffix follows after a blank when WithUnit is set.
std::string FormatUnitNumber(double aValue, int aDecimals, const std::string& aSuffix,
                             const TCustomUnitFormatSettings& aFormatOptions);

}  // namespace korvant
