/*
 * Orders catalogue strings for sorting, each ordering returning -1, 0 or 1. Natural and plain
 * ordering first turn the UTF-8 input into UTF-16 and fold ASCII letters, then walk both texts
 * from the front until a difference decides; material ordering looks both texts up in a fixed
 * ranking. The two comparer classes forward to the natural and the material ordering and share a
 * case-sensitive hash. No state is kept between calls.
 */
#include "catalog/TextCompare.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/TextUtils.h"

namespace korvant {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters outside A to Z stay as they are, so Ä and ä remain different.
char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }
char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c; }

template <typename T>
int Sign(T value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

std::u16string LowerUtf16(std::string_view text) {
  std::u16string result = Utf8ToUtf16(text);
  for (char16_t& c : result) c = LowerAscii(c);
  return result;
}

// Takes the digit run at `pos` off the text and returns its value; a run too long for a
// signed 64-bit integer counts as 0.
long long TakeNumber(const std::u16string& text, std::size_t& pos) {
  long long value = 0;
  bool overflow = false;
  while (pos < text.size() && IsDigit(text[pos])) {
    const int digit = text[pos] - u'0';
    // Tests before multiplying, because signed overflow is undefined. After an overflow the loop
    // still consumes the remaining digits, so pos ends behind the run.
    if (!overflow && value > (INT64_MAX - digit) / 10)
      overflow = true;
    else if (!overflow)
      value = value * 10 + digit;
    ++pos;
  }
  return overflow ? 0 : value;
}

}  // namespace

int TDuebelDBUtils::CompareNatural(std::string_view s1, std::string_view s2) {
  const std::u16string a = LowerUtf16(s1);
  const std::u16string b = LowerUtf16(s2);
  // The texts shrink from the front as they are compared: i and j mark their starts.
  std::size_t i = 0, j = 0;
  int result = 0;
  // Equal or empty texts skip the loop and are decided by their lengths below; the loop may then
  // read a[i] and b[j] at once.
  if (a != b && !a.empty() && !b.empty()) {
    for (;;) {
      if (IsDigit(a[i]) && IsDigit(b[j])) {
        const long long n1 = TakeNumber(a, i);
        const long long n2 = TakeNumber(b, j);
        result = Sign(n1 - n2);  // both are non-negative: no overflow
      } else {
        result = Sign(static_cast<int>(a[i]) - static_cast<int>(b[j]));
      }
      if (result != 0) break;
      // Stepping on needs two units left on both sides, which keeps a[i] and b[j] inside the
      // texts.
      if (std::min(a.size() - i, b.size() - j) < 2) break;
      ++i;
      ++j;
    }
  }
  if (result != 0) return result;
  const std::size_t restA = a.size() - i, restB = b.size() - j;
  // Reached with one unit left on each side: for M8a and M8b the numbers tie, the loop stops, and
  // a against b gives -1 here.
  if (restA == 1 && restB == 1) return Sign(static_cast<int>(a[i]) - static_cast<int>(b[j]));
  return Sign(static_cast<long long>(restA) - static_cast<long long>(restB));
}

int TDuebelDBUtils::CompareMaterial(std::string_view s1, std::string_view s2) {
  static constexpr std::array<std::string_view, 8> Ranking{
      "./S", "./A4", "./F", "./HCR", "Bst400", "Bst500", "Bst550", ""};
  const auto rank = [](std::string_view s) {
    for (std::size_t i = 0; i < Ranking.size(); ++i)
      if (SameTextAscii(Ranking[i], s)) return static_cast<int>(i);
    // Two texts outside the ranking both get -1 and so compare as equal.
    return -1;
  };
  return Sign(rank(s1) - rank(s2));
}

int CompareSortText(std::string_view s1, std::string_view s2) {
  const std::u16string a = Utf8ToUtf16(s1);
  const std::u16string b = Utf8ToUtf16(s2);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    // Folding to upper case places the underscore after the letters; the lower-case folding of
    // CompareNatural places it before them.
    const char16_t ca = UpperAscii(a[k]), cb = UpperAscii(b[k]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

std::size_t TCustomStringComparer::GetHashCode(std::string_view value) const {
  return std::hash<std::string_view>{}(value);
}

int TDurchmesserComparer::CompareResult(std::string_view left, std::string_view right) {
  return TDuebelDBUtils::CompareNatural(LowerCaseAscii(left), LowerCaseAscii(right));
}

int TMaterialComparer::CompareResult(std::string_view left, std::string_view right) {
  return TDuebelDBUtils::CompareMaterial(left, right);
}

}  // namespace korvant
