/*
 * Compiles patterns on first use, keeps them in a process-wide cache and runs matches that leave
 * their offsets in a match block owned by the calling thread. Group and Expand read that block
 * rather than taking a result, so they must run after a successful Match and before the next one
 * on the same thread. The public methods fetch the compiled pattern, call Match once or in a loop,
 * and turn the offsets into lengths, positions or replaced text. Offsets count bytes of the
 * subject.
 */
#include "report/FormulaRegex.h"

// Must come before the include: it makes the unsuffixed PCRE2 names stand for the 8-bit library,
// which UTF-8 text needs.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace korvant {

namespace {

struct TCodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct TMatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// The process-wide pattern cache: compiled once, never freed before exit, read by any thread.
const pcre2_code* Compiled(const std::string& pattern, unsigned options) {
  static std::mutex lock;
  static std::map<std::pair<std::string, unsigned>, std::unique_ptr<pcre2_code, TCodeDeleter>> cache;
  // Held over lookup and compilation, so two threads asking for the same new pattern cannot both
  // compile it. Matching happens after the lock is released.
  std::lock_guard<std::mutex> guard(lock);
  // The options are part of the key, because the same pattern text compiles to different code with
  // and without case folding.
  auto key = std::make_pair(pattern, options);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second.get();
  uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  if (options & TFormulaRegex::roIgnoreCase) flags |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   flags, &error, &offset, nullptr);
  // A pattern that fails to compile is not cached, so each use of it throws again.
  if (!code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw std::logic_error("Invalid regular expression \"" + pattern +
                           "\": " + reinterpret_cast<const char*>(message));
  }
  return cache.emplace(key, std::unique_ptr<pcre2_code, TCodeDeleter>(code)).first->second.get();
}

// One block per thread, reused by each match and freed when the thread ends. It has room for 32
// offset pairs: the whole match and 31 groups.
pcre2_match_data* MatchData() {
  thread_local std::unique_ptr<pcre2_match_data, TMatchDataDeleter> data(
      pcre2_match_data_create(32, nullptr));
  return data.get();
}

// Runs one match from `start`; false without a match, throws on a matching failure (an
// invalid UTF-8 subject never gets here: formulas are made valid when they are stored).
bool Match(const pcre2_code* code, std::string_view subject, std::size_t start, uint32_t flags) {
  // PCRE2_NOTEMPTY rejects empty matches, so a search loop that continues at the end of the last
  // match moves forward each time.
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                       flags | PCRE2_NOTEMPTY, MatchData(), nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    throw std::runtime_error(std::string("Regular expression match failed: ") +
                             reinterpret_cast<const char*>(message));
  }
  return true;
}

// Pair N of the offsets holds the start and end of group N. A group that took no part in the match
// yields an empty view; otherwise the view points into the subject and lives only as long as that
// text.
std::string_view Group(std::string_view subject, int index) {
  if (index >= static_cast<int>(pcre2_get_ovector_count(MatchData()))) return {};
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(MatchData());
  if (ov[2 * index] == PCRE2_UNSET) return {};
  return subject.substr(ov[2 * index], ov[2 * index + 1] - ov[2 * index]);
}

void Expand(std::string& out, std::string_view replacement, std::string_view subject) {
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(MatchData());
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    char c = replacement[i];
    char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
    if (c == '\\' && (next == '\\' || next == '$')) {
      out += next;
      ++i;
    } else if ((c == '\\' || c == '$') && next >= '0' && next <= '9') {
      // Takes a single digit, so "$12" means group 1 followed by the character "2".
      out += Group(subject, next - '0');
      ++i;
    } else if (c == '$' && next == '&') {
      out += Group(subject, 0);
      ++i;
    } else if (c == '$' && next == '`') {
      // Reaches back to the start of the whole subject, not just to the end of the previous match.
      out += subject.substr(0, ov[0]);
      ++i;
    } else if (c == '$' && next == '\'') {
      out += subject.substr(ov[1]);
      ++i;
    } else if (c == '$' && next == '_') {
      out += subject;
      ++i;
    } else {
      // Only this character is consumed, so the one after it is examined in its own right. A
      // backslash or dollar sign at the very end lands here too, as next is then zero.
      out += c;
    }
  }
}

}  // namespace

std::ptrdiff_t TFormulaRegex::MatchPrefix(const std::string& pattern, std::string_view subject,
                                          unsigned options) {
  // The flag ties the match to offset 0 even if the pattern lacks "^", so the end offset below is
  // also the length.
  if (!Match(Compiled(pattern, options), subject, 0, PCRE2_ANCHORED)) return -1;
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(MatchData());
  return static_cast<std::ptrdiff_t>(ov[1]);
}

std::vector<TFormulaRegex::TMatch> TFormulaRegex::FindAll(const std::string& pattern,
                                                          std::string_view subject,
                                                          unsigned options) {
  std::vector<TMatch> matches;
  const pcre2_code* code = Compiled(pattern, options);
  std::size_t start = 0;
  // Passes the whole subject with a start offset instead of a shortened view, so anchors and
  // lookbehinds still see the preceding text. For "a+" in "aab a" it finds offset 0 with length 2,
  // then offset 4 with length 1, and the try at offset 5 ends the loop.
  while (start <= subject.size() && Match(code, subject, start, 0)) {
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(MatchData());
    matches.push_back({ov[0], ov[1] - ov[0]});
    start = ov[1];
  }
  return matches;
}

std::string TFormulaRegex::ReplaceAll(const std::string& pattern, std::string_view subject,
                                      std::string_view replacement, unsigned options) {
  const pcre2_code* code = Compiled(pattern, options);
  std::string out;
  std::size_t copied = 0;
  std::size_t start = 0;
  while (start <= subject.size() && Match(code, subject, start, 0)) {
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(MatchData());
    std::size_t matchStart = ov[0];
    std::size_t matchEnd = ov[1];
    // Copies the untouched text between matches. Replacing "b" in "abc" by "[$&]" appends "a",
    // then "[b]", and the tail "c" after the loop.
    out.append(subject.substr(copied, matchStart - copied));
    Expand(out, replacement, subject);
    copied = start = matchEnd;
  }
  out.append(subject.substr(copied));
  return out;
}

}  // namespace korvant
