#pragma once
// The expression parser: compiles a formula text once into a list of operation records and
// evaluates it on demand against variables that point at the caller's own doubles.
// One parser serves one thread at a time.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/ParseExpr.Compile.h"
#include "catalog/ParseExpr.ParseClass.h"
#include "core/FormatSettings.h"

namespace korvant {

// A named double that the parser's variables can be bound to: its own storage, or the caller's.
class TDoubleVar {
 public:
  explicit TDoubleVar(std::string_view AName);

  const std::string& Name() const { return FName; }
  double* PValue() const { return FPValue; }
  void SetPValue(double* AValue) { FPValue = AValue; }
  // NaN when the variable points nowhere.
  double Value() const;
  void SetValue(double AValue);
  // Shared with the words bound to it, so that they outlive the variable safely.
  const std::shared_ptr<double>& OwnValue() const { return FOwnValue; }

 private:
  std::string FName;
  std::shared_ptr<double> FOwnValue;
  double* FPValue;
};

// Name (case-sensitive) to variable; owns the variables.
class TVariablesList {
 public:
  // Adds, or replaces the variable of the same name.
  void Add(std::unique_ptr<TDoubleVar> doubleVar);
  TDoubleVar* GetVariable(const std::string& name) const;
  // A quiet NaN for an unknown name.
  double GetVariableValue(const std::string& name) const;
  // Creates the variable when it is unknown.
  void SetVariableValue(const std::string& name, double value);
  std::size_t Count() const { return FItems.size(); }
  void Clear() { FItems.clear(); }

 private:
  std::map<std::string, std::unique_ptr<TDoubleVar>> FItems;
};

class TExpressionParser {
 public:
  TExpressionParser();
  explicit TExpressionParser(bool AutodefineVariables);
  virtual ~TExpressionParser();
  TExpressionParser(const TExpressionParser&) = delete;
  TExpressionParser& operator=(const TExpressionParser&) = delete;

  // Binds the name to the caller's double, read at every evaluation.
  void DefineVariable(std::string_view AVarName, double* AValue);
  void DefineStringVariable(std::string_view AVarName, std::string* AValue);
  void DefineFunction(std::string_view AFunctName, TDoubleFunc AFuncAddress, int NArguments);
  // Removes the word OldName and adds AFunction (when given) in its place.
  void ReplaceFunction(std::string_view OldName, std::unique_ptr<TExprWord> AFunction);

  // Compiles the text (or finds it compiled) and makes it current; -1 for an empty text.
  int AddExpression(std::string_view AnExpression);
  double Evaluate(std::string_view AnExpression);
  double EvaluateCurrent();
  double GetResults(int AIndex);
  bool GetAsBoolean(int AIndex);
  std::string GetAsString(int AIndex);
  std::string GetAsHexadecimal(int AIndex);
  std::string GetExpression(int AIndex) const;
  int GetExprSize(int AIndex) const;
  // The names that were not known when an expression used them.
  void GetGeneratedVars(std::vector<std::string>& AList) const;
  void ClearExpressions();
  void DefineAllVariables(std::string_view AnExpression);

  const TFormatSettings& FormatSettings() const { return FFormatSettings; }
  void SetFormatSettings(const TFormatSettings& AValue) { FFormatSettings = AValue; }
  char HexChar() const { return FHexChar; }
  void SetHexChar(char AValue) { FHexChar = AValue; }
  char ArgSeparator() const { return FArgSeparator; }
  // Rebuilds the word list: variables, functions and compiled expressions are dropped.
  void SetArgSeparator(char AValue);
  int CurrentIndex() const { return FCurrentIndex; }
  void SetCurrentIndex(int AValue);
  bool Optimize() const { return FOptimize; }
  void SetOptimize(bool AValue) { FOptimize = AValue; }
  bool AutoDefineVariables() const { return FAutoDefineVariables; }
  void SetAutoDefineVariables(bool AValue);
  bool FullArgsCheck() const { return FFullArgsCheck; }
  void SetFullArgsCheck(bool AValue) { FFullArgsCheck = AValue; }
  TVariablesList& Variables() { return FVariables; }
  int ExpressionCount() const { return static_cast<int>(FExpressions.size()); }

 protected:
  virtual void BuildWordsList();

 private:
  void BindVariable(std::string_view AVarName, double* AValue, std::shared_ptr<double> AKeepAlive);
  void AddReplaceWord(std::unique_ptr<TExprWord> ANew);
  bool IsInUse(TExprWord* AWord) const;
  void RepointExpressions(TExprWord* AOld, TExprWord* ANew);
  const TCompiledExpression& ExpressionAt(int AIndex) const;
  TCompileContext Context();

  char FHexChar = '$';
  char FArgSeparator = ';';
  bool FOptimize = true;
  TExpressList WordsList{30};
  TOCollection<TExprWord> ConstantsList{10};
  std::vector<std::unique_ptr<TCompiledExpression>> FExpressions;
  std::unordered_map<std::string, int> FExpressionIndex;  // lower-cased text -> index
  TExpressionRec* LastRec = nullptr;
  TExpressionRec* CurrentRec = nullptr;
  int FCurrentIndex = 0;
  TFormatSettings FFormatSettings;
  TVariablesList FVariables;
  bool FAutoDefineVariables = false;
  bool FFullArgsCheck = true;
};

}  // namespace korvant
