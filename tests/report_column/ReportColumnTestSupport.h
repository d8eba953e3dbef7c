// Test support for the design reports: the English and German texts from the checked-in language
// sources, a report frame over a fixture project, and PDF reading through poppler.
#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QProcess>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "design/model/KorvantParameterPosition.h"
#include "design/model/KorvantParameterProject.h"
#include "report/column/KorvantReport.h"
#include "report/ReportTestSupport.h"

namespace korvant {

// "Section.Key" → text of one language source ("en-GB", "de-DE", "pl").
inline const std::map<std::string, std::string>& LanguageTexts(const std::string& aLanguage) {
  static std::map<std::string, std::map<std::string, std::string>> cache;
  auto found = cache.find(aLanguage);
  if (found != cache.end()) return found->second;
  std::ifstream in(std::string(KORVANT_TRANSLATIONS_DIR) + "/KORVANT." + aLanguage + ".json");
  const nlohmann::json json = nlohmann::json::parse(in);
  std::map<std::string, std::string> texts;
  for (const auto& [section, keys] : json.items())
    for (const auto& [key, text] : keys.items()) texts[section + "." + key] = text.get<std::string>();
  return cache[aLanguage] = std::move(texts);
}

// A lookup on one language, with single texts replaced.
inline TReportTextLookup LanguageLookup(const std::string& aLanguage,
                                        std::map<std::string, std::string> aOverrides = {}) {
  return [aLanguage, aOverrides](const std::string& aKey, const std::string& aFallback) {
    if (auto o = aOverrides.find(aKey); o != aOverrides.end()) return o->second;
    const auto& texts = LanguageTexts(aLanguage);
    auto t = texts.find(aKey);
    return t == texts.end() ? aFallback : t->second;
  };
}

// The fixed footer of the fixture reports: 17 December 2026, "KORVANT Plinthos Version 1.2.3.4".
inline void FixReportFooter(TKorvantReport& aReport) {
  aReport.SetClock([] { return 46373.0; });
  aReport.SetAppTitle("KORVANT Plinthos");
  aReport.SetVersion("1.2.3.4");
}

inline std::string PdfPageText(const QByteArray& aPdf, int aPage) {
  return RunPdfTool("pdftotext", {"-layout", "-f", QString::number(aPage), "-l", QString::number(aPage), "{pdf}", "-"},
                    aPdf);
}

inline int PdfPageCount(const QByteArray& aPdf) {
  const std::string info = RunPdfTool("pdfinfo", {"{pdf}"}, aPdf);
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Writes the PDF and its pages at 60 dpi as <build>/test-output/report_column/<name>-N.png, for
// the developer to look at; false when a step fails.
inline bool SavePdfPages(const QByteArray& aPdf, const QString& aName) {
  const QString out = QString(KORVANT_TEST_OUTPUT) + "/report_column";
  QDir().mkpath(out);
  QFile file(out + "/" + aName + ".pdf");
  if (!file.open(QIODevice::WriteOnly) || file.write(aPdf) != aPdf.size()) return false;
  file.close();
  return QProcess::execute("pdftoppm", {"-r", "60", "-png", file.fileName(), out + "/" + aName}) == 0;
}

}  // namespace korvant
