#pragma once
// Tolerant comparison of floating-point numbers, used by every calculation of the suite.
// An eps of 0 selects the default tolerance: relative 1e-12 (at least 1e-12 absolute)
// for doubles and 1e-16 for values held at 80-bit precision.

#include <cmath>
#include <limits>

namespace korvant {

// "Unbounded" in every calculation and every stored value.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

inline constexpr double DoubleFuzz = 1e-12;
inline constexpr long double ExtendedFuzz = 1e-16L;

// |a - b| <= eps; with eps 0 the tolerance is max(min(|a|, |b|) * 1e-12, 1e-12).
// Infinities of the same sign are not "the same" (their difference is NaN).
inline bool SameValue(double a, double b, double eps = 0.0) {
  if (eps == 0.0) eps = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * DoubleFuzz, DoubleFuzz);
  return a > b ? (a - b) <= eps : (b - a) <= eps;
}

inline bool SameValue(long double a, long double b, long double eps = 0.0L) {
  if (eps == 0.0L) eps = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * ExtendedFuzz, ExtendedFuzz);
  return a > b ? (a - b) <= eps : (b - a) <= eps;
}

inline bool IsZero(double a, double eps = 0.0) {
  if (eps == 0.0) eps = DoubleFuzz;
  return std::fabs(a) <= eps;
}

// The 80-bit form: used where a difference is carried at extended precision.
inline bool IsZero(long double a, long double eps = 0.0L) {
  if (eps == 0.0L) eps = ExtendedFuzz;
  return std::fabs(a) <= eps;
}

// 0 when SameValue holds, -1 when a < b, else +1.
inline int CompareValue(double a, double b, double eps = 0.0) {
  if (SameValue(a, b, eps)) return 0;
  return a < b ? -1 : 1;
}

inline int CompareValue(long double a, long double b, long double eps = 0.0L) {
  if (SameValue(a, b, eps)) return 0;
  return a < b ? -1 : 1;
}

// Exact three-way compare for integers, the counterpart of CompareValue in comparators.
template <typename T>
constexpr int CompareOrdinal(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace korvant
