#include "persist/xJsonUtils.h"

#include "persist/xPersBackendJsonAbstract.h"

namespace korvant {

namespace {

class TOldPrinter {
 public:
  explicit TOldPrinter(bool aPretty) : FPretty(aPretty) {}

  std::string Print(const TPersistValue& aRoot) {
    WriteValue(aRoot, false);
    return std::move(FText);
  }

 private:
  void WriteSpace() { if (FPretty) FText += ' '; }
  void WriteIndent() { if (FPretty) FText += FIndent; }
  void WriteLineBreak() { if (FPretty) FText += "\r\n"; }
  void IncIndent() { FIndent += "  "; }
  void DecIndent() { FIndent.resize(FIndent.size() - 2); }

  void WriteQuoted(std::string_view aText) {
    FText += '"';
    FText += TJsonUtils::EscapeString(aText);
    FText += '"';
  }

  void WriteValue(const TPersistValue& aValue, bool aIndentFirst) {
    if (aIndentFirst) WriteIndent();
    switch (aValue.Kind()) {
      case TPersistValueKind::Object: WriteObject(static_cast<const TPersistValue_Object&>(aValue)); break;
      case TPersistValueKind::Array: WriteArray(static_cast<const TPersistValue_Array&>(aValue)); break;
      case TPersistValueKind::String: WriteQuoted(static_cast<const TPersistValue_String&>(aValue).Value()); break;
      case TPersistValueKind::Number:
        FText += _TPersist_Json_Abstract::FormatNumber(static_cast<const TPersistValue_Number&>(aValue).Value());
        break;
      case TPersistValueKind::Boolean:
        FText += static_cast<const TPersistValue_Boolean&>(aValue).Value() ? "true" : "false";
        break;
      case TPersistValueKind::Null: FText += "null"; break;
      case TPersistValueKind::Binary: WriteQuoted(static_cast<const TPersistValue_Binary&>(aValue).ToBase64Text()); break;
    }
  }

  void WriteArray(const TPersistValue_Array& aArray) {
    FText += '[';
    IncIndent();
    const std::size_t n = aArray.Count();
    if (n > 0) WriteLineBreak();
    std::size_t i = 0;
    for (const auto& item : aArray) {
      WriteValue(*item, true);
      if (++i < n) FText += ',';
      WriteLineBreak();
    }
    DecIndent();
    if (n > 0) WriteIndent();
    FText += ']';
  }

  void WriteObject(const TPersistValue_Object& aObject) {
    FText += '{';
    IncIndent();
    const std::size_t n = aObject.Count();
    if (n > 0) WriteLineBreak();
    std::size_t i = 0;
    for (const auto& [key, value] : aObject.Pairs()) {
      WriteIndent();
      WriteQuoted(key);
      WriteSpace();
      FText += ':';
      WriteSpace();
      WriteValue(*value, false);
      if (++i < n) FText += ',';
      WriteLineBreak();
    }
    DecIndent();
    if (n > 0) WriteIndent();
    FText += '}';
  }

  bool FPretty;
  std::string FText;
  std::string FIndent;
};

}  // namespace

std::string TJsonUtils::EscapeString(std::string_view aText) {
  std::string result;
  result.reserve(aText.size() + 8);
  for (const char c : aText) {
    switch (c) {
      case '\\': result += "\\\\"; break;
      case '"': result += "\\\""; break;
      case '/': result += "\\/"; break;
      case '\b': result += "\\b"; break;
      case '\f': result += "\\f"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      default: result += c;
    }
  }
  return result;
}

std::string TJsonUtils::ToCompactString(const TPersistValue* aValue) {
  return aValue == nullptr ? std::string() : TOldPrinter(false).Print(*aValue);
}

std::string TJsonUtils::ToIndentedString(const TPersistValue* aValue) {
  return aValue == nullptr ? std::string() : TOldPrinter(true).Print(*aValue);
}

}  // namespace korvant
