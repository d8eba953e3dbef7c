/*
 * Expands a pattern in one pass from left to right, copying plain characters and handing each
 * conversion to a type-checked converter. A running argument position moves on by one per
 * conversion, and an explicit index resets it. Number texts come from FormatFixed and
 * FormatShortest with the settings passed in, while whole numbers are written directly. Errors in
 * the pattern or its arguments leave through one throwing helper, so no partial text is returned.
 */
#include "core/FormatText.h"

#include <charconv>
#include <stdexcept>

namespace korvant {
namespace {

// Being noreturn, it lets the cases of Convert end with a call to it without falling into the next
// case.
[[noreturn]] void Invalid(std::string_view pattern, std::string_view why) {
  throw std::invalid_argument("Format \"" + std::string(pattern) + "\": " + std::string(why));
}

// Reads decimal digits at pos; nullopt-like -1 when there are none.
int ReadNumber(std::string_view pattern, std::size_t& pos) {
  const std::size_t start = pos;
  int value = 0;
  while (pos < pattern.size() && pattern[pos] >= '0' && pattern[pos] <= '9') {
    // Checked before the multiplication, so value cannot pass 10009 and the int cannot overflow,
    // however many digits follow.
    if (value > 1000) Invalid(pattern, "number too large");
    value = value * 10 + (pattern[pos] - '0');
    ++pos;
  }
  return pos == start ? -1 : value;
}

// The argument's stored type must fit the letter; only %g accepts both number types. The precision
// matters to %f alone.
std::string Convert(std::string_view pattern, char kind, int precision, const TFormatArg& arg,
                    const TFormatSettings& settings) {
  const auto& value = arg.Value();
  switch (kind) {
    case 's':
      if (const auto* text = std::get_if<std::string>(&value)) return *text;
      Invalid(pattern, "%s needs a text");
    case 'd':
      if (const auto* number = std::get_if<long long>(&value)) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        (void)ec;
        return std::string(buffer, end);
      }
      Invalid(pattern, "%d needs a whole number");
    case 'f':
      if (const auto* number = std::get_if<double>(&value))
        return FormatFixed(*number, precision < 0 ? 2 : precision, false, settings);
      Invalid(pattern, "%f needs a floating-point number");
    case 'g':
      if (const auto* number = std::get_if<double>(&value)) return FormatShortest(*number, settings);
      if (const auto* number = std::get_if<long long>(&value))
        return FormatShortest(static_cast<double>(*number), settings);
      Invalid(pattern, "%g needs a number");
    default:
      Invalid(pattern, std::string("unknown conversion %") + kind);
  }
}

}  // namespace

std::string Format(std::string_view pattern, std::span<const TFormatArg> args,
                   const TFormatSettings& settings) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t next = 0;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char c = pattern[pos++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (pos < pattern.size() && pattern[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    // Optional index "N:", optional precision ".N", then the conversion letter.
    const std::size_t save = pos;
    // Digits are an index only if a ':' follows. Otherwise pos goes back, so in "%5d" the '5' is
    // taken as the conversion letter and rejected as unknown.
    const int index = ReadNumber(pattern, pos);
    if (index >= 0 && pos < pattern.size() && pattern[pos] == ':') {
      // Indexes count from 0: after "%1:s" a plain "%s" takes argument 2.
      next = static_cast<std::size_t>(index);
      ++pos;
    } else {
      pos = save;
    }
    int precision = -1;
    if (pos < pattern.size() && pattern[pos] == '.') {
      ++pos;
      precision = ReadNumber(pattern, pos);
      if (precision < 0) Invalid(pattern, "precision without digits");
    }
    if (pos >= pattern.size()) Invalid(pattern, "pattern ends inside a conversion");
    const char kind = pattern[pos++];
    // Checked after the index is applied, so it covers an index that is too high as well as a list
    // that has run out.
    if (next >= args.size()) Invalid(pattern, "too few arguments");
    out += Convert(pattern, kind, precision, args[next++], settings);
  }
  return out;
}

std::string Format(std::string_view pattern, std::initializer_list<TFormatArg> args,
                   const TFormatSettings& settings) {
  // The list's array outlives this call, so the span can view it without a copy.
  return Format(pattern, std::span<const TFormatArg>(args.begin(), args.size()), settings);
}

}  // namespace korvant
