/*
 * Holds the texts in two rows, British English and German, and picks the one in force from a
 * culture name, a language code or a Windows language number. The three setters resolve their
 * argument to a row and hand it to ApplyDxRow, which records it in one process-wide store and
 * switches Qt's own catalogue along. Lookups read the same store under its mutex and use the
 * English row until a setter has run.
 */
#include "app/framework/dxtexts/DevExpressLanguageHelper.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace korvant {

namespace {

using TDxRow = TDevExpressLanguageHelper::TDxResourceStrings;

#define KORVANT_DX_ENGLISH(aField, aEnglish, aGerman) aEnglish,
#define KORVANT_DX_GERMAN(aField, aEnglish, aGerman) aGerman,
#define KORVANT_DX_NAME(aField, aEnglish, aGerman) std::string_view(#aField).substr(3),
const std::array<TDxRow, 2> cDxRows = {
    TDxRow{"en-gb", KORVANT_DX_TEXTS(KORVANT_DX_ENGLISH)},
    TDxRow{"de-de", KORVANT_DX_TEXTS(KORVANT_DX_GERMAN)},
};
// Expanded from the same list as the rows, so position i here names text i of DxTextsOf; the name
// is the field's without its first three characters.
const std::array<std::string_view, TDevExpressLanguageHelper::cTextCount> cDxIdentifiers = {
    KORVANT_DX_TEXTS(KORVANT_DX_NAME)};
#undef KORVANT_DX_ENGLISH
#undef KORVANT_DX_GERMAN
#undef KORVANT_DX_NAME

// The texts of a row in table order.
std::array<std::string_view, TDevExpressLanguageHelper::cTextCount> DxTextsOf(const TDxRow& aRow) {
  std::array<std::string_view, TDevExpressLanguageHelper::cTextCount> texts{};
  int i = 0;
#define KORVANT_DX_TEXT(aField, aEnglish, aGerman) texts[i++] = aRow.aField;
  KORVANT_DX_TEXTS(KORVANT_DX_TEXT)
#undef KORVANT_DX_TEXT
  return texts;
}

// Folds ASCII letters only, whatever the locale, so "de-DE" matches the row "de-de".
char DxLower(char aChar) { return aChar >= 'A' && aChar <= 'Z' ? static_cast<char>(aChar - 'A' + 'a') : aChar; }

bool DxSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (DxLower(a[i]) != DxLower(b[i])) return false;
  return true;
}

bool DxStartsWith(std::string_view aText, std::string_view aPrefix) {
  return aText.size() >= aPrefix.size() && DxSameText(aText.substr(0, aPrefix.size()), aPrefix);
}

const TDxRow& DxEnglishRow() {
  for (const TDxRow& row : cDxRows)
    if (DxSameText(row.Culture, "en-GB")) return row;
  return cDxRows.front();
}

struct TDxStore {
  std::mutex Mutex;
  const TDxRow* Current = nullptr;
  std::unique_ptr<QTranslator> QtCatalogue;
};

TDxStore& DxStore() {
  static TDxStore store;
  return store;
}

// Qt's standard dialogs speak German with Qt's own catalogue; any other row removes it.
void ApplyQtCatalogue(TDxStore& aStore, const TDxRow& aRow) {
  if (!QCoreApplication::instance()) return;
  if (aStore.QtCatalogue) {
    QCoreApplication::removeTranslator(aStore.QtCatalogue.get());
    aStore.QtCatalogue.reset();
  }
  if (!DxStartsWith(aRow.Culture, "de")) return;
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator.get());
    // Qt does not take ownership of an installed translator, so the store keeps it alive; one that
    // failed to load is dropped here and Qt's texts stay untranslated.
    aStore.QtCatalogue = std::move(translator);
  }
}

void ApplyDxRow(const TDxRow& aRow) {
  TDxStore& store = DxStore();
  std::lock_guard lock(store.Mutex);
  // Comparing addresses is enough because every row passed in is an element of cDxRows; choosing
  // the row in force again does not reload the catalogue.
  if (store.Current == &aRow) return;
  store.Current = &aRow;
  ApplyQtCatalogue(store, aRow);
}

}  // namespace

// A negative index turns into a huge unsigned value, so at() throws std::out_of_range for it as
// for one past the end.
const TDxRow& TDevExpressLanguageHelper::Row(int aIndex) { return cDxRows.at(static_cast<std::size_t>(aIndex)); }

int TDevExpressLanguageHelper::RowCount() { return static_cast<int>(cDxRows.size()); }

// Tries the exact culture, then the language alone, then English: "de-CH" has no row and gets
// "de-de", "pl-PL" gets "en-gb". Characters after the fifth are ignored, and a text without '-' in
// third place, such as "de", throws.
const TDxRow& TDevExpressLanguageHelper::RowForCulture(std::string_view aCulture) {
  const std::string_view culture = aCulture.substr(0, 5);
  if (culture.size() < 3 || culture[2] != '-') throw EDxAssertion("Invalid format of lCulture");
  for (const TDxRow& row : cDxRows)
    if (DxSameText(row.Culture, culture)) return row;
  for (const TDxRow& row : cDxRows)
    if (DxStartsWith(row.Culture, culture.substr(0, 2))) return row;
  return DxEnglishRow();
}

const TDxRow& TDevExpressLanguageHelper::RowForLanguageCode(std::string_view aLanguage) {
  if (aLanguage.size() != 2) throw EDxAssertion("Invalid format of aLanguage");
  for (const TDxRow& row : cDxRows)
    if (DxStartsWith(row.Culture, aLanguage)) return row;
  return DxEnglishRow();
}

// The languages of the program and their near relatives; everything else is unknown.
std::string TDevExpressLanguageHelper::CultureOfLCID(int aLanguage) {
  static const std::map<int, std::string> cCultures = {
      {1031, "de-DE"}, {2055, "de-CH"}, {3079, "de-AT"}, {4103, "de-LU"}, {5127, "de-LI"},
      {1033, "en-US"}, {2057, "en-GB"}, {3081, "en-AU"}, {4105, "en-CA"}, {6153, "en-IE"},
      {1045, "pl-PL"}, {1030, "da-DK"}, {1036, "fr-FR"}, {1040, "it-IT"}, {1043, "nl-NL"}};
  const auto it = cCultures.find(aLanguage);
  return it == cCultures.end() ? std::string() : it->second;
}

void TDevExpressLanguageHelper::SetDxResourceStringsByLCID(int aLanguage) {
  const std::string culture = CultureOfLCID(aLanguage);
  // An unknown number goes straight to English, since RowForCulture would throw on the empty
  // culture.
  if (culture.empty()) {
    ApplyDxRow(DxEnglishRow());
    return;
  }
  SetDxResourceStringsByCulture(culture);
}

void TDevExpressLanguageHelper::SetDxResourceStringsByCulture(std::string_view aCulture) {
  ApplyDxRow(RowForCulture(aCulture));
}

void TDevExpressLanguageHelper::SetDxResourceStringsByLanguageCode(std::string_view aLanguage) {
  ApplyDxRow(RowForLanguageCode(aLanguage));
}

// Identifiers match case-sensitively, and an unknown one comes back unchanged as its own text.
std::string DxResourceString(std::string_view aIdentifier) {
  TDxStore& store = DxStore();
  std::lock_guard lock(store.Mutex);
  const TDxRow& row = store.Current ? *store.Current : DxEnglishRow();
  const auto texts = DxTextsOf(row);
  for (std::size_t i = 0; i < cDxIdentifiers.size(); ++i)
    if (cDxIdentifiers[i] == aIdentifier) return std::string(texts[i]);
  return std::string(aIdentifier);
}

// Names the row in force, not the culture asked for: after number 2055 (de-CH) it returns "de-de".
std::string DxResourceCulture() {
  TDxStore& store = DxStore();
  std::lock_guard lock(store.Mutex);
  return std::string((store.Current ? *store.Current : DxEnglishRow()).Culture);
}

}  // namespace korvant
