#pragma once
// What both JSON backends share: the compact and indented printers (their text is the file
// format, so it does not depend on the parser), string escaping, the 15-digit number text,
// writing the file form (plain or marker + zlib) to strings, streams and files, and the load
// driver that tries the compressed form first and then the plain one. The two concrete backends
// differ only in the tolerance of their parsers (see TJsonParseRules).
//
// Every load reports "not loaded" (false) with the reason in aError; content problems never
// escape as exceptions. Saves throw on failure.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "persist/xPersValue.h"

namespace korvant {

class EPersistJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON text that does not parse; the message is the parser's.
class EJsonParseError : public EPersistJsonError {
 public:
  using EPersistJsonError::EPersistJsonError;
};

// Deeper nesting is refused when parsing, so hostile input cannot exhaust the stack.
inline constexpr std::size_t cMaxJsonNesting = 512;

// The memory a parsed tree may take, counted as the nodes, container entries, heap texts and
// parser buffers it allocates: at most cJsonTreeBytesPerTextByte per byte of its text (plus
// cJsonTreeBaseBytes), and never more than cMaxJsonTreeBytes. Text of densely packed empty
// containers or one-digit numbers would otherwise build 40 to 60 bytes of tree per byte
// (gigabytes from a file that compresses to a few hundred kilobytes); the program's own files
// take about 8 (benchmarked by korvant_bench_json_memory).
inline constexpr std::size_t cJsonTreeBytesPerTextByte = 16;
inline constexpr std::size_t cJsonTreeBaseBytes = std::size_t{16} << 20;
inline constexpr std::size_t cMaxJsonTreeBytes = std::size_t{768} << 20;

constexpr std::size_t JsonTreeBudget(std::size_t aTextSize) {
  return aTextSize >= (cMaxJsonTreeBytes - cJsonTreeBaseBytes) / cJsonTreeBytesPerTextByte
             ? cMaxJsonTreeBytes
             : cJsonTreeBaseBytes + cJsonTreeBytesPerTextByte * aTextSize;
}

// How tolerant a backend's parser is.
struct TJsonParseRules {
  // A UTF-8 byte-order mark in front of the text is skipped (when something follows it).
  bool SkipByteOrderMark = false;
  // The first character after leading bytes up to the blank must be "{" or "[" (else a syntax
  // error), and a text of such bytes alone is no JSON (no error).
  bool ObjectOrArrayStart = false;
  // Integer literals above the signed 64-bit range (that still fit 64 bits unsigned) are left
  // out of the tree: no key or element is added for them.
  bool SkipUnsigned64 = false;
  // A syntax error ends the load at once, also when it is met in the compressed attempt.
  bool SyntaxErrorEndsLoad = false;
};

// Outcome of parsing one text: the root (any kind) or the reason why there is none.
struct TJsonParseOutcome {
  std::unique_ptr<TPersistValue> Root;
  std::string Error;
  bool SyntaxError = false;
  // The tree's memory as counted against JsonTreeBudget.
  std::size_t TreeBytes = 0;
};

// Parses exactly one JSON value (white space around it allowed) into a tree whose nodes belong
// to aPersist. Raw control characters inside strings are accepted (the printers write them so),
// every string becomes a string node (also one beginning with "data:;base64,", which a binary
// member decodes when it loads), numbers become doubles; a number
// just beyond the double range (up to the 15-digit text of the largest double) reads as the
// largest finite double of its sign. A tree that would exceed JsonTreeBudget of the text is a
// syntax error naming the budget. Never throws for bad content.
TJsonParseOutcome ParseJsonText(std::string_view aText, const TJsonParseRules& aRules,
                                TPersistValueContext* aPersist);

// ----- Printers ----------------------------------------------------------------------------------

// JSON string escapes: backslash, double quote, backspace, form feed, line feed, carriage return
// and tab; with aEscapeSlash also "/" as "\/". Everything else is written as it is.
std::string EscapeJsonText(std::string_view aText, bool aEscapeSlash);

// What the printers of the two persistences do differently; the layout (compact or indented) is
// the printer class's.
struct TJsonPrintStyle {
  // "/" in strings is written as "\/".
  bool EscapeSlash = false;
  // Keys get only the escapes that keep the text valid JSON (backslash and double quote);
  // otherwise keys are escaped like strings.
  bool MinimalKeyEscapes = false;
  // An object whose meta data has the key "SortObjectKeys" prints its pairs sorted by key;
  // otherwise (and always without this flag) in the node's key order.
  bool SortObjectKeysByMeta = true;
};

class TCustomPrinter {
 public:
  explicit TCustomPrinter(const TPersistValue* aValue, TJsonPrintStyle aStyle = {}) : fValue(aValue), fStyle(aStyle) {}
  virtual ~TCustomPrinter() = default;
  TCustomPrinter(const TCustomPrinter&) = delete;
  TCustomPrinter& operator=(const TCustomPrinter&) = delete;

  // The whole text; empty without a root. Throws EPersistJsonError for what no loader would
  // read back: a non-finite number, text or a key that is not valid UTF-8, and containers nested
  // deeper than cMaxJsonNesting (which also bounds the printer's recursion).
  std::string Print();

 protected:
  virtual void WriteSpace() = 0;
  virtual void WriteIndent() = 0;
  virtual void WriteLineBreak() = 0;
  void IncIndent() { fIndentString.append(2, ' '); }
  void DecIndent() { fIndentString.resize(fIndentString.size() >= 2 ? fIndentString.size() - 2 : 0); }

  const TPersistValue* fValue;
  TJsonPrintStyle fStyle;
  std::string fStringBuilder;
  std::string fIndentString;

 private:
  void WriteValue(const TPersistValue& aValue, bool aIndentFirst);
  void WriteObject(const TPersistValue_Object& aObject);
  void WriteArray(const TPersistValue_Array& aArray);
  void WritePair(std::string_view aKey, const TPersistValue& aValue, bool aLast);
  void WriteQuoted(std::string_view aText);
  void WriteKey(std::string_view aKey);
  void EnterContainer();

  std::size_t fDepth = 0;        // containers open around the value being written
  std::string_view fCurrentKey;  // the nearest key, named in error messages
};

class TPrettyPrinter final : public TCustomPrinter {
 public:
  using TCustomPrinter::TCustomPrinter;

 protected:
  void WriteSpace() override { fStringBuilder.push_back(' '); }
  void WriteIndent() override { fStringBuilder += fIndentString; }
  void WriteLineBreak() override { fStringBuilder += "\r\n"; }
};

class TCompactPrinter final : public TCustomPrinter {
 public:
  using TCustomPrinter::TCustomPrinter;

 protected:
  void WriteSpace() override {}
  void WriteIndent() override {}
  void WriteLineBreak() override {}
};

// ----- Backends ----------------------------------------------------------------------------------

class TPersist_Json_Abstract {
 public:
  virtual ~TPersist_Json_Abstract() = default;

  // --- Printing and saving (the same for every backend)
  // Backslash, double quote, backspace, form feed, line feed, carriage return and tab are
  // escaped; everything else (other control characters, "/", non-ASCII) is written as it is.
  static std::string EscapeString(std::string_view aString);
  // At most 15 significant digits, ties rounded away from zero on the exact binary value; fixed
  // notation from 0.00001 up to 15 integer digits, else scientific ("1E15", "1.5E-7"); "." as
  // separator whatever the locale; -0 prints as 0. Throws EPersistJsonError for NaN/infinity.
  static std::string FormatNumber(double aValue);
  // The JSON text of any node; empty for a null node pointer or an unknown output value.
  static std::string PrintValue(const TPersistValue* aValue, TPersistSaveOutput aText);
  static std::string PersistObject_SaveToJsonString(const TPersistValue_Object* aSourcePersistObject,
                                                    TPersistSaveOptions aSaveOptions);
  // The bytes of the file form. Unknown option values throw std::invalid_argument rather than
  // producing an empty file.
  static std::string PersistObject_SaveToBytes(const TPersistValue_Object* aSourcePersistObject,
                                               TPersistSaveOptions aSaveOptions);
  // Writes the file form at the stream's position; nothing when either pointer is null.
  static void PersistObject_SaveToStream(const TPersistValue_Object* aSourcePersistObject,
                                         std::ostream* aStream, TPersistSaveOptions aSaveOptions);
  // Creates the folder and replaces the file atomically; nothing for a null tree.
  static void PersistObject_SaveToFile(const TPersistValue_Object* aSourcePersistObject,
                                       const std::filesystem::path& aFile,
                                       TPersistSaveOptions aSaveOptions);

  // Marker test at the stream's position (only when 4 bytes remain); with aResetPosition the
  // position ends where it started.
  static bool IsCompressed(std::istream& aStream, bool aResetPosition);
  // True when the file exists, holds at least 4 bytes and begins with the marker.
  static bool IsCompressed(const std::filesystem::path& aFile);

  // --- Loading (the parser's tolerance depends on the backend)
  virtual TJsonParseRules ParseRules() const = 0;
  // Parses a text into an object tree; null when the text is no JSON object. What a syntax
  // error does depends on the backend.
  virtual std::unique_ptr<TPersistValue_Object> TryParseJsonObject(std::string_view aText,
                                                                   TPersistValueContext* aPersist) const = 0;

  // False for an empty text, a text that is no JSON object or does not parse.
  bool PersistObject_LoadFromJsonString(std::string_view aSourceJsonString, TPersistValueContext* aPersist,
                                        std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                        std::string* aError = nullptr) const;
  // The file form: marker + zlib stream first, then plain UTF-8.
  bool PersistObject_LoadFromBytes(std::string_view aBytes, TPersistValueContext* aPersist,
                                   std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                   std::string* aError = nullptr) const;
  // The compressed attempt reads from the stream's position, the plain one from its start.
  bool PersistObject_LoadFromStream(std::istream* aStream, TPersistValueContext* aPersist,
                                    std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                    std::string* aError = nullptr) const;
  // False (no error text) when the file does not exist.
  bool PersistObject_LoadFromFile(const std::filesystem::path& aFile, TPersistValueContext* aPersist,
                                  std::unique_ptr<TPersistValue_Object>& aTargetPersistObject,
                                  std::string* aError = nullptr) const;

 protected:
  // Parses per ParseRules and keeps only an object root.
  std::unique_ptr<TPersistValue_Object> ParseObject(std::string_view aText, TPersistValueContext* aPersist,
                                                    std::string& aError, bool& aSyntaxError) const;

 private:
  bool LoadAttempts(std::string_view aFromPosition, std::string_view aWhole, TPersistValueContext* aPersist,
                    std::unique_ptr<TPersistValue_Object>& aTarget, std::string* aError) const;
};

}  // namespace korvant
